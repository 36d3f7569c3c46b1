#!/usr/bin/env bash
# The batch beside ImageMagick, over FILES photo-like 1024 x 768 PNGs (default 200, plasma of
# ImageMagick, 8 bits a channel) played with cp.lrec (the image size, then the return to a
# checkpoint twice, as a history saved after Edit Checkpoint and Restore Checkpoint holds it)
# and saved again as PNG into a folder of their own:
#   one process: `limner --batch cp.lrec --out out -- in/*.png`   against `mogrify -path out in/*.png`
#   a process a file under `parallel -j8`: `limner --batch cp.lrec --out out -- {}` (with
#   LIMNER_THREADS=1) against `convert {} out/{/}` (with MAGICK_THREAD_LIMIT=1).
# RUNS rounds (default 3), the four taking turns; each round prints the wall times, the ratios
# and the machine's load (uptime) before it.
# Usage: [RUNS=n] [FILES=n] bench/automation/batch.sh [build folder, default build/relwithdebinfo]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$here/build/relwithdebinfo}")
runs=${RUNS:-3}
files=${FILES:-200}
bash "$here/scripts/setup.sh" parallel imagemagick
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target limner limner_resources >/dev/null
limner="$build/bin/limner"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$work/in"
seq 1 "$files" | parallel -j8 convert -seed {} -size 1024x768 plasma:fractal -depth 8 \
  -type TrueColor "$work/in/p{}.png"
# cp.lrec: the header, then SetRecordedImageSize(1024, 768) and RestoreCheckpoint twice.
python3 - "$work/cp.lrec" <<'PY'
import struct, sys
def text(t):
    b = t.encode()
    return bytes([len(b)]) + b
def record(id, args):
    out = struct.pack('<iIHII', id, 0, 1, len(args), 0) + b'\0\0'
    for a in reversed(args):
        out += struct.pack('<HHHHq', 3, 0, 0, 0, a)
    return out
data = text("Limner recorded commands") + text("Limner Commands") + struct.pack('<H', 600)
data += text("") + text("") + struct.pack('<H', 3)
data += struct.pack('<HH', 0xFFFF, 1) + text("CHistoryEntry") + record(344, [1024, 768])
data += struct.pack('<H', 0x8001) + record(46, []) + struct.pack('<H', 0x8001) + record(46, [])
open(sys.argv[1], 'wb').write(data)
PY
"$limner" --headless  # the settings a first run makes

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN {printf "%.2f", e - s}'
}
fresh() { rm -rf "$work/out" && mkdir -p "$work/out"; }
one_limner() { fresh && seconds "$limner" --batch "$work/cp.lrec" --out "$work/out" -- "$work"/in/*.png; }
one_magick() { fresh && seconds mogrify -path "$work/out" "$work"/in/*.png; }
each_limner() {
  fresh && seconds env LIMNER_THREADS=1 parallel -j8 "$limner" --batch "$work/cp.lrec" \
    --out "$work/out" -- {} ::: "$work"/in/*.png
}
each_magick() {
  fresh && seconds env MAGICK_THREAD_LIMIT=1 parallel -j8 convert {} "$work/out/{/}" ::: \
    "$work"/in/*.png
}

# What a run wrote, in MB, beside its time.
written() { du -sm "$work/out" | cut -f1; }

echo "$files files of 1024 x 768 ($(du -sm "$work/in" | cut -f1) MB); $(nproc) processors"
for ((r = 1; r <= runs; r++)); do
  echo "round $r, load:$(uptime | sed 's/.*load average://')"
  a=$(one_limner) && am=$(written)
  b=$(one_magick) && bm=$(written)
  c=$(each_limner) && cm=$(written)
  d=$(each_magick) && dm=$(written)
  printf '  one process:  limner %7.2f s (%s MB)  mogrify %7.2f s (%s MB)  limner / mogrify %.2f\n' \
    "$a" "$am" "$b" "$bm" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')"
  printf '  parallel -j8: limner %7.2f s (%s MB)  convert %7.2f s (%s MB)  limner / convert %.2f\n' \
    "$c" "$cm" "$d" "$dm" "$(awk -v a="$c" -v b="$d" 'BEGIN {print a / b}')"
done
