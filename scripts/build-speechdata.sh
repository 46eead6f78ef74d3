#!/usr/bin/env bash
# Makes the speech data beside the program when it is missing.
# Usage: scripts/build-speechdata.sh BUILD_DIR [--force] [--no-words]
# The data go to $NUMBREL_DATA when set, else BUILD_DIR/speechdata.
# --no-words leaves out the pieces of free text cut from the French word list
# (half a minute instead of several): the tutors' phrases, numbers and
# vocabulary are recorded whole all the same, at their own lengths.
#
# The data folder may be named by anyone, so nothing in it is removed that
# this script did not make. It fills a folder that is absent or empty, and
# makes again one that holds nothing but speech data the builder made: its
# own file and folder names, and in its sample folders only the samples its
# record (pieces.txt) lists. Anything else (a file, a link to nothing, a
# folder holding other files or one that cannot be read) is refused with the
# path and the reason, and left as it was. The new data are made in a fresh
# folder inside the data folder, and only once they are whole are the old
# ones removed, name by name, and the new ones moved in.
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

refuse() {
  echo "build-speechdata.sh: $data $1; nothing was removed. Name an empty or absent folder with NUMBREL_DATA." >&2
  exit 1
}

# What the builder makes: the files at the top of its folder, its sample
# folders, and the first lines of its two records.
own_files=(speechdata.ini pieces.txt parole.db simb_spe speciali.db spec{1..7}.db eccz.db eccz{1..8}.db
           utente.db sillabe finali paco head4_16.wav)
own_folders=(a1 a2 a3 numeri parlun parspec parspec{1..7} utente car_spec)
keys_head='# Key texts of the enciphered speech data (made by numbrel-speechdata)'
record_head='# folder/sample<TAB>phonemes (IPA)<TAB>text synthesised'

# The samples the record lists, as paths in the data folder; only plain
# names in the builder's own folders are taken from it.
recorded_samples() {
  local record="$data/pieces.txt"
  [ -f "$record" ] && [ ! -L "$record" ] || return 0
  local pattern
  pattern="^($(IFS='|'; echo "${own_folders[*]}"))/[A-Za-z0-9_]+\$"
  cut -f1 -- "$record" | grep -E -- "$pattern" | sed 's/$/.PCM/' || true
}

# Empty when the folder holds only what the builder makes; else the first
# names that it did not make, one a line. $1, when given, is a name at the
# top of the folder left out of the look (the folder the new data are made in).
foreign_names() {
  local skip=${1:-} listing
  listing=$(find -H "$data" -mindepth 1 -printf '%y %P\n' 2>/dev/null) || { echo "(a folder in it cannot be read)"; return; }
  if [ -n "$skip" ]; then
    listing=$(printf '%s\n' "$listing" | awk -v skip="$skip" '{ n = substr($0, 3) } n != skip && index(n, skip "/") != 1')
  fi
  [ -n "$listing" ] || return 0
  local made=0 line
  for f in "$stamp:$keys_head" "$data/pieces.txt:$record_head"; do
    if [ -f "${f%%:*}" ] && [ ! -L "${f%%:*}" ] && IFS= read -r line < "${f%%:*}" && [ "$line" = "${f#*:}" ]; then
      made=1
    fi
  done
  # With neither record of the builder, nothing in it is taken for its own.
  [ "$made" = 1 ] || { printf '%s\n' "$listing" | cut -c3- | awk 'NR <= 5'; return; }
  {
    printf 'file %s\n' "${own_files[@]}"
    printf 'folder %s\n' "${own_folders[@]}"
    recorded_samples | sed 's/^/file /'
    echo '--'
    printf '%s\n' "$listing"
  } | awk '
    $0 == "--" { listed = 1; next }
    !listed { own[$0] = 1; next }
    {
      name = substr($0, 3)
      kind = substr($0, 1, 1) == "f" ? "file " : substr($0, 1, 1) == "d" ? "folder " : "other "
      if (!((kind name) in own)) print name
    }' | awk 'NR <= 5'
}

# What is at the path, before anything is made.
if [ -L "$data" ] && [ ! -e "$data" ]; then
  refuse "is a link to nothing"
elif [ -e "$data" ] && [ ! -d "$data" ]; then
  refuse "is a file, not a folder"
elif [ -d "$data" ] && { [ ! -r "$data" ] || [ ! -x "$data" ]; }; then
  refuse "is a folder that cannot be read"
elif [ -d "$data" ]; then
  foreign=$(foreign_names)
  if [ -n "$foreign" ]; then
    refuse "holds files that the speech data builder did not make ($(echo "$foreign" | paste -sd, - | sed 's/,/, /g'))"
  fi
fi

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

made_folder=0 new=""
cleanup() {
  [ -z "$new" ] || rm -rf -- "$new"
  [ "$made_folder" = 0 ] || rmdir -- "$data" 2>/dev/null || true
}
trap cleanup EXIT
if [ ! -e "$data" ]; then
  mkdir -p -- "$data"
  made_folder=1
fi
echo "Making the speech data in $data (once)..."
new=$(mktemp -d "$data/.speechdata-new.XXXXXX") || refuse "cannot be written"
chmod 755 "$new"
"$tool" --out "$new" --source "$top/tools/speechdata" "${args[@]}"

# Looked at again: the build took a while, and the folder may have been
# given other files meanwhile. The fresh folder is the builder's own.
foreign=$(foreign_names "${new##*/}")
if [ -n "$foreign" ]; then
  refuse "was given files that the speech data builder did not make ($(echo "$foreign" | paste -sd, - | sed 's/,/, /g'))"
fi
recorded_samples | (cd "$data" && xargs -r -d '\n' rm -f --)
for d in "${own_folders[@]}"; do
  if [ -d "$data/$d" ] && [ ! -L "$data/$d" ]; then rmdir -- "$data/$d"; fi
done
for f in "${own_files[@]}"; do rm -f -- "$data/$f"; done
for entry in "$new"/* "$new"/.[!.]*; do
  [ -e "$entry" ] || continue
  mv -T -- "$entry" "$data/${entry##*/}"
done
rmdir -- "$new"
new="" made_folder=0
