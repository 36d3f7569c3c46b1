// The two-colour checkerboard: cells and phases, clipping, every pixel format, and the blend
// through a mask image with its solid tiles.
#include "raster/fills/pattern.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/image_color.h"
#include "raster/kernels/kernel_math.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "tests/raster/fills/fills_fixture.h"

namespace fills_test {
namespace {

using painting_test::CachedPaintTest;
using painting_test::Tiled;

class Pattern : public PaintTest {};

// Two levels on either side of 128, so that in 1-bit images the first colour sets bits and the
// second clears them. Both also differ from the background values used below.
constexpr uint8_t kFirst = 200, kSecond = 40;

// The colour of the cell at column and row phases.
uint8_t Cell(uint32_t columnPhase, uint32_t rowPhase) {
  // Bit 3 of a phase flips every eight pixels, and the exclusive or of the two axes makes the
  // board: phases (8, 0) give the second colour, (0, 0) and (8, 8) the first.
  return ((columnPhase ^ rowPhase) & 8) ? kSecond : kFirst;
}

TEST_F(Pattern, SquaresOfEightFromThePhases) {
  ImagePtr image = Strip(IMG_GRAY8, 16, 16);
  const ColorRec first = Gray(kFirst), second = Gray(kSecond);
  ASSERT_EQ(ImgFillPattern(image.get(), 0, 0, 16, 16, 0, 0, &first, &second), 1);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      ASSERT_EQ(*Px(image.get(), x, y), (x < 8) == (y < 8) ? kFirst : kSecond) << x << "," << y;
    }
  }
  // Phase x 3 on six pixels: five first-colour pixels, then the second colour.
  ImagePtr row = Strip(IMG_GRAY8, 6, 1);
  // Column 5 has phase 3 + 5 = 8, where the second cell begins.
  ASSERT_EQ(ImgFillPattern(row.get(), 0, 0, 6, 1, 3, 0, &first, &second), 1);
  EXPECT_EQ(Bytes(row.get()), (std::vector<uint8_t>{200, 200, 200, 200, 200, 40}));
}

TEST_F(Pattern, ClippingKeepsThePhasesAtTheCutRect) {
  ImagePtr image = Strip(IMG_GRAY8, 30, 12);
  const ColorRec first = Gray(kFirst), second = Gray(kSecond);
  FillBytes(image.get(), 1);
  ASSERT_EQ(ImgFillPattern(image.get(), -5, -3, 20, 10, 5, 2, &first, &second), 1);
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 30; ++x) {
      const bool inside = x <= 14 && y <= 6;
      // The phases belong to the first pixel left after clipping, not to the corner asked for:
      // pixel (0, 0) has phase 5, not 5 + 5 = 10, which would already be the second colour. A
      // caller that scrolls has to allow for this.
      ASSERT_EQ(*Px(image.get(), x, y), inside ? Cell(5 + x, 2 + y) : 1) << x << "," << y;
    }
  }
  EXPECT_EQ(ImgFillPattern(image.get(), 40, 0, 5, 5, 0, 0, &first, &second), 1);
  // An empty or outlying rect is a success that paints nothing; only the null image gives 0.
  EXPECT_EQ(ImgFillPattern(image.get(), 0, 0, -5, 5, 0, 0, &first, &second), 1);
  EXPECT_EQ(ImgFillPattern(nullptr, 0, 0, 5, 5, 0, 0, &first, &second), 0);
}

TEST_F(Pattern, EveryFormatAcrossTiles) {
  const ColorRec first = Rgb(250, 120, 10), second = Rgb(5, 60, 230);
  struct Case {
    int32_t type;
    int bytes;
  };
  for (const Case c : {Case{IMG_RGB24, 3}, Case{IMG_CMYK32, 4}, Case{IMG_LAB24, 3}}) {
    auto grid = Grid(c.type, 45, 30, 16, 8);
    ImageHeader* image = grid->image();
    ColorRec a, b;
    // The expected bytes come from converting both colours to the image's own format once, so the
    // test holds whatever the channel order is.
    ClrToPixelColor(&a, image, &first);
    ClrToPixelColor(&b, image, &second);
    ASSERT_EQ(ImgFillPattern(image, 3, 2, 40, 27, 6, 1, &first, &second), 1);
    for (int32_t y = 2; y < 29; ++y) {
      for (int32_t x = 3; x < 43; ++x) {
        // Here the phases start at the rect's corner (3, 2). With a column phase of 6 the first
        // cell is only two pixels wide: x = 5 has phase 8.
        const bool useSecond = ((6 + x - 3) ^ (1 + y - 2)) & 8;
        const uint8_t* want = useSecond ? b.comp : a.comp;
        for (int k = 0; k < c.bytes; ++k) ASSERT_EQ(Px(image, x, y)[k], want[k]) << x << "," << y;
      }
    }
    // The pixels just left and right of the rect must stay untouched.
    EXPECT_EQ(Px(image, 2, 2)[0], 0);
    EXPECT_EQ(Px(image, 43, 28)[0], 0);
  }

  // Paletted pixels take the nearest entries' indices.
  PalettePtr palette(PalCreate(PAL_STD236, 236));
  ImagePtr paletted(ImgCreatePaletted(palette.get(), 20, 4, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr,
                                      nullptr));
  ASSERT_EQ(ImgFillPattern(paletted.get(), 0, 0, 20, 4, 0, 0, &first, &second), 1);
  const int near1 = PalNearestIndex(palette.get(), 250, 120, 10);
  const int near2 = PalNearestIndex(palette.get(), 5, 60, 230);
  EXPECT_EQ(*Px(paletted.get(), 0, 0), near1);
  EXPECT_EQ(*Px(paletted.get(), 8, 0), near2);
}

