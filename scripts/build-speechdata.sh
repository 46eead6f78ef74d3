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
if [ "${2:-}" != "--force" ] && [ -f "$stamp" ] && [ -f "$data/parole.db" ] && [ "$data/parole.db" -nt "$top/tools/speechdata/phrases.txt" ]; then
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
