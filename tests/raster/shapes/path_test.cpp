// Paths: outlines of open paths, runs of moves, the chord counts of cubics by size, malformed
// paths, holes of nested subpaths, and fills that match the polygon fills of their points in
// quality 0 and 2 (graded fills covering the same pixels in both).
#include "raster/shapes/path_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "raster/fill.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/flat_path.h"
#include "raster/shapes/polygon_fill.h"
#include "tests/raster/shapes/shape_fixture.h"

namespace shapes_test {
namespace {

// Points and node words are parallel arrays, so Add appends to both and the index of a point is
// also the index of its node.
struct Path {
  std::vector<POINT> points;
  std::vector<uint32_t> nodes;
  Path& Add(POINT p, uint32_t node) {
    points.push_back(p);
    nodes.push_back(node);
    return *this;
  }
  // The result borrows the vectors' storage: it is valid only while this Path lives, and a later
  // Add may move the arrays and leave it dangling.
  RasterPath Raster() const { return {int32_t(points.size()), points.data(), nodes.data()}; }
};

class Paths : public ShapeTest {
 protected:
  void SetUp() override {
    ShapeTest::SetUp();
    const ColorRec white = Gray(255);
    CtxSetForeColor(nullptr, ctx_, &white);
    SetFill(Gray(255), 0);
  }
  // Replaces the context's fill with one of the given kind. Both stops lie well above 0, so a
  // pixel covered by a graded fill still counts as painted.
  void SetKind(uint32_t kind) {
    const ColorRec stops[2] = {Gray(100), Gray(200)};
    const uint32_t positions[2] = {0, 100};
    FillRec* fill = ImgFillCreate(kind, 16, 2, stops, positions, nullptr, nullptr, 30, 0, 0, 0,
                                  nullptr, nullptr, 0);
    // A failed ASSERT returns from this helper only; the calling test carries on with the fill it
    // had.
    ASSERT_NE(fill, nullptr);
    // Setting a fill hands back the previous one, which is now the caller's to free.
    ImgFillFree(CtxSetFill(ctx_, fill));
  }
  // Each call draws on a fresh grid, so results never mix. The result is checked with EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<GridImage> Draw(const Path& path, int expected = 1) {
    auto grid = Grid(IMG_GRAY8, 40, 40, 16, 16);
    const RasterPath raster = path.Raster();
    EXPECT_EQ(ImgDrawPath(ctx_, grid->image(), &raster), expected);
    return grid;
  }
};

TEST_F(Paths, OpenPathsAreOutlinedOnlyByKindOne) {
  Path open;
  open.Add({3, 3}, RPATH_MOVE).Add({30, 5}, RPATH_LINE).Add({20, 30}, RPATH_LINE);
  SetKind(FILL_NONE);
  auto outlined = Draw(open);
  EXPECT_EQ(Level(outlined->image(), 3, 3), 255);
  EXPECT_EQ(Level(outlined->image(), 30, 5), 255);
  // A closing line from (20, 30) to (3, 3) would cross row 4 at x = 3 + 17/27, about 3.6, and so
  // paint (4, 4). The first edge is still on row 3 there.
  EXPECT_EQ(Level(outlined->image(), 4, 4), 0);  // not closed back to the start
  SetKind(FILL_UNIFORM);
  // An open path under a real fill is no error: Draw still expects 1, and nothing is painted.
  EXPECT_TRUE(Painted(Draw(open)->image()).empty());
}

TEST_F(Paths, OfARunOfMovesOnlyTheLastStartsASubpath) {
  Path path;
  path.Add({2, 30}, RPATH_MOVE).Add({5, 5}, RPATH_MOVE).Add({30, 5}, RPATH_LINE).Add({30, 30},
                                                                                   RPATH_LINE);
  const RasterPath raster = path.Raster();
  FlatPath* list = ImgPathToEdges(&raster, ctx_);
  ASSERT_NE(list, nullptr);
  // Four points go in and three come out, because the move to (2, 30) is replaced by the one after
  // it.
  EXPECT_EQ(list->count, 3);
  int32_t subpaths = 0, points = 0;
  EXPECT_EQ(FlatPathCountSubpaths(list, &subpaths, &points), 1);
  EXPECT_EQ(subpaths, 1);
  EXPECT_EQ(points, 3);
  FlatPathFree(list);
  SetKind(FILL_NONE);
  auto grid = Draw(path);
  EXPECT_EQ(Level(grid->image(), 2, 30), 0);
  EXPECT_EQ(Level(grid->image(), 5, 5), 255);
}

TEST_F(Paths, CubicsTakeChordsBySize) {
  struct Case {
    int32_t extent;
    int chords;
  };
  // The extents sit on both sides of each threshold: 29 and 30, 159 and 160, 649 and 650.
  const Case cases[] = {{10, 4},   {29, 4},   {30, 8},   {159, 8},
                        {160, 16}, {649, 16}, {650, 32}, {700, 32}};
  for (const Case& c : cases) {
    const int32_t e = c.extent;
    const POINT four[4] = {{0, 0}, {e / 3, e}, {2 * e / 3, e}, {e, 0}};
    EXPECT_EQ(BezierSegmentCount(ctx_, four), c.chords) << e;
    // A move and the cubic: the move, the chords' inner points and the end.
    Path path;
    for (int i = 0; i < 4; ++i) {
      path.Add(four[i], i == 0 ? RPATH_MOVE : i == 3 ? RPATH_CURVE_END : RPATH_CONTROL);
    }
    const RasterPath raster = path.Raster();
    FlatPath* list = ImgPathToEdges(&raster, ctx_);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, c.chords + 1) << e;
    // The mask strips flag bits and leaves the kind. Node 0 is passed over because it is the move.
    for (int32_t i = 1; i < list->count; ++i) EXPECT_EQ(list->nodes[i] & RPATH_KIND, RPATH_LINE);
    FlatPathFree(list);
    // In 1/256 pixel (quality 2) the size counts in whole pixels.
    ctx_->qualityMode = QUALITY_COVERAGE;
    POINT fine[4];
    for (int i = 0; i < 4; ++i) fine[i] = {four[i].x * 256, four[i].y * 256};
    // Extent 29 is 7424 in these units. Counted as whole pixels that would give 32 chords instead
    // of 4.
    EXPECT_EQ(BezierSegmentCount(ctx_, fine), c.chords) << e;
    // The context is shared by all cases, and the next one measures its points in whole pixels
    // first.
    ctx_->qualityMode = QUALITY_PLAIN;
  }
}

