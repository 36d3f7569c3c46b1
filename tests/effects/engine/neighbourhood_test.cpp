// 3x3 neighbourhood effects and the spin and zoom blur.
#include <gtest/gtest.h>

#include "effects/engine/radial_blur.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/table3x3_rows.h"
#include "engine_test_util.h"

namespace {

TEST(Table3x3, NeutralSettingsAreIdentities) {
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32}) {
    auto src = Grid(type, 33, 27, 16, 16);
    FillRandom(src->image(), uint32_t(type));
    const Bytes in = ReadAll(src->image());
    for (EffectDesc* made :
         {FxMakeEdgeEnhance(type, 0, 100), FxMakeSoften3(type, 0), FxMakeBlur3(type, 0),
          FxMakeLineSmooth(type, 0), FxMakeLineContrast(type, 0), FxMakeLocalContrast(type, 0),
          FxMakeTable78(type, 0)}) {
      DescPtr desc(made);
      EXPECT_EQ(Apply(desc.get(), src->image()), in) << "id " << desc->id << " type " << type;
    }
  }
}

// The scaled means keep every level of a flat area: (S + X) x 3277 / 32768, (S + 1) x 455 /
// 4096 and (3v + 1) x 341 / 1024; so do the corrections away from a mean.
TEST(Table3x3, FlatAreasKeepEveryLevel) {
  ImagePtr flat = Strip(IMG_GRAY8, 4, 4);
  for (int32_t v = 0; v < 256; ++v) {
    WriteAll(flat.get(), Bytes(16, uint8_t(v)));
    for (EffectDesc* made :
         {FxMakeSoften3(IMG_GRAY8, 100), FxMakeBlur3(IMG_GRAY8, 100),
          FxMakeLineSmooth(IMG_GRAY8, 100), FxMakeLineContrast(IMG_GRAY8, 100),
          FxMakeMedian3(IMG_GRAY8, 0, 0), FxMakeMedian3(IMG_GRAY8, 0, 1),
          FxMakeEdgeEnhance(IMG_GRAY8, 100, 100), FxMakeLocalContrast(IMG_GRAY8, 100),
          FxMakeTable78(IMG_GRAY8, 255)}) {
      DescPtr desc(made);
      ASSERT_EQ(Apply(desc.get(), flat.get()), Bytes(16, uint8_t(v)))
          << "id " << desc->id << " level " << v;
    }
  }
}

// A dark field with a one-pixel bright row through it and a lone bright pixel.
ImagePtr Field() {
  ImagePtr image = Strip(IMG_GRAY8, 15, 15);
  Bytes bytes(225, 30);
  for (int32_t x = 0; x < 15; ++x) bytes[7 * 15 + x] = 220;
  bytes[2 * 15 + 3] = 250;
  WriteAll(image.get(), bytes);
  return image;
}

TEST(Table3x3, LinesAndLonePixels) {
  ImagePtr field = Field();
  DescPtr smooth(FxMakeLineSmooth(IMG_GRAY8, 100));
  const Bytes kept = Apply(smooth.get(), field.get());
  for (int32_t x = 0; x < 15; ++x) EXPECT_EQ(kept[7 * 15 + x], 220) << x;
  DescPtr median(FxMakeMedian3(IMG_GRAY8, 0, 1));
  const Bytes out = Apply(median.get(), field.get());
  EXPECT_EQ(out[2 * 15 + 3], 30);
  EXPECT_EQ(out[7 * 15 + 6], 30) << "a one-pixel line is outvoted too";
}

TEST(Table3x3, FindEdgesAndContours) {
  DescPtr edges(FxMakeFindEdges(IMG_GRAY8, 0, 100));
  const auto* object = static_cast<const FxTableObject*>(edges->owned);
  EXPECT_EQ(std::vector<int8_t>(object->weights, object->weights + 9),
            (std::vector<int8_t>{3, 3, 0, 3, 0, -3, 0, -3, -3}));
  EXPECT_EQ(object->level, 255);
  EXPECT_EQ(object->table[5][10], -30) << "table k holds v x weight k";
  // A flat area has no edges: the light level.
  ImagePtr flat = Strip(IMG_GRAY8, 6, 6);
  WriteAll(flat.get(), Bytes(36, 90));
  EXPECT_EQ(Apply(edges.get(), flat.get()), Bytes(36, 255));
  // The whole-image form runs the same.
  ImagePtr field = Field();
  ImagePtr out = Strip(IMG_GRAY8, 15, 15);
  ASSERT_EQ(FxFindEdgesWhole(out.get(), field.get(), nullptr, nullptr, 0, 100), FX_DONE);
  EXPECT_EQ(ReadAll(out.get()), Apply(edges.get(), field.get()));
  // Contours at level 200: the dark level on the bright row's pixels (side 0) or beside them
  // (side 1).
  DescPtr inside(FxMakeContour(IMG_GRAY8, 0, 200));
  DescPtr outside(FxMakeContour(IMG_GRAY8, 1, 200));
  const Bytes a = Apply(inside.get(), field.get()), b = Apply(outside.get(), field.get());
  EXPECT_EQ(a[7 * 15 + 5], 0);
  EXPECT_EQ(a[6 * 15 + 5], 255);
  EXPECT_EQ(b[7 * 15 + 5], 255);
  EXPECT_EQ(b[6 * 15 + 5], 0);
  EXPECT_EQ(b[11 * 15 + 11], 255);
}

