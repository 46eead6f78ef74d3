#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each target for a while; prints the
# runs and the findings of every target.
#
#   scripts/fuzz.sh [-t SECONDS] [-j JOBS] [--quick] [TARGET...]
#
#   -t SECONDS  time per target (default 60)
#   -j JOBS     targets run side by side (default: the number of processors)
#   --quick     an unoptimised build of its own (build-fuzz-quick): it builds
#               in half the time, for short runs such as the test command's
#
# A finding is kept under BUILD/findings/TARGET/ with its log. A finding that
# matches a line of fuzz/pending/KNOWN (a fault not mended yet) is
# known: the target goes on, and the "known" column counts the distinct known
# faults met. Any other finding makes the script exit with status 1. The
# working corpus lives in BUILD/corpus/TARGET/ and grows from run to run; it
# starts from fuzz/corpus/TARGET/ and the kept regression inputs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=60
jobs=$(nproc)
build="$top/build-fuzz"
opt="-O1"
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        -t) seconds=$2; shift 2 ;;
        -j) jobs=$2; shift 2 ;;
        --quick) build="$top/build-fuzz-quick"; opt="-O0"; shift ;;
        -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(sed -n '/^set(NUMBREL_FUZZ_TARGETS/,/)/p' "$top/fuzz/CMakeLists.txt" |
        tr -s ' ()\n' '\n' | grep -v -e '^set$' -e '^NUMBREL_FUZZ_TARGETS$' -e '^$')
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
mkdir -p "$build"
if ! { cmake -S "$top" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DNUMBREL_FUZZ=ON -DNUMBREL_GUI=OFF \
        -DNUMBREL_TESTS=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$opt -g1" "${launcher[@]}" &&
       cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}"); } >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    echo "fuzz.sh: the build failed" >&2
    exit 2
fi

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for s in llvm-symbolizer llvm-symbolizer-14; do
    if command -v "$s" >/dev/null; then export ASAN_SYMBOLIZER_PATH=$(command -v "$s"); break; fi
done
known_file="$top/fuzz/pending/KNOWN"
export NUMBREL_FUZZ_KNOWN="$known_file"
results="$build/results"
mkdir -p "$results"

# What a finding's log says of it: the property, the sanitizer's summary or
# the exception, and the first frame in the program's own code.
signature() {
    local log=$1 what frame
    what=$(grep -m1 -E '^fuzz finding: |^SUMMARY: (Address|UndefinedBehavior|Leak)Sanitizer|what\(\): |ERROR: libFuzzer: (timeout|out-of-memory)' "$log" || true)
    frame=$(grep -m1 -E '#[0-9]+ .* in nb::.* /.*/src/' "$log" | sed -E 's/.* in (nb::[^ (]*).*\/(src\/[^ ]*)$/\1 \2/' || true)
    printf '%s | %s' "${what:-deadly signal}" "${frame:-}"
}

# Runs one target for its time; writes "runs new known" to results/TARGET.
run_target() {
    local t=$1 bin="$build/fuzz/fuzz_$1" corpus="$build/corpus/$1" found="$build/findings/$1"
    local runs=0 new=0 known=0 restarts=0 start now left log artifacts
    mkdir -p "$corpus" "$found"
    artifacts=$(mktemp -d)
    log="$artifacts/log"
    # The seeds join the working corpus under the names libFuzzer gives (the
    # SHA-1 of the bytes), so that an input that fails can be taken out again.
    for d in "$top/fuzz/corpus/$t" "$top/fuzz/regressions/$t"; do
        [ -d "$d" ] || continue
        for f in "$d"/*; do
            [ -f "$f" ] && cp -n "$f" "$corpus/$(sha1sum <"$f" | cut -c1-40)"
        done
    done
    start=$(date +%s)
    while :; do
        now=$(date +%s)
        left=$((seconds - (now - start)))
        [ "$left" -gt 0 ] || break
        rm -f "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-*
        (cd "$artifacts" && "$bin" "$corpus" -max_total_time="$left" -timeout=20 -rss_limit_mb=3072 \
            -print_final_stats=1 -artifact_prefix="$artifacts/" >"$log" 2>&1) || true
        grep '^fuzz known: ' "$log" >>"$artifacts/known" || true
        runs=$((runs + $(grep -m1 '^stat::number_of_executed_units:' "$log" | awk '{print $2}' || echo 0)))
        local art
        art=$(ls "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-* 2>/dev/null | head -1 || true)
        [ -n "$art" ] || break
        rm -f "$corpus/$(sha1sum <"$art" | cut -c1-40)"
        local sig owner=""
        sig=$(signature "$log")
        if [ -f "$known_file" ]; then
            while IFS=$'\t' read -r kt kpat kowner; do
                [ -z "$kt" ] || [ "${kt:0:1}" = "#" ] && continue
                if [ "$kt" = "$t" ] && grep -qF -- "$kpat" "$log"; then owner="$kowner: $kpat"; break; fi
            done <"$known_file"
        fi
        if [ -n "$owner" ]; then
            echo "fuzz known: ${owner#*: } | $sig" >>"$artifacts/known"
        else
            new=$((new + 1))
            cp "$art" "$found/"
            cp "$log" "$found/$(basename "$art").log"
            echo "$t: FINDING $found/$(basename "$art"): $sig" >&2
        fi
        # A target that finds at once would spin: stop after a burst.
        restarts=$((restarts + 1))
        [ "$restarts" -lt 50 ] || break
    done
    # Known faults met: one line each, with the first finding that showed it.
    if [ -f "$artifacts/known" ] && [ -f "$known_file" ]; then
        : >"$found/known.txt"
        while IFS=$'\t' read -r kt kpat kowner; do
            [ "$kt" = "$t" ] || continue
            local first
            first=$(grep -m1 -F -- "$kpat" "$artifacts/known" | cut -c1-160 || true)
            [ -n "$first" ] || continue
            known=$((known + 1))
            echo "$t: known ($kowner): ${first#fuzz known: }" | tee -a "$found/known.txt" >&2
        done <"$known_file"
    fi
    rm -rf "$artifacts"
    echo "$runs $new $known" >"$results/$t"
}

pids=()
for t in "${targets[@]}"; do
    run_target "$t" &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
for p in "${pids[@]}"; do wait "$p" || true; done

status=0
printf '%-16s %10s %9s %6s\n' target runs findings known
for t in "${targets[@]}"; do
    read -r runs new known <"$results/$t"
    printf '%-16s %10s %9s %6s\n' "$t" "$runs" "$new" "$known"
    [ "$new" -eq 0 ] || status=1
done
exit $status
