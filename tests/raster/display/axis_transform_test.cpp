// The axis-aligned transform: which matrices it takes, where the scaled source lands, mirrors
// and their progress parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/display/axis_transform.h"
#include "tests/raster/raster_test_util.h"

namespace {

// A negative fill asks for the pattern 10 * x + y, which names each pixel's place: 42 is column 4,
// row 2. This reads back without doubt only while y is below 10. Other fills give a flat image,
// and 255 serves as the untouched background.
ImagePtr Grey(int width, int height, int fill) {
  ImagePtr image(ImgCreate(IMG_GRAY8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) *Px(image.get(), x, y) = uint8_t(fill < 0 ? 10 * x + y : fill);
  return image;
}

// The destination's row y as text: a source pixel shows as its column (value / 10), an
// untouched pixel as '.'.
std::string Row(const ImageHeader* image, int y) {
  std::string row;
  for (int x = 0; x < image->width; ++x) {
    const int v = *Px(image, x, y);
    // The division drops the source row, so a mix-up of rows does not show in this text; tests
    // that care about rows read the pixel itself. One character a pixel holds for columns 0 to 9.
    row += v == 255 ? '.' : char('0' + v / 10);
  }
  return row;
}

TEST(AxisTransform, ShearOrAZeroScaleIsNotItsPath) {
  ImagePtr src = Grey(5, 5, -1), dst = Grey(8, 8, 255);
  // Rectangles are left, top, right, bottom with both ends included and y growing upwards, so {0,
  // 7, 7, 0} covers the whole 8 x 8 image.
  const RectL clip = {0, 7, 7, 0}, rect = {0, 4, 4, 0};
  const Matrix2D cases[] = {{1, 0.5, 0, 0, 1, 0}, {1, 0, 0, -0.25, 1, 0}, {0, 0, 0, 0, 1, 0},
                            {1, 0, 0, 0, 0, 0}};
  // The first three numbers of a matrix give x, the last three y. The cases are a shear of x, a
  // shear of y, a zero x scale and a zero y scale. One destination serves all four because a
  // refused call must leave it as it was.
  for (const Matrix2D& m : cases) {
    EXPECT_EQ(ImgTransformAxisAligned(nullptr, src.get(), dst.get(), &clip, &rect, &m), 0);
    EXPECT_EQ(Row(dst.get(), 0), "........");
  }
}

TEST(AxisTransform, ScaledSourceLandsWhereTheMatrixPutsIt) {
  struct Case {
    const char* what;
    Matrix2D m;
    RectL clip;
    RectL source;
    const char* row0;  // destination row 0 afterwards
    int rows;          // destination rows written from the bottom
  };
  // Source column c lands on x = 10 + 2c and the pixel after it. Clipping may shift the sampling:
  // five columns of output read 01122, not the 00112 that begins the full row. The one-pixel case
  // shows that the left edge of the source rectangle, not column 0 of the image, goes to the
  // matrix's origin: column 2 appears at x 0..2.
  const Case cases[] = {
      {"scale 2, moved by 10, clip x 10..19", {2, 0, 10, 0, 2, 0}, {10, 9, 19, 0}, {0, 4, 4, 0},
       "..........0011223344", 10},
      {"the same clipped to half", {2, 0, 10, 0, 2, 0}, {0, 9, 14, 0}, {0, 4, 4, 0},
       "..........01122.....", 10},
      {"a wider clip keeps the scale", {2, 0, 10, 0, 2, 0}, {0, 9, 19, 0}, {0, 4, 4, 0},
       "..........0011223344", 10},
      {"a one-pixel source at scale 3", {3, 0, 0, 0, 3, 0}, {0, 9, 19, 0}, {2, 4, 2, 0},
       "222.................", 10},
      {"mirrored about x = 4", {-1, 0, 4, 0, 1, 0}, {0, 9, 19, 0}, {0, 4, 4, 0},
       "43210...............", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImagePtr src = Grey(5, 5, -1), dst = Grey(20, 10, 255);
    EXPECT_EQ(ImgTransformAxisAligned(nullptr, src.get(), dst.get(), &c.clip, &c.source, &c.m), 1);
    EXPECT_EQ(Row(dst.get(), 0), c.row0);
    EXPECT_NE(Row(dst.get(), c.rows - 1), "....................");
    // Five source rows at scale 1 end at row 4, so row 5 must be blank. Where all ten rows are
    // written there is no row above to look at.
    if (c.rows < 10) { EXPECT_EQ(Row(dst.get(), c.rows), "...................."); }
  }
}

TEST(AxisTransform, NegativeScalesMirrorInProgressParts) {
  ImagePtr src = Grey(5, 5, -1), dst = Grey(5, 5, 255);
  std::vector<std::pair<uint32_t, uint32_t>> reports;
  CtxPtr ctx(CtxCreate());
  // The callback is a plain function pointer, so the lambda captures nothing and reaches the
  // vector through progressData. The vector is declared before the context and so outlives it.
  ctx->progress = [](uint32_t done, uint32_t total, void* data) {
    static_cast<std::vector<std::pair<uint32_t, uint32_t>>*>(data)->push_back({done, total});
    return 1;
  };
  ctx->progressData = &reports;
  const RectL all = {0, 4, 4, 0};
  const Matrix2D mirror = {-1, 0, 4, 0, 1, 0};
  ASSERT_EQ(ImgTransformAxisAligned(ctx.get(), src.get(), dst.get(), &all, &all, &mirror), 1);
  EXPECT_EQ(Row(dst.get(), 2), "43210");
  // The text of the row only shows columns; the full value 10 * 4 + 2 proves that the row stayed
  // in place while x was mirrored.
  EXPECT_EQ(*Px(dst.get(), 0, 2), 42) << "column 4, row 2";
  ASSERT_FALSE(reports.empty());
  bool secondPart = false;
  for (const auto& [done, total] : reports) {
    EXPECT_EQ(total, 2u * 128) << "two parts: the composite and the mirror";
    secondPart = secondPart || done > 128;
  }
  EXPECT_TRUE(secondPart) << "the mirror reports in the second part";

  // Here x becomes 4 - x and y becomes 4 - y, so pixel (0, 0) receives source pixel (4, 4), whose
  // value is 44.
  const Matrix2D both = {-1, 0, 4, 0, -1, 4};
  ImagePtr turned = Grey(5, 5, 255);
  ASSERT_EQ(ImgTransformAxisAligned(nullptr, src.get(), turned.get(), &all, &all, &both), 1);
  EXPECT_EQ(*Px(turned.get(), 0, 0), 44) << "the source's top right at the bottom left";
}

}  // namespace
