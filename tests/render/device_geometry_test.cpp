/*
 * Exercises the routines that turn rectangles, ellipses and paths into arrays of points and node
 * types, and paths into closed polygons, along with cropping an image and copying a clip shape.
 * The outline builders write into arrays the caller supplies, are told how many points fit, and
 * answer the number written, or 0 when the room is too small. Angles are in millionths of a degree
 * and y grows upwards, so top is the larger value in a rectangle. Polygon building instead uses
 * buffers that grow on demand, which the fixture allocates and frees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/image.h"
#include "render/device_geometry.h"
#include "render/devices/clip_shape.h"
#include "render/image_crop.h"
#include "render/image_ref.h"

namespace {

// A cubic takes two control nodes and one end node, so counting the ends counts the curves.
int CurveEnds(const uint8_t* types, int32_t count) {
  return int(std::count_if(types, types + count, [](uint8_t t) {
    return (t & NODE_KIND_MASK) == NODE_CURVE_END;
  }));
}

TEST(DeviceGeometry, RectanglesNeedRoomForTheirPoints) {
  PointL points[17];
  uint8_t types[17];
  // The first two numbers are the centre: width 100 and height 40 about (50, 50) span x 0 to 100
  // and y 30 to 70, starting at the lower left corner.
  EXPECT_EQ(RectToPath(50, 50, 100, 40, 0, 0, 5, points, types), 5);
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[0].y, 30);
  EXPECT_EQ(points[2].x, 100);
  EXPECT_EQ(points[2].y, 70);
  EXPECT_EQ(types[0], NODE_MOVE | NODE_ATTR | NODE_CLOSED);
  EXPECT_EQ(types[4], NODE_LINE | NODE_CLOSED);
  // Rounded corners need 17 points: the move-to, four lines and four curves of three nodes each.
  // With room for 16 the answer is 0.
  EXPECT_EQ(RectToPath(50, 50, 100, 40, 1, 0, 16, points, types), 0);
  EXPECT_EQ(RectToPath(50, 50, 100, 40, 10, 0, 17, points, types), 17);
  EXPECT_EQ(CurveEnds(types, 17), 4);
  // A quarter turn about the centre swaps the extents.
  EXPECT_EQ(RectToPath(50, 50, 100, 40, 0, 90000000, 5, points, types), 5);
  RectL bounds;
  BoundsOfPoints(points, 5, &bounds);
  // Turned about (50, 50), the height of 40 now spans x 30 to 70 and the width of 100 spans y 0 to
  // 100.
  EXPECT_EQ(bounds.x0, 30);
  EXPECT_EQ(bounds.x1, 70);
  EXPECT_EQ(bounds.bottom, 0);
  EXPECT_EQ(bounds.top, 100);
}

TEST(DeviceGeometry, EllipsesAreQuarterTurnCubics) {
  PointL points[18], other[18];
  uint8_t types[18], otherTypes[18];
  const int32_t full = EllipseToPath(0, 0, 2000, 1000, 0, 0, 0, 360000000, 1, 0, 0, 16, points,
                                     types);
  // One starting point and four curves of three nodes make 13. The sizes are full widths, so the
  // radii are 1000 and 500.
  EXPECT_EQ(full, 13);
  EXPECT_EQ(CurveEnds(types, full), 4);
  EXPECT_EQ(points[0].x, 1000);
  EXPECT_EQ(points[3].y, 500);
  EXPECT_EQ(points[12].x, points[0].x);
  EXPECT_TRUE(types[12] & NODE_CLOSED);
  // A negative start is the same angle within one turn.
  const int32_t a = EllipseToPath(0, 0, 2000, 1000, 0, 0, -90000000, 45000000, 1, 0, 0, 16,
                                  points, types);
  const int32_t b = EllipseToPath(0, 0, 2000, 1000, 0, 0, 270000000, 45000000, 1, 0, 0, 16,
                                  other, otherTypes);
  ASSERT_EQ(a, b);
  // The angles are a start and an end: from -90 to 45 degrees is 135 degrees, which needs two
  // curves of at most a quarter turn.
  EXPECT_EQ(CurveEnds(types, a), 2);
  for (int32_t i = 0; i < a; ++i) {
    EXPECT_EQ(points[i].x, other[i].x) << i;
    EXPECT_EQ(points[i].y, other[i].y) << i;
  }
  const int32_t pie = EllipseToPath(0, 0, 2000, 1000, 0, 0, 0, 90000000, 1, 1, 0, 18, points,
                                    types);
  // The pie runs from the centre to the start of the arc, along three curve nodes and back to the
  // centre, which makes 6 points.
  EXPECT_EQ(pie, 6);
  EXPECT_EQ(points[0].x, 0);
  EXPECT_EQ(points[5].x, 0);
  EXPECT_EQ(EllipseToPath(0, 0, 20, 10, 0, 0, 0, 360000000, 1, 0, 0, 5, points, types), 0);

  // A ring: the outer turn, then the inner one backwards, as one closed subpath.
  PointL ring[32];
  uint8_t ringTypes[32];
  const int32_t n = EllipseToPath(0, 0, 2000, 1000, 1000, 500, 0, 360000000, 1, 0, 0, 32, ring,
                                  ringTypes);
  // Thirteen points for each turn and one more to come back to the start make 27.
  ASSERT_EQ(n, 27);
  EXPECT_EQ(CurveEnds(ringTypes, n), 8);
  // The inner turn starts at index 13, at half its width of 1000.
  EXPECT_EQ(ring[13].x, 500);
  EXPECT_EQ(ring[13].y, 0);
  EXPECT_EQ(ring[16].y, -250) << "the inner turn runs backwards";
  EXPECT_EQ(ring[26].x, ring[0].x);
  EXPECT_TRUE(ringTypes[26] & NODE_CLOSED);
  // One point short is refused outright, not cut off.
  EXPECT_EQ(EllipseToPath(0, 0, 2000, 1000, 1000, 500, 0, 360000000, 1, 0, 0, 26, ring,
                          ringTypes),
            0);
}

// points_ counts what comes out, including the point added to close a polygon, so it can be larger
// than the input.
struct PolygonCase {
  const char* what;
  std::vector<PointL> points;
  std::vector<uint8_t> types;
  int32_t points_, polygons;
};

class Polygons : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PolygonBuffersGrow(&buffers_, RP_POLYGON_POINTS), 1); }
  void TearDown() override { PolygonBuffersFree(&buffers_); }
  PolygonBuffers buffers_ = {};
};

TEST_F(Polygons, PathsBecomeClosedPolygons) {
  constexpr uint8_t M = NODE_MOVE, MC = NODE_MOVE | NODE_CLOSED, L = NODE_LINE;
  const PolygonCase cases[] = {
      {"a lone move-to", {{0, 0}}, {MC}, 0, 0},
      {"equal line-tos count once", {{0, 0}, {10, 0}, {10, 0}, {10, 10}}, {MC, L, L, L}, 4, 1},
      {"no closed subpath", {{0, 0}, {10, 0}, {10, 10}}, {M, L, L}, 4, 0},
      {"two subpaths", {{0, 0}, {9, 0}, {9, 9}, {20, 20}, {30, 20}, {30, 30}, {20, 20}},
       {MC, L, L, M, L, L, L}, 8, 2},
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that the outputs are written even when the result is zero.
    int32_t points = -1, polygons = -1;
    ASSERT_EQ(PathToPolygons(nullptr, c.types.data(), c.points.data(), int32_t(c.points.size()),
                             1, &buffers_, &points, &polygons, nullptr),
              1);
    EXPECT_EQ(points, c.points_) << c.what;
    EXPECT_EQ(polygons, c.polygons) << c.what;
  }
}

TEST_F(Polygons, CurvesAreFlattenedAndGroupsCounted) {
  const std::vector<PointL> points = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0},
                                      {2000, 0}, {2100, 0}, {2100, 100}};
  const std::vector<uint8_t> types = {NODE_MOVE | NODE_CLOSED, NODE_CONTROL, NODE_CONTROL,
                                      NODE_CURVE_END, NODE_MOVE | NODE_GROUP, NODE_LINE,
                                      NODE_LINE};
  int32_t count = 0, polygons = 0, groups = 0;
  PathToPolygons(nullptr, types.data(), points.data(), 7, 1, &buffers_, &count, &polygons,
                 &groups);
  EXPECT_EQ(polygons, 2);
  EXPECT_EQ(groups, 2);
  // Each entry in groups is the number of polygons in that group, here one apiece.
  EXPECT_EQ(buffers_.groups[0], 1);
  EXPECT_EQ(buffers_.groups[1], 1);
  // The four nodes and a closing point alone would make 5, so a count above 8 means points were
  // put along the curve.
  EXPECT_GT(buffers_.counts[0], 8) << "the curve is flattened";
  EXPECT_EQ(buffers_.counts[1], 4);
  // A zero follows the last polygon's count and ends the list.
  EXPECT_EQ(buffers_.counts[2], 0);
  EXPECT_EQ(count, buffers_.counts[0] + buffers_.counts[1]);
}

TEST_F(Polygons, APathLargerThanTheBuffersKeepsAllItsPoints) {
  std::vector<PointL> points;
  std::vector<uint8_t> types;
  for (int32_t i = 0; i < 40000; ++i) {
    // y alternates between 0 and 100, so no two neighbours are equal and none is dropped as a
    // repeat.
    points.push_back({i, (i & 1) * 100});
    types.push_back(i == 0 ? NODE_MOVE | NODE_CLOSED : NODE_LINE);
  }
  int32_t count = 0, polygons = 0;
  PathToPolygons(nullptr, types.data(), points.data(), 40000, 1, &buffers_, &count, &polygons,
                 nullptr);
  EXPECT_EQ(count, 40001) << "every point and the closing one";
  EXPECT_EQ(polygons, 1);
  // The buffers were replaced during the call, so pointers taken from them beforehand would no
  // longer hold.
  EXPECT_GE(buffers_.capacity, 40001);
}

TEST(DeviceGeometry, NodeTypeRoutines) {
  const uint8_t a[] = {2, 0, 0, 2, 0}, b[] = {2, 2, 0};
  EXPECT_EQ(PathFirstSubpathEnd(a, 5), 3);
  // In a the second 2, at index 3, ends the first subpath. In b a 2 directly after the first does
  // not end it, so the answer is the whole count.
  EXPECT_EQ(PathFirstSubpathEnd(b, 3), 3);
  EXPECT_EQ(PathFirstSubpathEnd(a, 0), 0);

  const PointL points[3] = {{10, 0}, {0, 5}, {-3, 2}};
  // The old contents must not be merged in: a union with 99 would leave x1 at 99 instead of 10.
  RectL bounds = {99, 99, 99, 99};
  RectOfRotatedPoints(points, 3, 0, 0, 0, &bounds);
  EXPECT_EQ(bounds.x0, -3);
  EXPECT_EQ(bounds.x1, 10);
  EXPECT_EQ(bounds.top, 5);
  EXPECT_EQ(bounds.bottom, 0);
  RectOfRotatedPoints(points, 0, 0, 0, 0, &bounds);
  EXPECT_EQ(bounds.x0, -3) << "unchanged for no points";

  // Marked open subpaths get a closing node.
  const PointL path[4] = {{0, 0}, {5, 0}, {5, 5}, {9, 9}};
  const uint8_t marked[4] = {NODE_MOVE | NODE_ATTR, NODE_LINE, NODE_LINE, NODE_MOVE};
  // Just the first subpath carries the mark and lacks the closed flag; the lone move-to after it
  // has no mark.
  EXPECT_EQ(CountMarkedOpenSubpaths(4, path, marked), 1);
  PointL closed[5];
  uint8_t closedTypes[5];
  // The output needs room for the input and one node for each subpath counted above, here 4 and 1.
  EXPECT_EQ(CloseMarkedSubpaths(4, path, marked, closed, closedTypes), 5);
  // The added node returns to the subpath's first point and pushes the later subpath back by one.
  EXPECT_EQ(closed[3].x, 0);
  EXPECT_EQ(closedTypes[3], NODE_LINE | NODE_ATTR | NODE_CLOSED);
  EXPECT_TRUE(closedTypes[0] & NODE_CLOSED);
}

}  // namespace

namespace {

TEST(ImageCrop, ThePartUnderTheClipBecomesAnImageOfItsOwn) {
  ImageRef* image = ImageRefCreateAuto(IMG_GRAY8, nullptr, 10, 10, 0, 0);
  ASSERT_NE(image, nullptr);
  ImageHeader* pixels = ImageRefBestHandle(image)->image;
  // Ten pixels cover 1000 units, so this pixel starts at (500, 500). Row 0 is at the bottom, which
  // makes it the lower left corner of the part cut out below.
  ImgPixelAddress(pixels, 5, 5)[0] = 200;
  Matrix2D matrix;
  MtxIdentity(&matrix);
  RectL rect = {0, 1000, 1000, 0};
  const RectL apart = {2000, 3000, 3000, 2000}, same = rect, part = {500, 1000, 1000, 500};
  // No overlap gives null, and a clip equal to the rectangle gives back the same image. That
  // second case adds no reference to release, so a caller has to compare pointers before releasing
  // the result.
  EXPECT_EQ(CropImageToRect(image, &rect, &matrix, &apart), nullptr);
  EXPECT_EQ(CropImageToRect(image, &rect, &matrix, &same), image);
  ImageRef* cropped = CropImageToRect(image, &rect, &matrix, &part);
  ASSERT_NE(cropped, nullptr);
  ASSERT_NE(cropped, image);
  ImgHandle* handle = ImageRefBestHandle(cropped);
  EXPECT_EQ(handle->image->width, 5);
  EXPECT_EQ(handle->image->height, 5);
  EXPECT_EQ(ImgPixelAddress(handle->image, 0, 0)[0], 200) << "pixel (5, 5) is the corner";
  // The rectangle is changed along with the image, so the cropped pixels are still drawn in their
  // old place.
  EXPECT_EQ(rect.x0, 500);
  ImageRefRelease(cropped);
  ImageRefRelease(image);
}

TEST(ClipShape, CopiesOwnTheirArrays) {
  GeoPoint points[3] = {{0, 0}, {5, 0}, {5, 5}};
  uint8_t types[3] = {NODE_MOVE, NODE_LINE, NODE_LINE | NODE_CLOSED};
  ClipShape shape = {};
  shape.state = CLIP_POLYGON;
  shape.count = 3;
  shape.points = points;
  shape.types = types;
  ClipShape copy = {};
  // The 8 asks for room beyond the three points in use, so that the copy can grow without a new
  // block.
  ASSERT_EQ(ClipShapeCopy(&shape, &copy, 8), 1);
  EXPECT_NE(copy.points, points);
  EXPECT_GE(MemBlockSize(copy.pointBlock), 8 * sizeof(GeoPoint));
  EXPECT_EQ(copy.points[2].y, 5);
  EXPECT_EQ(copy.types[2], types[2]);
  ClipShapeFree(&copy);
  // Freeing also resets the state and the pointers, which lets the same record take another copy
  // below.
  EXPECT_EQ(copy.state, CLIP_NONE);
  EXPECT_EQ(copy.points, nullptr);
  ClipShapeFree(nullptr);

  ClipShape rect = {};
  rect.state = CLIP_RECT;
  rect.top = 9, rect.left = 1, rect.bottom = 2, rect.right = 0;
  // A rectangle has no point arrays, so no room is asked for.
  ASSERT_EQ(ClipShapeCopy(&rect, &copy, 0), 1);
  // The right side, 0, lies left of the left side, 1; the copy does not put them in order.
  EXPECT_EQ(copy.right, 0) << "crossed sides stay crossed";
}

}  // namespace
