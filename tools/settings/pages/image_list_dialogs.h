// The two small dialogs of the image lists: 12123 asks the grid of a list made from an image
// (rows, columns and the cells used, at most rows x columns), 12018 the number of turned
// copies of a list made from one object. GUI thread only.
#pragma once
#include "platform/base/types.h"

struct DocListGrid;

inline constexpr int DLG_LIST_GRID = 12123, DLG_LIST_TURNS = 12018;
inline constexpr int LIST_GRID_ROWS = 492, LIST_GRID_COLUMNS = 493, LIST_GRID_COUNT = 499;

// The procedures; their parameter is the grid (12123) or the count (an int, 12018), which
// starts the fields and receives the values at OK.
INT_PTR ImageListGridProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ImageListTurnsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Run over `owner`: true at OK with the values given back.
bool ImageListAskGrid(HWND owner, DocListGrid* grid);
bool ImageListAskTurns(HWND owner, int* count);
