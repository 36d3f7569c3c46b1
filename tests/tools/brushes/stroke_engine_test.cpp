// The stroke engines on a free document record: the step and its boost, the dynamics, where
// the dabs land, and what the paint, spray and erase dabs lay.
#include "tools/brushes/stroke_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "document/doc_record.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/pixel.h"
#include "tests/tools/brushes/engine_fixture.h"
#include "tools/brushes/brush_nib.h"
#include "tools/brushes/dab_keep.h"
#include "tools/brushes/fixed_stroke_engines.h"
#include "tools/brushes/paint_stroke_engine.h"
#include "tools/tool_base.h"
#include "tools/tool_state.h"

namespace {

// These three colours differ in each of the first three components, so comparing those is enough
// to tell paint, paper and untouched ground apart.
const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kPaint = ClrPlain(CLR_RGB, 10, 40, 200, 0);  // blue 10, green 40, red 200
const ColorRec kPaper = ClrPlain(CLR_RGB, 90, 160, 30, 0);

// A round hard nib of the size, one bristle, 25 % spacing.
ToolState BrushState(int size, int antiAlias = 0) {
  // Everything not set below is zero: no pressure dynamics, fade, minimum step or step boost. A
  // test switches on just what it examines.
  ToolState s = {};
  s.toolId = TOOL_PAINT_FAMILY;
  s.nib.size = int16_t(size);
  s.nib.roundness = 100;
  s.nib.nibShape = NIB_ROUND;
  s.nib.antiAlias = antiAlias;
  s.nib.spacing = 25;
  s.nib.bristles = 1;
  s.nib.brushType = 1;
  s.nib.mergeModeId = MERGE_NAME_NORMAL;
  return s;
}

// A tool without a view whose context holds the paint and paper colours.
class CColourOwner : public CToolBase {
 public:
  // An engine gets its colours from the owner given to BeginStroke: the paint engine lays the
  // foreground colour, the eraser the background colour.
  CColourOwner() {
    m_ctx = CtxCreate();
    CtxSetForeColor(nullptr, m_ctx, &kPaint);
    CtxSetBackColor(nullptr, m_ctx, &kPaper);
  }
};

// Notes every dab and every preparation.
class CNotingEngine : public CStrokeEngine {
 public:
  struct Dab {
    POINT source, target;
    RectL sourceRect, targetRect, maskRect;
    int bristle;
  };
  // The base still prepares the dab, so the rectangles noted later are those of a real stroke.
  void PrepareDabs() override {
    ++prepared;
    CStrokeEngine::PrepareDabs();
  }
  // Only notes its arguments and leaves the record unpainted; one call comes for each bristle at
  // each position.
  void PaintDab(POINT source, const RectL& sourceRect, POINT target, const RectL& targetRect,
                ImageHeader*, const RectL& maskRect, int bristle) override {
    dabs.push_back({source, target, sourceRect, targetRect, maskRect, bristle});
  }
  int prepared = 0;
  std::vector<Dab> dabs;
};

class StrokeEngineTest : public StrokeEngineFixture {
 protected:
  ImageHeader* Bitmap() const { return record_->objects->bitmap; }
  ColorRec Pixel(int x, int y) const {
    ColorRec c;
    ImgGetPixel(&c, Bitmap(), x, y);
    return c;
  }
  // Leaves out the model and the fourth component, which the RGB colours here do not use.
  static bool Same(const ColorRec& a, const ColorRec& b) {
    return a.comp[0] == b.comp[0] && a.comp[1] == b.comp[1] && a.comp[2] == b.comp[2];
  }
  // The case's state, the texture the last set-up gave the one before freed.
  void Use(const ToolState& s) {
    // Has to come before the assignment, which overwrites the pointer.
    ImgFree(state_.nib.textureImage);
    state_ = s;
  }
};

TEST_F(StrokeEngineTest, TheStepIsAtLeastAPixelAndTheMinimumStep) {
  struct Case {
    int size, spacing, minStep;
    int step;
  };
  // Steps are in 1/256 of a pixel. Size 20 at 25 % gives 5 pixels, or 1280; size 3 at 10 % gives
  // 0.3 and is raised to one pixel; a minimum step of 9 wins over the 5 from the spacing.
  const Case cases[] = {
      {20, 25, 0, 5 * 256}, {20, 0, 0, 256}, {3, 10, 0, 256}, {20, 25, 9, 9 * 256},
      {1, 0, 0, 256},
  };
  for (const Case& c : cases) {
    Use(BrushState(c.size));
    state_.nib.spacing = c.spacing;
    state_.nib.minStep = c.minStep;
    CStrokeEngine engine;
    engine.Setup(&state_);
    EXPECT_EQ(engine.m_step, c.step) << c.size << " " << c.spacing << " " << c.minStep;
  }
  // The size dynamics recompute the step, never below a pixel either.
  Use(BrushState(2));
  state_.nib.spacing = 1;
  state_.pressureFlags = 1;
  state_.pressureAmounts[0] = 100;
  CStrokeEngine engine;
  engine.Setup(&state_);
  // Half pressure on a full range takes the size from 2 to 3, and 1 % of that is far below a
  // pixel, so the lower limit must hold on this path too.
  engine.ApplyDynamics(0, 0, 0, 5000);
  EXPECT_EQ(engine.m_step, 256);
}

// Dabs painted between BeginKeep and EndKeep may change size, step and fade, and EndKeep must put
// all three back. The stroke then goes on as if they had not been painted.
TEST_F(StrokeEngineTest, DabsPaintedAheadLeaveTheDynamicsAsTheyWere) {
  Use(BrushState(10));
  state_.pressureFlags = 1;  // the size follows the pressure
  state_.pressureAmounts[0] = 100;
  state_.nib.fade = 50;
  CStrokeEngine engine;
  engine.Setup(&state_);
  engine.BeginStroke(nullptr, record_, record_);
  // Half pressure brings the size from 10 to 15, so the values noted below differ both from the
  // set-up and from those of full pressure.
  engine.ApplyDynamics(0, 0, 0, 5000);
  Dab(&engine, 10, 10);
  const int step = engine.m_step, size = engine.GetSize();
  const double fade = engine.m_fade;
  DabKeep keep;
  engine.BeginKeep(&keep);
  for (int i = 0; i < 3; ++i) {
    engine.ApplyDynamics(0, 0, 0, 10000);
    Dab(&engine, 12 + i, 10);
  }
  // Makes sure the dabs ahead did change the size; otherwise the comparisons after EndKeep would
  // pass without anything being restored.
  EXPECT_NE(engine.GetSize(), size);
  engine.EndKeep();
  DabKeepClear(&keep);
  EXPECT_EQ(engine.m_step, step);
  EXPECT_EQ(engine.GetSize(), size);
  EXPECT_EQ(engine.m_fade, fade);
  // The next pressure counts as a change again.
  engine.ApplyDynamics(0, 0, 0, 10000);
  // The dabs ahead already used this pressure. Were it still remembered as the last one, the call
  // would look like no change and the size would stay at 15.
  EXPECT_EQ(engine.GetSize(), 20);
}

TEST_F(StrokeEngineTest, PressureHoldsTheSizeToItsRange) {
  struct Case {
    int size, range, pressure;
    int expected;
  };
  // The size grows by range times pressure, with 10000 as full pressure: 10 x (1 + 0.5 x 0.5) =
  // 12.5 is rounded to 13. 200 would double to 400 but is held to 300, and a range of -100 would
  // give 0 but is held to 1.
  const Case cases[] = {
      {100, 100, 10000, 200}, {200, 100, 10000, 300}, {10, -100, 10000, 1}, {10, 50, 5000, 13},
  };
  for (const Case& c : cases) {
    // The call names no engine, so what it clears outlives one. Successive cases use the same
    // pressure, which could otherwise count as unchanged for the next engine.
    StrokeDynamicsForget();
    Use(BrushState(c.size));
    state_.pressureFlags = 1;
    state_.pressureAmounts[0] = c.range;
    CStrokeEngine engine;
    engine.Setup(&state_);
    engine.ApplyDynamics(0, 0, 0, c.pressure);
    EXPECT_EQ(engine.GetSize(), c.expected) << c.size << " " << c.range << " " << c.pressure;
  }
}

TEST_F(StrokeEngineTest, TheStepBoostGrowsDecaysAndResets) {
  Use(BrushState(10));
  state_.nib.maxExtraStep = 4;
  CStrokeEngine engine;
  engine.Setup(&state_);
  // Set-up starts the boost at its maximum, 4 pixels in 1/256 units, while a reset drops it to 64,
  // a quarter of a pixel.
  EXPECT_EQ(engine.m_stepBoost, 4 * 256);
  engine.ResetStepBoost();
  EXPECT_EQ(engine.m_stepBoost, 64);
  // Twenty calls are more than the way from 64 to 1024 needs, so the result shows the limit and
  // not the rate of growth. The same holds for the decay.
  for (int i = 0; i < 20; ++i) engine.GrowStepBoost();
  EXPECT_EQ(engine.m_stepBoost, 4 * 256) << "held to the maximum";
  for (int i = 0; i < 20; ++i) engine.DecayStepBoost();
  EXPECT_EQ(engine.m_stepBoost, 64) << "a small boost stays the smallest";

  // A maximum of 0 keeps the boost off through all three.
  state_.nib.maxExtraStep = 0;
  engine.Setup(&state_);
  engine.ResetStepBoost();
  engine.GrowStepBoost();
  engine.DecayStepBoost();
  EXPECT_EQ(engine.m_stepBoost, 0);
}

TEST_F(StrokeEngineTest, OneBristlePreparesEveryPositionSeveralOnlyAtTheStart) {
  for (int bristles : {1, 3}) {
    Use(BrushState(5));
    state_.nib.bristles = bristles;
    CNotingEngine engine;
    engine.Setup(&state_);
    engine.BeginStroke(nullptr, record_, record_);
    for (int i = 0; i < 4; ++i) Dab(&engine, 10 + i, 10);
    // One bristle gives one preparation at the start and one for each of the 4 positions, 5 in
    // all. With three bristles the one at the start serves the whole stroke, though 12 dabs are
    // laid.
    EXPECT_EQ(engine.prepared, bristles == 1 ? 5 : 1) << bristles;
    EXPECT_EQ(engine.dabs.size(), size_t(4 * bristles));
  }
}

TEST_F(StrokeEngineTest, DabsLandOnThePixelOfTheirPosition) {
  Use(BrushState(5));
  CNotingEngine engine;
  engine.Setup(&state_);
  engine.BeginStroke(nullptr, record_, record_);
  int w = 0, h = 0;
  ASSERT_TRUE(engine.m_nib->GetMaskSize(&w, &h));
  // Without sub-pixel placement the middle and the lower edge of a pixel are the same dab.
  engine.SetDabPosition(12 * 256 + 128, 7 * 256 + 128, 20 * 256 + 128, 9 * 256 + 128);
  engine.PaintDabs();
  engine.SetDabPosition(12 * 256, 7 * 256, 20 * 256, 9 * 256);
  engine.PaintDabs();
  ASSERT_EQ(engine.dabs.size(), 2u);
  for (const CNotingEngine::Dab& d : engine.dabs) {
    EXPECT_EQ(d.source.x, 12);
    EXPECT_EQ(d.source.y, 7);
    // The mask is 6 wide for a nib of 5, and (1 - 6) / 2 is cut towards zero to -2. The rectangle
    // therefore starts at 10, and the nib's pixels 10 to 14 are centred on 12.
    EXPECT_EQ(d.sourceRect.x0, 12 + (1 - w) / 2);
    EXPECT_EQ(d.sourceRect.bottom, 7 + (1 - h) / 2);
    EXPECT_EQ(RectWidth(d.sourceRect), w);
    EXPECT_EQ(RectHeight(d.sourceRect), h);
    // maskRect names the part of the mask to lay, so its offset moves the target by the same
    // amount. From offset 0 and w = 6 the target starts at 18.
    EXPECT_EQ(d.targetRect.x0, d.maskRect.x0 + (1 - w) / 2 + 20);
    EXPECT_EQ(d.targetRect.bottom, d.maskRect.bottom + (1 - h) / 2 + 9);
  }
  EXPECT_EQ(engine.m_nib->m_fractionX, 0);

  // With it, the fraction goes to the nib.
  Use(BrushState(5, 1));
  engine.Setup(&state_);
  engine.BeginStroke(nullptr, record_, record_);
  // The fraction is counted from the middle of the pixel: 192 - 128 = 64 across and 160 - 128 = 32
  // up.
  engine.SetDabPosition(0, 0, 20 * 256 + 128 + 64, 9 * 256 + 128 + 32);
  engine.PaintDabs();
  EXPECT_EQ(engine.m_nib->m_fractionX, 64);
  EXPECT_EQ(engine.m_nib->m_fractionY, 32);
}

// The state asks for anti-aliasing both times. BeginStroke sees the target and drops it, along
// with sub-pixel placement, for a 1-bit image, which cannot hold levels in between; the 24-bit
// image keeps both.
TEST_F(StrokeEngineTest, PlainTargetsTurnAntiAliasingAndSubPixelsOff) {
  for (int type : {IMG_BITS1, IMG_RGB24}) {
    DocRecord* record = DocFromBitmap(
        ImgCreate(type, 8, 8, 0, 0, 2, type == IMG_BITS1 ? nullptr : &kWhite, nullptr));
    ASSERT_NE(record, nullptr);
    Use(BrushState(5, 1));
    CStrokeEngine engine;
    engine.Setup(&state_);
    engine.BeginStroke(nullptr, record, record);
    EXPECT_EQ(engine.m_subPixel, type == IMG_BITS1 ? 0 : 1);
    EXPECT_EQ(engine.m_nib->m_antiAlias, type == IMG_BITS1 ? 0 : 1);
    DocFree(&record);
  }
}

TEST_F(StrokeEngineTest, AFullFadeReachesFullTransparencyAndStopsThere) {
  Use(BrushState(5));
  state_.nib.fade = 100;
  CStrokeEngine engine;
  engine.Setup(&state_);
  engine.BeginStroke(nullptr, record_, record_);
  std::vector<int> seen;
  for (int i = 0; i < 6; ++i) {
    engine.ApplyDynamics(0, 0, 0, 0);
    // Read after the dynamics and before the dab, so the first entry is the transparency of the
    // first dab, still 0. Once 100 is reached, further positions must not carry it past the end of
    // the range.
    seen.push_back(engine.m_nib->m_transparency);
    Dab(&engine, 10, 10);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 50, 100, 100, 100, 100}));
}

