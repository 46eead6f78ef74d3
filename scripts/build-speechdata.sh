#!/usr/bin/env bash
# Makes the speech data beside the program when it is missing.
# Usage: scripts/build-speechdata.sh BUILD_DIR [--force]
# The data go to $NUMBREL_DATA when set, else BUILD_DIR/speechdata.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$top/build"}
data=${NUMBREL_DATA:-"$build/speechdata"}
tool="$build/tools/numbrel-speechdata"
stamp="$data/speechdata.ini"
# Made again when a source list changed or the data lack the record of their
# samples (data made by an older builder).
fresh=1
for f in "$top"/tools/speechdata/*.txt; do
  [ "$data/parole.db" -nt "$f" ] || fresh=0
done
if [ "${2:-}" != "--force" ] && [ -f "$stamp" ] && [ -f "$data/parole.db" ] && [ -f "$data/pieces.txt" ] && [ "$fresh" = 1 ]; then
  exit 0
fi
if [ ! -x "$tool" ]; then
  cmake --build "$build" --target numbrel-speechdata -j"$(nproc)"
fi
words=/usr/share/dict/french
args=()
[ -r "$words" ] && args+=(--words "$words") || args+=(--no-words)
echo "Making the speech data in $data (once)..."
tmp="$data.tmp.$$"
rm -rf "$tmp"
"$tool" --out "$tmp" --source "$top/tools/speechdata" "${args[@]}"
rm -rf "$data"
mv "$tmp" "$data"