TEST_F(Paths, MalformedPathsFail) {
  SetKind(FILL_NONE);
  // The three faults are control points with no curve end, a curve end with no control points, and
  // a path that opens with a line instead of a move.
  Path noEnd, noControls, noMove;
  noEnd.Add({2, 2}, RPATH_MOVE).Add({10, 20}, RPATH_CONTROL).Add({20, 20}, RPATH_CONTROL);
  noControls.Add({2, 2}, RPATH_MOVE).Add({10, 20}, RPATH_CURVE_END);
  noMove.Add({2, 2}, RPATH_LINE).Add({10, 20}, RPATH_LINE).Add({20, 2}, RPATH_MOVE);
  for (const Path* path : {&noEnd, &noControls, &noMove}) {
    EXPECT_TRUE(Painted(Draw(*path, 0)->image()).empty());
  }
}

TEST_F(Paths, NestedClosedSubpathsLeaveAHoleUnderEvenOdd) {
  Path nested;
  nested.Add({2, 2}, RPATH_MOVE).Add({37, 2}, RPATH_LINE).Add({37, 37}, RPATH_LINE)
      .Add({2, 37}, RPATH_LINE | RPATH_CLOSED);
  // The inner square runs the same way round as the outer one. A nonzero winding rule would count
  // 2 inside it and fill it; only even-odd leaves the hole.
  nested.Add({12, 12}, RPATH_MOVE).Add({27, 12}, RPATH_LINE).Add({27, 27}, RPATH_LINE)
      .Add({12, 27}, RPATH_LINE | RPATH_CLOSED);
  auto grid = Draw(nested);
  EXPECT_EQ(Level(grid->image(), 20, 20), 0);
  EXPECT_EQ(Level(grid->image(), 6, 20), 255);
}

