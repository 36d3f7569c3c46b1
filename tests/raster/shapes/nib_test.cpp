// Brush nibs and stroke brushes: the levels a nib rises through from its edge to its centre, the
// values that make no nib, the dab image of a stamp (copy, shift, texture, density, a dab too
// small), stamping a nib, tinting through a mask, and the shapes of stroke brushes.
#include "raster/nib.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/nib_dab.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/shapes/ellipse.h"
#include "raster/stroke_brush.h"
#include "raster/transforms/rotate.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

using Nib = ShapeTest;

struct NibFree {
  void operator()(NibRec* nib) const { ImgNibFree(nib); }
};
using NibPtr = std::unique_ptr<NibRec, NibFree>;

NibPtr MakeNib(int32_t size, int32_t shape, int32_t hardness, int32_t density, int32_t profile) {
  const ColorRec red = painting_test::Rgb(255, 0, 0);
  return NibPtr(ImgNibCreate(size, shape, 100, 0, hardness, density, profile, &red, nullptr));
}

// The nib's levels along its middle row, from the left edge to the centre.
std::vector<int> HalfRow(const NibRec* nib) {
  std::vector<int> out;
  for (int32_t x = 0; x <= nib->size / 2; ++x) out.push_back(Level(nib->nibImage, x, nib->size / 2));
  return out;
}

TEST_F(Nib, LevelsRiseFromTheEdgeToTheCentre) {
  // Size 1: one pixel of the low level (hardness 50 of density 100: 255 - 128 = 127 below).
  NibPtr one = MakeNib(1, NIB_ROUND, 50, 100, NIB_LINEAR);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->nibImage->width, 1);
  EXPECT_EQ(Level(one->nibImage, 0, 0), 127);
  // Full hardness: flat at the density's level, over the whole disc.
  NibPtr flat = MakeNib(15, NIB_ROUND, 100, 100, NIB_QUADRATIC);
  ASSERT_TRUE(flat);
  for (int v : HalfRow(flat.get())) EXPECT_EQ(v, 255);
  EXPECT_EQ(Level(flat->nibImage, 0, 0), 0);  // the corner lies outside the disc
  // Hardness 0: 0 at the edge, rising without falling toward the centre, in every profile.
  for (int32_t profile : {NIB_LINEAR, NIB_QUADRATIC_FALLBACK, NIB_QUADRATIC}) {
    NibPtr soft = MakeNib(21, NIB_ROUND, 0, 100, profile);
    ASSERT_TRUE(soft) << profile;
    const std::vector<int> row = HalfRow(soft.get());
    EXPECT_EQ(row.front(), 0) << profile;
    EXPECT_GT(row.back(), 150) << profile;
    for (size_t i = 1; i < row.size(); ++i) EXPECT_GE(row[i], row[i - 1]) << profile;
  }
  // A square nib fills its corners.
  NibPtr square = MakeNib(9, NIB_SQUARE, 100, 60, NIB_LINEAR);
  ASSERT_TRUE(square);
  EXPECT_EQ(Level(square->nibImage, 0, 0), 153);
  EXPECT_EQ(Level(square->nibImage, 8, 8), 153);
}

TEST_F(Nib, ProfileTwoKeepsItsLastLevelPerNib) {
  // The fallback level of profile 2 belongs to one rendering: nibs rendered in either order are
  // the same.
  NibPtr a1 = MakeNib(31, NIB_ROUND, 0, 100, NIB_QUADRATIC_FALLBACK);
  NibPtr b1 = MakeNib(12, NIB_ROUND, 40, 70, NIB_QUADRATIC_FALLBACK);
  NibPtr b2 = MakeNib(12, NIB_ROUND, 40, 70, NIB_QUADRATIC_FALLBACK);
  NibPtr a2 = MakeNib(31, NIB_ROUND, 0, 100, NIB_QUADRATIC_FALLBACK);
  ASSERT_TRUE(a1 && a2 && b1 && b2);
  EXPECT_EQ(painting_test::Bytes(a1->nibImage), painting_test::Bytes(a2->nibImage));
  EXPECT_EQ(painting_test::Bytes(b1->nibImage), painting_test::Bytes(b2->nibImage));
  // Past the high level it falls back to the linear level, never below what it gave before.
  int32_t last = 0;
  std::vector<int> levels;
  for (int i = 0; i < 10; ++i) levels.push_back(ImgNibProfile(2, 200, 0, i, 10, &last));
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_GE(levels[i], levels[i - 1]);
  EXPECT_LE(levels.back(), 200);
}

