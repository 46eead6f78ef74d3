#!/usr/bin/env bash
# The program in a real X window (Xvfb at 1366x768 with openbox), speaking
# with its real durations on the silent output, typed into by xdotool as a
# pupil types: the keys of each case go to whatever has the focus, DELAY
# milliseconds apart, while the program speaks, refuses and moves on. Each
# case is then judged at rest against what the same keys give one at a time
# with the program idle between them: the counters, the cells and the reader
# field, as the program reports them (NUMBREL_STATE_DUMP, on SIGUSR1).
#
# Usage: scripts/x-check.sh [--delay MS | --rest] [--keep] [BUILD_DIR]
#   --delay MS  the keys of a case sent by `xdotool type --delay MS`, each
#               held half of it (default 100; past some 1300 a held key
#               repeats)
#   --rest      each key of a case typed once the program is at rest: what
#               every other pace must come to
#   --keep      keeps the scratch folder (states, the program's output)
# X_CHECK_ONLY=NAME runs the case case_NAME alone; X_CHECK_REPEAT=N runs
# each case N times (a soak of a case that fails now and then).
# Exits 0 when every case ends as at rest, 1 when one does not, 77 when
# Xvfb, openbox, xdotool or dbus-daemon is missing (scripts/install-deps.sh
# test installs them).
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
delay=100 keep=0 build=
while [ $# -gt 0 ]; do
  case $1 in
    --delay) delay=$2; shift ;;
    --rest) delay=rest ;;
    --keep) keep=1 ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) build=$1 ;;
  esac
  shift
done
build=$(cd "${build:-$top/build}" && pwd -P) || exit 2
for tool in Xvfb openbox xdotool dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "x-check: SKIPPED, $tool is not installed (scripts/install-deps.sh test installs it)"
    exit 77
  fi
done
[ -x "$build/numbrel" ] || { echo "x-check: no program in $build"; exit 2; }

# The tutors' phrases and numbers, recorded whole as in the full data, made
# once beside the build.
export NUMBREL_DATA="$build/x-check-speechdata"
"$top/scripts/build-speechdata.sh" "$build" --no-words >/dev/null 2>&1 || { echo "x-check: no speech data"; exit 2; }

tmp=$(mktemp -d /tmp/numbrel-x-check.XXXXXX)
xpid= wmpid= buspid= pid=
cleanup() {
  stop_program
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
  [ -n "$buspid" ] && kill "$buspid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  if [ "$keep" = 1 ]; then echo "x-check: kept $tmp"; else rm -rf "$tmp"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A display of its own: Xvfb picks a free one and names it.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "x-check: Xvfb did not start"; cat "$tmp/xvfb.log"; exit 2; }
export DISPLAY=":$(head -1 "$tmp/display")"
export XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
# A session bus of its own, as a desktop session has: without one, Qt's
# accessibility bridge falls back on an autolaunched bus, which can leave the
# program waiting on it at start-up.
dbus-daemon --session --fork --nopidfile --address="unix:path=$tmp/bus" \
  --print-pid=4 4>"$tmp/bus.pid" 2>"$tmp/bus.log" ||
  { echo "x-check: no session bus"; cat "$tmp/bus.log"; exit 2; }
buspid=$(head -1 "$tmp/bus.pid")
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"
openbox >"$tmp/openbox.log" 2>&1 &
wmpid=$!
# Up once it manages the desktops.
for _ in $(seq 100); do xdotool get_desktop >/dev/null 2>&1 && break; sleep 0.1; done

export QT_QPA_PLATFORM=xcb NUMBREL_AUDIO=silent
export NUMBREL_STATE_DUMP="$tmp/state"
snap="$tmp/snap"
failures=0 case_failed=0 case_name= req=0

say() { echo "x-check: $*"; }
fail() {
  say "FAIL $case_name: $*"
  case_failed=1
}
# Ends the case at once (the program cannot be driven on).
abandon() {
  fail "$*"
  [ -s "$tmp/program.log" ] && tail -20 "$tmp/program.log" | sed 's/^/  program: /'
  return 1
}

start_program() {
  : >"$NUMBREL_STATE_DUMP"
  req=0
  # In a process group of its own (setsid runs it in place: the same
  # process), ended whole by stop_program.
  (cd "$build" && exec setsid ./numbrel) >"$tmp/program.log" 2>&1 &
  pid=$!
  # SIGUSR1 would end the program until it handles it.
  local caught start=$SECONDS
  while [ $((SECONDS - start)) -lt 90 ]; do
    kill -0 "$pid" 2>/dev/null || { abandon "the program ended at start-up"; return 1; }
    caught=
    [ "$(readlink "/proc/$pid/exe")" = "$build/numbrel" ] &&
      caught=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null)
    [ -n "$caught" ] && (( 0x$caught & 0x200 )) && { rest; return; }
    sleep 0.1
  done
  # Where it stands, for whoever looks into it.
  command -v gdb >/dev/null &&
    gdb -p "$pid" -batch -ex "thread apply all bt 20" 2>/dev/null | grep -E '^(#|Thread)' | head -80 | sed 's/^/  stack: /'
  abandon "the program did not start in 90 s (it handles SIGUSR1 once started)"
}

stop_program() {
  [ -n "$pid" ] || return 0
  # The group only when the program leads it, never this script's own.
  local target=$pid
  [ "$(ps -o pgid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$pid" ] && target=-$pid
  kill -- "$target" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && kill -KILL -- "$target" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

# The program's state now, in $snap; looked for every STEP seconds (default
# 0.05), TRIES times (default 400).
dump() {
  local step=${1:-0.05} tries=${2:-400}
  req=$((req + 1))
  kill -USR1 "$pid" 2>/dev/null || { abandon "the program is gone"; return 1; }
  for _ in $(seq "$tries"); do
    if head -1 "$NUMBREL_STATE_DUMP" 2>/dev/null | grep -q "^state: request=$req " &&
       [ "$(tail -1 "$NUMBREL_STATE_DUMP")" = end ]; then
      cp "$NUMBREL_STATE_DUMP" "$snap"
      return 0
    fi
    sleep "$step"
  done
  abandon "no state from the program for request $req"
}

# Waits until the program is at rest (nothing queued or held, silent) and
# its state has stayed the same for a while (timers that change it ran).
rest() {
  local prev= cur start=$SECONDS
  while :; do
    dump || return 1
    if head -1 "$snap" | grep -q " at-rest=1 "; then
      cur=$(tail -n +2 "$snap")
      [ "$cur" = "$prev" ] && return 0
      prev=$cur
    else
      prev=
    fi
    [ $((SECONDS - start)) -gt 90 ] && { abandon "the program never came to rest: $(head -1 "$snap")"; return 1; }
    sleep 0.25
  done
}

line_of() { grep -m1 "^${1//./\\.}: " "$snap"; }
# A field of a control's line in $snap: text (unquoted, escapes kept) or any
# NAME=VALUE after it.
field() {
  local line
  line=$(line_of "$1") || { echo "<no control $1>"; return; }
  if [ "$2" = text ]; then
    sed 's/^[^:]*: text="\(.*\)" font=.*/\1/' <<<"$line"
  else
    sed 's/.*" font=/ font=/' <<<"$line" | grep -o " $2=[^ ]*" | cut -d= -f2-
  fi
}

# Clicks the middle of a control, its window raised first, where the last
# state (every step ends at rest) places it; with a second argument, with
# that mouse button (2: the middle one, which pastes X's selection).
click() {
  local line form geo x y w h wid
  line=$(line_of "$1") || { abandon "no control $1 in the windows shown"; return 1; }
  geo=$(grep -o ' screen=[-0-9,]*' <<<"$line" | cut -d= -f2)
  [ -n "$geo" ] || { abandon "$1 is not on the screen"; return 1; }
  IFS=, read -r x y w h <<<"$geo"
  form=${1%%.*}
  wid=$(field "$form" window)
  [ -n "$wid" ] && xdotool windowactivate --sync "$wid" 2>/dev/null
  xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click "${2:-1}"
  rest
}

# Keys to whatever has the focus, each once the program is at rest (the
# set-up of a case: operands, rows worked before the keys judged).
keys_at_rest() {
  local text=$1 i
  for ((i = 0; i < ${#text}; i++)); do
    xdotool type -- "${text:i:1}"
    rest || return 1
  done
}

# The keys judged: at the pupil's pace (or at rest with --rest).
keys() {
  if [ "$delay" = rest ]; then
    keys_at_rest "$1"
  else
    xdotool type --delay "$delay" -- "$1"
    rest
  fi
}

# FORM: the middle of the close box of FORM's window (the rightmost button
# of the frame's title bar) and a point of its title bar near its right end,
# clear of the guide and the report standing over the left of it, on the screen.
# The window's own place is the program's (xdotool's is off by the frame).
frame_points() {
  local wid x y w h l r t b
  wid=$(field "$1" window)
  [ -n "$wid" ] || { abandon "$1 has no window shown"; return 1; }
  IFS=, read -r x y w h <<<"$(field "$1" screen)"
  IFS=', ' read -r l r t b <<<"$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= *//')"
  [ -n "$t" ] && [ "$t" -gt 4 ] || { abandon "$1 has no title bar"; return 1; }
  echo "$((x + w + r - t / 2 - 2)) $((y - t / 2)) $((x + w - 5 * t)) $((y - t / 2))"
}

# Clicks and keys judged, in the order given: "@Form.Control" clicks the
# middle of that control (where the state at rest before the first places
# it), "!Form" the close box of that form's window, "^Form" its title bar,
# "%F4" is Alt+F4 (to the active window), any other argument is typed. At
# the pupil's pace each comes DELAY ms after the one before it, keys within
# one argument DELAY ms apart too, while the program speaks; with --rest each
# once the program is at rest.
acts() {
  local a line geo x y w h points=() frame
  for a in "$@"; do
    points+=("")
    case ${a:0:1} in
      @)
        line=$(line_of "${a:1}") || { abandon "no control ${a:1} in the windows shown"; return 1; }
        geo=$(grep -o ' screen=[-0-9,]*' <<<"$line" | cut -d= -f2)
        [ -n "$geo" ] || { abandon "${a:1} is not on the screen"; return 1; }
        IFS=, read -r x y w h <<<"$geo"
        points[-1]="$((x + w / 2)) $((y + h / 2))"
        ;;
      !|^)
        frame=($(frame_points "${a:1}")) || return 1
        if [ "${a:0:1}" = ! ]; then points[-1]="${frame[0]} ${frame[1]}"; else points[-1]="${frame[2]} ${frame[3]}"; fi
        ;;
    esac
  done
  local i=0
  for a in "$@"; do
    if [ "$delay" = rest ]; then
      case ${a:0:1} in
        @) click "${a:1}" ;;
        # shellcheck disable=SC2086 # the point's two coordinates
        !|^) xdotool mousemove --sync ${points[i]} click 1 && rest ;;
        %) xdotool key "alt+${a:1}" && rest ;;
        *) keys_at_rest "$a" ;;
      esac || return 1
    else
      # shellcheck disable=SC2086 # the point's two coordinates
      case ${a:0:1} in
        @|!|^) xdotool mousemove ${points[i]} click 1 ;;
        %) xdotool key "alt+${a:1}" ;;
        *) xdotool type --delay "$delay" -- "$a" ;;
      esac
      sleep "$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')"
    fi
    i=$((i + 1))
  done
  [ "$delay" = rest ] || rest
}

