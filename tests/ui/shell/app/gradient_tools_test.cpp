// The interactive fill tool on the road: a drag lays a graded fill from the paint to the paper
// colour (or a fading paint colour, or a hue sweep) over the image as a preview, Enter, a double
// click or a forced end keeps it as one command that undoes byte for byte, redoes and replays
// from its recorded handles, and Esc or a too short vector leaves nothing.
#include <vector>

#include "document/commands/gradient_tool_command.h"
#include "raster/image.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/interactive_fill_tool.h"
#include "tools/settings/pages/graded_fill_pages.h"
#include "tools/settings/tool_panel.h"
#include "tools/tool_state.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"

namespace {

constexpr int TOOL_INTERACTIVE_FILL = 34532;
const ColorRec kRed = ClrPlain(CLR_RGB, 220, 20, 20, 0);
const ColorRec kBlue = ClrPlain(CLR_RGB, 20, 20, 220, 0);

class GradientTools : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SelectCurrentColor(1, &kRed);
    SelectCurrentColor(0, &kBlue);
    Select(TOOL_INTERACTIVE_FILL);
    ToolState* s = GetToolState();
    ToolStateSetAttr7102(s, 0);
    ToolStateSetMergeModeId(s, 6350);
    s->fillColorMode = FILL_COLORS_GRADED;
    RefreshCurrentTool();
  }
  void TearDown() override {
    // A fill left pending would ask its question when the tool goes.
    if (GetCurrentTool()) Press(VK_ESCAPE);
    GetToolState()->fillColorMode = FILL_COLORS_GRADED;
    MaskTools::TearDown();
  }
  CGradientToolBase* Tool() { return static_cast<CGradientToolBase*>(GetCurrentTool()); }
  void Press(UINT vk) {
    GetCurrentTool()->ViewKeyDown(vk, 1, 0);
    Pump();
  }
};

// The red channel: 220 is all paint colour, 20 all paper colour.
int Red(const ColorRec& c) { return c.comp[0]; }

TEST_F(GradientTools, ADragGradesFromThePaintToThePaperColourAlongTheVector) {
  struct Case {
    POINT from, to;
    POINT before, middle, after;  // behind the start, halfway, beyond the end
  };
  const Case cases[] = {
      {{20, 50}, {80, 50}, {5, 10}, {50, 90}, {95, 30}},   // right
      {{80, 50}, {20, 50}, {95, 10}, {50, 90}, {5, 30}},   // left
      {{50, 20}, {50, 80}, {10, 5}, {90, 50}, {30, 95}},   // up
      {{50, 80}, {50, 20}, {10, 95}, {90, 50}, {30, 5}},   // down
      {{20, 20}, {80, 80}, {5, 5}, {50, 50}, {95, 95}},    // diagonal
      {{80, 20}, {20, 80}, {95, 5}, {50, 50}, {5, 95}},    // the other diagonal
  };
  const std::vector<uint8_t> before = Pixels();
  for (const Case& c : cases) {
    Drag(c.from, c.to);
    ASSERT_EQ(Tool()->Kind(), GRADIENT_LINEAR);
    EXPECT_EQ(Red(Pixel(c.before.x, c.before.y)), 220) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(Red(Pixel(c.from.x, c.from.y)), 220, 4) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(Red(Pixel(c.middle.x, c.middle.y)), 120, 8) << c.from.x << "," << c.from.y;
    EXPECT_NEAR(Red(Pixel(c.to.x, c.to.y)), 20, 4) << c.from.x << "," << c.from.y;
    EXPECT_EQ(Red(Pixel(c.after.x, c.after.y)), 20) << c.from.x << "," << c.from.y;
    Press(VK_ESCAPE);
    ASSERT_EQ(Pixels(), before) << "Esc takes the preview back";
    EXPECT_EQ(Tool()->Kind(), GRADIENT_NONE);
  }
}

