// The page of the object transparency brush (12096): the nib, the level it paints, whether the
// tool works from the masks as they were, and the button that applies the strokes. GUI thread
// only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_OBJECT_BRUSH = 12096;
inline constexpr int PAGE_LEVEL = 535, PAGE_FROM_SNAPSHOT = 479, PAGE_APPLY_NOW = 485;

INT_PTR ToolPage12096Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
extern HWND g_page12096;
