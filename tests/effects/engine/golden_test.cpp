// Golden pictures: the window filters (ids 50 to 60) and the 3x3 effects (70, 72 to 81) on a
// 64 x 64 RGB test image, laid out as one picture (the source first, then the effects in id
// order, six across) and compared byte for byte with the reviewed PNG file in
// tests/data/effects/engine. LIMNER_UPDATE_GOLDEN=1 writes it anew.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/engine/table3x3.h"
#include "effects/engine/window_filter.h"
#include "engine_test_util.h"
#include "tests/raster/golden_png.h"

namespace {

constexpr int32_t kSide = 64;
constexpr int32_t kAcross = 6;

// Colour ramps, a soft disc, a checkered corner, thin lines and a few lone pixels; bytes B, G, R.
Bytes TestImage() {
  Bytes bytes(size_t(kSide) * kSide * 3);
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      uint8_t* p = &bytes[(size_t(y) * kSide + x) * 3];
      const double d = std::hypot(x - 40.0, y - 36.0);
      int32_t r = x * 4, g = y * 4, b = 255 - (x + y) * 2;
      if (d < 14) r = g = b = int32_t(230 - d * 6);
      if (x < 16 && y < 16) r = g = b = ((x / 4 + y / 4) % 2) ? 220 : 30;
      if (y == 50 || x == 20) r = g = b = 250;
      if ((x * 7 + y * 13) % 97 == 0) r = g = b = 0;
      p[0] = uint8_t(std::clamp(b, 0, 255));
      p[1] = uint8_t(std::clamp(g, 0, 255));
      p[2] = uint8_t(std::clamp(r, 0, 255));
    }
  }
  return bytes;
}

struct Effect {
  const char* name;
  EffectDesc* desc;
};

std::vector<Effect> Effects() {
  int32_t user[27] = {0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 12, -1, 0,
                      0, -1, -1, -1, 0, 0, 0, 0,  0,  0, 4, 0};
  const ColorRec teal = ClrPlain(CLR_RGB, 160, 128, 0, 0);
  const int32_t t = IMG_RGB24;
  return {{"sharpen", FxMakeWindowSharpen(t, 2, 80)},
          {"mean", FxMakeWindowMean(t, 3, 100)},
          {"high pass", FxMakeHighPass(t, 3, 100)},
          {"maximum", FxMakeMaximum(t, 2, 100)},
          {"minimum", FxMakeMinimum(t, 2, 100)},
          {"median", FxMakeMedian(t, 2)},
          {"despeckle", FxMakeDespeckle(t, 2, 60)},
          {"user kernel", FxCreateUserKernel(t, user)},
          {"ring", FxMakeRingKernel(t, 50)},
          {"rect blur", FxMakeRectBlur(t, 3, 9)},
          {"relief", FxMakeRelief(t, 2, 100, 45, 1, teal)},
          {"edge enhance", FxMakeEdgeEnhance(t, 50, 100)},
          {"edge on colour", FxMakeEdgeOnColour(t, 2, 2, teal)},
          {"soften", FxMakeSoften3(t, 100)},
          {"blur", FxMakeBlur3(t, 100)},
          {"line smooth", FxMakeLineSmooth(t, 100)},
          {"line contrast", FxMakeLineContrast(t, 100)},
          {"local contrast", FxMakeLocalContrast(t, 80)},
          {"table 78", FxMakeTable78(t, 127)},
          {"find edges", FxMakeFindEdges(t, 0, 80)},
          {"contour", FxMakeContour(t, 0, 128)},
          {"median 3x3", FxMakeMedian3(t, 0, 1)}};
}

// Cell i of the picture holds the image, rows turned top-down and bytes as red, green, blue.
void PutCell(std::vector<uint8_t>* rgb, int32_t width, int32_t cell, const Bytes& image) {
  const int32_t cx = (cell % kAcross) * kSide, cy = (cell / kAcross) * kSide;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) {
      const uint8_t* p = &image[(size_t(y) * kSide + x) * 3];
      uint8_t* q = &(*rgb)[((size_t(cy) + kSide - 1 - y) * width + cx + x) * 3];
      q[0] = p[2];
      q[1] = p[1];
      q[2] = p[0];
    }
  }
}

TEST(Golden, WindowFiltersAnd3x3EffectsMatchTheReviewedPicture) {
  std::vector<Effect> effects = Effects();
  const int32_t cells = int32_t(effects.size()) + 1;
  const int32_t width = kAcross * kSide, height = (cells + kAcross - 1) / kAcross * kSide;
  std::vector<uint8_t> rgb(size_t(width) * height * 3, 0);
  auto src = Grid(IMG_RGB24, kSide, kSide, 24, 20);
  const Bytes image = TestImage();
  WriteAll(src->image(), image);
  PutCell(&rgb, width, 0, image);
  for (size_t i = 0; i < effects.size(); ++i) {
    DescPtr desc(effects[i].desc);
    ASSERT_TRUE(desc) << effects[i].name;
    PutCell(&rgb, width, int32_t(i) + 1, Apply(desc.get(), src->image()));
  }
  const std::string path = std::string(LIMNER_TEST_DATA) + "/effects/engine/golden.png";
  ExpectGoldenPng(path, width, height, rgb,
                  [&](int32_t x, int32_t y) {
                    const int32_t cell = y / kSide * kAcross + x / kSide;
                    return std::string("in ") + (cell ? effects[size_t(cell) - 1].name : "the source") +
                           " at (" + std::to_string(x % kSide) + ", " +
                           std::to_string(kSide - 1 - y % kSide) + ")";
                  },
                  "golden.actual.png");
}

}  // namespace
