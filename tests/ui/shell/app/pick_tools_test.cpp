// The object and mask pick tools on the road: floated objects picked by clicks, Shift-clicks and
// the marquee, dragged, nudged and scaled by a handle, the mask moved and scaled, and what the
// commands undo, redo and record.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/automation_server.h"
#include "automation/command_history.h"
#include "document/commands/flip_commands.h"
#include "document/commands/mask_commands.h"
#include "document/commands/mask_transform_commands.h"
#include "document/commands/object_geometry_commands.h"
#include "document/commands/object_list_commands.h"
#include "document/commands/object_ids.h"
#include "document/commands/object_mode_commands.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/shell_hooks.h"
#include "document/doc_info.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/node_fit.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "document/selection.h"
#include "platform/backend/keys.h"
#include "platform/gdi/surface.h"
#include "raster/painting/paint_rect.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/mask_pick_tool.h"
#include "tools/object_pick_tool.h"
#include "tools/settings/pages/transform_pages.h"
#include "tools/tool_shell.h"
#include "ui/controls/rollup_access.h"
#include "ui/shell/status_bar.h"

namespace {

const ColorRec kRed = ClrPlain(CLR_RGB, 255, 0, 0, 0);
const ColorRec kBlue = ClrPlain(CLR_RGB, 0, 0, 255, 0);

std::string RectText(const RectL& r) {
  return std::to_string(r.x0) + "," + std::to_string(r.bottom) + " " +
         std::to_string(RectWidth(r)) + "x" + std::to_string(RectHeight(r));
}

class PickTools : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SetUndoDepth(8);
    // Each case starts on the scale handles, whatever the case before left in the tool state.
    GetToolState()->pickMode = 1;
  }
  void TearDown() override {
    SetUndoDepth(UNDO_DEFAULT_DEPTH);
    MaskTools::TearDown();
  }
  // The areas masked in place of the mask, the first also painted on the base when asked.
  void MaskArea(std::initializer_list<RectL> areas, const ColorRec* colour) {
    if (colour) ImgPaintRectSolid(nullptr, Record()->objects->bitmap, areas.begin(), colour);
    const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    ImageHeader* mask = DocGetMask(Record(), 1, 0);
    for (const RectL& area : areas) ImgPaintRectSolid(nullptr, mask, &area, &open);
    DocRedrawMaskAnew(nullptr, Record(), 0);
    DocMaskChanged(Record());
  }
  // The area painted in the colour and cut out into an object on top, which the command leaves
  // selected with the object pick tool current.
  ObjectNode* Float(const RectL& area, const ColorRec& colour) {
    MaskArea({area}, &colour);
    EXPECT_EQ((new CFloatToObjectCommand(doc_, view_, 0))->Run(RUN_COMMIT), 1);
    Pump();
    ObjectNode* top = Record()->objects;
    while (top->next) top = top->next;
    return top;
  }
  // An unmasked object of one colour over the rect, on top, not selected.
  ObjectNode* Add(const RectL& rect, const ColorRec& colour) {
    ObjectNode* node = NodeCreate(
        ImgCreate(1, RectWidth(rect), RectHeight(rect), RES_96DPI, RES_96DPI, 2, &colour, nullptr));
    node->rect = rect;
    node->visible = node->editable = 1;
    EXPECT_EQ(DocAppendObject(Record(), node), 1);
    DocRefreshNodeBox(Record(), node);
    view_->Invalidate(FALSE);
    Pump();
    return node;
  }
  ObjectNode* Nth(int n) const {
    ObjectNode* node = Record()->objects;
    for (int i = 0; i < n && node; ++i) node = node->next;
    return node;
  }
  // The selection flags of the objects above the base, "10" for the first alone.
  std::string Selection() const {
    std::string out;
    for (const ObjectNode* n = Record()->objects->next; n; n = n->next)
      out += n->selected ? "1" : "0";
    return out;
  }
  // The screen's colours over the image's pixels, 0xRRGGBB, row by row from the bottom.
  std::vector<uint32_t> ViewPixels() {
    view_->UpdateWindow();
    Pump();
    Surface screen;
    if (!HeadlessScreenshot(&screen)) return {};
    std::vector<uint32_t> out;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const POINT p = OnScreen(Over(x, y).x, Over(x, y).y);
        out.push_back(SurfaceRow(screen, p.y)[p.x] & 0xFFFFFF);
      }
    return out;
  }
  uint32_t ScreenAt(int x, int y) {
    const std::vector<uint32_t> all = ViewPixels();
    return all.empty() ? 0xFFFFFFFF : all[size_t(y) * 100 + size_t(x)];
  }
  void ShiftClick(POINT at) {
    Key(VK_SHIFT, true);
    Click(at);
    Key(VK_SHIFT, false);
  }
  void Tap(UINT vk) {
    Key(vk, true);
    Key(vk, false);
  }
  CCommand* UndoTop() const { return doc_->GetUndoTop(); }

};

// The screen's colours, 0xBBGGRR.
constexpr uint32_t RED = 0x0000FF;

