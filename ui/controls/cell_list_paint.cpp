// The cell list's painting: the update area drawn off screen (straight to the screen when no
// bitmap can be made), the cells and their frames, the none cell, the current mark and the
// focus rectangle; and the magnifier that shows the chosen cell enlarged during a press.
#include <algorithm>

#include "framework/wnd/wm_entries.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/frame_draw.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/rect.h"
#include "ui/controls/cell_list.h"

// Keeps no index of its own: the cell is asked of the list at each paint, so invalidating the
// window is enough to follow a new choice.
void CCellListMagnifier::OnPaint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(m_hWnd, &ps);
  RECT r;
  GetClientRect(&r);
  const int index = m_list->GetCurrent();
  if (m_list->IsNoneAllowed() && index == CELL_NONE_CELL) m_list->DrawNoneCell(dc, r);
  else m_list->DrawCell(dc, index, r.left, r.top, r.right, r.bottom);
  EndPaint(m_hWnd, &ps);
}

BEGIN_MESSAGE_MAP(CCellListMagnifier, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

void Frame(HDC dc, const RECT& r, int colour) { FrameRect(dc, &r, GetSysColorBrush(colour)); }

}  // namespace

// Reports the background as erased, because OnPaint fills the whole update area itself; erasing
// first would flicker.
BOOL CCellListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CCellListCtrl::OnPaint() {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(m_hWnd, &ps);
  const RECT u = ps.rcPaint;
  const int w = u.right - u.left, h = u.bottom - u.top;
  if (w > 0 && h > 0) {
    const HDC mem = CreateCompatibleDC(dc);
    // The bitmap covers just the update area. When it cannot be made, target stays the screen and
    // the same drawing code runs there.
    const HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc, w, h) : 0;
    HDC target = dc;
    HGDIOBJ old = 0;
    if (bitmap) {
      old = SelectObject(mem, bitmap);
      // Moves the origin so that client coordinates work unchanged: with an update area starting
      // at (32, 16), a pixel drawn there lands at (0, 0) of the bitmap. The BitBlt source uses the
      // same coordinates.
      SetWindowOrgEx(mem, u.left, u.top, nullptr);
      target = mem;
    }
    FillRect(target, &u, GetSysColorBrush(COLOR_3DFACE));
    // A disabled list shows only the plain face colour.
    if (IsWindowEnabled()) {
      DrawCells(target, u);
      if (magnifier == nullptr && showCurrent) DrawCurrentMark(target);
    }
    if (bitmap) {
      BitBlt(dc, u.left, u.top, w, h, mem, u.left, u.top, SRCCOPY);
      // A bitmap cannot be deleted while selected into a device context, so the old one goes back
      // first.
      SelectObject(mem, old);
      DeleteObject(bitmap);
    }
    if (mem) DeleteDC(mem);
  }
  EndPaint(m_hWnd, &ps);
}

// Empty here; a derived class draws the cell. It must fit the given box rather than the cell size,
// since the box may lie inside a 3D frame or be the magnifier's larger client area.
void CCellListCtrl::DrawCell(HDC, int, int, int, int, int) {}

void CCellListCtrl::DrawCells(HDC dc, const RECT& clip) {
  for (int p = 0; p < rows * cols; ++p) {
    const RECT cell = PositionRect(p);
    RECT overlap;
    if (!IntersectRect(&overlap, &cell, &clip)) continue;
    const int index = IndexAtPosition(p);
    if (index == CELL_NONE) {
      FillRect(dc, &cell, GetSysColorBrush(COLOR_3DFACE));
      continue;
    }
    RECT content = cell;
    // Leaves room for the sunken edge, two pixels thick: a 16 by 16 cell gives 12 by 12 to its
    // content.
    if (style & CELL_FRAME_3D) InflateRect(&content, -2, -2);
    if (IsNoneAllowed() && index == CELL_NONE_CELL) DrawNoneCell(dc, content);
    else DrawCell(dc, index, content.left, content.top, content.right, content.bottom);
    // The frame follows the content, because in grid style the content gets the full cell and
    // would cover it. The 3D style wins when both bits are set.
    RECT frame = cell;
    if (style & CELL_FRAME_3D) DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    else if (style & CELL_FRAME_GRID) Frame(dc, cell, gridColor);
  }
}

