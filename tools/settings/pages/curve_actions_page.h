// The curve tool's second page (12083): the node actions, one button each; a click has the
// tool perform the action once. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_CURVE_ACTIONS = 12083;
// The page shares the help of the path edit page.
inline constexpr UINT PAGE_CURVE_ACTIONS_HELP = 12081;
inline constexpr int PAGE_ACTION_FIRST = 357, PAGE_ACTION_LAST = 367;

INT_PTR ToolPage12083Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12083;