TEST_F(StrokeEngineTest, APaintDabLaysExactlyThePaintColour) {
  Use(BrushState(7));
  CColourOwner owner;
  CPaintStrokeEngine engine;
  engine.Setup(&state_);
  engine.BeginStroke(&owner, record_, record_);
  Dab(&engine, 20, 15);
  int painted = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const ColorRec c = Pixel(x, y);
      if (Same(c, kWhite)) continue;
      ++painted;
      // A hard nib without anti-aliasing has no levels between 0 and 255, so no pixel may be a
      // mixture of paint and ground.
      ASSERT_TRUE(Same(c, kPaint)) << x << ", " << y;
    }
  // By the round nib's formula a size of 7 covers 7 + 2 x 7 + 2 x 5 + 2 x 3 = 37 pixels, so this
  // only rules out a dab that is far too small.
  EXPECT_GT(painted, 25);
  EXPECT_TRUE(Same(Pixel(20, 15), kPaint));
  EXPECT_TRUE(engine.m_dirty);
  const POINT centre = {20, 15};
  EXPECT_TRUE(RectContainsPoint(&engine.m_dirtyRect, &centre));
}

TEST_F(StrokeEngineTest, TheEraserLaysThePaperColour) {
  Use(BrushState(7));
  CColourOwner owner;
  CEraseStrokeEngine engine;
  engine.Setup(&state_);
  engine.BeginStroke(&owner, record_, record_);
  Dab(&engine, 20, 15);
  EXPECT_TRUE(Same(Pixel(20, 15), kPaper));
  // A pixel far from the dab shows that the paper colour is laid under the nib and not over the
  // whole bitmap.
  EXPECT_TRUE(Same(Pixel(2, 2), kWhite));
}

