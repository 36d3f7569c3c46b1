// The selection tools on the road: clicks and drags of the rectangle and ellipse mask tools by
// the mask mode and the size mode, what they record and replay, the selection dragged and
// nudged, the floating object merged by a new selection and given back by one undo, the wand's
// region, and the crop tool's rectangle, handles and crop.
#include <algorithm>
#include <cmath>
#include <string>

#include "automation/command_history.h"
#include "document/commands/crop_commands.h"
#include "document/commands/floating_commands.h"
#include "document/commands/mask_ids.h"
#include "document/commands/rect_tool_command.h"
#include "document/docclass/image_document.h"
#include "document/doc_types.h"
#include "foundation/units.h"
#include "platform/user/snapshot.h"
#include "raster/pixel.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/crop_tool.h"
#include "tools/mask_shape_tool.h"
#include "tools/mask_wand_tool.h"
#include "tools/settings/pages/crop_page.h"
#include "tools/settings/pages/tool_page_protocol.h"
#include "tools/settings/tool_panel.h"
#include "document/composite.h"
#include "raster/painting/paint_rect.h"
#include "ui/shell/image_app.h"
#include "ui/shell/accessors.h"
#include "ui/shell/document_commands.h"
#include "ui/shell/tools.h"
#include "ui/controls/value_field_api.h"
#include "ui/shell/preferences.h"
#include "ui/shell/status_bar.h"

