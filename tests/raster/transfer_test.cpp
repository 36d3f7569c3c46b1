// Rectangle and channel transfer: reading rects clipped to the image, writing directly or through
// the compositor (and not into a header without pixels), interleaved pixel-and-mask buffers, one
// channel from a byte buffer, and the checked channel copies.
#include "raster/transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/composite/composite.h"
#include "tests/raster/convert/convert_fixture.h"

namespace {

using Transfer = ConvertTest;

// A tiled gray image with every sample at the one level, so a changed pixel stands out.
ImagePtr Grey(int32_t w, int32_t h, int level) {
  ImagePtr image = Tiled(IMG_GRAY8, w, h);
  Fill(image.get(), [level](int32_t, int32_t, int) { return level; });
  return image;
}

TEST_F(Transfer, ReadRectLeftOfABitImageStartsInsideTheByte) {
  ImagePtr bits = Strip(IMG_BITS1, 16, 1);
  Fill(bits.get(), [](int32_t x, int32_t, int) { return x % 2 == 0 || x == 3; });  // 1011 1010 ..
  uint8_t buffer[4] = {0, 0, 0, 0};
  // Eight pixels from x = -3 are columns -3 to 4, of which the first three lie outside the image.
  const ImgReadRequest read = {bits.get(), -3, 0, 8, 1, buffer};
  ASSERT_EQ(ImgReadRect(&read), 1);
  // Pixels 0..4 (1, 0, 1, 1, 1) land at bits 3..7; bits 0..2 of the byte stay.
  EXPECT_EQ(buffer[0], 0x17);
}

TEST_F(Transfer, ReadRectIsCutToTheImage) {
  ImagePtr grey = Grey(100, 50, 7);
  std::vector<uint8_t> buffer(12 * 10, 0xEE);  // rows of 10 bytes rounded to 12
  // Only columns 95 to 99 and rows 45 to 49 exist, so a 5 by 5 block lands at the buffer's start
  // while the row step stays 12.
  const ImgReadRequest read = {grey.get(), 95, 45, 10, 10, buffer.data()};
  ASSERT_EQ(ImgReadRect(&read), 1);
  for (int row = 0; row < 10; ++row) {
    for (int col = 0; col < 12; ++col) {
      EXPECT_EQ(buffer[size_t(row) * 12 + col], row < 5 && col < 5 ? 7 : 0xEE) << row << " " << col;
    }
  }
  // Below and left of the image: the buffer start moves by the rows and pixels left out.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  // Covers columns -2 to 1 and rows -3 to 0. Image row 0 is therefore buffer row 3, and image
  // column 0 is buffer column 2.
  const ImgReadRequest below = {grey.get(), -2, -3, 4, 4, buffer.data()};
  ASSERT_EQ(ImgReadRect(&below), 1);
  EXPECT_EQ(buffer[3 * 4 + 1], 0xEE);
  EXPECT_EQ(buffer[3 * 4 + 2], 7);
  const ImgReadRequest none = {grey.get(), 0, 0, 4, 4, nullptr};
  EXPECT_EQ(ImgReadRect(&none), 0);
}

TEST_F(Transfer, WriteRectTakesTheCompositorWhereTheImageIsRestricted) {
  ImagePtr grey = Grey(300, 200, 10);
  ImageHeader* mask = ImgCreate(IMG_MASK8, 300, 200, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ImgSetMask(nullptr, nullptr, grey.get(), mask, nullptr);  // all 0: nothing shows through
  const std::vector<uint8_t> buffer(8 * 4, 99);
  // A write that the mask holds back entirely still answers 1, so success does not mean that
  // pixels changed.
  ASSERT_EQ(ImgWriteRect(grey.get(), 20, 30, 8, 4, 8, buffer.data(), 0), 1);
  EXPECT_EQ(RowValues(grey.get(), 31)[21], 10);
  ASSERT_EQ(ImgWriteRect(grey.get(), 20, 30, 8, 4, 8, buffer.data(), COMP_IGNORE_MASK), 1);
  EXPECT_EQ(RowValues(grey.get(), 31)[21], 99);
  // The rect spans columns 20 to 27, so 28 is the first one past it.
  EXPECT_EQ(RowValues(grey.get(), 31)[28], 10);
  // Past the edge: through the compositor, which clips it.
  ASSERT_EQ(ImgWriteRect(grey.get(), 296, 198, 8, 4, 8, buffer.data(), COMP_PLAIN), 1);
  // Of the 8 by 4 rect only columns 296 to 299 and rows 198 to 199 exist; this is the last pixel
  // of both.
  EXPECT_EQ(RowValues(grey.get(), 199)[299], 99);
  // A negative origin is refused, not clipped as the far edges are, and so is a width of 0.
  EXPECT_EQ(ImgWriteRect(grey.get(), -1, 0, 8, 4, 8, buffer.data(), 0), 0);
  EXPECT_EQ(ImgWriteRect(grey.get(), 0, 0, 0, 4, 8, buffer.data(), 0), 0);
}

TEST_F(Transfer, AHeaderWithoutPixelsTakesNoWrite) {
  PalettePtr ramp(PalCreate(PAL_GRAY_RAMP, 256));
  // Rows of 24 bytes hold 8 RGB pixels, and are more than enough for 8 paletted ones of a byte
  // each.
  const std::vector<uint8_t> buffer(24 * 4, 99);
  for (ImageHeader* bare : {ImgWrapBuffer(IMG_RGB24, 8, 4, 0, 0, nullptr),
                            ImgWrapBufferPaletted(ramp.get(), 8, 4, 8, 1, 0, 0, nullptr)}) {
    ImagePtr image(bare);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(ImgWriteRect(bare, 0, 0, 8, 4, 24, buffer.data(), 0xC0000), 0) << bare->type;
  }
}

TEST_F(Transfer, WriteRectCopiesBitsAndNibblesAtTheirOffsets) {
  ImagePtr bits = Tiled(IMG_BITS1, 1000, 300);
  const uint8_t ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // Three columns from x = 767, across the tile edge at 768.
  ASSERT_EQ(ImgWriteRect(bits.get(), 767, 5, 3, 1, 4, ones, 0), 1);
  const std::vector<int> row = RowValues(bits.get(), 5);
  // The window starts at column 765, so the three ones at 767 to 769 are its entries 2 to 4.
  EXPECT_EQ((std::vector<int>(row.begin() + 765, row.begin() + 772)),
            (std::vector<int>{0, 0, 1, 1, 1, 0, 0}));
  PalettePtr std16(PalCreate(PAL_STD16, 0));
  ImagePtr nibbles = PalettedImage(std16.get(), 4, 9, 1, IMG_STORE_STRIP);
  const uint8_t packed[4] = {0x12, 0x34, 0, 0};
  // Starting at the odd column 3 puts each nibble in the other half of its byte. The width of 3
  // takes 1, 2 and 3 and leaves the packed 4 out.
  ASSERT_EQ(ImgWriteRect(nibbles.get(), 3, 0, 3, 1, 4, packed, 0), 1);
  EXPECT_EQ(RowValues(nibbles.get(), 0), (std::vector<int>{0, 0, 0, 1, 2, 3, 0, 0, 0}));
}

TEST_F(Transfer, PutChannelWritesOneChannelThroughTheMask) {
  ImagePtr rgb = Tiled(IMG_RGB24, 300, 80);
  Fill(rgb.get(), [](int32_t, int32_t, int k) { return 100 + k; });
  const std::vector<uint8_t> buffer(301 * 2, 200);
  const ImgChannelRequest red = {rgb.get(), 0, 0, 300, 2, 301, buffer.data(), 3};
  EXPECT_EQ(ImgPutChannel(&red), 0);  // RGB has channels 0..2
  // Starts one column left of the image: the first byte of each 301-byte row is dropped and the
  // other 300 fill the row. Unlike ImgWriteRect, a negative x is clipped here.
  const ImgChannelRequest green = {rgb.get(), -1, 0, 301, 2, 301, buffer.data(), 1};
  ASSERT_EQ(ImgPutChannel(&green), 1);
  const std::vector<int> v = Values(rgb.get());
  EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 3)), (std::vector<int>{100, 200, 102}));
  EXPECT_EQ(v[(300 * 2) * 3 + 1], 101);  // row 2 left as it was

  // A mask of 128: the channel becomes p(c, 127) + p(128, byte).
  ImageHeader* mask = ImgCreate(IMG_MASK8, 300, 80, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  Fill(mask, [](int32_t, int32_t, int) { return 128; });
  ImgSetMask(nullptr, nullptr, rgb.get(), mask, nullptr);
  const std::vector<uint8_t> zeros(300, 0);
  const ImgChannelRequest blue = {rgb.get(), 0, 10, 300, 1, 300, zeros.data(), 0};
  ASSERT_EQ(ImgPutChannel(&blue), 1);
  // Channel 0 of pixel (200, 10) held 100 and the new byte is 0, so only the old share remains:
  // 12827 / 255 = 50.
  EXPECT_EQ(Values(rgb.get())[(300 * 10 + 200) * 3], (100 * 127 + 127) / 255);
}