TEST_F(StrokeEngineTest, SprayDensityDecidesThePicks) {
  Use(BrushState(9));
  CColourOwner owner;
  CSprayStrokeEngine engine;
  state_.nib.amount = 0;
  engine.Setup(&state_);
  engine.BeginStroke(&owner, record_, record_);
  Dab(&engine, 20, 15);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_TRUE(Same(Pixel(x, y), kWhite)) << x << ", " << y;

  // At 100 % every pixel of the dab mask is one pick of two random numbers.
  state_.nib.amount = 100;
  engine.Setup(&state_);
  engine.BeginStroke(&owner, record_, record_);
  ImageHeader* mask = nullptr;
  // The mask is fetched only for its size, which fixes the number of picks before the dab is laid.
  ASSERT_TRUE(engine.m_nib->GetDabMask(&mask, nullptr));
  const int picks = mask->width * mask->height;
  // Counts the random numbers a dab draws: seed, lay the dab and note the number that follows.
  // From the same seed, skipping two numbers per pick must lead to that same number, so one draw
  // more or less would show.
  std::srand(7);
  Dab(&engine, 20, 15);
  const int next = std::rand();
  std::srand(7);
  for (int i = 0; i < 2 * picks; ++i) std::rand();
  EXPECT_EQ(std::rand(), next);
  int painted = 0;
  // The block of 11 x 11 around the dab is only asked for some paint, since random picks need not
  // reach every pixel.
  for (int y = 10; y < 21; ++y)
    for (int x = 15; x < 26; ++x) painted += !Same(Pixel(x, y), kWhite);
  EXPECT_GT(painted, 0);
}