namespace {

TEST_F(MaskTools, AClickRemovesTheMaskInReplaceModeAndPaintsOnePixelInTheOthers) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  ASSERT_EQ(MaskCount(), 20 * 20);
  // A click in replace mode drops the selection, undoably.
  Click({50, 50});
  EXPECT_EQ(Record()->mask, nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(MaskCount(), 400);
  // Adding paints the one pixel, exclusive toggles it.
  Mode(33276);
  Click({50, 50});
  EXPECT_EQ(MaskAt(50, 50), 255);
  EXPECT_EQ(MaskCount(), 401);
  Mode(33278);
  Click({50, 50});
  EXPECT_EQ(MaskAt(50, 50), 0);
  // Taking away from no mask starts from a full one.
  ASSERT_NE(Record()->mask, nullptr);
  Mode(33275);
  Click({5, 5});
  ASSERT_EQ(Record()->mask, nullptr);
  Mode(33277);
  Click({40, 40});
  EXPECT_EQ(MaskAt(40, 40), 0);
  EXPECT_EQ(MaskCount(), 100 * 100 - 1);
}

TEST_F(MaskTools, TheSizeModesPlaceBandsAndFixedRectanglesAtThePointer) {
  Select(34502);
  ToolState* state = GetToolState();
  struct Case {
    int mode, width, height;
    RectL want;  // image pixels, y up
  };
  // The pointer over image pixel (30, 60).
  const Case cases[] = {
      {MASK_SIZE_ROWS, 7, 25, {0, 60, 99, 36}},
      {MASK_SIZE_COLUMNS, 7, 25, {30, 99, 36, 0}},
      {MASK_SIZE_FIXED, 7, 25, {30, 60, 36, 36}},
  };
  for (const Case& c : cases) {
    ToolStateSetMaskAttr7135(state, c.mode);
    ToolStateSetSize(state, c.width);
    ToolStateSetMaskAttr7136(state, c.height);
    RefreshCurrentTool();
    Click({30, 60});
    EXPECT_EQ(Record()->maskBounds.x0, c.want.x0) << c.mode;
    EXPECT_EQ(Record()->maskBounds.top, c.want.top) << c.mode;
    EXPECT_EQ(Record()->maskBounds.x1, c.want.x1) << c.mode;
    EXPECT_EQ(Record()->maskBounds.bottom, c.want.bottom) << c.mode;
    EXPECT_EQ(MaskCount(), (c.want.x1 - c.want.x0 + 1) * (c.want.top - c.want.bottom + 1))
        << c.mode;
    // No selection under the next click.
    ASSERT_EQ(doc_->Undo(), 1);
  }
  ToolStateSetMaskAttr7135(state, MASK_SIZE_DRAG);
}

TEST_F(MaskTools, FeatheringSoftensTheEdgeAndTheEllipseCentresOnTheRect) {
  Select(34502);
  ToolState* state = GetToolState();
  ToolStateSetMaskAttr7137(state, 0);
  RefreshCurrentTool();
  Drag({40, 40}, {59, 59});
  EXPECT_EQ(MaskAt(40, 40), 255);
  EXPECT_EQ(MaskAt(39, 40), 0) << "a hard edge";
  // Feathered by 4, in place of the mask and added to it: the edge falls off past the rect,
  // within 4.
  ToolStateSetMaskAttr7137(state, 4);
  RefreshCurrentTool();
  for (int mode : {33275, 33276}) {
    ASSERT_EQ(doc_->Undo(), 1);
    Mode(mode);
    Drag({40, 40}, {59, 59});
    EXPECT_GT(MaskAt(38, 50), 0) << mode;
    EXPECT_LT(MaskAt(40, 50), 255) << mode;
    EXPECT_EQ(MaskAt(34, 50), 0) << mode;
    EXPECT_EQ(MaskAt(50, 50), 255) << mode;
  }
  Mode(33275);
  ToolStateSetMaskAttr7137(state, 0);
  // The ellipse over 10..29 x 20..39 centres on (20, 30).
  Select(34503);
  ToolStateSetAntiAlias(GetToolState(), 0);
  RefreshCurrentTool();
  Drag({10, 39}, {29, 20});
  const RectL& b = Record()->maskBounds;
  EXPECT_GE(b.x0, 10);
  EXPECT_LE(b.x1, 29);
  EXPECT_EQ(MaskAt(20, 30), 255);
  EXPECT_EQ(MaskAt(10, 39), 0) << "the corner lies outside";
  EXPECT_EQ(MaskAt(20, 39 + 1), 0);
}

// Ctrl squares the rectangle; Shift draws it from the press point as its centre, which stays
// there however often the pointer moves. Zoomed out, the start keeps the pixel pressed.
TEST_F(MaskTools, ShiftDrawsFromACentreThatStaysAndCtrlSquares) {
  struct Case {
    int tool;
    bool ctrl, shift;
    RectL want;  // image pixels, y up
  };
  const Case cases[] = {
      {34502, false, false, {50, 54, 59, 50}}, {34502, true, false, {50, 59, 59, 50}},
      {34502, false, true, {41, 54, 59, 46}},  {34503, false, true, {41, 54, 59, 46}},
  };
  for (const Case& c : cases) {
    Select(c.tool);
    if (c.ctrl) Key(VK_CONTROL, true);
    if (c.shift) Key(VK_SHIFT, true);
    const POINT a = Over(50, 50), b = Over(59, 54);
    HeadlessClockAdvance(1000);
    MoveTo(a.x, a.y);
    Button(1, true);
    for (int step = 1; step <= 4; ++step)
      MoveTo(a.x + (b.x - a.x) * step / 4, a.y + (b.y - a.y) * step / 4);
    Button(1, false);
    if (c.shift) Key(VK_SHIFT, false);
    if (c.ctrl) Key(VK_CONTROL, false);
    const RectL& got = Record()->maskBounds;
    EXPECT_EQ((std::vector<int32_t>{got.x0, got.top, got.x1, got.bottom}),
              (std::vector<int32_t>{c.want.x0, c.want.top, c.want.x1, c.want.bottom}))
        << c.tool << " ctrl " << c.ctrl << " shift " << c.shift;
    ASSERT_EQ(doc_->Undo(), 1);
  }
  SetZoom(view_, 1, 2, nullptr);
  Pump();
  Select(34502);
  const POINT press = Over(10, 10);
  POINT pressed;
  CtxDeviceToImage(&pressed, view_->m_ctx, &press);
  Drag({10, 10}, {29, 19});
  ASSERT_NE(Record()->mask, nullptr);
  EXPECT_EQ(Record()->maskBounds.x0, pressed.x);
  EXPECT_EQ(Record()->maskBounds.bottom, pressed.y);
}

// Zoomed out to 1:2 each screen pixel shows two image pixels: whichever way the rectangle is
// dragged, it ends on the screen pixel under the pointer and the mask on the image pixel there,
// neither taking the next screen pixel's nor stopping short of the pointer's.
TEST_F(MaskTools, AtHalfSizeTheRectangleEndsAtThePixelUnderThePointer) {
  SetZoom(view_, 1, 2, nullptr);
  Pump();
  Select(34502);
  const POINT ends[][2] = {
      {{10, 10}, {29, 19}}, {{10, 19}, {29, 10}}, {{29, 19}, {10, 10}}, {{29, 10}, {10, 19}}};
  for (const auto& end : ends) {
    const POINT from = Over(end[0].x, end[0].y), to = Over(end[1].x, end[1].y);
    POINT pressed, released;
    CtxDeviceToImage(&pressed, view_->m_ctx, &from);
    CtxDeviceToImage(&released, view_->m_ctx, &to);
    HeadlessClockAdvance(1000);
    MoveTo(from.x, from.y);
    Button(1, true);
    MoveTo(to.x, to.y);
    const RectL band = static_cast<CMaskShapeTool*>(GetCurrentTool())->m_currentRect;
    Button(1, false);
    EXPECT_EQ((std::vector<int32_t>{band.x0, band.top, band.x1, band.bottom}),
              (std::vector<int32_t>{std::min(from.x, to.x), std::min(from.y, to.y),
                                    std::max(from.x, to.x), std::max(from.y, to.y)}))
        << "from " << end[0].x << "," << end[0].y;
    const RectL& got = Record()->maskBounds;
    EXPECT_EQ((std::vector<int32_t>{got.x0, got.top, got.x1, got.bottom}),
              (std::vector<int32_t>{std::min(pressed.x, released.x), std::max(pressed.y, released.y),
                                    std::max(pressed.x, released.x),
                                    std::min(pressed.y, released.y)}))
        << "from " << end[0].x << "," << end[0].y;
    ASSERT_EQ(doc_->Undo(), 1);
  }
}

// While a rectangle is dragged the status tells where the pointer is, where the drag began and
// how far apart they are, for a selection as for a drawn rectangle.
TEST_F(MaskTools, ARectangleDraggedTellsItsCornersAsTheRectangleToolDoes) {
  const auto held = [&](int tool) {
    Select(tool);
    const POINT a = Over(10, 60), b = Over(29, 79);
    HeadlessClockAdvance(1000);
    MoveTo(a.x, a.y);
    Button(1, true);
    MoveTo(b.x, b.y);
    const std::string text = GetStatusText();
    Button(1, false);
    return text;
  };
  const std::string selection = held(34502);
  EXPECT_NE(selection.find(" from "), std::string::npos) << selection;
  EXPECT_EQ(selection, held(34521));
}

TEST_F(MaskTools, ARectangleIsRecordedFromTheTopAndReplaysTheSameMask) {
  Select(34502);
  Mode(33276);
  Drag({10, 39}, {29, 20});
  CCommand* top = doc_->GetUndoTop();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->IsKindOf(RUNTIME_CLASS(CToolCommand34502)));
  EXPECT_EQ(LastCall(doc_), (std::vector<int32_t>{AUTO_ID_MASK_RECT, 10, 60, 29, 79, 1, 0}));
  const int painted = MaskCount();
  ASSERT_EQ(painted, 400);
  // Undone, then played back from the script: the same pixels.
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->mask, nullptr);
  ASSERT_GT(top->Replay(), 0);
  EXPECT_EQ(MaskCount(), painted);
  EXPECT_EQ(MaskAt(10, 39), 255);
  EXPECT_EQ(MaskAt(29, 20), 255);
}

