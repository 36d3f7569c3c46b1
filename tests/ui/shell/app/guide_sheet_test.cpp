// The guide dialog of View > Guide Lines...: the guides listed from the ruler origin in the
// document's units, guides added, deleted and cleared in the view while the dialog is up, the
// show and snap switches, one undo step for OK and the opening guides back on Cancel.
#include <string>
#include <vector>

#include "document/commands/command.h"
#include "document/commands/marker_commands.h"
#include "document/commands/undo_record.h"
#include "document/commands/undo_settings.h"
#include "document/doc_info.h"
#include "document/markers.h"
#include "foundation/units.h"
#include "platform/comctl/property_sheet.h"
#include "platform/controls/controls.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/mask_tools_fixture.h"
#include "ui/options/options_sheet.h"
#include "ui/shell/accessors.h"

namespace {

using Page = CGuideListPage;

HWND CurrentPage(HWND sheet) { return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }

// The lines of the list box of the page that is up.
std::vector<std::string> ListLines(HWND sheet) {
  const HWND page = CurrentPage(sheet);
  std::vector<std::string> out;
  const int n = int(SendDlgItemMessageA(page, Page::ID_LIST, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char text[128] = "";
    SendDlgItemMessageA(page, Page::ID_LIST, LB_GETTEXT, WPARAM(i), LPARAM(text));
    out.push_back(text);
  }
  return out;
}

KeyStep ShowPage(int index) {
  return [index](HWND sheet) { SendMessageA(sheet, PSM_SETCURSEL, WPARAM(index), 0); };
}

// The position field of the page that is up typed anew.
KeyStep Position(const char* text) {
  return [text](HWND sheet) {
    const HWND edit = GetDlgItem(CurrentPage(sheet), Page::ID_POSITION);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    HeadlessType(text);
  };
}

// A button of the page that is up, or of the sheet itself.
KeyStep PageButton(int id) {
  return [id](HWND sheet) {
    const HWND page = CurrentPage(sheet);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(page, id)));
  };
}

KeyStep SheetButton(int id) {
  return [id](HWND sheet) {
    SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(sheet, id)));
  };
}

KeyStep ChooseLine(int index) {
  return [index](HWND sheet) {
    const HWND list = GetDlgItem(CurrentPage(sheet), Page::ID_LIST);
    SendMessageA(list, LB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(Page::ID_LIST, LBN_SELCHANGE), LPARAM(list));
  };
}

KeyStep Check(std::function<void(HWND)> check) { return check; }

class GuideSheet : public MaskTools {
 protected:
  void SetUp() override {
    MaskTools::SetUp();
    // The dialog takes its steps on the real clock.
    HeadlessClockStop();
    SetUndoDepth(8);
    // 96 dots to the inch: a quarter inch is 24 pixels.
    doc_->record->xResolution = doc_->record->yResolution = 3779528;
    doc_->SetUnitX(UNIT_INCH);
    doc_->SetUnitY(UNIT_INCH);
  }
  void TearDown() override {
    SetUndoDepth(UNDO_DEFAULT_DEPTH);
    MaskTools::TearDown();
  }
  // A guide at an image row (from the bottom) or column.
  void Add(int horizontal, int32_t at) {
    auto* m = new CMarker;
    m->horizontal = horizontal;
    (horizontal ? m->y : m->x) = at;
    doc_->markers->Append(m);
  }
  std::string Lines() const {
    std::string out;
    for (POSITION pos = doc_->markers->list.GetHeadPosition(); pos;) {
      const CMarker* m = doc_->markers->list.GetNext(pos);
      if (!out.empty()) out += ' ';
      out += (m->horizontal ? "h" : "v") + std::to_string(m->horizontal ? m->y : m->x);
    }
    return out;
  }
  // Runs the dialog through the menu with the steps; what the command answered.
  void RunDialog(std::vector<KeyStep> steps) {
    steps.insert(steps.begin(), WaitFor("Guide Lines"));
    Steps(std::move(steps));
    SendFrameCommand(ID_VIEW_GUIDE_DIALOG);
    Pump();
  }
  KeyStep ExpectLines(std::string expected) {
    return [this, expected](HWND) { EXPECT_EQ(Lines(), expected); };
  }
};

