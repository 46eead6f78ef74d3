#!/usr/bin/env bash
# Installs what the program needs, builds it, makes its speech data when
# missing, and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" run
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=Release -DNUMBREL_TESTS=OFF
# The program (with the sound and print modules it loads) and the speech
# data builder only: the benchmarks and the simulated pupil are the test
# command's.
cmake --build "$top/build" -j"$(nproc)" --target numbrel numbrel-speechdata
if [ -x "$top/scripts/build-speechdata.sh" ]; then
  "$top/scripts/build-speechdata.sh" "$top/build"
fi
cd "$top/build"
exec ./numbrel "$@"
