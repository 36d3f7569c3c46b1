// The effect engines on a free document record, with a hard nib of 5 pixels whose core the dab
// mask covers fully: what each effect makes of a pixel under the core, the coverage that keeps
// a stroke from applying its effect twice, a dab at and beyond the image's edge, the kernel
// filters with the edge of the document filled from inside, and the blend of two colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "document/doc_types.h"
#include "raster/draw_context.h"
#include "raster/nib_rec.h"
#include "document/doc_record.h"
#include "raster/image.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "tests/tools/brushes/engine_fixture.h"
#include "tools/brushes/dab_effects.h"
#include "tools/brushes/effect_stroke_engines.h"
#include "tools/brushes/filter_stroke_engines.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"

namespace {

// comp holds blue, green, red.
ColorRec Rgb(int red, int green, int blue) { return ClrPlain(CLR_RGB, blue, green, red, 0); }

class EffectEngineTest : public StrokeEngineFixture {
 protected:
  void SetUp() override {
    StrokeEngineFixture::SetUp();
    UseHardNib(TOOL_EFFECT_FAMILY);
  }
  ImageHeader* Bitmap() const { return record_->objects->bitmap; }
  void Fill(int x0, int x1, const ColorRec& colour) {
    for (int y = 0; y < height_; ++y)
      for (int x = x0; x <= x1; ++x) ImgPutPixel(Bitmap(), x, y, &colour, 255, 0);
  }
  // A stroke begins on the record as it is now: the snapshot taken, the coverage clear.
  void Begin(CEffectStrokeEngine* engine, int amount, int live = 0) {
    state_.nib.amount = amount;
    state_.nib.liveSource = live;
    engine->Setup(&state_);
    engine->CaptureFrom(record_, 0);
    engine->BeginStroke(nullptr, record_, record_);
  }
  // Red, green, blue of the pixel.
  std::array<int, 3> At(int x, int y) const {
    ColorRec c;
    ImgGetPixel(&c, Bitmap(), x, y);
    return {c.comp[2], c.comp[1], c.comp[0]};
  }
};

TEST_F(EffectEngineTest, EachEffectChangesThePixelUnderTheCore) {
  CBrightnessStrokeEngine brightness;
  CContrastStrokeEngine contrast;
  CHueShiftStrokeEngine hue;
  CColorizeStrokeEngine colorize;
  CSaturationStrokeEngine saturation;
  CTintStrokeEngine tint;
  struct Case {
    const char* name;
    CEffectStrokeEngine* engine;
    int amount;
    ColorRec before;
    std::array<int, 3> after;
  };
  // m = 255 under the core. Brightness + 255 x 40 / 100; contrast u = 50: (c x 150 - 6350) /
  // 100; hue + 120 degrees; colorize halfway from red (0) to blue (240) the short way: 300;
  // saturation + 2 x 128, held to 255; tint: the paint colour at full opacity.
  const Case cases[] = {
      {"brightness", &brightness, 40, Rgb(100, 100, 100), {202, 202, 202}},
      {"contrast", &contrast, 50, Rgb(200, 60, 200), {236, 26, 236}},
      {"hue", &hue, 120, Rgb(255, 0, 0), {0, 255, 0}},
      {"colorize", &colorize, 50, Rgb(255, 0, 0), {255, 0, 255}},
      {"colorize all the way", &colorize, 100, Rgb(255, 0, 0), {0, 0, 255}},
      {"saturation", &saturation, 128, Rgb(200, 200, 200), {200, 0, 0}},
      {"tint", &tint, 100, Rgb(255, 255, 255), {0, 0, 255}},
      {"no amount", &brightness, 0, Rgb(100, 100, 100), {100, 100, 100}},
  };
  for (const Case& c : cases) {
    Fill(0, width_ - 1, c.before);
    const ColorRec blue = Rgb(0, 0, 255);
    CtxSetForeColor(nullptr, c.engine->m_ctx, &blue);
    Begin(c.engine, c.amount);
    Dab(c.engine, 10, 15);
    EXPECT_EQ(At(10, 15), c.after) << c.name;
    EXPECT_EQ(At(20, 15), At(0, 0)) << c.name << ": beyond the dab";
    c.engine->EndStroke();
    c.engine->Release();
  }
}

TEST_F(EffectEngineTest, TheAverageDrawsTheDabTowardItsMean) {
  // The dab's 5 x 5 rect covers columns 8..12: two of 0 and three of 250, mean 150.
  CAverageStrokeEngine average;
  for (auto [amount, low, high] : {std::array{100, 150, 150}, std::array{50, 75, 200}}) {
    Fill(0, 9, Rgb(0, 0, 0));
    Fill(10, width_ - 1, Rgb(250, 250, 250));
    Begin(&average, amount);
    Dab(&average, 10, 15);
    EXPECT_EQ(At(9, 15)[0], low) << amount;
    EXPECT_EQ(At(10, 15)[0], high) << amount;
    average.EndStroke();
  }
  average.Release();
}

TEST_F(EffectEngineTest, AStrokeAppliesItsEffectOnceWhereItsDabsOverlap) {
  CBrightnessStrokeEngine engine;
  Fill(0, width_ - 1, Rgb(100, 100, 100));
  Begin(&engine, 20);
  Dab(&engine, 10, 15);
  const std::array<int, 3> once = At(10, 15);
  EXPECT_EQ(once[0], 151);
  Dab(&engine, 11, 15);
  Dab(&engine, 10, 15);
  EXPECT_EQ(At(10, 15), once) << "the snapshot's pixels, by the stroke's coverage";
  engine.EndStroke();
  Begin(&engine, 20);
  Dab(&engine, 10, 15);
  EXPECT_EQ(At(10, 15)[0], 202) << "a new stroke applies it again";
  engine.EndStroke();

  // Read live from the document, each dab brightens again.
  Fill(0, width_ - 1, Rgb(100, 100, 100));
  Begin(&engine, 20, 1);
  Dab(&engine, 10, 15);
  Dab(&engine, 10, 15);
  EXPECT_EQ(At(10, 15)[0], 202);
  engine.EndStroke();
  engine.Release();
}

TEST_F(EffectEngineTest, ADabAtTheEdgeChangesOnlyTheImage) {
  CBrightnessStrokeEngine engine;
  Fill(0, width_ - 1, Rgb(100, 100, 100));
  Begin(&engine, 40);
  Dab(&engine, 0, 0);
  EXPECT_EQ(At(0, 0)[0], 202);
  EXPECT_EQ(At(4, 4)[0], 100);
  for (auto [x, y] : {std::array{-10, 15}, std::array{width_ + 3, 15}, std::array{10, -10}}) {
    Dab(&engine, x, y);  // wholly outside: nothing
    EXPECT_EQ(At(1, 1)[0], 202);
  }
  Dab(&engine, width_ - 1, height_ - 1);
  EXPECT_EQ(At(width_ - 1, height_ - 1)[0], 202);
  engine.EndStroke();
  engine.Release();
}

TEST_F(EffectEngineTest, TheKernelFiltersBlurAndSharpenAnEdge) {
  // Columns below 10 at one level, the rest at another; the dab at (10, 15) covers both sides
  // of the edge. Blur 100: the mean of the 3 x 3 block; sharpen 10: (18 c - the eight
  // neighbours) / 10.
  CBlurStrokeEngine blur;
  CSharpenStrokeEngine sharpen;
  struct Case {
    CFilterStrokeEngine* engine;
    int amount, left, right, atNine, atTen;
  };
  const Case cases[] = {{&blur, 100, 0, 90, 30, 60}, {&sharpen, 10, 100, 200, 70, 230}};
  for (const Case& c : cases) {
    for (int live : {0, 1}) {
      Fill(0, 9, Rgb(c.left, c.left, c.left));
      Fill(10, width_ - 1, Rgb(c.right, c.right, c.right));
      Begin(c.engine, c.amount, live);
      Dab(c.engine, 10, 15);
      EXPECT_EQ(At(9, 15)[0], c.atNine) << c.amount << " live " << live;
      EXPECT_EQ(At(10, 15)[0], c.atTen) << c.amount << " live " << live;
      EXPECT_EQ(At(5, 15)[0], c.left);
      c.engine->EndStroke();
    }
  }
  // At the corner the pixels beyond the document are the nearest inside: a flat picture stays.
  Fill(0, width_ - 1, Rgb(90, 90, 90));
  for (int live : {0, 1}) {
    Begin(&blur, 100, live);
    Dab(&blur, 0, 0);
    Dab(&blur, width_ - 1, height_ - 1);
    EXPECT_EQ(At(0, 0)[0], 90) << live;
    EXPECT_EQ(At(width_ - 1, height_ - 1)[0], 90) << live;
    blur.EndStroke();
  }
  blur.Release();
  sharpen.Release();
}

TEST_F(EffectEngineTest, DiffuseMixesOnlyTheInsidePixelsOfTheDab) {
  CDiffuseStrokeEngine engine;
  Fill(0, 9, Rgb(0, 0, 0));
  Fill(10, width_ - 1, Rgb(250, 250, 250));
  std::srand(5);
  Begin(&engine, 100);
  for (int i = 0; i < 4; ++i) Dab(&engine, 10, 15);
  int mixed = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const int level = At(x, y)[0];
      const bool near = x >= 8 && x <= 12 && y >= 13 && y <= 17;
      if (!near) { EXPECT_EQ(level, x < 10 ? 0 : 250) << x << ", " << y; }
      if (level != 0 && level != 250) ++mixed;
    }
  EXPECT_GT(mixed, 0);
  engine.EndStroke();
  engine.Release();
}