TEST_F(MaskTools, ADragOnTheSelectionMovesItOrFloatsACopy) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  // A click on the selection drops it where it was: nothing floats, nothing is done.
  const POINT at = Over(20, 70);
  const CCommand* made = doc_->GetUndoTop();
  MoveTo(at.x, at.y);
  Button(1, true);
  Button(1, false);
  EXPECT_EQ(Record()->floating, nullptr);
  EXPECT_EQ(doc_->GetUndoTop(), made);
  EXPECT_EQ(MaskAt(20, 70), 255);
  HeadlessClockAdvance(1000);  // the next press is no double click
  // A drag of 3 device pixels has not moved; 4 have.
  MoveTo(at.x, at.y);
  Button(1, true);
  ASSERT_EQ(Tool()->m_dragSelection, 1);
  MoveTo(at.x + 3, at.y);
  EXPECT_EQ(Tool()->m_moved, 0);
  MoveTo(at.x + 4, at.y);
  EXPECT_EQ(Tool()->m_moved, 1);
  EXPECT_EQ(Tool()->m_feedbackIsOutline, 1) << "a quick drag shows the outline";
  MoveTo(at.x + 10, at.y);
  Button(1, false);
  // Moved without Alt: the selection floats, the area left behind is cleared.
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(Record()->floating->rect.x0, 20);
  EXPECT_EQ(doc_->GetUndoTop()->IsKindOf(RUNTIME_CLASS(CFloatSelectionCommand)), TRUE);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->floating, nullptr);
  // Held still for half a second first: the image feedback; Alt at the release copies.
  HeadlessClockAdvance(1000);
  MoveTo(at.x, at.y);
  Button(1, true);
  HeadlessClockAdvance(500);
  MoveTo(at.x + 10, at.y);
  EXPECT_EQ(Tool()->m_feedbackIsOutline, 0);
  Key(VK_MENU, true);
  Button(1, false);
  // Another key under Alt, so that its release opens no menu.
  Key(VK_F9, true);
  Key(VK_F9, false);
  Key(VK_MENU, false);
  ASSERT_NE(Record()->floating, nullptr);
  auto* lift = static_cast<CFloatSelectionCommand*>(doc_->GetUndoTop());
  EXPECT_EQ(lift->copy, 1);
}

