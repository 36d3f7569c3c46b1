// Dialogs: data exchange of text, numbers, radio groups and check boxes; validation that
// shows its box, puts the focus back on the field and makes UpdateData answer FALSE; the modal
// loop with its disabled owner, active again when the dialog ends, and over a frame the
// windows the frame owns disabled with it and the focus given back to the frame's window that
// had it; Enter and Esc.
#include <gtest/gtest.h>

#include <functional>

#include "framework/core/module_state.h"
#include "framework/doc/frame.h"
#include "framework/wnd/controls.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/dialog.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "tests/framework/framework_fixture.h"

namespace {

constexpr char SCRIPT[] = R"(
dialog 400 {
  rect 0 0 200 120
  caption "Exchange"
  font 8 "DejaVu Sans"
  control 10 "Edit" "" rect 8 8 60 12 style 0x50810080
  control 11 "Edit" "" rect 8 24 60 12 style 0x50810080
  control 12 "Edit" "" rect 8 38 60 12 style 0x50810080
  control 20 "Button" "&One" rect 100 8 50 10 style 0x50030009
  control 21 "Button" "&Two" rect 100 20 50 10 style 0x50000009
  control 22 "Button" "T&hree" rect 100 32 50 10 style 0x50000009
  control 30 "Button" "&Check" rect 8 50 60 10 style 0x50030003
  control 40 "ComboBox" "" rect 100 50 60 60 style 0x50210003
  control 50 "ListBox" "" rect 8 64 60 24 style 0x50A10001
  control 1 "Button" "OK" rect 40 90 50 14 style 0x50010001
  control 2 "Button" "Cancel" rect 100 90 50 14 style 0x50010000
}
)";

class CExchangeDlg : public CDialog {
 public:
  explicit CExchangeDlg(CWnd* parent = nullptr) : CDialog(400, parent) {}

  int number = 0;
  double real = 0;
  CString name;
  int choice = 0;
  int check = 0;
  CString fruit;
  int colour = 0;
  CEdit realEdit;  // subclassed by the first exchange

 protected:
  BOOL OnInitDialog() override {
    for (const char* f : {"apple", "pear"})
      SendDlgItemMessageA(m_hWnd, 40, CB_ADDSTRING, 0, (LPARAM)f);
    for (const char* c : {"red", "green", "blue"})
      SendDlgItemMessageA(m_hWnd, 50, LB_ADDSTRING, 0, (LPARAM)c);
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 10, number);
    DDV_MinMaxInt(pDX, number, 1, 10);
    DDX_Control(pDX, 11, realEdit);
    DDX_Text(pDX, 11, real);
    DDV_MinMaxDouble(pDX, real, -1, 100);
    DDX_Text(pDX, 12, name);
    DDV_MaxChars(pDX, name, 5);
    DDX_Radio(pDX, 20, choice);
    DDX_Check(pDX, 30, check);
    DDX_CBString(pDX, 40, fruit);
    DDX_LBIndex(pDX, 50, colour);
  }
};

class Dialogs : public FrameworkTest {
 protected:
  Dialogs() : FrameworkTest(SCRIPT) {}
};