TEST_F(EffectEngineTest, ColourReplaceTurnsOnlyTheColoursWithinTheToleranceToThePaper) {
  // Left of column 10 the paint colour, right of it a red 5 levels off; the paper white.
  state_.toolId = TOOL_COLOR_REPLACE;
  ToolStateSetToleranceMode(&state_, 0);
  CColorReplaceStrokeEngine engine;
  const ColorRec paint = Rgb(200, 30, 20), near = Rgb(205, 30, 20), white = Rgb(255, 255, 255);
  struct Case {
    int tolerance;
    ColorRec paper;
    std::array<int, 3> atNine, atTen;
  };
  const Case cases[] = {
      {0, white, {255, 255, 255}, {205, 30, 20}},    // exact matches only
      {10, white, {255, 255, 255}, {255, 255, 255}},  // within 25 levels
      {100, paint, {200, 30, 20}, {200, 30, 20}},     // the paper colour itself: nothing moves
  };
  for (const Case& c : cases) {
    Fill(0, 9, paint);
    Fill(10, width_ - 1, near);
    ToolStateSetTolerance(&state_, c.tolerance);
    CtxSetForeColor(nullptr, engine.m_ctx, &paint);
    CtxSetBackColor(nullptr, engine.m_ctx, &c.paper);
    Begin(&engine, 100);
    Dab(&engine, 10, 15);
    EXPECT_EQ(At(9, 15), c.atNine) << c.tolerance;
    EXPECT_EQ(At(10, 15), c.atTen) << c.tolerance;
    EXPECT_EQ(At(5, 15), (std::array<int, 3>{200, 30, 20})) << "beyond the dab";
    engine.EndStroke();
  }
  engine.Release();
}

