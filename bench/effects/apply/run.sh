#!/usr/bin/env bash
# Builds and runs the effect commands' benchmark with OpenCV linked in for its blur. Arguments
# go to the benchmark program (for example --benchmark_filter=Mean).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libopencv-imgproc-dev
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_effects_apply
"$build/bin/bench_effects_apply" "$@"
