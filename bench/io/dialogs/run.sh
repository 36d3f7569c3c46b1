#!/usr/bin/env bash
# Builds and runs the preview benchmark: a 6000 x 4000 photo-like RGB image as JPEG and PNG,
# previewed as the open dialog does it and by `vipsthumbnail --size 96` in the same run; prints
# each of our times over vips's (the goal: at most 1.5). Arguments go to the benchmark program;
# LIMNER_BENCH_BUILD names a configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/bench/io/bench_run.sh"
bench_io_run bench_io_dialogs 1,3,4 "$@"
bench_io_ratios
