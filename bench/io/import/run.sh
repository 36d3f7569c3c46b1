#!/usr/bin/env bash
# Builds and runs the import benchmark: PNG, JPEG and LZW TIFF files of an 8000 x 6000 RGB image
# opened as documents, and a 1000 x 1000 area of a 20000 x 20000 tiled TIFF, beside `vips copy`
# and `vips crop` in the same run; prints each of our times over vips's (the goals: at most 1.0
# for whole files, 1.5 for the area). Arguments go to the benchmark program; LIMNER_BENCH_BUILD
# names a configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
bash "$here/scripts/setup.sh" libvips-tools
build=${LIMNER_BENCH_BUILD:-}
if [[ -z $build ]]; then
  build="$here/build/bench"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
fi
cmake --build "$build" --target bench_io_import >/dev/null
out=$(mktemp)
context=$(mktemp)
trap 'rm -f "$out" "$context"' EXIT
"$build/bin/bench_io_import" --benchmark_format=csv "$@" 2>"$context" | tee "$out" | grep '^"' |
  cut -d, -f1,3,4 | column -t -s,
echo
grep -E '^Load Average' "$context" || true
echo
awk -F, '/^"(ours|vips)_/ {
    gsub(/"/, "", $1); split($1, n, "/"); who = substr(n[1], 1, 4); step = substr(n[1], 6) "/" n[2]
    t[step, who] = $3
    if (who == "vips") order[++k] = step
  }
  END {
    printf "%-20s %10s %10s %8s\n", "step", "ours ms", "vips ms", "ratio"
    for (i = 1; i <= k; ++i) {
      s = order[i]
      if ((s, "ours") in t && t[s, "vips"] > 0)
        printf "%-20s %10.0f %10.0f %8.2f\n", s, t[s, "ours"], t[s, "vips"], t[s, "ours"] / t[s, "vips"]
    }
  }' "$out"
