#!/usr/bin/env bash
# Builds and runs the whole-image benchmark with its peers: libvips inside the program (shrink,
# the quarter turn, the turn by 17 degrees), and ImageMagick's conversion of the same 6000 x 4000
# pixels to 256 colours with Floyd-Steinberg diffusion, timed whole (to a PNG and to nothing)
# and as the bare read of the image, on one thread and on eight. The other arguments go to the
# benchmark program (for example --benchmark_filter=Rotate).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bash "$here/scripts/setup.sh" libvips-dev libvips-tools imagemagick
build="$here/build/bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLIMNER_BENCH=ON >/dev/null
cmake --build "$build" --target bench_document_whole_image
program="$build/bin/bench_document_whole_image"

source "$here/bench/timing.sh"

uptime
"$program" "$@"
inputs=$(mktemp -d)
"$program" --write-input="$inputs/photo.ppm"
(
  cd "$inputs"
  convert=/usr/bin/convert
  for threads in 1 8; do
    echo "imagemagick $threads thread(s), read alone:             $(seconds "$convert" -limit thread "$threads" photo.ppm null:) s"
    echo "imagemagick $threads thread(s), -colors 256 to null:    $(seconds "$convert" -limit thread "$threads" photo.ppm -dither FloydSteinberg -colors 256 null:) s"
    echo "imagemagick $threads thread(s), -colors 256 to out.png: $(seconds "$convert" -limit thread "$threads" photo.ppm -dither FloydSteinberg -colors 256 out.png) s"
  done
)
rm -rf "$inputs"
