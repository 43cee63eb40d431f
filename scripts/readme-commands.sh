#!/usr/bin/env bash
# Runs the README's "your own catalogue" commands as they are written, in a
# scratch folder laid out like the source tree (build/, catalog/interface/),
# with a source made by dumping the built demo catalogue. The last command,
# which starts the program, is left out; the folder it would open is checked
# instead. Usage: scripts/readme-commands.sh BUILD-FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?give the build folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ln -s "$build" "$work/build"
mkdir -p "$work/catalog"
cp -r "$root/catalog/interface" "$work/catalog/"
"$build/bin/catalog-dump" "$build/catalog" "$work/my-source" >/dev/null

# The indented lines under "To show a catalogue of your own:", up to the
# first line that is neither indented nor empty.
awk '/^To show a catalogue of your own:/ { on = 1; next }
     on && /^[^ ]/ { exit }
     on && /^    / { print substr($0, 5) }' "$root/README.md" |
    grep -v '^my-catalogue/orvelo$' >"$work/commands.sh"
grep -q 'orvelo-archive pack' "$work/commands.sh"

cd "$work"
EDITOR=true bash -euo pipefail commands.sh >/dev/null
for file in orvelo libkolvex.so interface.dat sdata.bin models.bin pics.bin; do
    test -f "my-catalogue/$file" || { echo "my-catalogue/$file is missing" >&2; exit 1; }
done
build/bin/orvelo-archive list my-catalogue/interface.dat | grep -q 'struct_main.txt'
build/bin/catalog-view my-catalogue models >/dev/null
echo "the README's commands ran as written"
