// The property sheet: its layout and buttons, when pages are made and what they are told on
// switching, OK, Apply and Cancel, pages added and removed while it is up, the modal run, and
// the keys that turn the pages of it and of a plain dialog with tabs.
#include "platform/comctl/property_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless.h"
#include "platform/comctl/tab.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"

namespace {

constexpr char PAGES[] = R"(
dialog 30970 {
  rect 0 0 120 60
  style 0x40000000 | 0x0400 | 0x0040
  caption "First"
  font 8 "DejaVu Sans"
  control 100 "Edit" "" rect 7 7 60 12 style 0x40000000 | 0x10000000 | 0x00010000
}
dialog 30971 {
  rect 0 0 160 80
  style 0x40000000 | 0x0400 | 0x0040
  caption "Second"
  font 8 "DejaVu Sans"
}
dialog 30972 {
  rect 0 0 200 100
  style 0x80000000 | 0x00C00000
  caption "Tabs"
  font 8 "DejaVu Sans"
  control 400 "SysTabControl32" "" rect 4 4 190 90 style 0x40000000 | 0x10000000 | 0x00010000
}
)";

struct Heard {
  int page;
  UINT code;
  bool operator==(const Heard&) const = default;
};
std::vector<Heard> g_heard;
LRESULT g_killAnswer = 0;   // what a page answers PSN_KILLACTIVE
LRESULT g_applyAnswer = 0;  // ... and PSN_APPLY
HWND g_sheet = 0;

// A page that logs the sheet's notices under its lParam.
INT_PTR PageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<const PROPSHEETPAGEA*>(lParam)->lParam);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
  g_heard.push_back({(int)GetWindowLongPtrA(page, DWLP_USER), code});
  LRESULT answer = 0;
  if (code == PSN_KILLACTIVE) answer = g_killAnswer;
  if (code == PSN_APPLY) answer = g_applyAnswer;
  SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
  return TRUE;
}

int TakeSheet(HWND sheet, UINT message, LPARAM) {
  if (message == PSCB_INITIALIZED) g_sheet = sheet;
  return 0;
}

class PropertySheet : public ControlHost {
 protected:
  void SetUp() override {
    ControlHost::SetUp();
    g_heard.clear();
    g_killAnswer = g_applyAnswer = 0;
    g_sheet = 0;
    for (int i = 0; i < 2; ++i)
      pages_[i] = {sizeof(PROPSHEETPAGEA), PSP_DEFAULT, module_.handle(),
                   MAKEINTRESOURCEA(30970 + i), PageProc, nullptr, i};
  }
  void TearDown() override {
    if (g_sheet && IsWindow(g_sheet)) DestroyWindow(g_sheet);
    ControlHost::TearDown();
  }
  PROPSHEETHEADERA Header(DWORD flags, UINT count = 2, UINT start = 0) {
    return {sizeof(PROPSHEETHEADERA), flags | PSH_PROPSHEETPAGE | PSH_USECALLBACK, host,
            module_.handle(), "Options", count, start, pages_, TakeSheet};
  }
  HWND Modeless(DWORD flags = 0, UINT count = 2, UINT start = 0) {
    const PROPSHEETHEADERA h = Header(flags | PSH_MODELESS, count, start);
    return (HWND)PropertySheetA(&h);
  }
  static HWND Current(HWND sheet) { return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }
  static void Press(HWND sheet, int id) { SendMessageA(sheet, WM_COMMAND, id, 0); }

  ScriptModule module_{PAGES};
  PROPSHEETPAGEA pages_[2];
};