TEST_F(PickTools, ADraggedObjectMovesByTheDragAndUndoesToTheSamePixels) {
  ObjectNode* node = Float({20, 39, 39, 20}, kRed);
  ASSERT_TRUE(GetCurrentTool()->IsKindOf(RUNTIME_CLASS(CObjectPickTool)));
  ASSERT_EQ(RectText(node->rect), "20,20 20x20");
  const std::vector<uint32_t> before = ViewPixels();
  EXPECT_EQ(ScreenAt(25, 25), RED);
  Drag({30, 30}, {45, 22});
  node = Nth(1);
  EXPECT_EQ(RectText(node->rect), "35,12 20x20");
  EXPECT_EQ(RectText(node->box), "35,12 20x20");
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CMoveObjectsCommand)));
  // The cut-out place shows the base again, the new place the object.
  EXPECT_NE(ScreenAt(25, 25), RED);
  EXPECT_EQ(ScreenAt(45, 20), RED);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20");
  EXPECT_EQ(ViewPixels(), before) << "one undo puts the view back";
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(RectText(Nth(1)->rect), "35,12 20x20");
}

// In object mode the move works on a copy merged back into the object: an object made before
// the mode, no bigger than itself, keeps all of its pixels wherever it goes.
TEST_F(PickTools, InObjectModeADraggedObjectKeepsItsPixelsOutsideItsOldPlace) {
  Float({20, 39, 39, 20}, kRed);
  ASSERT_EQ((new CPickObjectCommand(doc_))->Run(RUN_COMMIT), 1);
  Pump();
  ASSERT_NE(DocObjectModes(Record()) & DOC_OBJECTS_WHOLE, 0);
  Drag({30, 30}, {45, 22});
  EXPECT_EQ(RectText(Nth(1)->box), "35,12 20x20");
  EXPECT_NE(ScreenAt(25, 25), RED);
  EXPECT_EQ(ScreenAt(42, 25), RED) << "the part beyond the old place";
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(ScreenAt(25, 25), RED);
  EXPECT_NE(ScreenAt(42, 25), RED);
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(ScreenAt(42, 25), RED);
}

TEST_F(PickTools, ThePickWorksOnTheRecordsAFlipAndItsUndoGiveTheDocument) {
  Float({20, 39, 39, 20}, kRed);
  const DocRecord* floated = Record();
  ASSERT_EQ((new CFlipHorizontalCommand(doc_))->Run(RUN_COMMIT), 1);
  Pump();
  ASSERT_NE(Record(), floated);
  ASSERT_EQ(RectText(Nth(1)->rect), "60,20 20x20");
  Drag({70, 30}, {85, 22});
  EXPECT_EQ(RectText(Nth(1)->rect), "75,12 20x20");
  // Back to the record before the flip, which the tool lets go of for another.
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(doc_->Undo(), 1);
  Pump();
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20");
  Drag({30, 30}, {45, 22});
  EXPECT_EQ(RectText(Nth(1)->rect), "35,12 20x20");
  Select(34502);
  EXPECT_EQ(RectText(Nth(1)->rect), "35,12 20x20");
}

TEST_F(PickTools, ClicksShiftClicksAndTheMarqueePickTheObjects) {
  Add({10, 29, 29, 10}, kRed);
  Add({60, 79, 79, 60}, kBlue);
  Select(34501);
  Click({20, 20});
  EXPECT_EQ(Selection(), "10");
  ShiftClick({70, 70});
  EXPECT_EQ(Selection(), "11");
  ShiftClick({20, 20});
  EXPECT_EQ(Selection(), "01") << "Shift takes a selected object away";
  // A click on the bare canvas drops the selection; a marquee picks what lies inside it.
  Click({50, 5});
  EXPECT_EQ(Selection(), "00");
  Drag({5, 5}, {40, 40});
  EXPECT_EQ(Selection(), "10");
  Drag({2, 95}, {95, 2});
  EXPECT_EQ(Selection(), "11");
  // Tab walks the selection to one group, upwards; Shift-Tab downwards.
  Click({50, 5});
  Click({20, 20});
  Tap(VK_TAB);
  EXPECT_EQ(Selection(), "01");
  Key(VK_SHIFT, true);
  Tap(VK_TAB);
  Key(VK_SHIFT, false);
  EXPECT_EQ(Selection(), "10");
  // Delete removes the selected object through one undoable command.
  Tap(VK_DELETE);
  ASSERT_NE(Nth(1), nullptr);
  EXPECT_EQ(Nth(2), nullptr);
  EXPECT_EQ(RectText(Nth(1)->rect), "60,60 20x20");
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_NE(Nth(2), nullptr);
}

TEST_F(PickTools, ArrowKeysNudgeTheSelectionOneUndoEach) {
  Float({20, 39, 39, 20}, kRed);
  const int step = ToolShell().nudgeStep();
  ASSERT_GT(step, 0);
  Tap(VK_RIGHT);
  Tap(VK_UP);
  EXPECT_EQ(Nth(1)->rect.x0, 20 + step);
  EXPECT_EQ(Nth(1)->rect.bottom, 20 + step) << "up is up on the image";
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Nth(1)->rect.x0, 20 + step);
  EXPECT_EQ(Nth(1)->rect.bottom, 20);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20");
}

