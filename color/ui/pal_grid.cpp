/*
 * Draws a palette as a grid of cells in a child window and handles scrolling, selection and
 * dragging in it. PalGridCreate fills a record on its stack and hands it to the window, which
 * copies it into a movable block at WM_CREATE; PalGridWndProc locks that block and recounts the
 * entries around each later message that Handle deals with. Presses go through HitTest, which
 * tells the parent, and a drag runs from OnPress through OnMove to OnRelease. The drag flag and
 * start index are globals shared by the grids, so mouse capture decides which window a drag
 * belongs to. A changed scroll position or selection invalidates the whole client, and Paint draws
 * the cells first and the selection frame last.
 */
#include "color/ui/pal_grid.h"

#include <algorithm>

#include "color/cms_screen.h"
#include "color/pal_custom.h"
#include "color/pal_kind.h"
#include "color/pal_lookup.h"
#include "color/ui/color_brush.h"
#include "color/ui/color_ui_context.h"
#include "color/ui/context_palette.h"
#include "foundation/app_handles.h"
#include "foundation/report.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/region.h"
#include "platform/kernel/memory.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"

bool g_palGridDragging = false;
// Written at every press, also one that starts no drag; it is -1 after a press outside the cells.
int g_palGridDragStart = -1;
const bool g_palGridBevel = true;

namespace {

// Offset of the window long that holds the block's handle; 0 there means there is no record, and
// messages then go to DefWindowProcA.
constexpr int BLOCK_LONG = 0;
constexpr int ERROR_NO_PALETTE = 1001;

// The lower bound of 1 matters as much as the upper one: rows and columns are divisors in the
// layout, the scroll range and the hit test.
int HeldCells(int n) { return std::clamp(n, 1, PAL_GRID_MAX_CELLS); }

// Cell sizes for the rectangle and the window's place in it: centred across, at its top.
RECT PalGridLayout(PalGridRecord* r, const RECT& area) {
  // The scroll bar and borders are taken off before dividing, and the remainder is split between
  // both sides. With an area 200 wide, a bar of 17, a border of 1 and 10 columns, a cell is 182 /
  // 10 = 18 wide, the window 198, and it starts 1 pixel in.
  const int border = GetSystemMetrics(SM_CXBORDER), borderY = GetSystemMetrics(SM_CYBORDER);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  // A rectangle too small for the cells still gives cells of a pixel.
  r->cellHeight = std::max(1, (area.bottom - area.top - 2 * borderY) / r->rows);
  r->cellWidth = std::max(1, (area.right - area.left - bar - border) / r->columns);
  const int width = bar + border + r->columns * r->cellWidth;
  const int height = r->rows * r->cellHeight + 2 * borderY;
  const int left = area.left + (area.right - area.left - width) / 2;
  return {left, area.top, left + width, area.top + height};
}

// The scroll range 0..maximum, set without redraw; a palette that fits gives 0.
int SetRange(HWND window, const PalGridRecord* r) {
  // With 100 entries, 10 columns and 4 rows this is 10 - 4 + 2 = 8, so the last position shows
  // rows 8 to 11, with empty cells below the entries, unless scrollLimit is lower.
  const int maximum = std::max(0, std::min(r->count / r->columns - r->rows + 2, r->scrollLimit));
  SetScrollRange(window, SB_VERT, 0, maximum, FALSE);
  return maximum;
}

void SetThumb(HWND window, const PalGridRecord* r) { SetScrollPos(window, SB_VERT, r->firstRow, TRUE); }

// The current entry's row becomes the last visible row.
void ShowCurrent(PalGridRecord* r) {
  // Entry 57 with 10 columns and 4 rows is in row 5, so the first row becomes 2 and rows 2 to 5
  // show. An entry in the first screenful gives a negative or zero result and the grid starts at
  // row 0.
  const int first = r->current / r->columns - r->rows + 1;
  r->firstRow = first >= 0 ? first : 0;
}

RECT CellRect(const PalGridRecord* r, int row, int column) {
  const int x0 = column * r->cellWidth, y0 = row * r->cellHeight;
  return {x0, y0, x0 + r->cellWidth, y0 + r->cellHeight};
}

// The cell index under a client point (entries and the empty cells past them), or -1 outside
// the visible cells; with notify an entry is told to the parent.
int HitTest(HWND window, const PalGridRecord* r, POINT p, bool notify) {
  // Negative points arrive while the mouse is captured. They must go before the division, which
  // rounds towards zero and would put x = -5 in column 0.
  if (p.x < 0 || p.y < 0) return -1;
  const int row = p.y / r->cellHeight, column = p.x / r->cellWidth;
  if (row >= r->rows || column >= r->columns) return -1;
  const int index = column + r->columns * (row + r->firstRow);
  // Sent, not posted: the parent's handler has finished before the caller goes on. Empty cells are
  // not reported.
  if (notify && index < r->count)
    SendMessageA(GetParent(window), PAL_GRID_NOTIFY, WPARAM(index), LPARAM(window));
  return index;
}

// Draws one connected line. The old pen goes back before the delete, since a pen still selected
// into a DC must not be deleted.
void Lines(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  const HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points.begin(), int(points.size()));
  SelectObject(dc, old);
  DeleteObject(pen);
}

