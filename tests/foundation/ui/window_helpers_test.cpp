// The window data block, the combo-box selection test, the record-list callback for drawing
// objects, the frame height for WM_GETMINMAXINFO, unit names in controls and the real message
// box behind the reporter.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/memory/tag_list.h"
#include "foundation/report.h"
#include "foundation/res_module.h"
#include "foundation/ui/minmax.h"
#include "foundation/ui/report_box.h"
#include "foundation/ui/unit_list.h"
#include "foundation/ui/window_data.h"
#include "foundation/units.h"
#include "platform/gdi/objects.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/timer.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"

namespace {

// Needs just the control host; the user-interface library is not started here.
class WindowHelpers : public ControlHost {};

TEST_F(WindowHelpers, DataBlockAtIndexEight) {
  RegisterLoggingClass("WithData", 0, 0, 12);
  WindowScope windows;
  const HWND w = windows.Add(CreateWindowExA(0, "WithData", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr));
  // The block comes back already locked, so the write below is followed by an unlock with no lock
  // of its own.
  auto* data = static_cast<int*>(WndDataAlloc(w, 64));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 0) << "zero-filled";
  data[3] = 7;
  WndDataUnlock(w);
  // Locking again must find the 7 written before, which shows that the contents outlive the
  // unlock.
  EXPECT_EQ(static_cast<int*>(WndDataLock(w))[3], 7);
  WndDataUnlock(w);
  WndDataFree(w);
  EXPECT_EQ(GetWindowLongPtrA(w, WND_DATA_INDEX), 0);
  // After the free the window word is 0, and a lock then gives null instead of a stale pointer.
  EXPECT_EQ(WndDataLock(w), nullptr);
  // Freeing a window without a block still clears the word.
  SetWindowLongPtrA(w, WND_DATA_INDEX, 0);
  WndDataFree(w);
  EXPECT_EQ(GetWindowLongPtrA(w, WND_DATA_INDEX), 0);
}

TEST_F(WindowHelpers, ComboSelectionIsFinalWhenTheListIsClosed) {
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, 10, 10, 100, 90, 60);
  for (const char* item : {"inch", "millimetre", "point"}) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)item);
  std::vector<std::pair<UINT, int>> finals;
  log.handler = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT*) {
    // Asked while the notification is being handled, because the answer depends on whether the
    // list is open at that moment. Asking after the key presses would see the closed list for all
    // of them.
    if (h == host && m == WM_COMMAND && LOWORD(wp) == 60) finals.emplace_back(HIWORD(wp), ComboSelectionFinal(host, wp, lp));
    return false;
  };
  SetFocus(combo);
  HeadlessPress(VK_DOWN);    // closed: the change is final
  HeadlessPress(VK_F4);      // dropped
  HeadlessPress(VK_DOWN);    // a change while the list shows: not final
  HeadlessPress(VK_RETURN);  // closed: final
  PumpIdle();
  // Both selection changes carry the same code, yet only the one with the list closed is final.
  // For the choice made in the open list, CBN_SELENDOK still says no and CBN_CLOSEUP says yes, so
  // a caller acts once for each choice.
  const std::vector<std::pair<UINT, int>> expected = {
      {CBN_SETFOCUS, 0}, {CBN_SELCHANGE, 1}, {CBN_DROPDOWN, 0},
      {CBN_SELCHANGE, 0}, {CBN_SELENDOK, 0}, {CBN_CLOSEUP, 1}};
  EXPECT_EQ(finals, expected);
}

TEST(UiHelpers, TagItemsOfFourBytesAreDeletedDrawingObjects) {
  MemBlock* list = TagListCreate(0);
  ASSERT_NE(list, nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // The item is the four bytes of the handle itself, which is how the callback can tell it from
  // the two-byte item below.
  TagListSet(list, 10, &brush, 4);
  const uint16_t other = 0xABCD;
  TagListSet(list, 20, &other, 2);
  int visited = 0;
  // The callback has to be a plain function, so the lambda captures nothing and gets its counter
  // through the last argument. It counts first and then hands the item on; the result of 2 equals
  // the number of items.
  EXPECT_EQ(TagListEnum(
                list,
                [](void* item, uint32_t tag, int32_t length, void* count) {
                  ++*static_cast<int*>(count);
                  return TagItemDeleteGdiObject(item, tag, length, nullptr);
                },
                &visited),
            2);
  EXPECT_EQ(visited, 2) << "every item is visited";
  // Starts at 1 so that the 0 expected below must have been read from the list: the item stays,
  // with its handle cleared.
  HBRUSH kept = 1;
  TagListGet(list, 10, &kept, 4);
  EXPECT_EQ(kept, 0u);
  EXPECT_EQ(GetObjectType(brush), 0u) << "the brush is gone";
  // The two-byte item keeps its value, since its length is not that of a handle.
  uint16_t left = 0;
  TagListGet(list, 20, &left, 2);
  EXPECT_EQ(left, 0xABCD);
  TagListDestroy(list);
}

// Only the height grows; the width stays at 1000.
TEST(UiHelpers, MinMaxAddsTwoCaptionsAndMenus) {
  MINMAXINFO mmi = {};
  mmi.ptMaxTrackSize = {1000, 800};
  MinMaxAddFrameHeight(&mmi);
  EXPECT_EQ(mmi.ptMaxTrackSize.y, 800 + 2 * (GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU)));
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 1000);
}