TEST_F(Transfer, InterleavedBuffersCarryTheMaskByte) {
  ImagePtr cmyk = Strip(IMG_CMYK32, 2, 2);
  // Pixel (0, 0) is 0, 0, 0, 255 and the others are 9, 9, 9, 255, so inversion shows in all four
  // channels.
  Fill(cmyk.get(), [](int32_t x, int32_t y, int k) {
    return x == 0 && y == 0 && k < 3 ? 0 : k == 3 ? 255 : 9;
  });
  ImagePtr mask = Strip(IMG_MASK8, 2, 2);
  // The four mask values 200 to 203 differ, so a swapped row or column would show.
  Fill(mask.get(), [](int32_t x, int32_t y, int) { return 200 + x + 2 * y; });
  const RectL all = {0, 1, 1, 0};
  // Each row is two pixels of five bytes, four of CMYK and one of mask.
  std::vector<uint8_t> buffer(2 * 10, 0xEE);
  ASSERT_EQ(ImgReadRectWithAlpha(buffer.data(), 10, 2, 0, 0, cmyk.get(), mask.get(), 0, 0, &all, 1),
            1);
  // Flipped: rows top-down, CMYK inverted; pixel (0, 0) is in the last buffer row.
  EXPECT_EQ((std::vector<uint8_t>(buffer.begin() + 10, buffer.begin() + 15)),
            (std::vector<uint8_t>{255, 255, 255, 0, 200}));

  // RGB flipped is red, green, blue; written back it is the same image.
  ImagePtr rgb = Strip(IMG_RGB24, 2, 2);
  // Pixel (0, 0) holds 0, 1, 2 in stored order, which the flipped read turns into 2, 1, 0 followed
  // by its mask byte.
  Fill(rgb.get(), [](int32_t x, int32_t y, int k) { return 10 * x + 20 * y + k; });
  std::vector<uint8_t> rgba(2 * 8);
  ASSERT_EQ(ImgReadRectWithAlpha(rgba.data(), 8, 2, 0, 0, rgb.get(), mask.get(), 0, 0, &all, 1), 1);
  EXPECT_EQ((std::vector<uint8_t>(rgba.begin() + 8, rgba.begin() + 12)),
            (std::vector<uint8_t>{2, 1, 0, 200}));
  ImagePtr back = Strip(IMG_RGB24, 2, 2);
  ImagePtr backMask = Strip(IMG_MASK8, 2, 2);
  // Writing with the same flip flag undoes both the row order and the channel order, so image and
  // mask come back as they were.
  ASSERT_EQ(
      ImgWriteRectWithAlpha(back.get(), &all, backMask.get(), rgba.data(), 8, 2, 0, 0, 0, 0, 1), 1);
  EXPECT_EQ(Values(back.get()), Values(rgb.get()));
  EXPECT_EQ(Values(backMask.get()), Values(mask.get()));

  // A mask placed at (1, 0) covers only column 1; 1-bit images have no interleaved form.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  ASSERT_EQ(ImgReadRectWithAlpha(buffer.data(), 10, 2, 0, 0, cmyk.get(), mask.get(), 1, 0, &all, 0),
            1);
  EXPECT_EQ(buffer[0], 0xEE);
  // Byte 9 is the mask byte of pixel (1, 0), which takes the mask's own column 0. Pixel (0, 0) has
  // no mask under it, so its bytes keep 0xEE.
  EXPECT_EQ(buffer[9], 200);
  ImagePtr bits = Strip(IMG_BITS1, 2, 2);
  EXPECT_EQ(ImgReadRectWithAlpha(buffer.data(), 10, 2, 0, 0, bits.get(), mask.get(), 0, 0, &all, 0),
            0);
}

