#!/usr/bin/env bash
# Times the settings-file benchmark and reports, for listing the sections, listing the keys of
# one section and looking up the last key, the median time at 10k, 40k and 200k names and the
# growth per doubling of the file (1.0 is constant time, 2.0 linear, 4.0 quadratic); then the
# look-up behind a 100 MB line against a plain read of the same file.
# Usage: [REPETITIONS=n] bench/platform/profile/run.sh [build folder, default build/relwithdebinfo]
set -euo pipefail
here=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$here/build/relwithdebinfo}
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_platform_profile >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bin/bench_platform_profile" --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$out"

python3 - "$out" <<'PY'
import csv, math, sys
times = {}
for row in csv.reader(open(sys.argv[1])):
    if len(row) > 3 and row[0].endswith("_median"):
        name, arg = row[0][:-len("_median")].split("/")[:2]
        times[(name, int(arg))] = float(row[2])  # real time, ms
print(f"{'operation':<14}{'10k ms':>10}{'40k ms':>10}{'200k ms':>10}{'growth/doubling':>18}")
for name in ["ListSections", "ListKeys", "LookUpLast"]:
    t = [times[(name, n)] for n in (10000, 40000, 200000)]
    growth = (t[2] / t[0]) ** (1 / math.log2(20))
    print(f"{name:<14}{t[0]:>10.2f}{t[1]:>10.2f}{t[2]:>10.2f}{growth:>18.2f}")
line, plain = times[("LongLine", 100 << 20)], times[("PlainRead", 100 << 20)]
print(f"100 MB line: look-up {line:.1f} ms, plain read {plain:.1f} ms, ratio {line / plain:.2f}")
PY
