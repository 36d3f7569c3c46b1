#!/usr/bin/env bash
# Builds and runs the raster benchmarks with their peers: pixman for the merge kernels, the
# compositing and the painting, ImageMagick for the error diffusion to a palette, libvips for the
# tile cache over an image of twice its budget. A first argument of merge_kernels, paint_kernels,
# palettes, composite, painting or tile_cache runs that part alone; the other arguments go to the
# benchmark programs (for example --benchmark_filter=Mask).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
declare -A programs=([merge_kernels]=bench_raster_merge_kernels
                     [paint_kernels]=bench_raster_paint_kernels
                     [palettes]=bench_raster_palettes [composite]=bench_raster_composite
                     [painting]=bench_raster_painting [tile_cache]=bench_raster_tile_cache)
parts=(merge_kernels paint_kernels palettes composite painting tile_cache)
if [[ $# -gt 0 && -v "programs[$1]" ]]; then
  parts=("$1")
  shift
fi
bash "$here/scripts/setup.sh" libpixman-1-dev imagemagick libvips-tools time
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
targets=()
for part in "${parts[@]}"; do targets+=("${programs[$part]}"); done
cmake --build "$build" --target "${targets[@]}"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

# ImageMagick's Floyd-Steinberg remap of the paint benchmark's 4096 x 4096 image to the same
# palette, timed whole, with its output to nothing, and as the bare read of the image.
imagemagick_remap() {
  local inputs convert=/usr/bin/convert
  inputs=$(mktemp -d)
  "$build/bin/bench_raster_paint_kernels" --write-inputs="$inputs"
  "$convert" "$inputs/palette.ppm" "$inputs/palette.png"
  (
    cd "$inputs"
    echo "imagemagick remap to out.png: $(seconds "$convert" in.ppm -dither FloydSteinberg -remap palette.png out.png) s"
    echo "imagemagick remap to null:    $(seconds "$convert" in.ppm -dither FloydSteinberg -remap palette.png null:) s"
    echo "imagemagick read alone:       $(seconds "$convert" in.ppm null:) s"
  )
  rm -rf "$inputs"
}

for part in "${parts[@]}"; do
  case $part in
    paint_kernels)
      "$build/bin/bench_raster_paint_kernels" "$@"
      imagemagick_remap
      ;;
    tile_cache)
      # Swap files in build/bench/tile-swap (about 1 GiB), and the same work through libvips
      # there (about 2 GiB).
      swap="$build/tile-swap"
      mkdir -p "$swap"
      LIMNER_SWAP_DIR="$swap" "$build/bin/bench_raster_tile_cache" "$@"
      bash "$here/bench/raster/cache/vips_peer.sh" "$swap"
      ;;
    *)
      "$build/bin/${programs[$part]}" "$@"
      ;;
  esac
done