// A quick drag's outline runs round all four sides of a rectangular selection, the left one
// too, though the selection's picture begins with it.
TEST_F(MaskTools, TheDragOutlineHasAllFourSides) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  HeadlessClockAdvance(1000);
  const POINT at = Over(20, 70);
  MoveTo(at.x, at.y);
  Surface before, during;
  ASSERT_TRUE(WindowSnapshot(view_->m_hWnd, true, &before));
  Button(1, true);
  MoveTo(at.x + 4, at.y + 2);  // the feedback begins
  MoveTo(at.x + 8, at.y + 5);  // and draws
  ASSERT_EQ(Tool()->m_feedbackIsOutline, 1);
  ASSERT_TRUE(WindowSnapshot(view_->m_hWnd, true, &during));
  // The outline drawn away from the marquee: the pixels changed right of and below it.
  std::vector<POINT> changed;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x)
      if (SurfaceRow(before, y)[x] != SurfaceRow(during, y)[x]) changed.push_back({x, y});
  ASSERT_FALSE(changed.empty());
  RECT box = {changed[0].x, changed[0].y, changed[0].x, changed[0].y};
  for (const POINT& p : changed)
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
           std::max(box.bottom, p.y)};
  int left = 0, right = 0, top = 0, bottom = 0;
  for (const POINT& p : changed) {
    left += p.x == box.left;
    right += p.x == box.right;
    top += p.y == box.top;
    bottom += p.y == box.bottom;
  }
  // The crack left of the first column and along the last, where the drop would put them.
  EXPECT_EQ(box.left, Over(10, 70).x + 8 - 1);
  EXPECT_EQ(box.right, Over(29, 70).x + 8);
  EXPECT_GE(left, 18);
  EXPECT_GE(right, 18);
  EXPECT_GE(top, 18);
  EXPECT_GE(bottom, 18);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Button(1, false);
}

// Inside a selection of the whole image, a drag floats the pixels and moves them; one undo puts
// the pixels and the mask back byte for byte, and redo floats them at the drop again.
TEST_F(MaskTools, ADragInsideAWholeImageSelectionUndoesAndRedoesExactly) {
  DrawContext* ctx = CtxCreate();
  const ColorRec red = ClrPlain(CLR_RGB, 200, 20, 20, 0);
  const RectL square = {30, 69, 69, 30};
  ImgPaintRect(ctx, Record()->objects->bitmap, &square, &red);
  CtxFree(ctx);
  doc_->OnMaskCommand(ID_CMD_MASK_ALL);
  ASSERT_EQ(MaskCount(), 100 * 100);
  Select(34502);
  const std::vector<uint8_t> pixels = Pixels();
  const std::vector<int> levels = Levels();
  const POINT at = Over(50, 50);
  HeadlessClockAdvance(1000);
  MoveTo(at.x, at.y);
  ASSERT_EQ(Tool()->m_overSelection, 1);
  Button(1, true);
  ASSERT_EQ(Tool()->m_dragSelection, 1);
  const POINT to = Over(60, 40);
  MoveTo((at.x + to.x) / 2, (at.y + to.y) / 2);
  MoveTo(to.x, to.y);
  Button(1, false);
  ASSERT_NE(Record()->floating, nullptr);
  const RectL dropped = Record()->floating->rect;
  EXPECT_EQ(dropped.x0, 10);
  EXPECT_NE(Pixels(), pixels) << "the pixels left behind are cleared";
  const std::vector<uint8_t> moved = Pixels();
  const std::vector<int> movedLevels = Levels();

  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->floating, nullptr);
  EXPECT_EQ(Pixels(), pixels);
  EXPECT_EQ(Levels(), levels);
  ASSERT_EQ(doc_->Redo(), 1);
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(Record()->floating->rect.x0, dropped.x0);
  EXPECT_EQ(Record()->floating->rect.bottom, dropped.bottom);
  EXPECT_EQ(Pixels(), moved);
  EXPECT_EQ(Levels(), movedLevels);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Pixels(), pixels);
  EXPECT_EQ(Levels(), levels);
}