TEST_F(Nib, ValuesWithoutANibAreRefused) {
  const ColorRec red = painting_test::Rgb(255, 0, 0);
  EXPECT_EQ(ImgNibCreate(0, NIB_ROUND, 100, 0, 50, 100, 1, &red, nullptr), nullptr);
  EXPECT_EQ(ImgNibCreate(9, NIB_ROUND, 100, 0, 50, 100, 0, &red, nullptr), nullptr);
  EXPECT_EQ(ImgNibCreate(9, NIB_ROUND, 100, 0, 50, 100, 4, &red, nullptr), nullptr);
  EXPECT_EQ(ImgNibCreate(9, NIB_IMAGE, 100, 0, 50, 100, 1, &red, nullptr), nullptr);
  EXPECT_EQ(ImgNibCreate(9, 3, 100, 0, 50, 100, 1, &red, nullptr), nullptr);
}

TEST_F(Nib, ATurnedNibIsTheUnturnedOneRotated) {
  const ColorRec red = painting_test::Rgb(255, 0, 0);
  NibPtr flat(ImgNibCreate(15, NIB_ROUND, 50, 0, 0, 100, NIB_LINEAR, &red, nullptr));
  NibPtr turned(ImgNibCreate(15, NIB_ROUND, 50, 30, 0, 100, NIB_LINEAR, &red, nullptr));
  ASSERT_TRUE(flat && turned);
  ImagePtr rotated(ImgRotate(ctx_, flat->nibImage, 30, 0));
  ASSERT_TRUE(rotated);
  EXPECT_GT(turned->nibImage->width, 15);
  EXPECT_EQ(turned->nibImage->width, rotated->width);
  EXPECT_EQ(turned->nibImage->height, rotated->height);
  EXPECT_EQ(painting_test::Bytes(turned->nibImage), painting_test::Bytes(rotated.get()));
}

TEST_F(Nib, ColourInfoAndSwapAndACopiedImage) {
  NibPtr nib = MakeNib(5, NIB_ROUND, 100, 100, NIB_LINEAR);
  ASSERT_TRUE(nib);
  ColorRec info = painting_test::Gray(9);
  ImgNibGetInfo(&info, nib.get());
  EXPECT_EQ(info.comp[2], 255);
  ImgNibGetInfo(&info, nullptr);
  EXPECT_EQ(info.model, 0);
  const ColorRec blue = painting_test::Rgb(0, 0, 255);
  ColorRec previous = {};
  ImgNibSwapColor(&previous, nib.get(), &blue);
  EXPECT_EQ(previous.comp[2], 255);
  EXPECT_EQ(nib->color.comp[0], 255);
  NibPtr copy(ImgNibCreate(5, NIB_IMAGE, 100, 0, 0, 0, 1, &blue, nib->nibImage));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->nibImage, nib->nibImage);
  EXPECT_EQ(painting_test::Bytes(copy->nibImage), painting_test::Bytes(nib->nibImage));
}

// A 4 x 3 nib of distinct levels and a dab one larger on each axis, set to 7.
class Lookup : public Nib {
 protected:
  void SetUp() override {
    Nib::SetUp();
    nib_ = Grid(IMG_MASK8, 4, 3, 16, 16);
    dab_ = Grid(IMG_MASK8, 5, 4, 16, 16);
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 4; ++x) *Px(nib_->image(), x, y) = uint8_t(40 + 60 * y + 10 * x);
    }
    painting_test::FillBytes(dab_->image(), 7);
  }
  int Apply(int32_t sx, int32_t sy, uint8_t density = 255) {
    return ImgApplyLookup(dab_->image(), density, nib_->image(), 0, 0, nullptr, 0, 0, sx, sy,
                          error_);
  }
  std::unique_ptr<GridImage> nib_, dab_;
  uint8_t error_[5] = {};
};

TEST_F(Lookup, WithoutAShiftTheNibIsCopiedAndTheExtraColumnAndRowStay) {
  ASSERT_EQ(Apply(0, 0), 1);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      const int expected = x < 4 && y < 3 ? 40 + 60 * y + 10 * x : 7;
      EXPECT_EQ(Level(dab_->image(), x, y), expected) << x << "," << y;
    }
  }
  // Density scales every pixel.
  ASSERT_EQ(Apply(0, 0, 128), 1);
  EXPECT_EQ(Level(dab_->image(), 0, 0), 20);
}

