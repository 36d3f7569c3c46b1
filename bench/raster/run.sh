#!/usr/bin/env bash
# Builds and runs the raster kernel benchmarks with their peers: pixman for the merge kernels,
# ImageMagick for the error diffusion to a palette, libvips for the tile cache over an image of
# twice its budget. Extra arguments go to the benchmark programs (for example
# --benchmark_filter=Image).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bash "$here/scripts/setup.sh" libpixman-1-dev imagemagick libvips-tools time
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_raster bench_raster_paint bench_tile_cache
"$build/bin/bench_raster" "$@"
"$build/bin/bench_raster_paint" "$@"

# ImageMagick's Floyd-Steinberg remap of the same 4096 x 4096 image to the same palette, timed
# whole, with its output to nothing, and as the bare read of the image.
inputs=$(mktemp -d)
trap 'rm -rf "$inputs"' EXIT
"$build/bin/bench_raster_paint" --write-inputs="$inputs"
convert=/usr/bin/convert
"$convert" "$inputs/palette.ppm" "$inputs/palette.png"
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}
cd "$inputs"
echo "imagemagick remap to out.png: $(seconds "$convert" in.ppm -dither FloydSteinberg -remap palette.png out.png) s"
echo "imagemagick remap to null:    $(seconds "$convert" in.ppm -dither FloydSteinberg -remap palette.png null:) s"
echo "imagemagick read alone:       $(seconds "$convert" in.ppm null:) s"

# The tile cache over an image of twice its budget, its swap files in build/bench/tile-swap
# (about 1 GiB), and the same work through libvips there (about 2 GiB).
swap="$build/tile-swap"
mkdir -p "$swap"
LIMNER_SWAP_DIR="$swap" "$build/bin/bench_tile_cache" "$@"
bash "$here/bench/raster/tile_cache/vips_peer.sh" "$swap"
