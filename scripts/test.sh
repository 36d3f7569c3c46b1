#!/usr/bin/env bash
# Sets up the machine, builds three trees and runs their tests: RelWithDebInfo (g++, the
# program's allocator behind the global new) builds and runs everything, AddressSanitizer +
# UBSan (clang, without it, with the fuzz targets) everything too; ThreadSanitizer
# (clang, without it) builds and runs only the tests labelled threads, those of the libraries
# that run on several threads.
# Then runs each fuzz target for a while from its seed corpus, and says how long each step took.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
jobs=$(nproc)
fuzz_seconds=${LIMNER_FUZZ_SECONDS:-60}

# ccache sees the paths below the clone relative to it and leaves the build folder out of the
# hash, so a fresh clone anywhere hits what an earlier run compiled with the same flags.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1

rel="$here/build/relwithdebinfo"
asan="$here/build/asan"
tsan="$here/build/tsan"

# Cases that still fail now and then and are run up to twice more, one a line: a pattern of
# the case's name, then why it needs it. None at present.
retry=(
)

# Each step's time, said at the end whatever the outcome.
times=()
trap 'printf "%s\n" "${times[@]}"' EXIT
step() {  # name, command...
  local name=$1 start=$SECONDS status=0
  shift
  "$@" || status=$?
  times+=("$(printf '%-22s %5d s' "$name" $((SECONDS - start)))")
  return $status
}

# Runs a tree's tests (ctest's selection in the arguments); the cases of the retry list
# apart, with their repeats. The cases on an X server run after the others on half the cores:
# each starts the program and a window manager, and at full load a few of them have been seen
# to find a roll-up window left at its caption's height.
suite() {  # tree, ctest arguments...
  local tree=$1
  shift
  local args=(--test-dir "$tree" --output-on-failure --timeout 300 --no-tests=ignore "$@")
  local status=0 pattern="" apart=()
  if [ ${#retry[@]} -ne 0 ]; then
    local names=()
    for entry in "${retry[@]}"; do names+=("${entry%% *}"); done
    pattern="^($(IFS='|'; echo "${names[*]}"))\$"
    apart=(-E "$pattern")
  fi
  ctest "${args[@]}" -j "$jobs" -LE x11 "${apart[@]}" || status=$?
  ctest "${args[@]}" -j "$(((jobs + 1) / 2))" -L x11 "${apart[@]}" || status=$?
  if [ -n "$pattern" ]; then
    ctest "${args[@]}" -j "$jobs" -R "$pattern" --repeat until-pass:3 || status=$?
  fi
  return $status
}

configure() {  # tree, cmake arguments...
  local tree=$1
  shift
  cmake -S "$here" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

configure "$rel" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
configure "$asan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DLIMNER_SANITIZE=ON -DLIMNER_FUZZ=ON -DLIMNER_BENCH=OFF
configure "$tsan" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DLIMNER_TSAN=ON -DLIMNER_BENCH=OFF

step "relwithdebinfo build" cmake --build "$rel" -j "$jobs"
step "relwithdebinfo tests" suite "$rel"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
step "asan build" cmake --build "$asan" -j "$jobs"
step "asan tests" suite "$asan"

# The first race ends the case; an allocation the heap cannot hold answers null, as outside
# the sanitizer. No race is passed over: a suppression file would hold races inside the
# system's libraries only, each with its reason.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1"
step "tsan build" cmake --build "$tsan" -j "$jobs" --target threaded_tests
step "tsan tests" suite "$tsan" -L threads

# Fuzz targets run side by side, each on a copy of its seed corpus. Each one's exit code goes to
# a file: the shell forgets the status of a finished job once the system gives its process id
# to another child, which on a busy machine happens before the last target ends.
fuzz() {
  local work="$asan/fuzz-run"
  rm -rf "$work"
  mkdir -p "$work"
  local names=() name corpus
  while read -r name corpus; do
    [ -n "$name" ] || continue
    mkdir -p "$work/$name"
    cp -r "$here/tests/data/$corpus/." "$work/$name/" 2>/dev/null || true
    (
      status=0
      "$asan/fuzz/$name" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work/$name-" "$work/$name" >"$work/$name.log" 2>&1 || status=$?
      echo "$status" >"$work/$name.status"
    ) &
    names+=("$name")
    # Keep at most one target per core running.
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  done <"$asan/fuzz/targets.txt"
  wait
  local failed=0
  for name in "${names[@]}"; do
    if [ "$(cat "$work/$name.status" 2>/dev/null)" != 0 ]; then
      echo "fuzz target $name failed:"
      tail -n 60 "$work/$name.log"
      failed=1
    else
      echo "fuzz target $name: $(grep -E '^#[0-9]+.*DONE' "$work/$name.log" | tail -n 1)"
    fi
  done
  return $failed
}
step "fuzz" fuzz
