// The texts of menu items in the menu resources: the mnemonic '&' and the part after the tab,
// where the mode letters stand that say in which situations an item belongs to the menus.
#pragma once
#include "framework/core/fw_string.h"
#include "platform/base/types.h"

// The mode letters: T, M, A, C and R (either case).
inline constexpr DWORD MENU_MODE_T = 0x01;
inline constexpr DWORD MENU_MODE_M = 0x02;
inline constexpr DWORD MENU_MODE_A = 0x04;
inline constexpr DWORD MENU_MODE_C = 0x10;
inline constexpr DWORD MENU_MODE_R = 0x20;

// What MenuTextClean removes: the first '&' (so "&&" keeps one), the text from the first tab.
inline constexpr int MENU_CLEAN_MNEMONIC = 1;
inline constexpr int MENU_CLEAN_TAB = 2;

// Cleans the text in place; the tab is looked for in the text as it was.
void MenuTextClean(CString* text, int flags);
// The flags of the letters after the first tab, T, M and A added when none of the first four
// bits is set (also for a text without a tab); 0 when any other character stands there.
DWORD MenuTextModeFlags(const char* text);
