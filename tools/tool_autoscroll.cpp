// Scrolling the view while a drag reaches its edge: by the distance the pointer lies beyond the
// edge margin, again every 50 ms while it rests there.
#include <algorithm>

#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/timer.h"
#include "tools/tool_base.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"
#include "ui/controls/rollup_access.h"

namespace {

// The rect is mapped as two points, its corners, so the result is in screen coordinates and can be
// compared with rects of other windows.
RECT ScreenClient(HWND window) {
  RECT r = {0, 0, 0, 0};
  ::GetClientRect(window, &r);
  ::MapWindowPoints(window, 0, (POINT*)&r, 2);
  return r;
}

// The right and bottom edges are excluded, so an empty or inverted rect contains no point.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

int CToolBase::PointerZone(int x, int y) const {
  if (m_view == nullptr) return 0;
  RECT area = ScreenClient(m_view->m_hWnd);
  if (HWND frame = ToolShell().activeFrame()) {
    const RECT f = ScreenClient(frame);
    // The overlap of both rects. When they do not meet, an edge pair ends up inverted, Inside
    // fails and the zone is 0.
    area = {std::max(area.left, f.left), std::max(area.top, f.top),
            std::min(area.right, f.right), std::min(area.bottom, f.bottom)};
  }
  POINT at = {x, y};
  ::ClientToScreen(m_view->m_hWnd, &at);
  if (!Inside(area, at)) return 0;
  // For an area from 0 to 100 with the margin of 5, positions 5 to 94 are inside (2), and 0 to 4
  // and 95 to 99 are in the margin (1).
  const RECT inner = {area.left + TOOL_SCROLL_MARGIN, area.top + TOOL_SCROLL_MARGIN,
                      area.right - TOOL_SCROLL_MARGIN, area.bottom - TOOL_SCROLL_MARGIN};
  return Inside(inner, at) ? 2 : 1;
}

void CToolBase::CheckAutoScroll() {
  const int wanted = WantsAutoScroll();
  if (!wanted && m_autoScrollTimer) {
    ::KillTimer(m_view->m_hWnd, TOOL_TIMER_SCROLL);
    m_autoScrollTimer = 0;
  }
  if (!m_autoScroll || !wanted || m_view == nullptr) return;
  const int zone = PointerZone(m_curDevice.x, m_curDevice.y);
  // The repeat lives only while the pointer rests in the margin; moving further in or right out
  // stops it.
  if (zone != 1 && m_autoScrollTimer) {
    ::KillTimer(m_view->m_hWnd, TOOL_TIMER_SCROLL);
    m_autoScrollTimer = 0;
  }
  if (zone == 0 && StopOutside()) {
    if (::GetCapture() == m_view->m_hWnd) ::ReleaseCapture();
    m_buttonState = IdleAfterLeave() ? 2 : 1;
    return;
  }
  // The overshoot beyond the client rect less its margin.
  RECT client;
  m_view->GetClientRect(&client);
  // In a client area 200 wide the limits are 5 and 194: a pointer at 197 gives dx 3, one at 2
  // gives -3, and anything between the limits gives 0.
  const int left = client.left + TOOL_SCROLL_MARGIN, right = client.right - 1 - TOOL_SCROLL_MARGIN;
  const int top = client.top + TOOL_SCROLL_MARGIN, bottom = client.bottom - 1 - TOOL_SCROLL_MARGIN;
  const POINT p = m_curDevice;
  int dx = p.x < left ? p.x - left : p.x > right ? p.x - right : 0;
  int dy = p.y < top ? p.y - top : p.y > bottom ? p.y - bottom : 0;
  AutoScrollBy(&dx, &dy);
}

void CToolBase::AutoScrollBy(int* dx, int* dy) {
  CToolView* view = ToolView();
  if (view == nullptr || (*dx == 0 && *dy == 0)) return;
  const int h = view->GetBarPos(SB_HORZ), v = view->GetBarPos(SB_VERT);
  // The outline would move with the scrolled pixels: it goes first and the next move brings it.
  HideNibOutline(0);
  BeforeAutoScroll();
  // The scroll bars are read again afterwards because the view may move less than asked; at the
  // end of its range both differences are 0, and neither points nor timer are touched.
  view->ScrollBy(h + *dx, v + *dy, 1, 1);
  *dx = view->GetBarPos(SB_HORZ) - h;
  *dy = view->GetBarPos(SB_VERT) - v;
  if (*dx || *dy) {
    m_scrolled = 1;
    RollupPostMessage(g_rollupHost, PANEL_ALL, PANEL_VIEW_SCROLLED, 0, 0);
    // The image moves against the scroll, so scrolling 8 to the right shifts the stored device
    // points 8 to the left and keeps them on the same image spots.
    ScrollPoints(-*dx, -*dy);
    if (m_autoScrollRepeat && !m_autoScrollTimer) {
      m_autoScrollStep = {*dx, *dy};
      if (::SetTimer(view->m_hWnd, TOOL_TIMER_SCROLL, TOOL_SCROLL_MS, nullptr))
        m_autoScrollTimer = 1;
    }
  }
  AfterAutoScroll();
}
