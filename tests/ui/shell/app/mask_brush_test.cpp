// The mask brush on the road: its fixed nib settings taken into a copy while the tool state
// and its texture stay, strokes that paint the mask by the mask mode, and one undo entry of the
// mask a stroke.
#include "document/commands/mask_undo.h"
#include "document/commands/stroke_command.h"
#include "document/image_like.h"
#include "raster/image.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/brushes/mask_stroke_engine.h"
#include "tools/brushes/stroke_engine.h"
#include "tools/mask_brush_tool.h"

namespace {

class MaskBrush : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    Select(34507);
    ToolState* s = GetToolState();
    ToolStateSetSize(s, 9);
    s->nib.roundness = 100;
    s->nib.nibShape = 0;
    s->nib.softness = 0;
    s->nib.antiAlias = 0;
    s->nib.transparency = 0;
    RefreshCurrentTool();
    tool_ = static_cast<CMaskBrushTool*>(GetCurrentTool());
  }
  CMaskBrushTool* tool_ = nullptr;
};

TEST_F(MaskBrush, TheStrokeReadsFixedSettingsAndTheToolStateKeepsItsOwn) {
  ToolState* s = GetToolState();
  ImageHeader* texture = ImageNewFilled(IMG_GRAY8, 8, 8, 90);
  ImageHeader* before = s->nib.textureImage;
  s->nib.textureImage = texture;
  s->nib.spacing = 60;
  s->nib.bristles = 4;
  s->nib.scatter = 30;
  s->nib.airbrushOn = 1;
  s->nib.brushType = 1;
  s->nib.fade = 20;
  ToolStateSetMergeModeId(s, 6360);
  RefreshCurrentTool();
  ASSERT_EQ(tool_->m_toolState, s);
  EXPECT_EQ(tool_->m_brushType, BRUSH_TYPE_MASK);
  ASSERT_TRUE(tool_->m_engine->IsKindOf(RUNTIME_CLASS(CMaskStrokeEngine)));
  EXPECT_EQ(tool_->m_engine->m_spacing, 25);
  EXPECT_EQ(tool_->m_engine->m_bristleCount, 1);
  EXPECT_EQ(tool_->m_engine->m_scatter, 0);
  EXPECT_EQ(tool_->m_repeat, 0) << "no airbrush";
  const ToolState& read = tool_->m_strokeState;
  EXPECT_NE(read.nib.textureImage, texture);
  EXPECT_EQ(ToolStateGetMergeModeId(&read), 6350);
  // The state itself, and its texture, are as the user left them.
  EXPECT_EQ(s->nib.textureImage, texture);
  EXPECT_EQ(s->nib.spacing, 60);
  EXPECT_EQ(s->nib.bristles, 4);
  EXPECT_EQ(ToolStateGetMergeModeId(s), 6360);
  s->nib.textureImage = before;
  ImgFree(texture);
  ToolStateSetMergeModeId(s, 6350);
  s->nib.spacing = 25;
  s->nib.bristles = 1;
  s->nib.scatter = s->nib.airbrushOn = s->nib.fade = 0;
  RefreshCurrentTool();
}

TEST_F(MaskBrush, EachStrokePaintsTheMaskAsOneUndoEntry) {
  Drag({20, 50}, {80, 50});
  EXPECT_EQ(MaskAt(50, 50), 255);
  EXPECT_EQ(MaskAt(50, 30), 0);
  const int first = MaskCount();
  EXPECT_GT(first, 50 * 5);
  CCommand* top = doc_->GetUndoTop();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->IsKindOf(RUNTIME_CLASS(CStrokeCommand)));
  ASSERT_NE(top->undoRecord, nullptr);
  EXPECT_TRUE(top->undoRecord->IsKindOf(RUNTIME_CLASS(CMaskUndo)));
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->mask, nullptr);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(MaskCount(), first);
  // A second stroke added to the first, undone alone.
  Mode(33276);
  Drag({50, 20}, {50, 80});
  EXPECT_EQ(MaskAt(50, 25), 255);
  EXPECT_GT(MaskCount(), first);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(MaskCount(), first);
  EXPECT_EQ(MaskAt(50, 25), 0);
  // Taking away paints the cleared value.
  Mode(33277);
  Drag({50, 40}, {50, 60});
  EXPECT_EQ(MaskAt(50, 50), 0);
  EXPECT_EQ(MaskAt(30, 50), 255);
}

// The exclusive mode toggles by the stroke, not dab by dab: overlapping dabs leave the
// unselected pixels they cover selected and the selected ones cleared, and one undo gives the
// mask back.
TEST_F(MaskBrush, AnExclusiveStrokeTogglesTheMaskItCrosses) {
  Select(34502);
  Drag({40, 40}, {59, 59});
  const std::vector<int> before = Levels();
  Select(34507);
  Mode(33278);
  Drag({20, 50}, {80, 50});
  for (int x : {22, 30, 38, 61, 70, 78}) EXPECT_EQ(MaskAt(x, 50), 255) << x;
  for (int x : {42, 50, 57}) EXPECT_EQ(MaskAt(x, 50), 0) << x;
  EXPECT_EQ(MaskAt(50, 58), 255) << "beyond the stroke the selection stays";
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Levels(), before);
}

}  // namespace
