# The file benchmarks' scripts source this: `bench_io_run` builds one benchmark program of the
# Release bench tree (LIMNER_BENCH_BUILD names a configured build folder to use instead), runs
# it with the given arguments, shows its rows and the run's load, vector level and thread count,
# and leaves its CSV in $out; `bench_io_ratios` then prints each of our times over vips's.

bench_io_run() {  # program, columns of its rows to show (for cut -f; empty: all), arguments...
  local program=$1 columns=$2
  shift 2
  bash "$here/scripts/setup.sh" libvips-tools
  local build=${LIMNER_BENCH_BUILD:-}
  if [[ -z $build ]]; then
    build="$here/build/bench"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
  fi
  cmake --build "$build" --target "$program" >/dev/null
  out=$(mktemp)
  trap 'rm -f "$out"' EXIT
  local context
  context=$(mktemp)
  "$build/bin/$program" --benchmark_format=csv "$@" 2>"$context" | tee "$out" | grep '^"' |
    cut -d, -f"${columns:-1-}" | column -t -s,
  echo
  grep -E '^(Load Average|vector level|worker threads)' "$context" || true
  rm -f "$context"
  echo
}

# Each vips figure of $out beside ours of the same step and format (a vips variant
# "<format>+..." beside our plain one).
bench_io_ratios() {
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
}
