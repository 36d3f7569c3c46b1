// Helpers for the compositing tests: tiled images, images filled from a function of the
// position, their bytes, and the engine started around a test.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/raster/raster_test_util.h"

inline ImagePtr MakeImage(int32_t type, int32_t width, int32_t height) {
  return ImagePtr(ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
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
