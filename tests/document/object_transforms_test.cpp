// Object transforms: the matrix builders, moves, flips inside the selection's rect, quarter
// turns that keep the pixel count and come back, smoothing margins, the text values that move
// along, the progress shares and the copies put on top before a transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "document/doc_mask.h"
#include "document/image_like.h"
#include "document/object_list.h"
#include "document/object_transforms.h"
#include "document/selection_copy.h"
#include "document/transform_steps.h"
#include "foundation/report.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/palettes/palette.h"
#include "raster/transfer.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class ObjectTransformTest : public DocTest {};

bool SameMatrix(const Matrix2D& a, const Matrix2D& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An object of w x h whose every pixel tells its place: (x * 10, y * 10, x + y).
ObjectNode* PatternObject(DocRecord* record, int32_t x, int32_t y, int32_t w, int32_t h) {
  ObjectNode* node = AddObject(record, RectOfBox(x, y, w, h), 0, 0, 0, 255);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      row[size_t(i) * 3 + 0] = uint8_t(i + j);
      row[size_t(i) * 3 + 1] = uint8_t(j * 10);
      row[size_t(i) * 3 + 2] = uint8_t(i * 10);
    }
    EXPECT_EQ(ImgWriteRect(node->bitmap, 0, j, w, 1, w * 3, row.data(), COMP_PLAIN), 1);
  }
  node->selected = 1;
  return node;
}

TEST_F(ObjectTransformTest, MatrixBuilders) {
  Matrix2D m, expected;
  struct ScaleCase {
    double sx, sy;
    bool built;
  };
  const ScaleCase scales[] = {{1, 1, false}, {0, 1, false}, {1, -0.0, false}, {2, 1, true}};
  for (const ScaleCase& c : scales) {
    EXPECT_EQ(MakeScaleMatrix(&m, c.sx, c.sy, 3, 4), c.built) << c.sx << " " << c.sy;
    if (!c.built) { EXPECT_TRUE(MtxIsIdentity(&m)); }
  }
  EXPECT_FALSE(MakeTranslateMatrix(&m, 0, 0));
  EXPECT_TRUE(MakeTranslateMatrix(&m, 0, -1));
  EXPECT_FALSE(MakeRotateMatrix(&m, 0, 5, 5));
  EXPECT_FALSE(MakeSkewMatrix(&m, 0, 0, 5, 5));
  EXPECT_EQ(AngleTenthsToMillionths(900), 90000000);
  EXPECT_EQ(AngleTenthsToMillionths(-5), -500000);
  ASSERT_TRUE(MakeRotateMatrix(&m, 900, 7, 8));
  MtxIdentity(&expected);
  MtxRotateAbout(&expected, 90000000, 7, 8);
  EXPECT_TRUE(SameMatrix(m, expected));
  ASSERT_TRUE(MakeRotateMatrix(&m, -5, 7, 8));
  MtxIdentity(&expected);
  MtxRotateAbout(&expected, -500000, 7, 8);
  EXPECT_TRUE(SameMatrix(m, expected));
}

// Turns by the angles, each about the pixel the object's rect turns round at that time.
void TurnAboutItsPixel(DocRecord* record, ObjectNode* node, int32_t angle) {
  const RectL r = node->rect;
  const POINT c = RectTurnCentre(r);
  ASSERT_EQ(DocRotateObjects(record, r.x0, r.top, r.x1, r.bottom, c.x, c.y, angle), 1) << angle;
}

