// The grid window's input: the current cell moved by keys and clicks, editing begun and
// ended, drags detected, scrolling by whole rows, focus and enabling.
#include <algorithm>

#include "framework/wnd/wm_entries.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "ui/controls/grid_wnd.h"

// Turns window messages into moves of the current cell, edits, scrolling and drag notices. Keys
// and clicks that move the cell end up in SetCurrentCell, which tells the columns, repaints,
// scrolls the row into view and notifies the parent. An edit opens through BeginEdit and closes
// through EndEdit, called by the grid's own handlers or by OnEditorMessage for the editor. A mouse
// press arms a drag rectangle, and leaving it with the button still down reports one drag.
BEGIN_MESSAGE_MAP(CGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_ENABLE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_GETDLGCODE, &CGridWnd::OnGetDlgCode)
  ON_MESSAGE(WM_GETFONT, &CGridWnd::OnGetFont)
END_MESSAGE_MAP()

namespace {

bool IsNavigationKey(UINT key) {
  switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The current cell.

int CGridWnd::SetCurrentCell(int column, int row) {
  CGridColumn* c = GetColumn(column);
  if (!c || row < 0 || row >= c->RowCount()) return 0;
  if (column == currentColumn && row == currentRow) return 1;
  for (CGridColumn* each : columns) each->OnCurrentCell(column, row);
  InvalidateCell(currentColumn, currentRow, FALSE);  // the focus frame leaves
  const int oldRow = currentRow;
  currentColumn = column;
  currentRow = row;
  // The row frame spans all columns, so a change of row repaints both rows across their full
  // width.
  if ((GetStyle() & GS_ROWFRAME) && row != oldRow) {
    InvalidateRow(oldRow, FALSE);
    InvalidateRow(row, FALSE);
  }
  ScrollIntoView(row);
  InvalidateCell(column, row, FALSE);
  Notify(GN_CURRENTCELL, column, row, nullptr);
  return 1;
}

void CGridWnd::ScrollIntoView(int row) {
  // With a page of 10 and topRow 0, row 12 scrolls to topRow 3, which puts it last on the page. A
  // row above the view becomes the first.
  const int page = std::max(1, RowsThatFit());
  if (row < topRow) ScrollTo(row);
  else if (row >= topRow + page) ScrollTo(row - page + 1);
}

void CGridWnd::ScrollTo(int row) {
  const int page = RowsThatFit();
  row = std::clamp(row, 0, std::max(0, MaxRowCount() - page));
  if (row == topRow) return;
  // Existing pixels are moved and only the uncovered strip is repainted: from topRow 4 to 6 with
  // rows of 15, dy is -30 and the picture moves up. A jump of a full area or more leaves nothing
  // to reuse.
  const int dy = (topRow - row) * GridRowHeight();
  topRow = row;
  const RECT area = CellArea();
  if (std::abs(dy) >= area.bottom - area.top) InvalidateAll(FALSE);
  else ::ScrollWindowEx(m_hWnd, 0, dy, &area, &area, 0, nullptr, SW_INVALIDATE);
  ::SetScrollPos(m_hWnd, SB_VERT, topRow, TRUE);
}

void CGridWnd::MoveByRows(int delta) {
  CGridColumn* c = GetColumn(currentColumn);
  if (!c || delta == 0) return;
  int first = -1, last = -1;
  for (int r = 0; r < c->RowCount(); ++r)
    if (c->IsRowSelectable(r)) {
      if (first < 0) first = r;
      last = r;
    }
  if (first < 0) return;
  const int step = delta > 0 ? 1 : -1;
  // The target is held between the first and last selectable rows, so paging past the end stops at
  // the last one. With rows 2, 5 and 9 selectable and row 5 current, a step down starts at 6 and
  // ends at 9.
  int target = std::clamp(currentRow + delta, first, last);
  // The nearest selectable row in the direction of travel, else back towards the start.
  int found = -1;
  for (int r = target; r >= first && r <= last; r += step)
    if (c->IsRowSelectable(r)) {
      found = r;
      break;
    }
  for (int r = target; found < 0 && r >= first && r <= last; r -= step)
    if (c->IsRowSelectable(r)) found = r;
  if (found < 0) return;
  if (found == currentRow && delta == 1 && RowsThatFit() + currentRow < MaxRowCount() - 1) {
    ScrollTo(topRow + 1);
    return;
  }
  SetCurrentCell(currentColumn, found);
}

void CGridWnd::MoveByCells(int delta) {
  const int n = int(columns.size());
  const int total = n * MaxRowCount();
  // Cells are numbered row by row: with 3 columns, column 2 of row 1 is number 5, and a step right
  // gives 6, column 0 of row 2. Without columns total is 0 and the divisions are not reached. The
  // step must not be 0.
  for (int i = currentRow * n + currentColumn + delta; i >= 0 && i < total; i += delta) {
    if (!IsSelectable(i % n, i / n)) continue;
    SetCurrentCell(i % n, i / n);
    return;
  }
}

// Editing.

void CGridWnd::BeginEdit() {
  CGridColumn* c = GetColumn(currentColumn);
  if (!c) return;
  ScrollIntoView(currentRow);
  RECT cell;
  GetCellRect(currentColumn, currentRow, &cell);
  if (c->BeginEdit(currentRow, cell.left, cell.top) == 1) {
    c->EndEditNotify();
    c->HideEditor();
    InvalidateCell(currentColumn, currentRow, FALSE);
  }
}

void CGridWnd::EndEdit(bool save) {
  CGridColumn* c = GetColumn(currentColumn);
  if (!c || !c->IsEditing() || endingEdit_) return;
  // Hiding the editor moves the focus, which the editor reports; that is this same end.
  endingEdit_ = 1;
  c->EndEditNotify();
  if (save && c->IsRowSelectable(currentRow)) c->SaveEdit();
  c->HideEditor();
  endingEdit_ = 0;
  InvalidateCell(currentColumn, currentRow, TRUE);
}

int CGridWnd::OnEditorMessage(int code) {
  switch (code) {
    case GEN_ENTER:
      EndEdit(true);
      SetFocus();
      return 1;
    // Unlike Return and Escape, this does not call SetFocus, which would take the focus back from
    // the window that has just received it.
    case GEN_FOCUSLOST:
      EndEdit(true);
      return 1;
    case GEN_ESCAPE:
      EndEdit(false);
      SetFocus();
      return 1;
    default:
      return 0;
  }
}

// The mouse.

void CGridWnd::ArmDrag(int button, CPoint point) {
  dragButton = button;
  const int w = GetSystemMetrics(SM_CXDRAG), h = GetSystemMetrics(SM_CYDRAG);
  dragRect = RECT{point.x - w / 2, point.y - h / 2, point.x + w - w / 2, point.y + h - h / 2};
}

void CGridWnd::Press(CPoint point, bool doubleClick) {
  EndEdit(true);
  const bool gaveFocus = ::GetFocus() != m_hWnd;
  if (gaveFocus) SetFocus();
  int column = 0, row = 0;
  if (!HitTest(point, &column, &row) || !IsSelectable(column, row)) {
    Default();
    return;
  }
  pressColumn = column;
  pressRow = row;
  for (CGridColumn* c : columns) c->OnCurrentCell(column, row);
  const bool moved = column != currentColumn || row != currentRow;
  if (moved) SetCurrentCell(column, row);
  CGridColumn* c = GetColumn(column);
  // In a column with GCF_SELECTFIRST, a click that brought the focus or moved the current cell
  // only selects. A further click or a double click opens the editor.
  if (!doubleClick && (gaveFocus || moved) && (c->GetFlags2() & GCF_SELECTFIRST))
    InvalidateCell(column, row, FALSE);
  else
    BeginEdit();
  if (!c->IsEditing()) ArmDrag(1, point);
}

void CGridWnd::OnLButtonDown(UINT, CPoint point) { Press(point, false); }

void CGridWnd::OnLButtonDblClk(UINT, CPoint point) { Press(point, true); }

void CGridWnd::OnLButtonUp(UINT, CPoint) {
  dragButton = 0;
  Default();
}

void CGridWnd::OnRButtonDown(UINT, CPoint point) {
  int column = 0, row = 0;
  if (HitTest(point, &column, &row)) {
    pressColumn = column;
    pressRow = row;
    Notify(GN_RBUTTONDOWN, column, row, nullptr);
  }
  Default();
  ArmDrag(2, point);
}

void CGridWnd::OnRButtonUp(UINT, CPoint) {
  dragButton = 0;
  Default();
}

void CGridWnd::OnMouseMove(UINT, CPoint point) {
  if (dragButton && !::PtInRect(&dragRect, point)) {
    const int button = dragButton;
    // Cleared before the parent is told, so moves that arrive while it handles the notice do not
    // report the drag again.
    dragButton = 0;
    Notify(button == 1 ? GN_BEGINDRAG : GN_BEGINRDRAG, pressColumn, pressRow, nullptr);
  }
  Default();
}

// The keys.

LRESULT CGridWnd::OnGetDlgCode(WPARAM, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR)) {
    switch (msg->wParam) {
      case VK_SPACE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_F2:
        // Keeps the dialog manager from using these keys itself. Tab, Return and Escape are not
        // listed and so still work the dialog.
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
      default:
        break;
    }
  }
  return DLGC_WANTARROWS;
}

