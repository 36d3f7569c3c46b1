// Accelerator tables: from the resource module (and damaged ones), built by calls and rebuilt,
// and their translation of keys and characters into commands, with the menu's say.
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/base/lasterror.h"
#include "platform/user/accel.h"
#include "platform/user/menu.h"
#include "tests/platform/user/script_module.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// In the raw entries the words are flags, key, command and padding. 0x09 is FVIRTKEY with
// FCONTROL, and 0x80 marks the last entry: 101 lacks it, and 102 has it but stops after 4 of 8
// bytes.
constexpr char SCRIPT[] = R"(
accelerators 100 {
  key 0x5A 201 control        # Ctrl+Z
  key 0x5A 202 control shift  # Ctrl+Shift+Z
  key 0x70 203                # F1
  char "q" 204
  char "w" 205 alt
}
data 9 101 { u16 0x09 0x5A 201 0 }  # no entry is marked last
data 9 102 { u16 0x89 0x5A }        # cut short
)";

// Gives the tests a visible frame whose messages are logged, and Press, which sends keys through a
// message loop and returns the commands that come out. Members are destroyed in reverse order, so
// logScope_ goes first, and the log it was given outlives both it and the window.
class Accelerators : public ::testing::Test {
 protected:
  void SetUp() override {
    logScope_ = std::make_unique<LogScope>(&log);
    RegisterLoggingClass("AccelFrame");
    frame = scope.Add(CreateWindowExA(0, "AccelFrame", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                      200, 150, 0, 0, 0, nullptr));
    // Creation messages are drained and dropped, so the log starts with the test's own input.
    PumpIdle();
    log.Clear();
  }
  // Presses a key with modifiers held and runs a loop that translates through `table`; the
  // frame's commands (wParam of WM_COMMAND).
  std::vector<WPARAM> Press(HACCEL table, std::vector<UINT> mods, UINT vk) {
    log.Clear();
    for (UINT m : mods) HeadlessKey(m, true);
    HeadlessPress(vk);
    // The modifiers are released before the loop takes its first message, so a match must go by
    // the key state that belongs to the message, not by what is held when it is translated.
    for (auto m = mods.rbegin(); m != mods.rend(); ++m) HeadlessKey(*m, false);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      // A translated key skips TranslateMessage, so it makes no character as well. Entries for
      // characters match later, when the WM_CHAR or WM_SYSCHAR that TranslateMessage posts comes
      // through this loop.
      if (TranslateAcceleratorA(frame, table, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    std::vector<WPARAM> out;
    for (const LoggedMsg& e : log.entries)
      if (e.hwnd == frame && e.message == WM_COMMAND) out.push_back(e.wParam);
    return out;
  }

  MessageLog log;
  WindowScope scope;
  HWND frame = 0;
  std::unique_ptr<LogScope> logScope_;
};

TEST_F(Accelerators, KeysOfALoadedTableBecomeCommands) {
  ScriptModule module(SCRIPT);
  const HACCEL table = LoadAcceleratorsA(module.handle(), MAKEINTRESOURCEA(100));
  ASSERT_NE(table, 0u);
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 5);
  struct Case {
    const char* what;
    std::vector<UINT> mods;
    UINT vk;
    std::vector<WPARAM> commands;
  };
  // The 1 in the high word marks a command from an accelerator, not a menu. Modifiers must match
  // exactly: Ctrl+Shift+Z gives 202 and not 201 as well.
  const Case cases[] = {
      {"Ctrl+Z", {VK_CONTROL}, 'Z', {MAKEWPARAM(201, 1)}},
      {"Shift and Ctrl are both asked for", {VK_CONTROL, VK_SHIFT}, 'Z', {MAKEWPARAM(202, 1)}},
      {"Z alone is no key of the table", {}, 'Z', {}},
      {"Alt+Z neither", {VK_MENU}, 'Z', {}},
      {"a plain virtual key", {}, VK_F1, {MAKEWPARAM(203, 1)}},
      {"a character", {}, 'Q', {MAKEWPARAM(204, 1)}},
      {"its capital is another character", {VK_SHIFT}, 'Q', {}},
      {"a character with Alt comes as WM_SYSCHAR", {VK_MENU}, 'W', {MAKEWPARAM(205, 1)}},
  };
  for (const Case& c : cases) EXPECT_EQ(Press(table, c.mods, c.vk), c.commands) << c.what;
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
}

TEST_F(Accelerators, ADamagedTableGivesNull) {
  ScriptModule module(SCRIPT);
  for (int id : {101, 102}) {
    SetLastError(0);
    EXPECT_EQ(LoadAcceleratorsA(module.handle(), MAKEINTRESOURCEA(id)), 0u) << id;
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA) << id;
  }
  EXPECT_EQ(LoadAcceleratorsA(module.handle(), MAKEINTRESOURCEA(999)), 0u);
  EXPECT_EQ(CreateAcceleratorTableA(nullptr, 1), 0u);
}

TEST_F(Accelerators, ARebuiltTableReplacesTheOld) {
  ACCEL entries[] = {{FVIRTKEY | FNOINVERT | FCONTROL, 'Z', 201}};
  HACCEL table = CreateAcceleratorTableA(entries, 1);
  EXPECT_EQ(Press(table, {VK_CONTROL}, 'Z'), (std::vector<WPARAM>{MAKEWPARAM(201, 1)}));
  // As the shortcut database rebuilds it: destroy the table, make one of the new bindings.
  const HACCEL old = table;
  entries[0] = {FVIRTKEY | FNOINVERT | FCONTROL, 'Y', 301};
  DestroyAcceleratorTable(table);
  table = CreateAcceleratorTableA(entries, 1);
  EXPECT_TRUE(Press(table, {VK_CONTROL}, 'Z').empty());
  EXPECT_EQ(Press(table, {VK_CONTROL}, 'Y'), (std::vector<WPARAM>{MAKEWPARAM(301, 1)}));
  // The old handle must stay dead; had the new table taken over its value, Ctrl+Y would give 301
  // here.
  EXPECT_TRUE(Press(old, {VK_CONTROL}, 'Y').empty());
  ACCEL copy[2] = {};
  EXPECT_EQ(CopyAcceleratorTableA(table, copy, 2), 1);
  EXPECT_EQ(copy[0].cmd, 301);
  DestroyAcceleratorTable(table);
}

TEST_F(Accelerators, TheMenuHearsOfItsCommandAndMayRefuseIt) {
  const HMENU bar = CreateMenu();
  const HMENU edit = CreatePopupMenu();
  // Text after the tab is for display; the key is bound by the table below, and the two meet
  // through command 201.
  AppendMenuA(edit, MF_STRING, 201, "&Undo\tCtrl+Z");
  AppendMenuA(bar, MF_STRING, 100, "&Top");
  AppendMenuA(bar, MF_POPUP, (UINT_PTR)edit, "&Edit");
  SetMenu(frame, bar);
  ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'Z', 201}};
  const HACCEL table = CreateAcceleratorTableA(entries, 1);
  EXPECT_EQ(Press(table, {VK_CONTROL}, 'Z'), (std::vector<WPARAM>{MAKEWPARAM(201, 1)}));
  EXPECT_EQ(log.Of(frame, {WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
            (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
  // Item 201 sits in the edit popup, but a search by command from the bar reaches into submenus.
  // Once grayed, it keeps the key from producing a command.
  EnableMenuItem(bar, 201, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_TRUE(Press(table, {VK_CONTROL}, 'Z').empty());
  DestroyAcceleratorTable(table);
}

}  // namespace
