// Turned stroke brushes: the shape at an angle is the upright shape turned, pixel for pixel.
#include <gtest/gtest.h>

#include "raster/runs/mask_runs.h"
#include "raster/stroke_brush.h"
#include "raster/transforms/rotate.h"
#include "tests/raster/transforms/xform_test_util.h"

namespace {

using namespace xform_test;
using XformNibTurn = XformTest;

// The shape of a brush as a 1-bit image.
ImagePtr ShapeBits(const StrokeBrush* brush) {
  return ImagePtr(ImgFromMaskRec1(ImgGetTransparency(brush->image)));
}

TEST_F(XformNibTurn, TurnedStrokeBrushesAreTheUprightShapesTurned) {
  for (const int16_t shape : {BRUSH_ELLIPSE, BRUSH_RECTANGLE}) {
    StrokeBrush* upright = ImgStrokeBrushCreate(17, shape, 40, 0, nullptr, 0, nullptr);
    StrokeBrush* turned = ImgStrokeBrushCreate(17, shape, 40, 30, nullptr, 0, nullptr);
    ASSERT_TRUE(upright && turned) << shape;
    ImagePtr bits = ShapeBits(upright);
    ASSERT_TRUE(bits);
    ImagePtr expected(ImgRotate(ctx_.get(), bits.get(), 30, 0));
    ImagePtr got = ShapeBits(turned);
    ASSERT_TRUE(expected && got);
    EXPECT_EQ(turned->image->width, expected->width);
    EXPECT_EQ(turned->image->height, expected->height);
    EXPECT_EQ(Snapshot(got.get()), Snapshot(expected.get())) << shape;
    ImgStrokeBrushFree(upright);
    ImgStrokeBrushFree(turned);
  }
}

}  // namespace
