#!/usr/bin/env bash
# Builds and runs the file benchmark: PNG, JPEG (quality 90) and TIFF (LZW, and uncompressed) of
# a 5000 x 5000 RGB image written and read through the filter layer and by `vips copy` in the
# same run, then prints each of our times over vips's (the goal is at most 1.5). Arguments go to
# the benchmark program (for example --benchmark_filter=png); LIMNER_BENCH_BUILD names a
# configured build folder to use in place of build/bench.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bash "$here/scripts/setup.sh" libvips-tools
build=${LIMNER_BENCH_BUILD:-}
if [[ -z $build ]]; then
  build="$here/build/bench"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
fi
cmake --build "$build" --target bench_io_formats >/dev/null
out=$(mktemp)
context=$(mktemp)
trap 'rm -f "$out" "$context"' EXIT
"$build/bin/bench_io_formats" --benchmark_format=csv "$@" 2>"$context" | tee "$out" | grep '^"' |
  cut -d, -f1,3,4 | column -t -s,
echo
grep -E '^(Load Average|vector level|worker threads)' "$context" || true
echo
# Each vips figure beside ours of the same step and format (a vips variant "<format>+..." beside
# our plain one).
awk -F, '/^"(ours|vips)_/ {
    gsub(/"/, "", $1); split($1, n, "/"); who = substr(n[1], 1, 4); step = substr(n[1], 6) "/" n[2]
    t[step, who] = $3
    if (who == "vips") order[++k] = step
  }
  END {
    printf "%-26s %10s %10s %8s\n", "step", "ours ms", "vips ms", "ratio"
    for (i = 1; i <= k; ++i) {
      s = order[i]; ours = s; sub(/\+.*/, "", ours)
      if ((ours, "ours") in t && t[s, "vips"] > 0)
        printf "%-26s %10.0f %10.0f %8.2f\n", s, t[ours, "ours"], t[s, "vips"],
               t[ours, "ours"] / t[s, "vips"]
    }
  }' "$out"
