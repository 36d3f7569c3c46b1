// The page set of the tools without settings pages of their own: one empty page (12063),
// which takes no activation and shows no help. GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT TOOL_PAGE_EMPTY = 12063;
// The roll-up's bitmap of tab images: 23 x 23 cells.
inline constexpr UINT TOOL_PAGE_IMAGES = 200;

INT_PTR ToolPage12063Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The empty page in the tool settings roll-up `window`, with image 9 for the hand tool (34513)
// and 0 for any other; 1, or 0 when the set cannot be made.
int AddToolPage12063(HWND window, int toolId);
