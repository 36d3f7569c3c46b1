// The image stamp tool's pages: 12121 the image list (its well, grid and menu 10228), the size,
// transparency, merge mode and anti-aliasing; 12122 the number, spacing, spread and fade of the
// stamps, the order of the cells and the range of cells used. Both store on commit only. GUI
// thread only.
#pragma once
#include "platform/base/types.h"
#include "tools/settings/pages/stamp_fields.h"

struct ToolState;

inline constexpr UINT PAGE_SPRAYER_LIST = 12121, PAGE_SPRAYER_STAMPS = 12122;
// Page 12121: the list's well, its menu button and the grid's read-outs.
inline constexpr int PAGE_LIST_WELL = 490, PAGE_LIST_MENU = 491, PAGE_LIST_ROWS = 496,
                     PAGE_LIST_COLUMNS = 497, PAGE_LIST_COUNT = 499;
// Page 12122: besides the stamp fields, the order and the first and last cell.
inline constexpr int PAGE_STAMP_ORDER = 501, PAGE_STAMP_FIRST = 503, PAGE_STAMP_LAST = 505;

// The largest size field 114 takes: twice the larger side of the list's cell, at most 999;
// 999 without a list.
int SprayerSizeMax(const ToolState* state);

INT_PTR ToolPage12121Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ToolPage12122Proc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The page windows while they exist, else null.
extern HWND g_page12121, g_page12122;
// The list's well painted again from the tool's image list, while page 12121 is open.
void SprayerListWellRefresh();
