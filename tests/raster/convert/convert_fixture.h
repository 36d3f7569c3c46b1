// Helpers for the conversion tests: the engine and the tile cache started around a test (so that
// images of more than half a page get tiles), images filled from a function of the position, a
// context with a dither mode, and the bits, bytes and indices of images.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/draw_context.h"
#include "raster/kernels/engine.h"
#include "raster/palettes/palette.h"
#include "tests/raster/raster_test_util.h"

class ConvertTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ImgEngineStart(), 1);
    ASSERT_TRUE(cache_.Start("convert"));
  }
  void TearDown() override {
    cache_.Stop();
    ImgEngineStop();
  }
  ScratchTileCache cache_;
};

inline ImagePtr Tiled(int32_t type, int32_t width, int32_t height) {
  return ImagePtr(ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
}

inline ImagePtr Strip(int32_t type, int32_t width, int32_t height) {
  return ImagePtr(ImgCreate(type, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
}

inline ImagePtr PalettedImage(PaletteRec* palette, int32_t bits, int32_t width, int32_t height,
                              int32_t storage = IMG_STORE_TILES) {
  return ImagePtr(
      ImgCreatePaletted(palette, width, height, bits, 1, 0, 0, storage, nullptr, nullptr));
}

inline CtxPtr Context(int32_t ditherMode) {
  CtxPtr ctx(CtxCreate());
  CtxSetDitherMode(ctx.get(), ditherMode);
  return ctx;
}

// Pixel values of a locked tile: a byte of 8-bit and larger pixels, a bit, or a nibble.
inline int TileValue(const ImageHeader* image, const TileRec* tile, int32_t x, int32_t y,
                     int byte) {
  const int32_t at = x - tile->rect.x0;
  const uint8_t* row = TileRowAddress(tile, y);
  switch (image->bitsPerPixel) {
    case 1:
      return row[at / 8] >> (7 - at % 8) & 1;
    case 4:
      return at % 2 ? row[at / 2] & 0x0F : row[at / 2] >> 4;
    default:
      return row[int64_t{at} * (image->bitsPerPixel / 8) + byte];
  }
}

inline void SetTileValue(const ImageHeader* image, TileRec* tile, int32_t x, int32_t y, int byte,
                         int value) {
  const int32_t at = x - tile->rect.x0;
  uint8_t* row = TileRowAddress(tile, y);
  switch (image->bitsPerPixel) {
    case 1: {
      const uint8_t m = uint8_t(0x80 >> at % 8);
      row[at / 8] = value ? uint8_t(row[at / 8] | m) : uint8_t(row[at / 8] & ~m);
      break;
    }
    case 4: {
      uint8_t& b = row[at / 2];
      b = at % 2 ? uint8_t((b & 0xF0) | (value & 0x0F)) : uint8_t((b & 0x0F) | value << 4);
      break;
    }
    default:
      row[int64_t{at} * (image->bitsPerPixel / 8) + byte] = uint8_t(value);
  }
}

inline int BytesPerValue(const ImageHeader* image) { return std::max(1, image->bitsPerPixel / 8); }

// Every byte (bit, nibble) of every pixel from fn(x, y, byte), tile by tile under write locks.
template <typename Fn>
void Fill(ImageHeader* image, Fn fn) {
  const RectL all = {0, image->height - 1, image->width - 1, 0};
  TileIter iter;
  for (TileRec* t = TileIterFirst(&iter, image, &all, 0); t; t = TileIterNext(&iter)) {
    for (int32_t y = t->rect.bottom; y <= t->rect.top; ++y) {
      for (int32_t x = t->rect.x0; x <= t->rect.x1; ++x) {
        for (int k = 0; k < BytesPerValue(image); ++k) SetTileValue(image, t, x, y, k, fn(x, y, k));
      }
    }
  }
  ASSERT_EQ(TileIterEnd(&iter), 1);
}

// The values of every pixel (all bytes), row by row from the bottom.
inline std::vector<int> Values(const ImageHeader* image) {
  const int n = BytesPerValue(image);
  std::vector<int> out(size_t(image->width) * image->height * n);
  const RectL all = {0, image->height - 1, image->width - 1, 0};
  TileIter iter;
  for (TileRec* t = TileIterFirst(&iter, const_cast<ImageHeader*>(image), &all, 1); t;
       t = TileIterNext(&iter)) {
    for (int32_t y = t->rect.bottom; y <= t->rect.top; ++y) {
      for (int32_t x = t->rect.x0; x <= t->rect.x1; ++x) {
        for (int k = 0; k < n; ++k) {
          out[(size_t(y) * image->width + x) * n + k] = TileValue(image, t, x, y, k);
        }
      }
    }
  }
  EXPECT_EQ(TileIterEnd(&iter), 1);
  return out;
}

// The values of one row (one byte of each pixel).
inline std::vector<int> RowValues(const ImageHeader* image, int32_t y, int byte = 0) {
  const std::vector<int> all = Values(image);
  const int n = BytesPerValue(image);
  std::vector<int> out;
  for (int32_t x = 0; x < image->width; ++x)
    out.push_back(all[(size_t(y) * image->width + x) * n + byte]);
  return out;
}
