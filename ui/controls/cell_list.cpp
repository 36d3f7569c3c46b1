// The cell list's making, setters, layout, position arithmetic, scrolling and notifications.
#include "ui/controls/cell_list.h"

#include <algorithm>

#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "framework/core/module_state.h"
#include "framework/wnd/wm_entries.h"
#include "framework/wnd/msg_map.h"
#include "platform/user/cursor.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"

// Lays a run of cell indices out in a window trimmed to whole cells, in lines that are rows or
// columns by a style bit, and scrolls it by whole lines. SetStyle has to follow the making of the
// window and the cell sizes: it records the parent, runs the first layout and lets later setters
// lay out at once. RecalcLayout derives cols, rows, topIndex and scrollPos, and IndexAtPosition
// and RelativeIndex translate between indices and places on screen from them. Scroll messages end
// in ScrollLinesBy, which moves topIndex and scrollPos together. Notifications go to the recorded
// parent as WM_NOTIFY.
IMPLEMENT_DYNAMIC(CCellListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CCellListCtrlEx, CCellListCtrl)

BEGIN_MESSAGE_MAP(CCellListCtrl, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(WM_GETDLGCODE, &CCellListCtrl::OnGetDlgCode)
  ON_MESSAGE(WM_NCMOUSEMOVE, &CCellListCtrl::OnNcMouseMove)
  ON_MESSAGE(WM_NCLBUTTONDOWN, &CCellListCtrl::OnNcLButtonDown)
END_MESSAGE_MAP()

CCellListCtrl::~CCellListCtrl() { CloseMagnifier(); }

BOOL CCellListCtrl::Create(DWORD windowStyle, const RECT& rect, CWnd* parent, UINT id) {
  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(0, IDC_ARROW));
  if (cls == nullptr) return FALSE;
  return CreateEx(0, cls, "", windowStyle | WS_CHILD, rect, parent, id);
}

// The cell sizes must be set first. Room for both scroll bars is added whatever the order; the
// first layout trims what it does not use. With 4 columns of 20 and a 17 pixel bar the width is
// 97.
BOOL CCellListCtrl::CreateSized(DWORD windowStyle, int x, int y, int columns, int lines,
                                CWnd* parent, UINT id) {
  const RECT r = {x, y, x + columns * cellWidth + GetSystemMetrics(SM_CXVSCROLL),
                  y + lines * cellHeight + GetSystemMetrics(SM_CYHSCROLL)};
  return Create(windowStyle, r, parent, id);
}

int CCellListCtrl::OnCreate(LPCREATESTRUCTA) { return (int)Default(); }

void CCellListCtrl::SetStyle(uint32_t newStyle) {
  parentWnd = ::GetParent(m_hWnd);
  style = newStyle;
  GetClientRect(&clientRect);
  hoverIndex = -6;
  scrollBarWanted = (style & CELL_SCROLLBAR_ON) != 0;
  RecalcLayout();
  // Set last: until then the other setters only record their values, as there is no layout to
  // redo.
  initialised = 1;
}

void CCellListCtrl::SetItemCount(int n) {
  count = std::max(0, n);
  if (!initialised) return;
  // A selection past the new end moves to the last cell, or to none when no valid cell is left. It
  // is stored before the layout, which scrolls to the line of the current cell.
  int shown = std::min(GetCurrent(), GetLast());
  if (!IsValid(shown)) shown = CELL_NONE;
  (pendingActive ? pendingIndex : currentIndex) = shown;
  RecalcLayout();
  SetCurrent(shown);
}

// Only records the index. The next layout uses it when no valid cell is current, and rounds it
// down to the start of its line.
void CCellListCtrl::SetTopIndex(int index) { topIndex = IsValid(index) ? index : GetFirst(); }

void CCellListCtrl::SetMode(int mode) {
  if (mode == 0) return;
  style = (style & ~7u) | (uint32_t(mode) & 7u);
  if (initialised) Redraw();
}

