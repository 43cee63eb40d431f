#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays each saved corpus, then
# fuzzes each target for a bounded time.
# Usage: scripts/fuzz.sh [build-folder] [seconds-per-target]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
seconds=${2:-30}

"$root/scripts/install-deps.sh"
# Line tables are all a crash report needs, and build far faster than full
# debug information.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVELO_WERROR=ON \
    -DORVELO_FUZZ=ON -DORVELO_BENCH=OFF \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$build" --target fuzzers

export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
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
    # The engine targets open a whole catalogue per input (about a hundred
    # inputs a second): they get twice the time.
    case $name in
    fuzz_tree | fuzz_parts | fuzz_pictures | fuzz_info) time=$((seconds * 2)) ;;
    *) time=$seconds ;;
    esac
    echo "== $name: fuzzing for $time s"
    "$fuzzer" -max_total_time="$time" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
        -print_final_stats=1 "$work" 2>&1 | tail -n 12
    rm -rf "$work"
done