TEST_F(GuideSheet, ListsGuidesFromTheRulerOriginInTheDocumentsUnits) {
  EXPECT_EQ(UpdatedState(ID_VIEW_GUIDE_DIALOG).enabled, 1);
  view_->m_rulerOrigin = {5, 30};
  Add(1, 45);  // 24 rows down from the origin's row 30
  Add(1, 93);  // 24 rows up
  Add(0, 53);  // 48 columns right of the origin's column 5
  doc_->SetUnitX(UNIT_MILLIMETRE);
  std::vector<std::string> horizontal, vertical;
  RunDialog({Check([&](HWND sheet) { horizontal = ListLines(sheet); }), ShowPage(1),
             Check([&](HWND sheet) { vertical = ListLines(sheet); }), SheetButton(IDCANCEL)});
  EXPECT_EQ(horizontal, (std::vector<std::string>{"-0.250", "0.250"}));
  EXPECT_EQ(vertical, std::vector<std::string>{"12.70"});
  EXPECT_EQ(Lines(), "h45 h93 v53");
}

TEST_F(GuideSheet, ShowsEachChangeAtOnceAndOkMakesOneUndoStep) {
  Add(1, 89);
  Add(0, 40);
  CCommand* before = doc_->GetUndoTop();
  RunDialog({Position("0"), PageButton(Page::ID_ADD), ExpectLines("h89 v40 h99"),
             Position("0"), PageButton(Page::ID_ADD), ExpectLines("h89 v40 h99"),  // a duplicate
             ChooseLine(1), PageButton(Page::ID_DELETE), ExpectLines("v40 h99"),
             Check([](HWND sheet) {
               EXPECT_EQ(ListLines(sheet), std::vector<std::string>{"0.000"});
               EXPECT_FALSE(IsWindowEnabled(GetDlgItem(CurrentPage(sheet), Page::ID_ADD)));
             }),
             ShowPage(1), Position("0.25"), PageButton(Page::ID_ADD), PageButton(Page::ID_ADD),
             ExpectLines("v40 h99 v24"), ChooseLine(1), Position("0.5"), PageButton(Page::ID_MOVE),
             ExpectLines("h99 v24 v48"), SheetButton(IDOK)});
  EXPECT_EQ(Lines(), "h99 v24 v48");
  CCommand* top = doc_->GetUndoTop();
  ASSERT_NE(top, before);
  ASSERT_NE(top->undoRecord, nullptr);
  EXPECT_EQ(top->undoRecord->descriptionId, CMD_STR_EDIT_MARKERS);
  ASSERT_EQ(doc_->Undo(), 1);
  EXPECT_EQ(Lines(), "h89 v40");
  EXPECT_EQ(doc_->GetUndoTop(), before) << "the live changes left no steps of their own";
  ASSERT_EQ(doc_->Redo(), 1);
  EXPECT_EQ(Lines(), "h99 v24 v48");
}

TEST_F(GuideSheet, CancelPutsTheOpeningGuidesBack) {
  Add(1, 10);
  Add(0, 40);
  Add(1, 60);
  CCommand* before = doc_->GetUndoTop();
  DocSetModified(doc_->record, 0);
  RunDialog({ChooseLine(0), PageButton(Page::ID_DELETE), Position("0.25"), PageButton(Page::ID_ADD),
             ExpectLines("h10 v40 h75"), PageButton(Page::ID_DELETE_ALL), ExpectLines("v40"),
             SheetButton(COptionsSheet::ID_CLEAR_ALL), ExpectLines(""),
             Check([](HWND sheet) { EXPECT_TRUE(ListLines(sheet).empty()); }),
             Press(VK_ESCAPE)});
  EXPECT_EQ(Lines(), "h10 v40 h60");
  EXPECT_EQ(doc_->GetUndoTop(), before);
  EXPECT_FALSE(doc_->IsModified()) << "nothing is left changed";
  // A document changed before the dialog stays changed.
  DocSetModified(doc_->record, 1);
  RunDialog({Position("0"), PageButton(Page::ID_ADD), Press(VK_ESCAPE)});
  EXPECT_EQ(Lines(), "h10 v40 h60");
  EXPECT_TRUE(doc_->IsModified());
}