void CCellListCtrl::DrawNoneCell(HDC dc, const RECT& rect) { CellDrawNoneCell(dc, rect); }

void CellDrawNoneCell(HDC dc, const RECT& rect) {
  FillRect(dc, &rect, (HBRUSH)GetStockObject(WHITE_BRUSH));
  const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, rect.left, rect.top, nullptr);
  LineTo(dc, rect.right, rect.bottom);
  // LineTo leaves out its end point, so both diagonals aim one pixel past the corner. In a box
  // from 0 to 16 this one runs from (15, 0) towards (-1, 16) and last paints (0, 15).
  MoveToEx(dc, rect.right - 1, rect.top, nullptr);
  LineTo(dc, rect.left - 1, rect.bottom);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Marks two cells that may differ: the current one with a frame, and the focus cell with a dotted
// rectangle only while the list has the focus. Either is skipped when out of view.
void CCellListCtrl::DrawCurrentMark(HDC dc) {
  const bool raised = (style & CELL_FRAME_3D) != 0;
  RECT r;
  if (GetCellRect(GetCurrent(), &r)) {
    Frame(dc, r, COLOR_BTNTEXT);
    // Three nested rings, dark, light and dark, keep the mark visible over any cell colour.
    if (raised) {
      InflateRect(&r, -1, -1);
      Frame(dc, r, COLOR_BTNHIGHLIGHT);
      InflateRect(&r, -1, -1);
      Frame(dc, r, COLOR_BTNTEXT);
    }
  }
  if (::GetFocus() != m_hWnd || !GetCellRect(focusIndex, &r)) return;
  // Keeps the focus rectangle inside the mark: a cell from 0 to 16 gives 4 to 14 here and 3 to 14
  // in the flat style.
  if (raised) {
    InflateRect(&r, -3, -3);
    OffsetRect(&r, 1, 1);
  } else {
    InflateRect(&r, -2, -2);
    r.left += 1;
    r.top += 1;
  }
  DrawFocusRect(dc, &r);
}

void CCellListCtrl::ShowMagnifier() {
  RECT cell;
  if (!GetCellRect(GetCurrent(), &cell)) {
    CloseMagnifier();
    return;
  }
  ClientToScreen(&cell);
  const int grow = magnifyPercent - 100;
  // The growth applies to each side: at 125 percent a 16-pixel cell gains 4 pixels left and right,
  // so the window is 24 wide with its border.
  InflateRect(&cell, (cell.right - cell.left) * grow / 100, (cell.bottom - cell.top) * grow / 100);
  if (magnifier == nullptr) {
    magnifier = new CCellListMagnifier(this);
    LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS);
    if (cls == nullptr || !magnifier->CreateEx(0, cls, "", WS_POPUP | WS_BORDER, cell, this, 0)) {
      delete magnifier;
      magnifier = nullptr;
      return;
    }
    // Hidden once per window created, not on each move, because ShowCursor counts its calls;
    // CloseMagnifier makes the one matching call.
    ShowCursor(FALSE);
    magnifier->ShowWindow(SW_SHOWNOACTIVATE);
  } else {
    magnifier->SetWindowPos(nullptr, cell.left, cell.top, cell.right - cell.left,
                            cell.bottom - cell.top, SWP_NOZORDER | SWP_NOACTIVATE);
    magnifier->Invalidate(FALSE);
  }
  InvalidateCell(GetCurrent());
}

// The list owns the magnifier and deletes it here. The early return keeps the cursor count
// balanced when none is open.
void CCellListCtrl::CloseMagnifier() {
  if (magnifier == nullptr) return;
  if (magnifier->m_hWnd) magnifier->DestroyWindow();
  delete magnifier;
  magnifier = nullptr;
  ShowCursor(TRUE);
  // OnPaint leaves out the current mark while the magnifier exists, so the cell is redrawn to
  // bring it back.
  if (m_hWnd) InvalidateCell(GetCurrent());
}
