// The dialog code of an editor that takes the keys while it is open (a rename or label editor):
// every plain key, its own keys with Ctrl too and the edit's own Ctrl keys are asked for; a key
// with Ctrl or Alt that neither it nor the edit takes stays free for the accelerators of the
// window's owner. The editors' tests run these cases on their editor.
#pragma once
#include <gtest/gtest.h>

#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/user/messages.h"
#include "tests/platform/user/user_fixture.h"

struct TakingKeysCase {
  UINT message;
  UINT modifier;  // 0: none
  UINT key;
  bool asked;
};

inline constexpr TakingKeysCase TAKING_KEYS_CASES[] = {
    {WM_KEYDOWN, 0, 'A', true},
    {WM_KEYDOWN, 0, VK_RETURN, true},
    {WM_KEYDOWN, 0, VK_ESCAPE, true},
    {WM_KEYDOWN, 0, VK_TAB, true},
    {WM_KEYDOWN, VK_CONTROL, VK_RETURN, true},  // its own key
    {WM_KEYDOWN, VK_CONTROL, 'X', true},        // the edit's Cut
    {WM_KEYDOWN, VK_CONTROL, 'Z', false},
    {WM_KEYDOWN, VK_CONTROL, VK_F6, false},
    {WM_SYSKEYDOWN, VK_MENU, 'W', false},
};

// Asks `edit` for its dialog code in each case, the modifier held; with `altIsItsOwn` the
// editor keeps every Alt key.
inline void ExpectTakesItsKeys(HWND edit, bool altIsItsOwn = false) {
  for (const TakingKeysCase& c : TAKING_KEYS_CASES) {
    if (c.modifier) HeadlessKey(c.modifier, true);
    PumpIdle();  // the key state is the one of the messages read
    MSG msg = {edit, c.message, c.key, 0, 0, {}};
    const auto code = (UINT)SendMessageA(edit, WM_GETDLGCODE, c.key, (LPARAM)&msg);
    if (c.modifier) HeadlessKey(c.modifier, false);
    PumpIdle();
    const bool asked = c.asked || (altIsItsOwn && c.modifier == VK_MENU);
    EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, asked) << c.modifier << " " << c.key;
  }
}