TEST_F(Paths, FillsMatchTheirPolygonsAndGradedFillsCoverAlikeInQualities0And2) {
  // Zoomed out 64 times, with the curve's control points on multiples of 1024 device units: its
  // halving points land on whole device units, and the same pixels, at either quality.
  CtxSetScale(ctx_, 64, 64, 1, 1);
  // At 64 device units to a pixel, 2048 is pixel 32 and 2304 is pixel 36, so the whole shape fits
  // the 40 x 40 grid.
  const POINT curve[4] = {{2048, 0}, {2048, 1024}, {1024, 2048}, {2048, 2048}};
  Path path;
  path.Add({128, 128}, RPATH_MOVE).Add(curve[0], RPATH_LINE).Add(curve[1], RPATH_CONTROL)
      .Add(curve[2], RPATH_CONTROL).Add(curve[3], RPATH_CURVE_END)
      .Add({192, 2304}, RPATH_LINE | RPATH_CLOSED);
  path.Add({640, 640}, RPATH_MOVE).Add({1280, 640}, RPATH_LINE).Add({960, 1280},
                                                                    RPATH_LINE | RPATH_CLOSED);
  // The same region as device polygons, the curve by its chords in device units.
  const int chords = BezierSegmentCount(ctx_, curve);
  // The control points span 16 x 32 pixels after scaling, within the band of 8 chords. Unscaled,
  // 2048 units would give 32 chords and a different outline.
  ASSERT_EQ(chords, 8);
  // Flattening through an unscaled context keeps the chord points in device units. The polygon
  // fill below applies the scale of ctx_ itself, so points scaled here would be scaled twice.
  CtxPtr identity(CtxCreate());
  FlatPath* flat = FlatPathCreate(32);
  for (const POINT& p : {POINT{128, 128}, curve[0]}) ImgEdgeListGrow(flat, &p, RPATH_LINE);
  ASSERT_EQ(BezierFlatten(flat, identity.get(), curve, RPATH_LINE, chords), 1);
  for (const POINT& p : {curve[3], POINT{192, 2304}, POINT{640, 640}, POINT{1280, 640},
                         POINT{960, 1280}}) {
    ImgEdgeListGrow(flat, &p, RPATH_LINE);
  }
  // Both polygons share one point array, split by these counts. The triangle must be appended
  // last, since its three points are taken off the end.
  const int32_t counts[2] = {flat->count - 3, 3};

  std::vector<Pixels> covered;
  for (int quality : {QUALITY_PLAIN, QUALITY_COVERAGE}) {
    ctx_->qualityMode = quality;
    SetKind(FILL_LINEAR);
    covered.push_back(Painted(Draw(path)->image()));
    SetKind(FILL_UNIFORM);
    const std::vector<uint8_t> filled = painting_test::Bytes(Draw(path)->image());
    auto polygons = Grid(IMG_GRAY8, 40, 40, 16, 16);
    // The polygons are drawn with the uniform fill and quality that the path has just used, so the
    // bytes must agree exactly.
    ASSERT_EQ(ImgFillPolyPolygon(ctx_, polygons->image(), flat->points, counts, 2), 1);
    EXPECT_EQ(filled, painting_test::Bytes(polygons->image())) << quality;

  }
  FlatPathFree(flat);
  // Two empty results would also compare equal, so the covered area is checked first.
  EXPECT_GT(covered[0].size(), 300u);
  EXPECT_EQ(covered[0], covered[1]);
}

}  // namespace
}  // namespace shapes_test
