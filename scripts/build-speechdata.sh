#!/usr/bin/env bash
# Makes the speech data beside the program when they are missing or damaged.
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
# record (pieces.txt) lists, or, in data of an older builder that kept no
# record, samples named as it names them. Anything else (a file, a link to
# nothing, a folder holding other files or one that cannot be read) is
# refused with the path and the reason, and left as it was. The new data are
# made in a fresh folder inside the data folder, and only once they are
# whole are the old ones removed, name by name, and the new ones moved in.
# A run killed on the way leaves that folder behind; the next run removes
# it, and makes the data again. Two runs on one folder never work at once:
# the second waits for the first. Data it made are made again when one of
# their files is not as the record has it (its length and sum, checked with
# cksum: a sample emptied, the header cut short), and so are data of an
# older builder, whose record keeps no sums. A record damaged itself (cut
# short, a line gone, its first line changed) no longer tells the builder's
# samples from others: beside the builder's settings, data that are its own
# in every other way (its folders, its samples' names) are made again. Every
# run first sweeps the scratch folders that killed builds left in the
# temporary folder.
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

# Whatever this run then does, the scratch folders that killed builds of
# this account left in the temporary folder go first, by the builder's own
# rules (its own, closed to others, unlocked, holding only its scratch
# names). With no builder built yet, the first build does it.
if [ -x "$tool" ]; then "$tool" --sweep || true; fi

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
record_head='# folder/sample<TAB>phonemes (IPA)<TAB>text synthesised<TAB>bytes<TAB>cksum'
# The record of an older builder, which kept no length or sum of its files.
older_record_head='# folder/sample<TAB>phonemes (IPA)<TAB>text synthesised'

# The samples the record lists, as paths in the data folder; only plain
# names in the builder's own folders are taken from it.
recorded_samples() {
  local record="$data/pieces.txt"
  [ -f "$record" ] && [ ! -L "$record" ] || return 0
  local pattern
  pattern="^($(IFS='|'; echo "${own_folders[*]}"))/[A-Za-z0-9_]+\$"
  cut -f1 -- "$record" | grep -E -- "$pattern" | sed 's/$/.PCM/' || true
}

# The lines of the builder's record that name a sample of its folders or
# one of its other files, with the sample's phonemes and text, and the
# file's length and sum.
record_lines='
  BEGIN { n = split(files, f, " "); for (i = 1; i <= n; i++) file[f[i]] = 1 }
  function sample(l) { return l ~ ("^(" folders ")/[A-Za-z0-9_]+$") }
  function line_of_builder() { return NF >= 5 && (sample($1) || ($1 in file)) && $(NF - 1) ~ /^[0-9]+$/ && $NF ~ /^[0-9]+$/ }'

# Whether the builder's record lists every file it made: each of its other
# files, and as many samples as its settings count (when the settings are
# as the record has them: settings damaged since are told by their sum). A
# record cut short, or one of whose lines is gone, does not.
record_whole() {
  local settings_sum
  settings_sum=$(cksum < "$data/speechdata.ini" 2>/dev/null) || settings_sum=""
  awk -F'\t' -v folders="$(IFS='|'; echo "${own_folders[*]}")" -v files="${own_files[*]}" \
      -v settings_sum="$settings_sum" "$record_lines"'
    FILENAME == ARGV[1] { if ($0 ~ /^count[0-9]+=[0-9]+$/) { sub(/^count[0-9]+=/, ""); counted += $0 } next }
    FNR == 1 || !line_of_builder() { next }
    sample($1) { samples++; next }
    { listed[$1] = 1 }
    $1 == "speechdata.ini" && $NF " " $(NF - 1) != settings_sum { counted = -1 }
    END {
      for (name in file) if (name != "pieces.txt" && !(name in listed)) exit 1
      exit counted < 0 || samples == counted ? 0 : 1
    }' "$data/speechdata.ini" "$data/pieces.txt"
}

