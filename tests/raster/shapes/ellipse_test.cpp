// Ellipses and rings: the pixels a plain ellipse covers, its small and one-pixel forms, each
// pixel of an outline or a fill painted once, the pen that fills, progress that cancels, the
// antialiased coverage and its mask route (which leaves the context as it was, also when it
// fails), the falloff table, and the plain ring against a reviewed picture.
#include "raster/shapes/ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "raster/fill.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/span_painter.h"
#include "raster/shapes/disc.h"
#include "tests/raster/golden_png.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

class Ellipse : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    SetFill(Gray(255), 0);
  }
  // A 48 x 48 grey image with the ellipse W x H filled at (cx, cy).
  std::unique_ptr<GridImage> Filled(int32_t W, int32_t H, int32_t cx = 24, int32_t cy = 24) {
    auto grid = Grid(IMG_GRAY8, 48, 48, 16, 16);
    ctx_->currentPoint = {cx, cy};
    EXPECT_EQ(ImgFillEllipse(ctx_, grid->image(), W, H), 1);
    return grid;
  }
};

Pixels Box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Pixels out;
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) out.insert({x, y});
  }
  return out;
}

// The bounds of a pixel set: {x0, y0, x1, y1}.
std::vector<int32_t> Bounds(const Pixels& pixels) {
  std::vector<int32_t> b = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const auto& [x, y] : pixels) {
    b[0] = std::min(b[0], x);
    b[1] = std::min(b[1], y);
    b[2] = std::max(b[2], x);
    b[3] = std::max(b[3], y);
  }
  return b;
}

TEST_F(Ellipse, CoversExactlyItsSizeAboutTheCentre) {
  struct Case {
    int32_t W, H;
    std::vector<int32_t> bounds;  // at (20, 20)
  };
  const Case cases[] = {
      {10, 7, {15, 17, 24, 23}},  // even width: one more column left of the centre
      {11, 8, {15, 16, 25, 23}},  // even height: one more row below it
      {3, 3, {19, 19, 21, 21}},
      {21, 5, {10, 18, 30, 22}},
  };
  for (const Case& c : cases) {
    const Pixels painted = Painted(Filled(c.W, c.H, 20, 20)->image());
    EXPECT_EQ(Bounds(painted), c.bounds) << c.W << " x " << c.H;
    // Every row is one run, and the middle row spans the whole width.
    EXPECT_EQ(painted.count({c.bounds[0], 20}) + painted.count({c.bounds[2], 20}), 2u);
  }
}

TEST_F(Ellipse, SmallSizesFillTheirBoxAndOnePixelIsOnePixel) {
  EXPECT_EQ(Painted(Filled(2, 5, 20, 20)->image()), Box(19, 18, 20, 22));
  EXPECT_EQ(Painted(Filled(5, 1, 20, 20)->image()), Box(18, 20, 22, 20));
  auto grid = Grid(IMG_GRAY8, 16, 16, 16, 16);
  const ColorRec white = Gray(255);
  ASSERT_EQ(ImgEllipseSpans(ctx_, grid->image(), 1, 1, &white, 5, 6), 1);
  EXPECT_EQ(Painted(grid->image()), Pixels({{5, 6}}));
  // A span run of a symmetric point: both rows, or one on the centre row of an odd height.
  auto runs = Grid(IMG_GRAY8, 16, 16, 16, 16);
  SpanPainter* span = ImgSpanPainterCreate(ctx_, runs->image(), 16, &white, 0);
  ASSERT_NE(span, nullptr);
  EXPECT_EQ(ImgEllipseSpanRun(span, ctx_, runs->image(), 2, 3, {8, 8}, 1, 1), 1);
  EXPECT_EQ(ImgEllipseSpanRun(span, ctx_, runs->image(), 1, 0, {8, 1}, 0, 0), 1);
  ImgSpanPainterFree(span);
  Pixels expected = Box(5, 11, 10, 11);
  for (const auto& p : Box(5, 4, 10, 4)) expected.insert(p);
  for (const auto& p : Box(7, 1, 9, 1)) expected.insert(p);
  EXPECT_EQ(Painted(runs->image()), expected);
}

