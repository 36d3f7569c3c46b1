// The fixture of the transform tests that run under a small tile cache, with the picture they
// map: blocks of random colour, and the check that a mapping left no tile locked.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "tests/raster/cache/cache_fixture.h"

class XformUnderSmallCache : public CacheTest {
 protected:
  void SetUp() override { ASSERT_EQ(ImgEngineStart(), 1); }
  void TearDown() override {
    CacheTest::TearDown();
    ImgEngineStop();
  }
};

// B, G, R rows of `stride` bytes: blocks of 16 x 16 pixels of one colour each.
inline std::vector<uint8_t> BlockColours(int32_t w, int32_t h, int32_t stride) {
  std::vector<uint8_t> pixels(size_t(stride) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        pixels[size_t(y) * stride + x * 3 + c] =
            uint8_t(((x / 16) * 2654435761u ^ (y / 16) * 40503u ^ c * 977u) >> 7);
  return pixels;
}

// Every pixel of a 24-bit image, rows of whole 4-byte groups from the bottom.
inline std::vector<uint8_t> ReadRgb(ImageHeader* image) {
  std::vector<uint8_t> out(size_t(ImgRowBytesFor(image->width, 24)) * image->height);
  ImgReadRequest request = {image, 0, 0, image->width, image->height, out.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  return out;
}

inline void ExpectNoTileLocked(const ImageHeader* image) {
  for (int32_t r = 0; r < image->tilesDown; ++r)
    for (int32_t c = 0; c < image->tilesAcross; ++c)
      EXPECT_FALSE(TileIsLocked(&image->tileRows[r][c])) << r << " " << c;
}
