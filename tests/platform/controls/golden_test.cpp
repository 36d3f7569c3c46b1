// Golden images of each standard control in its states, each kind on a panel of its own.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/user/paint.h"
#include "platform/user/cursor.h"
#include "platform/user/scroll.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

// Builds a popup panel, puts child controls on it, brings them into fixed states by messages and
// compares the painted result with a stored picture by name. Panel has to run first, since Add
// parents its controls to panel_ and Expect takes the picture of that same window. States are set
// before Expect, which pumps pending work and then compares. The path test checks two labels
// against each other pixel by pixel instead.
class Golden : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ControlsRegisterClasses());
    HeadlessClockStart(0);  // no caret blinks while the pictures are taken
    // A class background given as a system colour index needs the + 1, so that index 0 doesn't
    // become a null brush.
    RegisterLoggingClass("GoldenPanel", 0, 0, 0, (HBRUSH)(COLOR_BTNFACE + 1));
  }
  void TearDown() override { HeadlessClockStop(); }

  HWND Panel(int width, int height) {
    panel_ = scope_.Add(CreateWindowExA(0, "GoldenPanel", "", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                        height, 0, 0, 0, nullptr));
    return panel_;
  }
  HWND Add(LPCSTR cls, LPCSTR text, DWORD style, int x, int y, int cx, int cy, int id = 0) {
    const HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, panel_,
                                   (HMENU)(UINT_PTR)id, 0, nullptr);
    // FALSE asks for no immediate redraw, as pixels are read only after PumpIdle.
    SendMessageA(w, WM_SETFONT, (WPARAM)DialogFont(), FALSE);
    return w;
  }
  void Expect(const char* name) {
    PumpIdle();
    // The comparison answers with a string, empty when the picture matches, so a mismatch prints
    // its text in the failure message.
    EXPECT_EQ(CompareWindowGolden(panel_, name), "");
  }

  WindowScope scope_;
  HWND panel_ = 0;
};

TEST_F(Golden, PushButtons) {
  Panel(300, 40);
  Add(WC_BUTTONA, "Normal", BS_PUSHBUTTON, 4, 8, 66, 24);
  Add(WC_BUTTONA, "Default", BS_DEFPUSHBUTTON, 76, 8, 66, 24);
  // BM_SETSTATE gives the pushed look alone; no mouse press or click is involved.
  SendMessageA(Add(WC_BUTTONA, "Pushed", BS_PUSHBUTTON, 148, 8, 66, 24), BM_SETSTATE, TRUE, 0);
  EnableWindow(Add(WC_BUTTONA, "&Disabled", BS_PUSHBUTTON, 220, 8, 76, 24), FALSE);
  Expect("push_buttons");
  // This button takes the same rectangle as Normal on the same panel, so the second picture also
  // holds the other three buttons.
  SetFocus(Add(WC_BUTTONA, "Focus", BS_DEFPUSHBUTTON, 4, 8, 66, 24));
  Expect("push_button_focus");
}