TEST_F(Ellipse, EveryPixelOfFillsAndOutlinesIsPaintedOnce) {
  // At half opacity a pixel painted twice would come out darker than one painted once.
  CtxSetOpacity(ctx_, 128);
  for (const auto& [W, H] : std::vector<std::pair<int32_t, int32_t>>{{10, 7}, {11, 11}, {30, 9}}) {
    auto fill = Filled(W, H);
    auto outline = Grid(IMG_GRAY8, 48, 48, 16, 16);
    const ColorRec white = Gray(255);
    ASSERT_EQ(ImgDrawEllipseOutline(ctx_, outline->image(), W, H, &white, 1), 1);
    for (ImageHeader* image : {fill->image(), outline->image()}) {
      const Pixels painted = Painted(image);
      ASSERT_FALSE(painted.empty());
      for (const auto& [x, y] : painted) EXPECT_EQ(Level(image, x, y), 128) << x << "," << y;
    }
    // The outline is the fill's boundary.
    const Pixels inside = Painted(fill->image()), ring = Painted(outline->image());
    for (const auto& p : ring) EXPECT_TRUE(inside.count(p)) << p.first << "," << p.second;
    EXPECT_FALSE(ring.count({24, 24}));
  }
}

TEST_F(Ellipse, APenOfHalfTheSizeFillsTheEllipse) {
  const ColorRec white = Gray(255);
  for (int32_t pen : {5, 7, 12}) {
    auto outline = Grid(IMG_GRAY8, 48, 48, 16, 16);
    ctx_->currentPoint = {24, 24};
    ASSERT_EQ(ImgDrawEllipseOutline(ctx_, outline->image(), 20, 10, &white, pen), 1);
    EXPECT_EQ(Painted(outline->image()), Painted(Filled(20, 10)->image())) << pen;
  }
  auto none = Grid(IMG_GRAY8, 48, 48, 16, 16);
  EXPECT_EQ(ImgDrawEllipseOutline(ctx_, none->image(), 20, 10, &white, 0), 1);
  EXPECT_EQ(ImgDrawEllipseOutline(ctx_, none->image(), 0, 10, &white, 2), 0);
  EXPECT_TRUE(Painted(none->image()).empty());
}

// A callback that lets `left` reports through, then cancels.
struct Cancel {
  int left;
  int calls = 0;
  static int Proc(uint32_t, uint32_t, void* data) {
    auto* c = static_cast<Cancel*>(data);
    ++c->calls;
    return c->left-- > 0;
  }
};

TEST_F(Ellipse, ACancelledCallbackStopsPartWay) {
  const size_t whole = Painted(Filled(40, 40)->image()).size();
  for (const int quality : {QUALITY_PLAIN, QUALITY_ANTIALIAS}) {
    Cancel cancel{10};
    ctx_->progress = Cancel::Proc;
    ctx_->progressData = &cancel;
    ctx_->qualityMode = quality;
    auto grid = Grid(IMG_GRAY8, 48, 48, 16, 16);
    ctx_->currentPoint = {24, 24};
    EXPECT_EQ(ImgFillEllipse(ctx_, grid->image(), 40, 40), 0) << quality;
    EXPECT_EQ(cancel.calls, 11);
    EXPECT_LT(Painted(grid->image()).size(), whole);
  }
}

TEST_F(Ellipse, TheMaskRouteLeavesTheContextAsItWasOnEveryPath) {
  const ColorRec white = Gray(255);
  FillRec* fill = CtxGetFill(ctx_);
  for (int left = 0; left < 12; ++left) {
    for (int outline = 0; outline < 2; ++outline) {
      Cancel cancel{left};
      ctx_->progress = Cancel::Proc;
      ctx_->progressData = &cancel;
      ctx_->qualityMode = QUALITY_ANTIALIAS;
      CtxSetMergeMode(ctx_, MERGE_ADD);
      CtxSetOpacity(ctx_, 200);
      auto grid = Grid(IMG_GRAY8, 48, 48, 16, 16);
      ctx_->currentPoint = {24, 24};
      if (outline) {
        ImgDrawEllipseOutline(ctx_, grid->image(), 30, 20, &white, 4);
      } else {
        ImgFillEllipse(ctx_, grid->image(), 30, 20);
      }
      EXPECT_EQ(ctx_->qualityMode, QUALITY_ANTIALIAS);
      EXPECT_EQ(CtxGetMergeMode(ctx_), MERGE_ADD);
      EXPECT_EQ(CtxGetOpacity(ctx_), 200);
      EXPECT_EQ(CtxGetFill(ctx_), fill);
      EXPECT_EQ(ctx_->progress, &Cancel::Proc) << left;
      EXPECT_EQ(ctx_->progressData, &cancel);
    }
  }
}

