// One-bit patterns drawn in two colours: the bits' order, the rows turned upright, the pixel
// forms and the patterns refused.
#include "raster/fills/bit_pattern.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

class BitPattern : public PaintTest {};

// A 10 x 2 pattern in rows of 2 bytes: top row 1000 0000 01, bottom row 0111 1111 10.
const uint8_t kBits[] = {0x80, 0x40, 0x7F, 0x80};

TEST_F(BitPattern, BitsTakeTheirColoursWithTheTopRowLast) {
  const ColorRec zero = Gray(10), one = Gray(250);
  ImagePtr image(ImgBitPatternImage(IMG_GRAY8, kBits, 10, 2, 2, &zero, &one));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 10);
  EXPECT_EQ(image->height, 2);
  // Rows from the bottom: the pattern's second row, then its first.
  EXPECT_EQ(Bytes(image.get()),
            (std::vector<uint8_t>{10, 250, 250, 250, 250, 250, 250, 250, 250, 10,  //
                                  250, 10, 10, 10, 10, 10, 10, 10, 10, 250}));
}

TEST_F(BitPattern, EveryPixelFormTakesTheColoursWhole) {
  const ColorRec zero = Rgb(1, 2, 3), one = Rgb(200, 100, 50);
  ImagePtr rgb(ImgBitPatternImage(IMG_RGB24, kBits, 10, 2, 2, &zero, &one));
  ASSERT_NE(rgb, nullptr);
  const uint8_t* top = Px(rgb.get(), 0, 1);
  EXPECT_EQ(std::vector<uint8_t>(top, top + 6), (std::vector<uint8_t>{50, 100, 200, 3, 2, 1}));
  const ColorRec cyan = {CLR_CMYK, CLR_KIND_PLAIN, nullptr, {255, 0, 0, 0}};
  const ColorRec black = {CLR_CMYK, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 255}};
  ImagePtr cmyk(ImgBitPatternImage(IMG_CMYK32, kBits, 10, 2, 2, &cyan, &black));
  ASSERT_NE(cmyk, nullptr);
  const uint8_t* bottom = Px(cmyk.get(), 0, 0);
  EXPECT_EQ(std::vector<uint8_t>(bottom, bottom + 8),
            (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 0, 255}));
}

TEST_F(BitPattern, PatternsWithoutRoomOrPixelFormAreRefused) {
  const ColorRec zero = Gray(0), one = Gray(255);
  EXPECT_EQ(ImgBitPatternImage(IMG_GRAY8, kBits, 17, 2, 2, &zero, &one), nullptr);  // short rows
  EXPECT_EQ(ImgBitPatternImage(IMG_GRAY8, kBits, 0, 2, 2, &zero, &one), nullptr);
  EXPECT_EQ(ImgBitPatternImage(IMG_GRAY8, nullptr, 8, 2, 2, &zero, &one), nullptr);
  EXPECT_EQ(ImgBitPatternImage(IMG_GRAY8, kBits, 8, 2, 2, nullptr, &one), nullptr);
  EXPECT_EQ(ImgBitPatternImage(IMG_BITS1, kBits, 8, 2, 2, &zero, &one), nullptr);
}

}  // namespace
}  // namespace fills_test
