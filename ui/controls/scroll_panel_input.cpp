// The scroll panel's input: presses, drags, releases, double clicks, the right button, the
// context menu, the keys, and the zoom pop-up that shows the pressed cell enlarged.
#include <algorithm>

#include "framework/wnd/menu.h"
#include "framework/wnd/wm_entries.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "ui/controls/scroll_panel.h"

namespace {

// The casts let a negative number travel in 16 bits: the pinned cell, raw 0 less the offset 1,
// becomes 0xFFFF.
LPARAM Pair(int low, int high) { return MAKELPARAM((WORD)low, (WORD)high); }

}  // namespace

int CScrollPanel::CellAt(CPoint point) {
  // HitTest can be overridden and may name a place beyond the last item, so its result is checked
  // against the count.
  const int raw = HitTest(point.x, point.y);
  return raw >= 0 && raw < m_count ? raw : -1;
}

bool CScrollPanel::InsideClient(CPoint point) {
  RECT client;
  GetClientRect(&client);
  return PtInRect(&client, point) != 0;
}

void CScrollPanel::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTest(point.x, point.y);
  // A place without an item still starts the tracking; the selection moves only when the hit is
  // within the count.
  if (hit == -1) return;
  const int old = m_selected;
  m_clickKind = 1;
  m_tracking = 1;
  // The capture brings moves and the release here even when the mouse has left the panel.
  SetCapture(m_hWnd);
  m_pressed = 1;
  if (hit >= 0 && hit < m_count) m_selected = hit;
  m_moved = 0;
  if (HDC dc = ::GetDC(m_hWnd)) {
    // The old frame is removed before the new one is drawn, so pressing the selected item again
    // leaves it framed.
    DrawSelection(dc, old, FALSE);
    DrawSelection(dc, m_selected, TRUE);
    ::ReleaseDC(m_hWnd, dc);
  }
  if (old != m_selected) Relay(SPC_CHANGED);
  // ShowZoom reads m_hotItem, so it is set first.
  m_hotItem = hit;
  if ((m_style & SPS_ZOOM) && m_zoomEnabled) ShowZoom();
  Default();
}

void CScrollPanel::OnMouseMove(UINT flags, CPoint point) {
  // Becomes 1 again below if the left button is down, so at the release it tells whether the last
  // move was part of a drag.
  m_moved = 0;
  const bool inside = InsideClient(point), left = (flags & MK_LBUTTON) != 0;
  if (!inside && left) {
    POINT screen = point;
    ClientToScreen(&screen);
    // The record lives on the stack, which works because Notify waits for the parent to return.
    ScrollPanelDragInfo info = {m_selected - m_firstOffset, m_clickKind, screen.x, screen.y};
    Notify(SPN_DRAG_OUTSIDE, (LPARAM)&info);
  }
  if (left) {
    if ((m_style & SPS_DRAG_MOVE) && inside) SetCursor(LoadCursorA(0, IDC_CROSS));
    if ((m_style & SPS_ZOOM) && m_zoomEnabled) {
      if (inside) SetCursor(0);
      m_hotItem = HitTest(point.x, point.y);
      FollowZoom();
    }
    m_moved = 1;
  } else if (inside) {
    SetCursor(LoadCursorA(0, IDC_ARROW));
  }
  if (m_tracking) {
    // Scrolls one step for each move message above or below the panel. A mouse beside it gives a
    // delta of 0, and the clamp stops at both ends of the range.
    if (!inside && m_scrollBarsMade && m_vBar->IsWindowVisible() && !(m_style & SPS_NO_AUTOSCROLL)) {
      RECT client;
      GetClientRect(&client);
      int low = 0, high = 0;
      GetScrollRange(m_vBar->m_hWnd, SB_CTL, &low, &high);
      const int delta = point.y < client.top ? -1 : point.y >= client.bottom ? 1 : 0;
      ScrollLines(std::clamp(delta, -m_scrollPos, high - m_scrollPos));
    }
    // Without SPS_DRAG_MOVE the selection follows the mouse and becomes -1 off the items. With it
    // m_selected stays on the dragged item, which OnLButtonUp uses as the source of the move.
    if (!(m_style & SPS_DRAG_MOVE)) {
      if (HDC dc = ::GetDC(m_hWnd)) {
        DrawSelection(dc, m_selected, FALSE);
        m_selected = CellAt(point);
        DrawSelection(dc, m_selected, TRUE);
        ::ReleaseDC(m_hWnd, dc);
      }
    }
  }
  // Asked again because ScrollLines may have put another item under the mouse.
  m_hotItem = HitTest(point.x, point.y);
  if (m_hotItem >= 0 && m_hotItem < m_count && inside) {
    // The pinned cell sends no SPN_HOVER, but OnItemHover still runs for it.
    if (!(m_pinned && m_hotItem == 0))
      Notify(SPN_HOVER, Pair(m_hotItem - m_firstOffset, 0));
    OnItemHover();
  }
}

