// The fill tool's page (12079): the current fill's kind buttons and editors, the tool's
// transparency on a 0 to 99 scale, the merge mode, anti-aliasing and colour similarity. GUI
// thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_FILL = 12079;
// Kinds 1-4 (uniform, fountain, pattern, texture); the two buttons that edit the current fill.
inline constexpr int PAGE_FILL_KIND_FIRST = 326, PAGE_FILL_KIND_LAST = 329;
inline constexpr int PAGE_FILL_EDIT = 335, PAGE_FILL_EDIT_2 = 337, PAGE_FILL_SWATCH = 336;

// The kind button drawn pressed: the current fill's kind's.
int FillPagePressedButton();

// The fill tool's transparency (0 to 255) as the page shows it, and back.
int FillPageShownLevel(int level);
int FillPageStoredLevel(int shown);

INT_PTR ToolPage12079Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12079;
