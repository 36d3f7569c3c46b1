#!/usr/bin/env bash
# Sets up the machine, builds two trees and runs every test in both: RelWithDebInfo (g++, the
# program's allocator behind the global new) and AddressSanitizer + UBSan (clang, without it,
# with the fuzz targets). Then runs each fuzz target for a while from its seed corpus.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
jobs=$(nproc)
fuzz_seconds=${LIMNER_FUZZ_SECONDS:-60}

rel="$here/build/relwithdebinfo"
asan="$here/build/asan"

cmake -S "$here" -B "$rel" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DLIMNER_SANITIZE=ON -DLIMNER_FUZZ=ON -DLIMNER_BENCH=OFF

cmake --build "$rel" -j "$jobs"
cmake --build "$asan" -j "$jobs"

# Cases that still fail now and then and are run up to twice more, one a line: the case's
# name, then why it needs it. None at present.
retry=(
)

# Runs a tree's tests; the cases of the retry list apart, with their repeats.
suite() {  # tree
  local args=(--test-dir "$1" -j "$jobs" --output-on-failure --timeout 300)
  if [ ${#retry[@]} -eq 0 ]; then
    ctest "${args[@]}"
    return
  fi
  local names=()
  for entry in "${retry[@]}"; do names+=("${entry%% *}"); done
  local pattern
  pattern="^($(IFS='|'; echo "${names[*]}"))\$"
  ctest "${args[@]}" -E "$pattern"
  ctest "${args[@]}" -R "$pattern" --repeat until-pass:3
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
suite "$rel"
suite "$asan"

# Fuzz targets run side by side, each on a copy of its seed corpus.
work="$asan/fuzz-run"
rm -rf "$work"
mkdir -p "$work"
pids=()
names=()
while read -r name corpus; do
  [ -n "$name" ] || continue
  mkdir -p "$work/$name"
  cp -r "$here/tests/data/$corpus/." "$work/$name/" 2>/dev/null || true
  "$asan/fuzz/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$work/$name-" "$work/$name" >"$work/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  # Keep at most one target per core running.
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done <"$asan/fuzz/targets.txt"
failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz target ${names[$i]} failed:"
    tail -n 60 "$work/${names[$i]}.log"
    failed=1
  else
    echo "fuzz target ${names[$i]}: $(grep -E '^#[0-9]+.*DONE' "$work/${names[$i]}.log" | tail -n 1)"
  fi
done
exit $failed
