// The plain dialogs' helpers over real controls on the headless screen: dialogs that cannot run,
// placing a window over its parent, numbers in kilobytes, combo boxes of string ids, and the
// font face and size lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/res_module.h"
#include "platform/controls/controls.h"
#include "platform/gdi/font.h"
#include "platform/user/dialog.h"
#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"
#include "ui/options/app_globals.h"
#include "ui/options/combo_ids.h"
#include "ui/options/dialog_helpers.h"
#include "ui/options/font_lists.h"

namespace {

class DialogHelpers : public ControlHost {
 protected:
  // The module is swapped after the base set up and put back before the base is torn down, so that
  // the helpers find the strings below only during a test.
  void SetUp() override {
    ControlHost::SetUp();
    previous_ = g_resModule;
    g_resModule = module_.handle();
  }
  void TearDown() override {
    g_resModule = previous_;
    ControlHost::TearDown();
  }
  HMODULE previous_ = 0;
  // The ids are chosen for the combo test: 100 and 102 share a text, and 103 has 42 characters,
  // more than the lookup handles.
  ScriptModule module_{
      "strings {\n 100 \"Alpha\"\n 101 \"Beta\"\n 102 \"Alpha\"\n"
      " 103 \"A text of more than thirty-nine characters\"\n}\n"};
};

// Ends with 7, so that a dialog that did run could not be mistaken for the 0 of one that did not.
INT_PTR CALLBACK EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) EndDialog(dialog, 7);
  return FALSE;
}

TEST_F(DialogHelpers, DialogsThatCannotRunGiveZero) {
  EXPECT_EQ(RunDialog(100, host, nullptr, 5), 0);
  EXPECT_EQ(RunDialogPlain(100, host, nullptr), 0);
  EXPECT_EQ(RunDialog(54321, host, EndAtOnce, 0), 0) << "no such template";
}

TEST_F(DialogHelpers, NumbersInKilobytes) {
  const HWND item = Make("Static", "", 0, 0, 0, 80, 12, 200);
  // The last argument picks the suffix: 0 gives "KB" and 1 gives "K".
  DlgSetItemNumber(host, 200, 1536, 0);
  char text[32];
  GetWindowTextA(item, text, sizeof text);
  EXPECT_STREQ(text, "1536 KB");
  DlgSetItemNumber(host, 200, 12, 1);
  GetWindowTextA(item, text, sizeof text);
  EXPECT_STREQ(text, "12 K");
  // Sizes past 31 bits, as a thousand frames of a large image take.
  DlgSetItemNumber(host, 200, 3515625000, 0);
  GetWindowTextA(item, text, sizeof text);
  EXPECT_STREQ(text, "3515625000 KB");
}

TEST_F(DialogHelpers, ComboOfStringIds) {
  const HWND combo = Make("ComboBox", "", CBS_DROPDOWNLIST, 0, 0, 200, 80, 201);
  // Fills in ids 100 to 103, one row each in that order, and selects the row of the last argument,
  // 102.
  ComboFillIds(host, 201, 100, 103, 102);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
  // Two ids with one text: the lower.
  EXPECT_EQ(ComboGetSelectedId(host, 201, 100, 103), 100u);
  SendMessageA(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(ComboGetSelectedId(host, 201, 100, 103), 101u);
  SendMessageA(combo, CB_SETCURSEL, 3, 0);
  EXPECT_EQ(ComboGetSelectedId(host, 201, 100, 103), 0u) << "over 39 characters";
  EXPECT_EQ(ComboGetSelectedId(host, 201, 101, 101), 0u) << "no id of the range";
  // There is no control 999, which gives the same 0 as a text that is not found.
  EXPECT_EQ(ComboGetSelectedId(host, 999, 100, 103), 0u);
}

TEST_F(DialogHelpers, WindowsOverTheirParent) {
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const LONG base = GetDialogBaseUnits();
  // The offset is 16 dialog units each way. A horizontal unit is a quarter of the base width and a
  // vertical one an eighth of the base height.
  const int dluX16 = 16 * LOWORD(base) / 4, dluY16 = 16 * HIWORD(base) / 8;
  struct Case {
    const char* what;
    RECT parent;
    int w, h;
    POINT at;
  };
  // In the first case the parent is 400 by 400, so the window lands at 100 + (400 - 200) / 2 = 200
  // across and 50 + (400 - 100) / 2 = 200 down. The third parent is too small to centre on and too
  // near the right edge for the corner offset, so the screen's centre is used.
  const Case cases[] = {
      {"centred on a larger parent", {100, 50, 500, 450}, 200, 100, {200, 200}},
      {"inside the corner of a smaller one", {100, 50, 300, 150}, 300, 200,
       {100 + dluX16, 50 + dluY16}},
      {"on the screen where the corner would cross its edge",
       {screenW - 120, 40, screenW - 20, 140},
       300, 200, {(screenW - 300) / 2, (screenH - 200) / 2}},
  };
  for (const Case& c : cases) {
    SetWindowPos(host, 0, c.parent.left, c.parent.top, c.parent.right - c.parent.left,
                 c.parent.bottom - c.parent.top, SWP_NOZORDER);
    // Starts at (0, 0), which is none of the expected places, so a call that moved nothing would
    // fail.
    const HWND window = scope.Add(CreateWindowExA(0, "ControlHost", "", WS_POPUP, 0, 0, c.w, c.h,
                                                  host, 0, 0, nullptr));
    CenterWindowOnParent(window);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, c.at.x) << c.what;
    EXPECT_EQ(r.top, c.at.y) << c.what;
    EXPECT_EQ(r.right - r.left, c.w) << c.what;
    DestroyWindow(window);
  }
}