TEST_F(PropertySheet, LaysOutTabsPagesAndButtons) {
  const HWND sheet = Modeless();
  ASSERT_NE(sheet, 0u);
  ASSERT_EQ(sheet, g_sheet) << "the callback names the sheet";
  char caption[32];
  GetWindowTextA(sheet, caption, sizeof caption);
  EXPECT_STREQ(caption, "Options");
  const HWND tab = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
  ASSERT_NE(tab, 0u);
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 2);
  for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) EXPECT_NE(GetDlgItem(sheet, id), 0u) << id;
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW))) << "nothing changed yet";
  EXPECT_EQ(GetDlgItem(sheet, IDHELP), 0u);

  // The page area holds the larger page, 160 x 80 units, and the page fills it.
  RECT page = {0, 0, 160, 80}, shown;
  MapDialogRect(sheet, &page);
  GetWindowRect(Current(sheet), &shown);
  EXPECT_EQ(shown.right - shown.left, page.right);
  EXPECT_EQ(shown.bottom - shown.top, page.bottom);
  RECT buttons, tabRect;
  GetWindowRect(GetDlgItem(sheet, IDOK), &buttons);
  GetWindowRect(tab, &tabRect);
  EXPECT_GT(buttons.top, tabRect.bottom) << "the buttons lie below the tabs";
  DestroyWindow(sheet);

  const HWND noApply = Modeless(PSH_NOAPPLYNOW | PSH_HASHELP);
  EXPECT_EQ(GetDlgItem(noApply, ID_APPLY_NOW), 0u);
  EXPECT_NE(GetDlgItem(noApply, IDHELP), 0u);
}

// Grown round its pages, a sheet opened over an owner by the corner of the work area is moved
// inside it whole.
TEST_F(PropertySheet, ASheetGrownRoundItsPagesStaysInsideTheWorkArea) {
  RECT area;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  SetWindowPos(host, 0, area.right - 30, area.bottom - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const HWND sheet = Modeless();
  ASSERT_NE(sheet, 0u);
  RECT r;
  GetWindowRect(sheet, &r);
  EXPECT_EQ(r.right, area.right);
  EXPECT_EQ(r.bottom, area.bottom);
  EXPECT_GE(r.left, area.left);
  EXPECT_GE(r.top, area.top);
}

TEST_F(PropertySheet, PagesAreMadeWhenShownAndToldOfEachStep) {
  const HWND sheet = Modeless(0, 2, 1);
  ASSERT_NE(sheet, 0u);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{1, PSN_SETACTIVE}})) << "only the start page is made";
  EXPECT_EQ(GetDlgItem(sheet, 30970), 0u);
  const HWND second = Current(sheet);

  g_heard.clear();
  EXPECT_TRUE(SendMessageA(sheet, PSM_SETCURSEL, 0, 0));
  EXPECT_EQ(g_heard, (std::vector<Heard>{{1, PSN_KILLACTIVE}, {0, PSN_SETACTIVE}}));
  EXPECT_FALSE(IsWindowVisible(second));
  const HWND first = Current(sheet);
  EXPECT_NE(first, second);

  // A page that will not let go stays.
  g_killAnswer = 1;
  EXPECT_FALSE(SendMessageA(sheet, PSM_SETCURSEL, 1, 0));
  EXPECT_EQ(Current(sheet), first);
  g_killAnswer = 0;

  // Apply: the page in front lets go, every page made applies, and the sheet stays.
  SendMessageA(sheet, PSM_CHANGED, (WPARAM)first, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));
  g_heard.clear();
  Press(sheet, ID_APPLY_NOW);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{0, PSN_KILLACTIVE}, {0, PSN_APPLY}, {1, PSN_APPLY}}));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, ID_APPLY_NOW)));

  // A page that refuses the values keeps the sheet up, in front.
  g_applyAnswer = PSNRET_INVALID;
  SendMessageA(sheet, PSM_SETCURSEL, 1, 0);
  SendMessageA(sheet, PSM_SETCURSEL, 0, 0);
  Press(sheet, IDOK);
  EXPECT_TRUE(IsWindow(sheet));
  EXPECT_EQ(Current(sheet), first);
  g_applyAnswer = 0;

  g_heard.clear();
  Press(sheet, IDCANCEL);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{0, PSN_RESET}, {1, PSN_RESET}}));
  EXPECT_FALSE(IsWindow(sheet)) << "a modeless sheet goes with OK or Cancel";
}

TEST_F(PropertySheet, ClickingATabSwitchesPagesUnlessThePageRefuses) {
  const HWND sheet = Modeless();
  ASSERT_NE(sheet, 0u);
  const HWND tab = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
  RECT second;
  SendMessageA(tab, TCM_GETITEMRECT, 1, (LPARAM)&second);
  const LPARAM at = MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  const HWND first = Current(sheet);

  g_killAnswer = 1;
  SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(tab, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(Current(sheet), first);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);

  g_killAnswer = 0;
  g_heard.clear();
  SendMessageA(tab, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(tab, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{0, PSN_KILLACTIVE}, {1, PSN_SETACTIVE}}));
  EXPECT_NE(Current(sheet), first);
  EXPECT_TRUE(IsWindowVisible(Current(sheet)));
  EXPECT_FALSE(IsWindowVisible(first));
}

