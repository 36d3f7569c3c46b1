#!/usr/bin/env bash
# Builds and runs the wand's benchmark with OpenCV linked in for its flood fill. Arguments go to
# the benchmark program (for example --benchmark_repetitions=5).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libopencv-imgproc-dev
build="$here/build/rel"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_tools_masks_wand
"$build/bin/bench_tools_masks_wand" "$@"
