#!/usr/bin/env bash
# Installs what is missing, builds everything and opens the demo catalogue.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELO_WERROR=ON
cmake --build "$build"
if [ -x "$build/catalog/orvelo" ]; then
    exec "$build/catalog/orvelo" "$@"
fi
echo "The demo catalogue is built in $build/catalog; the viewer program is not part of this build yet."
