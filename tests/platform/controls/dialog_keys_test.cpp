// A dialog from a template of standard controls, driven by injected keys: the tab order, the
// default button, Esc, arrow keys in a group of radio buttons and mnemonics.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/script_module.h"

namespace {

constexpr char SCRIPT[] = R"(
dialog 300 {
  rect 0 0 200 100
  style 0x80C80080
  caption "Keys"
  font 8 "DejaVu Sans"
  control 10 "Edit" "" rect 8 8 80 12 style 0x50810080
  control 11 "Edit" "" rect 8 24 80 12 style 0x50810080
  control 12 "Button" "&Keep" rect 8 40 60 10 style 0x50010003
  control 13 "Button" "&Left" rect 100 8 50 10 style 0x50030009
  control 14 "Button" "&Right" rect 100 20 50 10 style 0x50000009
  control 1 "Button" "OK" rect 40 80 50 14 style 0x50010001
  control 2 "Button" "Cancel" rect 100 80 50 14 style 0x50010000
}
)";

struct Results {
  std::string first, second;
  UINT keep = 0, left = 0, right = 0;
  int focusAtStart = 0;  // the control id
};

Results g_results;
std::function<void(HWND)> g_script;  // injects the keys once the dialog runs

INT_PTR KeysProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, 13, 14, 13);
      PostMessageA(dialog, WM_APP, 0, 0);
      return TRUE;
    case WM_APP:
      g_results.focusAtStart = GetDlgCtrlID(GetFocus());
      g_script(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        char text[64];
        GetDlgItemTextA(dialog, 10, text, sizeof text);
        g_results.first = text;
        GetDlgItemTextA(dialog, 11, text, sizeof text);
        g_results.second = text;
        g_results.keep = IsDlgButtonChecked(dialog, 12);
        g_results.left = IsDlgButtonChecked(dialog, 13);
        g_results.right = IsDlgButtonChecked(dialog, 14);
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

class DialogKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ControlsRegisterClasses()); }
  INT_PTR Run(std::function<void(HWND)> script) {
    g_results = Results();
    g_script = std::move(script);
    return DialogBoxParamA(module_.handle(), MAKEINTRESOURCEA(300), 0, KeysProc, 0);
  }
  ScriptModule module_{SCRIPT};
};

TEST_F(DialogKeys, TabOrderAndDefaultButton) {
  const INT_PTR result = Run([](HWND) {
    HeadlessType("ab");
    HeadlessPress(VK_TAB);
    HeadlessType("cd");
    HeadlessPress(VK_TAB);    // the check box
    HeadlessPress(VK_SPACE);  // checks it
    HeadlessPress(VK_RETURN);  // the default button, though the focus is on the check box
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(g_results.focusAtStart, 10) << "the first tab stop has the focus";
  EXPECT_EQ(g_results.first, "ab");
  EXPECT_EQ(g_results.second, "cd");
  EXPECT_EQ(g_results.keep, (UINT)BST_CHECKED);
}

TEST_F(DialogKeys, ShiftTabGoesBackAndTabSelectsTheEditsText) {
  const INT_PTR result = Run([](HWND) {
    HeadlessType("xyz");
    HeadlessPress(VK_TAB);
    HeadlessKey(VK_SHIFT, true);
    HeadlessPress(VK_TAB);  // back to the first edit, its text selected
    HeadlessKey(VK_SHIFT, false);
    HeadlessType("q");  // replaces the selection
    HeadlessPress(VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(g_results.first, "q");
}

TEST_F(DialogKeys, EscapeCancelsAndArrowsMoveInTheRadioGroup) {
  const INT_PTR result = Run([](HWND dialog) {
    SetFocus(GetDlgItem(dialog, 13));
    HeadlessPress(VK_DOWN);  // the next radio button of the group, checked
    HeadlessPress(VK_ESCAPE);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(g_results.left, (UINT)BST_UNCHECKED);
  EXPECT_EQ(g_results.right, (UINT)BST_CHECKED);
}

TEST_F(DialogKeys, MnemonicPressesItsButton) {
  const INT_PTR result = Run([](HWND dialog) {
    SetFocus(GetDlgItem(dialog, 12));  // a control that does not want characters
    HeadlessType("k");                 // &Keep
    HeadlessPress(VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(g_results.keep, (UINT)BST_CHECKED);
}

}  // namespace
