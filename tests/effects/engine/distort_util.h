// What the tests of the masked-area distortions share: images as plain arrays (rows from the
// bottom, with an optional mask of one byte a pixel), tiled images made from them, and runs of a
// distortion from a source area into a destination rect moved by an offset.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "effects/engine/fx_helpers.h"
#include "engine_test_util.h"

struct Plain {
  int32_t w = 0, h = 0, bpp = 0, type = 0;
  Bytes px;
  Bytes mask;  // empty unmasked
  uint8_t* at(int32_t x, int32_t y) { return &px[(size_t(y) * w + x) * bpp]; }
  const uint8_t* at(int32_t x, int32_t y) const { return &px[(size_t(y) * w + x) * bpp]; }
  uint8_t& m(int32_t x, int32_t y) { return mask[size_t(y) * w + x]; }
  uint8_t m(int32_t x, int32_t y) const { return mask[size_t(y) * w + x]; }
  bool masked() const { return !mask.empty(); }
};

// Random pixels and, when asked, a random mask of which about a quarter is 0.
inline Plain RandomPlain(int32_t type, int32_t w, int32_t h, bool masked, uint32_t seed) {
  Plain p;
  p.w = w;
  p.h = h;
  p.type = type;
  p.bpp = ImgBytesPerPixel(type);
  p.px = RandomBytes(size_t(w) * h * p.bpp, seed);
  if (masked) {
    p.mask = RandomBytes(size_t(w) * h, seed + 7);
    for (uint8_t& b : p.mask) b = b < 64 ? 0 : b;
  }
  return p;
}

// The plain image in tiles of `tile` pixels (a strip for 0), its mask attached as a strip.
struct Tiled {
  std::unique_ptr<GridImage> grid;
  ImagePtr strip;
  ImageHeader* image() const { return grid ? grid->image() : strip.get(); }
};
inline Tiled MakeTiled(const Plain& p, int32_t tile) {
  const int32_t type = p.type == IMG_PALETTED ? IMG_PAL8_STD : p.type;
  Tiled t;
  if (tile)
    t.grid = Grid(type, p.w, p.h, tile, tile);
  else
    t.strip = Strip(type, p.w, p.h);
  WriteAll(t.image(), p.px);
  if (p.masked()) {
    ImagePtr mask = Strip(IMG_MASK8, p.w, p.h);
    WriteAll(mask.get(), p.mask);
    ImgSetMask(nullptr, nullptr, t.image(), mask.release(), nullptr);
  }
  return t;
}
inline Plain ReadPlain(const ImageHeader* image) {
  Plain p;
  p.w = image->width;
  p.h = image->height;
  p.type = image->type;
  p.bpp = ImgBytesPerPixel(image->type);
  p.px = ReadAll(image);
  if (image->mask) p.mask = ReadAll(image->mask);
  return p;
}

// A run function over (dst, dstRect, src, srcRect, area).
using DistortRun = std::function<int(ImageHeader*, const RectL*, ImageHeader*, const RectL*,
                                     const RectL*)>;

// Runs from the source's `area` into the destination's area moved by (ox, oy): its result and
// the destination as it is after.
inline Plain RunDistort(const DistortRun& run, const Plain& src, const Plain& dst,
                        const RectL& area, int32_t ox, int32_t oy, int32_t srcTile,
                        int32_t dstTile, int* result = nullptr) {
  Tiled s = MakeTiled(src, srcTile);
  Tiled d = MakeTiled(dst, dstTile);
  RectL to = area;
  RectOffset(&to, ox, oy);
  const int answer = run(d.image(), &to, s.image(), &area, &area);
  if (result)
    *result = answer;
  else
    EXPECT_EQ(answer, FX_DONE);
  return ReadPlain(d.image());
}

inline RectL Box(int32_t left, int32_t bottom, int32_t width, int32_t height) {
  return {left, bottom + height - 1, left + width - 1, bottom};
}
