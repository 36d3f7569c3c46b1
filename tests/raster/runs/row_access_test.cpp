// Reading rects of images into buffers across tiles, and images made like another.
#include "raster/runs/row_access.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "tests/raster/runs/grid_bits.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(RowAccess, BytesAcrossTilesFromRowYUp) {
  GridImage img(ImgWrapBuffer(IMG_GRAY8, 10, 7, 0, 0, nullptr), 4, 3);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 10; ++x) *img.at(x, y) = uint8_t(16 * y + x);
  }
  // A 6 x 4 rect from (2, 1) with a stride of 8; the rest of each buffer row stays.
  Bytes buffer(4 * 8, 0xEE);
  ASSERT_EQ(ImgReadRectBytes(img.image(), 2, 1, 6, 4, 8, buffer.data()), 1);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(buffer[8 * r + c], c < 6 ? 16 * (1 + r) + 2 + c : 0xEE) << r << "," << c;
    }
  }
  // Outside the image (and its clip rect) the buffer is left alone.
  Bytes edge(2 * 4, 0xEE);
  ASSERT_EQ(ImgReadRectBytes(img.image(), 8, 6, 4, 2, 4, edge.data()), 1);
  EXPECT_EQ(edge, (Bytes{16 * 6 + 8, 16 * 6 + 9, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(ImgReadRectRgb(img.image(), 0, 0, 1, 1, 4, edge.data()), 0);  // not 24-bit
}

TEST(RowAccess, BitsFromAnOffset) {
  GridImage img(ImgWrapBuffer(IMG_BITS1, 20, 2, 0, 0, nullptr), 12, 2);
  for (int x = 0; x < 20; ++x) SetGridBit(img, x, 1, x % 3 == 0);
  uint8_t row[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // Pixels 9..17 of row 1 (across the tile edge at 12) from bit 5 of the buffer.
  ASSERT_EQ(ImgReadRectBits(img.image(), 9, 1, 9, 1, 4, 5, row), 1);
  for (int i = 0; i < 32; ++i) {
    const bool bit = row[i / 8] & (0x80 >> (i % 8));
    EXPECT_EQ(bit, i >= 5 && i < 14 ? (9 + i - 5) % 3 == 0 : true) << i;
  }
}

TEST(RowAccess, PalettedDepths) {
  PaletteRec* palette = PalCreate(PAL_STD16, 0);
  uint8_t pixels[4] = {0x12, 0x34, 0, 0};
  ImageHeader* four = ImgWrapBufferPaletted(palette, 4, 1, 4, 1, 0, 0, pixels);
  uint8_t out[3] = {0xFF, 0xFF, 0xFF};
  ASSERT_EQ(ImgReadRectPaletted(four, 1, 0, 3, 1, 3, 1, out), 1);  // nibbles 2, 3, 4 from nibble 1
  EXPECT_EQ(Bytes(out, out + 3), (Bytes{0xF2, 0x34, 0xFF}));
  ImgFree(four);

  ImageHeader* two = ImgWrapBufferPaletted(palette, 4, 1, 2, 1, 0, 0, pixels);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(ImgReadRectPaletted(two, 0, 0, 4, 1, 4, 0, out), 0);
  ImgFree(two);

  ImageHeader* source = ImgWrapBufferPaletted(palette, 4, 1, 4, 1, 7, 9, pixels);
  ImageHeader* like = ImgCreateLike(source, 30, 20);
  ASSERT_NE(like, nullptr);
  EXPECT_EQ(like->type, IMG_PALETTED);
  EXPECT_EQ(like->bitsPerPixel, 4);
  EXPECT_EQ(like->palette, palette);
  EXPECT_EQ(like->resolutionY, 9);
  EXPECT_EQ(like->width, 30);
  EXPECT_EQ(ImgFreeLike(like), 1);
  ImgFree(source);
  PalFree(palette);
}

}  // namespace