TEST_F(PickTools, AScaleHandleScalesAboutTheOppositeCornerAndCommitsOnce) {
  Float({20, 39, 39, 20}, kRed);
  CCommand* floated = UndoTop();
  // The lower-right handle out by 10 pixels: half as big again, the upper-left corner fixed.
  Drag({39, 20}, {49, 10});
  auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
  EXPECT_EQ(tool->m_pending, 1);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,10 30x30") << "shown scaled";
  EXPECT_EQ(UndoTop(), floated) << "nothing on the undo list while pending";
  EXPECT_EQ(StatusProgressActive(), 0) << "the shown step leaves no progress on the status bar";
  EXPECT_EQ(ScreenAt(42, 15), RED);
  // Esc puts it back; dragged again and Enter, one command.
  Tap(VK_ESCAPE);
  EXPECT_EQ(tool->m_pending, 0);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20");
  Drag({39, 20}, {49, 10});
  Tap(VK_RETURN);
  EXPECT_EQ(tool->m_pending, 0);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,10 30x30");
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CFreeTransformObjectsCommand)));
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20");
  EXPECT_EQ(UndoTop(), floated);
  // Out by 10 across and 4 down: the smaller drag decides, the aspect stays.
  Drag({39, 20}, {49, 16});
  Tap(VK_RETURN);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,16 24x24");
}

TEST_F(PickTools, AClickOnTheSelectionCyclesTheHandlesWhichRotateAndSkew) {
  Add({20, 39, 59, 20}, kRed);
  Select(34501);
  Click({30, 25});
  auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
  EXPECT_EQ(tool->m_handleKind, 0);
  for (int kind : {1, 2, 3, 0}) {
    Click({30, 25});
    EXPECT_EQ(tool->m_handleKind, kind);
  }
  Click({30, 25});
  ASSERT_EQ(tool->m_handleKind, 1);
  EXPECT_EQ(tool->m_centre.x, 40);
  EXPECT_EQ(tool->m_centre.y, 30);
  // The upper-right corner a quarter turn round the centre: the 40 x 20 box stands upright.
  Drag({59, 39}, {31, 49});
  EXPECT_EQ(tool->m_pending, 1);
  Tap(VK_RETURN);
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CFreeTransformObjectsCommand)));
  EXPECT_EQ(RectText(Nth(1)->rect), "30,10 20x40");
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 40x20");
  // A commit goes back to the scale handles. The bar over the upper edge 10 pixels to the right:
  // a slant as wide again as the shift.
  EXPECT_EQ(tool->m_handleKind, 0);
  Click({30, 25});
  ASSERT_EQ(tool->m_handleKind, 1);
  Drag({40, 44}, {50, 44});
  Tap(VK_RETURN);
  const RectL r = Nth(1)->rect;
  EXPECT_NEAR(r.x0, 20, 1) << RectText(r);
  EXPECT_NEAR(RectWidth(r), 50, 1) << RectText(r);
  EXPECT_EQ(RectHeight(r), 20) << RectText(r);
  ASSERT_EQ(doc_->Undo(), 1);
  // With Ctrl a turn of about 10 degrees goes to the next 15-degree step; Esc drops it.
  Click({90, 90});
  Click({30, 25});
  Click({30, 25});
  ASSERT_EQ(tool->m_handleKind, 1);
  Key(VK_CONTROL, true);
  Drag({59, 39}, {57, 42});
  Key(VK_CONTROL, false);
  EXPECT_EQ(tool->m_angle, 150);
  Tap(VK_ESCAPE);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 40x20");
}

// The Object menu's transform modes take the object pick tool, with its settings open, to the
// mode and its handles.
TEST_F(PickTools, TheObjectMenusTransformModesShowTheirHandles) {
  Add({20, 39, 59, 20}, kRed);
  Select(34501);
  Click({30, 25});
  Select(34526);
  const std::pair<UINT, int> modes[] = {{OBJ_ID_PICK_MODE_FIRST + 5, 2},
                                        {OBJ_ID_PICK_MODE_FIRST + 1, 1},
                                        {OBJ_ID_PICK_MODE_FIRST + 2, 0}};
  for (const auto& [id, handles] : modes) {
    g_app->m_pMainWnd->SendMessage(WM_COMMAND, id, 0);
    Pump();
    ASSERT_EQ(g_currentToolId, 34501) << id;
    EXPECT_EQ(GetToolState()->settingsPage, int(id - OBJ_ID_PICK_MODE_FIRST)) << id;
    EXPECT_NE(RollupIsShown(g_rollupHost, PANEL_TOOL_SETTINGS), 0) << id;
    EXPECT_EQ(static_cast<CObjectPickTool*>(GetCurrentTool())->m_handleKind, handles) << id;
  }
}

// The centre mark stands where the ring handles turn: on a side of even length between the two
// middle pixels, on one of odd length on the middle pixel's centre.
TEST_F(PickTools, TheCentreMarkStandsWhereTheHandlesTurn) {
  SetZoom(view_, 8, 1, nullptr);
  Pump();
  Add({20, 28, 29, 20}, kRed);  // 10 wide, 9 high
  Select(34501);
  Click({21, 21});
  Click({21, 21});
  auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
  ASSERT_EQ(tool->m_handleKind, 1);
  const RECT client = Client();
  const int width = client.right - client.left;
  const std::vector<uint32_t> ring = ::ViewPixels(view_);
  Click({21, 21});  // the corner handles, without the mark
  ASSERT_EQ(tool->m_handleKind, 2);
  const std::vector<uint32_t> corners = ::ViewPixels(view_);
  ASSERT_EQ(ring.size(), corners.size());
  const POINT expected = {(Over(24, 24).x + Over(25, 24).x) / 2, Over(24, 24).y};
  ASSERT_TRUE(expected.x > 16 && expected.x + 16 < width && expected.y > 16 &&
              expected.y + 16 < client.bottom - client.top);
  // The middle of the pixels the mark changed near there.
  long sumX = 0, sumY = 0, count = 0;
  for (int y = expected.y - 16; y <= expected.y + 16; ++y) {
    for (int x = expected.x - 16; x <= expected.x + 16; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      if (ring[i] != corners[i]) sumX += x, sumY += y, ++count;
    }
  }
  ASSERT_GT(count, 0) << "no mark";
  EXPECT_NEAR(double(sumX) / count, expected.x, 1.0);
  EXPECT_NEAR(double(sumY) / count, expected.y, 1.0);
}

