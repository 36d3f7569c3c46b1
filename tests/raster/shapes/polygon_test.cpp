// The polygon rasteriser: which pixels the outline and the interior own, the fill rules over
// self-intersecting and overlapping polygons, polygons of 1 and 2 points, the walker path over
// masks, quality 2 under a subtracting merge, and rows of any number of crossings.
#include "raster/shapes/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/kernels/disc_tables.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/brush_dab.h"
#include "raster/painting/segment.h"
#include "raster/painting/segment_pixels.h"
#include "raster/shapes/crossings.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/edge_scan.h"
#include "raster/shapes/line_steps.h"
#include "raster/shapes/lines.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

class Polygon : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    SetFill(Gray(255), 1);
  }
  int Fill(ImageHeader* image, const std::vector<POINT>& points,
           const std::vector<int32_t>& counts = {}) {
    const std::vector<POINT> fine = Sub(points);
    return ImgRasterizePolygon(ctx_, image, points.data(), fine.data(), int32_t(points.size()),
                               counts.empty() ? nullptr : counts.data(), int32_t(counts.size()),
                               ctx_->fill->fillRule);
  }
};

// The five points of a star, every second one joined: its centre pentagon is wound twice.
std::vector<POINT> Star(double cx, double cy, double r) {
  std::vector<POINT> out;
  for (int i = 0; i < 5; ++i) {
    const double a = (90 + 144 * i) * 3.14159265358979323846 / 180;
    out.push_back({LONG(std::lround(cx + r * std::cos(a))), LONG(std::lround(cy + r * std::sin(a)))});
  }
  return out;
}

TEST_F(Polygon, OutlineAloneOwnsTheBoundsFirstAndLastRows) {
  // At opacity 128 a pixel painted twice is 192. Row 0 holds the first runs of both edges, 9..10
  // and 10..11, with a span of crossings between them (9) that the interior leaves alone; the
  // vertex is the lower end of both edges.
  auto grid = Grid(IMG_GRAY8, 32, 16, 8, 8);
  CtxSetOpacity(ctx_, 128);
  ASSERT_EQ(Fill(grid->image(), {{10, 0}, {22, 4}, {-2, 4}}), 1);
  const int row0[] = {128, 192, 128};
  for (int32_t x = 0; x < 32; ++x) {
    EXPECT_EQ(Level(grid->image(), x, 0), x >= 9 && x <= 11 ? row0[x - 9] : 0) << x;
  }
  EXPECT_EQ(Level(grid->image(), 10, 2), 128);  // interior
}

TEST_F(Polygon, FillRulesOverAStarAndOverlappingPolygons) {
  struct Case {
    int32_t rule;
    bool centre;   // the star's centre pentagon
    bool overlap;  // where the two squares overlap
  };
  const Case cases[] = {{1, true, true}, {0, false, false}};
  for (const Case& c : cases) {
    SetFill(Gray(255), c.rule);
    auto star = Grid(IMG_GRAY8, 64, 64, 16, 16);
    ASSERT_EQ(Fill(star->image(), Star(32, 32, 28)), 1);
    EXPECT_EQ(Level(star->image(), 32, 32) != 0, c.centre) << c.rule;
    EXPECT_EQ(Level(star->image(), 32, 55), 255) << c.rule;  // in the top point
    // Two squares wound alike, given through a count array; at opacity 128 the overlap shows
    // whether it was painted once.
    auto squares = Grid(IMG_GRAY8, 40, 40, 16, 16);
    CtxSetOpacity(ctx_, 128);
    ASSERT_EQ(Fill(squares->image(),
                   {{2, 2}, {24, 2}, {24, 24}, {2, 24}, {14, 14}, {36, 14}, {36, 36}, {14, 36}},
                   {4, 4}),
              1);
    EXPECT_EQ(Level(squares->image(), 19, 19), c.overlap ? 128 : 0) << c.rule;
    EXPECT_EQ(Level(squares->image(), 8, 8), 128);
    EXPECT_EQ(Level(squares->image(), 30, 30), 128);
    CtxSetOpacity(ctx_, 255);
  }
}

