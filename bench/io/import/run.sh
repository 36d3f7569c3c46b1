#!/usr/bin/env bash
# Builds and runs the import benchmark: PNG, JPEG and LZW TIFF files of an 8000 x 6000 RGB image
# opened as documents, and a 1000 x 1000 area of a 20000 x 20000 tiled TIFF, beside `vips copy`
# and `vips crop` in the same run; prints each of our times over vips's (the goals: at most 1.0
# for whole files, 1.5 for the area). Arguments go to the benchmark program; LIMNER_BENCH_BUILD
# names a configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/bench/io/bench_run.sh"
bench_io_run bench_io_import 1,3,4 "$@"
bench_io_ratios
