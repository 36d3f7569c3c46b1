#!/usr/bin/env bash
# Builds and runs the image compositing benchmarks beside pixman, the peer they are measured
# against. Extra arguments go to the benchmark program (for example --benchmark_filter=Mask).
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libpixman-1-dev
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_composite
exec "$build/bin/bench_composite" "$@"
