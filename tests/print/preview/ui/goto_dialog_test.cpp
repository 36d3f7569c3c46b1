// The go-to dialog over an open preview of a two-page job, one page a sheet: the entries with
// their pages and sides, a one-sided job's side buttons, choosing an entry by its page number
// or in the list, and the size kept for the next time.
#include "print/preview/ui/goto_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/comctl/listview.h"
#include "print/preview/preview_items.h"
#include "tests/print/preview/ui/preview_fixture.h"
#include "ui/controls/value_field_api.h"

namespace {

class GoToDialogTest : public PreviewFixture {
 protected:
  // Runs the dialog over the open preview; `steps` get it once it is up.
  INT_PTR RunDialog(CPrintPreview* preview, std::function<void(HWND)> steps) {
    steps_ = [steps = std::move(steps)](HWND) { steps(Shown()); };
    PostMessageA(host_, WM_STEPS, 0, 0);
    CPreviewDlg12308 dialog(preview);
    return dialog.DoModal();
  }
  static HWND Shown() { return ShownWindowCaptioned("Go To Sheet"); }
  static std::string Cell(HWND list, int row, int column) {
    char text[128] = "";
    LVITEMA item = {LVIF_TEXT, row, column, 0, 0, text, sizeof text, 0, 0};
    SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(row), LPARAM(&item));
    return text;
  }
  static void SelectRow(HWND list, int row) {
    LVITEMA on = {LVIF_STATE, row, 0, LVIS_SELECTED, LVIS_SELECTED, nullptr, 0, 0, 0};
    SendMessageA(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&on));
  }
  static bool RowSelected(HWND list, int row) {
    return SendMessageA(list, LVM_GETITEMSTATE, WPARAM(row), LVIS_SELECTED) & LVIS_SELECTED;
  }
  static void TypePage(HWND dialog, int page) {
    VfSetValue(dialog, GOTO_ID_PAGE, page, -1);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GOTO_ID_PAGE, VFN_COMMITTED),
                 LPARAM(GetDlgItem(dialog, GOTO_ID_PAGE)));
  }
};

TEST_F(GoToDialogTest, ListsTheEntriesAndGoesToTheChosenOne) {
  std::string first, second, pages, side;
  int rows = 0;
  bool frontEnabled = true, okEnabled = false, firstShown = false, typedShown = false,
       listChosen = false;
  INT_PTR answer = 0;
  int32_t sheetAfter = -1;
  RunPreview([&](CPrintPreview* preview) {
    answer = RunDialog(preview, [&](HWND dialog) {
      const HWND list = GetDlgItem(dialog, GOTO_ID_LIST);
      rows = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
      first = Cell(list, 0, 0);
      second = Cell(list, 1, 0);
      pages = Cell(list, 1, 1);
      side = Cell(list, 1, 2);
      frontEnabled = IsWindowEnabled(GetDlgItem(dialog, GOTO_ID_FRONT));
      okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
      firstShown = RowSelected(list, 0);
      // Page 2 chooses the second sheet; a click on the first row chooses it again, and the
      // page field follows.
      TypePage(dialog, 2);
      typedShown = RowSelected(list, 1) && !RowSelected(list, 0);
      SelectRow(list, 0);
      listChosen = VfGetValue(dialog, GOTO_ID_PAGE, -1) == 1;
      TypePage(dialog, 2);
      // OK when it is offered; else the dialog still ends.
      SendMessageA(dialog, WM_COMMAND, IsWindowEnabled(GetDlgItem(dialog, IDOK)) ? IDOK : IDCANCEL, 0);
    });
    sheetAfter = working_->sheetLayout->currentSheet;
    preview->EndPreview(PRV_RESULT_CLOSED);
  });
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(first, "1 of 2");
  EXPECT_EQ(second, "2 of 2");
  EXPECT_EQ(pages, "2");
  EXPECT_EQ(side, "Front");
  EXPECT_FALSE(frontEnabled);  // one-sided
  EXPECT_TRUE(okEnabled);
  EXPECT_TRUE(firstShown);
  EXPECT_TRUE(typedShown);
  EXPECT_TRUE(listChosen);
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(sheetAfter, 1);
}

// The size the dialog was left with comes back the next time.
TEST_F(GoToDialogTest, KeepsItsSize) {
  RECT second = {};
  RunPreview([&](CPrintPreview* preview) {
    RunDialog(preview, [&](HWND dialog) {
      SetWindowPos(dialog, 0, 0, 0, 520, 420, SWP_NOMOVE | SWP_NOZORDER);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RunDialog(preview, [&](HWND dialog) {
      GetWindowRect(dialog, &second);
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    preview->EndPreview(PRV_RESULT_CLOSED);
  });
  EXPECT_EQ(second.right - second.left, 520);
  EXPECT_EQ(second.bottom - second.top, 420);
}

}  // namespace