void CCellListCtrl::SetScrollBar(BOOL on) {
  on = on ? 1 : 0;
  if (on == scrollBarWanted) return;
  style = on ? (style | CELL_SCROLLBAR_ON) : (style & ~CELL_SCROLLBAR_ON);
  if (!initialised) return;
  Redraw();
  scrollBarWanted = on;
  // The layout starts from the stored area, since the window itself may already be trimmed to
  // whole cells and the room cut off then would be lost.
  useStoredRect = 1;
  RecalcLayout();
  useStoredRect = 0;
}

void CCellListCtrl::SetRowOrder(BOOL on) {
  if ((on != 0) == IsRowOrder()) return;
  style = on ? (style | CELL_ROWORDER) : (style & ~CELL_ROWORDER);
  if (!initialised) return;
  RecalcLayout();
  Redraw();
}

void CCellListCtrl::SetRightSelect(BOOL on) {
  style = on ? (style | CELL_RIGHTSELECT) : (style & ~CELL_RIGHTSELECT);
}

void CCellListCtrl::Redraw() { InvalidateRect(nullptr, TRUE); }

int CCellListCtrl::LinesNeeded(const RECT& rect, BOOL across, BOOL withScrollBar) {
  const int per = across ? (rect.right - rect.left -
                            (withScrollBar ? GetSystemMetrics(SM_CXVSCROLL) : 0)) / cellWidth
                         : (rect.bottom - rect.top -
                            (withScrollBar ? GetSystemMetrics(SM_CYHSCROLL) : 0)) / cellHeight;
  // Not even one cell fits in a line, so no number of lines would do. Otherwise the division
  // rounds up: 10 cells at 4 a line give 13 / 4 = 3.
  if (per <= 0) return 0;
  return (GetCount() + per - 1) / per;
}

// Cells in one line, along the row or down the column. At least 1 even when no cell fits, because
// callers divide by it.
int CCellListCtrl::LineLength() const { return std::max(1, IsRowOrder() ? cols : rows); }

int CCellListCtrl::VisibleLines() const { return std::max(1, IsRowOrder() ? rows : cols); }

int CCellListCtrl::LineCount() {
  const int n = GetCount(), l = LineLength();
  return n <= 0 ? 0 : (n + l - 1) / l;
}

// The highest value scrollPos may take. With 12 cells, 4 a line and 2 lines visible it is 1; with
// a none cell the scrolled list needs 13 positions, so 4 lines, and the result is 2. Stopping at 1
// would leave the twelfth cell out of reach.
int CCellListCtrl::LastTopLine() {
  const int lines = LineCount(), visible = VisibleLines(), line = LineLength();
  if (lines <= visible) return 0;
  // Scrolled, the none cell keeps a position of its own ahead of the others.
  const int scrolledLines = IsNoneAllowed() ? (GetCount() + 1 + line - 1) / line : lines;
  return scrolledLines - visible;
}

int CCellListCtrl::LineStart(int index) {
  const int first = GetFirst();
  if (index <= first) return first;
  return index - (index - first) % LineLength();
}

// At the top the none cell is simply the first cell. Once scrolled it stays pinned at position 0,
// and the cells from topIndex on move one position along.
int CCellListCtrl::NoneShift() { return IsNoneAllowed() && topIndex != GetFirst() ? 1 : 0; }

int CCellListCtrl::IndexAtPosition(int p) {
  if (p < 0 || p >= rows * cols) return CELL_NONE;
  if (IsNoneAllowed() && p == 0) return CELL_NONE_CELL;
  const int index = topIndex + p - NoneShift();
  return index <= GetLast() ? index : CELL_NONE;
}

// The inverse of IndexAtPosition, without a range check: a cell scrolled out of view gives a
// position that is negative, too large or taken by the none cell.
int CCellListCtrl::RelativeIndex(int index) {
  if (IsNoneAllowed() && index == CELL_NONE_CELL) return 0;
  return index - topIndex + NoneShift();
}

// Positions count from the top left of the view, so no scroll offset enters. Position 6 is row 1,
// column 2 with 4 columns in row order, but column 2, row 0 with 3 rows in column order.
RECT CCellListCtrl::PositionRect(int p) const {
  int col = 0, row = 0;
  if (IsRowOrder()) {
    col = p % std::max(1, cols);
    row = p / std::max(1, cols);
  } else {
    col = p / std::max(1, rows);
    row = p % std::max(1, rows);
  }
  const int x = col * cellWidth, y = row * cellHeight;
  return RECT{x, y, x + cellWidth, y + cellHeight};
}