TEST_F(PickTools, QuarterTurnsByTheHandlesKeepAnOddSizedObjectCentred) {
  Add({20, 40, 60, 20}, kRed);
  Select(34501);
  Click({40, 25});
  auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
  // Each turn: the upper-right corner a quarter turn round the centre, to the whole step.
  const POINT turns[][2] = {{{60, 40}, {30, 50}}, {{50, 50}, {20, 40}}};
  const char* after[] = {"30,10 21x41", "20,20 41x21"};
  for (int i = 0; i < 2; ++i) {
    Click({40, 25});
    ASSERT_EQ(tool->m_handleKind, 1) << "turn " << i + 1;
    Key(VK_CONTROL, true);
    Drag(turns[i][0], turns[i][1]);
    Key(VK_CONTROL, false);
    EXPECT_EQ(tool->m_angle, 900);
    Tap(VK_RETURN);
    EXPECT_EQ(RectText(Nth(1)->rect), after[i]) << "turn " << i + 1;
  }
}

// The rotation page turning the object a quarter at a time, about the centre it takes from the
// object anew each time (given whole, or as the offset 0 from the object's), brings it back
// after four turns, or a turn and its opposite.
TEST_F(PickTools, QuarterTurnsByTheRotationPageComeBackWhereTheObjectWas) {
  Add({20, 39, 29, 20}, kRed);  // 10 x 20
  Select(34501);
  Click({25, 30});
  ToolState* state = GetToolState();
  const std::vector<int> runs[] = {{90, 90, 90, 90}, {90, -90}, {-90, 90}};
  for (int offset : {0, 1}) {
    state->transformFlag35180 = offset;
    for (const std::vector<int>& run : runs) {
      for (int angle : run) {
        RectL sel;
        ASSERT_TRUE(DocSelectionBounds(&sel, Record()));
        TransformPageDefaults(state, TRANSFORM_KIND_ROTATE, sel, Record()->height);
        state->transformRotate = angle;
        ASSERT_EQ(ToolApplyTransformPage(0, state, 0, TRANSFORM_KIND_ROTATE), 1);
        Pump();
      }
      EXPECT_EQ(RectText(Nth(1)->rect), "20,20 10x20")
          << (offset ? "offsets" : "whole centres") << ", " << run.size() << " turns";
    }
  }
  state->transformFlag35180 = 0;
}

// The mask pick's rotation page turning the mask a quarter or half at a time brings it back
// after a whole turn, or a turn and its opposite, on sides of even length too.
TEST_F(PickTools, QuarterTurnsOfTheMaskByTheRotationPageComeBack) {
  MaskArea({{20, 39, 29, 20}, {30, 21, 31, 20}}, nullptr);  // an L, 12 x 20
  Select(34509);
  ToolState* state = GetToolState();
  const std::vector<int> before = Levels();
  const std::vector<int> runs[] = {{90, 90, 90, 90}, {90, -90}, {-90, 90}, {180, 180}};
  for (const std::vector<int>& run : runs) {
    for (int angle : run) {
      TransformPageDefaults(state, TRANSFORM_KIND_ROTATE, Record()->maskBounds, Record()->height);
      state->transformRotate = angle;
      ASSERT_EQ(ToolApplyTransformPage(0, state, 0, TRANSFORM_KIND_ROTATE), 1);
      while (doc_->IsBusy()) AfxGetApp()->PumpMessage();
      Pump();
    }
    EXPECT_EQ(RectText(Record()->maskBounds), "20,20 12x20") << run.size() << " turns";
    EXPECT_TRUE(Levels() == before) << run.size() << " turns of " << run[0];
  }
}