# Text into the task editor (which does not speak), one task a line ended
# with Return as a teacher types it (xdotool types a "\n" as Linefeed, which
# no text box takes), then "Début leçon".
tasks() {
  click MainForm.Memo || return 1
  local line first=1
  while IFS= read -r line; do
    [ "$first" = 1 ] || xdotool key Return
    first=0
    xdotool type --delay 20 -- "$line"
  done <<<"$1"
  click MainForm.InizioLez
}

# FORM OTHER...: FORM's window is the active one, and the window manager
# stacks it above each OTHER form's window.
in_front() {
  local wid active stack top=$1 other pos i
  wid=$(field "$top" window)
  [ -n "$wid" ] || { fail "$top has no window shown"; return; }
  active=$(xdotool getactivewindow 2>/dev/null)
  [ "$active" = "$wid" ] || fail "the active window is $(window_name "$active"), at rest it is $top"
  # Bottom to top, as the window manager stacks its clients.
  stack=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r i; do echo $((i)); done)
  pos=$(grep -nx "$wid" <<<"$stack" | cut -d: -f1)
  shift
  for other in "$@"; do
    i=$(grep -nx "$(field "$other" window)" <<<"$stack" | cut -d: -f1)
    [ -n "$i" ] && [ -n "$pos" ] && [ "$i" -gt "$pos" ] && fail "$other stands in front of $top"
  done
}
# The form a window id of the last state belongs to, else the id itself.
window_name() {
  local name
  name=$(grep -E "^[A-Za-z0-9_]+: .* window=$1( |\$)" "$snap" | head -1 | cut -d: -f1)
  echo "${name:-window $1}"
}

# NAME FIELD VALUE: the control's field at rest must be VALUE.
expect() {
  local got
  got=$(field "$1" "$2")
  [ "$got" = "$3" ] || fail "$1 $2 is \"$got\", at rest it is \"$3\""
}

# PREFIX BRACKETS COPY SIGN CALCULATION: the four error counters at rest
# (PREFIX is the counters' name without its kind: Form7.NmErr).
counters() {
  expect "${1}Par" text "$2"
  expect "${1}Cop" text "$3"
  expect "${1}Sgn" text "$4"
  expect "${1}Clc" text "$5"
}

run_case() {
  case_name=$1
  case_failed=0
  local t0=$SECONDS
  start_program && "$2"
  stop_program
  if [ "$case_failed" = 0 ]; then say "ok   $case_name ($((SECONDS - t0)) s)"; else failures=$((failures + 1)); fi
}

# ---- the cases: keys typed in each, and what the program shows after them
# at rest, worked out by hand.

# Additions, 47 + 85 typed into the grid, the sum's units awaited
# (7 + 5 = 12): a wrong 3, then the right 2.
case_addition_units() {
  click Numbrel.BtAddiction && click FormNUM.Ad1unit && keys_at_rest 47 &&
    click FormNUM.Ad2unit && keys_at_rest 85 && click FormNUM.Ad3unit || return
  keys 32 || return
  expect FormNUM.Ad3unit text 2
  expect FormNUM.Ad3unit color aqua
  expect FormNUM.Ad3decn focus 1
  expect FormNUM.NumErr text 1
  expect FormNUM.RichEdit1 text 12
}

# The same sum worked to its hundreds (units 2, tens 1 + 4 + 8 = 13): a
# wrong 4, then the right 1, and the reader shows the sum.
case_addition_hundreds() {
  click Numbrel.BtAddiction && click FormNUM.Ad1unit && keys_at_rest 47 &&
    click FormNUM.Ad2unit && keys_at_rest 85 && click FormNUM.Ad3unit && keys_at_rest 23 || return
  keys 41 || return
  expect FormNUM.Ad3cent text 1
  expect FormNUM.Ad3cent color aqua
  expect FormNUM.NumErr text 1
  expect FormNUM.RichEdit1 text 132
  expect FormNUM.RichEdit2 text " cent trente-deux"
}

# A lesson 404 + 85 then 1 + 1: 7 refused, 9 8 4 taken, the next task laid.
case_addition_lesson() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks $'404+85=\n1+1=' && click FormNUM.RispondiTu || return
  keys 7984 || return
  expect FormNUM.NumErr text 1
  expect FormNUM.Ad1unit text 1
  expect FormNUM.Ad2unit text 1
  expect FormNUM.Ad3unit text ""
  expect FormNUM.Ad3unit focus 1
  expect FormNUM.Ad3decn text ""
  expect FormNUM.Ad3cent text ""
  expect FormNUM.RichEdit1 text ""
}

# A subtraction test, 52 - 27, 46 * 23, 31 - 4, started with the password:
# the difference 25 typed (units first), the line 46*23 refused, and 31 - 4
# laid at once, "Reponds" being hidden in a test; its difference 27 ends the
# test, the whole task text worked through (the memo holds the three tasks
# one a line, 21 characters with their line breaks, and the end's position
# is 2 past it).
case_subtraction_test_refused_line() {
  click Numbrel.BtSubtraction && click FormNUM.CarLez && tasks $'52-27=\n46*23=\n31-4=' &&
    click FormNUM.BtImpostaVerif && keys_at_rest pluvok && click ImpostaVerifica.InizioVer || return
  keys 52 || return
  expect FormNUM.RispondiTu visible 0
  expect FormNUM.RichOperat text 31
  expect FormNUM.RichDivMol text 4
  expect FormNUM.St3unit focus 1
  expect FormNUM.NumErr text 0
  keys 72 || return
  expect FormNUM.NumErr text 0
  expect FormNUM.LblIndiceCfrTotale text 21
  expect FormNUM.IndPrzComp text 23
}