TEST(Table3x3, IntegerSquareRootsAreExact) {
  for (uint32_t n = 0; n < (1u << 20); ++n) {
    const uint64_t r = FxISqrt(n);
    ASSERT_LE(r * r, n);
    ASSERT_GT((r + 1) * (r + 1), n);
  }
  EXPECT_EQ(FxISqrt(0xFFFFFFFFu), 65535u);
}

TEST(RadialBlur, AmountZeroAndTheCentreChangeNothing) {
  auto src = Grid(IMG_RGB24, 41, 31, 16, 16);
  FillRandom(src->image(), 7);
  const Bytes in = ReadAll(src->image());
  for (int32_t mode : {0, 1}) {
    DescPtr none(FxMakeRadialBlur(IMG_RGB24, mode, 0, 20, 15));
    EXPECT_EQ(Apply(none.get(), src->image()), in) << mode;
    DescPtr full(FxMakeRadialBlur(IMG_RGB24, mode, 100, 20, 15));
    const Bytes out = Apply(full.get(), src->image());
    const size_t centre = (15 * 41 + 20) * 3;
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(out[centre + c], in[centre + c]) << mode;
    EXPECT_NE(out, in) << mode;
  }
}

// At the default amount a pixel far from the centre is blurred over several pixels: a white
// dot 160 pixels right of the centre reaches the pixels around it along the arc (spin) or
// along the line towards the centre (zoom).
TEST(RadialBlur, TheDefaultAmountSpreadsAFarPixel) {
  constexpr int32_t W = 200, H = 41, CX = 10, CY = 20, DOT = CX + 160;
  auto src = Grid(IMG_GRAY8, W, H, 16, 16);
  Bytes in(size_t(W) * H, 0);
  in[size_t(CY) * W + DOT] = 255;
  WriteAll(src->image(), in);
  const struct {
    int32_t mode;
    int32_t x, y;  // a pixel the dot reaches
  } cases[] = {{0, DOT, CY + 3}, {0, DOT, CY - 3}, {1, DOT - 3, CY}};
  for (const auto& c : cases) {
    DescPtr blur(FxMakeRadialBlur(IMG_GRAY8, c.mode, 5, CX, CY));
    const Bytes out = Apply(blur.get(), src->image());
    EXPECT_GT(out[size_t(c.y) * W + c.x], 0) << c.mode << " at " << c.x << ", " << c.y;
    EXPECT_LT(out[size_t(CY) * W + DOT], 255) << c.mode;
  }
}

// The zoom's samples start close to their pixel: at the full amount a pixel nine tenths of the
// way to the edge still has samples inside and is blurred, and a flat image stays flat (the
// samples are not drawn from far outward).
TEST(RadialBlur, TheFullZoomBlursPixelsNearTheEdge) {
  constexpr int32_t W = 101, H = 21;
  auto src = Grid(IMG_GRAY8, W, H, 16, 16);
  FillRandom(src->image(), 9);
  const Bytes in = ReadAll(src->image());
  DescPtr zoom(FxMakeRadialBlur(IMG_GRAY8, 1, 100, 0, 10));
  const Bytes out = Apply(zoom.get(), src->image());
  EXPECT_NE(out[10 * W + 90], in[10 * W + 90]);
  WriteAll(src->image(), Bytes(size_t(W) * H, 77));
  EXPECT_EQ(Apply(zoom.get(), src->image()), Bytes(size_t(W) * H, 77));
}

TEST(RadialBlur, AZoomPixelWhoseFirstSampleLiesOutsideKeepsItsValue) {
  auto src = Grid(IMG_GRAY8, 64, 64, 16, 16);
  FillRandom(src->image(), 8);
  const Bytes in = ReadAll(src->image());
  DescPtr zoom(FxMakeRadialBlur(IMG_GRAY8, 1, 100, 0, 0));
  const Bytes out = Apply(zoom.get(), src->image());
  EXPECT_EQ(out[63 * 64 + 63], in[63 * 64 + 63]);
  EXPECT_EQ(out[0], in[0]) << "the centre";
  EXPECT_NE(out[50 * 64 + 20], in[50 * 64 + 20]);
}

}  // namespace