void FillWith(HDC dc, RECT rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The swatch is filled first and the edge lines go over its right and bottom rim. Highlight at the
// right and bottom with shadow at the left and top makes the cell look sunken. Without a brush the
// edges are still drawn and the middle keeps the background.
void PaintEntry(HDC dc, const PalGridRecord* r, const RECT& c, const ColorRec& colour) {
  const HBRUSH brush = CmsCreateBrush(r->context, dc, &colour, CMS_BRUSH_DITHERED);
  if (!g_palGridBevel) {
    if (brush) FillRect(dc, &c, brush);
    if (brush) DeleteObject(brush);
    return;
  }
  const RECT swatch = {c.left + 2, c.top + 3, c.right - 2, c.bottom - 1};
  if (brush) {
    FillRect(dc, &swatch, brush);
    DeleteObject(brush);
  }
  const int x0 = c.left, y0 = c.top, x1 = c.right, y1 = c.bottom;
  Lines(dc, GetSysColor(COLOR_BTNHIGHLIGHT), {{x1 - 2, y0 + 1}, {x1 - 2, y1 - 1}, {x0, y1 - 1}});
  Lines(dc, GetSysColor(COLOR_BTNSHADOW), {{x0, y1 - 1}, {x0, y0 + 1}, {x1 - 2, y0 + 1}});
  Lines(dc, GetSysColor(COLOR_BTNFACE), {{x1 - 3, y0 + 2}, {x1 - 3, y1 - 2}, {x0 + 1, y1 - 2}});
  Lines(dc, GetSysColor(COLOR_BTNTEXT), {{x0 + 1, y1 - 2}, {x0 + 1, y0 + 2}, {x1 - 3, y0 + 2}});
}

// Rectangle also fills its inside with the DC's brush, so the caller must have selected NULL_BRUSH
// or the swatch would be painted over.
void Outline(HDC dc, COLORREF colour, int width, int left, int top, int right, int bottom) {
  const HPEN pen = CreatePen(PS_SOLID, width, colour);
  const HGDIOBJ old = SelectObject(dc, pen);
  Rectangle(dc, left, top, right, bottom);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Draws straight to the window, outside any paint cycle, so a press shows at once. A current entry
// scrolled out of view draws nothing.
void DrawSelection(HWND window, const PalGridRecord* r) {
  if (r->current < 0 || r->current > r->count) return;
  const int row = r->current / r->columns - r->firstRow;
  if (row < 0 || row >= r->rows) return;
  const RECT c = CellRect(r, row, r->current % r->columns);
  const HDC dc = GetDC(window);
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (g_palGridBevel) {
    // A white frame between two black ones stands out on any swatch colour. The outer one reaches
    // a pixel into the neighbouring cells, so removing it takes a repaint of those too.
    Outline(dc, RGB(0, 0, 0), 1, c.left - 1, c.top, c.right, c.bottom + 1);
    Outline(dc, RGB(0, 0, 0), 1, c.left + 1, c.top + 2, c.right - 2, c.bottom - 1);
    Outline(dc, RGB(255, 255, 255), 1, c.left, c.top + 1, c.right - 1, c.bottom);
  } else {
    const int oldMode = SetROP2(dc, R2_NOT);
    Outline(dc, RGB(0, 0, 0), 2, c.left, c.top, c.right, c.bottom);
    SetROP2(dc, oldMode);
  }
  SelectObject(dc, oldBrush);
  ReleaseDC(window, dc);
}

void Paint(HWND window, PalGridRecord* r) {
  // An empty palette has no storage to lock: its cells are all empty.
  PalEntry* entries = r->count > 0 ? PalKindLock(r->context, r->kind) : nullptr;
  if (r->count > 0 && entries == nullptr) {
    // Without this the update region would stay and WM_PAINT would come again and again.
    ValidateRect(window, nullptr);
    ReportError(ERROR_NO_PALETTE, __FILE__, __LINE__, nullptr, 0);
    return;
  }
  // Widens the update region to the whole client before BeginPaint clips to it, so old selection
  // frames disappear along with their cells.
  InvalidateRect(window, nullptr, TRUE);
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const HPALETTE oldPalette = CmsSelectScreenPalette(r->context, dc);
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (int row = 0; row < r->rows; ++row) {
    const RECT band = {0, row * r->cellHeight, r->columns * r->cellWidth, (row + 1) * r->cellHeight};
    if (!RectVisible(dc, &band)) continue;
    for (int column = 0; column < r->columns; ++column) {
      const RECT c = CellRect(r, row, column);
      const int entry = column + (r->firstRow + row) * r->columns;
      if (entry < r->count)
        PaintEntry(dc, r, c, entries[entry].color);
      else
        FillWith(dc, {c.left, c.top, c.right + 1, c.bottom + 1}, face);
    }
  }
  SelectObject(dc, oldPen);
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  EndPaint(window, &ps);
  // The lock spans the whole loop because PaintEntry reads colours straight from the entries; it
  // is released only if it was taken.
  if (entries) PalKindUnlock(r->context, r->kind);
  DrawSelection(window, r);
}

// Releases the capture only when this window holds it, but clears the shared flag in any case.
void EndDrag(HWND window) {
  if (g_palGridDragging && GetCapture() == window) ReleaseCapture();
  g_palGridDragging = false;
}

void OnScroll(HWND window, PalGridRecord* r, int code, int thumb) {
  // The range is computed afresh, as the palette may have grown or shrunk since the last scroll.
  const int maximum = SetRange(window, r);
  int first = r->firstRow;
  switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: {
      const int step = code == SB_LINEUP ? -1 : 1;
      if (code == SB_LINEUP ? first <= 0 : first >= maximum) return;
      r->firstRow += step;
      // Moves the pixels already shown by one row; scrolling down moves them up, hence the minus
      // sign. UpdateWindow then paints at once, so a drag past the edge shows each step.
      ScrollWindow(window, 0, -step * r->cellHeight, nullptr, nullptr);
      SetThumb(window, r);
      UpdateWindow(window);
      return;
    }
    case SB_PAGEUP:
      if (first == 0) return;
      // A page is one row less than the window shows, so one row stays in sight: with 4 rows the
      // page moves 3.
      first -= r->rows - 1;
      break;
    case SB_PAGEDOWN:
      if (first == maximum) return;
      first += r->rows - 1;
      break;
    case SB_THUMBPOSITION: first = thumb; break;
    // Other codes, thumb tracking among them, change nothing; the grid follows the thumb when it
    // is let go.
    default: return;
  }
  r->firstRow = std::clamp(first, 0, r->scrollLimit);
  SetThumb(window, r);
  InvalidateRect(window, nullptr, TRUE);
}

// The parent hears of the entry in HitTest, before it becomes current here. A press outside the
// cells sets current to -1. Only a real entry of an editable grid starts a drag, and the capture
// keeps the moves and the release coming from outside the window.
void OnPress(HWND window, PalGridRecord* r, POINT p) {
  InvalidateRect(window, nullptr, TRUE);
  const int index = HitTest(window, r, p, true);
  g_palGridDragStart = index;
  r->current = index;
  DrawSelection(window, r);
  if (index >= 0 && index < r->count && r->editable) {
    SetCapture(window);
    g_palGridDragging = true;
  }
}

void OnRelease(HWND window, PalGridRecord* r, POINT p) {
  const int index = HitTest(window, r, p, false);
  if (g_palGridDragging && index >= 0 && index != g_palGridDragStart) {
    // A drop on an empty cell means the end of the palette: with 30 entries, cell 34 becomes
    // target 29. A drop on the starting cell or outside the grid moves nothing.
    const int target = std::min(index, r->count - 1);
    PalCustomMoveEntry(r->context, g_palGridDragStart, target);
    r->current = target;
    DrawSelection(window, r);
    InvalidateRect(window, nullptr, TRUE);
    CmsNotifyOwner(r->context);
  }
  EndDrag(window);
}

void OnMove(HWND window, POINT p) {
  if (!g_palGridDragging) {
    SetCursor(LoadCursorA(0, IDC_ARROW));
    return;
  }
  SetCursor(g_paletteDragCursor);
  RECT client;
  GetClientRect(window, &client);
  // Scrolls one row per mouse move while the pointer is beyond the top or bottom. The message
  // re-enters PalGridWndProc, which locks the same block a second time; the locks nest.
  if (p.y >= client.bottom)
    SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
  else if (p.y < client.top)
    SendMessageA(window, WM_VSCROLL, SB_LINEUP, 0);
}

// The casts to short keep the sign, which captured positions left of or above the client need.
POINT PointOf(LPARAM lParam) { return {short(LOWORD(lParam)), short(HIWORD(lParam))}; }

LRESULT Handle(HWND window, PalGridRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(window, r);
      SetThumb(window, r);
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect(HDC(wParam), &client,
               g_palGridBevel ? GetSysColorBrush(COLOR_BTNFACE) : HBRUSH(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    case WM_SHOWWINDOW:
      if (wParam) {
        EndDrag(window);
        ShowCurrent(r);
        SetRange(window, r);
        SetThumb(window, r);
      }
      return 0;
    case WM_VSCROLL: OnScroll(window, r, LOWORD(wParam), short(HIWORD(wParam))); return 0;
    case WM_MOUSEMOVE: OnMove(window, PointOf(lParam)); return 0;
    case WM_LBUTTONDOWN: OnPress(window, r, PointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnRelease(window, r, PointOf(lParam)); return 0;
    case PAL_GRID_SELECT_COLOR: {
      // lParam is a pointer into the sender's memory, so this message must be sent, never posted.
      // When the colour is already current, the grid keeps its scroll position and does not
      // repaint.
      const int found = PalKindFind(r->context, r->kind, reinterpret_cast<const ColorRec*>(lParam), nullptr);
      if (found == r->current) return 0;
      r->current = found;
      ShowCurrent(r);
      SetRange(window, r);
      SetThumb(window, r);
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      return 0;
    }
    case PAL_GRID_CHANGED:
      InvalidateRect(window, nullptr, TRUE);
      SetRange(window, r);
      SetThumb(window, r);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK PalGridWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(PalGridRecord));
    if (block) {
      *static_cast<PalGridRecord*>(GlobalLock(block)) = *static_cast<const PalGridRecord*>(create->lpCreateParams);
      GlobalUnlock(block);
    }
    SetWindowLongPtrA(window, BLOCK_LONG, LONG_PTR(block));
    return 0;
  }
  const HGLOBAL block = HGLOBAL(GetWindowLongPtrA(window, BLOCK_LONG));
  if (block == 0) return DefWindowProcA(window, message, wParam, lParam);
  // Handled before the lock, so the block is freed with no lock from this call, and the long is
  // zeroed so that later messages find no record.
  if (message == WM_DESTROY) {
    if (g_palGridDragging && GetCapture() == window) EndDrag(window);
    GlobalFree(block);
    SetWindowLongPtrA(window, BLOCK_LONG, 0);
    return 0;
  }
  auto* r = static_cast<PalGridRecord*>(GlobalLock(block));
  r->count = PalKindCount(r->context, r->kind);
  const LRESULT result = Handle(window, r, message, wParam, lParam);
  GlobalUnlock(block);
  return result;
}

HWND PalGridCreate(ColorContext* context, HWND parent, const RECT* rect, int kind, int current,
                   int rows, int columns, int editable) {
  PalGridRecord r = {};
  r.context = context;
  r.kind = kind;
  r.rows = HeldCells(rows);
  r.columns = HeldCells(columns);
  r.count = PalKindCount(context, kind);
  r.current = current >= 0 && current < r.count ? current : 0;
  r.scrollLimit = ((r.columns + PAL_MAX_ENTRIES) / r.columns - r.rows) * r.columns;
  r.editable = editable;
  // Must run before the window is created: it writes the cell sizes into the record that WM_CREATE
  // copies.
  const RECT place = PalGridLayout(&r, *rect);
  const HWND grid = CreateWindowExA(0, PAL_GRID_CLASS, "", WS_CHILD | WS_BORDER | WS_VSCROLL,
                                    place.left, place.top, place.right - place.left,
                                    place.bottom - place.top, parent, HMENU(0),
                                    AppGetResourceModule(), &r);
  // The window is created hidden; showing it sends WM_SHOWWINDOW, which scrolls to the current
  // entry and sets the scroll range.
  if (grid) ShowWindow(grid, SW_SHOW);
  return grid;
}

void PalGridSelectColor(HWND grid, const ColorRec* colour) {
  SendMessageA(grid, PAL_GRID_SELECT_COLOR, 0, LPARAM(colour));
}

void PalGridDestroy(HWND grid) {
  if (grid) DestroyWindow(grid);
}