TEST_F(Polygon, CountsOfOneTwoAndFiveDrawAPixelALineAndAPolygon) {
  auto grid = Grid(IMG_GRAY8, 40, 24, 16, 8);
  const std::vector<POINT> points = {{3, 20}, {2, 2}, {12, 9}, {20, 2},
                                     {34, 4}, {36, 16}, {28, 20}, {18, 14}};
  ASSERT_EQ(Fill(grid->image(), points, {1, 2, 5}), 1);
  EXPECT_EQ(Level(grid->image(), 3, 20), 255);
  // The line is the segment's pixels, both ends included.
  auto line = Grid(IMG_GRAY8, 40, 24, 16, 8);
  const ColorRec white = Gray(255);
  ASSERT_EQ(ImgDrawSegment(ctx_, line->image(), &points[1], &points[2], 0, 0, &white), 1);
  for (const auto& [x, y] : Painted(line->image())) EXPECT_EQ(Level(grid->image(), x, y), 255);
  EXPECT_EQ(Level(grid->image(), 28, 10), 255);  // inside the polygon
  EXPECT_EQ(Level(grid->image(), 12, 18), 0);
  // Counts are checked before any point is read.
  EXPECT_EQ(Fill(grid->image(), points, {1, 2, 6}), 0);
  EXPECT_EQ(Fill(grid->image(), points, {1, 0, 7}), 0);
}

TEST_F(Polygon, OutsideTheImagePaintsNothing) {
  auto grid = Grid(IMG_GRAY8, 16, 16, 8, 8);
  EXPECT_EQ(Fill(grid->image(), {{20, 2}, {30, 2}, {25, 12}}), 1);
  EXPECT_EQ(Fill(grid->image(), {{-5, -5}}), 1);
  EXPECT_TRUE(Painted(grid->image()).empty());
  // Partly outside: only the pixels inside, the interior cut to the image.
  ASSERT_EQ(Fill(grid->image(), {{-10, 4}, {30, 4}, {30, 12}, {-10, 12}}), 1);
  EXPECT_EQ(Painted(grid->image()).size(), 16u * 9u);
}

TEST_F(Polygon, LongEdgesPaintTheirSegmentsPixels) {
  // A polygon there and back along one segment paints the segment's pixels row by row, its upper
  // end's pixel left out unless the line is mostly level (the closing edge between equal points
  // paints the first point); edges of every slope, hundreds of pixels long, some from far outside.
  std::mt19937 rng(27);
  std::uniform_int_distribution<int32_t> coord(-300, 1100), far(-3000000, 3000000);
  for (int trial = 0; trial < 40; ++trial) {
    POINT a = {coord(rng), coord(rng)}, b = {coord(rng), coord(rng)};
    if (trial % 6 == 0) a = {far(rng), far(rng)};
    if (a.y == b.y) continue;
    auto grid = Grid(IMG_GRAY8, 800, 600, 128, 96);
    ASSERT_EQ(Fill(grid->image(), {a, b, a}), 1);
    const POINT& lower = a.y < b.y ? a : b;
    const POINT& upper = a.y < b.y ? b : a;
    const bool mostlyLevel = std::llabs(int64_t{b.x} - a.x) > int64_t{upper.y} - lower.y;
    SegmentPixels seg;
    Pixels expected;
    if (SegPixelsInit(&seg, &lower, &upper, 0, mostlyLevel ? 0 : 1)) {
      for (int32_t y = 0; y < 600; ++y) {
        int32_t xa, xb;
        if (!SegPixelsRow(&seg, y, &xa, &xb)) continue;
        for (int32_t x = std::max(xa, 0); x <= std::min(xb, 799); ++x) expected.insert({x, y});
      }
    }
    if (a.x >= 0 && a.x < 800 && a.y >= 0 && a.y < 600) expected.insert({a.x, a.y});
    ASSERT_EQ(Painted(grid->image()), expected) << a.x << "," << a.y << " " << b.x << "," << b.y;
  }
}