// The settings page shows the kind a press starts and the kind Esc goes back to.
TEST_F(GradientTools, ThePageShowsTheKindOfThePendingFill) {
  ShowToolSettingsPanel();
  Pump();
  const HWND page = g_page12090;
  ASSERT_NE(page, 0u);
  auto shown = [&] {
    Pump();
    return int(SendDlgItemMessageA(page, GFP_KIND, CB_GETCURSEL, 0, 0));
  };
  ASSERT_EQ(shown(), GRADIENT_NONE);
  Drag({20, 50}, {80, 50});
  EXPECT_EQ(shown(), GRADIENT_LINEAR);
  Press(VK_ESCAPE);
  EXPECT_EQ(shown(), GRADIENT_NONE);
}

TEST_F(GradientTools, EnterKeepsOneCommandThatUndoesRedoesAndReplays) {
  const std::vector<uint8_t> before = Pixels();
  Drag({20, 50}, {80, 50});
  const std::vector<uint8_t> preview = Pixels();
  ASSERT_NE(preview, before);
  EXPECT_EQ(doc_->GetUndoTop(), nullptr) << "the preview is not yet a command";
  const INT_PTR first = doc_->history->GetCount();
  Press(VK_RETURN);
  const std::unique_ptr<CCommandHistory> script = Script(first);
  ASSERT_NE(doc_->GetUndoTop(), nullptr);
  ASSERT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34530)));
  EXPECT_EQ(Pixels(), preview) << "the kept fill is the one shown";
  EXPECT_FALSE(Tool()->Pending());
  // One group: the settings (colour mode, merge index, transparency), the colours, and the
  // gradient call with kind, tool value and the handles from the top row.
  const CHistoryEntry* entry = doc_->history->EntryAt(doc_->history->GetCount() - 1);
  EXPECT_EQ(RecordedCall(entry), (std::vector<int32_t>{AUTO_ID_GRADIENT_FILL_SETTINGS, 0, 0, 0}));
  ASSERT_NE(entry->SubList(), nullptr);
  EXPECT_EQ(RecordedCall(entry->SubList()->GetTail()),
            (std::vector<int32_t>{AUTO_ID_GRADIENT, 2, 0, 20, 49, 80, 49, 0, 99}));
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Pixels(), preview);
  ASSERT_EQ(doc_->Undo(), 1);
  // The recorded calls played back: the settings, the colours and the gradient.
  PlayBack(*script);
  EXPECT_EQ(Pixels(), preview);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), before);
  // The recorded handles drawn again by a command without its tool.
  auto* replay = new CToolCommand34530(doc_, nullptr);
  replay->toolId = TOOL_INTERACTIVE_FILL;
  replay->kind = GRADIENT_LINEAR;
  replay->points[0] = {20, 50};
  replay->points[1] = {80, 50};
  ASSERT_EQ(replay->Run(RUN_COMMIT), 1);
  Pump();
  EXPECT_EQ(Pixels(), preview);
}

TEST_F(GradientTools, AShortVectorKeepsTheHandlesThatWereThere) {
  const std::vector<uint8_t> before = Pixels();
  Click({40, 40});
  EXPECT_EQ(Pixels(), before) << "a click makes no fill";
  Drag({20, 50}, {80, 50});
  const std::vector<uint8_t> preview = Pixels();
  Click({40, 40});
  EXPECT_EQ(Pixels(), preview);
  ASSERT_EQ(Tool()->HandleCount(), 2);
  EXPECT_EQ(Tool()->Handles()[0].x, 20);
  EXPECT_EQ(Tool()->Handles()[1].x, 80);
}

TEST_F(GradientTools, TheFillStaysInsideTheMaskAndFollowsTheTransparency) {
  Select(34502);
  Drag({10, 60}, {49, 30});
  ASSERT_GT(MaskCount(), 0);
  Select(TOOL_INTERACTIVE_FILL);
  ToolStateSetAttr7102(GetToolState(), 50);
  RefreshCurrentTool();
  Drag({0, 50}, {99, 50});
  EXPECT_EQ(Pixel(70, 50).comp[0], kGrey.comp[0]) << "outside the mask";
  const int inside = Red(Pixel(10, 45));
  EXPECT_GT(inside, kGrey.comp[0] + 20);
  EXPECT_LT(inside, 220 - 20) << "half transparent over the grey";
}