# Whether pieces.txt, its first line aside, holds only lines of the
# builder's record: its record whose first line was changed.
record_but_its_first_line() {
  awk -F'\t' -v folders="$(IFS='|'; echo "${own_folders[*]}")" -v files="${own_files[*]}" "$record_lines"'
    FNR == 1 { next }
    { lines++; if (!line_of_builder()) bad = 1 }
    END { exit lines > 0 && !bad ? 0 : 1 }' "$data/pieces.txt"
}

# What is in the data folder, one line a name: "foreign NAME" for what the
# builder did not make (the first five), "unreadable NAME" for a folder in
# it that cannot be read (the first five; "unreadable" alone when the folder
# could not be looked through), "litter NAME" for a folder of new
# data that a killed run left, "sample NAME" for each sample of the data,
# "marked NAME" for its settings and record when they begin as it writes them
# (the record of an older builder too), "summed" when the record is one
# that keeps the length and sum of every file, "torn" when the builder's
# record beside its settings has lost lines or its first line.
# $1, when given, is the folder this run makes its data in, left out.
#
# The builder's own are its files and sample folders at the top, in those
# folders the samples its record lists, and the folders a run makes its new
# data in: ".speechdata-new." and six letters or digits, a real folder
# holding only the builder's names, its samples plain NAME.PCM. They are its
# own only beside a mark of the builder: its settings' or its record's first
# line, or such a run's folder. Its settings and record at the top are its
# own only when they begin with that line, or are empty: a file of another
# first line is someone else's under the builder's name, unless its other
# lines are all the builder's record's (beside the builder's settings: its
# record, its first line changed). With no record of the builder at the top
# (data of an older builder, or of a run killed while it moved its data in),
# or beside the builder's settings a record of its own that lost lines or
# its first line, the samples are taken by their form, NAME.PCM. A
# run's folder is litter only when this run holds the lock ($locked): else
# it may be another run's, still at work.
survey() {
  local skip=${1:-} listing unreadable
  if [ -n "$(find -H "$data" -mindepth 1 -name $'*\n*' -print -quit 2>/dev/null)" ]; then
    echo "foreign (a name holding a line break)"; return
  fi
  unreadable=$(find -H "$data" -mindepth 1 -type d \( ! -readable -o ! -executable \) -prune -printf '%P\n' 2>/dev/null | head -n 5) || true
  if [ -n "$unreadable" ]; then
    printf 'unreadable %s\n' "$unreadable"; return
  fi
  listing=$(find -H "$data" -mindepth 1 -printf '%y %P\n' 2>/dev/null) || { echo "unreadable"; return; }
  [ -n "$listing" ] || return 0
  local made=0 line record=0 unmarked="" name first settings=0 summed=0
  for name in speechdata.ini pieces.txt; do
    if [ "$name" = pieces.txt ]; then first=$record_head; else first=$keys_head; fi
    [ -f "$data/$name" ] && [ ! -L "$data/$name" ] || continue
    if IFS= read -r line < "$data/$name" &&
       { [ "$line" = "$first" ] || { [ "$name" = pieces.txt ] && [ "$line" = "$older_record_head" ]; }; }; then
      made=1
      echo "marked $name"
      [ "$name" != pieces.txt ] || record=1
      [ "$name" != speechdata.ini ] || settings=1
      if [ "$name" = pieces.txt ] && [ "$line" = "$record_head" ]; then echo "summed"; summed=1; fi
    elif [ -s "$data/$name" ]; then
      unmarked+=" $name"
    fi
  done
  # Its record damaged (cut short, a line gone, its first line changed) no
  # longer tells its samples from others; beside its settings, data that are
  # the builder's in every other way are still its own, to be made again.
  if [ "$settings" = 1 ]; then
    if [ "$summed" = 1 ] && ! record_whole; then
      echo "torn"; record=0
    elif [ "$unmarked" = " pieces.txt" ] && record_but_its_first_line; then
      echo "torn"; record=0 unmarked=""
    fi
  fi
  {
    printf 'file %s\n' "${own_files[@]}"
    printf 'folder %s\n' "${own_folders[@]}"
    recorded_samples | sed 's/^/listed /'
    echo '--'
    printf '%s\n' "$listing"
  } | awk -v skip="$skip" -v made="$made" -v record="$record" -v locked="$locked" -v unmarked="$unmarked" '
    BEGIN { split(unmarked, u, " "); for (i in u) others[u[i]] = 1 }
    function kind(t) { return t == "f" ? "file" : t == "d" ? "folder" : "other" }
    # Whether a name in data (at the top of the data folder or of a run
    # folder) is one the builder makes; "form" takes samples by their form.
    function own(k, name, form,   slash, folder) {
      if (name !~ /\//) return ((k " " name) in builder)
      slash = index(name, "/"); folder = substr(name, 1, slash - 1)
      if (k != "file" || !(("folder " folder) in builder)) return 0
      if (substr(name, slash + 1) !~ /^[A-Za-z0-9_]+\.PCM$/) return 0
      return form || (name in listed)
    }
    $0 == "--" { seen = 1; next }
    !seen {
      if ($1 == "listed") listed[$2] = 1
      else builder[$0] = 1
      next
    }
    {
      k = kind(substr($0, 1, 1)); name = substr($0, 3)
      top = name; sub(/\/.*/, "", top)
      if (skip != "" && top == skip) next
      n++; kinds[n] = k; names[n] = name; tops[n] = top
      if (locked && name == top && k == "folder" && name ~ /^\.speechdata-new\.[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$/)
        run[name] = 1
    }
    END {
      # A run folder holding any other name is not litter.
      for (i = 1; i <= n; i++)
        if ((tops[i] in run) && names[i] != tops[i] && !own(kinds[i], substr(names[i], length(tops[i]) + 2), 1))
          spoilt[tops[i]] = bad[i] = 1
      for (r in run) if (!(r in spoilt)) { litter[r] = 1; made = 1 }
      shown = 0
      for (i = 1; i <= n; i++) {
        if (tops[i] in litter) {
          if (names[i] == tops[i]) print "litter " names[i]
        } else if (made && !(names[i] in others) && own(kinds[i], names[i], !record)) {
          if (names[i] ~ /\//) print "sample " names[i]
        } else if ((tops[i] in spoilt) && !(i in bad)) {
          # In a run folder holding other names, those names are told.
        } else if (shown++ < 5) print "foreign " names[i]
      }
    }'
}

# What is at the path, before anything is made.
if [ -L "$data" ] && [ ! -e "$data" ]; then
  refuse "is a link to nothing"
elif [ -e "$data" ] && [ ! -d "$data" ]; then
  refuse "is a file, not a folder"
elif [ -d "$data" ] && { [ ! -r "$data" ] || [ ! -x "$data" ]; }; then
  refuse "is a folder that cannot be read"
fi

made_folder=0 new=""
cleanup() {
  [ -z "$new" ] || rm -rf -- "$new"
  [ "$made_folder" = 0 ] || rmdir -- "$data" 2>/dev/null || true
}
trap cleanup EXIT
if [ ! -e "$data" ]; then
  mkdir -p -- "$(dirname -- "$data")" 2>/dev/null || true
  if mkdir -- "$data" 2>/dev/null; then made_folder=1; fi
  [ -d "$data" ] || refuse "cannot be made"
fi

# One run at a time on a folder: a run holds a lock on the folder itself
# while it looks, builds and moves its data in, so that its folder of new
# data is never taken for a killed run's. A second run waits for it. Where
# the file system takes no lock, nothing is taken for litter.
locked=0
exec 9<"$data"
if flock -n -E 75 9; then
  locked=1
else
  rc=$?
  if [ "$rc" = 75 ]; then
    echo "build-speechdata.sh: another run is making the speech data in $data; waiting for it to finish..." >&2
    flock 9 && locked=1
  fi
fi
if [ ! "$data" -ef /dev/fd/9 ]; then
  echo "build-speechdata.sh: $data was removed or replaced while this run waited for another; run it again." >&2
  exit 1
fi

# The files the record lists that are not as it has them (another length or
# sum, or not there as a file), one a line (the first five): data damaged
# since they were made, a sample emptied, the header cut short. The length
# and sum are the last two fields of a line; a sample's line names it
# without its .PCM.
damaged() {
  {
    tail -n +2 -- "$data/pieces.txt" | awk -F'\t' 'NF >= 5 { print $(NF - 1), $NF, $1 }'
    echo '--'
    # A file cksum cannot read gets no sum, and is told as damaged.
    (cd "$data" && find . -mindepth 1 \( -name '.*' -prune \) -o \( -type f ! -path ./pieces.txt -exec cksum -- {} + \) 2>/dev/null) || true
  } | awk '
    $0 == "--" { seen = 1; next }
    !seen {
      name = $3; if (name ~ /\//) name = name ".PCM"
      n++; names[n] = name; want[name] = $1 " " $2
      next
    }
    { name = $3; sub(/^\.\//, "", name); got[name] = $2 " " $1 }
    END { for (i = 1; i <= n; i++) if (got[names[i]] != want[names[i]] && shown++ < 5) print names[i] }'
}

# Refuses the folder when the survey $1 found what cannot be read or is not
# the builder's; $2 says when it came there ("holds", "was given").
refuse_found() {
  local names
  names=$(printf '%s\n' "$1" | sed -n 's/^unreadable //p' | paste -sd, - | sed 's/,/, /g')
  if printf '%s\n' "$1" | grep -q '^unreadable'; then
    refuse "$2 a folder that cannot be read${names:+ ($names)}"
  fi
  names=$(printf '%s\n' "$1" | sed -n 's/^foreign //p' | paste -sd, - | sed 's/,/, /g')
  [ -z "$names" ] || refuse "$2 files that the speech data builder did not make ($names)"
}

# What is in the folder, looked at under the lock.
found=$(survey)
refuse_found "$found" holds
# A killed run's folder: the data are made again, since that run may have
# died while moving its data in; it goes with the old data.
litter=$(printf '%s\n' "$found" | sed -n 's/^litter //p')

# Made again when a source list changed, the data lack their settings or
# the record of their samples, those are empty, the record keeps no length
# and sum of the files (data made by an older builder) or is damaged, a
# file is not as the record has it (damaged), or a killed run left its
# folder.
fresh=1
for f in "$top"/tools/speechdata/*.txt; do
  [ "$data/parole.db" -nt "$f" ] || fresh=0
done
marked=$(printf '%s\n' "$found" | sed -n 's/^marked //p' | sort | paste -sd' ' -)
summed=$(printf '%s\n' "$found" | grep -cx summed) || true
if printf '%s\n' "$found" | grep -qx torn; then
  echo "build-speechdata.sh: the record pieces.txt of the speech data in $data is damaged (cut short, a line gone or its first line changed); making them again." >&2
elif [ "$force" = 0 ] && [ -z "$litter" ] && [ "$marked" = "pieces.txt speechdata.ini" ] && [ -f "$data/parole.db" ] &&
   [ "$fresh" = 1 ] && [ "$summed" = 1 ]; then
  bad=$(damaged | paste -sd, - | sed 's/,/, /g')
  [ -n "$bad" ] || exit 0
  echo "build-speechdata.sh: the speech data in $data are damaged ($bad: not as their record pieces.txt has them); making them again." >&2
fi
if [ ! -x "$tool" ]; then
  cmake --build "$build" --target numbrel-speechdata -j"$(nproc)"
fi
words=/usr/share/dict/french
args=()
if [ "$nowords" = 0 ] && [ -r "$words" ]; then args+=(--words "$words"); else args+=(--no-words); fi

echo "Making the speech data in $data (once)..."
new=$(mktemp -d "$data/.speechdata-new.XXXXXX") || refuse "cannot be written"
chmod 755 "$new"
"$tool" --out "$new" --source "$top/tools/speechdata" "${args[@]}"

# Looked at again: the build took a while, and the folder may have been
# given other files meanwhile. The fresh folder is the builder's own.
found=$(survey "${new##*/}")
refuse_found "$found" "was given"
printf '%s\n' "$found" | sed -n 's/^sample //p' | (cd "$data" && xargs -r -d '\n' rm -f --)
printf '%s\n' "$found" | sed -n 's/^litter //p' | (cd "$data" && xargs -r -d '\n' rm -rf --)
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