TEST_F(Lookup, AShiftOfZeroOnOneAxisKeepsThatAxisWhole) {
  // Shifted along x only: every row keeps its sum, and the top row of the dab gets nothing.
  ASSERT_EQ(Apply(64, 0), 1);
  for (int32_t y = 0; y < 3; ++y) {
    int sum = 0, source = 0;
    for (int32_t x = 0; x < 5; ++x) sum += Level(dab_->image(), x, y);
    for (int32_t x = 0; x < 4; ++x) source += 40 + 60 * y + 10 * x;
    EXPECT_NEAR(sum, source, 2) << y;
    EXPECT_GT(Level(dab_->image(), 4, y), 0);
  }
  for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(Level(dab_->image(), x, 3), 0);
  // Shifted along y only: every column keeps its sum and the extra column gets nothing.
  ASSERT_EQ(Apply(0, 128), 1);
  for (int32_t x = 0; x < 4; ++x) {
    int sum = 0;
    for (int32_t y = 0; y < 4; ++y) sum += Level(dab_->image(), x, y);
    EXPECT_NEAR(sum, 3 * 40 + 180 + 30 * x, 2) << x;
  }
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(Level(dab_->image(), 4, y), 0);
}

TEST_F(Lookup, ADabNoLargerThanTheNibIsRefusedUntouched) {
  auto small = Grid(IMG_MASK8, 4, 4, 16, 16);
  painting_test::FillBytes(small->image(), 7);
  EXPECT_EQ(ImgApplyLookup(small->image(), 255, nib_->image(), 0, 0, nullptr, 0, 0, 10, 10,
                           error_),
            0);
  for (uint8_t v : painting_test::Bytes(small->image())) EXPECT_EQ(v, 7);
  EXPECT_EQ(ImgApplyLookup(dab_->image(), 255, nib_->image(), 0, 0, nullptr, 0, 0, 0, 0,
                           nullptr),
            0);
}

TEST_F(Lookup, ATextureLowersPixelsByItsLevelTimesTheDepth) {
  auto texture = Grid(IMG_MASK8, 2, 1, 16, 16);
  *Px(texture->image(), 0, 0) = 0;
  *Px(texture->image(), 1, 0) = 255;
  // Depth 255 for every level: texture 255 clears the pixel, 0 keeps it; offset 1 swaps them.
  ASSERT_EQ(ImgApplyLookup(dab_->image(), 255, nib_->image(), 255, 255, texture->image(), 1, 0,
                           0, 0, error_),
            1);
  EXPECT_EQ(Level(dab_->image(), 0, 0), 0);
  EXPECT_EQ(Level(dab_->image(), 1, 0), 50);
  EXPECT_EQ(Level(dab_->image(), 2, 1), 0);
  EXPECT_EQ(Level(dab_->image(), 3, 1), 130);
}

TEST_F(Nib, StampingPaintsTheNibColourThroughTheNibCentredOnThePoint) {
  NibPtr nib = MakeNib(5, NIB_SQUARE, 100, 100, NIB_LINEAR);
  ASSERT_TRUE(nib);
  const ColorRec white = Gray(255);
  ImgNibSwapColor(nullptr, nib.get(), &white);
  CtxSetNib(ctx_, nib.release());
  auto grid = Grid(IMG_GRAY8, 16, 16, 8, 8);
  ASSERT_EQ(ImgStampNibAt(ctx_, grid->image(), 8, 9), 1);
  Pixels box;
  for (int32_t y = 7; y <= 11; ++y) {
    for (int32_t x = 6; x <= 10; ++x) box.insert({x, y});
  }
  EXPECT_EQ(Painted(grid->image()), box);
  EXPECT_EQ(Level(grid->image(), 8, 9), 255);
}

