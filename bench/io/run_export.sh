#!/usr/bin/env bash
# Builds and runs the export benchmark: a 16000 x 16000 RGB document saved in the native format
# tile by tile, and `vips tiffsave --tile` of the same pixels, in one run; prints our time over
# vips's (the goal is at most 1.5) and our peak resident size beside the tile cache's budget
# (the goal: below the budget + 64 MB). Arguments go to the benchmark program; LIMNER_BENCH_BUILD
# names a configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/bench/io/bench_run.sh"
bench_io_run bench_io_export "" "$@"
awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i }
  /^"ours_save/ { ours = $3; peak = $col["\"peak_MB\""]; budget = $col["\"budget_MB\""] }
  /^"vips_save\/tiff_tiled\// { vips = $3 }
  /^"vips_save\/tiff_tiled\+deflate/ { deflate = $3 }
  END {
    if (vips > 0) printf "time ours / vips: %.2f (goal at most 1.5)\n", ours / vips
    if (deflate > 0) printf "time ours / vips with deflate: %.2f\n", ours / deflate
    printf "peak %.0f MB, budget %.0f MB + 64 MB (goal: below)\n", peak, budget
  }' "$out"
