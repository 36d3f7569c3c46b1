// Message boxes: the buttons of each style, the default button, Esc, mnemonics, and the
// window a system-modal box with the hand icon makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/timer.h"
#include "tests/platform/controls/controls_fixture.h"

namespace {

// Runs `keys` once the box is up (from a timer of the thread, which the box's loop serves),
// and notes the box.
std::function<void()> g_keys;
HWND g_box = 0;

void TypeIntoBox(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  g_box = GetForegroundWindow();
  g_keys();
}

int Box(UINT style, std::function<void()> keys, const char* text = "Something happened.") {
  g_keys = std::move(keys);
  g_box = 0;
  SetTimer(0, 0, 10, TypeIntoBox);
  return MessageBoxA(0, text, "Limner", style);
}

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ControlsRegisterClasses()); }
};

TEST_F(MessageBox, AnswersByKeys) {
  struct Case {
    UINT style;
    UINT key;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, VK_RETURN, IDOK},
      {MB_OK, VK_ESCAPE, IDOK},  // the only button
      {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON2, VK_RETURN, IDCANCEL},
      {MB_YESNO, VK_RETURN, IDYES},
      {MB_YESNO, 'N', IDNO},  // the mnemonic
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, VK_RETURN, IDIGNORE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Box(c.style, [&] { HeadlessPress(c.key); }), c.answer) << std::hex << c.style;
  }
}

TEST_F(MessageBox, EscapeDoesNothingWithoutCancel) {
  EXPECT_EQ(Box(MB_YESNO, [] {
              HeadlessPress(VK_ESCAPE);
              HeadlessPress(VK_TAB);
              HeadlessPress(VK_SPACE);  // No, reached with Tab
            }),
            IDNO);
}

// A file name wider than the box's text breaks inside, so the box stays as wide as its
// longest line may be and shows the whole text.
TEST_F(MessageBox, ALongNameBreaksInsideTheBox) {
  const std::string text = std::string(300, 'x') + ".png\nThe file name is not valid.";
  RECT box = {}, label = {};
  std::string shown;
  EXPECT_EQ(Box(MB_OK | MB_ICONEXCLAMATION, [&] {
              GetWindowRect(g_box, &box);
              HWND t = GetDlgItem(g_box, 0xFFFF);  // the text
              ASSERT_NE(t, HWND(0));
              GetWindowRect(t, &label);
              char buffer[512] = {};
              GetWindowTextA(t, buffer, sizeof buffer);
              shown = buffer;
              HeadlessPress(VK_RETURN);
            }, text.c_str()),
            IDOK);
  EXPECT_EQ(shown, text);
  EXPECT_LE(box.right - box.left, 640);  // the text's 400 pixels and the icon, margins, frame
  EXPECT_LE(label.right, box.right);
  EXPECT_GT(label.bottom - label.top, 50);  // five lines and more, where two did not break
}

TEST_F(MessageBox, SystemModalBoxWithHandIcon) {
  LONG exStyle = 0;
  bool hasIcon = false;
  std::string caption;
  Box(MB_SYSTEMMODAL | MB_ICONHAND, [&] {
    exStyle = GetWindowLongA(g_box, GWL_EXSTYLE);
    for (HWND c = GetWindow(g_box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      hasIcon = hasIcon || (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    char text[64];
    GetWindowTextA(g_box, text, sizeof text);
    caption = text;
    HeadlessPress(VK_RETURN);
  });
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(hasIcon);
  EXPECT_EQ(caption, "Limner");
}

TEST_F(MessageBox, TaskModalBoxHoldsOffTheThreadsWindows) {
  RegisterLoggingClass("BoxOwner");
  WindowScope scope;
  const HWND w = scope.Add(CreateWindowExA(0, "BoxOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr));
  bool disabledMeanwhile = false;
  Box(MB_TASKMODAL | MB_ICONEXCLAMATION, [&] {
    disabledMeanwhile = !IsWindowEnabled(w);
    HeadlessPress(VK_RETURN);
  });
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(w));
}

}  // namespace