TEST(StrokeColour, BlendsByPercentInTheFirstColoursModel) {
  struct Case {
    ColorRec a, b;
    int percent;
    ColorRec expected;
  };
  // Each component moves by percent of its difference: at 30 %, 100 towards 200 gives 130, towards
  // 0 gives 70 and towards 50 gives 85. Black and white cannot mix, so the colour switches at 50
  // %.
  const Case cases[] = {
      {ClrPlain(CLR_RGB, 100, 100, 100, 0), ClrPlain(CLR_RGB, 200, 0, 50, 0), 30,
       ClrPlain(CLR_RGB, 130, 70, 85, 0)},
      {ClrPlain(CLR_CMYK, 0, 100, 200, 40), ClrPlain(CLR_CMYK, 100, 0, 0, 240), 50,
       ClrPlain(CLR_CMYK, 50, 50, 100, 140)},
      {ClrPlain(CLR_GRAY, 10, 0, 0, 0), ClrPlain(CLR_GRAY, 110, 0, 0, 0), 25,
       ClrPlain(CLR_GRAY, 35, 0, 0, 0)},
      {ClrPlain(CLR_LAB_OFFSET, 50, 128, 128, 0), ClrPlain(CLR_LAB_OFFSET, 100, 28, 228, 0), 10,
       ClrPlain(CLR_LAB_OFFSET, 55, 118, 138, 0)},
      {ClrPlain(CLR_BW, 0, 0, 0, 0), ClrPlain(CLR_BW, 1, 0, 0, 0), 49, ClrPlain(CLR_BW, 0, 0, 0, 0)},
      {ClrPlain(CLR_BW, 0, 0, 0, 0), ClrPlain(CLR_BW, 1, 0, 0, 0), 50, ClrPlain(CLR_BW, 1, 0, 0, 0)},
      {ClrPlain(CLR_RGB, 1, 2, 3, 0), ClrPlain(CLR_RGB, 9, 8, 7, 0), 100, ClrPlain(CLR_RGB, 9, 8, 7, 0)},
  };
  for (const Case& c : cases) {
    // The blend writes into its first argument, so it works on a copy of the case.
    ColorRec a = c.a;
    StrokeBlendColour(&a, c.b, c.percent);
    EXPECT_EQ(a.model, c.expected.model);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.comp[i], c.expected.comp[i]) << c.a.model << " " << i;
  }
}

TEST(StrokeColour, JittersSpanTheWholeRange) {
  std::srand(1);
  for (int range : {1, 36, 255}) {
    int low = 0, high = 0;
    // The widest range has 511 values, so 10000 draws give each about 20 on average, enough to
    // expect both ends. The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 10000; ++i) {
      const int j = StrokeJitter(range);
      ASSERT_GE(j, -range);
      ASSERT_LE(j, range);
      low = std::min(low, j);
      high = std::max(high, j);
    }
    EXPECT_EQ(low, -range);
    EXPECT_EQ(high, range);
  }
  // No jitter and no shift leave the colour alone.
  const ColorRec c = ClrPlain(CLR_RGB, 10, 40, 200, 0);
  const ColorRec same = StrokeJitteredColour(c, 0, 0, 0, {0, 0, 0});
  EXPECT_EQ(same.model, CLR_RGB);
  // Compared without tolerance, so even one level lost to rounding on the way would fail.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(same.comp[i], c.comp[i]);
}

}  // namespace