TEST_F(Transfer, ChannelCopiesAreCheckedFirst) {
  ImagePtr rgb = Strip(IMG_RGB24, 4, 4);
  Fill(rgb.get(), [](int32_t x, int32_t, int k) { return 10 * k + x; });
  ImagePtr grey = Strip(IMG_GRAY8, 4, 4);
  ImagePtr bits = Strip(IMG_BITS1, 4, 4);
  // Three refusals: a 1-bit source, a rect from column 1 that runs past the 4-pixel width, and a
  // height of 5 in a 4-row image. These copies answer 0 where ImgReadRect would clip.
  EXPECT_EQ(ImgChannelToGray(nullptr, grey.get(), 0, 0, 4, 4, bits.get(), 0, 0, 0, 0), 0);
  EXPECT_EQ(ImgChannelToGray(nullptr, grey.get(), 1, 0, 4, 4, rgb.get(), 0, 0, 0, 0), 0);
  EXPECT_EQ(ImgGrayToChannel(nullptr, rgb.get(), 0, 0, 4, 5, grey.get(), 0, 0, 0, 0), 0);
  ASSERT_EQ(ImgChannelToGray(nullptr, grey.get(), 0, 0, 4, 4, rgb.get(), 0, 0, 2, 0), 1);
  EXPECT_EQ(RowValues(grey.get(), 0), (std::vector<int>{20, 21, 22, 23}));
  // Channel 0 held 0 to 3 across the row, so reading 20 to 23 there shows that channel 2 went
  // through the gray image into it.
  ASSERT_EQ(ImgGrayToChannel(nullptr, rgb.get(), 0, 0, 4, 4, grey.get(), 0, 0, 0, 0), 1);
  EXPECT_EQ(RowValues(rgb.get(), 0, 0), (std::vector<int>{20, 21, 22, 23}));
}

}  // namespace