TEST_F(Ellipse, AntialiasedFillsAreFullInsideAndShadedAtTheEdge) {
  for (const int quality : {QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    ctx_->qualityMode = quality;
    auto grid = Filled(31, 20);
    const ImageHeader* image = grid->image();
    int64_t sum = 0, partial = 0;
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 48; ++x) {
        const int v = Level(image, x, y);
        sum += v;
        partial += v > 0 && v < 255;
        // Mirror images about the centre column and the centre between rows 23 and 24.
        if (x >= 9 && x <= 39) {
          EXPECT_EQ(v, Level(image, 48 - x, y)) << x << "," << y;
        }
        if (y >= 14) {
          EXPECT_EQ(v, Level(image, x, 47 - y)) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(Level(image, 24, 24), 255);
    EXPECT_EQ(Level(image, 24, 14), 255 - Level(image, 24, 34));
    EXPECT_GT(partial, 40);
    // The area of the ellipse 31 x 20, within half a percent.
    const double area = 3.14159265358979 * 31 * 20 / 4;
    EXPECT_NEAR(double(sum) / 255, area, area * 0.005) << quality;
    // Nothing outside the plain ellipse's box grown by a pixel.
    for (const auto& [x, y] : Painted(image)) {
      EXPECT_TRUE(x >= 8 && x <= 40 && y >= 13 && y <= 34) << x << "," << y;
    }
  }
}

TEST_F(Ellipse, AntialiasedUniformFillsMatchPaintingThroughTheirCoverage) {
  // One colour is painted straight into the image; a graded fill of that colour alone goes
  // through the coverage mask: the same bytes, at any opacity.
  for (const int opacity : {255, 100}) {
    std::vector<uint8_t> bytes[2];
    for (int graded = 0; graded < 2; ++graded) {
      const ColorRec stops[2] = {painting_test::Rgb(200, 50, 10), painting_test::Rgb(200, 50, 10)};
      const uint32_t positions[2] = {0, 100};
      ImgFillFree(CtxSetFill(ctx_, ImgFillCreate(graded ? FILL_LINEAR : FILL_UNIFORM, 16, 2, stops,
                                                 positions, nullptr, nullptr, 0, 0, 0, 0,
                                                 nullptr, nullptr, 1)));
      ctx_->qualityMode = QUALITY_ANTIALIAS;
      CtxSetOpacity(ctx_, uint8_t(opacity));
      auto grid = Grid(IMG_RGB24, 48, 48, 16, 16);
      painting_test::FillBytes(grid->image(), 90);
      ctx_->currentPoint = {24, 24};
      ASSERT_EQ(ImgFillEllipse(ctx_, grid->image(), 31, 20), 1);
      for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 48; ++x) {
          const uint8_t* p = Px(grid->image(), x, y);
          bytes[graded].insert(bytes[graded].end(), p, p + 3);
        }
      }
    }
    EXPECT_EQ(bytes[0], bytes[1]) << opacity;
  }
}

