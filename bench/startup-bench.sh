#!/usr/bin/env bash
# Runs the start-up benchmark under a virtual X server, silent, on the speech
# data of the build. Usage: bench/startup-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
export NUMBREL_AUDIO=silent
export NUMBREL_DATA=${NUMBREL_DATA:-$build/speechdata}
# The program against the empty window, then a window with one caption
# against the same: the least any window that draws text can come to.
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  "$1/bench/startup-bench" "$1/numbrel" "$1/bench/startup-empty-window" "$2" &&
  echo "a Qt window with one caption:" &&
  "$1/bench/startup-bench" "$1/bench/startup-one-caption" "$1/bench/startup-empty-window" "$2"' \
  sh "$build" "${2:-8}"
