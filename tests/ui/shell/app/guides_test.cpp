// Guides on the road: added where a ruler drag ends, drawn dotted in their colour over the view
// and hidden with the View menu, hit and snapped to within their distances, dragged with the pick
// tool, moved and deleted by undoable commands that leave the history alone, cleared by kind,
// and kept in the native file.
#include <string>
#include <vector>

#include "automation/recording_driver.h"
#include "document/commands/command.h"
#include "document/commands/marker_commands.h"
#include "document/commands/undo_record.h"
#include "document/commands/undo_settings.h"
#include "document/doc_info.h"
#include "document/docclass/marker_view.h"
#include "document/markers.h"
#include "framework/wnd/fw_ids.h"
#include "platform/gdi/surface.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "tools/constraints.h"
#include "tools/tool_shell.h"

namespace {

constexpr int32_t FORMAT_NATIVE = 0x707;

class Guides : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    SetUndoDepth(8);
  }
  void TearDown() override {
    SetUndoDepth(UNDO_DEFAULT_DEPTH);
    MaskTools::TearDown();
  }
  CMarkerList* List() const { return doc_->markers; }
  // A guide through an image pixel, added as a ruler drag adds it.
  bool Add(POINT image, int horizontal) {
    const POINT device = Over(image.x, image.y);
    const bool added = MarkerListAddAtPoint(List(), view_, device.x, device.y, horizontal);
    Pump();
    return added;
  }
  // The guides in list order: "h" and the row of a horizontal one, "v" and the column of a
  // vertical one.
  std::string Lines() const {
    std::string out;
    for (POSITION pos = List()->list.GetHeadPosition(); pos;) {
      const CMarker* m = List()->list.GetNext(pos);
      if (!out.empty()) out += ' ';
      out += (m->horizontal ? "h" : "v") + std::to_string(m->horizontal ? m->y : m->x);
    }
    return out;
  }
  // The screen's pixels of one client row or column (0x00RRGGBB).
  std::vector<uint32_t> ClientLine(bool row, int at) {
    Pump();
    Surface screen;
    if (!HeadlessScreenshot(&screen)) return {};
    const RECT c = Client();
    std::vector<uint32_t> out;
    for (int i = row ? c.left : c.top; i < (row ? c.right : c.bottom); ++i) {
      POINT p = row ? POINT{i, at} : POINT{at, i};
      ::ClientToScreen(view_->m_hWnd, &p);
      out.push_back(SurfaceRow(screen, p.y)[p.x] & 0xFFFFFF);
    }
    return out;
  }
};

