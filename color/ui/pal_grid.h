// The palette swatch grid: a child window with a vertical scroll bar showing the entries of one
// palette kind as rows of coloured cells. A press selects an entry and tells the parent; in an
// editable grid an entry dragged to another cell moves within the custom palette. GUI thread only.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct ColorContext;

// The grid's record: handed to the window at creation, kept in a movable block (window long 0).
struct PalGridRecord {
  ColorContext* context;
  int32_t kind;
  int32_t rows;     // visible rows, 1..80
  int32_t columns;  // cells per row, 1..80
  int32_t current;  // -1, an entry or an empty cell past the last
  int32_t count;    // recounted at every message
  int32_t firstRow;
  int32_t scrollLimit;  // the highest first row scrolling may reach
  int32_t cellWidth, cellHeight;
  int32_t editable;
};

inline constexpr int PAL_GRID_MAX_CELLS = 80;

enum : UINT {
  PAL_GRID_SELECT_COLOR = 1025,  // lParam a ColorRec*: its entry becomes current
  PAL_GRID_CHANGED = 1026,       // the palette changed: repaint
  PAL_GRID_NOTIFY = 18432,       // to the parent: wParam the entry pressed, lParam the grid
};

// One drag at a time across all grids; the grids' look is bevelled.
extern bool g_palGridDragging;
extern int g_palGridDragStart;
extern const bool g_palGridBevel;

// A grid of `rows` x `columns` cells (each held to 1..80) centred at the top of `rect` of the
// parent, showing `kind` with `current` selected (outside the entries: 0). Null on failure.
HWND PalGridCreate(ColorContext* context, HWND parent, const RECT* rect, int kind, int current,
                   int rows, int columns, int editable);
// Makes the entry equal to the colour current.
void PalGridSelectColor(HWND grid, const ColorRec* colour);
// Null-safe.
void PalGridDestroy(HWND grid);

LRESULT CALLBACK PalGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