BOOL CCellListCtrl::GetCellRect(int index, RECT* rect) {
  *rect = RECT{0, 0, 0, 0};
  if (!IsValid(index)) return FALSE;
  const int p = RelativeIndex(index);
  // Mapping the position back rejects cells out of view. It also catches the index just before
  // topIndex, which a pinned none cell shifts to position 0.
  if (IndexAtPosition(p) != index) return FALSE;
  *rect = PositionRect(p);
  return TRUE;
}

int CCellListCtrl::ClientHitTest(POINT client) {
  RECT c;
  GetClientRect(&c);
  if (!PtInRect(&c, client)) return CELL_OUTSIDE;
  const int col = client.x / cellWidth, row = client.y / cellHeight;
  if (col >= cols || row >= rows) return CELL_NOWHERE;
  const int index = IndexAtPosition(IsRowOrder() ? row * cols + col : col * rows + row);
  return index == CELL_NONE ? CELL_NOWHERE : index;
}

int CCellListCtrl::ScreenHitTest(POINT screen) {
  RECT w;
  GetWindowRect(&w);
  if (!PtInRect(&w, screen)) return CELL_OUTSIDE;
  POINT client = screen;
  ScreenToClient(&client);
  const int hit = ClientHitTest(client);
  // Inside the window but outside its client area: what is left is the frame or a scroll bar.
  if (hit != CELL_OUTSIDE) return hit;
  RECT c;
  GetClientRect(&c);
  if (style & CELL_SCROLLBAR_ON) {
    const bool right = IsRowOrder() ? client.x >= c.right : client.y >= c.bottom;
    if (right && (GetStyle() & (WS_VSCROLL | WS_HSCROLL))) return CELL_SCROLLBAR;
  }
  return CELL_NOWHERE;
}

void CCellListCtrl::OnSize(UINT, int, int) {
  if (!recalcBusy && initialised) RecalcLayout();
}

// Needs nonzero cell sizes. Hiding the bars and resizing the window send WM_SIZE back into the
// list, and recalcBusy keeps OnSize from starting a nested layout.
void CCellListCtrl::RecalcLayout() {
  if (m_hWnd == 0) return;
  recalcBusy = 1;
  ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
  RECT r;
  if (useStoredRect) {
    r = clientRect;
  } else {
    GetClientRect(&r);
    // A client area equal to lastRect is the result of the previous layout, so clientRect keeps
    // the area offered before the trimming.
    if (!EqualRect(&r, &lastRect)) {
      prevClientRect = clientRect;
      clientRect = r;
    }
  }
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Judged without the bar's own room, so a bar appears only when the whole area is too small. In
  // 100 x 60 with cells of 20 x 20, 15 cells need none; 16 do, and a 17 pixel bar then leaves 4
  // columns of 5.
  const bool tooMany = (width / cellWidth) * (height / cellHeight) < GetCount();
  const bool bar = (style & CELL_SCROLLBAR_ON) && tooMany && scrollBarWanted;
  const int reserveX = bar && IsRowOrder() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  const int reserveY = bar && !IsRowOrder() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
  cols = std::max(0, (width - reserveX) / cellWidth);
  rows = std::max(0, (height - reserveY) / cellHeight);

  const int first = GetFirst(), line = LineLength();
  const int shown = GetCurrent();
  // The current cell's line goes to the top, then the next step pulls it back so that no empty
  // lines show after the last cell.
  topIndex = IsValid(shown) ? LineStart(shown) : LineStart(std::max(topIndex, first));
  topIndex = std::min(topIndex, first + LastTopLine() * line);
  scrollPos = (topIndex - first) / line;

  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // Measured while the bars are hidden; otherwise the bar's width would be counted here and again
  // in reserveX or reserveY.
  const int frameX = (window.right - window.left) - client.right;
  const int frameY = (window.bottom - window.top) - client.bottom;
  SetWindowPos(nullptr, 0, 0, cols * cellWidth + reserveX + frameX,
               rows * cellHeight + reserveY + frameY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Leaves out the bar's reserve, as the client area does once the bar is shown.
  lastRect = RECT{r.left, r.top, r.left + cols * cellWidth, r.top + rows * cellHeight};
  if (bar) {
    const int which = IsRowOrder() ? SB_VERT : SB_HORZ;
    // Windows stops the thumb at maximum - page + 1. With a last top line of 2 and 2 visible
    // lines, the maximum is 3 and the thumb stops at 2.
    SCROLLINFO si = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                     0, LastTopLine() + VisibleLines() - 1, UINT(VisibleLines()), scrollPos, 0};
    ShowScrollBar(m_hWnd, which, TRUE);
    ::SetScrollInfo(m_hWnd, which, &si, TRUE);
    UpdateScrollArrows();
  }
  recalcBusy = 0;
}