TEST_F(MaskTools, EscCancelsASelectionDrag) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  const POINT at = Over(20, 70);
  MoveTo(at.x, at.y);
  Button(1, true);
  MoveTo(at.x + 10, at.y);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Button(1, false);
  EXPECT_EQ(Record()->floating, nullptr);
  EXPECT_EQ(MaskCount(), 400) << "the selection stays as it was";
}

TEST_F(MaskTools, ARightButtonDragAsksTheDropMenuHowToDrop) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  const POINT at = Over(20, 70);
  // Each drag ends on the drop menu, its item chosen by a key queued before it opens.
  auto rightDrag = [&](UINT key) {
    HeadlessClockAdvance(1000);
    MoveTo(at.x, at.y);
    Button(BB_RIGHT, true);
    MoveTo(at.x + 10, at.y);
    // The release opens the menu, which then reads the key.
    HeadlessButton(BB_RIGHT, false);
    HeadlessPress(key);
    Pump();
  };
  rightDrag(VK_ESCAPE);
  EXPECT_EQ(Record()->floating, nullptr) << "dismissed: nothing dropped";
  rightDrag('M');
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(Record()->floating->rect.x0, 20);
  EXPECT_EQ(static_cast<CFloatSelectionCommand*>(doc_->GetUndoTop())->copy, 0);
  ASSERT_EQ(doc_->Undo(), 1);
  rightDrag('C');
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(static_cast<CFloatSelectionCommand*>(doc_->GetUndoTop())->copy, 1);
}

// A right click in the image opens the tool's pop-up, whose Undo takes the selection back; the
// eyedropper, which takes the right button itself, opens none. The clone tool's right press
// picks the source point, and its release opens the pop-up as well.
TEST_F(MaskTools, ARightClickOpensTheToolsPopUpUnlessTheToolTakesTheButton) {
  struct Case {
    int tool;
    bool popUp;
  };
  const Case cases[] = {{34502, true}, {TOOL_CROP, true}, {TOOL_CLONE_FAMILY, true},
                        {TOOL_EYEDROPPER, false}};
  for (const Case& c : cases) {
    Select(34502);
    Drag({10, 60}, {29, 79});
    ASSERT_EQ(MaskCount(), 400);
    Select(c.tool);
    const POINT at = Over(60, 20);
    HeadlessClockAdvance(1000);
    MoveTo(at.x, at.y);
    Button(BB_RIGHT, true);
    // The release opens the menu, which then reads the key.
    HeadlessButton(BB_RIGHT, false);
    HeadlessPress('U');
    Pump();
    EXPECT_EQ(Record()->mask == nullptr, c.popUp) << c.tool;
  }
}

TEST_F(MaskTools, HeldArrowsNudgeTheSelectionOnceAtTheRelease) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  app_->m_preferences->m_option2639 = 1;
  CToolBase* tool = GetCurrentTool();
  tool->ViewKeyDown(VK_LEFT, 5, 0);
  EXPECT_EQ(Record()->floating, nullptr) << "nothing before the release";
  tool->ViewKeyUp(VK_LEFT, 1, 0);
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(Record()->floating->rect.x0, 5);
  // Alt+Left floats a copy moved by the nudge distance.
  app_->m_preferences->m_option2639 = 3;
  tool->OnAltLeft();
  EXPECT_EQ(Record()->floating->rect.x0, 2);
  EXPECT_EQ(static_cast<CFloatSelectionCommand*>(doc_->GetUndoTop())->copy, 1);
}