# Long division 7854 : 23. 78 : 23 = 3 rest 09, 5 brought down; 95 : 23 = 4,
# its remainder's units 3 awaited: a wrong 7, then the 3.
case_division_remainder() {
  click Numbrel.BtDivision && click FormNUM.DvdUnit && keys_at_rest 7854 &&
    click FormNUM.DvsUnit && keys_at_rest 23 && click FormNUM.QznUnit && keys_at_rest 39054 || return
  keys 73 || return
  expect FormNUM.Dv2Decn text 3
  expect FormNUM.Dv2Decn color aqua
  expect FormNUM.Dv2Cent focus 1
  expect FormNUM.NumErr text 1
  expect FormNUM.QznDecn text 3
  expect FormNUM.QznUnit text 4
  expect FormNUM.RichEdit1 text 3
}

# "Toutes les opérations": 12+9, 30-4, 6*7; 21 and 26 typed on end, each
# taken, 6 * 7 laid out and awaited.
case_all_operations() {
  click Numbrel.MathOper && click FormNUM.CarLez && tasks $'12+9=\n30-4=\n6*7=' && click FormNUM.RispondiTu || return
  keys 2126 || return
  expect FormNUM.NumErr text 0
  expect FormNUM.RichOperat text 6
  expect FormNUM.RichDivMol text 7
  expect FormNUM.RichProdot text ""
  expect FormNUM.RichProdot focus 1
  expect FormNUM.RichEdit1 text ""
}

# A lesson 404 + 85 then 16 + 7 listened to ("Ecoute"): what is typed and
# clicked while it is read waits until the reading is over. 489 typed into
# the result field does nothing; "Reponds" lays 404 + 85, 9 8 4 take its sum,
# 16 + 7 is laid and the 3 of its units is taken.
case_listen_then_answer() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks $'404+85=\n16+7=' || return
  acts @FormNUM.ASCOLTA 489 @FormNUM.RispondiTu 9843 || return
  expect FormNUM.IndPrzComp text 9  # past "404+85=" and its line break
  expect FormNUM.Ad1unit text 6
  expect FormNUM.Ad2unit text 7
  expect FormNUM.Ad3unit text 3
  expect FormNUM.Ad3decn focus 1
  expect FormNUM.NumErr text 0
}

# The same listening stopped by "Stop/Haut" while it reads (at rest, once it
# is over): "Reponds" starts the lesson from its first task, whose sum 9 8 4
# takes; 16 + 7 is laid, its units awaited, its 7 in navy as after a reading.
case_listen_stopped() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks $'404+85=\n16+7=' || return
  acts @FormNUM.ASCOLTA @FormNUM.BtStopLez @FormNUM.RispondiTu 984 || return
  expect FormNUM.IndPrzComp text 9  # past "404+85=" and its line break
  expect FormNUM.Ad1unit text 6
  expect FormNUM.Ad2unit text 7
  expect FormNUM.Ad3unit text ""
  expect FormNUM.Ad3unit focus 1
  expect FormNUM.RichDivMol text 7
  expect FormNUM.RichDivMol font navy
  expect FormNUM.NumErr text 0
}

# The middle of a control on the screen, where the last state places it.
centre() {
  local line geo x y w h
  line=$(line_of "$1") || { abandon "no control $1 in the windows shown"; return 1; }
  geo=$(grep -o ' screen=[-0-9,]*' <<<"$line" | cut -d= -f2)
  [ -n "$geo" ] || { abandon "$1 is not on the screen"; return 1; }
  IFS=, read -r x y w h <<<"$geo"
  echo "$((x + w / 2)) $((y + h / 2))"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# "Stop/Haut" clicked while "Ecoute" reads a number of 47 + 85 / 12 + 5 with
# input blocked (47, or 85 once it is laid): the reading falls silent at once
# (the time from the click to the first state that shows the program silent
# is printed) and nothing more is laid out or said; at rest the caret is on
# the button and the lesson buttons are free, as "Stop/Haut" leaves them.
listen_stopped_in() {
  local field=$1 number=$2 listen stop t0 waited=0
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks $'47+85=\n12+5=' || return
  listen=$(centre FormNUM.ASCOLTA) && stop=$(centre FormNUM.BtStopLez) || return
  # shellcheck disable=SC2086 # the point's two coordinates
  xdotool mousemove $listen click 1
  while :; do
    dump || return
    [ "$(field "FormNUM.$field" text)" = "$number" ] && head -1 "$snap" | grep -q " speaking=1 input=blocked" && break
    waited=$((waited + 1))
    [ "$waited" -gt 2000 ] && { abandon "$number was never read"; return 1; }
  done
  # shellcheck disable=SC2086
  xdotool mousemove $stop click 1
  t0=$(now_ms)
  dump 0.005 4000 || return
  head -1 "$snap" | grep -q " speaking=0 " || { fail "still speaking $(($(now_ms) - t0)) ms after the click"; return; }
  say "     $case_name: silent $(($(now_ms) - t0)) ms after the click"
  local laid=$([ "$field" = RichOperat ] && echo RichDivMol || echo RichEdit1)
  until head -1 "$snap" | grep -q " at-rest=1 "; do
    head -1 "$snap" | grep -q " speaking=1 " && { fail "speaking again after the stop"; return; }
    [ -n "$(field "FormNUM.$laid" text)" ] && { fail "FormNUM.$laid laid after the stop"; return; }
    dump || return
  done
  rest || return
  expect FormNUM.BtStopLez focus 1
  expect FormNUM.ASCOLTA enabled 1
  expect FormNUM.RispondiTu enabled 1
  expect FormNUM.RichDivMol text ""
}
case_listen_stopped_in_the_first_number() { listen_stopped_in RichOperat 47; }
case_listen_stopped_in_the_second_number() { listen_stopped_in RichDivMol 85; }

# "Écris  Leçon", then in the random writer "Entrez la tâche" and
# "Confirmation": the column tutor's window, shown again, stands where it
# stood, so that a click aimed at "Reponds" where it was seen before hits it
# (and does not open the writer again): the lesson's first task is laid.
case_writer_leaves_the_window_in_place() {
  local before reponds
  click Numbrel.BtAddiction || return
  before=$(field FormNUM screen) && reponds=$(centre FormNUM.RispondiTu) || return
  click FormNUM.CompRand && click FormRand.BitBtn1 && click FormRand.InizioCompito || return
  expect FormNUM screen "$before"
  # shellcheck disable=SC2086 # the point's two coordinates
  xdotool mousemove $reponds click 1
  rest || return
  line_of FormRand >/dev/null && fail "the click aimed at \"Reponds\" opened the writer again"
  expect FormNUM.Controllo text "   Reponds "
}

# "Divisions", then "Toutes les opérations" (the tutor at the top of the
# screen), then "Divisions" again, and once more after the tutor was closed
# with its close box: the tutor stands at the bottom of the screen each
# time, where it stood the first time, frame and all (a window put before
# the window manager framed it would stand by its client area there, 20 px
# higher than once moved back later).
case_section_window_stands_where_it_stood() {
  local first top
  click Numbrel.BtDivision || return
  first=$(field FormNUM screen)
  click Numbrel.MathOper || return
  top=$(field FormNUM screen)
  [ "$top" != "$first" ] || fail "FormNUM stands at $top in both sections"
  click Numbrel.BtDivision || return
  expect FormNUM screen "$first"
  xdotool windowactivate --sync "$(field FormNUM window)" key alt+F4
  rest || return
  line_of FormNUM >/dev/null && { fail "the close box left FormNUM shown"; return; }
  click Numbrel.BtDivision || return
  expect FormNUM screen "$first"
  click Numbrel.MathOper || return
  expect FormNUM screen "$top"
}

# An addition test, 47 + 85 then 31 + 4, begun with the password, the sum's
# units 2 typed; then the tutor's window closed with its close box, as a
# pupil does by mistake (no password asked), and "Additions" clicked again
# in the main menu: the window comes back as it was left, the errors none and
# the tens awaited; 3 1 end the sum (132) and 31 + 4 is laid at once, its
# units awaited.
case_window_closed_and_opened_again() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks $'47+85=\n31+4=' &&
    click FormNUM.BtImpostaVerif && keys_at_rest pluvok && click ImpostaVerifica.InizioVer && keys_at_rest 2 || return
  xdotool windowactivate --sync "$(field FormNUM window)" key alt+F4
  rest || return
  line_of FormNUM >/dev/null && { fail "the close box left FormNUM shown"; return; }
  click Numbrel.BtAddiction || return
  expect FormNUM.NumErr text 0
  expect FormNUM.Ad3unit text 2
  expect FormNUM.Ad3decn focus 1
  keys 31 || return
  expect FormNUM.RichOperat text 31
  expect FormNUM.RichDivMol text 4
  expect FormNUM.Ad3unit focus 1
  expect FormNUM.NumErr text 0
}

