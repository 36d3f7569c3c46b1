// Helpers of the transform tests: images over grids of small tiles filled with random bytes,
// snapshots of every pixel, and a per-pixel reference of the sampling rules that the kernels
// must equal.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/transforms/xform_kernel.h"
#include "tests/raster/grid_image.h"
#include "tests/raster/raster_test_util.h"

namespace xform_test {

using Bytes = std::vector<uint8_t>;

// A type code of the tests: the image types, with 10 split by bits per pixel.
struct Kind {
  int32_t type;
  int32_t bits;  // for type 10: 1 or 8
};

inline bool IsBits(const Kind& k) {
  return k.type == IMG_BITS1 || (k.type == IMG_PALETTED && k.bits == 1);
}

// A header of the kind without pixels; paletted ones over `palette` (not owned).
inline ImageHeader* Header(const Kind& k, int32_t w, int32_t h, PaletteRec* palette) {
  if (k.type == IMG_PALETTED) return ImgWrapBufferPaletted(palette, w, h, k.bits, 1, 0, 0, nullptr);
  return ImgWrapBuffer(k.type, w, h, 0, 0, nullptr);
}

inline std::unique_ptr<GridImage> GridOf(const Kind& k, int32_t w, int32_t h, int32_t tw,
                                         int32_t th, PaletteRec* palette = nullptr) {
  return std::make_unique<GridImage>(Header(k, w, h, palette), tw, th);
}

inline int32_t PixelBytes(const ImageHeader* image) {
  return image->bitsPerPixel == 1 ? 0 : image->bitsPerPixel / 8;
}

// Every pixel: its bytes, or for 1-bit images its bit, row by row from the bottom.
inline Bytes Snapshot(const ImageHeader* image) {
  Bytes out;
  const int32_t n = PixelBytes(image);
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      if (n == 0) {
        out.push_back(Bit(image, x, y) ? 1 : 0);
      } else {
        for (int32_t c = 0; c < n; ++c) out.push_back(Px(image, x, y)[c]);
      }
    }
  }
  return out;
}

// Random pixels; `levels` limits each byte to that many values (for paletted images the
// palette's count).
inline void FillRandom(ImageHeader* image, std::mt19937* rng, int levels = 256) {
  const int32_t n = PixelBytes(image);
  std::uniform_int_distribution<int> byte(0, levels - 1);
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      if (n == 0) {
        SetBit(image, x, y, byte(*rng) & 1);
      } else {
        for (int32_t c = 0; c < n; ++c) Px(image, x, y)[c] = uint8_t(byte(*rng));
      }
    }
  }
}

inline void FillConstant(ImageHeader* image, uint8_t value) {
  const int32_t n = PixelBytes(image);
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      if (n == 0) {
        SetBit(image, x, y, value & 1);
      } else {
        for (int32_t c = 0; c < n; ++c) Px(image, x, y)[c] = value;
      }
    }
  }
}

// A palette of `count` random entries, owned by the caller.
inline PaletteRec* RandomPalette(int count, std::mt19937* rng, bool inverseMap) {
  PaletteRec* p = PalCreate(2, count);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < count; ++i) PalSetEntry(p, i, byte(*rng), byte(*rng), byte(*rng));
  if (inverseMap) PalSetLookupMode(p, PAL_LOOKUP_INVERSE_MAP);
  return p;
}

// The sampling rules, one destination pixel at a time, straight from their statement.
class Reference {
 public:
  explicit Reference(const ImageHeader* src) : src_(src) {
    valid_ = {0, src->height - 1, src->width - 1, 0};
    mask_ = ImgGetMask(src);
    if (mask_) {
      const RectL& m = src->maskRect;
      valid_ = {
          std::max(valid_.x0, m.x0), std::min({valid_.top, m.top, m.bottom + mask_->height - 1}),
          std::min({valid_.x1, m.x1, m.x0 + mask_->width - 1}), std::max(valid_.bottom, m.bottom)};
    }
    paletted_ = src->type == IMG_PALETTED && src->bitsPerPixel == 8;
    channels_ = paletted_ ? 3 : PixelBytes(src);
  }

