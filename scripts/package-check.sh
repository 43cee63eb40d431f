#!/usr/bin/env bash
# Builds the Release program, packs it as a Debian package, checks the
# package, its menu entry and its metainfo, installs it, starts the demo
# catalogue from the PATH and from the menu entry's command on a private X
# server as an ordinary user (so that the program folder is read-only for
# it), checks that nothing was written beside the program, and removes the
# package again.
# Usage: scripts/package-check.sh [build-folder]   (default: build-release)
# A folder holding a Release build is packed without configuring it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-release}")

"$root/scripts/install-deps.sh"
# A Release tree built already (the tests' build in CI) is packed as it is.
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVELO_WERROR=ON \
        -DORVELO_TESTS=OFF -DORVELO_BENCH=OFF
fi
cmake --build "$build"
rm -f "$build"/orvelo_*.deb
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/orvelo_*.deb)

echo "== checking $(basename "$package")"
lintian --fail-on error "$package"
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
dpkg-deb -x "$package" "$work/unpacked"
desktop-file-validate "$work"/unpacked/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work"/unpacked/usr/share/metainfo/*.metainfo.xml

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "Installing the package needs root; the checks above passed." >&2
    exit 0
fi

echo "== installing"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$package"
orvelo --version
program_dir=/usr/lib/orvelo
before=$(find "$program_dir" -printf '%p %s %T@\n' | sort)

# The demo as an ordinary user on its own X server: it must still be running
# with a window after a few seconds.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(cat "$work/display")"
menu_command=$(sed -n 's/^Exec=//p' /usr/share/applications/org.orvelo.Orvelo.desktop)
user=nobody
home="$work/home"
mkdir -p "$home"
chmod 755 "$work"
chmod 700 "$home"
chown "$user" "$home"
start_demo() {
    local how=$1
    shift
    "${sudo[@]}" runuser -u "$user" -- env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" DISPLAY="$display" \
        QT_QPA_PLATFORM=xcb "$@" >"$work/$how.log" 2>&1 &
    local pid=$!
    sleep 4
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the demo started $how ended early:" >&2
        cat "$work/$how.log" >&2
        return 1
    fi
    DISPLAY="$display" xdotool search --onlyvisible --classname orvelo >/dev/null || {
        echo "the demo started $how shows no window" >&2
        return 1
    }
    # runuser waits for the program it started, which ends first.
    kill $(pgrep -P "$pid") "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "the demo starts $how"
}
start_demo "from the PATH" orvelo
# shellcheck disable=SC2086 # the menu entry's command line, split as a launcher does
start_demo "from the menu entry" $menu_command
after=$(find "$program_dir" -printf '%p %s %T@\n' | sort)
if [ "$before" != "$after" ]; then
    echo "the program wrote into its folder:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
fi

echo "== removing"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get remove -y -qq orvelo
hash -r
if [ -e "$program_dir" ] || command -v orvelo >/dev/null; then
    echo "the package left $program_dir or orvelo behind" >&2
    exit 1
fi
echo "== the package installs, starts and goes away cleanly"
