#!/usr/bin/env bash
# Cross-builds the engine for 64-bit Windows with MinGW-w64 (kolvex.dll and
# the C client engine_check.exe) and, where wine is installed, runs the client
# on a catalogue folder (which must open) and on an empty one (which must not).
# Usage: scripts/windows-build.sh [build-folder] [catalogue-folder]
#        (defaults: build-windows, build/catalog)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
catalogue=$(realpath "${2:-$root/build/catalog}")

cmake -S "$root/cmake/engine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake"
cmake --build "$build"

wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
    echo "wine64 is not installed: the Windows engine is built, not run"
    exit 0
fi
prefix=$(mktemp -d)
empty=$(mktemp -d)
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true; rm -rf "$prefix" "$empty"' EXIT
run() { WINEPREFIX="$prefix" WINEDEBUG=-all "$wine" "$build/engine_check.exe" "Z:${1//\//\\}"; }
run "$catalogue"
if run "$empty"; then
    echo "the Windows engine opened an empty folder as a catalogue" >&2
    exit 1
fi
