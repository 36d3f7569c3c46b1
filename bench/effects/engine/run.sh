#!/usr/bin/env bash
# Builds and runs the effects engine's benchmark with its peers linked in: libvips for the
# Gaussian and the median, OpenCV for the median (whose bytes the program checks against ours
# first). With `colour` first, the colour changes' benchmark instead, against OpenCV's and
# libvips' lookup tables and ImageMagick. Other arguments go to the benchmark program (for
# example --benchmark_filter=Median).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libvips-dev libopencv-imgproc-dev libmagickcore-6.q16-dev
build="$here/build/bench"
program=bench_effects_engine
if [ "${1:-}" = colour ]; then
  program=bench_effects_colour
  shift
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target "$program"
"$build/bin/$program" "$@"