uint32_t GuideColour() {
  const COLORREF c = ToolShell().guideColor();
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

int Count(const std::vector<uint32_t>& line, uint32_t colour) {
  int n = 0;
  for (uint32_t p : line) n += p == colour;
  return n;
}

TEST_F(Guides, AreDrawnDottedAcrossTheViewAndHiddenByTheViewMenu) {
  ASSERT_TRUE(Add({10, 40}, 1));
  ASSERT_TRUE(Add({30, 70}, 0));
  const POINT h = MarkerDevicePoint(List()->list.GetHead(), view_);
  const POINT v = MarkerDevicePoint(List()->list.GetTail(), view_);
  EXPECT_EQ(h.y, Over(10, 40).y);
  EXPECT_EQ(v.x, Over(30, 70).x);
  const uint32_t colour = GuideColour();
  for (bool row : {true, false}) {
    const std::vector<uint32_t> line = ClientLine(row, row ? h.y : v.x);
    ASSERT_FALSE(line.empty());
    const int dots = Count(line, colour);
    // Dotted: the colour over a good part of the line, and gaps between.
    EXPECT_GT(dots, int(line.size()) / 4) << (row ? "row" : "column");
    EXPECT_LT(dots, int(line.size()) - 4) << (row ? "row" : "column");
    const std::vector<uint32_t> beside = ClientLine(row, (row ? h.y : v.x) + 3);
    EXPECT_LE(Count(beside, colour), 1) << "one pixel wide (the crossing guide's dot aside)";
  }
  EXPECT_EQ(UpdatedState(ID_VIEW_GUIDES).checked, 1);
  SendFrameCommand(ID_VIEW_GUIDES);
  EXPECT_EQ(view_->m_showGuides, 0);
  EXPECT_EQ(UpdatedState(ID_VIEW_GUIDES).checked, 0);
  EXPECT_EQ(Count(ClientLine(true, h.y), colour), 0);
  EXPECT_EQ(Count(ClientLine(false, v.x), colour), 0);
  SendFrameCommand(ID_VIEW_GUIDES);
  EXPECT_GT(Count(ClientLine(true, h.y), colour), 0);
}

TEST_F(Guides, AreHitWithinTheToleranceAndSnappedToWithinTheDistance) {
  ASSERT_TRUE(Add({10, 50}, 1));
  ASSERT_TRUE(Add({20, 90}, 0));
  ASSERT_TRUE(Add({26, 90}, 0));
  const POINT h = MarkerDevicePoint(List()->MarkerAt(List()->list.FindIndex(0)), view_);
  const POINT v = MarkerDevicePoint(List()->MarkerAt(List()->list.FindIndex(1)), view_);
  ASSERT_EQ(MarkerDevicePoint(List()->list.GetTail(), view_).x, v.x + 6);
  struct HitCase {
    POINT at;
    int index;  // the guide hit, -1 none
  };
  const HitCase hits[] = {
      {{80, h.y - 2}, 0},  // two above the line still hits
      {{80, h.y + 1}, 0},
      {{80, h.y + 2}, -1},  // two below does not
      {{v.x - 2, 5}, 1},
      {{v.x + 2, 5}, -1},
      {{v.x + 4, 5}, 2},
  };
  for (const HitCase& c : hits) {
    const POSITION hit = MarkerListHitTest(List(), view_, c.at.x, c.at.y);
    EXPECT_EQ(hit, c.index < 0 ? nullptr : List()->list.FindIndex(c.index))
        << c.at.x << "," << c.at.y;
  }
  ASSERT_EQ(ToolShell().snapDistance(), 10);
  struct SnapCase {
    const char* what;
    int flags;
    POINT at;
    bool moved;
    POINT to;
  };
  const SnapCase snaps[] = {
      {"both to the nearest", 16, {v.x - 4, h.y + 3}, true, {v.x, h.y}},
      {"as near as both: the first", 16, {v.x + 3, 5}, true, {v.x, 5}},
      {"ten away is too far", 16, {80, h.y + 10}, false, {80, h.y + 10}},
      {"nine away is near", 16, {80, h.y - 9}, true, {80, h.y}},
      {"left only: not the guide at x", 1, {v.x, h.y + 1}, false, {v.x, h.y + 1}},
      {"left only", 1, {v.x + 2, h.y + 1}, true, {v.x, h.y + 1}},
      {"right only", 2, {v.x + 2, h.y + 1}, true, {v.x + 6, h.y + 1}},
      {"above only", 4, {80, h.y + 3}, true, {80, h.y}},
      {"below only", 8, {80, h.y + 3}, false, {80, h.y + 3}},
  };
  for (const SnapCase& c : snaps) {
    POINT p = c.at;
    EXPECT_EQ(MarkerSnapPoint(List(), view_, &p, c.flags), c.moved) << c.what;
    EXPECT_EQ(p.x, c.to.x) << c.what;
    EXPECT_EQ(p.y, c.to.y) << c.what;
  }
  // The tools snap to guides only while the view asks, before the grid.
  POINT p = {v.x - 4, h.y + 3};
  EXPECT_EQ(SnapPoint(view_, &p, 16, 0), 0);
  SendFrameCommand(ID_VIEW_SNAP_GUIDES);
  ASSERT_EQ(view_->m_snapGuides, 1);
  EXPECT_NE(SnapPoint(view_, &p, 16, 0), 0);
  EXPECT_EQ(p.x, v.x);
  EXPECT_EQ(p.y, h.y);
  // A dragged rectangle whose corner comes near a crossing of guides moves onto it.
  POINT at = {50, 50}, anchor = {50, 50};
  const RECT box = {v.x - 40, h.y - 50, v.x + 4, h.y + 3};
  EXPECT_NE(SnapRect(view_, &at, &anchor, &box), 0);
  EXPECT_EQ(at.x, 52) << "the right edge onto the nearer guide";
  EXPECT_EQ(at.y, 47);
}

// The snap switches record which of them changed, and a played script sets each as it was set;
// a call of an older script, which names no switch, changes none.
TEST_F(Guides, TheSnapSwitchesReplayEachByItsOwnCommand) {
  view_->m_snapGrid = view_->m_snapGuides = 0;
  const INT_PTR first = doc_->history->GetCount();
  for (UINT command : {ID_VIEW_SNAP_GRID, ID_VIEW_SNAP_GUIDES, ID_VIEW_SNAP_GRID})
    SendFrameCommand(command);
  ASSERT_EQ(doc_->history->GetCount(), first + 3);
  const std::vector<std::vector<int32_t>> calls = {{38, 1, int32_t(ID_VIEW_SNAP_GRID)},
                                                   {38, 1, int32_t(ID_VIEW_SNAP_GUIDES)},
                                                   {38, 0, int32_t(ID_VIEW_SNAP_GRID)}};
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(RecordedCall(doc_->history->EntryAt(first + INT_PTR(i))), calls[i]) << i;
  const auto script = Script(first);
  view_->m_snapGrid = 1;
  view_->m_snapGuides = 0;
  PlayBack(*script);
  EXPECT_EQ(view_->m_snapGrid, 0);
  EXPECT_EQ(view_->m_snapGuides, 1);

  CCommandHistory old(AutoMethodTypeInfo(), "calls");
  CRecordingDriver driver;
  driver.AttachDispatch(&old, FALSE);
  AutoInvoke(&driver, 38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, 1);
  PlayBack(old);
  EXPECT_EQ(view_->m_snapGrid, 0);
  EXPECT_EQ(view_->m_snapGuides, 1);
  EXPECT_EQ(LastCall(doc_), (std::vector<int32_t>{38, 1, 0})) << "recorded again as it came";
}

TEST_F(Guides, AddMoveAndDeleteUndoAndRedoWithoutEnteringTheHistory) {
  const INT_PTR calls = doc_->history->GetCount();
  const RECT client = Client();
  EXPECT_FALSE(MarkerListAddAtPoint(List(), view_, client.right + 5, 10, 1)) << "outside";
  ASSERT_TRUE(Add({10, 50}, 1));
  EXPECT_EQ(Lines(), "h50");
  ASSERT_NE(doc_->GetUndoTop(), nullptr);
  EXPECT_EQ(doc_->GetUndoTop()->undoRecord->descriptionId, CMD_STR_ADD_MARKER);
  EXPECT_TRUE(doc_->IsModified());
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Lines(), "");
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Lines(), "h50");

  // A drag dropped inside the view moves the guide; one dropped outside deletes it.
  const POINT start = MarkerDevicePoint(List()->list.GetHead(), view_);
  MarkerEditBegin(List(), MarkerListHitTest(List(), view_, start.x, start.y), 10, 40);
  EXPECT_EQ(Lines(), "h50 h40") << "the drag copy follows while the guide stays";
  MarkerEditMove(List(), view_, 10, 30);
  MarkerEditEnd(List(), view_, start.x, start.y, 10, 30);
  EXPECT_EQ(List()->editing, nullptr);
  EXPECT_EQ(Lines(), "h30");
  EXPECT_EQ(doc_->GetUndoTop()->undoRecord->descriptionId, CMD_STR_MOVE_MARKER);
  const POINT moved = MarkerDevicePoint(List()->list.GetHead(), view_);
  POINT outside, below = {moved.x, client.bottom + 20};
  CtxDeviceToImage(&outside, view_->m_ctx, &below);
  MarkerEditBegin(List(), MarkerListHitTest(List(), view_, moved.x, moved.y), 10, 30);
  MarkerEditEnd(List(), view_, moved.x, moved.y, outside.x, outside.y);
  EXPECT_EQ(Lines(), "");
  EXPECT_EQ(doc_->GetUndoTop()->undoRecord->descriptionId, CMD_STR_DELETE_MARKER);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Lines(), "h30");
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Lines(), "h50");
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Lines(), "h30");
  // A press away from every line moves and deletes nothing.
  auto* move = new CMoveMarkerCommand(doc_, view_, 80, 5, 10, 10);
  EXPECT_EQ(move->Run(RUN_INTERACTIVE | RUN_COMMIT), 0);
  delete move;
  EXPECT_EQ(Lines(), "h30");
  EXPECT_EQ(doc_->history->GetCount(), calls) << "guide edits record nothing";
}

