#!/usr/bin/env bash
# Plants small faults in the tutors, one at a time, each in a scratch copy of
# the tree, rebuilds the simulated pupil there and runs it: a fault the pupil
# does not notice is a hole in the pupil. A fault of a path the pupil never
# takes (the teacher's windows, the number words) is judged by the tests
# instead. Prints one line per fault: caught (and by which column or tests)
# or survived.
#
#   scripts/mutants.sh [--tree DIR] [--only NAME] [-j N] [--seed SEED] [--tasks N] [--keep]
#
# --tree DIR   the tree to copy (default: the repository this script is in);
#              its tracked and untracked, not ignored, files are copied as
#              they stand in its working tree
# --only NAME  plant that fault alone (a name of scripts/mutants/NAME.mutant;
#              may be given more than once)
# -j N         N faults at once, each in a copy of its own (default 1)
# --seed SEED  the pupil's seed (default 5)
# --tasks N    tasks per tutor (default 3000)
# --keep       keep the scratch copies (their folder is printed)
#
# Each fault is a file scripts/mutants/NAME.mutant:
#   where: the tutor or part it is planted in
#   file: the file, from the top of the tree
#   what: one line on the fault
#   check: ctest REGEX      (optional: judged by the tests, not the pupil)
#   build: TARGET...        (with check: the test targets to build; default
#                           every test target but the Qt front end's)
#   <<<
#   the exact original lines (they must occur once in the file)
#   ===
#   the lines that replace them
#   >>>
# A fault whose original lines are not found once is reported "not applied"
# and the script exits 2. The tree is first run as it is; a fault is caught
# when a fault column of its run is not 0 (and not as it was without the
# fault) or the pupil exits with 1, or crashes, where the tree as it is does
# not. A fault's run goes one tutor at a time, the tutor of the file it is
# planted in first, and stops at the first tutor that shows it.
# A fault with a "check: ctest REGEX" line is judged by the tests instead: the
# copy is built with its tests (Release), the build line's targets are built
# and `ctest -R REGEX` runs, once on the tree as it is and once with the
# fault; it is caught when a test fails that passes on the tree as it is, and
# "not judged" when no test matches. Exits 1 while any fault survives.
set -uo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
tree=$here
only=()
workers=1
seed=5
tasks=3000
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --tree) tree=$(cd "$2" && pwd) || exit 2; shift 2 ;;
        --only) only+=("$2"); shift 2 ;;
        -j) workers=$2; shift 2 ;;
        -j*) workers=${1#-j}; shift ;;
        --seed) seed=$2; shift 2 ;;
        --tasks) tasks=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
        *) echo "mutants.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
case "$workers" in ''|*[!0-9]*|0) echo "mutants.sh: -j takes a number of at least 1" >&2; exit 2 ;; esac