TEST_F(Polygon, FarPointsAreCutToTheImage) {
  // Edges billions of pixels long (millions in quality 2, whose 1/256 points must fit 32 bits)
  // around a small image fill it whole, with work bounded by the image.
  for (int quality : {QUALITY_PLAIN, QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    ctx_->qualityMode = quality;
    const LONG far = quality == QUALITY_COVERAGE ? 4000000 : 1000000000;
    auto grid = Grid(IMG_GRAY8, 40, 30, 16, 16);
    ASSERT_EQ(Fill(grid->image(), {{-far, -far}, {far, -far / 3}, {far / 5, far}}), 1);
    EXPECT_EQ(Painted(grid->image()).size(), 40u * 30u) << quality;
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
    auto lines = Grid(IMG_GRAY8, 40, 30, 16, 16);
    const POINT p = {-far, -far / 2}, q = {far, far / 2 + 7};
    EXPECT_EQ(ImgDrawLine(ctx_, lines->image(), &p, &q), 1);
    EXPECT_FALSE(Painted(lines->image()).empty()) << quality;
  }
}

TEST_F(Polygon, PaintsInsideTheClipAndNothingWithoutKernels) {
  const std::vector<POINT> shape = {{1, 1}, {30, 3}, {26, 29}, {3, 24}};
  for (int quality : {QUALITY_PLAIN, QUALITY_ANTIALIAS, QUALITY_COVERAGE}) {
    ctx_->qualityMode = quality;
    auto grid = Grid(IMG_GRAY8, 32, 32, 16, 16);
    const RectL clip = {8, 20, 21, 10};
    ImgSetClipRect(nullptr, grid->image(), &clip);
    ASSERT_EQ(Fill(grid->image(), shape), 1);
    const Pixels painted = Painted(grid->image());
    EXPECT_EQ(painted.size(), 14u * 11u) << quality;
    for (const auto& [x, y] : painted) {
      EXPECT_TRUE(x >= 8 && x <= 21 && y >= 10 && y <= 20) << x << "," << y;
    }
    // Merge code 25 paints nothing, and that is no failure.
    auto untouched = Grid(IMG_GRAY8, 32, 32, 16, 16);
    CtxSetMergeMode(ctx_, 25);
    EXPECT_EQ(Fill(untouched->image(), shape), 1);
    EXPECT_TRUE(Painted(untouched->image()).empty());
    CtxSetMergeMode(ctx_, 0);
  }
}

// One edge through the walker of its quality: the pixels it paints.
class Edge : public Polygon {
 protected:
  Pixels Walk(int quality, POINT a, POINT b) {
    auto grid = Grid(IMG_GRAY8, 24, 24, 8, 8);
    ImageHeader* image = grid->image();
    std::vector<CrossingRow> rows(24);
    CrossingPool* pool = CrossingPoolCreate(CROSSING_BLOCK_SIZE);
    pool->rows = 24;
    uint8_t* table = nullptr;
    EXPECT_EQ(ImgDiscTableCopy(&table, 2), 1);
    const ColorRec white = Gray(255);
    ctx_->qualityMode = quality;
    EdgeScan scan = {ctx_, image, ImgDabCreate(image, &white, 0), rows.data(), pool, 0, white,
                     table, DiscZeroFrom(table, DiscTableBytes(2)), nullptr, nullptr};
    const int ok = quality == QUALITY_ANTIALIAS
                       ? ImgScanFillAntialias(scan, a.x, a.y, b.x, b.y, 1)
                       : ImgScanFillPlain(scan, a.x, a.y, b.x, b.y, 1);
    EXPECT_EQ(ok, 1);
    ImgDabFree(scan.dab);
    MemFree(table);
    CrossingPoolFree(pool);
    return Painted(image);
  }
};

TEST_F(Edge, QualitiesZeroAndOneOwnTheEndsAsTheRulesSay) {
  struct Case {
    POINT a, b;
    bool lower, upper;  // whether each end's pixel is painted
  };
  const Case cases[] = {
      {{4, 8}, {15, 8}, true, true},   // level: both
      {{6, 2}, {6, 14}, true, false},  // upright: the lower end only
      {{3, 3}, {13, 13}, true, false}, // diagonal: the lower end only
      {{2, 4}, {20, 9}, true, true},   // mostly level: both
  };
  for (int quality : {QUALITY_PLAIN, QUALITY_ANTIALIAS}) {
    for (const Case& c : cases) {
      const Pixels painted = Walk(quality, c.a, c.b);
      EXPECT_EQ(painted.count({c.a.x, c.a.y}) == 1, c.lower) << quality << " " << c.a.x;
      EXPECT_EQ(painted.count({c.b.x, c.b.y}) == 1, c.upper) << quality << " " << c.a.x;
    }
  }
}

TEST_F(Polygon, Quality2SubtractsThroughItsOwnComplementedTable) {
  ctx_->qualityMode = QUALITY_COVERAGE;
  CtxSetMergeMode(ctx_, MERGE_SUBTRACT_RAW);
  std::vector<uint8_t> engine(g_discTable2, g_discTable2 + DiscTableBytes(2));
  const std::vector<POINT> triangle = {{4, 3}, {27, 9}, {11, 28}};
  std::vector<uint8_t> first;
  for (int pass = 0; pass < 2; ++pass) {
    auto grid = Grid(IMG_MASK8, 32, 32, 16, 16);
    painting_test::FillBytes(grid->image(), 255);
    ASSERT_EQ(Fill(grid->image(), triangle), 1);
    const std::vector<uint8_t> bytes = painting_test::Bytes(grid->image());
    if (pass == 0) first = bytes;
    EXPECT_EQ(bytes, first);
    // The inside is cleared, the edges lowered part way, the outside kept.
    EXPECT_EQ(Level(grid->image(), 14, 13), 0);
    EXPECT_EQ(Level(grid->image(), 1, 30), 255);
    int partial = 0;
    for (uint8_t b : bytes) partial += b > 0 && b < 255;
    EXPECT_GT(partial, 10);
  }
  EXPECT_EQ(std::memcmp(engine.data(), g_discTable2, engine.size()), 0);
}

TEST_F(Polygon, WalkerPathPaintsEachRowsSpansOnThatRow) {
  // A mask image from row 5 up puts the walker's first row above the tile's bottom row.
  const std::vector<POINT> shape = {{2, 1}, {28, 6}, {20, 30}, {6, 22}};
  auto direct = Grid(IMG_GRAY8, 32, 32, 16, 16);
  ASSERT_EQ(Fill(direct->image(), shape), 1);
  auto masked = Grid(IMG_GRAY8, 32, 32, 16, 16);
  auto mask = Grid(IMG_MASK8, 32, 27, 16, 16);
  painting_test::FillBytes(mask->image(), 255);
  const RectL at = {0, 31, 31, 5};
  ImgSetMask(nullptr, nullptr, masked->image(), mask->image(), &at);
  ASSERT_EQ(Fill(masked->image(), shape), 1);
  ImgSetMask(nullptr, nullptr, masked->image(), nullptr, nullptr);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      EXPECT_EQ(Level(masked->image(), x, y), y >= 5 ? Level(direct->image(), x, y) : 0)
          << x << "," << y;
    }
  }
}

