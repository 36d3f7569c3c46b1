// Helpers for the compositing tests: owning pointers, pixel access in strips and grid images, and
// images filled from a function of the position.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/mask_rec.h"
#include "raster/tile.h"

struct ImageDeleter {
  void operator()(ImageHeader* image) const { ImgFree(image); }
};
using ImagePtr = std::unique_ptr<ImageHeader, ImageDeleter>;

struct RecordDeleter {
  void operator()(MaskRec* record) const { MaskRecFree(record); }
};
using RecordPtr = std::unique_ptr<MaskRec, RecordDeleter>;

struct CtxDeleter {
  void operator()(DrawContext* ctx) const { CtxFree(ctx); }
};
using CtxPtr = std::unique_ptr<DrawContext, CtxDeleter>;

inline ImagePtr MakeImage(int32_t type, int32_t width, int32_t height) {
  return ImagePtr(ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
}

// The first byte of pixel (x, y) of any image with pixels (8 bits and more).
inline uint8_t* Px(const ImageHeader* image, int32_t x, int32_t y) {
  TileRec* tile = ImgTileAt(image, x, y);
  return TilePixelAddress(image, tile, x - tile->rect.x0, y - tile->rect.bottom);
}

inline bool Bit(const ImageHeader* image, int32_t x, int32_t y) {
  const TileRec* tile = ImgTileAt(image, x, y);
  return *Px(image, x, y) & (0x80 >> ((x - tile->rect.x0) % 8));
}

inline void SetBit(ImageHeader* image, int32_t x, int32_t y, bool on) {
  const TileRec* tile = ImgTileAt(image, x, y);
  const int m = 0x80 >> ((x - tile->rect.x0) % 8);
  uint8_t* b = Px(image, x, y);
  *b = on ? uint8_t(*b | m) : uint8_t(*b & ~m);
}

// Every pixel's bytes from fn(x, y, bytes).
template <typename Fn>
void FillImage(ImageHeader* image, Fn fn) {
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) fn(x, y, Px(image, x, y));
  }
}

// The bytes of every pixel of an image, row by row from the bottom.
inline std::vector<uint8_t> BytesOf(const ImageHeader* image) {
  const int n = ImgBytesPerPixel(image->type);
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      const uint8_t* p = Px(image, x, y);
      out.insert(out.end(), p, p + n);
    }
  }
  return out;
}

#include <gtest/gtest.h>

#include "raster/kernels/engine.h"

// Starts the engine, so that its processor classification picks the kernels.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ImgEngineStart(), 1); }
  void TearDown() override { ImgEngineStop(); }
};

inline std::vector<uint8_t> GetBytes(const ImageHeader* image, int32_t x, int32_t y) {
  const uint8_t* p = Px(image, x, y);
  return std::vector<uint8_t>(p, p + ImgBytesPerPixel(image->type));
}
