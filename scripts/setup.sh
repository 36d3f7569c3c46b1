#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Safe to run again: it only
# calls apt-get when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev libdeflate-dev liblcms2-dev
  fonts-dejavu-core fonts-liberation2
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxdamage-dev libxfixes-dev libcairo2-dev
  xvfb xauth xclip xdotool x11-utils imagemagick libpixman-1-dev xdg-utils libxtst-dev libxi-dev
  libjpeg62-turbo-dev libtiff-dev libgif-dev
  libvips-tools pngcheck libjpeg-turbo-progs libtiff-tools openbox parallel libxml2-utils
  libvips-dev libpolyclipping-dev libpotrace-dev
  ghostscript cups-daemon libcups2-dev
  librsvg2-bin libwmf-bin
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
