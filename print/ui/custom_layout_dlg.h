// The custom layout editor (12307): the job's layout grid (columns and rows of cells, their
// gaps, one or two sides, and each cell's page and turn) shown in a grid control where cells are
// picked and turned, with the stored layouts to load, save under a name and delete. OK keeps the
// grid as the job's custom layout; Cancel puts the grid back as it was.
#pragma once
#include "platform/base/types.h"

struct PrintJob;

inline constexpr int PRN_CUSTOM_LAYOUT_DIALOG = 12307;

enum : int {
  GRID_ID_CONTROL = 1051,
  GRID_ID_GAP_X = 1062,
  GRID_ID_GAP_Y = 1063,
  GRID_ID_COLUMNS = 1065,
  GRID_ID_ROWS = 1067,
  GRID_ID_UNITS = 1068,
  GRID_ID_TWO_SIDED = 1071,
  GRID_ID_LAYOUTS = 1080,
  GRID_ID_SAVE = 1081,
  GRID_ID_DELETE = 1082,
  GRID_ID_PAGE = 1084,
  GRID_ID_ROTATION = 1087,
  GRID_ID_FRONT = 1121,
  GRID_ID_BACK = 1123,
};
// The grid control's user message: lParam is the job.
inline constexpr UINT GRID_MSG_JOB = 0x0400;

// The grid control's geometry in its client area: where cell (column, row) starts and its size.
struct GridGeometry {
  int left, top;
  int gapX, gapY;
  int cellWidth, cellHeight;
};
GridGeometry GridGeometryOf(const PrintJob* job, int clientWidth, int clientHeight);
// The cell under client point (x, y): column and row, or -1 for none; whether the point is on
// the cell's turn glyph.
struct GridHit {
  int column, row;
  bool onGlyph;
};
GridHit GridHitTest(const PrintJob* job, const GridGeometry& g, int x, int y);

// Registers the grid control's class; FALSE when it cannot.
BOOL GridClassRegister();
LRESULT CALLBACK GridCtrlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CustomLayoutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the editor modally over `owner`; 1 for OK, 2 for Cancel.
INT_PTR PrnCustomLayoutRun(HWND owner, PrintJob* job);
