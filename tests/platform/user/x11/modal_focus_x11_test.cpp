// A modal dialog on an X server without a window manager, closed by its Esc key: the keyboard
// comes back to the window of the owner that had it, and the owner's next key reaches it.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/msgbox_codes.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/x11/x11_fixture.h"

namespace {

constexpr char SCRIPT[] = R"(
dialog 300 {
  rect 40 40 120 50
  style 0x80C00000
  caption "Modal"
  font 8 "DejaVu Sans"
}
)";

constexpr UINT WM_SERVER_EVENT = WM_APP + 1;
// Read by the server watch's thread, which posts to the dialog.
std::atomic<HWND> g_dialog{0};
bool g_escapeSent = false;

// Once the server has given the dialog the keyboard, Esc is typed into it.
INT_PTR ClosingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: g_dialog = dialog; return TRUE;
    case WM_SERVER_EVENT:
      if (!g_escapeSent && ServerFocus() == XWindowOf(dialog)) {
        g_escapeSent = true;
        EXPECT_EQ(RunTool({"xdotool", "key", "Escape"}), 0);
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

TEST(X11ModalDialog, ClosedByItsKeyGivesTheKeyboardBackToTheOwnersFocusedWindow) {
  ASSERT_NE(InstallX11(), nullptr);
  ScriptModule module(SCRIPT);
  MessageLog log;
  LogScope logScope(&log);
  RegisterLoggingClass("ModalOwner");
  WindowScope scope;
  const HWND frame = scope.Add(CreateWindowExA(0, "ModalOwner", "", WS_POPUP | WS_VISIBLE, 50,
                                               50, 400, 300, 0, 0, 0, nullptr));
  const HWND view = scope.Add(CreateWindowExA(0, "ModalOwner", "", WS_CHILD | WS_VISIBLE, 10, 10,
                                              200, 150, frame, 0, 0, nullptr));
  SetFocus(view);
  ASSERT_TRUE(PumpUntil([&] { return ServerFocus() == XWindowOf(frame); }));
  {
    const auto waker = ServerWatch::Get().WakeOnEvents([] {
      if (const HWND dialog = g_dialog) PostMessageA(dialog, WM_SERVER_EVENT, 0, 0);
    });
    EXPECT_EQ(DialogBoxParamA(module.handle(), MAKEINTRESOURCEA(300), frame, ClosingProc, 0),
              IDCANCEL);
  }
  g_dialog = 0;
  EXPECT_TRUE(g_escapeSent);
  EXPECT_EQ(GetFocus(), view);
  // A shortcut typed now reaches the window that has the keyboard.
  log.entries.clear();
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+s"}), 0);
  EXPECT_TRUE(PumpUntil([&] {
    for (const LoggedMsg& m : log.entries)
      if (m.hwnd == view && m.message == WM_KEYDOWN && m.wParam == 'S') return true;
    return false;
  }));
}

}  // namespace