# An integer tutor test, 8-2*3 then 7+1*2, begun with the password: row B
# 8-6 taken, in C1 a wrong 3 (one calculation error, erased); then the
# window closed with its close box and "Additions" clicked in the main menu,
# which during a test brings the test back: the window as it was left, C1
# awaited; 2 ends the expression and 7+1*2 is laid, B1 awaited.
case_integer_closed_and_opened_again() {
  click Numbrel.PosNumbExt && click Form7.CaricaLezAlg && tasks $'8-2*3=\n7+1*2=' &&
    click Form7.BtImpostaVerAl && keys_at_rest pluvok && click ImpostaVerifica.InizioVer && keys_at_rest '8w6 3' || return
  counters Form7.NmErr 0 0 0 1
  xdotool windowactivate --sync "$(field Form7 window)" key alt+F4
  rest || return
  line_of Form7 >/dev/null && { fail "the close box left Form7 shown"; return; }
  click Numbrel.BtAddiction || return
  line_of FormNUM >/dev/null && fail "\"Additions\" opened the column tutor during the test"
  expect Form7.EdB1 text 8
  expect Form7.EdB2 text 6
  expect Form7.EdC1 focus 1
  counters Form7.NmErr 0 0 0 1
  keys '2 ' || return
  expect Form7.EdA1 text 7
  expect Form7.EdA2 text 1
  expect Form7.EdA3 text 2
  expect Form7.EdB1 focus 1
}

# An addition lesson, 47 + 85: "Reponds", and while the task is read the
# tutor's window closed (HOW: "!FormNUM", its close box, or "%F4"): once the
# reading is over the window is gone, before any section button is pressed;
# "Additions" then brings it back as it was left, the sum's units awaited.
closed_while_the_task_is_read() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks '47+85=' || return
  acts @FormNUM.RispondiTu "$1" || return
  line_of FormNUM >/dev/null && { fail "FormNUM is still shown once the task has been read"; return; }
  click Numbrel.BtAddiction || return
  expect FormNUM.RichOperat text 47
  expect FormNUM.RichDivMol text 85
  expect FormNUM.Ad3unit focus 1
}
case_closed_by_its_close_box_while_the_task_is_read() { closed_while_the_task_is_read '!FormNUM'; }
case_closed_by_alt_f4_while_the_task_is_read() { closed_while_the_task_is_read %F4; }

# Integer tutor, 12-3*2: row B 12-6= taken; in C1 a wrong 7 and, while it
# is refused, the window's close box: once the refusal is said the window is
# gone; "Express. num. positifs ext." brings it back, one calculation error,
# C1 empty and awaited.
case_integer_closed_while_refusing() {
  click Numbrel.PosNumbExt && click Form7.CaricaLezAlg && tasks '12-3*2=' && click Form7.RispondiTuAlg &&
    keys_at_rest '12w6 ' || return
  acts 7 '!Form7' || return
  line_of Form7 >/dev/null && { fail "Form7 is still shown once the refusal has been said"; return; }
  click Numbrel.PosNumbExt || return
  expect Form7.EdC1 text ""
  expect Form7.EdC1 focus 1
  counters Form7.NmErr 0 0 0 1
}

# Additions, 47 + 85 typed into the grid, the sum's units awaited: a wrong
# 3 and, while "Non" is said, "Guide", then 2 1 1. The guide the click opened
# stands in front and takes the keys: one error, the units cell as the "Non"
# left it.
case_guide_opened_while_refusing() {
  click Numbrel.BtAddiction && click FormNUM.Ad1unit && keys_at_rest 47 &&
    click FormNUM.Ad2unit && keys_at_rest 85 && click FormNUM.Ad3unit || return
  acts 3 @FormNUM.BitBtn1 211 || return
  expect FormNUM.NumErr text 1
  expect FormNUM.Ad3unit text 3
  expect GuidaOpMat.MemoOpMat visible 1
  in_front GuidaOpMat FormNUM
}

# Multiplication 47 x 36 typed into the grid, its first partial product
# under way (the mouse lock holds the pointer on the grid box: "Mouse n'est
# pas active"): a 2, then, while its prompt is said, a click on "Avec
# messages", then 8 2 1. The click lands where the pointer is held, on the
# box, and does nothing: the messages stay on, the digits go into the grid
# (2 8 2, and 1 in the next row). The right button, anywhere, gives the
# mouse back and stops the work (the notice goes).
case_messages_clicked_while_the_mouse_is_held() {
  local messages
  click Numbrel.BtMoltiplication && click FormNUM.Mo1unit && keys_at_rest 47 &&
    click FormNUM.Mo2unit && keys_at_rest 36 && click FormNUM.Mo3unit || return
  messages=$(centre FormNUM.ChMostraOper) || return
  xdotool type 2
  sleep 0.3
  # shellcheck disable=SC2086 # the point's two coordinates
  xdotool mousemove $messages click 1
  sleep 0.1
  keys 821 || return
  expect FormNUM.ChMostraOper text "Avec messages"
  expect FormNUM.ChMostraOper checked 1
  expect FormNUM.Mo3unit text 2
  expect FormNUM.Mo3decn text 8
  expect FormNUM.Mo3cent text 2
  expect FormNUM.Mo4decn text 1
  expect FormNUM.NumErr text ""
  expect FormNUM.Label42 visible 1
  # shellcheck disable=SC2086
  xdotool mousemove $messages click 3
  rest || return
  expect FormNUM.Label42 visible 0
  expect FormNUM.ChMostraOper text "Avec messages"
}

# The same multiplication, its first partial product under way, a control
# clicked at the pupil's pace (at rest, or DELAY ms after the keys before
# it: at the prompt of the next digit, or while a wrong digit's "Non" is
# said), the pointer moved onto it and clicked at once, as a touch screen or
# a pen does: the click lands on the grid's box and does nothing, whether the
# program speaks or not, and the digits after it go into the grid.
held_click_then_digits() {
  local before=$1 control=$2 after=$3 errors=$4
  click Numbrel.BtMoltiplication && click FormNUM.Mo1unit && keys_at_rest 47 &&
    click FormNUM.Mo2unit && keys_at_rest 36 && click FormNUM.Mo3unit || return
  expect FormNUM.Label42 visible 1
  acts "$before" "@FormNUM.$control" "$after" || return
  expect FormNUM.ChMostraOper checked 1
  expect FormNUM.ChLeggiNumeri checked 1
  expect FormNUM.Mo3unit text 2
  expect FormNUM.Mo3decn text 8
  expect FormNUM.Mo3cent text 2
  expect FormNUM.Mo1unit text 7
  expect FormNUM.Mo2unit text 6
  expect FormNUM.NumErr text "$errors"
  expect FormNUM.Label42 visible 1
}
# "Avec messages" at the prompt of the tens, then 8 2 and the next row's 1.
case_messages_clicked_at_pace_while_the_mouse_is_held() {
  held_click_then_digits 2 ChMostraOper 821 "" || return
  expect FormNUM.Mo4decn text 1
}
# A wrong 3 at the units, then "Efface tous" or "Avec la voix" while "Non"
# is said, then 2 8 2.
case_clear_clicked_while_refused_and_the_mouse_is_held() { held_click_then_digits 3 BtCancella 282 1; }
case_voice_clicked_while_refused_and_the_mouse_is_held() { held_click_then_digits 3 ChLeggiNumeri 282 1; }

