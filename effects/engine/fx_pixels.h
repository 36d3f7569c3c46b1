// The loop of kernels that compute each pixel on its own: every pixel of a block in source
// coordinates, row by row from the bottom, each row reported to the kernel's progress.
#pragma once
#include <cstdint>

#include "effects/engine/fx_progress.h"

// Calls pixel(x, y, out) for each pixel, out its destination bytes; engine result.
template <class Pixel>
int FxEachPixel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, int32_t bytesPerPixel, FxProgress* progress, Pixel pixel) {
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    uint8_t* out = dst + int64_t{j} * dstStride;
    for (int32_t i = 0; i < width; ++i) pixel(x + i, y + j, out + i * bytesPerPixel);
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}