// By keys alone: Tab reaches the row of tabs, and Right there shows the next page, made then,
// though the page takes the focus as it starts.
TEST_F(PropertySheet, TheTabsAreATabStopAndRightShowsTheNextPage) {
  pages_[1].pfnDlgProc = [](HWND page, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (message == WM_INITDIALOG) SetFocus(page);
    return FALSE;
  };
  const HWND sheet = Modeless();
  ASSERT_NE(sheet, 0u);
  const HWND tab = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
  bool reached = false;
  HWND at = GetDlgItem(sheet, IDOK);
  for (int step = 0; step < 8 && !reached; ++step) {
    at = GetNextDlgTabItem(sheet, at, FALSE);
    reached = at == tab;
  }
  ASSERT_TRUE(reached) << "Tab comes to the tabs";
  const HWND first = Current(sheet);
  SetFocus(tab);
  MSG key = {tab, WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
  EXPECT_TRUE(IsDialogMessageA(sheet, &key));
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_NE(Current(sheet), first);
  EXPECT_TRUE(IsWindowVisible(Current(sheet)));
  EXPECT_EQ(GetFocus(), tab) << "the keys stay on the tabs";
}

// Dispatches what the queue holds through the dialog manager of `dialog`.
void PumpDialog(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
    if (IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A plain dialog with a row of tabs over pages of its own making: it shows the page of the
// selected tab, and refuses to turn while `g_killAnswer` is set, as tab-page sets do.
constexpr int PLAIN_TABS = 400;
INT_PTR PlainTabsProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_NOTIFY) return FALSE;
  const auto* n = reinterpret_cast<const NMHDR*>(lParam);
  if (n->code == TCN_SELCHANGING) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, g_killAnswer);
    return TRUE;
  }
  if (n->code != TCN_SELCHANGE) return FALSE;
  const int sel = (int)SendMessageA(n->hwndFrom, TCM_GETCURSEL, 0, 0);
  for (int i = 0; i < 3; ++i) ShowWindow(GetDlgItem(dialog, 500 + i), i == sel ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// What the edit of the page in front adds to its dialog code, and the edit's own procedure.
UINT g_editClaims = 0;
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK ClaimingEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = CallWindowProcA(g_editProc, edit, message, wParam, lParam);
  return message == WM_GETDLGCODE ? answer | g_editClaims : answer;
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+Page Down and Ctrl+Page Up turn the pages from a control
// inside a page, wrapping round, unless the page in front will not go or the control asks for
// all keys, in a property sheet and in a plain dialog with tabs alike. Tab alone stays on the
// page.
TEST_F(PropertySheet, CtrlTabAndCtrlPageKeysTurnThePagesOfAnyTabbedDialog) {
  ASSERT_TRUE(TabRegisterClass());
  PROPSHEETPAGEA three[3] = {pages_[0], pages_[1], pages_[0]};
  three[2].lParam = 2;
  struct Case {
    const char* keys;
    std::vector<UINT> held;
    UINT key;
    LRESULT refuse;
    UINT claims;
    int page;
  };
  const Case cases[] = {
      {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, 0, 0, 1},
      {"Ctrl+Page Down", {VK_CONTROL}, VK_NEXT, 0, 0, 1},
      {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, VK_TAB, 0, 0, 2},
      {"Ctrl+Page Up", {VK_CONTROL}, VK_PRIOR, 0, 0, 2},
      {"Ctrl+Tab, refused", {VK_CONTROL}, VK_TAB, 1, 0, 0},
      {"Ctrl+Tab, all keys asked", {VK_CONTROL}, VK_TAB, 0, DLGC_WANTALLKEYS, 0},
      {"Tab", {}, VK_TAB, 0, 0, 0},
  };
  for (const bool plain : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(plain ? "plain dialog, " : "sheet, ") + c.keys);
      g_killAnswer = 0;
      HWND dialog = 0, tabs = 0, edit = 0;
      if (plain) {
        dialog = CreateDialogParamA(module_.handle(), MAKEINTRESOURCEA(30972), host,
                                    PlainTabsProc, 0);
        ASSERT_NE(dialog, 0u);
        tabs = GetDlgItem(dialog, PLAIN_TABS);
        for (int i = 0; i < 3; ++i) {
          TCITEMA item = {TCIF_TEXT, 0, 0, const_cast<LPSTR>("Page"), 0, 0, 0};
          SendMessageA(tabs, TCM_INSERTITEMA, i, (LPARAM)&item);
          const HWND page = CreateDialogParamA(module_.handle(), MAKEINTRESOURCEA(30970), dialog,
                                               [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; },
                                               0);
          SetWindowLongA(page, GWL_ID, 500 + i);
          ShowWindow(page, i == 0 ? SW_SHOW : SW_HIDE);
        }
        SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
        edit = GetDlgItem(GetDlgItem(dialog, 500), 100);
      } else {
        PROPSHEETHEADERA h = Header(PSH_MODELESS, 3);
        h.ppsp = three;
        dialog = (HWND)PropertySheetA(&h);
        tabs = (HWND)SendMessageA(dialog, PSM_GETTABCONTROL, 0, 0);
        edit = GetDlgItem(Current(dialog), 100);
      }
      ASSERT_NE(edit, 0u);
      g_editClaims = c.claims;
      g_editProc = (WNDPROC)SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)ClaimingEdit);
      ShowWindow(dialog, SW_SHOW);
      SetActiveWindow(dialog);
      SetFocus(edit);
      g_killAnswer = c.refuse;
      for (UINT k : c.held) HeadlessKey(k, true);
      HeadlessPress(c.key);
      for (UINT k : c.held) HeadlessKey(k, false);
      PumpDialog(dialog);
      EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), c.page);
      // The plain dialog does nothing with the focus: the keys left on its hidden page come to
      // the tabs.
      if (plain && c.page != 0) { EXPECT_EQ(GetFocus(), tabs); }
      if (!plain) {
        const HWND shown = Current(dialog);
        EXPECT_EQ(GetWindowLongPtrA(shown, DWLP_USER), c.page);
        EXPECT_TRUE(IsWindowVisible(shown));
        // The keys follow into the page shown: to its edit, or to the tabs when it has none.
        const HWND keys = c.page == 1 ? tabs : GetDlgItem(shown, 100);
        if (c.page != 0) { EXPECT_EQ(GetFocus(), keys); }
      }
      g_killAnswer = 0;
      DestroyWindow(dialog);
    }
  }
}