TEST_F(GradientTools, ColourModesFadeThePaintColourOrSweepTheHue) {
  // The paint colour's components are (220, 20, 20), the paper colour's (20, 20, 220), the
  // image grey 128; a vector from x 10 to x 90 along the middle row.
  struct Case {
    int mode;
    uint8_t start[3], middle[3], end[3];
    int tolerance;
  };
  const Case cases[] = {
      {FILL_COLORS_GRADED, {220, 20, 20}, {120, 20, 120}, {20, 20, 220}, 10},
      {FILL_COLORS_FADE_OUT, {220, 20, 20}, {174, 74, 74}, {128, 128, 128}, 10},
      {FILL_COLORS_FADE_IN, {128, 128, 128}, {174, 74, 74}, {220, 20, 20}, 10},
      // Falling from the one hue to the other passes the hue between them on the near side,
      // rising passes the one on the far side.
      {FILL_COLORS_HUE_FALLING, {220, 20, 20}, {20, 220, 20}, {20, 20, 220}, 30},
      {FILL_COLORS_HUE_RISING, {220, 20, 20}, {220, 20, 220}, {20, 20, 220}, 30},
  };
  for (const Case& c : cases) {
    GetToolState()->fillColorMode = c.mode;
    RefreshCurrentTool();
    Drag({10, 50}, {90, 50});
    const ColorRec got[3] = {Pixel(10, 50), Pixel(50, 50), Pixel(90, 50)};
    const uint8_t* want[3] = {c.start, c.middle, c.end};
    for (int at = 0; at < 3; ++at)
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[at].comp[k], want[at][k], c.tolerance)
            << "mode " << c.mode << " point " << at << " component " << k;
    Press(VK_ESCAPE);
  }
}

TEST_F(GradientTools, TheStatusShowsTheVectorsAngleWhileItIsDragged) {
  struct Case {
    POINT to;
    const char* angle;
  };
  const Case cases[] = {{{80, 50}, "0"}, {{50, 80}, "90"}, {{20, 50}, "180"}, {{50, 20}, "270"},
                        {{80, 80}, "45"}};
  for (const Case& c : cases) {
    const POINT a = Over(50, 50), b = Over(c.to.x, c.to.y);
    HeadlessClockAdvance(1000);
    MoveTo(a.x, a.y);
    Button(1, true);
    MoveTo(b.x, b.y);
    EXPECT_STREQ(GetStatusText(), c.angle) << c.to.x << "," << c.to.y;
    Button(1, false);
    Press(VK_ESCAPE);
  }
}

TEST_F(GradientTools, ADoubleClickOrAForcedEndKeepsTheFillAndPreviewsLeaveTheHistory) {
  // A command on the undo list before the fill stays there through the previews.
  Select(34502);
  Drag({10, 60}, {49, 30});
  CCommand* maskCommand = doc_->GetUndoTop();
  ASSERT_NE(maskCommand, nullptr);
  Select(TOOL_INTERACTIVE_FILL);
  Drag({0, 50}, {99, 50});
  Drag({0, 40}, {99, 40});
  EXPECT_EQ(doc_->GetUndoTop(), maskCommand) << "previews make no undo entry";
  Press(VK_ESCAPE);
  EXPECT_EQ(doc_->GetUndoTop(), maskCommand);

  Drag({0, 50}, {99, 50});
  const POINT at = Over(20, 20);
  HeadlessClockAdvance(1000);
  MoveTo(at.x, at.y);
  for (int i = 0; i < 2; ++i) Button(1, true), Button(1, false);
  ASSERT_NE(doc_->GetUndoTop(), maskCommand);
  EXPECT_TRUE(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CToolCommand34530)));
  EXPECT_FALSE(Tool()->Pending());

  Drag({0, 40}, {99, 40});
  const std::vector<uint8_t> preview = Pixels();
  CCommand* kept = doc_->GetUndoTop();
  ASSERT_EQ(GetCurrentTool()->MayEnd(1), 1);
  EXPECT_NE(doc_->GetUndoTop(), kept) << "a forced end keeps the fill unasked";
  EXPECT_EQ(Pixels(), preview);
}

