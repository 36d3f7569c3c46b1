#!/usr/bin/env bash
# Runs the allocator workloads per allocator, each in a process of its own, on the same seeded
# requests: the program's allocator and the C library's malloc in the benchmark as built,
# mimalloc and jemalloc preloaded in place of malloc. The allocators take turns for a number of
# rounds (ROUNDS, default 7), so that a busy machine slows them alike; prints the median items
# per second for one and for eight threads (Mixed also for four) and each peer's figure over the
# program's, then the median peak resident memory of a process that runs only the eight-thread
# Mixed workload. The rates follow once more by the processor time the threads took rather than
# by the clock: a machine busy with other work slows a run by the turns its threads wait for the
# processor, which that time leaves out (and with it any waits of the allocator's own).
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
peak() {  # name, calls, preload: appends the peak resident memory in KB of one process
  python3 - "$bin" "Mixed/$2/real_time/threads:8" "$3" >>"$out/$1.rss" <<'PY'
import os, resource, subprocess, sys
env = dict(os.environ, LD_PRELOAD=sys.argv[3])
subprocess.run([sys.argv[1], "--benchmark_filter=" + sys.argv[2], "--benchmark_min_time=0.5"],
               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
for _ in $(seq "${ROUNDS:-7}"); do
  run limner '/limner/' ''
  run glibc '/system/' ''
  run mimalloc '/system/' "$mimalloc"
  run jemalloc '/system/' "$jemalloc"
  peak limner limner ''
  peak glibc system ''
  peak mimalloc system "$mimalloc"
  peak jemalloc system "$jemalloc"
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
            # Items per second of the clock, and per second of processor time of all threads.
            rate = float(row[6])
            runs.setdefault((workload, threads, name), []).append(rate)
            runs.setdefault((workload, threads, name + " cpu"), []).append(
                rate * float(row[2]) / float(row[3]))
rates = {key: statistics.median(values) for key, values in runs.items()}
def table(unit, suffix):
    w = max(len(n) for n in names) + len(unit) + 3
    print(f"{'workload':<12}{'threads':<8}" + "".join(f"{n + ' ' + unit:>{w}}" for n in names)
          + "".join(f"{n + '/limner':>{w}}" for n in names[1:]))
    for workload in ["Mixed", "SmallChurn"]:
        for threads in ["threads:1", "threads:4", "threads:8"]:
            if (workload, threads, "limner" + suffix) not in rates:
                continue
            rate = lambda n: rates[(workload, threads, n + suffix)]
            line = f"{workload:<12}{threads.split(':')[1]:<8}"
            line += "".join(f"{rate(n) / 1e6:>{w}.2f}" for n in names)
            line += "".join(f"{rate(n) / rate('limner'):>{w}.2f}" for n in names[1:])
            print(line)
table("Mop/s", "")
peaks = {}
for name in names:
    with open(os.path.join(out, name + ".rss")) as f:
        peaks[name] = statistics.median(int(line) for line in f if line.strip())
line = f"{'peak MB':<12}{'8':<8}" + "".join(f"{peaks[n] / 1024:>16.1f}" for n in names)
line += "".join(f"{peaks[n] / peaks['limner']:>16.2f}" for n in names[1:])
print(line)
print()
table("Mop/cpu-s", " cpu")
PY
