// Rect and box paints: the plain fill that turns covered tiles solid, the clip, the paths that go
// through the painter, and single pixels and mask records written through them.
#include "raster/painting/paint_rect.h"

#include <gtest/gtest.h>

#include <cstring>

#include "raster/image.h"
#include "raster/kernels/paint_tables.h"
#include "raster/palettes/palette.h"
#include "raster/painting/mask_stamp.h"
#include "raster/painting/pixel_paint.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

class PaintRectTiles : public CachedPaintTest {};

// Every pixel of the tile under a read lock equals `level`.
bool TileHolds(TileRec* tile, uint8_t level) {
  if (!TileLockForRead(tile)) return false;
  bool same = true;
  for (int32_t y = 0; y <= tile->rect.top - tile->rect.bottom; ++y) {
    for (int32_t x = 0; x <= tile->rect.x1 - tile->rect.x0; ++x) {
      same = same && tile->data[int64_t{y} * tile->rowBytes + x] == level;
    }
  }
  TileUnlock(tile);
  return same;
}

TEST_F(PaintRectTiles, AWholeImageMakesInteriorTilesSolid) {
  ImagePtr image = Tiled(IMG_GRAY8, 1000, 1000);
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  ASSERT_EQ(image->tilesAcross, 4);
  ASSERT_EQ(image->tilesDown, 4);
  RectL whole;
  RectOfImage(&whole, image.get());
  const ColorRec color = Gray(77);
  ASSERT_EQ(ImgPaintRect(ctx_, image.get(), &whole, &color), 1);
  int solid = 0;
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 4; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      const bool interior = r > 0 && r < 3 && c > 0 && c < 3;
      const ColorRec* held = TileSolidColor(tile);
      if (interior) {
        ASSERT_NE(held, nullptr) << r << "," << c;
        EXPECT_EQ(held->comp[0], 77);
        ++solid;
      } else {
        EXPECT_EQ(held, nullptr) << r << "," << c;
        EXPECT_TRUE(TileHolds(tile, 77)) << r << "," << c;
      }
    }
  }
  EXPECT_EQ(solid, 4);
}

TEST_F(PaintRectTiles, ALockedInteriorTileIsFilledInPlace) {
  ImagePtr image = Tiled(IMG_GRAY8, 1000, 1000);
  TileRec* held = &image->tileRows[1][1];
  ASSERT_EQ(TileLockForWrite(held), 1);
  RectL whole;
  RectOfImage(&whole, image.get());
  const ColorRec color = Gray(5);
  ASSERT_EQ(ImgPaintRect(ctx_, image.get(), &whole, &color), 1);
  EXPECT_EQ(TileSolidColor(held), nullptr);
  ASSERT_EQ(TileUnlock(held), 1);
  EXPECT_TRUE(TileHolds(held, 5));
  EXPECT_NE(TileSolidColor(&image->tileRows[2][2]), nullptr);
}

// A palette of 16 entries, entry i of grey level 16 * i.
PaletteRec* Sixteen() {
  PaletteRec* palette = PalCreate(PAL_GRAYS, 16);
  if (palette == nullptr) return nullptr;
  for (int i = 0; i < 16; ++i) std::memset(PalEntries(palette) + 3 * i, 16 * i, 3);
  return palette;
}

// The 4-bit pixel at (x, y): two a byte, the first in the high half.
int Nibble(const ImageHeader* image, int32_t x, int32_t y) {
  const uint8_t byte = *Px(image, x, y);
  return (x - ImgTileAt(image, x, y)->rect.x0) & 1 ? byte & 15 : byte >> 4;
}

// Tiles of 4-bit pixels covered whole are filled in place: a solid tile holds a byte a pixel.
TEST_F(PaintRectTiles, TilesOfFourBitPixelsCoveredWholeHoldTheIndexInEveryHalfByte) {
  PaletteRec* palette = Sixteen();
  ASSERT_NE(palette, nullptr);
  ImagePtr image(ImgCreatePaletted(palette, 1000, 1000, 4, 1, 0, 0, IMG_STORE_TILES, nullptr,
                                   nullptr));
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  RectL whole;
  RectOfImage(&whole, image.get());
  const ColorRec grey = Rgb(80, 80, 80);  // entry 5
  ASSERT_EQ(ImgPaintRect(ctx_, image.get(), &whole, &grey), 1);
  TileRec* inner = &image->tileRows[1][1];
  EXPECT_EQ(TileSolidColor(inner), nullptr);
  ASSERT_TRUE(TileLockForRead(inner));
  const int32_t width = inner->rect.x1 - inner->rect.x0 + 1;
  int other = 0;
  for (int32_t y = 0; y <= inner->rect.top - inner->rect.bottom; ++y)
    for (int32_t x = 0; x < width / 2; ++x) other += inner->data[int64_t{y} * inner->rowBytes + x] != 0x55;
  TileUnlock(inner);
  EXPECT_EQ(other, 0) << "bytes that are not two pixels of entry 5";
  EXPECT_EQ(Nibble(image.get(), 999, 999), 5);
  image.reset();
  PalFree(palette);
}

