// Two mouse modes of the toolbar: press tracking, in which a press on a bar with
// BAR_PRESS_TRACKING keeps the mouse and hands moves and the release to the item under it, on
// the bar or on an open flyout bar; and the resize of the selected item's free end while
// customising, shown by a thick dotted frame on the desktop.
#include <algorithm>

#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"
#include "ui/frame/toolbars/app_toolbar.h"
#include "ui/frame/toolbars/flyout_bar.h"

namespace {

POINT ToScreen(CWnd* wnd, POINT client) {
  wnd->ClientToScreen(&client);
  return client;
}


// The item under the client point: on this bar or on a flyout bar, in that bar's coordinates.
CBarItem* PressHit(CAppToolbar* bar, POINT client, CAppToolbar** under) {
  const POINT screen = ToScreen(bar, client);
  CAppToolbar* found = BarFromPoint(screen);
  *under = found;
  if (found == nullptr || (found != bar && !found->IsFlyoutBar())) return nullptr;
  POINT p = screen;
  found->ScreenToClient(&p);
  return found->ItemFromPoint(p.x, p.y);
}

}  // namespace

void CAppToolbar::ToolbarBeginPressTracking(UINT flags, POINT point) {
  if (dragging || itemTracking || pressTracking || itemResizing) return;
  if (!DispatchPendingPaints()) return;
  pressTracking = 1;
  ToolbarPressTrackingMove(flags, point);
  ToolbarPressTrackingLoop();
}

BOOL CAppToolbar::ToolbarPressTrackingLoop() {
  const auto step = [&](UINT message, const MSG& msg) {
    POINT client = MessageScreenPoint(msg);
    ScreenToClient(&client);
    const UINT flags = message == msg.message ? UINT(msg.wParam) : 0;
    switch (message) {
      case WM_MOUSEMOVE: ToolbarPressTrackingMove(flags, client); return LOOP_GO;
      case WM_LBUTTONUP: ToolbarPressTrackingRelease(flags, client); return 1;
      default: DispatchMessageA(&msg); return LOOP_GO;
    }
  };
  RECT clip;
  const int released = RunCaptureLoop(this, &clip, step, [this] { ToolbarPressTrackingEnd(); });
  ClipCursor(&clip);
  return released == 1;
}

void CAppToolbar::ToolbarPressTrackingMove(UINT flags, POINT client) {
  CAppToolbar* under = nullptr;
  CBarItem* hit = PressHit(this, client, &under);
  CAppToolbar* owner = hit ? under : g_openFlyoutBar ? g_openFlyoutBar : this;
  POINT p = ToScreen(this, client);
  owner->ScreenToClient(&p);
  // The items it left pop up; the one under the mouse looks pressed.
  if (owner->barFlags & BAR_PRESS_TRACKING)
    if (CBarItemArray* set = owner->GetCurrentSet())
      for (INT_PTR i = 0; i < set->GetSize(); ++i)
        if (CBarItem* item = set->GetAt(i); item != hit && item->IsEnabled())
          item->OnTrackRelease(flags, p.x, p.y);
  if (hit && hit->IsEnabled()) hit->OnTrackMove(flags, p.x, p.y);
}

void CAppToolbar::ToolbarPressTrackingRelease(UINT flags, POINT client) {
  ToolbarPressTrackingEnd();
  CAppToolbar* under = nullptr;
  if (CBarItem* hit = PressHit(this, client, &under)) {
    POINT p = ToScreen(this, client);
    under->ScreenToClient(&p);
    if (hit->IsEnabled()) hit->OnTrackRelease(flags, p.x, p.y);
    return;
  }
  if (g_openFlyoutBar == nullptr || under == g_openFlyoutBar) return;
  // A release beside the open flyout closes it, unless over the button that opened it.
  if (g_flyoutOwner && g_flyoutOwner->bar) {
    POINT p = ToScreen(this, client);
    g_flyoutOwner->bar->ScreenToClient(&p);
    RECT r;
    g_flyoutOwner->GetRect(&r, SIDE_OWN);
    if (PtInRect(&r, p)) return;
  }
  CloseFlyout();
}

void CAppToolbar::ToolbarPressTrackingEnd() {
  pressTracking = 0;
  if (g_openFlyoutBar && g_openFlyoutBar->m_hWnd) g_openFlyoutBar->SetFocus();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CAppToolbar::ToolbarBeginItemResize(POINT screen) {
  if (!DispatchPendingPaints()) return;
  itemResizing = 1;
  itemTracking = 1;
  resizeStart = screen;
  resizeSavedCursor = SetCursor(LoadCursorA(0, IsVertical() ? IDC_SIZENS : IDC_SIZEWE));
  POINT client = screen;
  ScreenToClient(&client);
  resizeItem = ItemFromPoint(client.x, client.y);
  if (resizeItem == nullptr) {
    itemResizing = itemTracking = 0;
    SetCursor(resizeSavedCursor);
    return;
  }
  resizeItem->GetRect(&resizeRect, SIDE_OWN);
  MapWindowPoints(m_hWnd, 0, reinterpret_cast<POINT*>(&resizeRect), 2);
  resizeDC = LockDesktopDC();
  DrawThickFocusFrame(resizeDC, resizeRect);
  ToolbarItemResizeLoop();
  resizeItem = nullptr;
}

BOOL CAppToolbar::ToolbarItemResizeLoop() {
  const auto step = [&](UINT message, const MSG& msg) {
    switch (message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) return ToolbarItemResizeCleanup(), 0;
        return LOOP_GO;
      case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_CHAR: return LOOP_GO;
      case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: ToolbarItemResizeCleanup(); return 0;
      case WM_MOUSEMOVE: ToolbarItemResizeMove(MessageScreenPoint(msg)); return LOOP_GO;
      case WM_LBUTTONUP: case WM_RBUTTONUP: ToolbarEndItemResize(); return 1;
      default: DispatchMessageA(&msg); return LOOP_GO;
    }
  };
  RECT clip;
  const int ended = RunCaptureLoop(this, &clip, step, [this] { ToolbarItemResizeCleanup(); });
  ClipCursor(&clip);
  return ended == 1;
}

void CAppToolbar::ToolbarItemResizeMove(POINT screen) {
  if (resizeDC == 0 || resizeItem == nullptr) return;
  DrawThickFocusFrame(resizeDC, resizeRect);  // the dotted frames invert: this erases
  const int least = resizeItem->GetMinLength();
  if (IsVertical()) resizeRect.bottom = std::max<LONG>(screen.y, resizeRect.top + least);
  else resizeRect.right = std::max<LONG>(screen.x, resizeRect.left + least);
  DrawThickFocusFrame(resizeDC, resizeRect);
}

void CAppToolbar::ToolbarEndItemResize() {
  ToolbarItemResizeCleanup();
  if (resizeItem == nullptr) return;
  resizeItem->SetTextWidth(IsVertical() ? resizeRect.bottom - resizeRect.top
                                        : resizeRect.right - resizeRect.left);
  RelayoutBar();
}

void CAppToolbar::ToolbarItemResizeCleanup() {
  itemResizing = 0;
  itemTracking = 0;
  if (resizeDC == 0) return;
  DrawThickFocusFrame(resizeDC, resizeRect);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  SetCursor(resizeSavedCursor);
  UnlockDesktopDC(resizeDC);
  resizeDC = 0;
}