mutdir=$here/scripts/mutants
names=()
if [ ${#only[@]} -gt 0 ]; then
    for n in "${only[@]}"; do
        [ -f "$mutdir/$n.mutant" ] || { echo "mutants.sh: no fault named $n" >&2; exit 2; }
        names+=("$n")
    done
else
    for f in "$mutdir"/*.mutant; do names+=("$(basename "$f" .mutant)"); done
fi
[ ${#names[@]} -gt 0 ] || { echo "mutants.sh: no faults in $mutdir" >&2; exit 2; }

# Each build shares the cores with the others running at once.
buildJobs=$(( 4 / workers )); [ "$buildJobs" -ge 1 ] || buildJobs=1
# The copies' builds share a compiler cache where there is one (as fuzz.sh).
if command -v ccache >/dev/null; then export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache; fi
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d /tmp/numbrel-mutants.XXXXXX)
results=$scratch/results
mkdir -p "$results"
if [ "$keep" = 0 ]; then trap 'rm -rf "$scratch"' EXIT; else echo "scratch copies in $scratch" >&2; fi

# field NAME KEY: the value of "KEY: value" in the fault's header
field() { sed -n "s/^$2: //p" "$mutdir/$1.mutant" | head -n 1; }
# The ctest regex of a fault judged by the tests; empty for the pupil's.
ctestRegex() { local c; c=$(field "$1" check); [[ "$c" == "ctest "* ]] && echo "${c#ctest }"; }
# The test targets a fault judged by the tests needs built.
ctestTargets() {
    local t; t=$(field "$1" build)
    echo "${t:-test_ui test_speech test_app test_arithmetic test_algebra test_driver numbrel-driver}"
}
# block NAME START END: the lines between the marker lines START and END
block() { awk -v s="$2" -v e="$3" '$0 == s { on = 1; next } $0 == e { on = 0 } on' "$mutdir/$1.mutant"; }
# The faults the pupil judges: only for them is the pupil run on the tree as it is.
pupilFaults=0
for n in "${names[@]}"; do [ -n "$(ctestRegex "$n")" ] || pupilFaults=$((pupilFaults + 1)); done

# Replaces the fault's original lines by its replacement in copy DIR; fails
# when they are not found exactly once.
plant() {
    local name=$1 dir=$2 file orig repl content rest count
    file=$dir/$(field "$name" file)
    [ -f "$file" ] || return 1
    orig=$(block "$name" '<<<' '===')
    repl=$(block "$name" '===' '>>>')
    [ -n "$orig" ] || return 1
    content=$(cat "$file"; printf x)
    content=${content%x}
    rest=${content//"$orig"/}
    count=$(( (${#content} - ${#rest}) / ${#orig} ))
    [ "$count" = 1 ] || return 1
    printf '%s' "${content/"$orig"/"$repl"}" >"$file"
}

# The fault columns of the pupil's output that are not 0, one "tutor|column|N" a line.
faults() {
    awk -F', ' '/^[a-z]+: tasks / {
        split($1, head, ": ")
        for (i = 2; i <= NF; ++i) {
            n = split($i, kv, " ")
            col = $i; sub(/ [0-9]+$/, "", col)
            if (col == "right" || col == "refused lines") continue
            if (kv[n] + 0 != 0) print head[1] "|" col "|" kv[n]
        }
    }' "$1"
}

# The fault columns of a run (FILE) that the unmutated tree's run does not
# show with the same count, as "tutor: column N".
newFaults() {
    faults "$1" | awk -F'|' -v base="$scratch/baseline.faults" '
        BEGIN { while ((getline l < base) > 0) { split(l, f, "|"); b[f[1] "|" f[2]] = f[3] } }
        b[$1 "|" $2] != $3 { printf "%s%s: %s %s", (n++ ? "; " : ""), $1, $2, $3 }'
}

# The pupil on the build of a copy: its output in OUT, its exit code in OUT.rc.
runPupil() {
    timeout 1800 "$1/tools/pupil-soak/pupil-soak" --tasks "$tasks" "$seed" >"$2" 2>"$2.err"
    echo $? >"$2.rc"
}

# The tutors a fault planted in FILE is looked for in, its own first.
tutorsFor() {
    local all="integer positive signed powers fractions column" first=""
    case "$1" in
        src/algebra/integers/*) first=integer ;;
        src/algebra/signed/Positive*) first="positive signed" ;;
        src/algebra/signed/*) first="signed positive" ;;
        src/algebra/powers/*) first=powers ;;
        src/algebra/fractions/*) first=fractions ;;
        src/arithmetic/*|src/ui/*) first=column ;;  # the column tutor plays the most paced tasks a second
    esac
    local t out=$first
    for t in $all; do [[ " $first " == *" $t "* ]] || out+=" $t"; done
    echo $out
}

# The pupil on the build of a copy, one tutor at a time (the same seed and
# count each), until a tutor shows the fault: output in OUT, the first exit
# code that is not 0 in OUT.rc. The tutors after one that caught it need not run.
runPupilUntilCaught() {
    local build=$1 out=$2 file=$3 t r rc=0
    : >"$out"
    : >"$out.err"
    for t in $(tutorsFor "$file"); do
        timeout 1800 "$build/tools/pupil-soak/pupil-soak" --only "$t" --tasks "$tasks" "$seed" >>"$out" 2>>"$out.err"
        r=$?
        [ "$rc" = 0 ] && rc=$r
        [ "$r" -gt 1 ] && break  # crashed or timed out
        # judged against the tree as it is, once its run is in
        while [ ! -f "$scratch/baseline.faults" ]; do sleep 5; done
        [ -n "$(newFaults "$out")" ] && break
    done
    echo "$rc" >"$out.rc"
}

# The tests that failed in a ctest log, one name a line.
failedTests() { sed -n 's/^[[:space:]]*[0-9]* - \(.*\) ([^)]*)$/\1/p' "$1" | sort -u; }

# Runs the fault's tests on the copy's build: OUT holds ctest's log, OUT.rc its
# exit code; "no tests" in OUT.rc when none matched.
runTests() {
    local build=$1 regex=$2 out=$3
    (cd "$build" && timeout 1800 ctest -R "$regex" -j"$buildJobs" --timeout 600 >"$out" 2>&1)
    echo $? >"$out.rc"
    grep -q "No tests were found" "$out" && echo "no tests" >"$out.rc"
}

# A fault judged by the tests, its file FILE restored as it was and the
# planted one in PLANTED: the tests run on the tree as it is (once per worker
# and regex), then with the fault; the result goes to the results folder.
judgeByTests() {
    local name=$1 copy=$2 build=$3 w=$4 file=$5 planted=$6 regex targets base out key newly
    regex=$(ctestRegex "$name")
    targets=$(ctestTargets "$name")
    key=$(printf '%s|%s' "$regex" "$targets" | md5sum | cut -c1-12)
    base=$scratch/tests-base-$w-$key
    out=$scratch/tests-$name
    if [ ! -f "$base.rc" ]; then
        touch "$file"
        # shellcheck disable=SC2086
        if ! cmake --build "$build" --target $targets -j"$buildJobs" >"$base.build.log" 2>&1; then
            echo "build failed|the tree as it is, see $base.build.log" >"$results/$name"
            return
        fi
        runTests "$build" "$regex" "$base"
    fi
    if [ "$(cat "$base.rc")" = "no tests" ]; then
        echo "not judged|no test matches $regex" >"$results/$name"
        return
    fi
    cp -p "$planted" "$file"
    touch "$file"
    # shellcheck disable=SC2086
    if ! cmake --build "$build" --target $targets -j"$buildJobs" >"$scratch/build-$name.log" 2>&1; then
        echo "build failed|see $scratch/build-$name.log" >"$results/$name"
        return
    fi
    runTests "$build" "$regex" "$out"
    newly=$(comm -13 <(failedTests "$base") <(failedTests "$out"))
    if [ -n "$newly" ]; then
        echo "caught|tests: $(echo "$newly" | head -n 3 | paste -sd, - | sed 's/,/, /g')$( [ "$(echo "$newly" | wc -l)" -gt 3 ] && echo " and $(($(echo "$newly" | wc -l) - 3)) more")" >"$results/$name"
    elif [ "$(cat "$out.rc")" != 0 ] && [ "$(cat "$base.rc")" = 0 ]; then
        echo "caught|ctest exit $(cat "$out.rc")" >"$results/$name"
    else
        echo "survived|" >"$results/$name"
    fi
}

worker() {
    local w=$1 copy=$scratch/copy$w
    shift
    mkdir -p "$copy"
    (cd "$tree" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - 2>/dev/null) |
        tar -C "$copy" -xf -
    export CCACHE_BASEDIR=$copy
    local build=$copy/build-mutant log=$scratch/build$w.log tests=OFF n
    for n in "$@"; do [ -n "$(ctestRegex "$n")" ] && tests=ON; done
    cmake -S "$copy" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNUMBREL_TESTS=$tests >"$log" 2>&1
    # the first copy also runs the tree as it is, which every fault of the
    # pupil is judged against
    if [ "$w" = 0 ] && [ "$pupilFaults" -gt 0 ]; then
        if cmake --build "$build" --target pupil-soak -j"$buildJobs" >>"$log" 2>&1; then
            runPupil "$build" "$scratch/baseline.txt"
        else
            echo "build failed" >"$scratch/baseline.txt"
            echo 2 >"$scratch/baseline.txt.rc"
        fi
        faults "$scratch/baseline.txt" >"$scratch/baseline.faults.part"
        mv "$scratch/baseline.faults.part" "$scratch/baseline.faults"
    fi
    for name in "$@"; do
        local rel file keepFile
        rel=$(field "$name" file)
        file=$copy/$rel
        keepFile=$scratch/orig$w
        if [ ! -f "$file" ]; then
            echo "not applied|no file $rel" >"$results/$name"
            continue
        fi
        cp -p "$file" "$keepFile"
        if ! plant "$name" "$copy"; then
            echo "not applied|the original lines are not in $rel once" >"$results/$name"
            continue
        fi
        if [ -n "$(ctestRegex "$name")" ]; then
            cp -p "$file" "$scratch/planted$w"
            cp -p "$keepFile" "$file"
            judgeByTests "$name" "$copy" "$build" "$w" "$file" "$scratch/planted$w"
            cp -p "$keepFile" "$file"
            touch "$file"
            continue
        fi
        if ! cmake --build "$build" --target pupil-soak -j"$buildJobs" >"$scratch/build-$name.log" 2>&1; then
            echo "build failed|see $scratch/build-$name.log" >"$results/$name"
        else
            runPupilUntilCaught "$build" "$scratch/out-$name.txt" "$rel"
            echo "ran|" >"$results/$name"
        fi
        cp -p "$keepFile" "$file"
        touch "$file"
    done
}

# The faults dealt out to the workers in turn.
pids=()
for ((w = 0; w < workers; ++w)); do
    share=()
    for ((i = w; i < ${#names[@]}; i += workers)); do share+=("${names[$i]}"); done
    [ ${#share[@]} -gt 0 ] || continue
    worker "$w" "${share[@]}" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

baseRc=$(cat "$scratch/baseline.txt.rc" 2>/dev/null || echo 2)
echo "tree $tree, seed $seed, $tasks tasks per tutor"
if [ "$pupilFaults" = 0 ]; then
    echo "the tree as it is: judged by the tests of each fault"
elif [ "$baseRc" = 0 ]; then
    echo "the tree as it is: clean"
else
    echo "the tree as it is: exit $baseRc; $(awk -F'|' '{ printf "%s%s: %s %s", (n++ ? "; " : ""), $1, $2, $3 }' "$scratch/baseline.faults")"
    echo "(a fault is caught where its run differs from that)"
fi
printf '%-34s %-34s %-12s %s\n' "fault" "where" "result" "how"
notApplied=0 survived=0 caught=0
for name in "${names[@]}"; do
    line=$(cat "$results/$name" 2>/dev/null || echo "not run|")
    result=${line%%|*}
    how=${line#*|}
    if [ "$result" = ran ]; then
        out=$scratch/out-$name.txt
        rc=$(cat "$out.rc")
        how=$(newFaults "$out")
        if [ -n "$how" ]; then
            result=caught
        elif [ "$rc" = 124 ]; then
            result="timed out" how="no end after 30 minutes"
        elif [ "$rc" != "$baseRc" ] && [ "$rc" != 0 ]; then
            result=caught
            if [ "$rc" = 1 ]; then how="exit 1"; else how="exit $rc (crash)"; fi
        else
            result=survived how=""
        fi
    fi
    case "$result" in
        caught) caught=$((caught + 1)) ;;
        "not applied") notApplied=$((notApplied + 1)) ;;
        *) survived=$((survived + 1)) ;;
    esac
    printf '%-34s %-34s %-12s %s\n' "$name" "$(field "$name" where)" "$result" "$how"
done
echo "caught $caught of ${#names[@]}; survived or not judged $survived; not applied $notApplied"
[ "$notApplied" = 0 ] || { echo "mutants.sh: some faults were not applied (see above)" >&2; exit 2; }
[ "$survived" = 0 ] || exit 1
exit 0