class PaintRect : public PaintTest {};

TEST_F(PaintRect, TheClipHoldsOnThePlainAndThePainterPaths) {
  for (int opacity : {255, 128}) {
    auto grid = Grid(IMG_GRAY8, 12, 8, 4, 4);
    const RectL clip = {2, 6, 9, 1};
    ImgSetClipRect(nullptr, grid->image(), &clip);
    CtxSetOpacity(ctx_, uint8_t(opacity));
    ASSERT_EQ(ImgPlainPaint(ctx_, grid->image()), opacity == 255);
    const RectL all = {-5, 20, 30, -5};
    const ColorRec color = Gray(180);
    ASSERT_EQ(ImgPaintRect(ctx_, grid->image(), &all, &color), 1);
    uint8_t inside = 0;
    PaintArgs args = {nullptr, 0, color};
    const KernelCoverage cov = {nullptr, nullptr, uint8_t(opacity)};
    ImgPaintTable(IMG_GRAY8, 8, 0)[opacity == 255 ? COV_NONE : COV_CONST](&args, 1, &inside,
                                                                          &cov);
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 12; ++x) {
        const bool in = x >= 2 && x <= 9 && y >= 1 && y <= 6;
        EXPECT_EQ(*Px(grid->image(), x, y), in ? inside : 0) << x << "," << y;
      }
    }
    // Nothing of the rect in the clip: nothing to do.
    const RectL away = {20, 30, 25, 25};
    EXPECT_EQ(ImgPaintRect(ctx_, grid->image(), &away, &color), 1);
  }
}

// A plain paint of 4-bit pixels keeps the other half of the bytes it starts and ends in, across
// tiles whose rows start at a whole byte.
TEST_F(PaintRect, FourBitPixelsArePaintedTwoAByteKeepingTheHalvesOutside) {
  PaletteRec* palette = Sixteen();
  ASSERT_NE(palette, nullptr);
  ImageHeader* header = ImgWrapBufferPaletted(palette, 11, 3, 4, 1, 0, 0, nullptr);
  GridImage grid(header, 4, 3);
  ASSERT_EQ(ImgPlainPaint(ctx_, header), 1);
  const RectL all = {0, 2, 10, 0};
  const ColorRec one = Rgb(16, 16, 16), five = Rgb(80, 80, 80);
  ASSERT_EQ(ImgPaintRect(ctx_, header, &all, &one), 1);
  // From an odd pixel of the first tile, through the second, to an even pixel of the third.
  const RectL part = {1, 1, 8, 0};
  ASSERT_EQ(ImgPaintRect(ctx_, header, &part, &five), 1);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 11; ++x) {
      const bool in = x >= 1 && x <= 8 && y <= 1;
      EXPECT_EQ(Nibble(header, x, y), in ? 5 : 1) << x << "," << y;
    }
  }
  PalFree(palette);
}