// Unit names of codes 1, 2 and 5 (long names: ids 20854 + 3 x code).
constexpr char UNIT_NAMES[] = R"(
strings {
  20857 "inches"
  20860 "millimetres"
  20869 "centimetres"
  20870 "cm"
}
)";

// Puts a module holding just the unit names in place of the global resource module, so the
// expected texts do not depend on the program's resources.
class UnitLists : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    previous_ = g_resModule;
    g_resModule = module_.handle();
  }
  void TearDown() override {
    // Put back here, while module_ still exists: members are destroyed after TearDown, so the
    // global never holds the handle of a destroyed module.
    g_resModule = previous_;
    ControlHost::TearDown();
  }
  ScriptModule module_{UNIT_NAMES};
  HMODULE previous_ = 0;
};

// The low bit asks for the long names, and the higher bit tells which kind of control is filled: 8
// a combo box, 16 a list box, 32 a static text.
constexpr int COMBO_LONG = 8 | 1;
constexpr int LIST_LONG = 16 | 1;
constexpr int STATIC_LONG = 32 | 1;

TEST_F(UnitLists, FillReadAndSelect) {
  // The -1 ends the list. An item's position in the control is its index here, which is how a
  // selection is turned back into a unit.
  const int units[] = {UNIT_INCH, UNIT_MILLIMETRE, UNIT_CENTIMETRE, -1};
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, 10, 10, 100, 90, 70);
  // Were the list not emptied, the count below would be 4.
  SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)"stale");
  UnitFillList(host, 70, units, COMBO_LONG);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3) << "emptied first";
  EXPECT_EQ(UnitGetSelected(host, 70, units, COMBO_LONG), UNIT_INCH) << "nothing chosen: the first";
  UnitSelect(host, 70, COMBO_LONG, UNIT_CENTIMETRE);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(UnitGetSelected(host, 70, units, COMBO_LONG), UNIT_CENTIMETRE);
  // Without a unit list there is nothing to map the selection to, and the result is 0.
  EXPECT_EQ(UnitGetSelected(host, 70, nullptr, COMBO_LONG), 0);
  // An item past the end of the list reads as nothing chosen.
  SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)"extra");
  // Index 3 lies past the three units, so the reading falls back to the first one and does not run
  // into the -1.
  SendMessageA(combo, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(UnitGetSelected(host, 70, units, COMBO_LONG), UNIT_INCH);

  const HWND list = Make(WC_LISTBOXA, "", 0, 120, 10, 100, 60, 71);
  UnitFillList(host, 71, units, LIST_LONG);
  UnitSelect(host, 71, LIST_LONG, UNIT_MILLIMETRE);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(UnitGetSelected(host, 71, units, LIST_LONG), UNIT_MILLIMETRE);

  // A static text has no selection: it shows the first unit's name, and reading it gives that
  // first unit.
  Make(WC_STATICA, "", 0, 10, 110, 100, 14, 72);
  UnitFillList(host, 72, units, STATIC_LONG);
  char text[32];
  GetDlgItemTextA(host, 72, text, sizeof text);
  EXPECT_STREQ(text, "inches");
  EXPECT_EQ(UnitGetSelected(host, 72, units, STATIC_LONG), UNIT_INCH);
}

TEST_F(UnitLists, SearchBeginsAtTheSecondItem) {
  // "inches" twice: the search from index 0 finds the second first.
  const int units[] = {UNIT_INCH, UNIT_INCH, -1};
  const HWND combo = Make(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, 10, 10, 100, 90, 73);
  UnitFillList(host, 73, units, COMBO_LONG);
  UnitSelect(host, 73, COMBO_LONG, UNIT_INCH);
  // As with CB_FINDSTRING, the start index names the item before the first one tried. Item 0 comes
  // last, after the search wraps, so with equal names item 1 wins.
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

// Notes the box once it shows and answers it with Enter.
LONG g_boxExStyle = 0;
// Globals, because a timer procedure has no argument to carry results back to the test.
bool g_boxHasIcon = false;
// Runs from the message box's own modal loop, while ReportError is still waiting for the answer.
void AnswerBox(HWND, UINT, UINT_PTR id, DWORD) {
  // A timer without a window gets its id from the system, so it is stopped by the id passed in.
  // Left alive, it would fire again and press Enter once more.
  KillTimer(0, id);
  const HWND box = GetForegroundWindow();
  g_boxExStyle = GetWindowLongA(box, GWL_EXSTYLE);
  // Looks through the box's direct children for a static control of the icon type.
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    g_boxHasIcon = g_boxHasIcon || (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
  // Enter presses the default button, which ends the box and gives the IDOK the test expects.
  HeadlessPress(VK_RETURN);
}

TEST(UiReportBox, ReporterShowsARealSystemModalBox) {
  const ReportMessageBoxProc before = UiReportBoxInstall();
  g_boxExStyle = 0;
  g_boxHasIcon = false;
  // Must be set before the report, which does not return until the box is closed.
  SetTimer(0, 0, 10, AnswerBox);
  EXPECT_EQ(ReportError(1000, "x.cpp", 1, "out of memory", 1), IDOK);
  EXPECT_TRUE(g_boxExStyle & WS_EX_TOPMOST) << "system modal: above every window";
  EXPECT_TRUE(g_boxHasIcon) << "the hand icon";
  // Later tests get the earlier box procedure back, so their reports do not open a real box and
  // wait.
  ReportSetMessageBox(before);
}

}  // namespace