TEST_F(Ellipse, AntialiasedOutlinesRingTheCurve) {
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  const ColorRec white = Gray(255);
  auto thin = Grid(IMG_GRAY8, 48, 48, 16, 16);
  ctx_->currentPoint = {24, 24};
  ASSERT_EQ(ImgDrawEllipseOutline(ctx_, thin->image(), 31, 21, &white, 1), 1);
  EXPECT_EQ(Level(thin->image(), 24, 24), 0);
  EXPECT_GT(Level(thin->image(), 39, 24), 200);  // on the curve at the end of the major axis
  EXPECT_EQ(Level(thin->image(), 24, 34), Level(thin->image(), 24, 14));
  auto wide = Grid(IMG_GRAY8, 48, 48, 16, 16);
  ASSERT_EQ(ImgDrawEllipseOutline(ctx_, wide->image(), 31, 21, &white, 6), 1);
  EXPECT_EQ(Level(wide->image(), 24, 24), 0);
  EXPECT_EQ(Level(wide->image(), 39, 24), 255);
  EXPECT_EQ(Level(wide->image(), 24, 35), 255);
  // A pen of half the height or more fills the middle.
  auto full = Grid(IMG_GRAY8, 48, 48, 16, 16);
  ASSERT_EQ(ImgDrawEllipseOutline(ctx_, full->image(), 31, 21, &white, 11), 1);
  EXPECT_EQ(Level(full->image(), 24, 24), 255);
}

TEST_F(Ellipse, GradedFillsTakeThePlainShape) {
  const Pixels plain = Painted(Filled(25, 17)->image());
  SetWhiteFill(FILL_LINEAR);
  EXPECT_EQ(Painted(Filled(25, 17)->image()), plain);
  ctx_->qualityMode = QUALITY_ANTIALIAS;
  auto smooth = Filled(25, 17);
  EXPECT_EQ(Level(smooth->image(), 24, 24), 255);
  int partial = 0;
  for (const auto& [x, y] : Painted(smooth->image())) partial += Level(smooth->image(), x, y) < 255;
  EXPECT_GT(partial, 20);
}

TEST_F(Ellipse, TheOutlineKindDrawsTheOneRingInTheForeColour) {
  FillRec* none = ImgFillCreate(FILL_NONE, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  ImgFillFree(CtxSetFill(ctx_, none));
  const ColorRec white = Gray(255);
  CtxSetForeColor(nullptr, ctx_, &white);
  auto ring = Filled(15, 11);
  auto expected = Grid(IMG_GRAY8, 48, 48, 16, 16);
  ASSERT_EQ(ImgEllipseDab(ctx_, expected->image(), 15, 11, &white, 24, 24), 1);
  EXPECT_EQ(Painted(ring->image()), Painted(expected->image()));
}

TEST(EllipseFalloff, StartsFullEndsAtHalfWayAndNeverRises) {
  uint8_t* table = nullptr;
  ASSERT_EQ(EllipseFalloffTable(&table), 1);
  EXPECT_EQ(table[0], 255);
  EXPECT_EQ(table[511], 0);
  EXPECT_NEAR(table[256], 128, 1);
  for (int i = 1; i < ELLIPSE_FALLOFF_BYTES; ++i) {
    EXPECT_LE(table[i], table[i - 1]) << i;
    if (i >= 512) {
      EXPECT_EQ(table[i], 0) << i;
    }
  }
  MemFree(table);
}

TEST_F(Ellipse, PlainRingsMatchTheirReviewedPicture) {
  // Rings of several pens and parities, each over its own band of a 160 x 48 picture.
  auto grid = Grid(IMG_GRAY8, 192, 48, 16, 16);
  const ColorRec white = Gray(255);
  // Centre x, width, height, pen.
  const int32_t rings[][4] = {
      {14, 20, 14, 2}, {42, 21, 15, 3}, {74, 30, 40, 4}, {110, 25, 25, 5}, {158, 40, 21, 6}};
  for (const auto& r : rings) {
    ctx_->currentPoint = {r[0], 24};
    ASSERT_EQ(ImgDrawEllipseOutline(ctx_, grid->image(), r[1], r[2], &white, r[3]), 1);
  }
  const ImageHeader* image = grid->image();
  std::vector<uint8_t> rgb;
  for (int32_t y = image->height - 1; y >= 0; --y) {
    for (int32_t i = 0; i < image->width; ++i) rgb.insert(rgb.end(), 3, Level(image, i, y));
  }
  const std::string path = std::string(LIMNER_TEST_DATA) + "/raster/shapes/ellipse_rings.png";
  ExpectGoldenPng(path, image->width, image->height, rgb,
                  [&](int32_t px, int32_t py) {
                    return "(" + std::to_string(px) + ", " + std::to_string(image->height - 1 - py) + ")";
                  },
                  "ellipse_rings.actual.png");
}

}  // namespace
}  // namespace shapes_test
