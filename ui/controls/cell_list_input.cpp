// The cell list's input: the choosing keys and Scroll Lock scrolling, presses of either button,
// drag selection with automatic scrolling, the long right press, drags out, hover and focus.
#include <algorithm>
#include <cstdlib>

#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/rect.h"
#include "platform/user/scroll.h"
#include "ui/controls/cell_list.h"

namespace {

// Ticks of the automatic-scroll timer, shared by every list.
int g_autoScrollTicks = 0;

// The keys besides the arrows that the list keeps for itself inside a dialog. Tab is not among
// them, so it still moves to the next control.
bool IsChoosingKey(UINT key) {
  switch (key) {
    case VK_RETURN: case VK_ESCAPE: case VK_SPACE: case VK_F2: case VK_PRIOR: case VK_NEXT:
    case VK_HOME: case VK_END:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The dialog manager passes the key message in lParam, or zero for a general query, hence the null
// test. Claiming the choosing keys keeps Enter from pressing the default button and Escape from
// closing the dialog.
LRESULT CCellListCtrl::OnGetDlgCode(WPARAM, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg && msg->message == WM_KEYDOWN && IsChoosingKey((UINT)msg->wParam))
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS;
  return DLGC_WANTARROWS;
}

// currentIndex stays untouched until CommitProvisional, which is what lets CancelProvisional go
// back. With 3 current, choosing 5 and then 7 leaves currentIndex at 3 while GetCurrent gives 7; a
// commit makes it 7, a cancel shows 3 again.
void CCellListCtrl::ChooseProvisional(int index) {
  if (!pendingActive) {
    pendingActive = 1;
    pendingIndex = currentIndex;
  }
  // The old cells are invalidated before their indexes are overwritten, or their marks would stay
  // on screen.
  InvalidateCell(pendingIndex);
  InvalidateCell(focusIndex);
  pendingIndex = focusIndex = index;
  InvalidateCell(index);
}

// Tells the parent nothing; callers send NotifyCommit themselves. GetCurrent gives the same cell
// before and after, so no redraw is needed.
void CCellListCtrl::CommitProvisional() {
  if (!pendingActive) return;
  currentIndex = pendingIndex;
  pendingActive = 0;
}

void CCellListCtrl::CancelProvisional() {
  if (pendingActive) {
    InvalidateCell(pendingIndex);
    InvalidateCell(focusIndex);
    pendingActive = 0;
    focusIndex = IsValid(currentIndex) ? currentIndex : GetFirst();
    InvalidateCell(currentIndex);
    InvalidateCell(focusIndex);
  }
  // Sent even when no provisional choice was open, so Escape and a loss of focus both reach the
  // parent each time.
  NotifyCancel();
}

void CCellListCtrl::MoveByKey(UINT key, int how) {
  const int first = GetFirst(), last = GetLast();
  if (last < first) return;
  const int shown = GetCurrent();
  const bool none = !IsValid(shown);
  const int from = none ? topIndex : shown;
  // Steps in indexes. With lines of 8 cells in row order Right adds 1 and Down adds 8; in column
  // order Right adds 8 and Down adds 1.
  const int line = LineLength(), across = IsRowOrder() ? 1 : line, down = IsRowOrder() ? line : 1;
  // A page keeps one line in common with the last view: 4 visible lines of 8 cells move by 24. The
  // lower bound of 1 keeps a one-line view moving.
  const int page = std::max(1, VisibleLines() - 1) * line;
  int target = from;
  bool backward = false;
  switch (key) {
    case VK_HOME: target = first; backward = true; break;
    case VK_END: target = last; break;
    case VK_LEFT: target = from - across; backward = true; break;
    case VK_RIGHT: target = from + across; break;
    case VK_UP: target = from - down; backward = true; break;
    case VK_DOWN: target = from + down; break;
    case VK_PRIOR: target = from - page; backward = true; break;
    case VK_NEXT: target = from + page; break;
    default: return;
  }
  // A step past either end stops at the end cell: with cells 0 to 19, Down from 15 by 8 aims at 23
  // and lands on 19.
  target = std::clamp(target, first, last);
  // With no current cell the backward keys choose the top-left cell even where they end on it.
  if (target == from && !(none && backward)) return;
  ChooseProvisional(target);
  NotifySelecting(how);
  // The magnifier is placed from GetCellRect, which fails for a cell out of view, so scrolling
  // comes first.
  ScrollIntoView(target);
  if (style & CELL_MAGNIFY) ShowMagnifier();
}

void CCellListCtrl::OnKeyDown(UINT key, UINT, UINT) {
  // Handled before the drag test, so Escape also ends a drag. With the tracking flags cleared, the
  // later button release commits nothing.
  if (key == VK_ESCAPE) {
    CancelProvisional();
    leftTracking = rightTracking = 0;
    KillTimer(CELL_TIMER_LONGPRESS);
    EndPress();
    return;
  }
  if (dragSelecting) return;
  const int how = (GetKeyState(VK_SHIFT) & 0x8000) ? CELL_HOW_SHIFTKEY : CELL_HOW_KEY;
  // The low bit of GetKeyState is the toggle state, the high bit used for Shift means held down.
  // Keys that yield no scroll code here fall through and move the choice: with LastTopLine at 2,
  // End scrolls from position 0 but at position 2 chooses the last cell.
  if ((GetKeyState(VK_SCROLL) & 1) && (style & CELL_SCROLLBAR_ON)) {
    const int positions = LastTopLine() + 1;
    const UINT back = IsRowOrder() ? VK_UP : VK_LEFT, next = IsRowOrder() ? VK_DOWN : VK_RIGHT;
    int code = -1;
    if (key == VK_PRIOR) code = SB_PAGEUP;
    else if (key == VK_NEXT) code = SB_PAGEDOWN;
    else if (key == VK_HOME && scrollPos > 0) code = SB_TOP;
    else if (key == VK_END && scrollPos < positions - 1) code = SB_BOTTOM;
    else if (key == back) code = SB_LINEUP;
    else if (key == next) code = SB_LINEDOWN;
    if (code >= 0) {
      CloseMagnifier();
      ScrollTo(code, 0);
      return;
    }
  }
  if (key == VK_RETURN || key == VK_SPACE || key == VK_F2) {
    CommitProvisional();
    // With no current cell the focus cell is taken; with neither valid nothing is sent.
    if (!IsValid(currentIndex)) {
      if (!IsValid(focusIndex)) return;
      currentIndex = focusIndex;
      InvalidateCell(currentIndex);
    }
    NotifyCommit(how);
    return;
  }
  MoveByKey(key, how);
}

// Sets the area the pointer may move in before the press counts as a drag; leaving it also stops
// the long-press timer. With the system style and a drag width of 4, x = 100 allows 96 to 104, as
// PtInRect leaves out the right edge. Otherwise the whole cell is allowed.
void CCellListCtrl::SetDragStart(int x, int y) {
  if (style & CELL_SYSDRAGRECT) {
    const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
    dragStartRect = RECT{x - dx, y - dy, x + dx + 1, y + dy + 1};
    return;
  }
  POINT p = {x, y};
  const int hit = ClientHitTest(p);
  if (!GetCellRect(hit, &dragStartRect)) dragStartRect = RECT{x, y, x + 1, y + 1};
}

// Callers make the provisional choice first, because the magnifier shows GetCurrent. The capture
// brings moves and the release here even from outside the window.
void CCellListCtrl::BeginPress(POINT client) {
  SetCapture(m_hWnd);
  captured = 1;
  SetDragStart(client.x, client.y);
  dragSelecting = (style & CELL_DRAGSELECT) != 0;
  if (style & CELL_MAGNIFY) ShowMagnifier();
}

// Does nothing harmful when no press is on. The tracking flags, the provisional choice and the
// long-press timer are left to the caller.
void CCellListCtrl::EndPress() {
  if (captured) {
    // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
    captured = 0;
    ReleaseCapture();
  }
  if (autoScrollOn) {
    KillTimer(CELL_TIMER_AUTOSCROLL);
    autoScrollOn = 0;
  }
  dragSelecting = 0;
  CloseMagnifier();
}

void CCellListCtrl::OnLButtonDown(UINT, CPoint point) {
  // A left press takes over from a right one, whose release then finds rightTracking at 0 and
  // commits nothing.
  if (rightTracking) {
    rightTracking = 0;
    KillTimer(CELL_TIMER_LONGPRESS);
    EndPress();
  }
  const int hit = ClientHitTest(point);
  if (!IsValid(hit)) return;
  if (style & CELL_TAKEFOCUS) SetFocus();
  leftTracking = 1;
  if (hit != GetCurrent()) {
    ChooseProvisional(hit);
    NotifySelecting(CELL_HOW_LEFT);
  }
  BeginPress(point);
}

void CCellListCtrl::OnRButtonDown(UINT, CPoint point) {
  if (leftTracking) {
    leftTracking = 0;
    EndPress();
  }
  const int hit = ClientHitTest(point);
  if (!IsValid(hit)) return;
  if (style & CELL_TAKEFOCUS) SetFocus();
  longPress = 0;
  // Without this style a right press chooses at once, with no capture, provisional choice or long
  // press.
  if (!(style & CELL_RIGHTSELECT)) {
    SetCurrent(hit);
    return;
  }
  rightTracking = 1;
  if (hit != GetCurrent()) {
    ChooseProvisional(hit);
    NotifySelecting(CELL_HOW_RIGHT);
  }
  BeginPress(point);
  // A release within 500 ms commits; after that OnTimer cancels the choice, unless the pointer has
  // left the drag start rectangle.
  SetTimer(CELL_TIMER_LONGPRESS, 500);
}

void CCellListCtrl::OnLButtonUp(UINT, CPoint point) {
  if (!leftTracking) {
    Default();
    return;
  }
  leftTracking = 0;
  // The release point is tested again in a drag selection; a release off the cells keeps the last
  // provisional choice.
  if (dragSelecting) {
    const int hit = ClientHitTest(point);
    if (IsValid(hit) && hit != GetCurrent()) ChooseProvisional(hit);
  }
  CommitProvisional();
  EndPress();
  // Told last, when the capture and the magnifier are gone, since the parent may open a window of
  // its own in reply.
  if (IsValid(currentIndex)) NotifyCommit(CELL_HOW_LEFT);
}

void CCellListCtrl::OnRButtonUp(UINT, CPoint point) {
  KillTimer(CELL_TIMER_LONGPRESS);
  if (!rightTracking || !(style & CELL_RIGHTSELECT)) {
    Default();
    return;
  }
  rightTracking = 0;
  if (dragSelecting) {
    const int hit = ClientHitTest(point);
    if (IsValid(hit) && hit != GetCurrent()) ChooseProvisional(hit);
  }
  CommitProvisional();
  EndPress();
  if (IsValid(currentIndex)) NotifyCommit(CELL_HOW_RIGHT);
}

// The second press of a double click comes here instead of OnLButtonDown, so leftTracking stays 0
// and its release sends no second commit.
void CCellListCtrl::OnLButtonDblClk(UINT, CPoint) {
  if (rightTracking) {
    rightTracking = 0;
    KillTimer(CELL_TIMER_LONGPRESS);
    EndPress();
  }
  NotifyDoubleClick(CELL_HOW_LEFT);
}

int CCellListCtrl::NearestCell(POINT client) {
  const int col = std::clamp(int(client.x / cellWidth) - (client.x < 0 ? 1 : 0), 0,
                             std::max(0, cols - 1));
  const int row = std::clamp(int(client.y / cellHeight) - (client.y < 0 ? 1 : 0), 0,
                             std::max(0, rows - 1));
  // In row order with 4 columns, 3 rows and cells 0 to 8 unscrolled, column 3 of row 2 is position
  // 11, which is empty; one line back, position 7 gives cell 7.
  const int p = IsRowOrder() ? row * cols + col : col * rows + row;
  int index = IndexAtPosition(p);
  if (index != CELL_NONE) return index;
  // Past the last cell: the same place of the lines above.
  for (int q = p - LineLength(); q >= 0; q -= LineLength()) {
    index = IndexAtPosition(q);
    if (index != CELL_NONE) return index;
  }
  return GetLast();
}

// Only the scrolling direction starts automatic scrolling; beyond the other edges the nearest cell
// is simply chosen.
void CCellListCtrl::DragSelectTo(POINT client) {
  const RECT area = {0, 0, cols * cellWidth, rows * cellHeight};
  int beyond = 0, step = 0;
  if (IsRowOrder()) {
    if (client.y < area.top) beyond = area.top - client.y, step = -1;
    else if (client.y >= area.bottom) beyond = client.y - area.bottom + 1, step = 1;
  } else {
    if (client.x < area.left) beyond = area.left - client.x, step = -1;
    else if (client.x >= area.right) beyond = client.x - area.right + 1, step = 1;
  }
  if (step != 0) {
    autoScrollPoint = client;
    // The farther out the pointer, the fewer ticks between scrolls: 9 pixels give 5, 25 give 3,
    // and 40 or more give 1.
    autoScrollDelay = std::max(1, 5 - beyond / 10);
    ScrollTo(step < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    if (!autoScrollOn) {
      SetTimer(CELL_TIMER_AUTOSCROLL, 1);
      autoScrollOn = 1;
    }
  } else if (autoScrollOn) {
    KillTimer(CELL_TIMER_AUTOSCROLL);
    autoScrollOn = 0;
  }
  // Looked up after scrolling, so that the position is matched with the cell now shown there.
  const int index = NearestCell(client);
  if (index != GetCurrent()) {
    ChooseProvisional(index);
    NotifySelecting(rightTracking ? CELL_HOW_RIGHT : CELL_HOW_LEFT);
  }
  if (magnifier) ShowMagnifier();
}

void CCellListCtrl::SetHover(int index) {
  if (index == hoverIndex) return;
  hoverIndex = index;
  NotifyHover();
}

void CCellListCtrl::OnMouseMove(UINT, CPoint point) {
  const bool outside = !PtInRect(&dragStartRect, point);
  if (outside) KillTimer(CELL_TIMER_LONGPRESS);
  if ((style & CELL_DRAGOUT) && captured && outside && (leftTracking || rightTracking)) {
    const int how = (rightTracking ? CELL_HOW_RIGHT : 0) | (leftTracking ? CELL_HOW_LEFT : 0);
    // Clearing both flags before the notification keeps the later button release from committing a
    // choice.
    leftTracking = rightTracking = 0;
    EndPress();
    POINT screen = point;
    ClientToScreen(&screen);
    NotifyDragOut(how, screen.x, screen.y);
  } else if (dragSelecting) {
    DragSelectTo(point);
  }
  SetHover(dragSelecting ? NearestCell(point) : ClientHitTest(point));
}

void CCellListCtrl::OnTimer(UINT_PTR id) {
  if (id == CELL_TIMER_LONGPRESS) {
    // Windows timers repeat, so the long press stops its own at the first tick.
    KillTimer(CELL_TIMER_LONGPRESS);
    if (!rightTracking) return;
    longPress = 1;
    rightTracking = 0;
    EndPress();
    CancelProvisional();
    return;
  }
  if (id == CELL_TIMER_AUTOSCROLL) {
    if (!dragSelecting) {
      KillTimer(CELL_TIMER_AUTOSCROLL);
      autoScrollOn = 0;
      return;
    }
    // A mouse held still sends no moves, so the last point is replayed; with a delay of 3, every
    // third tick scrolls.
    if (++g_autoScrollTicks % std::max(1, autoScrollDelay) == 0) DragSelectTo(autoScrollPoint);
    return;
  }
  Default();
}

void CCellListCtrl::OnSetFocus(CWnd*) {
  const int shown = GetCurrent();
  focusIndex = IsValid(shown) ? shown : topIndex;
  InvalidateCell(focusIndex);
}

void CCellListCtrl::OnKillFocus(CWnd*) {
  EndPress();
  CancelProvisional();
  // CancelProvisional redraws only when a choice was pending, so the focus rectangle is removed
  // here in every case.
  InvalidateCell(focusIndex);
  leftTracking = rightTracking = 0;
}

LRESULT CCellListCtrl::OnNcMouseMove(WPARAM wParam, LPARAM) {
  SetHover(wParam == HTVSCROLL || wParam == HTHSCROLL ? CELL_SCROLLBAR : CELL_OUTSIDE);
  return Default();
}

LRESULT CCellListCtrl::OnNcLButtonDown(WPARAM wParam, LPARAM) {
  // The default handling tracks the scroll bar until the button is released, so the arrows are
  // updated for the final position.
  const LRESULT result = Default();
  if (wParam == HTVSCROLL || wParam == HTHSCROLL) UpdateScrollArrows();
  return result;
}
