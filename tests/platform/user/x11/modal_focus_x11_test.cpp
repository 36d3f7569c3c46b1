// Modal dialogs on an X server without a window manager, closed by each of their keys while
// one of their controls has the keyboard: the dialog goes, the keyboard comes back to the
// window of the owner that had it, and the owner's shortcut reaches the owner; a key let go
// while the keyboard moves from the dialog to the owner is let go for the owner.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <string>
#include <vector>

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

// A frame whose view has the keyboard, on the server too, and the dialogs of the script.
class X11ModalOwner : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InstallX11(), nullptr);
    ControlsRegisterClasses();
    RegisterLoggingClass("ModalOwner");
    frame_ = scope_.Add(CreateWindowExA(0, "ModalOwner", "", WS_POPUP | WS_VISIBLE, 50, 50, 400,
                                        300, 0, 0, 0, nullptr));
    view_ = scope_.Add(CreateWindowExA(0, "ModalOwner", "", WS_CHILD | WS_VISIBLE, 10, 10, 200,
                                       150, frame_, 0, 0, nullptr));
    SetFocus(view_);
    frameOnServer_ = XWindowOf(frame_);
    ASSERT_TRUE(PumpUntil([&] { return ServerFocus() == frameOnServer_; }));
  }

  // Runs the dialog of `dialog` ("edit", "combo" or "message box") and runs `typing` (xdotool
  // and its arguments) once the server has moved the keyboard from the frame to it; the
  // dialog's answer, once the tool has ended: the dialog goes on a key the tool presses, and
  // the keys it lets go after it come before any the test types next.
  INT_PTR RunDialog(const std::string& dialog, const std::vector<std::string>& typing) {
    std::atomic<bool> typed{false}, ended{false};
    const auto waker = ServerWatch::Get().WakeOnEvents([&] {
      const unsigned long focus = ServerFocus();
      if (focus != frameOnServer_ && focus > 1 && !typed.exchange(true)) {
        dialogOnServer_ = focus;
        EXPECT_EQ(RunTool(typing), 0);
        ended = true;
        ServerWatch::Get().Wake();
      }
    });
    const INT_PTR answer =
        dialog == "message box"
            ? MessageBoxA(frame_, "Go on?", "Box", MB_OKCANCEL)
            : DialogBoxParamA(module_.handle(), MAKEINTRESOURCEA(dialog == "edit" ? 300 : 301),
                              frame_, ModalProc, 0);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(ServerUntil([&] { return ended.load(); }));
    return answer;
  }

  // Whether Ctrl+S, typed once the server has given the frame the keyboard back, reaches the
  // frame as its shortcut; the wait ends when S goes up.
  bool ShortcutReachesFrame() {
    if (!PumpUntil([&] { return ServerFocus() == frameOnServer_; })) return false;
    const ACCEL entry = {FVIRTKEY | FCONTROL, 'S', ID_SAVE};
    const HACCEL table = CreateAcceleratorTableA(&entry, 1);
    log_.entries.clear();
    EXPECT_EQ(RunTool({"xdotool", "key", "ctrl+s"}), 0);
    bool command = false;
    EXPECT_TRUE(PumpUntil(
        [&] {
          for (const LoggedMsg& m : log_.entries) {
            if (m.hwnd == frame_ && m.message == WM_COMMAND && LOWORD(m.wParam) == ID_SAVE)
              command = true;
            if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) && m.wParam == 'S')
              return true;
          }
          return false;
        },
        [&] {
          MSG msg;
          while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            if (TranslateAcceleratorA(frame_, table, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
          }
        }));
    DestroyAcceleratorTable(table);
    return command;
  }

  ScriptModule module_{SCRIPT};
  MessageLog log_;
  LogScope logScope_{&log_};
  WindowScope scope_;
  HWND frame_ = 0, view_ = 0;
  unsigned long frameOnServer_ = 0;
  std::atomic<unsigned long> dialogOnServer_{0};
};

class X11ModalClose : public X11ModalOwner, public ::testing::WithParamInterface<Way> {};

TEST_P(X11ModalClose, GivesTheKeyboardBackAndTheOwnersShortcutReachesIt) {
  const Way way = GetParam();
  EXPECT_EQ(RunDialog(way.dialog, {"xdotool", "key", way.keys}), way.answer);
  EXPECT_EQ(GetFocus(), view_);
  EXPECT_TRUE(ShortcutReachesFrame());
}

// Alt let go after the server has taken the dialog away and before the frame has the keyboard
// again is let go for the program: held down for ever, it would spoil every shortcut.
TEST_F(X11ModalOwner, AKeyLetGoWhileTheDialogGoesIsLetGo) {
  // Off the program's windows: without a window that has the keyboard, the server sends the
  // keys to the window under the pointer.
  ASSERT_EQ(RunTool({"xdotool", "mousemove", "1270", "1010"}), 0);
  bool letGo = false;
  log_.handler = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    // The frame is activated again once the dialog is hidden.
    if (hwnd == frame_ && message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE &&
        dialogOnServer_ && !letGo) {
      letGo = true;
      EXPECT_TRUE(ServerUntil([&] { return !ShownOnServer(dialogOnServer_); }));
      EXPECT_EQ(RunTool({"xdotool", "keyup", "alt"}), 0);
    }
    return false;
  };
  EXPECT_EQ(RunDialog("edit", {"xdotool", "keydown", "alt", "key", "F4"}), IDCANCEL);
  EXPECT_TRUE(letGo);
  log_.handler = nullptr;
  EXPECT_TRUE(ShortcutReachesFrame());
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
