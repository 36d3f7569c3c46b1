#!/usr/bin/env bash
# Pointer to painted screen under Xvfb: limner on white.png (640 x 480 white) at 100 %, the
# paint brush chosen by F5, the left button held and the pointer moved by 8 pixels 50 times
# through XTest by the probe (bench/ui/stroke/stroke_probe), which reads the root window every
# 0.5 ms at each new point until the paint shows just ahead of it; RUNS runs (default 3), then the median and
# the 95th percentile of all the times.
# Usage: [RUNS=n] bench/ui/stroke.sh [build folder, default build/relwithdebinfo]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build/relwithdebinfo}")
runs=${RUNS:-3}

if [ -z "${LIMNER_STROKE_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target limner stroke_probe limner_resources >/dev/null
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/bin" "$work/share"
  cp "$build/bin/limner" "$work/bin/"
  cp -r "$build/share/limner" "$work/share/"
  convert -size 640x480 xc:white "$work/white.png"
  LIMNER_STROKE_INNER=1 WORK="$work" PROBE="$build/bin/stroke_probe" RUNS="$runs" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build"
  exit 0
fi

export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
cd "$WORK"
: >times.txt
for ((i = 0; i < RUNS; i++)); do
  "$PROBE" -- "$WORK/bin/limner" white.png >>times.txt
done
sort -n times.txt >sorted.txt
n=$(wc -l <sorted.txt)
median=$(awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}' sorted.txt)
p95=$(awk -v n="$n" '{v[NR] = $1} END {i = int(0.95 * n + 0.999); if (i < 1) i = 1; print v[i]}' sorted.txt)
echo "motion to painted screen, $n moves of 8 pixels in $RUNS runs:"
printf '  median %.2f ms\n  95th percentile %.2f ms\n' "$median" "$p95"
