#!/usr/bin/env bash
# The lines `pupil-soak --verdicts` is run on before and after a change to
# what the tutors lay: 2,000 grammar lines a tutor (seed 20260301), then every
# task line the pupil's tests, the loading check's tests and the tutors' rules
# (docs/tutors.md) write, and the lines a walk over every key found laid with
# no way through, each once, in that order. Written to standard output:
#
#   tools/pupil-soak/verdict-corpus.sh BUILD_DIR > tools/pupil-soak/verdict-corpus.txt
set -euo pipefail
build=${1:?usage: verdict-corpus.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
{
    "$build/tools/pupil-soak/pupil-soak" --grammar-lines 2000 20260301
    # a string of the tests ending in "=": the task lines they give the
    # tutors (one line each: no escapes, no quotes inside)
    grep -ohE '"[^"\\]*="' "$root"/tests/pupil/*.cpp "$root/tests/algebra/common/LoadingCheckTest.cpp" | tr -d '"'
    # a code span of the rules ending in "="
    grep -ohE '`[^`]*=`' "$root/docs/tutors.md" | tr -d '`'
    cat <<'LINES'
2+1+1+1+1+1+1+1+1+1*3*[(-4)]=
2+1+1+1+1+1+1+1+1+1*3*{[-4]}=
(8+(7+6)-9)=
[12+[8+3]-10]=
(1+(2+3)*1)=
(6+{8}*8)=
(10*[-9]+4)=
(7+[9]*6)=
(1*{-7}+11)=
12:3-{(12*(-15+561):[19+7]:126)*(15*10)}=
LINES
} | grep -vE '^[[:space:]]*=$' | awk '!seen[$0]++'
