#!/usr/bin/env bash
# The source layout: clang-format with the file at the root, and braces around
# every statement of an if, else, for or while, even a single one (the one
# rule .clang-format cannot state with Debian 12's clang-format 14).
#
#   scripts/format.sh              check, list what differs, fail if anything does
#   scripts/format.sh fix [build]  add the missing braces (clang-tidy, through
#                                  the build folder's compile_commands.json,
#                                  default build) and reformat every file
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mode=${1:-check}

mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')

# Lines that open an if, else, for or while whose statement has no brace: a
# condition closed on its own line, or a bare else (not the end of a macro's
# do-while).
unbraced() {
    grep -nE '^\s*(\} )?((else )?if|for|while) \(.*\)$|^\s*(\} )?else$' "${sources[@]}" |
        grep -vE '\\$|:[0-9]+:\s*\} while \(0\)$' || true
}

case $mode in
check)
    status=0
    if ! clang-format --dry-run --Werror "${sources[@]}"; then
        echo "Reformat with: scripts/format.sh fix" >&2
        status=1
    fi
    missing=$(unbraced)
    if [ -n "$missing" ]; then
        echo "$missing"
        echo "$(echo "$missing" | wc -l) statements without braces; add them with: scripts/format.sh fix" >&2
        status=1
    fi
    exit $status
    ;;
fix)
    build=${2:-build}
    if [ ! -f "$build/compile_commands.json" ]; then
        echo "$build/compile_commands.json is missing: configure that build first" >&2
        exit 1
    fi
    ours="^$root/(kolvex|Source_Program|tools|catalog|tests|bench|fuzz)/"
    checks='-*,readability-braces-around-statements'
    if command -v run-clang-tidy >/dev/null 2>&1; then
        # Every unit the build compiles, in parallel; the fixes are merged
        # before they are applied, so a header is fixed once.
        run-clang-tidy -p "$build" -j "$(nproc)" -quiet -fix -checks="$checks" \
            -header-filter="$ours" "$ours" >/dev/null
    else
        mapfile -t units < <(git ls-files '*.c' '*.cpp')
        clang-tidy -p "$build" --quiet --fix --fix-errors --checks="$checks" \
            --header-filter="$ours" "${units[@]}" >/dev/null
    fi
    clang-format -i "${sources[@]}"
    missing=$(unbraced)
    if [ -n "$missing" ]; then
        echo "$missing"
        echo "not compiled by $build, so left without braces: fix these by hand" >&2
    fi
    ;;
*)
    echo "usage: scripts/format.sh [check | fix [build-folder]]" >&2
    exit 2
    ;;
esac