void CScrollPanel::OnLButtonUp(UINT, CPoint point) {
  ReleaseCapture();
  if (!InsideClient(point)) {
    // Tracking and the zoom end here as well as on a cell.
    m_tracking = 0;
    HideZoom();
    POINT screen = point;
    ClientToScreen(&screen);
    ScrollPanelDragInfo info = {m_selected - m_firstOffset, m_clickKind, screen.x, screen.y};
    Notify(SPN_DROPPED_OUTSIDE, (LPARAM)&info);
    Default();
    return;
  }
  const int hit = CellAt(point);
  // A release on a place without an item ends the tracking with no click reported.
  if (hit < 0) {
    m_tracking = 0;
    HideZoom();
    Default();
    return;
  }
  m_tracking = 0;
  // m_selected is still the dragged item here. With a pinned cell, dragging raw 3 to raw 5 reports
  // 2 and 4; the parent hears of it before MoveItem runs.
  if (m_moved && (m_style & SPS_DRAG_MOVE)) {
    m_moved = 0;
    if (hit != m_selected) {
      const int from = m_selected - m_firstOffset, to = hit - m_firstOffset;
      Notify(SPN_MOVED, Pair(from, to));
      MoveItem(from, to);
      if (HDC dc = ::GetDC(m_hWnd)) {
        DrawSelection(dc, m_selected, FALSE);
        m_selected = hit;
        DrawSelection(dc, m_selected, TRUE);
        ::ReleaseDC(m_hWnd, dc);
      }
    }
  }
  // Set by OnLButtonDown alone, so the release that follows a double click reports no further
  // click. After a drag to another cell SPN_CLICKED still follows SPN_MOVED.
  if (m_pressed) {
    m_pressed = 0;
    m_pinnedClicked = 0;
    m_selected = hit;
    // For the pinned cell the hook runs before the parent is told; for other items OnItemClicked
    // runs after.
    if (m_pinned && hit == 0) {
      m_pinnedClicked = 1;
      OnPinnedClicked();
    }
    Notify(SPN_CLICKED, Pair(hit - m_firstOffset, m_clickKind));
    if (!m_pinnedClicked) OnItemClicked();
  }
  if ((m_style & SPS_ZOOM) && m_zoomEnabled) HideZoom();
  Default();
}

void CScrollPanel::OnLButtonDblClk(UINT, CPoint point) {
  m_clickKind = 0;
  m_pressedItem = CellAt(point);
  m_pinnedClicked = m_pinned && m_pressedItem == 0;
  Notify(SPN_CLICKED, Pair(m_pressedItem - m_firstOffset, 0));
  // The parent has been told in either case. The hooks also need SPS_CELL_HITS and a point inside
  // the content rectangle, so a double click on a cell's frame does not reach them.
  if ((m_style & SPS_CELL_HITS) && m_pressedItem >= 0) {
    RECT cell;
    RawCellRect(m_pressedItem, &cell);
    const RECT content = ContentRect(cell);
    if (PtInRect(&content, point)) {
      if (m_pinnedClicked) OnPinnedDoubleClicked();
      else OnItemDoubleClicked();
    }
  }
  Default();
}

