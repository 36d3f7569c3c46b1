// Reading and making the 8-bit images of the nib tests: rows from the bottom up.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/image.h"
#include "tools/brushes/nib_shapes.h"

using Pixels = std::vector<uint8_t>;

// Takes exactly width bytes from each row's own address, so padding between rows never enters a
// comparison. The rows must hold one byte per pixel.
inline Pixels PixelsOf(const ImageHeader* image) {
  Pixels out;
  for (int32_t y = 0; y < image->height; ++y) {
    const uint8_t* row = ImgPixelAddress(image, 0, y);
    out.insert(out.end(), row, row + image->width);
  }
  return out;
}

// Row y starts at pixels[y * w], so the vector needs at least w * h entries. The caller frees the
// image.
inline ImageHeader* MaskOf(int32_t w, int32_t h, const Pixels& pixels) {
  ImageHeader* image = NibMaskCreate(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) ImgPixelAddress(image, x, y)[0] = pixels[size_t(y * w + x)];
  return image;
}

struct ImageFree {
  void operator()(ImageHeader* image) const { ImgFree(image); }
};
using ImagePtr = std::unique_ptr<ImageHeader, ImageFree>;
