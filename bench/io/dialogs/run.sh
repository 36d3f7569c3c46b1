#!/usr/bin/env bash
# Builds and runs the preview benchmarks: a 6000 x 4000 photo-like RGB image as JPEG and PNG,
# previewed as the open dialog does it and by `vipsthumbnail --size 96` in the same run; prints
# each of our times over vips's (the goal: at most 1.5); and the frame preview's step in a
# 100-frame 800 x 600 GIF beside ImageMagick's read of the frame. Arguments go to the benchmark
# program; LIMNER_BENCH_BUILD names a configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
source "$here/bench/io/bench_run.sh"
bench_io_run bench_io_dialogs 1,3,4 "$@"
bench_io_ratios
# The frame preview's step beside ImageMagick's (the goal: at most 1.0).
awk -F, '/^"(ours|magick)_frame_step\// {
    gsub(/"/, "", $1); split($1, n, "/"); t[substr(n[1], 1, index(n[1], "_") - 1)] = $3
  }
  END {
    if (t["magick"] > 0)
      printf "%-26s %10.1f %10.1f %8.2f\n", "frame_step/gif", t["ours"], t["magick"], t["ours"] / t["magick"]
  }' "$out"
