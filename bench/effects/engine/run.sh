#!/usr/bin/env bash
# Builds and runs the effects engine's benchmark with its peers linked in: libvips for the
# Gaussian and the median, OpenCV for the median (whose bytes the program checks against ours
# first). Arguments go to the benchmark program (for example --benchmark_filter=Median).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libvips-dev libopencv-imgproc-dev
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_effects_engine
"$build/bin/bench_effects_engine" "$@"
