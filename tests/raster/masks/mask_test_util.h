// Helpers of the mask tests: 8-bit images of any storage read and written whole through the
// rect transfer, so that tiled images need no lock handling in the tests.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/composite/composite.h"
#include "raster/transfer.h"
#include "tests/raster/raster_test_util.h"

namespace mask_test {

inline ImagePtr Mask(int32_t width, int32_t height, int32_t storage = IMG_STORE_TILES) {
  return ImagePtr(ImgCreate(IMG_MASK8, width, height, 0, 0, storage, nullptr, nullptr));
}

// The levels of an 8-bit image, row by row from the bottom, without row padding.
inline std::vector<uint8_t> Levels(ImageHeader* image) {
  const int32_t stride = int32_t(ImgRowBytesFor(image->width, 8));
  std::vector<uint8_t> rows(size_t(stride) * image->height);
  ImgReadRequest request = {image, 0, 0, image->width, image->height, rows.data()};
  EXPECT_EQ(ImgReadRect(&request), 1);
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < image->height; ++y) {
    out.insert(out.end(), rows.begin() + y * stride, rows.begin() + y * stride + image->width);
  }
  return out;
}

// Every level from fn(x, y), written past any mask or record.
template <typename Fn>
void SetLevels(ImageHeader* image, Fn fn) {
  std::vector<uint8_t> row(size_t(image->width));
  for (int32_t y = 0; y < image->height; ++y) {
    for (int32_t x = 0; x < image->width; ++x) row[size_t(x)] = uint8_t(fn(x, y));
    ASSERT_EQ(ImgWriteRect(image, 0, y, image->width, 1, image->width, row.data(), COMP_PLAIN), 1);
  }
}

}  // namespace mask_test
