// Brush dabs: single stamps through the image's transparency record and mask image with their
// kernels, the clip, colours given per stamp, and the tiles a dab holds between stamps.
#include "raster/painting/brush_dab.h"

#include <gtest/gtest.h>

#include "raster/kernels/paint_tables.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

// A dab is created for one image and one colour, stamped pixel by pixel, and then freed. Each
// stamp combines its level with the image's mask image, transparency record and clip, and a stamp
// that these rule out still returns 1, so the tests read the pixels to see what was painted. The
// last test follows the tile lock, which a dab keeps from one stamp to the next until it moves to
// another tile or is freed.
class Dab : public PaintTest {};

// Runs one kernel of the gray paint table on a single pixel of 0, the value the test image starts
// from, so the result is what a stamp with that kernel should leave.
uint8_t GrayKernel(int variant, const ColorRec& color, const uint8_t* row0, uint8_t level) {
  uint8_t pixel = 0;
  PaintArgs args = {nullptr, 0, color};
  const KernelCoverage cov = {row0, nullptr, level};
  ImgPaintTable(IMG_GRAY8, 8, 0)[variant](&args, 1, &pixel, &cov);
  return pixel;
}

TEST_F(Dab, LevelsAndMaskBytesChooseTheKernel) {
  auto grid = Grid(IMG_GRAY8, 8, 2, 4, 2);
  auto mask = Grid(IMG_MASK8, 8, 2, 4, 2);
  const uint8_t bytes[8] = {255, 255, 128, 128, 0, 0, 255, 255};
  for (int32_t x = 0; x < 8; ++x) *Px(mask->image(), x, 0) = bytes[x];
  ImgSetMask(nullptr, nullptr, grid->image(), mask->image(), nullptr);
  const ColorRec color = Gray(200);
  BrushDab* dab = ImgDabCreate(grid->image(), &color, 0);
  ASSERT_NE(dab, nullptr);
  // Levels alternate over pairs of equal mask bytes, so columns 0 to 3 meet each pairing of a full
  // or partial mask byte with a full or partial level. 256 has a low byte of 0 and paints nothing.
  const int32_t levels[8] = {255, 100, 255, 100, 255, 100, 256, 0};
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(ImgDabStamp(dab, x, 0, nullptr, levels[x]), 1);
  const uint8_t half = 128;
  const uint8_t expected[8] = {GrayKernel(COV_NONE, color, nullptr, 255),
                               GrayKernel(COV_CONST, color, nullptr, 100),
                               GrayKernel(COV_ROW, color, &half, 255),
                               GrayKernel(COV_ROW_CONST, color, &half, 100),
                               0, 0,   // mask byte 0
                               0, 0};  // level byte 0 (256 and 0)
  for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(*Px(grid->image(), x, 0), expected[x]) << x;
  ImgDabFree(dab);

  // With bit 19 the mask image is left out.
  BrushDab* plain = ImgDabCreate(grid->image(), &color, 0x80000);
  EXPECT_EQ(ImgDabStamp(plain, 4, 1, nullptr, 255), 1);
  EXPECT_EQ(*Px(grid->image(), 4, 1), 200);
  ImgDabFree(plain);
  // The mask is declared after the image and so is destroyed first; detaching it here keeps the
  // image from referring to it after that.
  ImgSetMask(nullptr, nullptr, grid->image(), nullptr, nullptr);
}

TEST_F(Dab, TransparencyRecordIsReadAtTheOffsetFromItsCorner) {
  auto grid = Grid(IMG_GRAY8, 12, 8, 4, 4);
  // A record whose set pixels are columns 0..1 of rows 0..2, placed at (5, 3).
  auto bits = Grid(IMG_BITS1, 6, 5, 8, 8);
  // 0xC0 sets the two leftmost bits of a row, and rows lie 4 bytes apart.
  for (int32_t y = 0; y <= 2; ++y) ImgTileAt(bits->image(), 0, y)->data[y * 4] = 0xC0;
  RecordPtr record(MaskRecFromBitImage(bits->image()));
  ASSERT_NE(record, nullptr);
  ImgSetTransparency(grid->image(), record.get());
  // The order is left, top, right, bottom, with top the larger y. The rectangle is 6 x 5, the size
  // of the record.
  const RectL at = {5, 7, 10, 3};
  ImgSetTransparencyRect(nullptr, grid->image(), &at);
  const ColorRec color = Gray(255);
  BrushDab* dab = ImgDabCreate(grid->image(), &color, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(ImgDabStamp(dab, x, y, nullptr, 255), 1);
  }
  ImgDabFree(dab);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      // Record columns 0 to 1 land on 5 to 6 and rows 0 to 2 on 3 to 5.
      const bool set = x >= 5 && x <= 6 && y >= 3 && y <= 5;
      EXPECT_EQ(*Px(grid->image(), x, y), set ? 255 : 0) << x << "," << y;
    }
  }
  // The record is detached before its owner, declared after the image, frees it.
  ImgSetTransparency(grid->image(), nullptr);
}

