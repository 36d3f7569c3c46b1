#!/usr/bin/env bash
# Builds and runs the file benchmark: PNG, JPEG (quality 90) and TIFF (LZW, and uncompressed) of
# a 5000 x 5000 RGB image written and read through the filter layer and by `vips copy` in the
# same run, then prints each of our times over vips's (the goal is at most 1.5). Arguments go to
# the benchmark program (for example --benchmark_filter=png); LIMNER_BENCH_BUILD names a
# configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/bench/io/bench_run.sh"
bench_io_run bench_io_formats 1,3,4 "$@"
bench_io_ratios