// Undoing the add of a guide dropped on a crossing guide takes away the added one.
TEST_F(Guides, UndoTakesAwayTheGuideItAddedNotOneCrossingIt) {
  ASSERT_TRUE(Add({30, 10}, 0));
  ASSERT_TRUE(Add({30, 60}, 1));
  EXPECT_EQ(Lines(), "v30 h60");
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Lines(), "v30");
}

TEST_F(Guides, ThePickToolDragsAGuideAndDropsItOutsideToDeleteIt) {
  Select(34501);
  ASSERT_TRUE(Add({10, 60}, 1));
  Drag({50, 60}, {50, 30});
  EXPECT_EQ(Lines(), "h30");
  EXPECT_EQ(List()->editing, nullptr);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Lines(), "h60");
  // Dropped below the view's client area.
  const POINT device = {50, Client().bottom + 20};
  POINT below;
  CtxDeviceToImage(&below, view_->m_ctx, &device);
  Drag({50, 60}, below);
  EXPECT_EQ(Lines(), "");
}

TEST_F(Guides, APickToolClickOnAGuideMovesNothingAndLeavesNoStep) {
  Select(34501);
  ASSERT_TRUE(Add({10, 60}, 1));
  CCommand* added = doc_->GetUndoTop();
  DocSetModified(doc_->record, 0);
  Click({50, 60});
  EXPECT_EQ(Lines(), "h60");
  EXPECT_EQ(List()->editing, nullptr);
  EXPECT_EQ(doc_->GetUndoTop(), added);
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(Guides, AreClearedByKind) {
  struct Case {
    int kind;
    const char* left;
  };
  for (const Case& c : {Case{0, "v20 v40"}, Case{1, "h50 h70"}, Case{-1, ""}}) {
    List()->RemoveAll();
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(Add({20 + 20 * i, 5}, 0));
      ASSERT_TRUE(Add({5, 50 + 20 * i}, 1));
    }
    MarkerListRemoveOtherKind(List(), view_, c.kind);
    EXPECT_EQ(Lines(), c.left) << c.kind;
  }
}