# The column tutor holding the pointer on its grid ("Mouse n'est pas
# active"), the task editor shown beside it ("Charge  Leçon"): BEFORE typed,
# then a click on the editor (WHERE: "menu", its "File" menu title; "title",
# its title bar), then AFTER, at rest or each DELAY ms after the one before
# it. The click lands where the pointer is held and does nothing: the editor
# is not brought in front nor made the active window, its text stays as it
# was, and the digits after the click go into the grid.
click_elsewhere_while_held() {
  local before=$1 where=$2 after=$3 memo point menu x y
  memo=$(field MainForm.Memo text)
  menu=$(centre MainForm.File1) || return
  case $where in
    menu) point=$menu ;;
    # the frame's title, just above the menu bar, over the middle of the bar
    title) read -r x y <<<"$menu"; point="$((x + 300)) $((y - 20))" ;;
  esac
  if [ "$delay" = rest ]; then
    keys_at_rest "$before" || return
    # shellcheck disable=SC2086 # the point's two coordinates
    xdotool mousemove $point click 1
    rest && keys_at_rest "$after" || return
  else
    local gap
    gap=$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')
    xdotool type --delay "$delay" -- "$before"
    sleep "$gap"
    # shellcheck disable=SC2086
    xdotool mousemove $point click 1
    sleep "$gap"
    xdotool type --delay "$delay" -- "$after"
    rest || return
  fi
  expect MainForm.Memo text "$memo"
  in_front FormNUM MainForm
}
# Multiplication 47 x 36, its first partial product under way.
multiplication_with_the_editor_shown() {
  click Numbrel.BtMoltiplication && click FormNUM.CarLez && click FormNUM.Mo1unit && keys_at_rest 47 &&
    click FormNUM.Mo2unit && keys_at_rest 36 && click FormNUM.Mo3unit || return
  expect FormNUM.Label42 visible 1
  line_of MainForm >/dev/null || abandon "the task editor is not shown"
}
# 2 at the units, the "File" menu clicked, then 8 at the tens.
case_editor_menu_clicked_while_the_mouse_is_held() {
  multiplication_with_the_editor_shown || return
  click_elsewhere_while_held 2 menu 8 || return
  expect FormNUM.Mo3unit text 2
  expect FormNUM.Mo3decn text 8
  expect FormNUM.NumErr text ""
  expect FormNUM.Label42 visible 1
}
# A wrong 3 at the units, the "File" menu clicked, then 2 and 8.
case_editor_menu_clicked_after_a_wrong_digit_while_the_mouse_is_held() {
  multiplication_with_the_editor_shown || return
  click_elsewhere_while_held 3 menu 28 || return
  expect FormNUM.Mo3unit text 2
  expect FormNUM.Mo3decn text 8
  expect FormNUM.NumErr text 1
}
# 2 at the units, the editor's title bar clicked, then 8.
case_editor_title_clicked_while_the_mouse_is_held() {
  multiplication_with_the_editor_shown || return
  click_elsewhere_while_held 2 title 8 || return
  expect FormNUM.Mo3unit text 2
  expect FormNUM.Mo3decn text 8
}
# Division 7854 : 23: the quotient digit 3 (78 : 23), the "File" menu
# clicked, then the remainder's units 9 (78 - 69 = 09).
case_editor_menu_clicked_in_a_division_while_the_mouse_is_held() {
  click Numbrel.BtDivision && click FormNUM.CarLez && click FormNUM.DvdUnit && keys_at_rest 7854 &&
    click FormNUM.DvsUnit && keys_at_rest 23 && click FormNUM.QznUnit || return
  line_of MainForm >/dev/null || abandon "the task editor is not shown"
  click_elsewhere_while_held 3 menu 9 || return
  expect FormNUM.QznUnit text 3
  expect FormNUM.Dv1Unit text 9
  expect FormNUM.Label40 visible 1
}

# The task editor's Ctrl+Z, the shortcut its Edit menu shows for Undo, straight
# after a burst of keys: of "47+85=98" it takes the 8 back (Ctrl's own key
# is no edit), and the 7 typed after it goes in where the 8 was.
case_editor_undo_after_a_burst() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && click MainForm.Memo || return
  if [ "$delay" = rest ]; then
    keys_at_rest '47+85=98' && xdotool key ctrl+z && rest && keys_at_rest 7 || return
  else
    local gap
    gap=$(awk -v ms="$delay" 'BEGIN { print ms / 1000 }')
    xdotool type --delay "$delay" -- '47+85=98'
    sleep "$gap"
    xdotool key ctrl+z
    sleep "$gap"
    xdotool type --delay "$delay" -- 7
    rest || return
  fi
  expect MainForm.Memo text '47+85=97'
}

# Subtraction 4365 - 506 read out after "Reponds": meanwhile "Guide" opens
# the guide and a click back in the tutor's window, on "Avec messages",
# clears that box; the tutor's window is in front then, the caret on the box.
case_guide_then_a_box_while_the_task_is_read() {
  click Numbrel.BtSubtraction && click FormNUM.CarLez && tasks '4365-506=' || return
  acts @FormNUM.RispondiTu @FormNUM.BitBtn1 @FormNUM.ChMostraOper || return
  expect FormNUM.ChMostraOper text "Sans messages"
  expect FormNUM.ChMostraOper checked 0
  expect FormNUM.ChMostraOper focus 1
  expect GuidaOpMat.MemoOpMat visible 1
}

# Subtraction 52 - 17, its units awaited (12 - 7 = 5): a wrong 4 and, while
# "Non" is said, a click on "Avec la voix", which turns the voice off and
# sends the focus to the number reader, where 5 and 3 go.
case_voice_off_while_refusing() {
  click Numbrel.BtSubtraction && click FormNUM.CarLez && tasks '52-17=' && click FormNUM.RispondiTu || return
  acts 4 @FormNUM.ChLeggiNumeri 53 || return
  expect FormNUM.ChLeggiNumeri text "Sans la voix"
  expect FormNUM.ChLeggiNumeri checked 0
  expect FormNUM.RichEdit1 text 534
  expect FormNUM.RichEdit1 focus 1
  expect FormNUM.NumErr text 1
  expect FormNUM.St3unit color red
}

# An addition lesson, 404 + 85, worked through, then "Évaluation" in the
# tutor, which shows the task editor again and opens the report: the
# report's window, which the click opened, stands in front of the task
# editor and of the tutor, the active window.
case_report_in_front_after_evaluation() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks '404+85=' && click FormNUM.RispondiTu &&
    keys_at_rest 984 || return
  acts @FormNUM.BtValutazione || return
  expect ReportForm visible 1
  in_front ReportForm MainForm FormNUM
}

# FORM BUTTON OTHER BACK KEYS: the button of the tutor's window clicked, which
# opens the window OTHER; the pupil back in the tutor (BACK: "title", its
# title bar clicked; "closed", OTHER's close box, once it is open), then the
# keys, all judged.
back_from() {
  case $4 in
    title) acts "@$1.$2" "^$1" "$5" ;;
    closed) acts "@$1.$2" && acts "!$3" "$5" ;;
  esac
}
# FORM OTHER BACK: the tutor's window the active one after it, the other
# window not brought back over it (closed, not shown again).
back_in_front() {
  if [ "$3" = closed ]; then
    line_of "$2" >/dev/null && fail "$2 is shown again"
    in_front "$1"
  else
    in_front "$1" "$2"
  fi
}

# Integer tutor, a test with its evaluation, 8-2*3 then 7+1*2: row B 8-6=
# taken, a wrong 3 in C1 (one calculation error), then "Évaluation", which
# opens the report. Back in the tutor (BACK, as back_from takes it), 2 goes
# into C1 and the space bar, the tutor's "=", takes the step: the next line
# laid in row A, the report not brought back.
integer_back_from_the_report() {
  click Numbrel.PosNumbExt && click Form7.CaricaLezAlg && tasks $'8-2*3=\n7+1*2=' &&
    click Form7.BtImpostaVerAl && keys_at_rest pluvok && click ImpostaVerifica.xValutareNum &&
    click ImpostaVerifica.InizioVer && keys_at_rest '8w6 3' || return
  counters Form7.NmErr 0 0 0 1
  expect Form7.BtValutazioneAl enabled 1
  back_from Form7 BtValutazioneAl ReportForm "$1" '2 ' || return
  expect Form7.EdA1 text 7
  expect Form7.EdA2 text 1
  expect Form7.EdA3 text 2
  expect Form7.EdB1 focus 1
  back_in_front Form7 ReportForm "$1"
}
case_integer_back_from_the_report_by_its_title() { integer_back_from_the_report title; }
case_integer_back_from_the_report_closed() { integer_back_from_the_report closed; }

# Additions, 47+85 then 31+4 in a lesson: a wrong 5 at the units (one
# error), then "Guide". Back in the tutor (BACK, as back_from takes it),
# 2 3 1 work the sum and the next task is laid, the guide not brought back.
addition_back_from_the_guide() {
  click Numbrel.BtAddiction && click FormNUM.CarLez && tasks $'47+85=\n31+4=' && click FormNUM.RispondiTu &&
    keys_at_rest 5 || return
  expect FormNUM.NumErr text 1
  back_from FormNUM BitBtn1 GuidaOpMat "$1" 231 || return
  expect FormNUM.NumErr text 1
  expect FormNUM.RichOperat text 31
  expect FormNUM.RichDivMol text 4
  back_in_front FormNUM GuidaOpMat "$1"
}
case_addition_back_from_the_guide_by_its_title() { addition_back_from_the_guide title; }
case_addition_back_from_the_guide_closed() { addition_back_from_the_guide closed; }

