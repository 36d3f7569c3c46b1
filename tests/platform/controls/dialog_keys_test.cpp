// A dialog from a template of standard controls, driven by injected keys: the tab order, the
// default button, Esc, arrow keys in a group of radio buttons, mnemonics and the texts that are
// none, Enter on combo boxes with their lists open and closed, and the focus entering a group
// of radio buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/timer.h"
#include "tests/platform/controls/controls_fixture.h"
#include "tests/platform/user/key_steps.h"
#include "tests/platform/user/script_module.h"

namespace {

constexpr char SCRIPT[] = R"(
dialog 300 {
  rect 0 0 200 100
  style 0x80C80080
  caption "Keys"
  font 8 "DejaVu Sans"
  control 15 "Static" "&Keep" rect 8 60 80 8 style 0x50000080
  control 10 "Edit" "" rect 8 8 80 12 style 0x50810080
  control 11 "Edit" "" rect 8 24 80 12 style 0x50810080
  control 12 "Button" "&Keep" rect 8 40 60 10 style 0x50010003
  control 13 "Button" "&Left" rect 100 8 50 10 style 0x50030009
  control 14 "Button" "&Right" rect 100 20 50 10 style 0x50000009
  control 1 "Button" "OK" rect 40 80 50 14 style 0x50010001
  control 2 "Button" "Cancel" rect 100 80 50 14 style 0x50010000
}
dialog 301 {
  rect 0 0 200 100
  style 0x80C80080
  caption "Combos"
  font 8 "DejaVu Sans"
  control 20 "ComboBox" "" rect 8 8 80 60 style 0x50210003
  control 21 "ComboBox" "" rect 100 8 80 60 style 0x50210002
  control 1 "Button" "OK" rect 40 80 50 14 style 0x50010001
  control 2 "Button" "Cancel" rect 100 80 50 14 style 0x50010000
}
dialog 302 {
  rect 0 0 200 100
  style 0x80C80080
  caption "Radios"
  font 8 "DejaVu Sans"
  control 31 "Button" "&First" rect 8 8 60 10 style 0x50030009
  control 32 "Button" "&Second" rect 8 20 60 10 style 0x50000009
  control 33 "Button" "&Third" rect 8 32 60 10 style 0x50000009
  control 34 "Edit" "" rect 8 48 80 12 style 0x50830080
  control 1 "Button" "OK" rect 40 80 50 14 style 0x50030001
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

// A mnemonic is the key of a button or of a label that shows it underlined: not of an edit's
// text, nor of a label (15, "&Keep") that shows its '&' as it is.
TEST_F(DialogKeys, MnemonicsAreThoseButtonsAndLabelsShow) {
  const INT_PTR result = Run([](HWND dialog) {
    SetDlgItemTextA(dialog, 10, "&Right");
    SetFocus(GetDlgItem(dialog, 13));
    Alt('R')(dialog);  // &Right, checked
    Alt('K')(dialog);  // &Keep, checked
    HeadlessPress(VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(g_results.right, (UINT)BST_CHECKED);
  EXPECT_EQ(g_results.keep, (UINT)BST_CHECKED);
}

// The combo dialog: which combo box the keys go to, whether its list is dropped down first,
// and what the dialog saw when OK was pressed or, when it was not, once the keys were taken.
struct ComboRun {
  int combo = 0;
  bool open = false;
  bool droppedAtEnd = true;
  int selected = -1;
  std::string text;
};
ComboRun g_combo;

constexpr UINT_PTR KEYS_TAKEN = 7;

void NoteCombo(HWND dialog) {
  const HWND combo = GetDlgItem(dialog, g_combo.combo);
  g_combo.droppedAtEnd = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  g_combo.selected = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
  char text[32] = "";
  GetWindowTextA(combo, text, sizeof text);
  g_combo.text = text;
}

INT_PTR CombosProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      for (int id : {20, 21}) {
        for (const char* item : {"one", "two", "three"}) SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, (LPARAM)item);
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, 0, 0);
      }
      PostMessageA(dialog, WM_APP, 0, 0);
      return TRUE;
    case WM_APP: {
      const HWND combo = GetDlgItem(dialog, g_combo.combo);
      SetFocus(combo);
      if (g_combo.open) SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
      HeadlessPress(VK_DOWN);
      HeadlessPress(VK_RETURN);
      // A timer comes when no input waits: the keys have all been taken by then.
      SetTimer(dialog, KEYS_TAKEN, 0, nullptr);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam != KEYS_TAKEN) return FALSE;
      KillTimer(dialog, KEYS_TAKEN);
      NoteCombo(dialog);
      EndDialog(dialog, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      NoteCombo(dialog);
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

// Enter on a closed drop-down list or drop-down combo box presses the default button; on an
// open list it closes the list with the item chosen and the dialog stays.
TEST_F(DialogKeys, EnterOnAComboBoxClosesItsOpenListOrPressesTheDefaultButton) {
  struct Case {
    int combo;
    bool open;
    INT_PTR result;
  };
  const Case cases[] = {{20, false, IDOK}, {20, true, 0}, {21, false, IDOK}, {21, true, 0}};
  for (const Case& c : cases) {
    g_combo = ComboRun();
    g_combo.combo = c.combo;
    g_combo.open = c.open;
    EXPECT_EQ(DialogBoxParamA(module_.handle(), MAKEINTRESOURCEA(301), 0, CombosProc, 0), c.result)
        << c.combo << " " << c.open;
    EXPECT_FALSE(g_combo.droppedAtEnd) << c.combo << " " << c.open;
    EXPECT_EQ(g_combo.selected, 1) << c.combo << " " << c.open;
    EXPECT_EQ(g_combo.text, "two") << c.combo << " " << c.open;
  }
}

// The radio dialog: the control focused before the keys (0: the dialog's own choice), the
// keys, and the focus and the checked button once the keys were taken.
struct RadioRun {
  int start = 0;
  std::function<void()> keys;
  int focus = 0, checked = 0;
};
RadioRun g_radio;

INT_PTR RadiosProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CheckRadioButton(dialog, 31, 33, 32);
      PostMessageA(dialog, WM_APP, 0, 0);
      return TRUE;
    case WM_APP:
      if (g_radio.start) SetFocus(GetDlgItem(dialog, g_radio.start));
      g_radio.keys();
      SetTimer(dialog, KEYS_TAKEN, 0, nullptr);
      return TRUE;
    case WM_TIMER:
      if (wParam != KEYS_TAKEN) return FALSE;
      KillTimer(dialog, KEYS_TAKEN);
      g_radio.focus = GetDlgCtrlID(GetFocus());
      for (int id = 31; id <= 33; ++id)
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) g_radio.checked = id;
      EndDialog(dialog, 0);
      return TRUE;
    default: return FALSE;
  }
}

void ShiftTab() {
  HeadlessKey(VK_SHIFT, true);
  HeadlessPress(VK_TAB);
  HeadlessKey(VK_SHIFT, false);
}

// The focus that enters a group of radio buttons, by Tab, by Shift+Tab or as the dialog opens,
// goes to the checked button, though the first one holds the tab stop; the next Tab or Shift+Tab
// leaves the group, and the arrows move within it, checking the button they reach.
TEST_F(DialogKeys, TheFocusEnteringARadioGroupGoesToItsCheckedButton) {
  struct Case {
    const char* what;
    int start;
    std::function<void()> keys;
    int focus, checked;
  };
  const Case cases[] = {
      {"the dialog opens", 0, [] {}, 32, 32},
      {"Tab into the group", 1, [] { HeadlessPress(VK_TAB); }, 32, 32},
      {"Shift+Tab into the group", 34, ShiftTab, 32, 32},
      {"Tab out of the group", 32, [] { HeadlessPress(VK_TAB); }, 34, 32},
      {"Shift+Tab out of the group", 32, ShiftTab, 1, 32},
      {"Down", 32, [] { HeadlessPress(VK_DOWN); }, 33, 33},
      {"Up", 32, [] { HeadlessPress(VK_UP); }, 31, 31},
      {"Down past the last button", 33, [] { HeadlessPress(VK_DOWN); }, 31, 31},
      {"back into the group after the check moved", 34,
       [] {
         ShiftTab();
         HeadlessPress(VK_DOWN);
         HeadlessPress(VK_TAB);
         ShiftTab();
       },
       33, 33},
  };
  for (const Case& c : cases) {
    g_radio = RadioRun();
    g_radio.start = c.start;
    g_radio.keys = c.keys;
    DialogBoxParamA(module_.handle(), MAKEINTRESOURCEA(302), 0, RadiosProc, 0);
    EXPECT_EQ(g_radio.focus, c.focus) << c.what;
    EXPECT_EQ(g_radio.checked, c.checked) << c.what;
  }
}

}  // namespace
