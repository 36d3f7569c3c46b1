// Helpers for the painting tests: the engine started around each test, owning pointers, images
// of small tiles (or one strip), pixel access and colours.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "color/color_rec.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/runs/mask_rec.h"
#include "tests/raster/grid_image.h"
#include "tests/raster/raster_test_util.h"

namespace painting_test {

// The engine started, and a default context (code 0, opacity 255, 1:1) in ctx_.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ImgEngineStart(), 1);
    ctx_ = CtxCreate();
    ASSERT_NE(ctx_, nullptr);
  }
  void TearDown() override {
    CtxFree(ctx_);
    ImgEngineStop();
  }
  DrawContext* ctx_ = nullptr;
};

// An image of `type` over a grid of tiles of the given size, zeroed.
inline std::unique_ptr<GridImage> Grid(int32_t type, int32_t width, int32_t height,
                                       int32_t tileWidth, int32_t tileHeight) {
  return std::make_unique<GridImage>(ImgWrapBuffer(type, width, height, 0, 0, nullptr),
                                     tileWidth, tileHeight);
}

// The first bytes of every pixel, row by row from the bottom.
inline std::vector<uint8_t> Bytes(const ImageHeader* image) {
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) out.push_back(*Px(image, x, y));
  }
  return out;
}

inline void FillBytes(ImageHeader* image, uint8_t value) {
  const int n = ImgBytesPerPixel(image->type);
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) {
      for (int k = 0; k < n; ++k) Px(image, x, y)[k] = value;
    }
  }
}

inline ColorRec Gray(int level) {
  return {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {uint8_t(level), 0, 0, 0}};
}
inline ColorRec Rgb(int red, int green, int blue) {
  return {CLR_RGB, CLR_KIND_PLAIN, nullptr, {uint8_t(blue), uint8_t(green), uint8_t(red), 0}};
}

}  // namespace painting_test

#include <cstdlib>
#include <filesystem>
#include <string>

#include "raster/cache/tile_cache.h"

namespace painting_test {

// PaintTest with the tile cache running over a scratch swap folder, so that images made with
// tile storage have tiles with cache entries: lock counts, solid tiles.
class CachedPaintTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    ASSERT_TRUE(cache_.Start("paint"));
  }
  void TearDown() override {
    cache_.Stop();
    PaintTest::TearDown();
  }
  ScratchTileCache cache_;
};

inline ImagePtr Tiled(int32_t type, int32_t width, int32_t height) {
  return ImagePtr(ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
}

}  // namespace painting_test