TEST(Crossings, ARowOutgrowsItsPoolBlocks) {
  // Blocks of 100 crossings: a row of 20 000 takes arrays of its own as it doubles.
  CrossingPool* pool = CrossingPoolCreate(100);
  ASSERT_NE(pool, nullptr);
  pool->rows = 2;
  CrossingRow rows[2] = {};
  for (int32_t i = 0; i < 20000; ++i) {
    ASSERT_EQ(ImgEdgeRowAccumulate(rows, pool, (i * 7919) % 20000, 1, i % 2 ? 1 : -1), 1);
    ASSERT_EQ(ImgEdgeRowAccumulate(rows, pool, i, 0, 1), 1);
  }
  EXPECT_EQ(ImgEdgeRowAccumulate(rows, pool, 5, 2, 1), 1);  // outside the rows: ignored
  ASSERT_EQ(rows[1].count, 20000);
  ASSERT_EQ(CrossingRowsSort(rows, 2, 20000), 1);
  for (int32_t i = 0; i < 20000; ++i) {
    ASSERT_EQ(rows[1].items[i].x, i);
    ASSERT_EQ(rows[0].items[i].x, i);
  }
  // Pairs of crossings make spans: under even-odd [0, 0], [2, 2], ...
  EXPECT_EQ(PolySpansEvenOdd(&rows[1]), 10000);
  EXPECT_EQ(rows[1].items[3].x, 6);
  EXPECT_EQ(rows[1].items[3].winding, 6);
  CrossingPoolFree(pool);
}

TEST_F(Polygon, ARowOfSixThousandCrossingsFills) {
  // A comb of 3000 notches three columns wide: rows 11..18 cross 6002 edges.
  constexpr int32_t kNotches = 3000, kWidth = 6 * kNotches + 2;
  std::vector<POINT> comb = {{0, 0}, {kWidth - 1, 0}, {kWidth - 1, 19}};
  for (int32_t t = kNotches - 1; t >= 0; --t) {
    for (const POINT& p : {POINT{6 * t + 5, 19}, POINT{6 * t + 5, 10}, POINT{6 * t + 1, 10},
                           POINT{6 * t + 1, 19}}) {
      comb.push_back(p);
    }
  }
  comb.push_back({0, 19});
  auto grid = Grid(IMG_GRAY8, kWidth, 20, 256, 20);
  ASSERT_EQ(Fill(grid->image(), comb), 1);
  int wrong = 0;
  for (int32_t t = 0; t < kNotches; ++t) {
    wrong += Level(grid->image(), 6 * t + 3, 15) != 0;    // a notch
    wrong += Level(grid->image(), 6 * t, 15) != 255;      // a tooth
    wrong += Level(grid->image(), 6 * t + 3, 5) != 255;   // the back
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace shapes_test
