#!/usr/bin/env bash
# Runs the allocator workloads per allocator, each in a process of its own, on the same seeded
# requests: the program's allocator and the C library's malloc in the benchmark as built,
# mimalloc and jemalloc preloaded in place of malloc. The allocators take turns for a number of
# rounds (ROUNDS, default 7), so that a busy machine slows them alike; prints the median items
# per second for one and for eight threads and each peer's figure over the program's.
# Usage: [ROUNDS=n] bench/foundation/run.sh [build folder, default build/relwithdebinfo]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$here/build/relwithdebinfo}
bash "$here/scripts/setup.sh" libmimalloc-dev libjemalloc-dev

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_foundation_memory >/dev/null
bin="$build/bin/bench_foundation_memory"

library() {
  dpkg -L "$1" | grep -E "/lib$2\.so(\.[0-9]+)*$" | head -n 1
}
mimalloc=$(library libmimalloc-dev mimalloc)
jemalloc=$(library libjemalloc-dev jemalloc)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # name, filter, preload
  LD_PRELOAD="$3" "$bin" --benchmark_filter="$2" --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null | grep '^"' >>"$out/$1.csv"
}
for _ in $(seq "${ROUNDS:-7}"); do
  run limner '/limner/' ''
  run glibc '/system/' ''
  run mimalloc '/system/' "$mimalloc"
  run jemalloc '/system/' "$jemalloc"
done

python3 - "$out" <<'PY'
import csv, os, statistics, sys
out = sys.argv[1]
names = ["limner", "glibc", "mimalloc", "jemalloc"]
runs = {}
for name in names:
    with open(os.path.join(out, name + ".csv")) as f:
        for row in csv.reader(f):
            workload, _, _, threads = row[0].split("/")
            runs.setdefault((workload, threads, name), []).append(float(row[6]))
rates = {key: statistics.median(values) for key, values in runs.items()}
print(f"{'workload':<12}{'threads':<8}" + "".join(f"{n + ' Mop/s':>16}" for n in names)
      + "".join(f"{n + '/limner':>16}" for n in names[1:]))
for workload in ["Mixed", "SmallChurn"]:
    for threads in ["threads:1", "threads:8"]:
        base = rates[(workload, threads, "limner")]
        line = f"{workload:<12}{threads.split(':')[1]:<8}"
        line += "".join(f"{rates[(workload, threads, n)] / 1e6:>16.2f}" for n in names)
        line += "".join(f"{rates[(workload, threads, n)] / base:>16.2f}" for n in names[1:])
        print(line)
PY