# Integer tutor, 12-3*2: row B 12-6= taken; in C1 a wrong 7 (one
# calculation error, erased), then "=" in the empty cell (nothing).
case_integer_one_mistake() {
  click Numbrel.PosNumbExt && click Form7.CaricaLezAlg && tasks '12-3*2=' && click Form7.RispondiTuAlg &&
    keys_at_rest '12w6 ' || return
  expect Form7.EdB1 text 12
  expect Form7.EdB2 text 6
  expect Form7.EdC1 focus 1
  keys '7 ' || return
  expect Form7.EdC1 text ""
  expect Form7.EdC1 focus 1
  counters Form7.NmErr 0 0 0 1
}

# Integer tutor, 8-2*3 then 7+1*2: rows B (8-6=) and C (2=) typed on end,
# no error: the task is worked out and the next one laid in row A.
case_integer_next_row() {
  click Numbrel.PosNumbExt && click Form7.CaricaLezAlg && tasks $'8-2*3=\n7+1*2=' && click Form7.RispondiTuAlg || return
  keys '8w6 2 ' || return
  expect Form7.EdA1 text 7
  expect Form7.EdA2 text 1
  expect Form7.EdA3 text 2
  expect Form7.EdB1 text ""
  expect Form7.EdB1 focus 1
  expect Form7.EdC1 text ""
  counters Form7.NmErr 0 0 0 0
}

# Signed grid, {[(2)*(9)]-1}: row B starts {[18 (keys a, s: the curly and
# square brackets), where the square bracket is due before any operator. The
# "-" (key w) typed too early is named and counted once and leaves no trace:
# no operator shown after the cell, the focus kept, the row not taken. "]-1}"
# and "=" (keys x, w, 1, z, space) then take the step.
case_signed_early_operator() {
  local sheet='Espress. N°       pag.       \r\n{[(2)*(9)]-1}='
  click Numbrel.RationalNumb && click Form8.FCaricaLezAlg && tasks '{[(2)*(9)]-1}=' &&
    click Form8.FRispondiTuAlg || return
  keys 'as18w' || return
  expect Form8.RBga0 text '{'
  expect Form8.RBqa0 text '['
  expect Form8.REdB1 text 18
  expect Form8.REdB1 focus 1
  expect Form8.RBqc1 text ''
  expect Form8.RBs1 text ''
  expect Form8.RBs2 text ''
  counters Form8.FNmErr 1 0 0 0
  expect Form8.FRichEspresL text "$sheet"
  keys 'xw1z ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n{[18]-1}='
  counters Form8.FNmErr 1 0 0 0
}

# Signed grid, [(-1)*2]+1: row B starts [(-2) (keys s, d, -, 2, c: the
# square and round brackets, the result and its round bracket closed), where
# the square bracket is due before any operator, the second number bare as
# it is. The "+" (key q) typed too early is named and counted once and
# leaves no trace. "]+1" and "=" (keys x, q, 1, space) then take the step.
case_signed_operator_after_own_round() {
  local sheet='Espress. N°       pag.       \r\n[(-1)*2]+1='
  click Numbrel.RationalNumb && click Form8.FCaricaLezAlg && tasks '[(-1)*2]+1=' &&
    click Form8.FRispondiTuAlg || return
  keys 'sd-2cq' || return
  expect Form8.RBqa0 text '['
  expect Form8.RBta0 text '('
  expect Form8.REdB1 text -2
  expect Form8.REdB1 focus 1
  expect Form8.RBtc1 text ')'
  expect Form8.RBqc1 text ''
  expect Form8.RBs1 text ''
  expect Form8.RBs2 text ''
  counters Form8.FNmErr 1 0 0 0
  expect Form8.FRichEspresL text "$sheet"
  keys 'xq1 ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n[(-2)]+1='
  counters Form8.FNmErr 1 0 0 0
}

# Signed grid, [2+[-3]*4]: the number's own square bracket goes with its
# pair, and the negative product, not first in the group, takes its round
# bracket: row B starts [2+(-12 (keys s, 2, q, d, -, 1, 2). The "]" (key x)
# typed before the round bracket is closed is named and counted once and
# leaves no trace; ")" and "]" (keys c, x) and "=" then take the step
# [2+(-12)], whose sum -10 ends the expression.
case_signed_own_square_bracket_in_its_group() {
  local sheet='Espress. N°       pag.       \r\n[2+[-3]*4]='
  click Numbrel.RationalNumb && click Form8.FCaricaLezAlg && tasks '[2+[-3]*4]=' &&
    click Form8.FRispondiTuAlg || return
  keys 's2qd-12x' || return
  expect Form8.RBta1 text '('
  expect Form8.REdB2 text -12
  expect Form8.REdB2 focus 1
  expect Form8.RBtc2 text ''
  expect Form8.RBqc2 text ''
  counters Form8.FNmErr 1 0 0 0
  keys 'cx ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n[2+(-12)]='
  counters Form8.FNmErr 1 0 0 0
  keys '-10 ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n[2+(-12)]=\r\n-10'
  counters Form8.FNmErr 1 0 0 0
}

# Signed grid, (1+(2*3)*4): the product's own round group goes with its
# step and the outer group stays open: "(1+6*4)" (keys d, 1, q, 6, e, 4, c)
# takes the step, then "(1+24)" and 25 end the expression, no error counted.
case_signed_product_group_in_a_round_group() {
  local sheet='Espress. N°       pag.       \r\n(1+(2*3)*4)='
  click Numbrel.RationalNumb && click Form8.FCaricaLezAlg && tasks '(1+(2*3)*4)=' &&
    click Form8.FRispondiTuAlg || return
  keys 'd1q6e4c ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n(1+6*4)='
  counters Form8.FNmErr 0 0 0 0
  keys 'd1q24c ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n(1+6*4)=\r\n(1+24)='
  keys '25 ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n(1+6*4)=\r\n(1+24)=\r\n25'
  counters Form8.FNmErr 0 0 0 0
}

# Signed grid, (10*[-9]+4): the pair's result stands first in the round
# group, whose "(" row B has in front of it: a ")" after "-90" is refused
# (one bracket error, nothing written), "+4)" and "=" take the step, and -86
# ends the expression.
case_signed_pair_first_in_its_round_group() {
  local sheet='Espress. N°       pag.       \r\n(10*[-9]+4)='
  click Numbrel.RationalNumb && click Form8.FCaricaLezAlg && tasks '(10*[-9]+4)=' &&
    click Form8.FRispondiTuAlg || return
  keys 'd-90c' || return
  expect Form8.REdB1 text -90
  expect Form8.RBtc1 text ''
  counters Form8.FNmErr 1 0 0 0
  keys 'q4c ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n(-90+4)='
  counters Form8.FNmErr 1 0 0 0
  keys '-86 ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n(-90+4)=\r\n-86'
  counters Form8.FNmErr 1 0 0 0
}

# Signed grid, [(2)*{1+2}-[(3)+4]-1]: the two groups inside the square
# group are each summed on their own, the inner square one first, its result
# in its bracket as its first number was ([7]); then the curly one, the
# product and the sum, -2 ending the expression with no error counted.
case_signed_two_groups_in_a_square_group() {
  local sheet='Espress. N°       pag.       \r\n[(2)*{1+2}-[(3)+4]-1]='
  click Numbrel.RationalNumb && click Form8.FCaricaLezAlg && tasks '[(2)*{1+2}-[(3)+4]-1]=' &&
    click Form8.FRispondiTuAlg || return
  keys 's2ea1q2zws7xw1x ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n[2*{1+2}-[7]-1]='
  keys 's2e3ws7xw1x ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n[2*{1+2}-[7]-1]=\r\n[2*3-[7]-1]='
  keys 's6ws7xw1x -2 ' || return
  expect Form8.FRichEspresL text "$sheet"'\r\n[2*{1+2}-[7]-1]=\r\n[2*3-[7]-1]=\r\n[6-[7]-1]=\r\n-2'
  counters Form8.FNmErr 0 0 0 0
}

# Power tutor, [4+1]+[2]*[3]: the pair of bracketed numbers multiplied
# beside a square group is laid out with its operator as red as its numbers,
# and worked first: "[4+1]+" copied (keys s, 4, q, 1, x, q), then 6 and "=".
case_power_pair_beside_a_group() {
  local sheet='Express. N°       pag.       \r\n[4+1]+[2]*[3]='
  click Numbrel.RationalNumbPot && click FormPt.FCaricaLezAlg && tasks '[4+1]+[2]*[3]=' &&
    click FormPt.FRispondiTuAlg || return
  expect FormPt.REdA1 font teal
  expect FormPt.RAs2 font teal
  expect FormPt.REdA3 font red
  expect FormPt.RAs3 font red
  expect FormPt.REdA4 font red
  expect FormPt.REdB1 focus 1
  keys 's4q1xq6 ' || return
  expect FormPt.PtRichEspresL text "$sheet"'\r\n[4+1]+6='
  expect FormPt.REdA1 text 4
  expect FormPt.REdA2 text 1
  expect FormPt.REdA3 text 6
  counters FormPt.FNmErr 0 0 0 0
}

