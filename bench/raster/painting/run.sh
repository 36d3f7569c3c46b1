#!/usr/bin/env bash
# Builds and runs the painting benchmarks (rect fills through an 8-bit mask beside pixman's OVER
# of a solid colour through an a8 mask, and brush dab stamps along a diagonal). Extra arguments go
# to the benchmark program (for example --benchmark_filter=Dab).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libpixman-1-dev
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_raster_painting
"$build/bin/bench_raster_painting" "$@"