TEST_F(Guides, TheNativeFileKeepsThemAndAtMost127) {
  // The file dialogs take their keys on the real clock.
  HeadlessClockStop();
  for (int count : {3, 130}) {
    List()->RemoveAll();
    for (int i = 0; i < count; ++i) {
      auto* m = new CMarker;
      m->x = i;
      m->y = 99 - i % 100;
      m->horizontal = i % 2;
      m->tag = i % 5;
      List()->Append(m);
    }
    std::vector<std::string> kept;
    for (POSITION pos = List()->list.GetHeadPosition(); pos && kept.size() < 127;) {
      const CMarker* m = List()->list.GetNext(pos);
      kept.push_back(std::to_string(m->tag) + " " + std::to_string(m->x) + " " +
                     std::to_string(m->y) + " " + std::to_string(m->horizontal));
    }
    g_boxes.clear();
    const std::string name = "guides" + std::to_string(count);
    Steps({NameAndType(folder_.string() + "/" + name + ".xyz", FORMAT_NATIVE), Press(VK_RETURN)});
    SendFrameCommand(ID_FILE_SAVE_AS);
    Pump();
    EXPECT_EQ(g_boxes.size(), count > 127 ? 1u : 0u) << count << ": told what was left out";
    const std::string path = doc_->GetPathName().GetString();
    ASSERT_NE(path.find(name), std::string::npos);
    SendFrameCommand(ID_FILE_CLOSE);
    Pump();
    Steps({Type(path.c_str()), Press(VK_RETURN)});
    app_->FileOpenCommand();
    for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);) app_->PumpMessage();
    doc_ = app_->GetActiveDocument();
    ASSERT_NE(doc_, nullptr);
    std::vector<std::string> back;
    for (POSITION pos = List()->list.GetHeadPosition(); pos;) {
      const CMarker* m = List()->list.GetNext(pos);
      back.push_back(std::to_string(m->tag) + " " + std::to_string(m->x) + " " +
                     std::to_string(m->y) + " " + std::to_string(m->horizontal));
    }
    EXPECT_EQ(back, kept) << count;
  }
}

}  // namespace
