// The pages of the nib tools without brush families (12073: the mask brush and the stroke
// tools) and of the mask tools (12070 rectangle and ellipse, 12071 colour similarity, 12077
// polygon and freehand). GUI thread only.
#pragma once
#include "platform/base/types.h"

inline constexpr UINT PAGE_NIB = 12073, PAGE_MASK_SHAPE = 12070, PAGE_MASK_SIMILAR = 12071,
                      PAGE_MASK_POLYGON = 12077;
// The help tables of page 12073 for the stroke tools 34515 and 34516.
inline constexpr UINT PAGE_NIB_HELP_34515 = 12097, PAGE_NIB_HELP_34516 = 12098;
// Page 12070's controls: the shape choice (strings 6420-6423), the second size and the
// feather, which 12077 shares.
inline constexpr int PAGE_SHAPE_CHOICE = 325, PAGE_SECOND_SIZE = 324, PAGE_FEATHER = 323;
inline constexpr UINT STR_SHAPE_FIRST = 6420;

INT_PTR ToolPage12073Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12070Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12071Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12077Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Page 12070: the width (114) serves the fixed size and columns, the height (324) the fixed
// size and rows.
void ToolPageEnableShapeSizes(HWND page, int choice);
extern HWND g_page12073, g_page12070, g_page12071, g_page12077;
