// Solid spans: the direct fill writes the colour into exactly the run's bytes for every pixel
// size and length, and serves only paints whose full-coverage kernel is a solid fill.
#include "raster/painting/solid_span.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/kernels/merge_codes.h"
#include "raster/painting/painter.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

class SolidSpanTest : public PaintTest {};

TEST_F(SolidSpanTest, FillsExactlyTheRunsBytes) {
  const uint8_t colour[4] = {0x11, 0x22, 0x33, 0x44};
  for (int32_t pixelBytes : {1, 3, 4}) {
    SolidSpan span = {KrnPatternOf(colour, pixelBytes), pixelBytes};
    for (int32_t count = 0; count <= 70; ++count) {
      for (int32_t at : {0, 1, 5}) {
        std::vector<uint8_t> row(size_t(80 + 8) * 4, 0xEE);
        ImgSolidSpanFill(span, row.data() + at * pixelBytes, count);
        for (size_t i = 0; i < row.size(); ++i) {
          const int64_t pixel = int64_t(i) / pixelBytes - at;
          const uint8_t expected =
              pixel >= 0 && pixel < count ? colour[i % size_t(pixelBytes)] : 0xEE;
          ASSERT_EQ(row[i], expected) << pixelBytes << " bytes, " << count << " at " << at;
        }
      }
    }
  }
}

TEST_F(SolidSpanTest, ServesOpaqueNormalPaintsOfWholeBytePixels) {
  struct Case {
    int32_t type;
    uint32_t code;
    int opacity;
    bool solid;
  };
  const Case cases[] = {
      {IMG_RGB24, MERGE_NORMAL, 255, true},     {IMG_GRAY8, MERGE_NORMAL, 255, true},
      {IMG_CMYK32, MERGE_NORMAL, 255, true},    {IMG_RGB24, MERGE_NORMAL, 128, false},
      {IMG_RGB24, MERGE_MULTIPLY, 255, false},  {IMG_BITS1, MERGE_NORMAL, 255, false},
  };
  const ColorRec red = Rgb(255, 0, 0);
  for (const Case& c : cases) {
    auto grid = Grid(c.type, 8, 2, 8, 2);
    Painter painter = {};
    painter.needsCoverage = c.opacity != 255;
    int noOp;
    ASSERT_EQ(ImgPainterSetup(&painter, grid->image(), &red, c.code, &noOp), 1);
    ImgPainterSetOpacity(&painter, c.opacity);
    SolidSpan span;
    EXPECT_EQ(ImgSolidSpanOf(painter, &span), c.solid) << c.type << " " << c.code;
    if (c.solid) {
      EXPECT_EQ(span.pixelBytes, ImgBytesPerPixel(c.type));
    }
    ImgPainterFreeBuffers(&painter);
  }
}

}  // namespace
}  // namespace painting_test