TEST_F(Dab, StampsOutsideTheImageOrClipAndColoursPerStamp) {
  auto grid = Grid(IMG_RGB24, 6, 4, 4, 2);
  // Columns 1 to 4 and rows 1 to 3 may be painted.
  const RectL clip = {1, 3, 4, 1};
  ImgSetClipRect(nullptr, grid->image(), &clip);
  const ColorRec red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
  BrushDab* dab = ImgDabCreate(grid->image(), &red, 0);
  EXPECT_EQ(ImgDabStamp(dab, -1, 0, nullptr, 255), 1);
  EXPECT_EQ(ImgDabStamp(dab, 6, 0, nullptr, 255), 1);
  EXPECT_EQ(ImgDabStamp(dab, 0, 2, nullptr, 255), 1);  // left of the clip
  EXPECT_EQ(ImgDabStamp(dab, 2, 2, nullptr, 255), 1);
  // The colour given here holds for this stamp only; the next one passes null and gets red again.
  EXPECT_EQ(ImgDabStamp(dab, 3, 2, &blue, 255), 1);
  EXPECT_EQ(ImgDabStamp(dab, 4, 2, nullptr, 255), 1);  // the dab's colour again
  ImgDabFree(dab);
  const uint8_t* p0 = Px(grid->image(), 0, 2);
  EXPECT_EQ(p0[0] | p0[1] | p0[2], 0);
  const uint8_t* p2 = Px(grid->image(), 2, 2);
  const uint8_t* p3 = Px(grid->image(), 3, 2);
  const uint8_t* p4 = Px(grid->image(), 4, 2);
  // Bytes run blue, green, red, so red shows in byte 2 and blue in byte 0.
  EXPECT_EQ(p2[2], 255);
  EXPECT_EQ(p3[0], 255);
  EXPECT_EQ(p3[2], 0);
  EXPECT_EQ(p4[2], 255);
  EXPECT_EQ(ImgDabStamp(nullptr, 0, 0, nullptr, 255), 0);
}

class DabTiles : public CachedPaintTest {};

TEST_F(DabTiles, StampsInOneTileLockItOnce) {
  ImagePtr image = Tiled(IMG_RGB24, 400, 300);
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  TileRec* first = ImgTileAt(image.get(), 0, 0);
  TileRec* second = ImgTileAt(image.get(), 200, 0);
  // The lock checks mean something only if column 200 falls in another tile.
  ASSERT_NE(first, second);
  const ColorRec color = Rgb(10, 20, 30);
  BrushDab* dab = ImgDabCreate(image.get(), &color, 0);
  ASSERT_NE(dab, nullptr);
  for (int32_t i = 0; i < 50; ++i) {
    // The level falls from 255 to 206 and never reaches 0, so each of the 50 stamps has something
    // to paint.
    ASSERT_EQ(ImgDabStamp(dab, i, i, nullptr, 255 - i), 1);
    EXPECT_EQ(first->lockCount, -1) << "stamp " << i;  // one write lock, held
  }
  ASSERT_EQ(ImgDabStamp(dab, 200, 0, nullptr, 255), 1);
  EXPECT_EQ(first->lockCount, 0);  // moving on gives the first tile back
  EXPECT_EQ(second->lockCount, -1);
  // Freeing the dab has to give back the tile it still holds, or the second tile would stay locked
  // for writing.
  ImgDabFree(dab);
  EXPECT_EQ(second->lockCount, 0);
  EXPECT_FALSE(TileIsLocked(first));
  EXPECT_FALSE(TileIsLocked(second));
}

}  // namespace
}  // namespace painting_test