// OK with the guides as they were, after nothing or after a guide added and deleted again,
// leaves no step and no change.
TEST_F(GuideSheet, OkWithTheOpeningGuidesLeavesNoStep) {
  Add(1, 89);
  CCommand* before = doc_->GetUndoTop();
  DocSetModified(doc_->record, 0);
  RunDialog({SheetButton(IDOK)});
  RunDialog({Position("0"), PageButton(Page::ID_ADD), ExpectLines("h89 h99"), ChooseLine(0),
             PageButton(Page::ID_DELETE), ExpectLines("h89"), SheetButton(IDOK)});
  EXPECT_EQ(Lines(), "h89");
  EXPECT_EQ(doc_->GetUndoTop(), before);
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(GuideSheet, DeletesTheGuideOfTheLineItself) {
  // At 1:4 the two vertical guides share a device column, and the horizontal guide on the
  // bottom row lies where a vertical guide's device point would be looked for.
  Add(1, 0);
  Add(0, 40);
  Add(0, 41);
  SendFrameCommand(ID_VIEW_ZOOM_25);
  Pump();
  RunDialog({ShowPage(1), ChooseLine(1), PageButton(Page::ID_DELETE), ExpectLines("h0 v40"),
             SheetButton(IDOK)});
  EXPECT_EQ(Lines(), "h0 v40");
}

TEST_F(GuideSheet, ThePickToolsDoubleClickOnAGuideOpensIt) {
  Select(34501);
  Add(1, 60);
  std::vector<std::string> lines;
  Steps({WaitFor("Guide Lines"), Check([&](HWND sheet) { lines = ListLines(sheet); }),
         SheetButton(IDCANCEL)});
  CToolBase* tool = GetCurrentTool();
  const POINT on = Over(50, 60);
  MoveTo(on.x, on.y);
  tool->ViewDoubleClick(MK_LBUTTON, on.x, on.y);
  tool->ViewLButtonUp(0, on.x, on.y);
  Pump();
  EXPECT_EQ(lines, std::vector<std::string>{"0.406"}) << "39 rows down from the top";
  EXPECT_EQ(Lines(), "h60");
}

TEST_F(GuideSheet, TheSwitchesReachTheView) {
  view_->m_showGuides = 1;
  view_->m_snapGuides = 0;
  RunDialog({Check([](HWND sheet) {
               EXPECT_EQ(SendDlgItemMessageA(sheet, COptionsSheet::ID_SHOW, BM_GETCHECK, 0, 0), BST_CHECKED);
               EXPECT_EQ(SendDlgItemMessageA(sheet, COptionsSheet::ID_SNAP, BM_GETCHECK, 0, 0), BST_UNCHECKED);
               EXPECT_EQ(GetDlgItem(sheet, ID_APPLY_NOW), HWND(0));
             }),
             SheetButton(COptionsSheet::ID_SHOW), SheetButton(COptionsSheet::ID_SNAP),
             Check([this](HWND) {
               EXPECT_EQ(view_->m_showGuides, 0);
               EXPECT_EQ(view_->m_snapGuides, 1);
             }),
             SheetButton(COptionsSheet::ID_SNAP), SheetButton(IDOK)});
  EXPECT_EQ(view_->m_showGuides, 0);
  EXPECT_EQ(view_->m_snapGuides, 0);
}

}  // namespace