void CCellListCtrl::UpdateScrollArrows() {
  const int which = IsRowOrder() ? SB_VERT : SB_HORZ;
  if (!(GetStyle() & (which == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return;
  const int positions = LastTopLine() + 1;
  UINT arrows = ESB_ENABLE_BOTH;
  if (scrollPos <= 0) arrows |= ESB_DISABLE_LTUP;
  if (scrollPos >= positions - 1) arrows |= ESB_DISABLE_RTDN;
  EnableScrollBar(m_hWnd, which, arrows);
}

void CCellListCtrl::ScrollTo(int code, int position) {
  const int visible = VisibleLines(), positions = LastTopLine() + 1;
  int target = scrollPos;
  switch (code) {
    case SB_LINEUP: target -= 1; break;
    case SB_LINEDOWN: target += 1; break;
    case SB_PAGEUP: target -= visible; break;
    case SB_PAGEDOWN: target += visible; break;
    case SB_THUMBTRACK: target = position; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = positions - 1; break;
    // Other codes, such as the end of a thumb drag, need nothing: the tracking messages have
    // already moved the list.
    default: return;
  }
  ScrollLinesBy(std::clamp(target, 0, positions - 1) - scrollPos);
}

void CCellListCtrl::ScrollRows(int code, int position) {
  if (IsRowOrder()) ScrollTo(code, position);
}

void CCellListCtrl::ScrollColumns(int code, int position) {
  if (!IsRowOrder()) ScrollTo(code, position);
}

// Positive counts go towards the end. Callers keep the target within the last top line; only the
// start is checked here.
void CCellListCtrl::ScrollLinesBy(int lines) {
  if (lines == 0) return;
  const int line = LineLength(), shiftBefore = NoneShift();
  topIndex += lines * line;
  scrollPos += lines;
  if (topIndex < GetFirst()) {
    topIndex = GetFirst();
    scrollPos = 0;
    Redraw();
  } else if (NoneShift() != shiftBefore) {
    // The none cell has just become pinned or free, so the cells moved by a line and one position
    // more or less. Shifting pixels cannot show that, so everything is painted again.
    Redraw();
  } else {
    const RECT area = {0, 0, cols * cellWidth, rows * cellHeight};
    const int dx = IsRowOrder() ? 0 : -lines * cellWidth;
    const int dy = IsRowOrder() ? -lines * cellHeight : 0;
    ScrollWindowEx(m_hWnd, dx, dy, &area, &area, 0, nullptr, SW_INVALIDATE);
    if (IsNoneAllowed()) {
      // The none cell stays: its place is painted again, and so is where its pixels went.
      const RECT none = PositionRect(0);
      InvalidateRect(&none, FALSE);
      // Where the none cell's pixels were carried: one line back with 4 cells a line gives
      // position 4. Going forward the value is negative, as they left the view.
      const int moved = -lines * line;
      if (moved > 0 && moved < rows * cols) {
        const RECT r = PositionRect(moved);
        InvalidateRect(&r, FALSE);
      }
    }
  }
  if (GetStyle() & (WS_VSCROLL | WS_HSCROLL)) {
    ::SetScrollPos(m_hWnd, IsRowOrder() ? SB_VERT : SB_HORZ, scrollPos, TRUE);
    UpdateScrollArrows();
  }
}

void CCellListCtrl::ScrollIntoView(int index) {
  RECT r;
  if (!IsValid(index) || GetCellRect(index, &r)) return;
  const int line = (LineStart(index) - GetFirst()) / LineLength();
  if (index < topIndex) {
    ScrollLinesBy(line - scrollPos);
  } else {
    ScrollLinesBy(std::max(0, line - (VisibleLines() - 1)) - scrollPos);
    // A scrolled none cell takes one position of the first line.
    if (!GetCellRect(index, &r)) ScrollTo(SB_LINEDOWN, 0);
  }
}

void CCellListCtrl::OnHScroll(UINT code, UINT pos, CWnd*) { ScrollColumns((int)code, (int)pos); }

void CCellListCtrl::OnVScroll(UINT code, UINT pos, CWnd*) { ScrollRows((int)code, (int)pos); }

void CCellListCtrl::InvalidateCell(int index) {
  RECT r;
  if (!GetCellRect(index, &r)) return;
  if (style & CELL_FRAME_3D) InflateRect(&r, 1, 1);
  InvalidateRect(&r, FALSE);
}

// Sends no notification; that is left to the caller. The old cells are invalidated before the
// fields change, since GetCurrent would no longer name them afterwards. With no valid index the
// focus falls back to the first cell.
void CCellListCtrl::SetCurrent(int index) {
  if (!IsValid(index)) index = CELL_NONE;
  InvalidateCell(GetCurrent());
  InvalidateCell(focusIndex);
  (pendingActive ? pendingIndex : currentIndex) = index;
  focusIndex = index == CELL_NONE ? GetFirst() : index;
  InvalidateCell(index);
  ScrollIntoView(index);
}

// The structure lives on this stack frame, which is enough because SendMessage returns only after
// the parent has handled it. The parent must not keep the pointer.
void CCellListCtrl::Send(int code, int how, int x, int y) {
  const int id = GetDlgCtrlID();
  CellNotify n = {m_hWnd, id, code, GetCurrent(), code == CELLN_HOVER ? GetHover() : 0, x, y,
                  how};
  ::SendMessageA(parentWnd, WM_NOTIFY, MAKEWPARAM(WORD(id), WORD(code)), (LPARAM)&n);
}

void CCellListCtrl::NotifySelecting(int how) {
  selectingSent = 1;
  Send(CELLN_SELECTING, how);
}

void CCellListCtrl::NotifyHover() { Send(CELLN_HOVER, 0); }

void CCellListCtrl::NotifyDoubleClick(int how) { Send(CELLN_DBLCLK, how); }

void CCellListCtrl::NotifyDragOut(int how, int x, int y) { Send(CELLN_DRAGOUT, how, x, y); }

// The parent gets a selecting notification ahead of each commit, sent here if none is outstanding.
// The flag is cleared before the send, so a call made from the parent's handler starts afresh.
void CCellListCtrl::NotifyCommit(int how) {
  if (!selectingSent) NotifySelecting(how);
  selectingSent = 0;
  Send(CELLN_COMMIT, how);
}

void CCellListCtrl::NotifyCancel() {
  // Without an outstanding selecting notification the parent has nothing to undo.
  if (!selectingSent) return;
  selectingSent = 0;
  Send(CELLN_CANCEL, 0);
}

void CCellListCtrlEx::SetAllowNone(BOOL on) {
  if ((on != 0) == (IsNoneAllowed() != 0)) return;
  int& current = pendingActive ? pendingIndex : currentIndex;
  // The selection moves between cell 0 and the none cell before the style changes, so the layout
  // below already finds the matching index.
  if (on && current == 0) current = CELL_NONE_CELL;
  else if (!on && current == CELL_NONE_CELL) current = 0;
  style = on ? (style | CELL_ALLOWNONE) : (style & ~CELL_ALLOWNONE);
  if (!initialised) return;
  useStoredRect = 1;
  RecalcLayout();
  useStoredRect = 0;
  Redraw();
}

BOOL CellListRegisterClass() {
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.lpszClassName = CELL_LIST_CLASS;
  const HINSTANCE module = AfxGetInstanceHandle();
  BOOL ok = UiRegisterClassFor(wc, g_resModule);
  // The call stands before the && so that the second module is tried even when the first
  // registration failed; the result is true only if both succeed.
  if (module != g_resModule) ok = UiRegisterClassFor(wc, module) && ok;
  return ok;
}
