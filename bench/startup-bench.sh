#!/usr/bin/env bash
# Runs the start-up benchmark under a virtual X server, silent, on the speech
# data of the build. Usage: bench/startup-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
export NUMBREL_AUDIO=silent
export NUMBREL_DATA=${NUMBREL_DATA:-$build/speechdata}
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bench/startup-bench" "$build/numbrel" "$build/bench/startup-empty-window" "${2:-8}"
