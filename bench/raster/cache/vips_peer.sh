#!/usr/bin/env bash
# The tile-cache benchmark's work through libvips: an 18,918 x 18,918 RGB image made, filled
# with a colour and written out whole (a libvips image that leaves memory lives in a file), then
# read back for its average, each step with its time and peak resident memory. Needs
# libvips-tools and GNU time, and about 2 GiB free in the folder given (default $TMPDIR).
set -euo pipefail
folder=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/vips-peer.XXXXXX")
trap 'rm -rf "$folder"' EXIT
step() {
  local name=$1
  shift
  /usr/bin/time -f "vips $name: %e s, peak resident %M KiB" "$@"
}
step make vips black "$folder/black.v" 18918 18918 --bands 3
step fill vips linear "$folder/black.v" "$folder/filled.v" "1 1 1" "10 20 30" --uchar
rm -f "$folder/black.v"
step read vips avg "$folder/filled.v"