TEST_F(MaskTools, ANewSelectionMergesTheFloatingObjectAndOneUndoGivesBothBack) {
  Select(34502);
  Drag({10, 60}, {29, 79});
  GetCurrentTool()->OnAltRight();
  ASSERT_NE(Record()->floating, nullptr);
  const RectL floated = Record()->floating->rect;
  Drag({50, 20}, {59, 29});
  EXPECT_EQ(Record()->floating, nullptr) << "merged";
  EXPECT_EQ(MaskCount(), 100);
  CCommand* top = doc_->GetUndoTop();
  ASSERT_TRUE(top->IsKindOf(RUNTIME_CLASS(CToolCommand34502)));
  EXPECT_NE(top->mergeUndo, nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_NE(Record()->floating, nullptr);
  EXPECT_EQ(Record()->floating->rect.x0, floated.x0);
  EXPECT_EQ(MaskAt(55, 25), 0) << "the old mask is back";
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(MaskCount(), 100);
  EXPECT_EQ(MaskAt(55, 25), 255);
}

class Wand : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    // A white square of 20 x 20 at (60, 60) and a speck of 2 x 2 at (5, 5) on the grey.
    const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
    DrawContext* ctx = CtxCreate();
    const RectL square = {60, 79, 79, 60}, speck = {5, 6, 6, 5};
    ImgPaintRect(ctx, Record()->objects->bitmap, &square, &white);
    ImgPaintRect(ctx, Record()->objects->bitmap, &speck, &white);
    CtxFree(ctx);
    DocAddDirtyRect(Record(), nullptr);
    Select(34506);
    ToolState* state = GetToolState();
    ToolStateSetToleranceMode(state, 0);
    ToolStateSetTolerance(state, 10);
    ToolStateSetAntiAlias(state, 0);
    RefreshCurrentTool();
  }
};

TEST_F(Wand, AClickSelectsTheJoinedRegionAndASpeckOrTheOutsideDropsTheSelection) {
  Click({70, 70});
  EXPECT_EQ(MaskCount(), 400);
  EXPECT_EQ(MaskAt(60, 60), 255);
  EXPECT_EQ(MaskAt(59, 60), 0);
  Click({5, 5});
  EXPECT_EQ(Record()->mask, nullptr) << "4 pixels count as nothing";
  Click({70, 70});
  ASSERT_NE(Record()->mask, nullptr);
  CMaskWandTool* wand = static_cast<CMaskWandTool*>(GetCurrentTool());
  EXPECT_EQ(wand->PaintWandMask({120, 5, 120, 5}), 0);
  EXPECT_EQ(wand->m_nothingSelected, 1);
  wand->m_nothingSelected = 0;
  // In another mode nothing changes.
  Mode(33276);
  Click({5, 5});
  EXPECT_EQ(MaskCount(), 400);
}

TEST_F(Wand, ARegionAwayFromTheOldMaskIsCombinedOverTheTwoRectsApart) {
  Select(34502);
  Drag({10, 90}, {19, 99});
  Select(34506);
  Mode(33276);
  g_wandComposites = 0;
  Click({70, 70});
  EXPECT_EQ(g_wandComposites, 2);
  EXPECT_EQ(MaskCount(), 100 + 400);
  // Overlapping the old rect: once over the union.
  g_wandComposites = 0;
  Click({30, 30});
  EXPECT_EQ(g_wandComposites, 1);
}

TEST_F(Wand, TheRecordedCallRebuildsTheSelection) {
  Click({70, 70});
  CCommand* top = doc_->GetUndoTop();
  ASSERT_TRUE(top->IsKindOf(RUNTIME_CLASS(CToolCommand34506)));
  EXPECT_EQ(doc_->history->GetList().GetTail()->DispatchId(), AUTO_ID_MASK_WAND);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->mask, nullptr);
  ASSERT_GT(top->Replay(), 0);
  EXPECT_EQ(MaskCount(), 400);
  EXPECT_EQ(MaskAt(79, 79), 255);
}

