/*
 * Collects up to ten child rectangles in parent client coordinates, leaving out children already
 * in place, until Apply positions them in the order queued and empties the batch for reuse.
 */
#include "ui/controls/deferred_moves.h"

#include "platform/user/metrics.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

RECT ChildRect(HWND parent, HWND child) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(0, parent, (POINT*)&r, 2);
  return r;
}

}  // namespace

void CDeferredMoves::Move(HWND child, int x, int y, int width, int height, bool scrollBar) {
  if (child == 0 || m_count == 10) return;
  // The border style is changed here at once, even if the child turns out not to need a move.
  if (scrollBar) {
    const LONG_PTR style = ::GetWindowLongPtrA(child, GWL_STYLE);
    const bool thin = width < 2 || height < 2;
    if (thin != ((style & WS_BORDER) != 0))
      ::SetWindowLongPtrA(child, GWL_STYLE, thin ? style | WS_BORDER : style & ~WS_BORDER);
  }
  RECT r = {x, y, x + width, y + height};
  // The edge is added outside the requested area: with 1 pixel borders, 100 by 20 at (10, 10)
  // becomes (8, 8) to (112, 32). This must precede the comparison with the window's present outer
  // rectangle.
  if (::GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
    const int bx = 2 * ::GetSystemMetrics(SM_CXBORDER), by = 2 * ::GetSystemMetrics(SM_CYBORDER);
    r = {r.left - bx, r.top - by, r.right + bx, r.bottom + by};
  }
  const RECT now = ChildRect(::GetParent(child), child);
  if (now.left == r.left && now.top == r.top && now.right == r.right && now.bottom == r.bottom)
    return;
  m_entries[m_count++] = {child, r};
}

void CDeferredMoves::Apply() {
  for (int i = 0; i < m_count; ++i) {
    const RECT& r = m_entries[i].rect;
    ::SetWindowPos(m_entries[i].window, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_count = 0;
}