TEST_F(DialogHelpers, FontSizes) {
  // In all the font helpers the flag is 1 for a combo box and 0 for a list box, as the messages of
  // the two differ.
  const HWND combo = Make("ComboBox", "", CBS_DROPDOWN, 0, 0, 80, 120, 202);
  EXPECT_EQ(FontFillSizeList(combo, 1), 15);
  EXPECT_EQ(FontGetSize(combo, 1), 6);
  struct Typed {
    const char* text;
    int size;
  };
  // Typed sizes are held between 4 and 1024; a text without a number gives 6, the same as the
  // first row.
  for (const Typed& t : {Typed{"2", 4}, Typed{"5000", 1024}, Typed{"13", 13}, Typed{"", 6},
                         Typed{"abc", 6}}) {
    // Without a selected row the size can only come from the typed text.
    SendMessageA(combo, CB_SETCURSEL, WPARAM(-1), 0);
    SetWindowTextA(combo, t.text);
    EXPECT_EQ(FontGetSize(combo, 1), t.size) << t.text;
  }
  EXPECT_EQ(FontSelectSize(combo, 1, 24), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 10);
  EXPECT_EQ(FontGetSize(combo, 1), 24);
  // Gives 1 here too, although 13 has no row: the size goes into the edit field and the selection
  // is dropped.
  EXPECT_EQ(FontSelectSize(combo, 1, 13), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "no row for a size not listed";
  char text[16];
  GetWindowTextA(combo, text, sizeof text);
  EXPECT_STREQ(text, "13");
  const HWND list = Make("ListBox", "", 0, 100, 0, 80, 120, 203);
  EXPECT_EQ(FontFillSizeList(list, 0), 15);
  EXPECT_EQ(ListSetSelection(list, 0, 3), 1);
  EXPECT_EQ(FontGetSize(list, 0), 10);
  // Returns the row and copies its text; with no row it gives -1 and empties the buffer.
  EXPECT_EQ(FontGetSelectedText(list, 0, text), 3);
  EXPECT_STREQ(text, "10");
  SendMessageA(list, LB_SETCURSEL, WPARAM(-1), 0);
  EXPECT_EQ(FontGetSize(list, 0), 6);
  EXPECT_EQ(FontGetSelectedText(list, 0, text), -1);
  EXPECT_STREQ(text, "");
}

TEST_F(DialogHelpers, FontFacesAndDefault) {
  const HWND list = Make("ListBox", "", 0, 0, 0, 160, 200, 204);
  const int faces = FontFillFaceList(list, 0);
  ASSERT_GT(faces, 0);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), faces);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
  // Looks for the smallest name in byte order, which need not be the first row, since a list box
  // may sort by other rules.
  std::string first;
  for (int i = 0; i < faces; ++i) {
    char face[LF_FACESIZE + 1] = {};
    SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(face));
    // Names that begin with '@' are the faces for vertical writing, which the list leaves out.
    EXPECT_NE(face[0], '@');
    if (first.empty() || std::strcmp(face, first.c_str()) < 0) first = face;
  }
  LOGFONTA font = {};
  // Weight and slant start with other values to show that the default resets them.
  font.lfWeight = 700;
  font.lfItalic = 1;
  FontDefaultLogFont(&font);
  EXPECT_EQ(first, font.lfFaceName);
  EXPECT_EQ(font.lfHeight, 6);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(FontFaceIndex(&font), 0);

  // A chosen face: completed from the screen's faces, and its row among them in byte order.
  LOGFONTA chosen = {};
  // The last row makes it likely that the index is not 0, so a constant result would be noticed.
  ASSERT_EQ(ListSetSelection(list, 0, faces - 1), 1);
  FontFromSelection(list, 0, &chosen);
  char face[LF_FACESIZE + 1] = {};
  SendMessageA(list, LB_GETTEXT, WPARAM(faces - 1), LPARAM(face));
  EXPECT_STREQ(chosen.lfFaceName, face);
  EXPECT_NE(chosen.lfHeight, 0);
  int before = 0;
  for (int i = 0; i < faces; ++i) {
    char other[LF_FACESIZE + 1] = {};
    SendMessageA(list, LB_GETTEXT, WPARAM(i), LPARAM(other));
    // Counts the faces that come before the chosen one in byte order, which is its index whatever
    // order the rows have.
    before += std::strcmp(other, face) < 0;
  }
  EXPECT_EQ(FontFaceIndex(&chosen), before);
}

}  // namespace
