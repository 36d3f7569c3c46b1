#!/usr/bin/env bash
# Start-up to the first painted frame under Xvfb: limner against feh on the same photo.png
# (1024 x 768, 96 dots per inch, a photo-like plasma with a band of one colour across its
# middle) and on large.png (4000 x 3000 RGB, the band across its rows 100 to 2899),
# the time from the start of the program to the first frame in which the probe
# (bench/ui/startup/startup_probe, reading a row of the root window every 2 ms) sees the band;
# RUNS runs each (default 20), taking turns, then the medians and their ratio. limner starts
# both ways: with the bar layout files a first run left when it was closed (layouts/ of its
# settings folder) and without them (the built-in layouts then); LAYOUTS=with or LAYOUTS=without
# runs one way only. Then limner's VmRSS and VmHWM at the first painted frame of a 6000 x 4000
# RGB PNG.
# Usage: [RUNS=n] [LAYOUTS=both|with|without] bench/ui/startup.sh [build folder, default
#        build/relwithdebinfo]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build/relwithdebinfo}")
runs=${RUNS:-20}
layouts=${LAYOUTS:-both}
case "$layouts" in both | with | without) ;; *) echo "LAYOUTS is both, with or without" >&2; exit 2 ;; esac
bash "$here/scripts/setup.sh" feh

if [ -z "${LIMNER_STARTUP_INNER:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target limner startup_probe limner_resources >/dev/null
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # An installation of its own, as the build stages it.
  mkdir -p "$work/bin" "$work/share"
  cp "$build/bin/limner" "$work/bin/"
  cp -r "$build/share/limner" "$work/share/"
  convert -seed 7 -size 1024x768 plasma:fractal -fill '#1EC85A' \
    -draw 'rectangle 0,192 1023,575' -units PixelsPerInch -density 96 "$work/photo.png"
  convert -seed 7 -size 4000x3000 plasma:fractal -fill '#1EC85A' \
    -draw 'rectangle 0,100 3999,2899' -units PixelsPerInch -density 96 -depth 8 \
    -type TrueColor "$work/large.png"
  convert -seed 7 -size 6000x4000 plasma:fractal -fill '#1EC85A' \
    -draw 'rectangle 0,100 5999,3000' -units PixelsPerInch -density 96 -depth 8 \
    -type TrueColor "$work/big.png"
  LIMNER_STARTUP_INNER=1 WORK="$work" PROBE="$build/bin/startup_probe" RUNS="$runs" LAYOUTS="$layouts" \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build"
  exit 0
fi

# On the X server: the runs, each program with settings of its own that its first run made.
export XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
probe() { "$PROBE" 384 1EC85A 64 -- "$@"; }
cd "$WORK"
median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# A first run closed by its File menu's Exit, which leaves the bar layout files; they are kept
# aside and put back before each start with them, and taken away before each start without.
layout_dir="$XDG_CONFIG_HOME/limner/layouts"
"$WORK/bin/limner" photo.png &
first=$!
window=$(xdotool search --sync --name '^photo.png - Limner$' | head -n 1)
xdotool windowfocus --sync "$window" key --delay 100 alt+f x
wait "$first"
if [ ! -f "$layout_dir/toolbars.lyt" ] || [ ! -f "$layout_dir/panebar.lyt" ]; then
  echo "the first run left no bar layout files" >&2
  exit 1
fi
cp -r "$layout_dir" "$WORK/first-layouts"
ways=()
[ "$LAYOUTS" != without ] && ways+=(with)
[ "$LAYOUTS" != with ] && ways+=(without)
start_limner() {
  rm -rf "$layout_dir"
  [ "$1" = with ] && cp -r "$WORK/first-layouts" "$layout_dir"
  probe "$WORK/bin/limner" "$2"
}
for photo in photo.png large.png; do
  for way in "${ways[@]}"; do start_limner "$way" "$photo" >/dev/null; done
  probe feh "$photo" >/dev/null
  for way in "${ways[@]}"; do : >"limner-$way.txt"; done
  : >feh.txt
  for ((i = 0; i < RUNS; i++)); do
    for way in "${ways[@]}"; do start_limner "$way" "$photo" | cut -d' ' -f1 >>"limner-$way.txt"; done
    probe feh "$photo" | cut -d' ' -f1 >>feh.txt
  done
  f=$(median feh.txt)
  echo "first painted frame of $photo ($(identify -format '%w x %h' "$photo")), median of $RUNS runs each:"
  for way in "${ways[@]}"; do
    l=$(median "limner-$way.txt")
    printf '  limner, %-7s the layout files %8.1f ms (%s)  limner / feh %.2f\n' "$way" "$l" \
      "$(sort -n "limner-$way.txt" | tr '\n' ' ')" "$(awk -v l="$l" -v f="$f" 'BEGIN {print l / f}')"
  done
  printf '  feh %36.1f ms (%s)\n' "$f" "$(sort -n feh.txt | tr '\n' ' ')"
done
read -r ms rss hwm < <(probe "$WORK/bin/limner" big.png)
echo "limner at the first painted frame of big.png (6000 x 4000 RGB, 72000 kB of pixels):"
printf '  %.1f ms, VmRSS %d kB (%d kB over the pixels), VmHWM %d kB\n' "$ms" "$rss" \
  $((rss - 72000)) "$hwm"