// A click that slips on the way up seeds at the dragged rectangle's left, bottom corner; the
// recorded call names that corner, so that a replay selects the same region.
TEST_F(Wand, ADraggedClickReplaysFromItsSeed) {
  Drag({65, 65}, {75, 85});
  ASSERT_EQ(MaskCount(), 400);
  CCommand* top = doc_->GetUndoTop();
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_GT(top->Replay(), 0);
  EXPECT_EQ(MaskCount(), 400);
  EXPECT_EQ(MaskAt(70, 70), 255);
}

class Crop : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    Select(34510);
  }
  CCropTool* Tool() { return static_cast<CCropTool*>(GetCurrentTool()); }
  // The rect of image pixels 20..59 x 30..69 (y up), dragged from its top left.
  void Make() { Drag({20, 69}, {59, 30}); }
  // A drag between two view points.
  void DragDevice(POINT a, POINT b) {
    HeadlessClockAdvance(1000);
    MoveTo(a.x, a.y);
    Button(1, true);
    MoveTo((a.x + b.x) / 2, (a.y + b.y) / 2);
    MoveTo(b.x, b.y);
    Button(1, false);
  }
};

TEST_F(Crop, TheRectangleHasEightHandlesAnInsideAndAnOutside) {
  Make();
  ASSERT_EQ(Tool()->m_hasRect, 1);
  const RectL d = Tool()->m_device;
  const int32_t mx = d.x0 + (d.x1 - d.x0) / 2, my = d.top + (d.bottom - d.top) / 2;
  const struct {
    POINT at;
    int hit;
  } cases[] = {{{d.x0 - 5, d.top + 5}, 1}, {{mx, d.top - 5}, 9},      {{d.x1 + 5, d.top}, 2},
               {{d.x1, my + 5}, 8},        {{d.x0, d.bottom}, 3},      {{mx + 5, d.bottom}, 10},
               {{d.x1 - 5, d.bottom - 5}, 4}, {{d.x0 - 5, my}, 7},     {{mx, my + 10}, 5},
               {{d.x0 - 6, d.top}, 6},     {{d.x1 + 20, d.bottom + 20}, 6}};
  for (const auto& c : cases) EXPECT_EQ(Tool()->HitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
  const ToolState* state = GetToolState();
  EXPECT_EQ(state->cropSet, 1);
  EXPECT_EQ(state->cropRect.x0, 20);
  EXPECT_EQ(state->cropRect.top, 69);
  EXPECT_EQ(state->cropRect.x1, 59);
  EXPECT_EQ(state->cropRect.bottom, 30);
}

TEST_F(Crop, ALineMakesNoRectAndATinyOneIsDropped) {
  Drag({20, 50}, {60, 50});
  EXPECT_EQ(Tool()->m_hasRect, 0) << "the same y";
  Make();
  // The bottom right corner pulled to 4 x 4 pixels from the top left.
  const RectL d = Tool()->m_device;
  DragDevice({d.x1, d.bottom}, {d.x0 + 3, d.top + 3});
  EXPECT_EQ(Tool()->m_hasRect, 0);
  EXPECT_EQ(GetToolState()->cropSet, 0);
}

// Shift draws the rectangle from the press point as its centre, however often the pointer
// moves.
TEST_F(Crop, ShiftDrawsFromACentreThatStays) {
  Key(VK_SHIFT, true);
  const POINT a = Over(40, 50), b = Over(49, 54);
  MoveTo(a.x, a.y);
  Button(1, true);
  for (int step = 1; step <= 4; ++step)
    MoveTo(a.x + (b.x - a.x) * step / 4, a.y + (b.y - a.y) * step / 4);
  Button(1, false);
  Key(VK_SHIFT, false);
  ASSERT_EQ(Tool()->m_hasRect, 1);
  RectL image;
  CtxDeviceRectToImage(&image, view_->m_ctx, &Tool()->m_device);
  RectNormalize(&image, &image);
  EXPECT_EQ((std::vector<int32_t>{image.x0, image.top, image.x1, image.bottom}),
            (std::vector<int32_t>{31, 54, 49, 46}));
}

TEST_F(Crop, ACornerPulledPastTheOtherSideBecomesTheMirroredCorner) {
  Make();
  const RectL d = Tool()->m_device;
  const POINT from = {d.x0, d.top};
  HeadlessClockAdvance(1000);
  MoveTo(from.x, from.y);
  Button(1, true);
  MoveTo(d.x1 + 10, d.top);
  EXPECT_EQ(Tool()->m_dragHandle, CROP_RIGHT_TOP);
  Button(1, false);
  EXPECT_LE(Tool()->m_device.x0, Tool()->m_device.x1);
}

TEST_F(Crop, ArrowsNudgeTheRectangleOnlyWhileItStaysInTheImage) {
  Drag({50, 69}, {99, 30});
  ASSERT_EQ(Tool()->m_image.x1, 99);
  GetCurrentTool()->ViewKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(Tool()->m_image.x1, 99);
  GetCurrentTool()->ViewKeyDown(VK_LEFT, 1, 0);
  EXPECT_EQ(Tool()->m_image.x1, 98);
  EXPECT_EQ(GetToolState()->cropRect.x0, 49);
}

// The settings page shows the rectangle as it is drawn, nudged and cancelled.
TEST_F(Crop, ThePageFollowsTheRectangleOfTheView) {
  ShowToolSettingsPanel();
  Pump();
  const HWND page = g_page12085;
  ASSERT_NE(page, 0u);
  auto shown = [&] {
    Pump();
    std::vector<int> out;
    for (int id : {PAGE_CROP_WIDTH, PAGE_CROP_HEIGHT, PAGE_CROP_TOP, PAGE_CROP_LEFT})
      out.push_back(int(std::lround(VfGetValue(page, id, UNIT_PIXEL))));
    return out;
  };
  Make();
  EXPECT_EQ(shown(), (std::vector<int>{40, 40, 30, 20}));
  GetCurrentTool()->ViewKeyDown(VK_RIGHT, 1, 0);
  EXPECT_EQ(shown(), (std::vector<int>{40, 40, 30, 21}));
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(Crop, ADoubleClickInsideCropsAndRecordsTheRowsFromTheTop) {
  Make();
  const POINT inside = Over(40, 50);
  MoveTo(inside.x, inside.y);
  GetCurrentTool()->ViewDoubleClick(MK_LBUTTON, inside.x, inside.y);
  // The crop may run as a background job.
  while (doc_->IsBusy()) AppPumpMessage();
  Pump();
  EXPECT_EQ(Record()->width, 40);
  EXPECT_EQ(Record()->height, 40);
  EXPECT_EQ(LastCall(doc_), (std::vector<int32_t>{4, 20, 30, 59, 69}));
  // The rectangle went with the crop: a refresh does not bring it back onto the new image.
  EXPECT_EQ(GetToolState()->cropSet, 0);
  RefreshCurrentTool();
  EXPECT_EQ(Tool()->m_hasRect, 0);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Record()->width, 100);
  EXPECT_EQ(Record()->height, 100);
}

TEST_F(Crop, TheImageMenuItemCropsTheToolsRectAndIsGreyedWithoutOne) {
  EXPECT_FALSE(CCropToolCommand::CanRun(doc_));
  Make();
  ASSERT_TRUE(CCropToolCommand::CanRun(doc_));
  DocumentCommand(doc_, CMD_ID_CROP_TOOL, CN_COMMAND, nullptr, 0);
  while (doc_->IsBusy()) AppPumpMessage();
  Pump();
  EXPECT_EQ(Record()->width, 40);
  EXPECT_EQ(Record()->height, 40);
  RefreshCurrentTool();
  EXPECT_EQ(Tool()->m_hasRect, 0);
}

TEST_F(Crop, ARectOutsideTheImageFailsAndAPanelRectIsHeldInside) {
  auto* outside = new CCropToolCommand(doc_, RectL{90, 50, 120, 10});
  EXPECT_EQ(outside->Run(RUN_COMMIT), 0);
  delete outside;
  EXPECT_EQ(Record()->width, 100);
  // The settings panel gives a rect reaching past the image.
  ToolState* state = GetToolState();
  const RectL wide = {-10, 130, 140, -5};
  ToolStateSetCropRect(state, &wide, 1);
  RefreshCurrentTool();
  EXPECT_EQ(Tool()->m_hasRect, 1);
  EXPECT_EQ(Tool()->m_image.x0, 0);
  EXPECT_EQ(Tool()->m_image.top, 99);
  EXPECT_EQ(Tool()->m_image.x1, 99);
  EXPECT_EQ(Tool()->m_image.bottom, 0);
}

}  // namespace
