#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running need.
# Does nothing when everything is already installed.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    zlib1g-dev libisal-dev libdeflate-dev libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    nlohmann-json3-dev libcsv-dev
    qt6-base-dev qt6-multimedia-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-plugins-ugly
    fonts-dejavu-core
    xvfb xauth imagemagick xdotool poppler-utils
    cups printer-driver-cups-pdf
    openbox x11-xkb-utils x11-utils libx11-dev
    xdg-utils
    librsvg2-bin file dpkg-dev lintian desktop-file-utils appstream
    dbus at-spi2-core python3-pyatspi
    g++-mingw-w64-x86-64 libz-mingw-w64-dev wine64
    clang-format
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing; install them as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
