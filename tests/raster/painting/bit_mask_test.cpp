// Painting through a 1-bit image whose bit rect reaches beyond it: only pixels under set bits
// change.
#include <gtest/gtest.h>

#include "raster/painting/paint_region.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

using BitMask = ShapeTest;

TEST_F(BitMask, BitsBeyondTheBitImageAreClear) {
  struct Case {
    int32_t bx, by;  // the 20 x 20 bit rect's corner in the 10 x 10 bit image
    bool set;        // the bit image's bits
  };
  const Case cases[] = {{-5, -5, true}, {5, 5, true}, {30, 30, true}, {-5, -5, false}};
  for (const Case& c : cases) {
    auto bits = Grid(IMG_BITS1, 10, 10, 16, 16);
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 10; ++x) SetBit(bits->image(), x, y, c.set);
    }
    auto image = Grid(IMG_GRAY8, 40, 40, 16, 16);
    const ColorRec white = Gray(255);
    ASSERT_EQ(ImgPaintBitMask(ctx_, image->image(), 10, 10, 20, 20, bits->image(), c.bx, c.by,
                              &white, 0),
              1);
    // Rect pixel (i, j) lies over bit (bx + i, by + j).
    Pixels expected;
    for (int32_t j = 0; j < 20 && c.set; ++j) {
      for (int32_t i = 0; i < 20; ++i) {
        const int32_t x = c.bx + i, y = c.by + j;
        if (x >= 0 && x < 10 && y >= 0 && y < 10) expected.insert({10 + i, 10 + j});
      }
    }
    EXPECT_EQ(Painted(image->image()), expected) << c.bx << "," << c.by << " " << c.set;
  }
}

}  // namespace
}  // namespace shapes_test