std::string ItemText(HWND dialog, int id) {
  char text[64];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST_F(Dialogs, DataRoundTripsThroughTheControls) {
  CExchangeDlg dlg;
  dlg.number = 7;
  dlg.real = 2.5;
  dlg.choice = 2;
  dlg.check = 1;
  dlg.fruit = "pear";
  dlg.name = "Ann";
  dlg.colour = 2;
  ASSERT_TRUE(dlg.Create(400));
  const HWND h = dlg.m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(GetDlgItem(h, 11)), &dlg.realEdit);
  EXPECT_EQ(ItemText(h, 10), "7");
  EXPECT_EQ(ItemText(h, 11), "2.5");
  EXPECT_EQ(ItemText(h, 12), "Ann");
  EXPECT_EQ(dlg.realEdit.GetLimitText(), 30000u);
  EXPECT_EQ(SendDlgItemMessageA(h, 12, EM_GETLIMITTEXT, 0, 0), 5)
      << "the length check limits the edit";
  EXPECT_EQ(SendDlgItemMessageA(h, 50, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(IsDlgButtonChecked(h, 22), (UINT)BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(h, 20), (UINT)BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(h, 30), (UINT)BST_CHECKED);
  EXPECT_EQ(SendDlgItemMessageA(h, 40, CB_GETCURSEL, 0, 0), 1);

  SetDlgItemTextA(h, 10, " 3 ");
  SetDlgItemTextA(h, 11, "-0.125");
  CheckRadioButton(h, 20, 22, 21);
  CheckDlgButton(h, 30, BST_UNCHECKED);
  SendDlgItemMessageA(h, 40, CB_SETCURSEL, 0, 0);
  SendDlgItemMessageA(h, 50, LB_SETCURSEL, 0, 0);
  SetDlgItemTextA(h, 12, "Bo");
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.number, 3);
  EXPECT_DOUBLE_EQ(dlg.real, -0.125);
  EXPECT_EQ(dlg.choice, 1);
  EXPECT_EQ(dlg.check, 0);
  EXPECT_EQ(dlg.fruit, CString("apple"));
  EXPECT_EQ(dlg.colour, 0);
  EXPECT_EQ(dlg.name, CString("Bo"));
  EXPECT_TRUE(app_->boxes.empty());

  // No radio button checked reads as -1.
  CheckDlgButton(h, 21, BST_UNCHECKED);
  EXPECT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.choice, -1);
}

TEST_F(Dialogs, AFieldThatFailsShowsItsBoxAndKeepsTheFocus) {
  struct Case {
    int field;
    const char* text;
    const char* box;
  };
  constexpr char INTEGER[] = "Please enter an integer.";
  constexpr char NUMBER[] = "Please enter a number.";
  const Case cases[] = {
      {10, "11", "Please enter an integer between 1 and 10."},
      {10, "0", "Please enter an integer between 1 and 10."},
      {10, "abc", INTEGER},
      {10, "99999999999", INTEGER},  // more than an int holds
      {10, "4x", INTEGER},
      {10, "", INTEGER},
      {11, "150", "Please enter a number between -1 and 100."},
      {11, "1e999", NUMBER},  // more than a double holds
      {11, "x1", NUMBER},
      {12, "abcdef", "Please enter no more than 5 characters."},
  };
  CExchangeDlg dlg;
  dlg.number = 5;
  ASSERT_TRUE(dlg.Create(400));
  for (const Case& c : cases) {
    app_->boxes.clear();
    dlg.number = 5;
    SetDlgItemTextA(dlg.m_hWnd, 10, "5");
    SetDlgItemTextA(dlg.m_hWnd, 11, "1");
    SendDlgItemMessageA(dlg.m_hWnd, 12, EM_LIMITTEXT, 0, 0);
    const HWND edit = GetDlgItem(dlg.m_hWnd, c.field);
    SetWindowTextA(edit, c.text);
    SetFocus(GetDlgItem(dlg.m_hWnd, 30));
    EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
    ASSERT_EQ(app_->boxes.size(), 1u) << c.text;
    EXPECT_EQ(app_->boxes[0], c.box) << c.text;
    EXPECT_TRUE(app_->boxTypes[0] & MB_ICONEXCLAMATION);
    EXPECT_EQ(GetFocus(), edit) << c.text;
    DWORD start = 1, end = 0;
    SendMessageA(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, (DWORD)std::string(c.text).size()) << "the text is selected";
    // Text that is no integer leaves the member alone; a range check sees the value saved.
    if (app_->boxes[0] == INTEGER) {
      EXPECT_EQ(dlg.number, 5) << c.text;
    }
  }
}

// Runs `step` from a timer that the dialog's own loop serves.
std::function<void()> g_step;
void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  g_step();
}