TEST_F(GradientTools, CentredKindsGradeFromTheCentreOutAndShowTheirHandles) {
  // The paint colour at the centre handle, the paper colour toward the corners.
  struct Case {
    int kind;
    int centre, halfway, corner;  // first components at (49, 49), (74, 49) and (2, 2)
  };
  const Case cases[] = {
      {GRADIENT_ELLIPSE, 220, 120, 20},
      {GRADIENT_CIRCLE, 220, 120, 20},
      {GRADIENT_BOX_FITTED, 220, 120, 20},
      {GRADIENT_BOX_CENTERED, 220, 120, 20},
  };
  const std::vector<uint8_t> before = Pixels();
  for (const Case& c : cases) {
    ToolStateSetIndex(GetToolState(), c.kind);
    RefreshCurrentTool();
    ASSERT_EQ(Tool()->HandleCount(), 3);
    const POINT* h = Tool()->Handles();
    EXPECT_EQ(h[1].x, 49);
    EXPECT_EQ(h[1].y, 49);
    EXPECT_EQ(h[0].x, 49) << "the upper radius";
    EXPECT_GT(h[0].y, 90);
    EXPECT_GT(h[2].x, 90) << "the right radius";
    EXPECT_EQ(h[2].y, 49);
    EXPECT_NEAR(Red(Pixel(49, 49)), c.centre, 8) << c.kind;
    EXPECT_NEAR(Red(Pixel(74, 49)), c.halfway, 25) << c.kind;
    EXPECT_NEAR(Red(Pixel(2, 2)), c.corner, 12) << c.kind;
    Press(VK_ESCAPE);
    EXPECT_EQ(Pixels(), before) << c.kind;
  }
  // The conical fill turns about the centre: the colours differ around it.
  ToolStateSetIndex(GetToolState(), GRADIENT_CONICAL);
  RefreshCurrentTool();
  EXPECT_NE(Red(Pixel(49, 80)), Red(Pixel(49, 20)));
  EXPECT_NE(Pixels(), before);
}

TEST_F(GradientTools, CentredHandlesFollowTheirKindsRules) {
  ToolStateSetIndex(GetToolState(), GRADIENT_BOX_FITTED);
  RefreshCurrentTool();
  // The centre carries the radii with it.
  Drag({49, 49}, {39, 59});
  const POINT* h = Tool()->Handles();
  ASSERT_EQ(h[1].x, 39);
  ASSERT_EQ(h[1].y, 59);
  const int up = h[0].y - h[1].y, right = h[2].x - h[1].x;
  EXPECT_EQ(h[0].x, 39);
  // A radius of the box fill moves alone, across only.
  Drag({h[2].x, h[2].y}, {h[2].x - 20, h[2].y + 7});
  EXPECT_EQ(h[2].x - h[1].x, right - 20);
  EXPECT_EQ(h[2].y, 59);
  EXPECT_EQ(h[0].y - h[1].y, up);
  // Equal radii change together; a change of centred kind keeps centre and radii.
  ToolStateSetIndex(GetToolState(), GRADIENT_BOX_CENTERED);
  RefreshCurrentTool();
  EXPECT_EQ(h[1].x, 39);
  EXPECT_EQ(h[2].x - h[1].x, right - 20);
  EXPECT_EQ(h[0].y - h[1].y, right - 20) << "both take the smaller radius";
  Drag({h[0].x, h[0].y}, {h[0].x, h[0].y - 5});
  EXPECT_EQ(h[0].y - h[1].y, right - 25);
  EXPECT_EQ(h[2].x - h[1].x, right - 25);
  // The conical fill mirrors its ends through the centre.
  ToolStateSetIndex(GetToolState(), GRADIENT_CONICAL);
  RefreshCurrentTool();
  Drag({h[2].x, h[2].y}, {80, 70});
  EXPECT_EQ(h[2].x, 80);
  EXPECT_EQ(h[0].x, 2 * h[1].x - 80);
  EXPECT_EQ(h[0].y, 2 * h[1].y - 70);
}

}  // namespace
