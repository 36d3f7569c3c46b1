// Helpers of the region-growing tests: images of any type filled from raw pixel bytes, records
// set where a test says, the bits of a 1-bit image read out whole, tolerance records, and a
// plain breadth-first reference grow.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "raster/composite/composite.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/masks/grow_tables.h"
#include "raster/pixel.h"
#include "raster/runs/mask_runs.h"
#include "raster/transfer.h"
#include "tests/raster/raster_test_util.h"

namespace grow_test {

// An image of the type (paletted: `palette` at `bits`) with the raw rows given (bottom row
// first, packed: (width x bits + 7) / 8 bytes a row), or cleared when `rows` is empty.
inline ImagePtr ImageOf(int32_t type, int32_t width, int32_t height,
                        const std::vector<uint8_t>& rows, int32_t storage = IMG_STORE_STRIP,
                        PaletteRec* palette = nullptr, int32_t bits = 8) {
  ImageHeader* image =
      type == IMG_PALETTED
          ? ImgCreatePaletted(palette, width, height, bits, 1, 0, 0, storage, nullptr, nullptr)
          : ImgCreate(type, width, height, 0, 0, storage, nullptr, nullptr);
  EXPECT_NE(image, nullptr);
  if (image && !rows.empty()) {
    const int32_t stride = (width * image->bitsPerPixel + 7) / 8;
    EXPECT_EQ(ImgWriteRect(image, 0, 0, width, height, stride, rows.data(), COMP_PLAIN), 1);
  }
  return ImagePtr(image);
}

// A record of w x h set where `in(x, y)`.
template <typename In>
RecordPtr Selection(int32_t w, int32_t h, In in) {
  ImagePtr bits = ImageOf(IMG_BITS1, w, h, {});
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) SetBit(bits.get(), x, y, in(x, y));
  }
  return RecordPtr(MaskRecFromBitImage(bits.get()));
}

// Every pixel of an image with 8 or more bits, or a 1-bit image, as 0 / 1 or its byte, row by
// row from the bottom.
inline std::vector<uint8_t> Pixels(ImageHeader* image) {
  std::vector<uint8_t> row(size_t(ImgRowBytesFor(image->width, image->bitsPerPixel)));
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    ImgReadRequest request = {image, 0, y, image->width, 1, row.data()};
    EXPECT_EQ(ImgReadRect(&request), 1);
    for (int32_t x = 0; x < image->width; ++x) {
      const bool bits = image->bitsPerPixel == 1;
      out.push_back(bits ? (row[size_t(x >> 3)] >> (7 - (x & 7))) & 1 : row[size_t(x)]);
    }
  }
  return out;
}

inline FillRec Tolerance(const ColorRec& below, const ColorRec& above, int32_t rule = 0) {
  FillRec fill = {};
  fill.kind = FILL_UNIFORM;
  fill.color1 = below;
  fill.color2 = above;
  fill.fillRule = rule;
  return fill;
}

inline FillRec RgbTolerance(int below, int above, int32_t rule = 0) {
  return Tolerance(ClrPlain(CLR_RGB, below, below, below, 0),
                   ClrPlain(CLR_RGB, above, above, above, 0), rule);
}

inline FillRec GrayTolerance(int below, int above, int32_t rule = 0) {
  return Tolerance(ClrPlain(CLR_GRAY, below, 0, 0, 0), ClrPlain(CLR_GRAY, above, 0, 0, 0), rule);
}

// A temporary's address, for calls that take the record by pointer.
inline const FillRec* Ptr(const FillRec& fill) { return &fill; }

// The region a plain breadth-first search over the pixel test grows from the seed, within
// `allowed` (empty: everywhere); 1 for grown pixels.
inline std::vector<uint8_t> ReferenceGrow(ImageHeader* image, const FillRec& tolerance, int32_t sx,
                                          int32_t sy, bool eight,
                                          const std::vector<uint8_t>& allowed) {
  const int32_t w = image->width, h = image->height;
  std::vector<uint8_t> grown(size_t(w) * h, 0);
  if (!allowed.empty() && !allowed[size_t(sy) * w + sx]) return grown;
  ColorRec seed = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ImgGetPixel(&seed, image, sx, sy);
  GrowTables tables;
  ImgGrowTablesBuild(&tables, image, &tolerance, &seed);
  const int32_t stride = int32_t(ImgRowBytesFor(w, image->bitsPerPixel));
  std::vector<uint8_t> rows(size_t(stride) * h);
  ImgReadRequest request = {image, 0, 0, w, h, rows.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  auto ok = [&](int32_t x, int32_t y) {
    return (allowed.empty() || allowed[size_t(y) * w + x]) &&
           ImgGrowPixelPasses(&tables, rows.data() + size_t(y) * stride, x);
  };
  std::deque<std::pair<int32_t, int32_t>> queue;
  if (!ok(sx, sy)) return grown;
  grown[size_t(sy) * w + sx] = 1;
  queue.push_back({sx, sy});
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || (!eight && dx != 0 && dy != 0)) continue;
        const int32_t nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        uint8_t& g = grown[size_t(ny) * w + nx];
        if (g || !ok(nx, ny)) continue;
        g = 1;
        queue.push_back({nx, ny});
      }
    }
  }
  return grown;
}

}  // namespace grow_test
