#!/usr/bin/env bash
# Builds and runs the export benchmark: a 16000 x 16000 RGB document saved in the native format
# tile by tile, and `vips tiffsave --tile` of the same pixels, in one run; prints our time over
# vips's (the goal is at most 1.5) and our peak resident size beside the tile cache's budget
# (the goal: below the budget + 64 MB). Arguments go to the benchmark program; LIMNER_BENCH_BUILD
# names a configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bash "$here/scripts/setup.sh" libvips-tools
build=${LIMNER_BENCH_BUILD:-}
if [[ -z $build ]]; then
  build="$here/build/bench"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
fi
cmake --build "$build" --target bench_io_export >/dev/null
out=$(mktemp)
context=$(mktemp)
trap 'rm -f "$out" "$context"' EXIT
"$build/bin/bench_io_export" --benchmark_format=csv "$@" 2>"$context" | tee "$out" | grep '^"' |
  column -t -s,
echo
grep -E '^(Load Average|vector level)' "$context" || true
echo
awk -F, 'NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i }
  /^"ours_save/ { ours = $3; peak = $col["\"peak_MB\""]; budget = $col["\"budget_MB\""] }
  /^"vips_save\/tiff_tiled\// { vips = $3 }
  /^"vips_save\/tiff_tiled\+deflate/ { deflate = $3 }
  END {
    if (vips > 0) printf "time ours / vips: %.2f (goal at most 1.5)\n", ours / vips
    if (deflate > 0) printf "time ours / vips with deflate: %.2f\n", ours / deflate
    printf "peak %.0f MB, budget %.0f MB + 64 MB (goal: below)\n", peak, budget
  }' "$out"
