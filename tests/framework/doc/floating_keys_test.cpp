// The main frame's keys while a window of its own that the frame owns (a floating palette, a
// modeless dialog) has the keyboard: its accelerators act, the window's own controls keep the
// keys they take, and the menu keys open the owner's menu bar.
#include <gtest/gtest.h>

#include "framework/bars/mini_frame.h"
#include "framework/wnd/dialog.h"
#include "platform/backend/headless/headless.h"
#include "tests/framework/doc/doc_fixture.h"

namespace {

constexpr UINT FLOATING_ID = 600, EDIT_ID = 10, BUTTON_ID = 11;

constexpr char FLOATING_SCRIPT[] = R"(
dialog 600 {
  rect 0 0 120 60
  style 0x80C00000
  caption "Floating"
  font 8 "DejaVu Sans"
  control 10 "Edit" "" rect 8 8 100 12 style 0x50810080
  control 11 "Button" "Go" rect 8 30 50 14 style 0x50010000
}
)";

class FloatingKeys : public DocTest {
 protected:
  FloatingKeys() : DocTest(FLOATING_SCRIPT) {}
  void SetUp() override {
    DocTest::SetUp();
    ASSERT_TRUE(floating_.Create(FLOATING_ID, main_));
    floating_.ShowWindow(SW_SHOW);
    edit_ = ::GetDlgItem(floating_.m_hWnd, EDIT_ID);
    button_ = ::GetDlgItem(floating_.m_hWnd, BUTTON_ID);
    Pump();
  }
  void TearDown() override {
    floating_.DestroyWindow();
    DocTest::TearDown();
  }
  void CtrlPress(UINT vk) {
    HeadlessKey(VK_CONTROL, true);
    HeadlessPress(vk);
    HeadlessKey(VK_CONTROL, false);
    Pump();
  }
  std::string EditText() const {
    char text[64] = {};
    ::GetWindowTextA(edit_, text, sizeof text);
    return text;
  }

  CDialog floating_;
  HWND edit_ = 0, button_ = 0;
};

TEST_F(FloatingKeys, AnAcceleratorFromItsButtonReachesTheFrame) {
  ::SetFocus(button_);
  ASSERT_EQ(::GetFocus(), button_);
  CtrlPress('N');  // the frame's File > New
  EXPECT_EQ(ChildCount(), 1);
  ::SetFocus(button_);
  CtrlPress('X');  // a command of the main frame's own
  EXPECT_EQ(g_route, std::vector<std::string>{"main frame"});
}

TEST_F(FloatingKeys, ItsEditKeepsTypingTabAndItsOwnControlKeys) {
  ::SetFocus(edit_);
  HeadlessType("n");
  Pump();
  EXPECT_EQ(EditText(), "n");
  EXPECT_EQ(ChildCount(), 0);

  // Ctrl+X is the edit's own, though the frame has it too: the text goes, the frame's command
  // does not run. Ctrl+N is the frame's still.
  ::SendMessageA(edit_, EM_SETSEL, 0, -1);
  CtrlPress('X');
  EXPECT_EQ(EditText(), "");
  EXPECT_TRUE(g_route.empty());
  CtrlPress('N');
  EXPECT_EQ(ChildCount(), 1);

  // Tab moves between the window's controls.
  ::SetFocus(edit_);
  HeadlessPress(VK_TAB);
  Pump();
  EXPECT_EQ(::GetFocus(), button_);
}

TEST_F(FloatingKeys, NothingReachesAFrameThatTakesNoInput) {
  ::SetFocus(button_);
  main_->EnableWindow(FALSE);  // as a modal dialog over it leaves it
  CtrlPress('N');
  main_->EnableWindow(TRUE);
  EXPECT_EQ(ChildCount(), 0);
}

// A frame with the test's menu bar that notes the system commands it is sent.
class CMenuKeySpy : public CFrameWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_SYSCOMMAND) return CFrameWnd::WindowProc(message, wParam, lParam);
    commands.emplace_back(wParam, lParam);
    return 0;
  }
};

TEST_F(FloatingKeys, TheMenuKeysOfAMiniFrameOpenItsOwnersMenu) {
  auto* owner = new CMenuKeySpy;
  ASSERT_TRUE(owner->LoadFrame(100, WS_OVERLAPPEDWINDOW));
  auto* mini = new CMiniFrameWnd;
  ASSERT_TRUE(mini->CreateEx(0, nullptr, "Palette", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             CRect(10, 10, 110, 60), owner));

  // Sent to the mini frame: it goes on to the owner, which has the menu bar.
  mini->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'f');
  ASSERT_EQ(owner->commands.size(), 1u);
  EXPECT_EQ(owner->commands[0], std::make_pair(WPARAM(SC_KEYMENU), LPARAM('f')));

  const struct {
    WPARAM command;
    LPARAM key;
    BOOL ownerEnabled;
    BOOL passed;
  } cases[] = {
      {SC_KEYMENU, 0, TRUE, TRUE},     // Alt alone, F10
      {SC_KEYMENU, ' ', TRUE, FALSE},  // Alt+Space: the mini frame's own system menu
      {SC_CLOSE, 0, TRUE, FALSE},
      {SC_KEYMENU, 'f', FALSE, FALSE},  // a modal dialog over the owner
  };
  for (const auto& c : cases) {
    owner->EnableWindow(c.ownerEnabled);
    EXPECT_EQ(FwPassMenuKeyToOwner(mini->m_hWnd, c.command, c.key), c.passed)
        << c.command << " " << c.key << " " << c.ownerEnabled;
  }
  owner->EnableWindow(TRUE);
  // The owner's own menu keys stay its own: it owns nothing.
  EXPECT_FALSE(FwPassMenuKeyToOwner(owner->m_hWnd, SC_KEYMENU, 'f'));
  mini->DestroyWindow();
  owner->DestroyWindow();
}

}  // namespace