TEST_F(Pattern, OneBitRectsChangeOnlyTheirBits) {
  auto grid = Grid(IMG_BITS1, 40, 3, 32, 2);
  ImageHeader* image = grid->image();
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 40; ++x) SetBit(image, x, y, (x * 3 + y) % 5 == 0);
  }
  const ColorRec first = Gray(kFirst), second = Gray(kSecond);
  // Columns 3..12, and 28..35 across two tiles, each with a different phase.
  ASSERT_EQ(ImgFillPattern(image, 3, 0, 10, 3, 0, 0, &first, &second), 1);
  // Columns 28 to 35 cross the tile border at 32, so the phase has to carry on into the second
  // tile.
  ASSERT_EQ(ImgFillPattern(image, 28, 1, 8, 1, 13, 8, &first, &second), 1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      bool expected = (x * 3 + y) % 5 == 0;
      if (x >= 3 && x <= 12) expected = !((x - 3) & 8);  // first-colour cells are set
      // The row phase 8 swaps the colours, so here a bit is set where the column phase has bit 3:
      // column 28 has phase 13 and is set, column 31 has phase 16 and is clear.
      if (x >= 28 && x <= 35 && y == 1) expected = (13 + x - 28) & 8;
      ASSERT_EQ(Bit(image, x, y), expected) << x << "," << y;
    }
  }
  // Whole bytes from a byte's start.
  ImagePtr row = Strip(IMG_BITS1, 64, 1);
  ASSERT_EQ(ImgFillPattern(row.get(), 8, 0, 32, 1, 3, 0, &first, &second), 1);
  EXPECT_EQ(*Px(row.get(), 0, 0), 0x00);
  EXPECT_EQ(Px(row.get(), 0, 0)[1], 0xF8);  // 0xFF shifted left by 3
  // The second byte continues at phase 11: five pixels of the second colour, then three of the
  // first in the low bits. The leftmost pixel is the highest bit.
  EXPECT_EQ(Px(row.get(), 0, 0)[2], 0x07);
  // Pixel 40 is the first one past the rect, so this byte stays clear.
  EXPECT_EQ(Px(row.get(), 0, 0)[5], 0x00);
}

TEST_F(Pattern, ThroughAMaskTheOldPixelStaysByTheMaskByte) {
  ImagePtr image = Strip(IMG_GRAY8, 12, 4);
  FillBytes(image.get(), 90);
  ImagePtr mask = Strip(IMG_MASK8, 8, 4);
  for (int32_t y = 0; y < 4; ++y) {
    // The mask says how much of the old pixel is kept: 0 shows the pattern in full, 255 leaves the
    // image as it was, 128 mixes the two.
    for (int32_t x = 0; x < 8; ++x) *Px(mask.get(), x, y) = uint8_t(x < 3 ? 0 : x < 6 ? 255 : 128);
  }
  const RectL at = {2, 4, 9, 1};  // the mask's pixel (0, 0) on the image's (2, 1)
  const ColorRec first = Gray(kFirst), second = Gray(kSecond);
  ASSERT_EQ(ImgFillPatternMasked(image.get(), mask.get(), &at, 0, 0, 12, 4, 4, 0, &first, &second),
            1);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const int32_t mx = x - 2, my = y - 1;
      uint8_t expected = 90;
      // The pattern rect covers the whole image, but pixels outside the mask's rect are kept. The
      // mask's top row would fall on image row 4, which does not exist, and is cut off.
      if (mx >= 0 && mx < 8 && my >= 0 && my < 4) {
        const uint8_t cell = Cell(4 + x, y);  // phases from the image's origin
        const uint8_t m = *Px(mask.get(), mx, my);
        // The two weights, 255 - m and m, add up to 255. Each product is rounded by itself before
        // the sum, so computing the blend in one step could differ by a level.
        expected = uint8_t(KrnProduct(cell, 255 - m) + KrnProduct(m, 90));
        if (m == 0) { ASSERT_EQ(expected, cell); }
        if (m == 255) { ASSERT_EQ(expected, 90); }
        if (m == 128) { ASSERT_EQ(expected, KrnProduct(cell, 127) + KrnProduct(128, 90)); }
      }
      ASSERT_EQ(*Px(image.get(), x, y), expected) << x << "," << y;
    }
  }
  ImagePtr wide = Strip(IMG_RGB24, 8, 4);
  // A mask must be an 8-bit mask image; an RGB image is refused with 0.
  EXPECT_EQ(ImgFillPatternMasked(image.get(), wide.get(), nullptr, 0, 0, 4, 4, 0, 0, &first,
                                 &second),
            0);
}