TEST_F(Nib, TintingMovesChannelsHalfWayWhereTheMaskIsEmpty) {
  auto image = Grid(IMG_RGB24, 4, 1, 8, 8);
  painting_test::FillBytes(image->image(), 100);
  auto mask = Grid(IMG_MASK8, 4, 1, 8, 8);
  const uint8_t levels[4] = {0, 255, 128, 0};
  for (int32_t x = 0; x < 4; ++x) *Px(mask->image(), x, 0) = levels[x];
  const ColorRec red = painting_test::Rgb(255, 0, 0);
  ASSERT_EQ(ImgTintThroughMask(image->image(), 0, 0, mask->image(), 0, 0, 3, 1, &red), 1);
  const uint8_t* p0 = Px(image->image(), 0, 0);
  // t = 127: blue and green half way to 0, red half way to 255.
  EXPECT_EQ(p0[0], 50);
  EXPECT_EQ(p0[1], 50);
  EXPECT_EQ(p0[2], 177);
  const uint8_t* p1 = Px(image->image(), 1, 0);
  EXPECT_EQ(p1[0], 100);
  EXPECT_EQ(p1[2], 100);
  EXPECT_EQ(Px(image->image(), 2, 0)[0], 100 - (63 * 100 + 127) / 255);
  EXPECT_EQ(Px(image->image(), 3, 0)[0], 100);  // outside the rect
  // A negative mask origin moves the rect; a mask of another type is refused.
  ASSERT_EQ(ImgTintThroughMask(image->image(), 0, 0, mask->image(), -3, 0, 4, 1, &red), 1);
  EXPECT_EQ(Px(image->image(), 3, 0)[2], 177);
  EXPECT_EQ(ImgTintThroughMask(image->image(), 0, 0, image->image(), 0, 0, 4, 1, &red), 0);
  // Paletted pixels take the nearest entry to their tinted entry.
  auto paletted = Grid(IMG_PAL8_STD, 2, 1, 8, 8);
  ASSERT_EQ(paletted->image()->type, IMG_PALETTED);
  PaletteRec* palette = paletted->image()->palette;
  const int white = PalNearestIndex(palette, 255, 255, 255);
  *Px(paletted->image(), 0, 0) = uint8_t(white);
  *Px(paletted->image(), 1, 0) = uint8_t(white);
  *Px(mask->image(), 1, 0) = 255;
  ASSERT_EQ(ImgTintThroughMask(paletted->image(), 0, 0, mask->image(), 0, 0, 2, 1, &red), 1);
  const int tinted = PalNearestIndex(palette, 255, 128, 128);
  EXPECT_EQ(*Px(paletted->image(), 0, 0), tinted);
  EXPECT_EQ(*Px(paletted->image(), 1, 0), white);
}

// Stroke brushes.
struct BrushFree {
  void operator()(StrokeBrush* brush) const { ImgStrokeBrushFree(brush); }
};
using BrushPtr = std::unique_ptr<StrokeBrush, BrushFree>;

Pixels Shape(const StrokeBrush* brush) {
  const MaskRec* record = ImgGetTransparency(brush->image);
  Pixels out;
  for (int32_t y = 0; y < record->height; ++y) {
    for (int32_t x = 0; x < record->width; ++x) {
      if (CovIsSet(record->runs, x, y)) out.insert({x, y});
    }
  }
  return out;
}

TEST_F(Nib, StrokeBrushShapes) {
  // An ellipse of size 9 and aspect 100: the 9 x 9 disc of the ellipse fill.
  BrushPtr disc(ImgStrokeBrushCreate(9, BRUSH_ELLIPSE, 100, 0, nullptr, 5, nullptr));
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->userValue, 5);
  auto expected = Grid(IMG_GRAY8, 9, 9, 16, 16);
  ctx_->currentPoint = {4, 4};
  SetFill(Gray(255), 0);
  ASSERT_EQ(ImgFillEllipse(ctx_, expected->image(), 9, 9), 1);
  EXPECT_EQ(Shape(disc.get()), Painted(expected->image()));
  // A rectangle of size 10 and aspect 40: rows 3..6 across the square.
  BrushPtr bar(ImgStrokeBrushCreate(10, BRUSH_RECTANGLE, 40, 0, nullptr, 0, nullptr));
  ASSERT_TRUE(bar);
  Pixels rows;
  for (int32_t y = 3; y <= 6; ++y) {
    for (int32_t x = 0; x < 10; ++x) rows.insert({x, y});
  }
  EXPECT_EQ(Shape(bar.get()), rows);
  // A mask shape without a record is empty; with one it is a copy of the record.
  BrushPtr empty(ImgStrokeBrushCreate(6, BRUSH_MASK, 100, 0, nullptr, 0, nullptr));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(Shape(empty.get()).empty());
  BrushPtr copied(ImgStrokeBrushCreate(6, BRUSH_MASK, 100, 0, ImgGetTransparency(bar->image), 0,
                                       nullptr));
  ASSERT_TRUE(copied);
  EXPECT_EQ(Shape(copied.get()), rows);
  EXPECT_NE(ImgGetTransparency(copied->image), ImgGetTransparency(bar->image));
  // A turned brush grows to its turned bounds; no size: none.
  BrushPtr turned(ImgStrokeBrushCreate(10, BRUSH_RECTANGLE, 40, 30, nullptr, 0, nullptr));
  ASSERT_TRUE(turned);
  EXPECT_GT(turned->image->width, 10);
  EXPECT_GT(turned->image->height, 10);
  EXPECT_GT(Shape(turned.get()).size(), 30u);
  EXPECT_EQ(ImgStrokeBrushCreate(0, BRUSH_ELLIPSE, 100, 0, nullptr, 0, nullptr), nullptr);
}

}  // namespace
}  // namespace shapes_test