# Fraction tutor, [-2/3]^1+1/2: the negative fraction's square bracket
# stays with it when its power 1 goes, in the first cell as in any: "[" (key
# s) starts the step, -2 over 3 (the focus goes to the denominator once the
# numerator is whole, and back), "]" and "+" (keys x, q), 1 over 2 and "=".
# The same window, "2*3+1/2=" laid: the product's 6 typed into row B and
# selected there (End, Shift+Home: X's selection holds "6"), then a middle
# click on row A's first box, which would paste it there. Row A takes no key
# during a step, and no paste either.
case_fraction_row_a_middle_click() {
  click Numbrel.BitBtn1 && click FormPotFr.FCaricaLezAlg && tasks '2*3+1/2=' &&
    click FormPotFr.FRispondiTuAlg || return
  keys 6 || return
  xdotool key End shift+Home && rest || return
  click FormPotFr.REdA1 2 || return
  expect FormPotFr.REdA1 text 2
  expect FormPotFr.REdB1 text 6
  expect FormPotFr.PtFrRichEspresL text 'Espress. N°       pag.       \r\n2*3+1/2='
}

case_fraction_first_cell_bracket() {
  click Numbrel.BitBtn1 && click FormPotFr.FCaricaLezAlg && tasks '[-2/3]^1+1/2=' &&
    click FormPotFr.FRispondiTuAlg || return
  keys 's-23xq12=' || return
  expect FormPotFr.PtFrRichEspresL text 'Espress. N°       pag.       \r\n[-2/3]^1+1/2=\r\n[-2/3]+1/2='
  expect FormPotFr.RAqa0 text '['
  expect FormPotFr.REdA1 text -2
  expect FormPotFr.REdA1D text 3
  expect FormPotFr.RAqc1 text ']'
  expect FormPotFr.REdA2 text 1
  expect FormPotFr.REdA2D text 2
  expect FormPotFr.REdB1 focus 1
  counters FormPotFr.FNmErr 0 0 0 0
}

# Fraction tutor, {[1/3+1/2]^2}^2: the curly and square brackets and the
# sum's layout (keys a, s, the blank), 6 over the bar, 2, "+" and 3, the sum
# 5 in the result box (the focus moves on by itself), then "]" and its
# exponent 2 (Shift and the digit-row key 2: "@" on this keyboard), "}" and
# its own 2, and "=": each exponent goes on the bracket just closed and the
# step is taken without a word.
case_fraction_curly_exponent_after_square() {
  click Numbrel.BitBtn1 && click FormPotFr.FCaricaLezAlg && tasks '{[1/3+1/2]^2}^2=' &&
    click FormPotFr.FRispondiTuAlg || return
  keys 'as 62q35x@z@ ' || return
  expect FormPotFr.PtFrRichEspresL text 'Espress. N°       pag.       \r\n{[1/3+1/2]^2}^2=\r\n{[5/6]^2}^2='
  expect FormPotFr.REdA1 text 5
  expect FormPotFr.REdA1D text 6
  expect FormPotFr.APtQ1 text 2
  expect FormPotFr.APtG1 text 2
  expect FormPotFr.REdB1 focus 1
  counters FormPotFr.FNmErr 0 0 0 0
}

# Fraction tutor, 1/2-{[(-6)-1]^3}^1: 1 over 2 and "-" (key w) copied, "{"
# (key a), then the result's sign (w) before "[": refused, one bracket
# error, since "[" carries the exponent 3; "[" (key s), -7, "]" and its
# exponent 3 (Shift and the digit-row key 3: "#" on this keyboard), "}" and
# its own 1 ("!"), and "=": the step is taken.
case_fraction_square_exponent_round_a_signed_run() {
  click Numbrel.BitBtn1 && click FormPotFr.FCaricaLezAlg && tasks '1/2-{[(-6)-1]^3}^1=' &&
    click FormPotFr.FRispondiTuAlg || return
  keys '12wawsw7x#z! ' || return
  expect FormPotFr.PtFrRichEspresL text 'Espress. N°       pag.       \r\n1/2-{[(-6)-1]^3}^1=\r\n1/2-{[-7]^3}^1='
  expect FormPotFr.REdA2 text -7
  expect FormPotFr.APtQ2 text 3
  expect FormPotFr.APtG2 text 1
  expect FormPotFr.REdB1 focus 1
  counters FormPotFr.FNmErr 1 0 0 0
}

# FORM ROW: the labels and boxes of row ROW of FORM as the last state puts
# them on the screen, read left to right as a pupil reads them: in each
# column the openers, the number box, the number's exponent over the box,
# each closer followed by its own exponent, then the operator. Each shown one
# starts where the one before it ends or further on (the number's exponent
# from its box's left) and ends inside the frame. Prints the places seen.
reading_order() {
  local form=$1 row=$2 k name kind line geo x y w h text from reached=0 box_left=0 frame_right last=frame shown=
  geo=$(field "$form.GrBxNumPosNeg" screen)
  IFS=, read -r x y w h <<<"$geo"
  frame_right=$((x + w))
  for k in $(seq 12); do
    for name in "R${row}ga$((k - 1))" "R${row}qa$((k - 1))" "R${row}ta$((k - 1))" "REd$row$k" "${row}PtN$k" \
      "R${row}tc$k" "${row}PtT$k" "R${row}qc$k" "${row}PtQ$k" "R${row}gc$k" "${row}PtG$k" "R${row}s$k"; do
      line=$(line_of "$form.$name") || continue
      text=$(field "$form.$name" text)
      case $name in
        REd*) kind=box; [ "$(field "$form.$name" visible)" = 1 ] || continue ;;
        *PtN*) kind=over; [ -n "$text" ] || continue ;;
        *) kind=label; [ -n "$text" ] || continue ;;
      esac
      geo=$(grep -o ' screen=[-0-9,]*' <<<"$line" | cut -d= -f2)
      [ -n "$geo" ] || { fail "$form.$name \"$text\" is not on the screen"; continue; }
      IFS=, read -r x y w h <<<"$geo"
      [ "$kind" = box ] && text=box
      shown+=" $text:$x-$((x + w))"
      from=$reached
      [ "$kind" = over ] && from=$box_left
      [ "$x" -ge "$from" ] || fail "$form.$name \"$text\" at $x-$((x + w)) starts before $last ends ($from)"
      [ "$w" -gt 0 ] || fail "$form.$name \"$text\" takes no room"
      [ $((x + w)) -le "$frame_right" ] || fail "$form.$name \"$text\" at $x-$((x + w)) past the frame ($frame_right)"
      if [ "$kind" = over ]; then
        [ $((x + w)) -gt "$reached" ] && reached=$((x + w))
      else
        reached=$((x + w))
        last="$name \"$text\""
      fi
      [ "$kind" = box ] && box_left=$x
    done
  done
  say "  $form row $row:$shown"
}

# Power tutor, {[(2+1)^2]^3}^2:3=: in row A each closer's exponent stands
# after its own closer and before the next one, ":" after the last; then row
# B written up to the next step but its "=", "{[(3)^2]^3}^2:3" (keys a, s, d,
# 3, c, Shift+2, x, Shift+3, z, Shift+2: "@" and "#" on this keyboard, r, 3):
# the round bracket and its exponent stay with the 3 in column 1, the other
# closers and theirs under row A's, all read the same way; then the
# blank takes the step and row A, laid again from it, reads so too.
case_power_bracket_exponents_in_reading_order() {
  click Numbrel.RationalNumbPot && click FormPt.FCaricaLezAlg && tasks '{[(2+1)^2]^3}^2:3=' &&
    click FormPt.FRispondiTuAlg || return
  reading_order FormPt A
  keys 'asd3c@x#z@r3' || return
  expect FormPt.BPtT1 text 2
  expect FormPt.BPtQ2 text 3
  expect FormPt.BPtG2 text 2
  counters FormPt.FNmErr 0 0 0 0
  reading_order FormPt A
  reading_order FormPt B
  keys ' ' || return
  expect FormPt.PtRichEspresL text 'Express. N°       pag.       \r\n{[(2+1)^2]^3}^2:3=\r\n{[(3)^2]^3}^2:3='
  reading_order FormPt A
}

