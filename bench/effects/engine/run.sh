#!/usr/bin/env bash
# Builds and runs the effects engine's benchmark with its peers linked in: libvips for the
# Gaussian and the median, OpenCV for the median (whose bytes the program checks against ours
# first). With `colour` first, the colour changes' benchmark instead, against OpenCV's and
# libvips' lookup tables and ImageMagick. With `distort` first, the distortions against
# ImageMagick, OpenCV's remap and libvips' mapim, once at one thread and once at eight, each in
# a process of its own (ImageMagick takes its thread count once a process). Other arguments go
# to the benchmark program (for example --benchmark_filter=Median).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libvips-dev libopencv-imgproc-dev libmagickcore-6.q16-dev
build="$here/build/bench"
program=bench_effects_engine
if [ "${1:-}" = distort ]; then
  shift
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
  cmake --build "$build" --target distort
  uptime
  for threads in 1 8; do
    "$build/bin/distort" --benchmark_filter="/$threads/" "$@"
  done
  uptime
  exit 0
fi
if [ "${1:-}" = colour ]; then
  program=bench_effects_colour
  shift
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target "$program"
"$build/bin/$program" "$@"
