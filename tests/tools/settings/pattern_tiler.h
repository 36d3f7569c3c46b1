// A pattern tiler by its definition, pixel by pixel, to hold pattern fills against, and the
// pixels of an RGB image read top row first.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tools/settings/fill_records.h"

// Pixel bytes of the whole 24-bit image, rows from the top.
inline std::vector<uint8_t> TopDown(ImageHeader* image) {
  std::vector<uint8_t> bytes(size_t(image->width) * image->height * 3);
  for (int y = 0; y < image->height; ++y) {
    const ImgReadRequest request = {image, 0, image->height - 1 - y, image->width, 1,
                                    bytes.data() + size_t(y) * image->width * 3};
    ImgReadRect(&request);
  }
  return bytes;
}

inline int64_t TilerFloor(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
inline int64_t TilerMod(int64_t a, int64_t b) { return a - TilerFloor(a, b) * b; }

// The tile (tw x th RGB pixels, rows from the top) laid over width x height: row k (of any
// sign) has its top at originY + k tile heights and its start at originX + k shifts; columns
// exchange the axes.
inline std::vector<uint8_t> BruteForce(const std::vector<uint8_t>& tile, int tw, int th,
                                       const BitmapFillParams& p, int width, int height) {
  const bool columns = p.flags & PATTERN_SHIFT_COLUMNS;
  const int64_t ox = int64_t(p.offsetX) * tw / 100, oy = int64_t(p.offsetY) * th / 100;
  const int64_t shift = p.shift >= 100 ? 0 : int64_t(p.shift) * (columns ? th : tw) / 100;
  std::vector<uint8_t> out(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int64_t tx, ty;
      if (columns) {
        const int64_t k = TilerFloor(x - ox, tw);
        tx = x - ox - k * tw;
        ty = TilerMod(y - oy - k * shift, th);
      } else {
        const int64_t k = TilerFloor(y - oy, th);
        ty = y - oy - k * th;
        tx = TilerMod(x - ox - k * shift, tw);
      }
      for (int c = 0; c < 3; ++c) out[(size_t(y) * width + x) * 3 + c] = tile[(ty * tw + tx) * 3 + c];
    }
  return out;
}