TEST_F(PaintRect, BoxesMapThroughTheContext) {
  auto grid = Grid(IMG_RGB24, 12, 8, 4, 4);
  CtxSetScale(ctx_, 2, 2, 1, 1);  // two device units a pixel
  const ColorRec color = Rgb(1, 2, 3);
  ASSERT_EQ(ImgPaintBox(ctx_, grid->image(), 4, 2, 6, 4, &color), 1);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const bool in = x >= 2 && x <= 4 && y >= 1 && y <= 2;
      EXPECT_EQ(Px(grid->image(), x, y)[2], in ? 1 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(ImgPaintBox(ctx_, grid->image(), 0, 0, 0, 3, &color), 1);
  EXPECT_EQ(Px(grid->image(), 0, 0)[2], 0);
  // Without a context the code reads as 25: nothing is painted.
  EXPECT_EQ(ImgPaintBox(nullptr, grid->image(), 0, 0, 2, 2, &color), 1);
  EXPECT_EQ(Px(grid->image(), 0, 0)[2], 0);
}

TEST_F(PaintRect, SinglePixelsThroughMaskAndRecord) {
  auto grid = Grid(IMG_GRAY8, 6, 2, 4, 2);
  auto mask = Grid(IMG_MASK8, 6, 2, 4, 2);
  FillBytes(mask->image(), 255);
  *Px(mask->image(), 1, 0) = 0;
  ImgSetMask(nullptr, nullptr, grid->image(), mask->image(), nullptr);
  const ColorRec color = Gray(150);
  EXPECT_EQ(ImgPutPixel(grid->image(), 1, 0, &color, 255, 0), 1);
  EXPECT_EQ(*Px(grid->image(), 1, 0), 0);  // under a mask byte of 0
  EXPECT_EQ(ImgPutPixel(grid->image(), 1, 0, &color, 255, 0x80000), 1);
  EXPECT_EQ(*Px(grid->image(), 1, 0), 150);  // the mask left out
  EXPECT_EQ(ImgPutPixel(grid->image(), -1, 0, &color, 255, 0), 0);
  EXPECT_EQ(ImgPutPixel(grid->image(), 6, 1, &color, 255, 0), 0);

  // The record is set everywhere but column 2: only its set pixels are painted.
  auto bits = Grid(IMG_BITS1, 6, 2, 8, 2);
  for (int32_t y = 0; y < 2; ++y) ImgTileAt(bits->image(), 0, y)->data[y * 4] = 0xDC;
  RecordPtr record(MaskRecFromBitImage(bits->image()));
  ImgSetTransparency(grid->image(), record.get());
  ctx_->currentPoint = {2, 1};
  EXPECT_EQ(CtxPaintPixel(ctx_, grid->image(), &color), 1);
  EXPECT_EQ(*Px(grid->image(), 2, 1), 0);
  EXPECT_EQ(CtxPaintPixelAt(ctx_, grid->image(), &color, 3, 1), 1);
  EXPECT_EQ(*Px(grid->image(), 3, 1), 150);
  EXPECT_EQ(CtxPaintPixel(nullptr, grid->image(), &color), 0);
  ImgSetTransparency(grid->image(), nullptr);
  ImgSetMask(nullptr, nullptr, grid->image(), nullptr, nullptr);
}

TEST_F(PaintRect, MaskRecordsStampTheirSetPixels) {
  auto grid = Grid(IMG_MASK8, 8, 4, 4, 4);
  FillBytes(grid->image(), 99);
  RecordPtr clear(MaskRecCreate(8, 4));
  MaskRecInvert(clear.get());
  ASSERT_EQ(ImgStampMaskRec(grid->image(), clear.get(), 0, 0, 8, 4, 200, 1), 1);
  EXPECT_EQ(Bytes(grid->image()), std::vector<uint8_t>(32, 0));
  RecordPtr set(MaskRecCreate(8, 4));
  ASSERT_EQ(ImgStampMaskRec(grid->image(), set.get(), 2, 1, 3, 2, 200, 0), 1);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const bool in = x >= 2 && x <= 4 && y >= 1 && y <= 2;
      EXPECT_EQ(*Px(grid->image(), x, y), in ? 200 : 0) << x << "," << y;
    }
  }
  // The image's own record comes back with its rect.
  RecordPtr own(MaskRecCreate(3, 3));
  ImgSetTransparency(grid->image(), own.get());
  const RectL ownAt = {4, 3, 6, 1};
  ImgSetTransparencyRect(nullptr, grid->image(), &ownAt);
  ASSERT_EQ(ImgStampMaskRec(grid->image(), set.get(), 0, 0, 8, 4, 7, 0), 1);
  EXPECT_EQ(ImgGetTransparency(grid->image()), own.get());
  EXPECT_TRUE(RectEqual(&grid->image()->transparencyRect, &ownAt));
  ImgSetTransparency(grid->image(), nullptr);

  auto bits = Grid(IMG_BITS1, 5, 2, 8, 2);
  ImgTileAt(bits->image(), 0, 1)->data[4] = 0x50;  // pixels 1 and 3 of row 1
  RecordPtr some(MaskRecFromBitImage(bits->image()));
  ImageHeader* made = ImgFromMaskRec(some.get(), 33);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->type, IMG_MASK8);
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 33, 0, 33, 0};
  EXPECT_EQ(Bytes(made), expected);
  ImgFree(made);
  EXPECT_EQ(ImgFromMaskRec(nullptr, 1), nullptr);
}

}  // namespace
}  // namespace painting_test