TEST_F(Pattern, MaskedPalettedPixelsBlendTheirEntries) {
  PalettePtr palette(PalCreate(PAL_GRAY_RAMP, 256));
  ImagePtr image(ImgCreatePaletted(palette.get(), 8, 1, 8, 1, 0, 0, IMG_STORE_STRIP, nullptr,
                                   nullptr));
  FillBytes(image.get(), 100);
  ImagePtr mask = Strip(IMG_MASK8, 8, 1);
  FillBytes(mask.get(), 128);
  const ColorRec first = Gray(kFirst), second = Gray(kSecond);
  // Indices cannot be mixed directly: the old index stands for a colour, that colour is blended
  // with the cell's, and the result is turned back into an index.
  ASSERT_EQ(ImgFillPatternMasked(image.get(), mask.get(), nullptr, 0, 0, 8, 1, 0, 0, &first,
                                 &second),
            1);
  // The entries are the grey levels: the blend's level is its index.
  EXPECT_EQ(*Px(image.get(), 0, 0), KrnProduct(kFirst, 127) + KrnProduct(128, 100));
}

class PatternTiles : public CachedPaintTest {};

// The same mask is built twice, once with solid tiles and once with stored pixels, and both fills
// must agree byte for byte, so any shortcut for solid tiles cannot change the result.
TEST_F(PatternTiles, SolidZeroMaskTilesGiveThePerPixelResult) {
  const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  const ColorRec first = Gray(kFirst), second = Gray(kSecond);
  ImagePtr solidMask(
      ImgCreate(IMG_MASK8, 600, 300, 0, 0, IMG_STORE_TILES, &zero, nullptr));
  ASSERT_EQ(solidMask->storage, IMG_STORE_TILES);
  // Checks that the mask really has solid tiles; without them both fills would take the same path
  // and the comparison would prove nothing.
  ASSERT_NE(TileSolidColor(&solidMask->tileRows[0][0]), nullptr);
  // A solid tile of 255 among the zeros, and the same levels as pixels.
  const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  TileRec* tile = &solidMask->tileRows[1][1];
  ASSERT_EQ(TileSetSolid(tile, &full), 1);
  ImagePtr pixelMask = Strip(IMG_MASK8, 600, 300);
  // The tile's rect is inclusive on all sides, hence the <= in both loops.
  for (int32_t y = tile->rect.bottom; y <= tile->rect.top; ++y) {
    for (int32_t x = tile->rect.x0; x <= tile->rect.x1; ++x) *Px(pixelMask.get(), x, y) = 255;
  }
  // The mask is shifted by -7 and -5, so image pixel (x, y) lies under mask pixel (x + 7, y + 5)
  // and the tiles of mask and image do not line up.
  const RectL at = {-7, 300 - 1 - 5, 600 - 1 - 7, -5};  // a bottom row off the tile grid
  ImagePtr a = Tiled(IMG_GRAY8, 500, 280), b = Tiled(IMG_GRAY8, 500, 280);
  ASSERT_EQ(ImgFillPatternMasked(a.get(), solidMask.get(), &at, 0, 0, 500, 280, 3, 9, &first,
                                 &second),
            1);
  ASSERT_EQ(ImgFillPatternMasked(b.get(), pixelMask.get(), &at, 0, 0, 500, 280, 3, 9, &first,
                                 &second),
            1);
  EXPECT_EQ(Bytes(a.get()), Bytes(b.get()));
  // Image pixel (300, 270) lies under mask pixel (307, 275), where 255 keeps the old 0.
  EXPECT_EQ(*Px(a.get(), 300, 270), 0);  // under the tile of 255
  EXPECT_EQ(*Px(a.get(), 0, 0), Cell(3, 9));
  // Far from the origin the phases must still count from the rect's corner, across several tiles:
  // 502 and 209 differ in their low bits but not in bit 3, so this is the first colour.
  EXPECT_EQ(*Px(a.get(), 499, 200), Cell(3 + 499, 9 + 200));
}

}  // namespace
}  // namespace fills_test