TEST_F(PropertySheet, PagesJoinAndLeaveWhileUp) {
  const HWND sheet = Modeless(0, 1);
  ASSERT_NE(sheet, 0u);
  const HWND tab = (HWND)SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0);
  EXPECT_TRUE(SendMessageA(sheet, PSM_ADDPAGE, 0, (LPARAM)&pages_[1]));
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 2);

  // Removing the page in front shows the next one; the index of the others moves down.
  const HWND first = Current(sheet);
  SendMessageA(sheet, PSM_REMOVEPAGE, 0, 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 1);
  ASSERT_NE(Current(sheet), 0u);
  EXPECT_EQ(GetWindowLongPtrA(Current(sheet), DWLP_USER), 1) << "the added page";
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
  SendMessageA(sheet, PSM_REMOVEPAGE, 5, 0);  // no such page: nothing happens
  EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(PropertySheet, ModalRunAnswersOkOrCancel) {
  struct Case {
    int button;
    INT_PTR result;
  };
  for (const Case& c : {Case{IDOK, 1}, Case{IDCANCEL, 0}}) {
    static int s_button;
    s_button = c.button;
    PROPSHEETHEADERA h = Header(0);
    h.pfnCallback = [](HWND sheet, UINT message, LPARAM) {
      if (message == PSCB_INITIALIZED) PostMessageA(sheet, WM_COMMAND, (WPARAM)s_button, 0);
      return 0;
    };
    EXPECT_EQ(PropertySheetA(&h), c.result) << c.button;
  }
  EXPECT_TRUE(IsWindowEnabled(host)) << "the owner is enabled again";
}

}  // namespace