  // Writes the sample at (sx, sy) into `out` (the destination pixel's bytes, or its bit as 0
  // or 1); false when the pixel is left as it is.
  bool Sample(int64_t sx, int64_t sy, bool smooth, uint8_t* out) const {
    const int64_t ix = sx / XFORM_UNIT, iy = sy / XFORM_UNIT;
    if (!smooth || src_->bitsPerPixel == 1) return Nearest(ix, iy, out);
    const int64_t fx = std::llabs(sx - ix * XFORM_UNIT), fy = std::llabs(sy - iy * XFORM_UNIT);
    const bool a = InValid(ix, iy), b = InValid(ix + 1, iy + 1);
    if (!a && !b) return false;
    bool oneTile = false;
    if (a) {
      const TileRec* t = ImgTileAt(src_, int32_t(ix), int32_t(iy));
      oneTile = ix < t->rect.x1 && iy < t->rect.top;
    }
    int v[4];
    if (a && b && oneTile && !mask_) {
      for (int c = 0; c < channels_; ++c) {
        const int p00 = Chan(ix, iy, c), p10 = Chan(ix + 1, iy, c);
        const int p01 = Chan(ix, iy + 1, c), p11 = Chan(ix + 1, iy + 1, c);
        const int c0 = (p00 * (XFORM_UNIT - int(fy)) + p01 * int(fy)) >> 14;
        const int c1 = (p10 * (XFORM_UNIT - int(fy)) + p11 * int(fy)) >> 14;
        v[c] = (c0 * (XFORM_UNIT - int(fx)) + c1 * int(fx)) >> 14;
      }
    } else {
      const double U = XFORM_UNIT, dfx = double(fx), dfy = double(fy);
      const double w[4] = {(U - dfx) * (U - dfy), dfx * (U - dfy), (U - dfx) * dfy, dfx * dfy};
      const int ox[4] = {0, 1, 0, 1}, oy[4] = {0, 0, 1, 1};
      for (int c = 0; c < channels_; ++c) {
        double sum = 0, wsum = 0;
        int last = -1;
        for (int k = 0; k < 4; ++k) {
          const int64_t x = ix + ox[k], y = iy + oy[k];
          if (!InValid(x, y)) continue;
          if (mask_ &&
              *Px(mask_, int32_t(x - src_->maskRect.x0), int32_t(y - src_->maskRect.bottom)) == 0)
            continue;
          sum += w[k] * Chan(x, y, c);
          wsum += w[k];
          last = k;
        }
        if (wsum == 0) {
          if (!a && last < 0) return false;
          v[c] = a ? Chan(ix, iy, c) : Chan(ix + ox[last], iy + oy[last], c);
        } else {
          v[c] = int(sum / wsum);
        }
      }
    }
    if (paletted_) {
      PaletteRec* p = src_->palette;
      *out = uint8_t(PalMapNearest(p->invMap, v[2], v[1], v[0], PalEntries(p)));
    } else {
      for (int c = 0; c < channels_; ++c) out[c] = uint8_t(v[c]);
    }
    return true;
  }

  // Expected destination after a span along row y of `dst`: `before` with every written
  // pixel replaced (the layout of Snapshot).
  Bytes Span(const ImageHeader* dst, const Bytes& before, int32_t y, int32_t x0, int32_t x1,
             int64_t sx, int64_t sy, int64_t dx, int64_t dy, bool smooth) const {
    Bytes out = before;
    const int32_t n = std::max(PixelBytes(dst), 1);
    for (int32_t x = x0; x <= x1; ++x, sx += dx, sy += dy) {
      uint8_t px[4];
      if (Sample(sx, sy, smooth, px)) {
        for (int32_t c = 0; c < n; ++c) out[(size_t(y) * dst->width + x) * n + c] = px[c];
      }
    }
    return out;
  }

 private:
  bool InValid(int64_t x, int64_t y) const {
    return x >= valid_.x0 && x <= valid_.x1 && y >= valid_.bottom && y <= valid_.top;
  }
  bool Nearest(int64_t ix, int64_t iy, uint8_t* out) const {
    if (ix < 0 || ix >= src_->width || iy < 0 || iy >= src_->height) return false;
    if (src_->bitsPerPixel == 1) {
      *out = Bit(src_, int32_t(ix), int32_t(iy)) ? 1 : 0;
    } else {
      for (int32_t c = 0; c < PixelBytes(src_); ++c) out[c] = Px(src_, int32_t(ix), int32_t(iy))[c];
    }
    return true;
  }
  int Chan(int64_t x, int64_t y, int c) const {
    const uint8_t* p = Px(src_, int32_t(x), int32_t(y));
    return paletted_ ? PalEntries(src_->palette)[*p * 3 + c] : p[c];
  }

  const ImageHeader* src_;
  const ImageHeader* mask_;
  RectL valid_;
  bool paletted_;
  int channels_;
};

// The engine started around each test, and a default context in ctx_.
class XformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ImgEngineStart(), 1);
    ctx_.reset(CtxCreate());
    ASSERT_TRUE(ctx_);
  }
  void TearDown() override {
    ctx_.reset();
    ImgEngineStop();
  }
  CtxPtr ctx_;
};

// Runs a kernel over one span of row y of a destination over tiles.
inline int RunSpan(ImgXformKernelFn kernel, ImageHeader* dst, const ImageHeader* src, int32_t y,
                   int32_t x0, int32_t x1, int64_t sx, int64_t sy, int64_t dx, int64_t dy) {
  TileRec* row = dst->tileRows[y / dst->tileHeight];
  XformSpan span = {
      row,    int64_t{y - row->rect.bottom} * row->rowBytes, src, x0, x1, sx, sy, dx, dy, nullptr,
      nullptr};
  return kernel(&span);
}

}  // namespace xform_test