TEST_F(EffectEngineTest, APalettedDocumentTakesPaletteColoursNearTheEffect) {
  DocFree(&record_);
  record_ = DocFromBitmap(ImgCreate(IMG_PAL8_STD, width_, height_, 0, 0, 2, nullptr, nullptr));
  ASSERT_NE(record_, nullptr);
  Fill(0, width_ - 1, Rgb(100, 100, 100));
  const int level = At(10, 15)[0];
  // Laying the dab into the paletted image picks entries through the composite's colour lookup,
  // which may be a few levels off the nearest entry.
  const auto near = [](int value, int expected) { return std::abs(value - expected) <= 6; };
  CBrightnessStrokeEngine brightness;
  Begin(&brightness, 40);
  Dab(&brightness, 10, 15);
  EXPECT_PRED2(near, At(10, 15)[0], level + 102);
  EXPECT_EQ(At(20, 15)[0], level);
  brightness.EndStroke();
  brightness.Release();
  // The kernel runs in RGB; a flat picture keeps its colour, at the corner too.
  CBlurStrokeEngine blur;
  Begin(&blur, 100);
  Dab(&blur, 0, 0);
  Dab(&blur, 25, 15);
  EXPECT_PRED2(near, At(0, 0)[0], level);
  EXPECT_PRED2(near, At(25, 15)[0], level);
  blur.EndStroke();
  blur.Release();
}

TEST(DabBlendColors, MixesEachComponentByTheWeight) {
  struct Case {
    int32_t type;
    int q, p, weight, expected;
  };
  const Case cases[] = {{IMG_RGB24, 200, 100, 30, 170}, {IMG_RGB24, 200, 100, 0, 200},
                        {IMG_GRAY8, 0, 255, 100, 255},  {IMG_BITS1, 255, 0, 75, 255},
                        {IMG_BITS1, 255, 0, 76, 0}};
  for (const Case& c : cases) {
    ColorRec q = ClrPlain(CLR_RGB, c.q, c.q, c.q, 0);
    DabBlendColors(&q, ClrPlain(CLR_RGB, c.p, c.p, c.p, 0), c.weight, c.type);
    EXPECT_EQ(q.comp[0], c.expected) << c.type << " at " << c.weight;
    EXPECT_EQ(q.comp[2], c.expected);
  }
}

}  // namespace