# Fraction tutor, 1/2-{[(-6)-1]^3}^1=: row A read left to right, then row B
# written up to "1/2-{[-7]^3}^1" (the keys of the case above but the last
# blank), "]" and "}" with their exponents under row A's, read the same way;
# then the blank takes the step and row A, laid again from it, reads so too.
case_fraction_bracket_exponents_in_reading_order() {
  click Numbrel.BitBtn1 && click FormPotFr.FCaricaLezAlg && tasks '1/2-{[(-6)-1]^3}^1=' &&
    click FormPotFr.FRispondiTuAlg || return
  reading_order FormPotFr A
  keys '12wawsw7x#z!' || return
  expect FormPotFr.BPtQ3 text 3
  expect FormPotFr.BPtG3 text 1
  counters FormPotFr.FNmErr 1 0 0 0
  reading_order FormPotFr A
  reading_order FormPotFr B
  keys ' ' || return
  expect FormPotFr.PtFrRichEspresL text 'Espress. N°       pag.       \r\n1/2-{[(-6)-1]^3}^1=\r\n1/2-{[-7]^3}^1='
  reading_order FormPotFr A
}

# Row A typed by the pupil takes what fits and drops the rest. Power tutor:
# "=" after the first cell's number only stands after it, the focus kept;
# "+" takes its place, and 5+3 ended is laid, its step 8 ending it.
case_power_row_a_first_cell_equals() {
  click Numbrel.RationalNumbPot && click FormPt.REdA1 || return
  keys '5 ' || return
  expect FormPt.RAs1 text '='
  expect FormPt.REdA1 focus 1
  keys 'q3 ' || return
  expect FormPt.RAs1 text '+'
  expect FormPt.REdB1 focus 1
  expect FormPt.PtRichEspresL text 'Express. N°        pag.\r\n5+3='
  keys '8 ' || return
  expect FormPt.PtRichEspresL text 'Express. N°        pag.\r\n5+3=\r\n8'
  expect FormPt.FEsprSvolte text 1
}

# Integer tutor: (8+(7+6)-9) typed drops the second "(" (a round bracket
# inside one open) and the last ")", and lays the row it shows, (8+7+6)-9;
# after "Efface tous", "{", "(", "[" and 5007 typed into cell 1 show
# {[(500, the brackets in their places and the fourth digit dropped.
case_integer_row_a_group_in_its_kind() {
  click Numbrel.PosNumbExt && click Form7.EdA1 || return
  keys 'd8qd7q6cw9c ' || return
  expect Form7.Ata1 text ''
  expect Form7.Atc3 text ')'
  expect Form7.Atc4 text ''
  expect Form7.EdB1 focus 1
  expect Form7.RichEspresL text 'Express. N°       pag.       \r\n(8+7+6)-9='
  click Form7.BitCancellaAlg && click Form7.EdA1 || return
  keys 'ads5007' || return
  expect Form7.Aga0 text '{'
  expect Form7.Aqa0 text '['
  expect Form7.Ata0 text '('
  expect Form7.EdA1 text 500
  expect Form7.EdA1 focus 1
  counters Form7.NmErr 0 0 0 0
}

# Positive grid, a lesson whose last two lines cannot be worked: 2+3 worked,
# the last line laid by "Reponds" and refused, the lesson ended. 4*5 typed
# into row A is a new expression after the lesson's: its step 20 ends it,
# the worksheet shows the lesson and it, and two expressions are done.
case_positive_row_a_after_the_end() {
  click Numbrel.PosNumbContr && click Form8.FCaricaLezAlg && tasks $'2+3=\n7:2=\n8:3=' &&
    click Form8.FRispondiTuAlg && keys_at_rest '5 ' && click Form8.FRispondiTuAlg || return
  expect Form8.FEsprSvolte text 1
  click Form8.FEdA1 || return
  keys '4e5 ' || return
  expect Form8.FEdB1 focus 1
  keys '20 ' || return
  expect Form8.FRichEspresL text 'Express. N°       pag.       \r\n2+3=\r\n5\r\nEspress. N°       pag.       \r\n4*5=\r\n20'
  expect Form8.FEsprSvolte text 2
}

# The same after "Efface tous" pressed at the lesson's end, 2+3 worked with
# one wrong digit: the counters go on from the lesson's (two expressions
# done, one error in all) and the worksheet shows the lesson and 4*5.
case_positive_row_a_after_efface_tous() {
  click Numbrel.PosNumbContr && click Form8.FCaricaLezAlg && tasks $'2+3=\n7:2=' &&
    click Form8.FRispondiTuAlg && keys_at_rest '65 ' && click Form8.FBitCancellaAlg || return
  expect Form8.FEsprSvolte text 1
  expect Form8.FNmErrTot text 1
  click Form8.FEdA1 || return
  keys '4e5 ' || return
  expect Form8.FEdB1 focus 1
  keys '20 ' || return
  expect Form8.FRichEspresL text 'Express. N°       pag.       \r\n2+3=\r\n5\r\nEspress. N°       pag.       \r\n4*5=\r\n20'
  expect Form8.FEsprSvolte text 2
  expect Form8.FNmErrTot text 1
}

# Integer tutor, (2+3)*4+5= then 2+3=: the first line worked with one wrong
# key of each kind ("(" kept round 5, 6 for 5, "+" for "*", 3 for the copied
# 4), a wrong 6 in the second, then "Efface tous" in the middle of it: the
# counters show the task's errors by kind, the line left among them, beside
# their sum, as the report prints them.
case_integer_counters_after_a_line_left() {
  click Numbrel.PosNumbExt && click Form7.CaricaLezAlg && tasks $'(2+3)*4+5=\n2+3=' &&
    click Form7.RispondiTuAlg && keys_at_rest 'd65qe34q5 20q5 25 ' || return
  expect Form7.EsprSvolte text 1
  expect Form7.NmErrTot text 4
  keys '6' || return
  counters Form7.NmErr 0 0 0 1
  expect Form7.NmErrTot text 4
  click Form7.BitCancellaAlg || return
  counters Form7.NmErr 1 1 1 2
  expect Form7.NmErrTot text 5
  expect Form7.EsprSvolte text 1
}

say "display $DISPLAY, keys $([ "$delay" = rest ] && echo "at rest" || echo "$delay ms apart")"
only=${X_CHECK_ONLY:-} repeat=${X_CHECK_REPEAT:-1}
for c in addition_units addition_hundreds addition_lesson subtraction_test_refused_line division_remainder all_operations \
  listen_then_answer listen_stopped listen_stopped_in_the_first_number listen_stopped_in_the_second_number \
  voice_off_while_refusing guide_then_a_box_while_the_task_is_read messages_clicked_while_the_mouse_is_held \
  messages_clicked_at_pace_while_the_mouse_is_held clear_clicked_while_refused_and_the_mouse_is_held \
  voice_clicked_while_refused_and_the_mouse_is_held \
  editor_menu_clicked_while_the_mouse_is_held editor_menu_clicked_after_a_wrong_digit_while_the_mouse_is_held \
  editor_title_clicked_while_the_mouse_is_held editor_menu_clicked_in_a_division_while_the_mouse_is_held \
  editor_undo_after_a_burst \
  writer_leaves_the_window_in_place report_in_front_after_evaluation \
  section_window_stands_where_it_stood window_closed_and_opened_again \
  integer_one_mistake integer_next_row integer_closed_and_opened_again \
  integer_back_from_the_report_by_its_title integer_back_from_the_report_closed \
  addition_back_from_the_guide_by_its_title addition_back_from_the_guide_closed signed_early_operator signed_operator_after_own_round \
  signed_own_square_bracket_in_its_group signed_product_group_in_a_round_group \
  signed_pair_first_in_its_round_group signed_two_groups_in_a_square_group \
  power_pair_beside_a_group fraction_first_cell_bracket fraction_row_a_middle_click \
  fraction_curly_exponent_after_square fraction_square_exponent_round_a_signed_run \
  power_bracket_exponents_in_reading_order fraction_bracket_exponents_in_reading_order \
  closed_by_its_close_box_while_the_task_is_read closed_by_alt_f4_while_the_task_is_read \
  integer_closed_while_refusing guide_opened_while_refusing \
  power_row_a_first_cell_equals integer_row_a_group_in_its_kind positive_row_a_after_the_end \
  positive_row_a_after_efface_tous integer_counters_after_a_line_left; do
  [ -z "$only" ] || [ "$only" = "$c" ] || continue
  for ((n = 0; n < repeat; n++)); do run_case "$c" "case_$c"; done
done
if [ "$failures" -gt 0 ]; then
  say "$failures case(s) did not end as at rest"
  exit 1
fi
say "every case ends as at rest"
