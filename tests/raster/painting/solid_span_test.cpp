// Solid spans: the direct fill writes the colour into exactly the run's bytes for every pixel
// size and length, and serves only paints whose full-coverage kernel is a solid fill. Solid
// blends stamp the bytes the dab's kernels would, and serve only dabs whose kernels are the
// normal blend of whole-byte pixels.
#include "raster/painting/solid_span.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/kernels/merge_codes.h"
#include "raster/painting/brush_dab.h"
#include "raster/painting/paint_region.h"
#include "raster/painting/painter.h"
#include "tests/raster/kernels/kernel_test_util.h"
#include "tests/raster/painting/paint_fixture.h"

namespace painting_test {
namespace {

class SolidSpanTest : public PaintTest {};

TEST_F(SolidSpanTest, FillsExactlyTheRunsBytes) {
  // Four different bytes, none equal to the 0xEE filler, so a byte that is shifted, swapped or
  // written outside the run shows up.
  const uint8_t colour[4] = {0x11, 0x22, 0x33, 0x44};
  for (int32_t pixelBytes : {1, 3, 4}) {
    SolidSpan span = {KrnPatternOf(colour, pixelBytes), pixelBytes};
    // A count of 0 must write nothing at all.
    for (int32_t count = 0; count <= 70; ++count) {
      // Starts are counted in pixels: with 3-byte pixels they fall on bytes 0, 3 and 15, so the
      // fill can't rely on an aligned start.
      for (int32_t at : {0, 1, 5}) {
        // The row has 352 bytes. The farthest run, 70 pixels of 4 bytes from pixel 5, ends at byte
        // 300, which leaves filler behind it to show an overrun.
        std::vector<uint8_t> row(size_t(80 + 8) * 4, 0xEE);
        ImgSolidSpanFill(span, row.data() + at * pixelBytes, count);
        for (size_t i = 0; i < row.size(); ++i) {
          // The pixel's place within the run, in signed arithmetic so that bytes before the run
          // come out negative: byte 2 with 3-byte pixels and a start at 1 gives 0 - 1 = -1.
          const int64_t pixel = int64_t(i) / pixelBytes - at;
          // The index modulo the pixel size picks the right colour byte because every run starts
          // on a whole pixel from the row's beginning.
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
  // Each refused case differs from the accepted RGB case in one respect only: the opacity, the
  // merge code or the pixel type.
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
    // The span has no initial value, so its fields are read only for painters that were accepted.
    SolidSpan span;
    EXPECT_EQ(ImgSolidSpanOf(painter, &span), c.solid) << c.type << " " << c.code;
    if (c.solid) {
      EXPECT_EQ(span.pixelBytes, ImgBytesPerPixel(c.type));
    }
    ImgPainterFreeBuffers(&painter);
  }
}

// Every level over destination bytes above and below the colour's, in both kernel sets, and
// across tile edges.
TEST_F(SolidSpanTest, BlendStampsTheDabsBytes) {
  const ColorRec colour = Rgb(200, 17, 90);
  for (int32_t type : {IMG_GRAY8, IMG_RGB24, IMG_LAB24, IMG_CMYK32}) {
    // A failed ASSERT in this callback leaves the callback only, so the loop over the types goes
    // on.
    ForEachTableSet([&](int exact) {
      // One image is painted through the dab and serves as the reference, the other through the
      // solid blend. Both must start with the same bytes, since a blend depends on what lies
      // beneath.
      auto viaDab = Grid(type, 64, 8, 8, 3);
      auto direct = Grid(type, 64, 8, 8, 3);
      const int n = ImgBytesPerPixel(type);
      for (ImageHeader* image : {viaDab->image(), direct->image()}) {
        for (int32_t y = 0; y < 8; ++y) {
          for (int32_t x = 0; x < 64; ++x) {
            // The sum wraps at 256: x = 10, y = 2, k = 0 gives 130 + 202 = 332, stored as 76.
            for (int k = 0; k < n; ++k) Px(image, x, y)[k] = uint8_t(x * 13 + y * 101 + k * 57);
          }
        }
      }
      BrushDab* dab = ImgDabCreate(viaDab->image(), &colour, MERGE_NORMAL);
      BrushDab* blendDab = ImgDabCreate(direct->image(), &colour, MERGE_NORMAL);
      SolidBlend blend;
      // The blend is derived from blendDab, which is also passed to every stamp, so the dab must
      // live until the last one.
      ASSERT_TRUE(ImgSolidBlendOf(*blendDab, &blend)) << type;
      EXPECT_EQ(blend.exact, exact != 0);
      for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
          // Rows 0 to 3 run through the levels 0 to 255 once, and rows 4 to 7 repeat them over
          // other destination bytes; x = 3, y = 5 gives 323, which is level 67.
          const int level = (x + 64 * y) & 255;
          ASSERT_EQ(ImgDabStamp(dab, x, y, nullptr, level), 1);
          ASSERT_EQ(ImgSolidBlendStamp(blendDab, blend, x, y, uint32_t(level)), 1);
        }
      }
      // Both dabs are freed before the comparison, whose ASSERT may leave the callback early.
      ImgDabFree(dab);
      ImgDabFree(blendDab);
      for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
          for (int k = 0; k < n; ++k) {
            ASSERT_EQ(Px(direct->image(), x, y)[k], Px(viaDab->image(), x, y)[k])
                << type << " set " << exact << " at " << x << ", " << y << " byte " << k;
          }
        }
      }
    });
  }
}

TEST_F(SolidSpanTest, BlendServesOnlyNormalDabsOfWholeBytePixels) {
  struct Case {
    int32_t type;
    uint32_t flags;
    bool masked;
    bool direct;
  };
  // A mask on the image rules the direct blend out, unless the dab was told to ignore it; that
  // flag shares one word with the merge code.
  const Case cases[] = {
      {IMG_RGB24, MERGE_NORMAL, false, true},    {IMG_GRAY8, MERGE_NORMAL, false, true},
      {IMG_RGB24, MERGE_MULTIPLY, false, false}, {IMG_RGB24, MERGE_IF_LIGHTER, false, false},
      {IMG_BITS1, MERGE_NORMAL, false, false},   {IMG_RGB24, MERGE_NORMAL, true, false},
      {IMG_RGB24, uint32_t(MERGE_NORMAL) | PAINT_IGNORE_MASK, true, true},
  };
  const ColorRec red = Rgb(255, 0, 0);
  for (const Case& c : cases) {
    auto grid = Grid(c.type, 8, 2, 8, 2);
    auto mask = Grid(IMG_MASK8, 8, 2, 8, 2);
    // The mask has to be on the image before the dab is created from it.
    if (c.masked) ImgSetMask(nullptr, nullptr, grid->image(), mask->image(), nullptr);
    BrushDab* dab = ImgDabCreate(grid->image(), &red, c.flags);
    // A dab is made in every case, even for 1-bit images; only the shortcut is refused.
    ASSERT_NE(dab, nullptr);
    SolidBlend blend;
    EXPECT_EQ(ImgSolidBlendOf(*dab, &blend), c.direct) << c.type << " " << c.flags;
    ImgDabFree(dab);
    if (c.masked) ImgSetMask(nullptr, nullptr, grid->image(), nullptr, nullptr);
  }
}

}  // namespace
}  // namespace painting_test
