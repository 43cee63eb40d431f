#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the
# offscreen ones, then the x11 tier on a private X server of its own.
# Usage: scripts/test.sh [build-folder]   (default: build)
# The build type is RelWithDebInfo unless ORVELO_BUILD_TYPE says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${ORVELO_BUILD_TYPE:-RelWithDebInfo}" -DORVELO_WERROR=ON
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE x11
"$root/scripts/x11-tests.sh" "$build"
