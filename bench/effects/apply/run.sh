#!/usr/bin/env bash
# Builds and runs the effect commands' benchmark with OpenCV linked in for its blur. Arguments
# go to the benchmark program (for example --benchmark_filter=Mean). With `projection` first,
# the four-corner effects against ImageMagick and OpenCV instead, once at one thread and once at
# eight, each in a process of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libopencv-imgproc-dev
build="$here/build/bench"
if [ "${1:-}" = projection ]; then
  shift
  bash "$here/scripts/setup.sh" libmagickcore-6.q16-dev
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
  cmake --build "$build" --target bench_effects_projection
  uptime
  for threads in 1 8; do
    "$build/bin/bench_effects_projection" --benchmark_filter="/$threads/" "$@"
  done
  uptime
  exit 0
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_effects_apply
"$build/bin/bench_effects_apply" "$@"
