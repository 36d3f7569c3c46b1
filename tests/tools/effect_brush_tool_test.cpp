// The effect brush tools without a view: the engine of each brush type, a replay that reads
// the document live, and the image-stamp tool, which refuses a press until its engine has a
// picture sheet.
#include "tools/effect_brush_tool.h"

#include <gtest/gtest.h>

#include "foundation/res_string.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "tests/tools/tools_env.h"
#include "tools/brushes/carry_stroke_engines.h"
#include "tools/brushes/effect_stroke_engines.h"
#include "tools/brushes/filter_stroke_engines.h"
#include "tools/brushes/stamp_stroke_engine.h"
#include "tools/tool_state.h"
#include "ui/options/noise_image.h"

namespace {

// Holds one zero-filled ToolState for the whole test, so what a tool writes into it can still be
// read once the tool is gone. SetUp fills in the nib because the zeroes would otherwise leave its
// size, spacing and roundness at 0.
class EffectBrushToolTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    UiNoiseImageInit();
    StrokeDynamicsForget();
    state_.nib.size = 4;
    state_.nib.spacing = 25;
    state_.nib.bristles = 1;
    state_.nib.roundness = 100;
  }
  // Undoes SetUp in reverse: the images held by the state go first, the base class environment
  // last.
  void TearDown() override {
    ToolStateFreeImages(&state_);
    UiNoiseImageFree();
    ToolsTest::TearDown();
  }
  ToolState state_ = {};
};

TEST_F(EffectBrushToolTest, EachBrushTypeMakesItsEngine) {
  CEffectBrushTool tool;
  state_.toolId = TOOL_EFFECT_FAMILY;
  struct Case {
    int brushType;
    const CRuntimeClass* engine;
  };
  // The last two rows, 1 and 14, have no engine of their own and get the plain base engine, not
  // null.
  const Case cases[] = {
      {BRUSH_TYPE_SMEAR, RUNTIME_CLASS(CSmearStrokeEngine)},
      {BRUSH_TYPE_DIFFUSE, RUNTIME_CLASS(CDiffuseStrokeEngine)},
      {BRUSH_TYPE_BRIGHTNESS, RUNTIME_CLASS(CBrightnessStrokeEngine)},
      {BRUSH_TYPE_CONTRAST, RUNTIME_CLASS(CContrastStrokeEngine)},
      {BRUSH_TYPE_HUE, RUNTIME_CLASS(CHueShiftStrokeEngine)},
      {BRUSH_TYPE_COLORIZE, RUNTIME_CLASS(CColorizeStrokeEngine)},
      {BRUSH_TYPE_SATURATION, RUNTIME_CLASS(CSaturationStrokeEngine)},
      {BRUSH_TYPE_TINT, RUNTIME_CLASS(CTintStrokeEngine)},
      {BRUSH_TYPE_SHARPEN, RUNTIME_CLASS(CSharpenStrokeEngine)},
      {BRUSH_TYPE_BLUR, RUNTIME_CLASS(CBlurStrokeEngine)},
      {BRUSH_TYPE_AVERAGE, RUNTIME_CLASS(CAverageStrokeEngine)},
      {BRUSH_TYPE_STAMP, RUNTIME_CLASS(CImageStampStrokeEngine)},
      {1, RUNTIME_CLASS(CStrokeEngine)},
      {14, RUNTIME_CLASS(CStrokeEngine)},
  };
  for (const Case& c : cases) {
    CStrokeEngine* engine = tool.CreateEngine(c.brushType);
    ASSERT_NE(engine, nullptr);
    // Compares the exact class. IsKindOf also accepts derived classes, so the two CStrokeEngine
    // rows would then pass with a specialised engine too.
    EXPECT_EQ(engine->GetRuntimeClass(), c.engine) << c.brushType;
    delete engine;
  }
  // The same type again keeps the engine, another replaces it.
  state_.nib.brushType = BRUSH_TYPE_BRIGHTNESS;
  tool.OnApplyState(&state_);
  const CStrokeEngine* brightness = tool.m_engine;
  tool.OnApplyState(&state_);
  EXPECT_EQ(tool.m_engine, brightness);
  state_.nib.brushType = BRUSH_TYPE_CONTRAST;
  tool.OnApplyState(&state_);
  // Checked by class and not by address, since a new engine may be allocated where a deleted one
  // was.
  EXPECT_TRUE(tool.m_engine->IsKindOf(RUNTIME_CLASS(CContrastStrokeEngine)));
  // A replayed stroke reads the document live whatever the setting.
  state_.nib.liveSource = 0;
  tool.OnApplyState(&state_);
  EXPECT_EQ(state_.nib.liveSource, 0);
  tool.SetReplaying(1);
  // SetReplaying alone leaves the state as it is; the next OnApplyState writes 1 over the 0 in the
  // caller's own nib settings.
  tool.OnApplyState(&state_);
  EXPECT_EQ(state_.nib.liveSource, 1);
  tool.SetReplaying(0);
  tool.OnFinish();
}

TEST_F(EffectBrushToolTest, TheImageStampPaintsOnlyWithAPictureSheet) {
  state_.toolId = TOOL_IMAGE_STAMP;
  state_.stampColumns = state_.stampRows = 1;
  state_.stampFirst = state_.stampLast = 1;
  {
    // The inner block destroys the tool before the last check, while state_ lives on to be
    // examined.
    CEffectBrushTool34531 tool;
    tool.SetRecording(0);
    tool.OnRefresh(&state_);
    ASSERT_NE(tool.m_engine, nullptr);
    EXPECT_TRUE(tool.m_engine->IsKindOf(RUNTIME_CLASS(CImageStampStrokeEngine)));
    // No sheet has been set yet, so this press must report string 2079 and nothing else.
    tool.StartAtImagePoint({256, 256});
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], ResLoadString(2079));

    const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 200, 0);
    // The sheet is handed to the state and not freed here; ToolStateFreeImages in TearDown deals
    // with it.
    state_.image34531 = ImgCreate(IMG_RGB24, 6, 6, 0, 0, 2, &red, nullptr);
    state_.presetChanged = 1;
    tool.OnRefresh(&state_);
    tool.StartAtImagePoint({256, 256});
    tool.EndImagePoints();
    // The error list accumulates, so a size of 1 is still the message of the first press.
    EXPECT_EQ(Errors().size(), 1u) << "a sheet lets the press through";
    EXPECT_NE(state_.nibImage, nullptr);
    tool.OnFinish();
  }
  EXPECT_EQ(state_.nibImage, nullptr) << "the tool takes its nib image along";
}

}  // namespace