void CGridWnd::OnKeyDown(UINT key, UINT repeat, UINT keyFlags) {
  dragButton = 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const int n = int(columns.size());
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
      const int page = std::max(1, RowsThatFit()) * (key == VK_NEXT ? 1 : -1);
      // View and cell move by the same page, so with rows enough the cell keeps its place on
      // screen: from topRow 0 and row 3, a page of 10 gives 10 and 13.
      ScrollTo(topRow + page);
      MoveByRows(page);
      return;
    }
    case VK_END:
    case VK_HOME: {
      const bool end = key == VK_END;
      // The search walks inwards from the end asked for, in the current row or, with Ctrl, over
      // the whole grid. Ctrl+End thus finds the rightmost selectable cell of the last row that has
      // one.
      const int rowFrom = ctrl ? (end ? MaxRowCount() - 1 : 0) : currentRow;
      const int rowTo = ctrl ? (end ? -1 : MaxRowCount()) : currentRow + (end ? -1 : 1);
      const int step = end ? -1 : 1;
      for (int r = rowFrom; r != rowTo; r += step)
        for (int col = end ? n - 1 : 0; col >= 0 && col < n; col += step)
          if (IsSelectable(col, r)) {
            SetCurrentCell(col, r);
            return;
          }
      return;
    }
    case VK_LEFT: MoveByCells(-1); return;
    case VK_RIGHT: MoveByCells(1); return;
    case VK_UP: MoveByRows(-1); return;
    case VK_DOWN: MoveByRows(1); return;
    case VK_SPACE:
    // Swallowed without a notice, as the edit opens on release, in OnKeyUp.
    case VK_F2: return;
    default:
      Default();
      keyRecord = {key, repeat, keyFlags};
      Notify(GN_KEYDOWN, currentColumn, currentRow, &keyRecord);
      return;
  }
}