// The transform pages while a handle drag's transform is pending, on the objects and on the
// mask: each page's transform is added to it and shown with nothing on the undo list, and the
// finish commits the whole as one command, where the drag committed first and the page's
// command after it land. A page that changes nothing adds nothing.
TEST_F(PickTools, TheTransformPagesAddToAPendingTransformWhichFinishesAsOneCommand) {
  struct Case {
    const char* what;
    int kind;
    void (*set)(ToolState*);
    int changes;
    bool turnFirst;  // pending a quarter turn by the handles, else a stretch
    // Pixels the fringe may differ by from the command's: the skew command leans the pixels'
    // middles, the tool their edges.
    int fringe;
  };
  const Case cases[] = {
      {"a relative move", TRANSFORM_KIND_MOVE,
       [](ToolState* s) { s->transformFlag35178 = 1, s->transformPosX = 10, s->transformPosY = 5; },
       1, false, 0},
      {"a move to the top left", TRANSFORM_KIND_MOVE,
       [](ToolState* s) { s->transformPosX = 0, s->transformPosY = 0; }, 1, false, 0},
      // The turns compose to a half turn, which the resampling keeps whole.
      {"a quarter turn about the centre", TRANSFORM_KIND_ROTATE,
       [](ToolState* s) { s->transformFlag35180 = 1, s->transformRotate = 90; }, 1, true, 0},
      {"a scale", TRANSFORM_KIND_SCALE,
       [](ToolState* s) { s->transformScaleX = 50, s->transformScaleY = 200; }, 1, false, 0},
      {"a mirror in place", TRANSFORM_KIND_SCALE, [](ToolState* s) { s->transformFlag35182 = 1; },
       1, false, 0},
      {"a size", TRANSFORM_KIND_SIZE,
       [](ToolState* s) { s->transformSizeX = 15, s->transformSizeY = 40; }, 1, false, 0},
      {"a skew", TRANSFORM_KIND_SKEW, [](ToolState* s) { s->transformSkewX = 20; }, 1, false, 1},
      {"no turn", TRANSFORM_KIND_ROTATE, [](ToolState*) {}, 0, false, 0},
  };
  ToolState* state = GetToolState();
  const auto apply = [&](const Case& c) {
    state->transformFlag35178 = state->transformFlag35180 = state->transformFlag35182 = 0;
    state->transformPosX = state->transformPosY = state->transformRotate = 0;
    state->transformCentreX = state->transformCentreY = 0;
    state->transformScaleX = state->transformScaleY = 100;
    state->transformSkewX = state->transformSkewY = 0;
    c.set(state);
    return ToolApplyTransformPage(0, state, 0, c.kind);
  };
  const auto idle = [&] {
    while (doc_->IsBusy()) AfxGetApp()->PumpMessage();
    Pump();
  };
  // The 20 x 10 content at (20, 20): the right edge's handle 10 pixels out, or the upper-right
  // corner a quarter turn round the centre.
  const auto start = [&](const Case& c) {
    state->pickMode = c.turnFirst ? 3 : 1;
    ShellHooksOf().refreshCurrentTool();
    Key(VK_CONTROL, c.turnFirst);
    Drag(c.turnFirst ? POINT{39, 29} : POINT{39, 25}, c.turnFirst ? POINT{26, 34} : POINT{49, 25});
    Key(VK_CONTROL, false);
  };
  const auto run = [&](int toolId, const std::function<RectL()>& content) {
    Select(toolId);
    auto* tool = static_cast<CTransformToolBase*>(GetCurrentTool());
    const INT_PTR undo = doc_->undoList.GetCount();
    const std::string before = RectText(content());
    for (const Case& c : cases) {
      const std::string what = std::to_string(toolId) + ": " + c.what;
      start(c);
      ASSERT_EQ(tool->m_pending, 1) << what;
      EXPECT_EQ(apply(c), c.changes) << what;
      idle();
      EXPECT_EQ(tool->m_pending, 1) << what;
      EXPECT_EQ(doc_->undoList.GetCount(), undo) << what << ": nothing on the undo list";
      const RectL shown = content();
      ToolFinishTransform();
      idle();
      EXPECT_EQ(tool->m_pending, 0) << what;
      EXPECT_EQ(doc_->undoList.GetCount(), undo + 1) << what << ": one command";
      EXPECT_EQ(RectText(content()), RectText(shown)) << what << ": committed as shown";
      ASSERT_EQ(doc_->Undo(), 1) << what;
      idle();
      EXPECT_EQ(RectText(content()), before) << what;
      // Committed first, the page runs its command.
      start(c);
      Tap(VK_RETURN);
      idle();
      EXPECT_EQ(apply(c), c.changes) << what;
      idle();
      EXPECT_EQ(doc_->undoList.GetCount(), undo + 1 + c.changes) << what;
      const RectL ran = content();
      for (auto [got, want] : {std::pair{ran.x0, shown.x0}, std::pair{ran.bottom, shown.bottom},
                               std::pair{RectWidth(ran), RectWidth(shown)},
                               std::pair{RectHeight(ran), RectHeight(shown)}})
        EXPECT_NEAR(got, want, c.fringe)
            << what << ": " << RectText(ran) << " where the command puts it, " << RectText(shown);
      while (doc_->undoList.GetCount() > undo) {
        ASSERT_EQ(doc_->Undo(), 1) << what;
        idle();
      }
    }
  };
  MaskArea({{20, 29, 39, 20}}, nullptr);
  run(34509, [this] { return Record()->maskBounds; });
  Float({20, 29, 39, 20}, kRed);
  run(34501, [this] { return Nth(1)->rect; });
  state->transformFlag35178 = state->transformFlag35180 = state->transformFlag35182 = 0;
}

