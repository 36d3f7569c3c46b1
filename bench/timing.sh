# Timing for the benchmark scripts (sourced): `seconds command...` runs the command and prints its
# wall time in seconds with two decimals.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}