TEST_F(ObjectTransformTest, QuarterTurnsKeepSizeAndPixels) {
  DocPtr record = NewRecord(100, 100);
  ObjectNode* node = PatternObject(record.get(), 10, 20, 10, 20);
  const std::vector<uint8_t> before = BytesOf(node->bitmap);
  for (int turn = 0; turn < 4; ++turn) {
    TurnAboutItsPixel(record.get(), node, 900);
    const bool across = turn % 2 == 0;
    EXPECT_EQ(RectWidth(node->rect), across ? 20 : 10) << "turn " << turn;
    EXPECT_EQ(RectHeight(node->rect), across ? 10 : 20) << "turn " << turn;
    EXPECT_EQ(node->bitmap->width, RectWidth(node->rect));
    EXPECT_EQ(node->nodeMask->height, RectHeight(node->rect));
    EXPECT_EQ(node->box, node->rect);
    EXPECT_EQ(node->textFlag, 1);
  }
  EXPECT_EQ(BytesOf(node->bitmap), before);
  EXPECT_EQ(node->rect, RectOfBox(10, 20, 10, 20)) << "back where it was";
  EXPECT_EQ(LevelAt(node->nodeMask, 0, 0), 255);
  // A turn counter-clockwise: the first column, bottom up, becomes the bottom row, right to left.
  ASSERT_EQ(DocRotateObjects(record.get(), node->rect.x0, node->rect.top, node->rect.x1,
                             node->rect.bottom, 14, 29, 900),
            1);
  EXPECT_EQ(PixelAt(node->bitmap, 19, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(node->bitmap, 0, 0), (Rgb{0, 190, 19}));
}

// A whole pixel cannot be the middle of an even side: the pixel taken is the one the turned
// rect turns round again, so that turns back or on to a whole turn come back for every size.
TEST_F(ObjectTransformTest, QuarterTurnsAboutTheTurningPixelComeBack) {
  struct Centre {
    RectL rect;
    POINT pixel;
  };
  const Centre centres[] = {
      {RectOfBox(10, 20, 11, 21), {15, 30}},  // the middle pixel
      {RectOfBox(0, 0, 10, 20), {4, 10}},     // between pixels both ways: both even
      {RectOfBox(1, 0, 10, 20), {6, 10}},
      {RectOfBox(0, 0, 11, 20), {5, 9}},  // one way: x + y even
      {RectOfBox(0, 1, 11, 20), {5, 11}},
      {RectOfBox(0, 0, 20, 11), {9, 5}},
      {RectOfBox(-5, -4, 2, 2), {-4, -4}},
      {{9, 0, 0, 19}, {4, 10}},  // as given, unordered
  };
  for (const Centre& c : centres) {
    const POINT pixel = RectTurnCentre(c.rect);
    EXPECT_EQ(pixel.x, c.pixel.x) << c.rect.x0 << "," << c.rect.bottom;
    EXPECT_EQ(pixel.y, c.pixel.y) << c.rect.x0 << "," << c.rect.bottom;
  }
  const std::vector<int32_t> runs[] = {
      {900, 900, 900, 900}, {2700, 2700, 2700, 2700}, {900, 2700}, {2700, 900}, {1800, 1800},
      {900, 1800, 900}};
  const POINT sizes[] = {{10, 20}, {11, 20}, {10, 21}, {11, 21}, {1, 2}, {2, 2}};
  for (const POINT& size : sizes) {
    for (int32_t x0 : {10, 11, 16}) {  // at 16 the builders' roundings could cut a row away
      for (const std::vector<int32_t>& run : runs) {
        DocPtr record = NewRecord(100, 100);
        ObjectNode* node = PatternObject(record.get(), x0, 20, size.x, size.y);
        const RectL start = node->rect;
        for (int32_t angle : run) TurnAboutItsPixel(record.get(), node, angle);
        EXPECT_EQ(node->rect, start) << size.x << "x" << size.y << " at " << x0 << ", turns of "
                                     << run[0] << " and " << run[1];
      }
    }
  }
}

// A scale and then a turn, as a pending pick-tool transform hands them over (the linear part
// alone, the box placed at the target): the result's box holds the pixels whose centres the
// mapped object covers, so a whole-pixel result keeps its extent exactly, full to the edges,
// wherever the object lies; any other lies within a pixel of its mapped extent.
TEST_F(ObjectTransformTest, ScaledAndTurnedObjectsTakeTheirMappedExtent) {
  constexpr int32_t SIDE = 20;
  for (double scale : {1.0, 1.5, 2.0}) {
    for (int32_t angle : {0, 300, 900, 450, 2700}) {
      // At odd places and below 0 the scaled edges fall on pixel centres.
      for (int32_t at : {10, 15, -7}) {
        DocPtr record = NewRecord(100, 100);
        ObjectNode* node = PatternObject(record.get(), at, at, SIDE, SIDE);
        const Matrix2D m = ScaledTurn(scale, angle);
        const DocTransformBlock block = {record.get(), m, node->rect, 30, 40, 0, nullptr};
        ASSERT_EQ(DocTransformObjects(&block), 1);
        const double radians = angle * M_PI / 1800;
        const double extent =
            scale * SIDE * (std::fabs(std::cos(radians)) + std::fabs(std::sin(radians)));
        const std::string what = std::to_string(scale) + " turned " + std::to_string(angle) +
                                 " at " + std::to_string(at);
        for (int32_t size : {node->bitmap->width, node->bitmap->height}) {
          if (angle % 900 == 0) {
            EXPECT_EQ(size, int32_t(std::lround(extent))) << what;
          } else {
            EXPECT_GE(size, int32_t(std::floor(extent))) << what;
            EXPECT_LE(size, int32_t(std::ceil(extent))) << what;
          }
        }
        EXPECT_EQ(node->rect, RectOfBox(30, 40, node->bitmap->width, node->bitmap->height));
        if (angle % 900 == 0) {
          const std::vector<uint8_t> levels = BytesOf(node->nodeMask);
          EXPECT_EQ(std::count(levels.begin(), levels.end(), 255), std::ssize(levels))
              << what << ": no empty row or column";
        }
      }
    }
  }
}

TEST_F(ObjectTransformTest, FlipsMirrorInsideTheRect) {
  struct Case {
    RectL area;
    int32_t x0;  // where the object's left edge lands
  };
  const Case cases[] = {{{0, 9, 8, 0}, 5}, {{0, 9, 9, 0}, 6}, {{9, 0, 0, 9}, 6}};
  for (const Case& c : cases) {
    DocPtr record = NewRecord(20, 20);
    ObjectNode* node = PatternObject(record.get(), 0, 0, 4, 3);
    ASSERT_EQ(DocFlipObjects(record.get(), c.area.x0, c.area.top, c.area.x1, c.area.bottom, 1, 0),
              1);
    EXPECT_EQ(node->rect, RectOfBox(c.x0, 0, 4, 3));
    EXPECT_EQ(node->box, node->rect);
    EXPECT_EQ(PixelAt(node->bitmap, 0, 1), (Rgb{30, 10, 4})) << "mirrored";
    ASSERT_EQ(DocFlipObjects(record.get(), c.area.x0, c.area.top, c.area.x1, c.area.bottom, 0, 1),
              1);
    EXPECT_EQ(node->rect, RectOfBox(c.x0, 7, 4, 3));
    EXPECT_EQ(PixelAt(node->bitmap, 0, 2), (Rgb{30, 0, 3})) << "flipped";
  }
}

// A reversed axis is the forward scale mirrored: a scale by -100 % is a plain flip, and by
// -50 % or -200 % the forward scale flipped in its place, pixel for pixel, mask and all.
TEST_F(ObjectTransformTest, AReversedAxisScalesAsTheForwardScaleFlipped) {
  struct Case {
    double sx, sy;
    POINT size;
  };
  const Case cases[] = {{-1, 1, {7, 5}},   {1, -1, {7, 5}},   {-1, 1, {8, 6}},  {1, -1, {8, 6}},
                        {-0.5, 1, {8, 6}}, {1, -0.5, {8, 6}}, {-2, 1, {7, 5}},  {1, -2, {7, 5}},
                        {-2, 0.5, {8, 6}}, {-1, -1, {7, 5}}};
  for (const Case& c : cases) {
    // Scaled about its lower left, which stays; then flipped in its new place when asked.
    const auto scaled = [&](double sx, double sy, bool flip) {
      DocPtr record = NewRecord(100, 100);
      DocRecord* doc = record.get();
      ObjectNode* node = PatternObject(doc, 10, 20, c.size.x, c.size.y);
      SetLevels(node->nodeMask, {0, 0, 1, 0}, 90);  // the mask shows which way it lies
      const RectL r = node->rect;
      if (sx != 1 || sy != 1) {
        EXPECT_EQ(DocScaleObjects(doc, r.x0, r.bottom, sx, sy, r.x0, r.top, r.x1, r.bottom), 1);
      }
      const RectL n = node->rect;
      if (flip) {
        EXPECT_EQ(DocFlipObjects(doc, n.x0, n.top, n.x1, n.bottom, c.sx < 0, c.sy < 0), 1);
      }
      return std::make_tuple(node->rect, BytesOf(node->bitmap), BytesOf(node->nodeMask));
    };
    const auto [rect, bitmap, mask] = scaled(c.sx, c.sy, false);
    const auto [flippedRect, flippedBitmap, flippedMask] =
        scaled(std::fabs(c.sx), std::fabs(c.sy), true);
    EXPECT_EQ(rect, flippedRect) << c.sx << " x " << c.sy;
    EXPECT_EQ(bitmap, flippedBitmap) << c.sx << " x " << c.sy;
    EXPECT_EQ(mask, flippedMask) << c.sx << " x " << c.sy;
  }
}

TEST_F(ObjectTransformTest, WhatAnswersNothingToDo) {
  DocPtr record = NewRecord(20, 20);
  EXPECT_EQ(DocMoveSelectedObjects(record.get(), 0, 0), 0);
  EXPECT_EQ(DocMoveSelectedObjects(nullptr, 1, 0), 0);
  EXPECT_EQ(DocFlipObjects(record.get(), 0, 9, 9, 0, 1, 0), 0) << "nothing selected";
  EXPECT_EQ(DocRotateObjects(record.get(), 0, 9, 9, 0, 5, 5, 900), 0);
  EXPECT_EQ(DocScaleObjects(record.get(), 0, 0, 2, 2, 0, 9, 9, 0), 0);
  EXPECT_EQ(DocSkewObjects(record.get(), 0, 9, 9, 0, 100, 0), 0);
  const POINT quad[4] = {{0, 9}, {9, 9}, {9, 0}, {0, 0}};
  DocDistortBlock distort = {record.get(), {0, 9, 9, 0}, quad, 1, 0, nullptr};
  EXPECT_EQ(DocDistortObjects(&distort), 1) << "a distortion of nothing is done";
  PatternObject(record.get(), 0, 0, 4, 4);
  EXPECT_EQ(DocFlipObjects(record.get(), 0, 9, 9, 0, 0, 0), 0) << "no flag";
  EXPECT_EQ(DocScaleObjects(record.get(), 0, 0, 1, 1, 0, 3, 3, 0), 0);
  EXPECT_EQ(DocRotateObjects(record.get(), 0, 3, 3, 0, 1, 1, 0), 0);
}

TEST_F(ObjectTransformTest, MovesCarryTextValuesThatAreSet) {
  DocPtr record = NewRecord(50, 50);
  ObjectNode* text = PatternObject(record.get(), 1, 2, 4, 4);
  ObjectNode* plain = PatternObject(record.get(), 10, 10, 4, 4);
  int style = 0;
  text->textStyle = &style;
  text->textValue1 = 7;
  plain->textStyle = &style;
  ASSERT_EQ(DocMoveSelectedObjects(record.get(), 5, -1), 1);
  EXPECT_EQ(text->rect, RectOfBox(6, 1, 4, 4));
  EXPECT_EQ(text->box, text->rect);
  EXPECT_EQ(text->textValue1, 12);
  EXPECT_EQ(text->textValue2, -1);
  EXPECT_EQ(plain->textValue1, 0) << "values of 0 stay";
  EXPECT_EQ(plain->textValue2, 0);
  text->textStyle = plain->textStyle = nullptr;
}

TEST_F(ObjectTransformTest, SmoothingGivesAMaskedObjectAMargin) {
  DocPtr record = NewRecord(50, 50);
  ObjectNode* node = PatternObject(record.get(), 10, 10, 6, 4);
  DocTransformBlock block = {record.get(), {}, node->rect, 10, 10, 1, nullptr};
  MtxIdentity(&block.matrix);
  ASSERT_EQ(DocTransformObjects(&block), 1);
  EXPECT_EQ(node->rect, RectOfBox(8, 8, 10, 8));
  EXPECT_EQ(node->bitmap->width, 10);
  EXPECT_EQ(LevelAt(node->nodeMask, 0, 0), 0) << "the margin lies outside the object";
  EXPECT_EQ(LevelAt(node->nodeMask, 2, 2), 255);
  // Without a mask there is no margin.
  ImgFree(node->nodeMask);
  node->nodeMask = nullptr;
  block.sourceRect = node->rect;
  block.targetX = node->rect.x0;
  block.targetY = node->rect.bottom;
  ASSERT_EQ(DocTransformObjects(&block), 1);
  EXPECT_EQ(node->rect, RectOfBox(8, 8, 10, 8));
}

// A smoothed mapping that takes every pixel almost onto a pixel keeps the pixels where they
// were, within the kernels' truncation, and the mask's edge (and the pixels along it) within the
// few hundredths of a pixel that the mapping moves it.
TEST_F(ObjectTransformTest, ASmoothedNearIdentityKeepsThePixels) {
  constexpr int32_t X = 10, Y = 12, SIDE_W = 10, SIDE_H = 8;
  constexpr int EDGE_LEVELS = 25;  // a tenth of a pixel's cover
  const struct {
    const char* what;
    Matrix2D m;
  } cases[] = {
      {"turned by a tenth of a degree", ScaledTurn(1, 1)},
      {"turned back by a tenth of a degree", ScaledTurn(1, -1)},
      {"skewed by a hair", {1, 0.002, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    DocPtr record = NewRecord(50, 50);
    ObjectNode* node = PatternObject(record.get(), X, Y, SIDE_W, SIDE_H);
    const DocTransformBlock block = {record.get(), c.m, node->rect, X, Y, 1, nullptr};
    ASSERT_EQ(DocTransformObjects(&block), 1) << c.what;
    // The smoothing margin round it, and nothing more.
    ASSERT_EQ(node->rect, RectOfBox(X - 2, Y - 2, SIDE_W + 4, SIDE_H + 4)) << c.what;
    int moved = 0;
    for (int32_t y = -2; y < SIDE_H + 2; ++y) {
      for (int32_t x = -2; x < SIDE_W + 2; ++x) {
        const bool inside = x >= 0 && x < SIDE_W && y >= 0 && y < SIDE_H;
        moved += std::abs(LevelAt(node->nodeMask, x + 2, y + 2) - (inside ? 255 : 0)) > EDGE_LEVELS;
        // The pixels along the edge blend with the margin as the mask's edge does.
        if (x < 1 || x >= SIDE_W - 1 || y < 1 || y >= SIDE_H - 1) continue;
        const Rgb got = PixelAt(node->bitmap, x + 2, y + 2);
        moved += std::abs(got.r - x * 10) > 1 || std::abs(got.g - y * 10) > 1 ||
                 std::abs(got.b - (x + y)) > 1;
      }
    }
    EXPECT_EQ(moved, 0) << c.what << ": pixels or mask levels blended with their neighbours";
  }
}

TEST_F(ObjectTransformTest, DistortionsCarryTheObjectsIntoTheQuad) {
  for (int envelope : {1, 0}) {
    DocPtr record = NewRecord(100, 100);
    ObjectNode* node = PatternObject(record.get(), 10, 10, 20, 10);
    ImgFree(node->nodeMask);
    node->nodeMask = nullptr;  // the mapping gives it the quad's shape
    const RectL source = node->rect;
    // The top edge narrowed to its middle half: a trapezoid over the same base.
    const POINT quad[4] = {{15, 19}, {24, 19}, {29, 10}, {10, 10}};
    DocDistortBlock block = {record.get(), source, quad, envelope, 0, nullptr};
    ASSERT_EQ(DocDistortObjects(&block), 1) << envelope;
    EXPECT_EQ(node->rect.x0, 10) << envelope;
    EXPECT_EQ(node->rect.bottom, 10) << envelope;
    EXPECT_EQ(RectHeight(node->rect), 10) << envelope;
    EXPECT_EQ(node->bitmap->width, RectWidth(node->rect));
    ASSERT_NE(node->nodeMask, nullptr) << envelope;
    EXPECT_EQ(LevelAt(node->nodeMask, 10, 1), 255) << "inside, " << envelope;
    EXPECT_EQ(LevelAt(node->nodeMask, 1, 8), 0) << "cut off beside the top, " << envelope;
    EXPECT_EQ(node->textFlag, 1);
  }
}

// An 8-bit image of one index that owns its standard palette (as a duplicated bitmap holds it).
ImageHeader* PalettedImage(int32_t w, int32_t h) {
  ImageHeader* image = ImgCreatePaletted(PalCreate(PAL_STD236, 236), w, h, 8, 1, 0, 0,
                                         IMG_STORE_TILES, nullptr, nullptr);
  EXPECT_NE(image, nullptr);
  image->flags &= ~IMG_FLAG_PALETTE_NOT_OWNED;
  EXPECT_EQ(ImgFill(image, 7), 1);
  return image;
}

// A paletted object over the rect, selected, whose bitmap owns its palette.
ObjectNode* PalettedObject(DocRecord* record, const RectL& rect) {
  const int32_t w = RectWidth(rect), h = RectHeight(rect);
  ObjectNode* node = NodeCreate(PalettedImage(w, h));
  node->rect = node->box = rect;
  node->nodeMask = ImageNewFilled(IMG_MASK8, w, h, 255);
  node->selected = 1;
  DocAppendObject(record, node);
  DocAttachMask(record, node);
  return node;
}

// Each transform that makes a paletted object's bitmap anew, like the old one, hands the new one
// the palette the old one owned before freeing it.
TEST_F(ObjectTransformTest, APalettedObjectKeepsItsOwnPaletteThroughTheTransforms) {
  const POINT quad[4] = {{12, 31}, {21, 31}, {19, 20}, {10, 21}};
  struct Case {
    const char* what;
    std::function<int(DocRecord*, const RectL&)> run;
  };
  const Case cases[] = {
      {"turned", [](DocRecord* d, const RectL& r) {
         const POINT c = RectTurnCentre(r);
         return DocRotateObjects(d, r.x0, r.top, r.x1, r.bottom, c.x, c.y, 900);
       }},
      {"smoothed", [](DocRecord* d, const RectL& r) {
         DocTransformBlock block = {d, {}, r, r.x0, r.bottom, 1, nullptr};
         MtxIdentity(&block.matrix);
         return DocTransformObjects(&block);
       }},
      {"enveloped", [&](DocRecord* d, const RectL& r) {
         const DocDistortBlock block = {d, r, quad, 1, 0, nullptr};
         return DocDistortObjects(&block);
       }},
      {"in perspective", [&](DocRecord* d, const RectL& r) {
         const DocDistortBlock block = {d, r, quad, 0, 0, nullptr};
         return DocDistortObjects(&block);
       }},
  };
  for (const Case& c : cases) {
    DocPtr record(DocFromBitmap(PalettedImage(60, 60)));
    ObjectNode* node = PalettedObject(record.get(), RectOfBox(10, 20, 10, 12));
    const int level = LevelAt(node->bitmap, 5, 5);
    ASSERT_EQ(c.run(record.get(), node->rect), 1) << c.what;
    const ImageHeader* bitmap = node->bitmap;
    ASSERT_EQ(bitmap->type, IMG_PALETTED) << c.what;
    ASSERT_NE(bitmap->palette, nullptr) << c.what;
    EXPECT_FALSE(bitmap->flags & IMG_FLAG_PALETTE_NOT_OWNED) << "freed with it, " << c.what;
    EXPECT_EQ(bitmap->palette->count, 236) << c.what;
    EXPECT_EQ(LevelAt(node->bitmap, 5, 5), level) << c.what;
  }
}

// A mapping that would take the object past 32-bit coordinates, about a centre far out, through
// a placement far out or by a move far out, fails as memory does (reported), the object as it
// was.
TEST_F(ObjectTransformTest, MappingsPast32BitsFailLeavingTheObject) {
  constexpr int32_t kFar = INT32_MAX - 100;
  struct Case {
    const char* what;
    std::function<int(DocRecord*, const RectL&)> run;
  };
  const auto transform = [](DocRecord* d, const RectL& r, const Matrix2D& m, int32_t x) {
    DocTransformBlock block = {d, m, r, x, r.bottom, 0, nullptr};
    return DocTransformObjects(&block);
  };
  const Case cases[] = {
      {"a half turn about a far centre", [](DocRecord* d, const RectL& r) {
         return DocRotateObjects(d, r.x0, r.top, r.x1, r.bottom, kFar, 50, 1800);
       }},
      {"a doubling about a far centre", [](DocRecord* d, const RectL& r) {
         return DocScaleObjects(d, INT32_MIN + 100, 0, 2, 2, r.x0, r.top, r.x1, r.bottom);
       }},
      {"a half turn placed far out", [&](DocRecord* d, const RectL& r) {
         Matrix2D m;
         MakeRotateMatrix(&m, 1800, 0, 0);
         return transform(d, r, m, INT32_MAX);
       }},
      {"a move past the end", [&](DocRecord* d, const RectL& r) {
         Matrix2D m;
         MakeTranslateMatrix(&m, INT32_MAX - 15, 0);
         return transform(d, r, m, 0);
       }},
  };
  for (const Case& c : cases) {
    DocPtr record = NewRecord(100, 100);
    ObjectNode* node = PatternObject(record.get(), 10, 20, 10, 10);
    const RectL rect = node->rect;
    const ImageHeader* bitmap = node->bitmap;
    const unsigned reports = ReportErrorCount();
    EXPECT_EQ(c.run(record.get(), rect), 0) << c.what;
    EXPECT_EQ(ReportErrorCount(), reports + 1) << c.what;
    EXPECT_EQ(node->rect, rect) << c.what;
    EXPECT_EQ(node->bitmap, bitmap) << c.what;
  }
}

TEST_F(ObjectTransformTest, ProgressShares) {
  struct Case {
    int colorMode;
    int selected;
    int32_t bitmap, mask;
  };
  const Case cases[] = {{1, 1, 75, 25}, {5, 1, 80, 20}, {2, 1, 50, 50}, {1, 2, 37, 12},
                        {5, 3, 26, 6}};
  for (const Case& c : cases) {
    DocPtr record = NewRecord(20, 20, c.colorMode);
    for (int i = 0; i < c.selected; ++i) AddObject(record.get(), {0, 3, 3, 0}, 0, 0, 0)->selected = 1;
    int32_t bitmap, mask;
    TransformProgressShares(record.get(), &bitmap, &mask);
    EXPECT_EQ(bitmap, c.bitmap) << c.colorMode << " " << c.selected;
    EXPECT_EQ(mask, c.mask) << c.colorMode << " " << c.selected;
  }
}

TEST_F(ObjectTransformTest, CopiesGoOnTopSelectedWithTheirGroups) {
  Record();
  DocPtr record = NewRecord(40, 40);
  ObjectNode* a = PatternObject(record.get(), 0, 0, 4, 4);
  ObjectNode* b = PatternObject(record.get(), 5, 0, 4, 4);
  ObjectNode* c = PatternObject(record.get(), 10, 0, 4, 4);
  b->groupId = a->groupId;  // a and b are one group, c alone
  DocRecord* copies = DocCopySelectedObjects(record.get());
  ASSERT_NE(copies, nullptr);
  ASSERT_EQ(DocAddNodesSelected(record.get(), copies, 1), 1);
  EXPECT_EQ(DocCountObjects(record.get()), 7);
  ObjectNode* first = c->next;
  ASSERT_NE(first, nullptr);
  ObjectNode* second = first->next;
  ObjectNode* third = second->next;
  EXPECT_FALSE(a->selected || b->selected || c->selected);
  EXPECT_TRUE(first->selected && second->selected && third->selected);
  EXPECT_EQ(first->groupId, first->id);
  EXPECT_EQ(second->groupId, first->id) << "the copied group stays one group";
  EXPECT_EQ(third->groupId, third->id);
  EXPECT_EQ(DocAddNodesSelected(record.get(), nullptr, 0), 0);
}

}  // namespace