void CGridWnd::OnKeyUp(UINT key, UINT repeat, UINT keyFlags) {
  if (key == VK_SPACE || key == VK_F2) {
    if (IsSelectable(currentColumn, currentRow)) BeginEdit();
    return;
  }
  if (IsNavigationKey(key)) return;
  Default();
  keyRecord = {key, repeat, keyFlags};
  Notify(GN_KEYUP, currentColumn, currentRow, &keyRecord);
}

// Scrolling, focus and enabling.

void CGridWnd::OnVScroll(UINT code, UINT position, CWnd*) {
  // The editor was placed for the old scroll position, so the edit is saved and closed before the
  // rows move.
  EndEdit(true);
  if (::GetFocus() != m_hWnd) SetFocus();
  const int page = std::max(1, RowsThatFit());
  switch (code) {
    case SB_LINEUP: ScrollTo(topRow - 1); break;
    case SB_LINEDOWN: ScrollTo(topRow + 1); break;
    case SB_PAGEUP: ScrollTo(topRow - page); break;
    case SB_PAGEDOWN: ScrollTo(topRow + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(int(position)); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(MaxRowCount()); break;
    default: break;
  }
}

void CGridWnd::OnSetFocus(CWnd*) {
  ScrollIntoView(currentRow);
  InvalidateCell(currentColumn, currentRow, FALSE);
  Notify(GN_SETFOCUS, currentColumn, currentRow, nullptr);
}

// Paint draws the focus frame only while the grid has the focus, so the cell is repainted to take
// it away.
void CGridWnd::OnKillFocus(CWnd*) { InvalidateCell(currentColumn, currentRow, FALSE); }

void CGridWnd::OnEnable(BOOL enable) {
  // An edit in progress is saved, not dropped, when the grid is disabled. The repaint below then
  // brings the grey colours.
  if (!enable) EndEdit(true);
  InvalidateAll(FALSE);
}
