// A path stroked into a 1-bit image: lines and flattened curves drawn as a polyline without a
// nib, stamped with a nib otherwise, and separate subpaths never joined.
#include <gtest/gtest.h>

#include <vector>

#include "document/image_like.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/path_points.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "tools/curve_raster.h"

namespace {

struct Bits {
  Bits() : image(ImageNewFilled(IMG_BITS1, 40, 40, 0)) {}
  ~Bits() { ImgFree(image); }
  int Count() const {
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) n += ImgGetBit(image, x, y) != 0;
    return n;
  }
  ImageHeader* image;
};

TEST(CurveRaster, APolylineOfLinesAndACurveAndTwoSubpaths) {
  // A line along row 5, then a curve from (30, 5) bending up to (30, 35); a second subpath
  // from (5, 20) to (15, 20).
  const GeoPoint points[] = {{5, 5},   {30, 5},  {38, 15}, {38, 25},
                             {30, 35}, {5, 20},  {15, 20}};
  const uint8_t types[] = {NODE_MOVE,    NODE_LINE, NODE_CONTROL, NODE_CONTROL,
                           NODE_CURVE,   NODE_MOVE, NODE_LINE};
  const CPathPoints path(7, points, types);
  Bits bits;
  ASSERT_NE(bits.image, nullptr);
  ASSERT_EQ(CurveRasterize(path, bits.image, nullptr, 1), 1);
  for (int x = 5; x <= 30; ++x) EXPECT_TRUE(ImgGetBit(bits.image, x, 5)) << x;
  for (int x = 5; x < 15; ++x) EXPECT_TRUE(ImgGetBit(bits.image, x, 20)) << x;
  // The curve passes its middle near (36, 20), the second subpath starts on its own.
  int nearMiddle = 0;
  for (int x = 34; x <= 37; ++x) nearMiddle += ImgGetBit(bits.image, x, 20) != 0;
  EXPECT_GT(nearMiddle, 0);
  for (int y = 21; y < 35; ++y) EXPECT_FALSE(ImgGetBit(bits.image, 20, y)) << "no join, " << y;
  EXPECT_FALSE(ImgGetBit(bits.image, 20, 10));
  // Stamped with a 3 x 3 nib the same path covers about three times the pixels.
  ImageHeader* nib = ImageNewFilled(IMG_MASK8, 3, 3, 255);
  Bits stamped;
  ASSERT_EQ(CurveRasterize(path, stamped.image, nib, 1), 1);
  EXPECT_GT(stamped.Count(), 2 * bits.Count());
  for (int x = 6; x <= 29; ++x) EXPECT_TRUE(ImgGetBit(stamped.image, x, 4)) << x;
  ImgFree(nib);
}

}  // namespace
