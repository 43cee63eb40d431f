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

# Replays one target's saved corpus, then fuzzes it from there.
fuzz_one() {
    set -euo pipefail
    local fuzzer=$1 name saved time
    name=$(basename "$fuzzer")
    saved=$root/fuzz/corpus/${name#fuzz_}
    # Each target runs in a shell of its own, which removes its folder.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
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
}
export -f fuzz_one
export root seconds

# A fuzzer runs on one core, for a time on the clock: one target per core at
# a time, each into a log of its own, printed in order when all are done.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
shopt -s nullglob
fuzzers=()
for fuzzer in "$build"/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] && fuzzers+=("$fuzzer")
done
status=0
printf '%s\n' "${fuzzers[@]}" |
    xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$1" >"$2/$(basename "$1").log" 2>&1' _ {} "$logs" ||
    status=$?
for fuzzer in "${fuzzers[@]}"; do
    cat "$logs/$(basename "$fuzzer").log"
done
exit $status
