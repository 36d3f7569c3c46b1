// Modal dialogs on an X server without a window manager, closed by each of their keys while
// one of their controls has the keyboard: the dialog goes, the keyboard comes back to the
// window of the owner that had it, and the owner's shortcut reaches the owner.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <string>

#include "platform/base/msgbox_codes.h"
#include "platform/controls/controls.h"
#include "platform/user/accel.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/msgbox.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/x11/x11_fixture.h"

namespace {

constexpr char SCRIPT[] = R"(
dialog 300 {
  rect 40 40 160 60
  style 0x80C80000
  caption "Modal"
  font 8 "DejaVu Sans"
  control 10 "Edit" "" rect 6 6 100 12 style 0x50810000
  control 1 "Button" "OK" rect 6 30 40 14 style 0x50010001
  control 2 "Button" "Cancel" rect 56 30 40 14 style 0x50010000
}
dialog 301 {
  rect 40 40 160 60
  style 0x80C80000
  caption "Modal"
  font 8 "DejaVu Sans"
  control 10 "ComboBox" "" rect 6 6 100 60 style 0x50210003
  control 1 "Button" "OK" rect 6 30 40 14 style 0x50010001
  control 2 "Button" "Cancel" rect 56 30 40 14 style 0x50010000
}
)";

constexpr WORD ID_SAVE = 57603;

INT_PTR ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;  // the edit control or the combo box takes the keyboard
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

struct Way {
  const char* dialog;  // "edit", "combo" (the dialog's first control) or "message box"
  const char* keys;    // typed once the server has given the dialog the keyboard
  INT_PTR answer;
};

class X11ModalClose : public ::testing::TestWithParam<Way> {};

TEST_P(X11ModalClose, GivesTheKeyboardBackAndTheOwnersShortcutReachesIt) {
  const Way way = GetParam();
  ASSERT_NE(InstallX11(), nullptr);
  ControlsRegisterClasses();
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
  const unsigned long frameOnServer = XWindowOf(frame);
  ASSERT_TRUE(PumpUntil([&] { return ServerFocus() == frameOnServer; }));

  std::atomic<bool> typed{false};
  {
    // The keys go once the server has moved the keyboard from the frame to the dialog.
    const auto waker = ServerWatch::Get().WakeOnEvents([&] {
      const unsigned long focus = ServerFocus();
      if (focus != frameOnServer && focus > 1 && !typed.exchange(true)) {
        EXPECT_EQ(RunTool({"xdotool", "key", way.keys}), 0);
      }
    });
    const INT_PTR answer =
        std::string(way.dialog) == "message box"
            ? MessageBoxA(frame, "Go on?", "Box", MB_OKCANCEL)
            : DialogBoxParamA(module.handle(),
                              MAKEINTRESOURCEA(std::string(way.dialog) == "edit" ? 300 : 301),
                              frame, ModalProc, 0);
    EXPECT_EQ(answer, way.answer);
  }
  EXPECT_TRUE(typed);
  EXPECT_EQ(GetFocus(), view);
  // The keys reach the frame once the server has given it the keyboard back.
  ASSERT_TRUE(PumpUntil([&] { return ServerFocus() == frameOnServer; }));

  const ACCEL entry = {FVIRTKEY | FCONTROL, 'S', ID_SAVE};
  const HACCEL table = CreateAcceleratorTableA(&entry, 1);
  log.entries.clear();
  EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+s"}), 0);
  EXPECT_TRUE(PumpUntil(
      [&] {
        for (const LoggedMsg& m : log.entries)
          if (m.hwnd == frame && m.message == WM_COMMAND && LOWORD(m.wParam) == ID_SAVE)
            return true;
        return false;
      },
      [&] {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
          if (TranslateAcceleratorA(frame, table, &msg)) continue;
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
      }));
  DestroyAcceleratorTable(table);
}

INSTANTIATE_TEST_SUITE_P(Ways, X11ModalClose,
                         ::testing::Values(Way{"edit", "Escape", IDCANCEL},
                                           Way{"edit", "Return", IDOK},
                                           Way{"edit", "alt+F4", IDCANCEL},
                                           Way{"combo", "alt+F4", IDCANCEL},
                                           Way{"message box", "Escape", IDCANCEL},
                                           Way{"message box", "alt+F4", IDCANCEL}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           std::string name = std::string(info.param.dialog) + "_" + info.param.keys;
                           for (char& c : name)
                             if (!std::isalnum((unsigned char)c)) c = '_';
                           return name;
                         });

}  // namespace