// Enter on a transform page and the tool settings' finish button commit the pending transform
// as one command; the button is offered only while one is pending, the command button only
// without one.
TEST_F(PickTools, EnterOnATransformPageAndTheFinishButtonCommitThePendingTransform) {
  Float({20, 39, 39, 20}, kRed);
  g_app->m_pMainWnd->SendMessage(WM_COMMAND, OBJ_ID_PICK_MODE_FIRST + 2, 0);
  Pump();
  const HWND panel = RollupGetWindow(g_rollupHost, PANEL_TOOL_SETTINGS);
  ASSERT_NE(panel, 0u);
  const HWND page = g_page12067, finish = GetDlgItem(panel, PAGE_TRANSFORM_FINISH);
  ASSERT_NE(page, 0u);
  const HWND command = GetDlgItem(page, PAGE_TRANSFORM_COMMAND);
  auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Enter on the page", [&] { SendMessageA(page, WM_COMMAND, IDOK, 0); }},
      {"the finish button",
       [&] { SendMessageA(panel, WM_COMMAND, MAKEWPARAM(PAGE_TRANSFORM_FINISH, BN_CLICKED),
                          LPARAM(finish)); }},
  };
  for (const auto& [what, finishIt] : ways) {
    EXPECT_FALSE(IsWindowEnabled(finish)) << what;
    EXPECT_TRUE(IsWindowEnabled(command)) << what;
    const INT_PTR undo = doc_->undoList.GetCount();
    Drag({39, 20}, {49, 10});
    Pump();
    ASSERT_EQ(tool->m_pending, 1) << what;
    EXPECT_TRUE(IsWindowEnabled(finish)) << what;
    EXPECT_FALSE(IsWindowEnabled(command)) << what;
    finishIt();
    Pump();
    EXPECT_EQ(tool->m_pending, 0) << what;
    EXPECT_EQ(doc_->undoList.GetCount(), undo + 1) << what;
    EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CFreeTransformObjectsCommand))) << what;
    EXPECT_EQ(RectText(Nth(1)->rect), "20,10 30x30") << what;
    ASSERT_EQ(doc_->Undo(), 1) << what;
    Pump();
  }
}

TEST_F(PickTools, CtrlScalesByWholeSizesAndShiftAboutTheCentre) {
  struct Case {
    UINT key;  // held through the drag, 0 none
    POINT to;  // where the lower-right handle of the 10 x 10 object goes
    const char* box;
  };
  const Case cases[] = {
      {0, {42, 7}, "20,7 23x23"},               // 2.3 times, the upper-left corner fixed
      {VK_CONTROL, {42, 7}, "20,10 20x20"},     // Ctrl: down to twice
      {VK_CONTROL, {31, 18}, "20,20 10x10"},    // less than twice: the size it had
      {0, {34, 15}, "20,15 15x15"},
      {VK_SHIFT, {34, 15}, "15,15 20x20"},      // Shift: half as big again on each side
  };
  Float({20, 29, 29, 20}, kRed);
  CCommand* floated = UndoTop();
  for (const Case& c : cases) {
    if (c.key) Key(c.key, true);
    Drag({29, 20}, c.to);
    if (c.key) Key(c.key, false);
    Tap(VK_RETURN);
    EXPECT_EQ(RectText(Nth(1)->rect), c.box) << c.key << " to " << c.to.x << ", " << c.to.y;
    while (UndoTop() != floated) ASSERT_EQ(doc_->Undo(), 1);
    ASSERT_EQ(RectText(Nth(1)->rect), "20,20 10x10");
  }
}

TEST_F(PickTools, APendingScaleIsCommittedBeforeAnotherCommandOrToolAndByADoubleClick) {
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"the Delete key", [this] { Tap(VK_DELETE); }},
      {"another tool", [this] { Select(34502); }},
      {"a double click on it",
       [this] {
         const POINT at = Over(30, 30);
         MoveTo(at.x, at.y);
         for (int i = 0; i < 2; ++i) {
           Button(1, true);
           Button(1, false);
         }
       }},
  };
  Float({20, 39, 39, 20}, kRed);
  for (const Case& c : cases) {
    Select(34501);
    Drag({39, 20}, {49, 10});
    ASSERT_EQ(static_cast<CObjectPickTool*>(GetCurrentTool())->m_pending, 1) << c.what;
    c.end();
    // The scale is on the undo list under whatever came after it.
    while (UndoTop() && !UndoTop()->IsKindOf(RUNTIME_CLASS(CFreeTransformObjectsCommand)))
      ASSERT_EQ(doc_->Undo(), 1) << c.what;
    ASSERT_NE(UndoTop(), nullptr) << c.what;
    ASSERT_NE(Nth(1), nullptr) << c.what;
    EXPECT_EQ(RectText(Nth(1)->rect), "20,10 30x30") << c.what;
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20") << c.what;
  }
}

TEST_F(PickTools, AnEdgeDraggedPastTheOppositeOneMirrorsTheObject) {
  // Red on the left half, blue on the right.
  const RectL right = {30, 39, 39, 20};
  ImgPaintRectSolid(nullptr, Record()->objects->bitmap, &right, &kBlue);
  const RectL left = {20, 39, 29, 20};
  ImgPaintRectSolid(nullptr, Record()->objects->bitmap, &left, &kRed);
  MaskArea({{20, 39, 39, 20}}, nullptr);
  ASSERT_EQ((new CFloatToObjectCommand(doc_, view_, 0))->Run(RUN_COMMIT), 1);
  Pump();
  // The right edge's handle to 10 pixels left of the left edge: half the width, mirrored.
  Drag({39, 30}, {9, 30});
  Tap(VK_RETURN);
  const ObjectNode* node = Nth(1);
  EXPECT_GE(node->rect.x0, 10);
  EXPECT_LE(node->rect.x1, 19);
  EXPECT_GE(RectWidth(node->rect), 9);
  EXPECT_EQ(RectHeight(node->rect), 20);
  ColorRec c = {};
  ImgGetPixel(&c, node->bitmap, 1, 10);
  EXPECT_EQ(c.comp[2], 255) << "blue comes first";
  ImgGetPixel(&c, node->bitmap, RectWidth(node->rect) - 2, 10);
  EXPECT_EQ(c.comp[0], 255) << "red last";
}