void CScrollPanel::OnRButtonDown(UINT, CPoint point) {
  m_clickKind = 0;
  if (HDC dc = ::GetDC(m_hWnd)) {
    DrawSelection(dc, m_selected, FALSE);
    // A right press off the items clears the selection to -1.
    m_pressedItem = m_selected = CellAt(point);
    DrawSelection(dc, m_selected, TRUE);
    ::ReleaseDC(m_hWnd, dc);
  }
  Relay(SPC_CHANGED);
  Default();
}

void CScrollPanel::OnContextMenu(CWnd*, CPoint point) {
  // While a window of this thread holds the capture, as during a drag here, no menu opens.
  if (GetCapture()) return;
  if (m_menu == nullptr) {
    Default();
    return;
  }
  // With SPS_CELL_HITS the panel's menu is kept for places outside the cells' contents; a point
  // inside one goes to the default handling.
  if (m_style & SPS_CELL_HITS) {
    POINT client = point;
    ScreenToClient(&client);
    const int hit = CellAt(client);
    if (hit >= 0) {
      RECT cell;
      RawCellRect(hit, &cell);
      const RECT content = ContentRect(cell);
      if (PtInRect(&content, client)) {
        Default();
        return;
      }
    }
  }
  // The notify window owns the menu, so the chosen command goes there and not to the panel.
  m_menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, CWnd::FromHandle(m_notifyWnd));
}

int CScrollPanel::OnMouseActivate(CWnd*, UINT hit, UINT) {
  if (hit != (UINT)HTNOWHERE && hit != (UINT)HTERROR) SetFocus();
  return (int)Default();
}

void CScrollPanel::OnChar(UINT ch, UINT repeat, UINT flags) {
  OnCharacter(ch, repeat, flags);
  Default();
}

void CScrollPanel::OnCharacter(UINT, UINT, UINT) {}

// Paging, Home and End reuse OnVScroll and leave m_selected alone; the arrow keys move the
// selection and scroll at most one step.
void CScrollPanel::OnKeyDown(UINT key, UINT, UINT) {
  switch (key) {
    case VK_PRIOR:
      if (m_first > 0) OnVScroll(SB_PAGEUP, 0, m_vBar);
      return;
    case VK_NEXT:
      if (m_count >= m_rows * m_cols + m_first) OnVScroll(SB_PAGEDOWN, 0, m_vBar);
      return;
    case VK_HOME: OnVScroll(SB_TOP, 0, m_vBar); return;
    case VK_END: OnVScroll(SB_BOTTOM, 0, m_vBar); return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: break;
    default: Default(); return;
  }
  // Whether a raw index has a cell on the screen (a regular item never takes the pinned one's).
  auto visible = [this](int raw) {
    RECT r;
    RawCellRect(raw, &r);
    return !IsRectEmpty(&r) && !(m_pinned && raw != 0 && raw - m_first == 0);
  };
  const bool back = key == VK_LEFT || key == VK_UP;
  int next = m_selected;
  if (key == VK_LEFT) next = m_selected - 1;
  if (key == VK_RIGHT) next = m_selected + 1;
  if (key == VK_UP) {
    next = m_selected - m_cols;
    // A step moves one item less than a full line when a cell is pinned. With 4 columns and
    // m_first 3, raw 5 stands at position 2; going up gives 1, which is not visible, so the target
    // becomes 2, and that is position 2 once m_first is back to 0.
    if (!visible(next)) next += m_firstOffset;
  }
  if (key == VK_DOWN) {
    next = m_selected + m_cols;
    if (!visible(next)) next -= m_firstOffset;
  }
  // The inner max keeps the bounds valid for an empty list.
  next = std::clamp(next, 0, std::max(0, m_count - 1));
  if (next == m_selected) return;
  const bool focused = ::GetFocus() == m_hWnd;
  // DrawFocus is called once with the old selection and once with the new one, and both calls
  // depend on the same focus test.
  if (focused) DrawFocus();
  if (HDC dc = ::GetDC(m_hWnd)) {
    DrawSelection(dc, m_selected, FALSE);
    ::ReleaseDC(m_hWnd, dc);
  }
  m_selected = next;
  const int before = m_scrollPos;
  if (!visible(next) && m_scrollBarsMade) {
    int low = 0, high = 0;
    GetScrollRange(m_vBar->m_hWnd, SB_CTL, &low, &high);
    ScrollLines(std::clamp(back ? -1 : 1, -m_scrollPos, high - m_scrollPos));
  }
  // After a scroll the panel has already been repainted with the new m_selected, so the frame is
  // drawn directly just when the position did not change.
  if (before == m_scrollPos) {
    if (HDC dc = ::GetDC(m_hWnd)) {
      DrawSelection(dc, m_selected, TRUE);
      ::ReleaseDC(m_hWnd, dc);
    }
  }
  if (focused) DrawFocus();
  Relay(SPC_CHANGED);
}

