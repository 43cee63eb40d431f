#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays each saved corpus, then
# fuzzes each target for a bounded time.
# Usage: scripts/fuzz.sh [build-folder] [seconds-per-target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
seconds=${2:-30}

"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELO_WERROR=ON \
    -DORVELO_FUZZ=ON -DORVELO_BENCH=OFF
cmake --build "$build" --target fuzzers

shopt -s nullglob
for fuzzer in "$build"/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    saved=$root/fuzz/corpus/${name#fuzz_}
    work=$(mktemp -d)
    if [ -d "$saved" ]; then
        cp -r "$saved"/. "$work"/
        echo "== $name: replaying $(ls "$saved" | wc -l) saved inputs"
        "$fuzzer" -runs=0 "$saved"
    fi
    echo "== $name: fuzzing for $seconds s"
    "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -print_final_stats=1 "$work" 2>&1 | tail -n 12
    rm -rf "$work"
done