TEST_F(Golden, ChecksRadiosAndGroups) {
  Panel(260, 110);
  Add(WC_BUTTONA, "Group", BS_GROUPBOX, 4, 4, 252, 102);
  Add(WC_BUTTONA, "Unchecked", BS_AUTOCHECKBOX, 12, 22, 110, 16);
  SendMessageA(Add(WC_BUTTONA, "Checked", BS_AUTOCHECKBOX, 12, 42, 110, 16), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(Add(WC_BUTTONA, "Mixed", BS_AUTO3STATE, 12, 62, 110, 16), BM_SETCHECK, BST_INDETERMINATE, 0);
  const HWND off = Add(WC_BUTTONA, "Disabled", BS_AUTOCHECKBOX, 12, 82, 110, 16);
  SendMessageA(off, BM_SETCHECK, BST_CHECKED, 0);
  EnableWindow(off, FALSE);
  Add(WC_BUTTONA, "Radio", BS_AUTORADIOBUTTON, 132, 22, 110, 16);
  SendMessageA(Add(WC_BUTTONA, "Chosen", BS_AUTORADIOBUTTON, 132, 42, 110, 16), BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(Add(WC_BUTTONA, "Text left", BS_AUTOCHECKBOX | BS_LEFTTEXT, 132, 62, 110, 16),
               BM_SETCHECK, BST_CHECKED, 0);
  SetFocus(Add(WC_BUTTONA, "Focused", BS_AUTORADIOBUTTON, 132, 82, 110, 16));
  Expect("checks_radios_groups");
}

TEST_F(Golden, Statics) {
  Panel(260, 90);
  Add(WC_STATICA, "Left text that wraps onto a second line", SS_LEFT, 4, 4, 120, 30);
  Add(WC_STATICA, "Centred", SS_CENTER, 130, 4, 126, 14);
  Add(WC_STATICA, "&Right", SS_RIGHT, 130, 20, 126, 14);
  EnableWindow(Add(WC_STATICA, "Disabled", SS_LEFT, 4, 40, 120, 14), FALSE);
  Add(WC_STATICA, "", SS_ETCHEDFRAME, 130, 40, 60, 40);
  Add(WC_STATICA, "", SS_BLACKRECT, 200, 40, 20, 20);
  Add(WC_STATICA, "", SS_ETCHEDHORZ, 4, 60, 120, 2);
  // The icon comes by message, as the empty text names no icon resource for SS_ICON to load.
  SendMessageA(Add(WC_STATICA, "", SS_ICON, 224, 44, 32, 32), STM_SETICON,
               (WPARAM)LoadIconA(0, IDI_EXCLAMATION), 0);
  Expect("statics");
}

// A static with SS_PATHELLIPSIS keeps the whole path as its text and, when the path is wider
// than itself, shows its start, "..." and the part from its last separator on.
TEST_F(Golden, APathTooWideLosesItsMiddleOnScreenOnly) {
  // A path that fits, one cut in its middle, one whose last part alone is too wide, so that none
  // of its start is left, and one whose ampersand must be drawn as it is.
  const struct {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/ann/pictures", "/home/ann/pictures"},
      {"/home/ann/pictures/holidays/2026/the beach at dawn", "/home/ann/pi.../the beach at dawn"},
      {"/home/ann/a_folder_whose_name_alone_is_wider_than_the_label",
       ".../a_folder_whose_name_alone_is_wider_than_the_label"},
      {"/home/ann/R&D", "/home/ann/R&D"},
  };
  Panel(210, 40);
  for (const auto& c : cases) {
    // Both labels have the same left edge and size, the second 18 pixels lower, so row 4 + y of
    // one matches row 22 + y of the other. SS_LEFTNOWORDWRAP keeps the comparison text on one line
    // even where it is too wide.
    const HWND path = Add(WC_STATICA, c.path, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 4, 4, 200, 14);
    const HWND plain = Add(WC_STATICA, c.shown, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 4, 22, 200, 14);
    PumpIdle();
    const HDC dc = GetDC(panel_);
    int differ = 0;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 200; ++x) differ += GetPixel(dc, 4 + x, 4 + y) != GetPixel(dc, 4 + x, 22 + y);
    ReleaseDC(panel_, dc);
    EXPECT_EQ(differ, 0) << c.path;
    char text[128] = {};
    GetWindowTextA(path, text, sizeof text);
    EXPECT_STREQ(text, c.path);
    DestroyWindow(path);
    DestroyWindow(plain);
  }
}

TEST_F(Golden, Edits) {
  Panel(260, 130);
  Add(WC_EDITA, "", WS_BORDER | ES_AUTOHSCROLL, 4, 4, 120, 20);
  Add(WC_EDITA, "Some text", WS_BORDER | ES_AUTOHSCROLL, 130, 4, 126, 20);
  EnableWindow(Add(WC_EDITA, "Disabled", WS_BORDER | ES_AUTOHSCROLL, 4, 30, 120, 20), FALSE);
  Add(WC_EDITA, "Read only", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY, 130, 30, 126, 20);
  Add(WC_EDITA, "secret", WS_BORDER | ES_PASSWORD, 4, 56, 120, 20);
  const HWND multi = Add(WC_EDITA, "First line\r\nA second line that wraps at the edge",
                         WS_BORDER | ES_MULTILINE | WS_VSCROLL, 130, 56, 126, 70);
  (void)multi;
  const HWND selected = Add(WC_EDITA, "Selected part", WS_BORDER | ES_AUTOHSCROLL, 4, 100, 120, 20);
  // An edit without ES_NOHIDESEL shows its selection only with the focus. The range 0 to 8 covers
  // the word Selected and stops before the space.
  SetFocus(selected);
  SendMessageA(selected, EM_SETSEL, 0, 8);
  Expect("edits");
}

TEST_F(Golden, ListsAndCombos) {
  Panel(270, 120);
  const HWND list = Add(WC_LISTBOXA, "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 4, 120, 80);
  for (const char* item : {"One", "Two", "Three", "Four", "Five", "Six", "Seven"})
    SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)item);
  SendMessageA(list, LB_SETCURSEL, 1, 0);
  // The height of 100 includes the dropped list; the closed field is much lower, so boxes 30
  // pixels apart don't overlap.
  const HWND droplist = Add(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, 130, 4, 136, 100);
  for (const char* item : {"Red", "Green", "Blue"}) SendMessageA(droplist, CB_ADDSTRING, 0, (LPARAM)item);
  SendMessageA(droplist, CB_SETCURSEL, 2, 0);
  SetFocus(droplist);
  const HWND dropdown = Add(WC_COMBOBOXA, "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 130, 34, 136, 100);
  SetWindowTextA(dropdown, "Typed");
  EnableWindow(Add(WC_COMBOBOXA, "", CBS_DROPDOWNLIST, 130, 64, 136, 100), FALSE);
  Expect("lists_combos");
}

TEST_F(Golden, ScrollBars) {
  Panel(200, 120);
  const HWND h = Add(WC_SCROLLBARA, "", SBS_HORZ, 4, 4, 150, 16);
  // The range 0 to 99 with a page of 20 allows positions up to 99 - 20 + 1 = 80, so 40 puts the
  // thumb in the middle of its track.
  SCROLLINFO si = {sizeof si, SIF_ALL, 0, 99, 20, 40, 0};
  SetScrollInfo(h, SB_CTL, &si, TRUE);
  const HWND v = Add(WC_SCROLLBARA, "", SBS_VERT, 170, 4, 16, 110);
  // Position 99 can stand only with the page at 0; a page of 20 would hold it to 80. The thumb
  // then has its fixed size, at the end of the track.
  si.nPage = 0;
  si.nPos = 99;
  SetScrollInfo(v, SB_CTL, &si, TRUE);
  EnableWindow(Add(WC_SCROLLBARA, "", SBS_HORZ, 4, 30, 150, 16), FALSE);
  const HWND arrows = Add(WC_SCROLLBARA, "", SBS_HORZ, 4, 56, 150, 16);
  SetScrollInfo(arrows, SB_CTL, &si, TRUE);
  // Greys the right arrow alone, whereas the bar above it is disabled as a whole.
  EnableScrollBar(arrows, SB_CTL, ESB_DISABLE_RTDN);
  Expect("scroll_bars");
}

}  // namespace