BOOL CScrollPanel::MoveItem(int, int) { return TRUE; }

// The zoom pop-up's rectangle on the screen over the cell box of `raw` (its rectangle with the
// top moved up by 1, a whole cell), grown by the zoom.
static RECT ZoomRect(CScrollPanel* panel, int raw) {
  RECT r;
  panel->RawCellRect(raw, &r);
  --r.top;
  // InflateRect adds dx on both sides: at 150 percent a box 20 wide gets 10 on each side and
  // becomes 40 wide. At 100 percent nothing is added.
  const int dx = (r.right - r.left) * (panel->m_zoomPercent - 100) / 100;
  const int dy = (r.bottom - r.top) * (panel->m_zoomPercent - 100) / 100;
  InflateRect(&r, dx, dy);
  panel->ClientToScreen(&r);
  return r;
}

void CScrollPanel::ShowZoom() {
  // One pop-up at a time; later moves go through FollowZoom.
  if (m_zoom || m_hotItem < 0) return;
  const RECT r = ZoomRect(this, m_hotItem);
  m_zoomShown = 1;
  m_zoom = new CScrollPanelZoom;
  if (!m_zoom->Create(m_hotItem - m_firstOffset, r, this)) {
    // If the window cannot be made, the object is dropped and the press goes on without a zoom.
    delete m_zoom;
    m_zoom = nullptr;
    m_zoomShown = 0;
  }
}

void CScrollPanel::FollowZoom() {
  if (m_zoom == nullptr || m_hotItem < 0) return;
  const int index = m_hotItem - m_firstOffset;
  // Moves within one cell keep the same index and cause no repaint. Off the cells the pop-up stays
  // where it was.
  if (m_zoom->m_index != index) m_zoom->MoveTo(index, ZoomRect(this, m_hotItem));
}

void CScrollPanel::HideZoom() {
  if (m_zoom) {
    // The window is destroyed before its object, and the cleared pointer lets ShowZoom make a new
    // one. With no pop-up open the call just resets the flag.
    m_zoom->DestroyWindow();
    delete m_zoom;
    m_zoom = nullptr;
  }
  m_zoomShown = 0;
}

IMPLEMENT_DYNAMIC(CScrollPanelZoom, CWnd)

BEGIN_MESSAGE_MAP(CScrollPanelZoom, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

BOOL CScrollPanelZoom::Create(int index, const RECT& screen, CScrollPanel* panel) {
  // Both members are set before the window exists, because OnPaint draws through them.
  m_panel = panel;
  m_index = index;
  LPCSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW);
  if (!CreateEx(0, cls, "", WS_POPUP | WS_BORDER, screen, panel, 0)) return FALSE;
  SetWindowPos(nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return TRUE;
}

void CScrollPanelZoom::MoveTo(int index, const RECT& screen) {
  // Only the position changes; the cells are equal, so the size given at creation still fits.
  SetWindowPos(nullptr, screen.left, screen.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  m_index = index;
  Invalidate(TRUE);
  // Painted at once, so the contents keep up with the drag.
  UpdateWindow();
}

void CScrollPanelZoom::OnPaint() {
  CPaintDC paint(this);
  RECT client;
  GetClientRect(&client);
  // -1 is raw 0 less the offset, so it stands for the pinned cell when the panel has one.
  if (m_panel->m_pinned && m_index == -1) m_panel->DrawPinnedCell(paint.m_hDC, &client);
  else m_panel->DrawCell(paint.m_hDC, m_index, client);
}

int CScrollPanelZoom::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