TEST_F(PickTools, TheCornerHandlesDistortFreelyOrInPerspective) {
  struct Case {
    int clicks;  // on the selection, from the scale handles
    POINT to;    // where the upper-right corner goes
    const char* box;
  };
  // Freely the corner alone moves; in perspective the upper-left one mirrors it.
  const Case cases[] = {{2, {69, 49}, "20,20 50x30"}, {3, {69, 39}, "10,20 60x20"}};
  Add({20, 39, 59, 20}, kRed);
  Select(34501);
  for (const Case& c : cases) {
    Click({90, 90});
    Click({30, 25});
    auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
    for (int i = 0; i < c.clicks; ++i) Click({30, 25});
    ASSERT_EQ(tool->m_handleKind, c.clicks);
    Drag({59, 39}, c.to);
    EXPECT_EQ(tool->m_pending, 1);
    Tap(VK_RETURN);
    EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CDistortObjectsCommand)));
    const RectL r = Nth(1)->rect;
    EXPECT_EQ(RectText(r), c.box) << c.clicks;
    ASSERT_EQ(doc_->Undo(), 1);
    EXPECT_EQ(RectText(Nth(1)->rect), "20,20 40x20");
  }
}

TEST_F(PickTools, TheHandlesAndOutlinesDrawnAsTheToolGoesMatchAFreshPaint) {
  Add({20, 39, 59, 20}, kRed);
  Select(34501);
  auto repainted = [this] {
    view_->Invalidate(FALSE);
    return ViewPixels();
  };
  const std::vector<uint32_t> plain = ViewPixels();
  Click({30, 25});
  const std::vector<uint32_t> picked = ViewPixels();
  EXPECT_NE(picked, plain) << "the handles are on the view";
  EXPECT_EQ(repainted(), picked) << "the handles drawn once";
  // A move, a scale left pending, the rotating handles and a commit: nothing left behind.
  Drag({30, 25}, {40, 30});
  Drag({69, 25}, {79, 25});
  std::vector<uint32_t> now = ViewPixels();
  EXPECT_EQ(repainted(), now) << "pending scale";
  Click({40, 30});
  now = ViewPixels();
  EXPECT_EQ(repainted(), now) << "the ring and the centre";
  Tap(VK_RETURN);
  now = ViewPixels();
  EXPECT_EQ(repainted(), now) << "committed";
  Tap(VK_ESCAPE);
  Drag({90, 90}, {80, 80});
  now = ViewPixels();
  EXPECT_EQ(repainted(), now) << "after a marquee";
  // A turn by a corner of the ring, committed: the ring goes, the scale handles come.
  auto* tool = static_cast<CObjectPickTool*>(GetCurrentTool());
  Click({45, 30});
  Click({45, 30});
  ASSERT_EQ(tool->m_handleKind, 1);
  const POINT corner = {tool->m_bounds.x1, tool->m_bounds.top};
  Drag(corner, {corner.x - 20, corner.y + 10});
  ASSERT_EQ(tool->m_pending, 1);
  Tap(VK_RETURN);
  now = ViewPixels();
  EXPECT_EQ(repainted(), now) << "a committed turn";
}