TEST_F(Dialogs, ModalLoopDisablesTheOwnerAndEscapeCancels) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, 0));
  CExchangeDlg dlg(&owner);
  dlg.number = 2;
  bool ownerDisabled = false;
  g_step = [&] {
    ownerDisabled = !owner.IsWindowEnabled();
    // Enter with a bad field: the box, and the dialog stays; then Esc.
    SetDlgItemTextA(dlg.m_hWnd, 10, "abc");
    HeadlessPress(VK_RETURN);
    HeadlessPress(VK_ESCAPE);
  };
  SetTimer(0, 0, 10, RunStep);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(app_->boxes, std::vector<std::string>{"Please enter an integer."});
  EXPECT_EQ(dlg.m_hWnd, 0u);
  EXPECT_EQ(dlg.number, 2);

  // Enter with good fields ends with IDOK and the data saved.
  g_step = [&] {
    SetDlgItemTextA(dlg.m_hWnd, 10, "9");
    HeadlessPress(VK_RETURN);
  };
  SetTimer(0, 0, 10, RunStep);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.number, 9);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(GetActiveWindow(), owner.m_hWnd) << "the owner is active again";
  EXPECT_EQ(GetFocus(), owner.m_hWnd);
}

// A modal dialog over a frame (a framework dialog, a dialog box of its own procedure, a message
// box) holds off the windows the frame owns too (floating bars, panels, and the windows they
// own), so that only the dialog takes input; one that was disabled before stays disabled after.
// The window of the frame that had the focus has it again when the dialog ends.
TEST_F(Dialogs, AModalDialogOverAFrameDisablesTheWindowsTheFrameOwns) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(
      frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
  CWnd panel, inner, idle, stranger, view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_CHILD | WS_VISIBLE, 0, 0, 100, 80,
                            frame->m_hWnd, 0));
  ASSERT_TRUE(panel.CreateEx(0, nullptr, "panel", WS_POPUP | WS_VISIBLE, 10, 10, 80, 60,
                             frame->m_hWnd, 0));
  ASSERT_TRUE(inner.CreateEx(0, nullptr, "inner", WS_POPUP | WS_VISIBLE, 20, 20, 40, 30,
                             panel.m_hWnd, 0));
  ASSERT_TRUE(idle.CreateEx(0, nullptr, "idle", WS_POPUP | WS_DISABLED, 30, 30, 40, 30,
                            frame->m_hWnd, 0));
  ASSERT_TRUE(stranger.CreateEx(0, nullptr, "stranger", WS_POPUP | WS_VISIBLE, 200, 10, 40, 30,
                                0, 0));
  const HWND owner = frame->m_hWnd;
  const struct {
    const char* what;
    std::function<void()> run;
  } kinds[] = {
      {"a framework dialog", [frame] { CExchangeDlg(frame).DoModal(); }},
      {"a dialog box", [owner] {
         DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(400), owner,
                         [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
                           if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
                             EndDialog(dialog, IDCANCEL);
                           return message == WM_INITDIALOG;
                         },
                         0);
       }},
      {"a message box", [owner] { MessageBoxA(owner, "text", "caption", MB_OKCANCEL); }},
  };
  for (const auto& kind : kinds) {
    bool held = false, dialogTakesInput = false, strangerFree = false;
    g_step = [&] {
      const HWND dialog = GetActiveWindow();
      held = !panel.IsWindowEnabled() && !inner.IsWindowEnabled() && !idle.IsWindowEnabled();
      dialogTakesInput = dialog != owner && IsWindowEnabled(dialog);
      strangerFree = stranger.IsWindowEnabled();
      HeadlessPress(VK_ESCAPE);
    };
    view.SetFocus();
    SetTimer(0, 0, 10, RunStep);
    kind.run();
    EXPECT_EQ(GetFocus(), view.m_hWnd) << kind.what;
    EXPECT_TRUE(held) << kind.what;
    EXPECT_TRUE(dialogTakesInput) << kind.what;
    EXPECT_TRUE(strangerFree) << kind.what << ": a window the frame does not own is not held";
    EXPECT_TRUE(panel.IsWindowEnabled()) << kind.what;
    EXPECT_TRUE(inner.IsWindowEnabled()) << kind.what;
    EXPECT_FALSE(idle.IsWindowEnabled()) << kind.what;
  }
  for (CWnd* w : {&inner, &panel, &idle, &stranger, &view}) w->DestroyWindow();
  frame->DestroyWindow();
}

TEST_F(Dialogs, AMissingTemplateGivesMinusOne) {
  CDialog dlg(499);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(dlg.Create(499));
}

}  // namespace
