#!/usr/bin/env bash
# Makes the speech data beside the program when it is missing.
# Usage: scripts/build-speechdata.sh BUILD_DIR [--force] [--no-words]
# The data go to $NUMBREL_DATA when set, else BUILD_DIR/speechdata.
# --no-words leaves out the pieces of free text cut from the French word list
# (half a minute instead of several): the tutors' phrases, numbers and
# vocabulary are recorded whole all the same, at their own lengths.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
data=${NUMBREL_DATA:-"$build/speechdata"}
tool="$build/tools/numbrel-speechdata"
stamp="$data/speechdata.ini"
force=0 nowords=0
for a in "${@:2}"; do
  case $a in
    --force) force=1 ;;
    --no-words) nowords=1 ;;
    *) echo "build-speechdata.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
# Made again when a source list changed or the data lack the record of their
# samples (data made by an older builder).
fresh=1
for f in "$top"/tools/speechdata/*.txt; do
  [ "$data/parole.db" -nt "$f" ] || fresh=0
done
if [ "$force" = 0 ] && [ -f "$stamp" ] && [ -f "$data/parole.db" ] && [ -f "$data/pieces.txt" ] && [ "$fresh" = 1 ]; then
  exit 0
fi
if [ ! -x "$tool" ]; then
  cmake --build "$build" --target numbrel-speechdata -j"$(nproc)"
fi
words=/usr/share/dict/french
args=()
if [ "$nowords" = 0 ] && [ -r "$words" ]; then args+=(--words "$words"); else args+=(--no-words); fi
echo "Making the speech data in $data (once)..."
tmp="$data.tmp.$$"
rm -rf "$tmp"
"$tool" --out "$tmp" --source "$top/tools/speechdata" "${args[@]}"
rm -rf "$data"
mv "$tmp" "$data"