TEST_F(PickTools, ARightButtonDragAsksTheDropMenuToMoveOrCopy) {
  Add({20, 39, 39, 20}, kRed);
  Select(34501);
  // Each drag ends on the drop menu, its item chosen by a key queued before it opens, or the
  // menu dismissed by a click beside it (key 0).
  const POINT beside = OnScreen(Over(90, 90).x, Over(90, 90).y);
  auto rightDrag = [&](UINT key, int toX = 40) {
    HeadlessClockAdvance(1000);
    const POINT a = Over(30, 30), b = Over(toX, 30);
    MoveTo(a.x, a.y);
    Button(BB_RIGHT, true);
    MoveTo(b.x, b.y);
    HeadlessButton(BB_RIGHT, false);
    if (key)
      HeadlessPress(key);
    else
      HeadlessClick(beside.x, beside.y);
    Pump();
  };
  rightDrag(VK_ESCAPE);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20") << "dismissed: nothing moved";
  EXPECT_EQ(Selection(), "1") << "the right button picks the object";
  // A right-drag too short to move still ends on the menu; the dismissed drag is forgotten.
  rightDrag('M', 32);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20") << "moved by the dismissed drag";
  rightDrag(0);
  rightDrag('M', 32);
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20") << "moved by the drag dismissed by a click";
  EXPECT_EQ(Selection(), "1");
  rightDrag('M');
  EXPECT_EQ(RectText(Nth(1)->rect), "30,20 20x20");
  EXPECT_EQ(Nth(2), nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  rightDrag('C');
  EXPECT_EQ(RectText(Nth(1)->rect), "20,20 20x20") << "the copy moves, the object stays";
  ASSERT_NE(Nth(2), nullptr);
  EXPECT_EQ(RectText(Nth(2)->rect), "30,20 20x20");
}

TEST_F(PickTools, TheRecordedMoveReplaysToTheSamePlace) {
  Float({20, 39, 39, 20}, kRed);
  Drag({30, 30}, {45, 22});
  const INT_PTR calls = doc_->history->GetCount();
  ASSERT_GT(calls, 0);
  CCommandHistory script(AutoMethodTypeInfo(), "pick");
  script.GetList().AddTail(new CHistoryEntry(*doc_->history->EntryAt(calls - 1)));
  EXPECT_EQ(RecordedCall(doc_->history->EntryAt(calls - 1)).front(), AUTO_ID_MOVE_OBJECTS);
  ASSERT_EQ(doc_->Undo(), 1);
  ASSERT_EQ(RectText(Nth(1)->rect), "20,20 20x20");
  PlayBack(script);
  EXPECT_EQ(RectText(Nth(1)->rect), "35,12 20x20");
}

TEST_F(PickTools, TheMaskPickMovesAndScalesTheMask) {
  // An L of two rects: its bounds' empty corner still starts a move.
  MaskArea({{20, 39, 59, 20}, {20, 59, 39, 40}}, nullptr);
  Select(34509);
  ASSERT_TRUE(GetCurrentTool()->IsKindOf(RUNTIME_CLASS(CMaskPickTool)));
  ASSERT_EQ(MaskAt(50, 50), 0);
  Drag({50, 50}, {60, 45});
  ASSERT_NE(UndoTop(), nullptr);
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CMaskMoveCommand)));
  EXPECT_EQ(RectText(Record()->maskBounds), "30,15 40x40");
  EXPECT_EQ(MaskAt(32, 17), 255);
  EXPECT_EQ(MaskAt(22, 22), 0);
  EXPECT_EQ(MaskCount(), 1200);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(RectText(Record()->maskBounds), "20,20 40x40");
  EXPECT_EQ(MaskAt(22, 22), 255);
  // The upper edge's handle 20 pixels up: half as high again, committed by Enter.
  Drag({40, 59}, {40, 79});
  EXPECT_EQ(RectText(Record()->maskBounds), "20,20 40x60") << "shown scaled";
  Tap(VK_RETURN);
  // The mask's transform may run as a background job.
  while (doc_->IsBusy()) AfxGetApp()->PumpMessage();
  ASSERT_NE(UndoTop(), nullptr);
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CMaskAffineCommand)));
  EXPECT_EQ(RectText(Record()->maskBounds), "20,20 40x60");
  EXPECT_EQ(MaskCount(), 1800);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(RectText(Record()->maskBounds), "20,20 40x40");
  EXPECT_EQ(MaskCount(), 1200);
  // Two clicks inside on to the free corners: the lower-right one out by 10 both ways.
  auto* tool = static_cast<CMaskPickTool*>(GetCurrentTool());
  Click({30, 30});
  Click({30, 30});
  ASSERT_EQ(tool->m_handleKind, 2);
  Drag({59, 20}, {69, 10});
  EXPECT_EQ(tool->m_pending, 1);
  Tap(VK_RETURN);
  while (doc_->IsBusy()) AfxGetApp()->PumpMessage();
  ASSERT_NE(UndoTop(), nullptr);
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CMaskPerspectiveCommand)));
  EXPECT_EQ(RectText(Record()->maskBounds), "20,10 50x50");
  EXPECT_EQ(MaskAt(22, 57), 255) << "the upper-left corner stays";
}

TEST_F(PickTools, TheCornerHandlesFollowTheDraggedCornersLeavingNoMarksBehind) {
  // Each corner drag of the free and the perspective corners, the first and one more while the
  // transform is pending, on the objects and on the mask: the view as a fresh paint shows it.
  // The pixels a fresh paint changes on the view as it is.
  auto stale = [this] {
    const std::vector<uint32_t> now = ViewPixels();
    view_->Invalidate(FALSE);
    const std::vector<uint32_t> fresh = ViewPixels();
    if (fresh.size() != now.size()) return -1;
    int differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != fresh[i];
    return differ;
  };
  struct Case {
    int tool;
    int mode;  // of the Object menu's transform modes, the tool state's for the mask
    int kind;
  };
  const Case cases[] = {{34501, 5, 2}, {34509, 6, 2}, {34501, 6, 3}, {34509, 7, 3}};
  Add({20, 39, 59, 20}, kRed);
  MaskArea({{20, 39, 59, 20}}, nullptr);
  Select(34501);
  Click({30, 25});
  for (const Case& c : cases) {
    if (c.tool == 34501) {
      g_app->m_pMainWnd->SendMessage(WM_COMMAND, OBJ_ID_PICK_MODE_FIRST + UINT(c.mode), 0);
      Pump();
    } else {
      GetToolState()->pickMode = c.mode;
      Select(c.tool);
    }
    ASSERT_EQ(g_currentToolId, c.tool);
    auto* tool = static_cast<CTransformToolBase*>(GetCurrentTool());
    ASSERT_EQ(tool->m_handleKind, c.kind);
    Drag({59, 39}, {69, 49});
    ASSERT_EQ(tool->m_pending, 1);
    EXPECT_EQ(stale(), 0) << c.tool << " kind " << c.kind << ": the first drag";
    Drag({20, 20}, {15, 12});
    EXPECT_EQ(stale(), 0) << c.tool << " kind " << c.kind << ": a pending drag";
    Tap(VK_ESCAPE);
  }
}

TEST_F(PickTools, DeleteWithTheMaskPickRemovesTheMaskAsEditDeleteDoes) {
  MaskArea({{20, 39, 59, 20}}, nullptr);
  Select(34509);
  ASSERT_EQ(MaskCount(), 800);
  Tap(VK_DELETE);
  ASSERT_NE(UndoTop(), nullptr);
  EXPECT_TRUE(UndoTop()->IsKindOf(RUNTIME_CLASS(CMaskRemoveCommand)));
  EXPECT_EQ(Record()->mask, nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(MaskCount(), 800);
}

}  // namespace
