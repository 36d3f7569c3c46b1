#!/usr/bin/env bash
# Builds and runs the raster benchmarks with their peers: pixman for the merge kernels, the
# compositing and the painting, ImageMagick for the error diffusion to a palette, libvips for the
# tile cache over an image of twice its budget, ImageMagick and pngquant for the conversions and
# palette builders, pixman's gradients for the graded fills, cairo for the polygon fills and the
# ellipses and nib stamps, pixman's scaled composite for the screen display's redraw (whose
# presentation runs on Xvfb), OpenCV's morphology, blur and median for the mask shaping, OpenCV's
# floodFill and scikit-image's flood for region growing, OpenCV's inRange and libvips' relational
# operations for the colour-range masks, libvips and Pillow for the turn of an image by 30
# degrees, OpenCV's warpPerspective and Pillow's QUAD transform for the four-corner mapping. A
# first argument of merge_kernels, paint_kernels, palettes, composite, painting, tile_cache,
# convert, fills, polygons, shapes, screen, masks, grow, ranges, transforms or quad runs that part
# alone; the other arguments go to the benchmark programs (for example --benchmark_filter=Mask).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
declare -A programs=([merge_kernels]=bench_raster_merge_kernels
                     [paint_kernels]=bench_raster_paint_kernels
                     [palettes]=bench_raster_palettes [composite]=bench_raster_composite
                     [painting]=bench_raster_painting [tile_cache]=bench_raster_tile_cache
                     [convert]=bench_raster_convert [fills]=bench_raster_fills
                     [polygons]=bench_raster_polygons [shapes]=bench_raster_shapes
                     [screen]=bench_raster_screen [masks]=bench_raster_masks
                     [grow]=bench_raster_grow [ranges]=bench_raster_ranges
                     [transforms]=bench_raster_transforms [quad]=bench_raster_quad)
parts=(merge_kernels paint_kernels palettes composite painting tile_cache convert fills polygons
       shapes screen masks grow ranges transforms quad)
if [[ $# -gt 0 && -v "programs[$1]" ]]; then
  parts=("$1")
  shift
fi
bash "$here/scripts/setup.sh" libpixman-1-dev libcairo2-dev imagemagick libvips-tools time pngquant \
  libopencv-imgproc-dev libvips-dev python3-pil python3-skimage
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
targets=()
for part in "${parts[@]}"; do targets+=("${programs[$part]}"); done
cmake --build "$build" --target "${targets[@]}"

rounds=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true)

source "$here/bench/timing.sh"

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

# The best of five whole runs of a command, in seconds.
best_seconds() {
  local best="" t
  for _ in 1 2 3 4 5; do
    t=$(seconds "$@")
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

# The conversion benchmark's pixels through ImageMagick (each the best of five whole runs with
# the output to nothing, beside the bare read of the image; the ordered dithers also on one
# thread) and its palette builders' photo through ImageMagick's -colors and pngquant (timed
# whole, with the PSNR of the result).
convert_peers() {
  local inputs convert=/usr/bin/convert program="$build/bin/bench_raster_convert" t
  inputs=$(mktemp -d)
  "$program" --write-inputs="$inputs"
  (
    cd "$inputs"
    "$convert" palette.ppm palette.png
    echo "imagemagick read 4096 x 4096 alone:      $(best_seconds "$convert" convert.ppm null:) s"
    echo "imagemagick remap, no dither:            $(best_seconds "$convert" convert.ppm -dither None -remap palette.png null:) s"
    echo "imagemagick remap, Floyd-Steinberg:      $(best_seconds "$convert" convert.ppm -dither FloydSteinberg -remap palette.png null:) s"
    echo "imagemagick ordered o8x8, 6 levels:      $(best_seconds "$convert" convert.ppm -ordered-dither o8x8,6 null:) s"
    echo "imagemagick 1 bit, Floyd-Steinberg:      $(best_seconds "$convert" convert.ppm -dither FloydSteinberg -monochrome null:) s"
    echo "imagemagick 1 bit, ordered o8x8:         $(best_seconds "$convert" convert.ppm -colorspace Gray -ordered-dither o8x8 null:) s"
    echo "one thread: read alone:                  $(best_seconds "$convert" -limit thread 1 convert.ppm null:) s"
    echo "one thread: ordered o8x8, 6 levels:      $(best_seconds "$convert" -limit thread 1 convert.ppm -ordered-dither o8x8,6 null:) s"
    echo "one thread: 1 bit, ordered o8x8:         $(best_seconds "$convert" -limit thread 1 convert.ppm -colorspace Gray -ordered-dither o8x8 null:) s"
    echo "imagemagick read 6000 x 4000 alone:      $(seconds "$convert" photo.ppm null:) s"
    "$convert" photo.ppm photo.png
    for n in 16 64 256; do
      t=$(seconds "$convert" photo.ppm -dither None -colors "$n" "colors$n.ppm")
      echo "imagemagick -colors $n: $t s, PSNR $("$program" --psnr=photo.ppm,"colors$n.ppm")"
      t=$(seconds pngquant --nofs --force --output "quant$n.png" "$n" photo.png)
      "$convert" "quant$n.png" "quant$n.ppm"
      echo "pngquant $n:            $t s, PSNR $("$program" --psnr=photo.ppm,"quant$n.ppm")"
    done
  )
  rm -rf "$inputs"
}

for part in "${parts[@]}"; do
  case $part in
    paint_kernels)
      "$build/bin/bench_raster_paint_kernels" "$@"
      imagemagick_remap
      ;;
    convert)
      "$build/bin/bench_raster_convert" "$@"
      convert_peers
      ;;
    screen)
      # A screen that holds the 1920 x 1080 view; on a loaded machine compare the minimums.
      xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/bench_raster_screen" \
        --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true "$@"
      ;;
    tile_cache)
      # Swap files in build/bench/tile-swap (about 1 GiB), and the same work through libvips
      # there (about 2 GiB).
      swap="$build/tile-swap"
      mkdir -p "$swap"
      LIMNER_SWAP_DIR="$swap" "$build/bin/bench_raster_tile_cache" "${rounds[@]}" "$@"
      bash "$here/bench/raster/cache/vips_peer.sh" "$swap"
      ;;
    grow)
      "$build/bin/bench_raster_grow" "$@"
      inputs=$(mktemp -d)
      "$build/bin/bench_raster_grow" --write-inputs="$inputs"
      /usr/bin/python3 "$here/bench/raster/masks/skimage_peer.py" "$inputs"
      rm -rf "$inputs"
      ;;
    transforms)
      "$build/bin/bench_raster_transforms" "$@"
      /usr/bin/python3 "$here/bench/raster/transforms/pillow_peer.py"
      ;;
    quad)
      "$build/bin/bench_raster_quad" "$@"
      /usr/bin/python3 "$here/bench/raster/transforms/pillow_quad_peer.py"
      ;;
    composite | painting | ranges)
      "$build/bin/${programs[$part]}" "${rounds[@]}" "$@"
      ;;
    *)
      "$build/bin/${programs[$part]}" "$@"
      ;;
  esac
done
