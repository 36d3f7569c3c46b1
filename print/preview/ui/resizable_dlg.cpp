/*
 * Keeps anchored child controls in place while a dialog is resized and limits how small a sizing
 * drag can make it. AddAnchor records a control's rectangle once, and OnSize works out each
 * placement afresh from that record and the growth since OnInitDialog, so repeated resizing adds
 * up no drift. OnSizing acts earlier, on the rectangle proposed during a drag, and turns the
 * anchors' minimums into a least window size. Both handlers leave anchors and drag alone until
 * OnInitDialog has stored initialClient and set initialised.
 */
#include "print/preview/ui/resizable_dlg.h"

#include <algorithm>

#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

IMPLEMENT_DYNAMIC(CResizableDlg, CDialog)

BEGIN_MESSAGE_MAP(CResizableDlg, CDialog)
  ON_WM_SIZE()
  ON_MESSAGE(WM_SIZING, &CResizableDlg::OnSizing)
END_MESSAGE_MAP()

RECT ResizableItemRect(const CResizableDlgItem& item, int dx, int dy) {
  RECT r = item.rect;
  if (item.flags & RESIZE_WIDEN) r.right += dx;
  if (item.flags & RESIZE_HEIGHTEN) r.bottom += dy;
  if (item.flags & RESIZE_MOVE_RIGHT) r.left += dx, r.right += dx;
  if (item.flags & RESIZE_MOVE_DOWN) r.top += dy, r.bottom += dy;
  // A shrinking client can push the right edge past the left: left 10, right 110 and dx = -120
  // give right = -10, which is raised to 10 for a width of 0.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

// The space around a widening control is fixed at initial.cx minus its width. With a client of
// 300, a control of 200 and minWidth 50, the client needs 50 + 300 - 200 = 150. The largest need
// among the anchors wins.
SIZE ResizableMinClient(const std::vector<CResizableDlgItem*>& anchors, SIZE initial) {
  SIZE least = {0, 0};
  for (const CResizableDlgItem* a : anchors) {
    const RECT& r = a->rect;
    if ((a->flags & RESIZE_WIDEN) && a->minWidth >= 0)
      least.cx = std::max<LONG>(least.cx, a->minWidth + initial.cx - (r.right - r.left));
    if ((a->flags & RESIZE_HEIGHTEN) && a->minHeight >= 0)
      least.cy = std::max<LONG>(least.cy, a->minHeight + initial.cy - (r.bottom - r.top));
    // A moving control may travel until its left edge reaches 0: with a client of 300 and left
    // 220, the client can shrink to 80.
    if (a->flags & RESIZE_MOVE_RIGHT) least.cx = std::max<LONG>(least.cx, initial.cx - r.left);
    if (a->flags & RESIZE_MOVE_DOWN) least.cy = std::max<LONG>(least.cy, initial.cy - r.top);
  }
  return least;
}

// The side opposite the dragged one stays put. For left 100, right 180 and a least width of 120,
// dragging the left edge gives left 60, while dragging the right edge gives right 220.
void ResizableHoldSize(UINT edge, RECT* w, SIZE minWindow) {
  if (w->right - w->left < minWindow.cx) {
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
      w->left = w->right - minWindow.cx;
    else
      w->right = w->left + minWindow.cx;
  }
  if (w->bottom - w->top < minWindow.cy) {
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
      w->top = w->bottom - minWindow.cy;
    else
      w->bottom = w->top + minWindow.cy;
  }
}

CResizableDlg::CResizableDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CResizableDlg::~CResizableDlg() {
  for (CResizableDlgItem* a : anchors) delete a;
  if (grip.m_hWnd) grip.DestroyWindow();
}

// Maps both corners from screen to client coordinates, the space in which OnSize places children.
// OnSize measures growth from initialClient, so anchor while the client still has that size.
void CResizableDlg::AddAnchor(HWND control, int32_t flags, int32_t minWidth, int32_t minHeight) {
  if (control == 0 || m_hWnd == 0) return;
  auto* a = new CResizableDlgItem;
  a->control = control;
  a->flags = flags;
  a->minWidth = minWidth;
  a->minHeight = minHeight;
  ::GetWindowRect(control, &a->rect);
  ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&a->rect), 2);
  anchors.push_back(a);
}

void CResizableDlg::AddAnchorById(int id, int32_t flags, int32_t minWidth, int32_t minHeight) {
  AddAnchor(::GetDlgItem(m_hWnd, id), flags, minWidth, minHeight);
}

BOOL CResizableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT client;
  GetClientRect(&client);
  initialClient = {client.right, client.bottom};
  const int w = ::GetSystemMetrics(SM_CXVSCROLL), h = ::GetSystemMetrics(SM_CYHSCROLL);
  const RECT corner = {client.right - w, client.bottom - h, client.right, client.bottom};
  if (grip.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEGRIP, corner, this, 0)) {
    // Behind the first child in the tab order.
    if (HWND first = ::GetWindow(m_hWnd, GW_CHILD); first && first != grip.m_hWnd)
      ::SetWindowPos(grip.m_hWnd, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // Set last, because a WM_SIZE handled earlier would measure its growth against an initialClient
  // of zero.
  initialised = 1;
  // FALSE tells the dialog manager not to set the default keyboard focus.
  return FALSE;
}

void CResizableDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!initialised) return;
  // Minimising reports a client of 0 by 0, so both differences can be negative. The stored
  // rectangles are untouched by that, and restoring the window brings the controls back.
  const int dx = cx - initialClient.cx, dy = cy - initialClient.cy;
  for (const CResizableDlgItem* a : anchors) {
    // The area the control is about to leave has to be repainted, so its present rectangle is read
    // before the move.
    if (a->flags & (RESIZE_MOVE_RIGHT | RESIZE_MOVE_DOWN)) {
      RECT present;
      ::GetWindowRect(a->control, &present);
      ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&present), 2);
      ::InvalidateRect(m_hWnd, &present, TRUE);
    }
    const RECT r = ResizableItemRect(*a, dx, dy);
    ::SetWindowPos(a->control, 0, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (grip.m_hWnd == 0) return;
  RECT old;
  grip.GetWindowRect(&old);
  ScreenToClient(&old);
  // When the client grows, the invalid area runs from just outside the grip's old corner to the
  // new client corner, covering both positions.
  old.left -= 3;
  old.top -= 1;
  RECT client;
  GetClientRect(&client);
  old.right = client.right;
  old.bottom = client.bottom;
  ::InvalidateRect(m_hWnd, &old, TRUE);
  const int w = ::GetSystemMetrics(SM_CXVSCROLL), h = ::GetSystemMetrics(SM_CYHSCROLL);
  ::SetWindowPos(grip.m_hWnd, 0, cx - w, cy - h, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// During a drag lParam points to the proposed window rectangle, which the system reads back
// afterwards, so changing it in place is what limits the size.
LRESULT CResizableDlg::OnSizing(WPARAM edge, LPARAM lParam) {
  auto* proposed = reinterpret_cast<RECT*>(lParam);
  if (!initialised || proposed == nullptr) return TRUE;
  // The client's least size plus the frame around it.
  RECT window, client;
  // The frame is the window's size minus the client's: a window 316 wide with a client of 300 adds
  // 16, so a least client of 150 becomes a least window of 166.
  GetWindowRect(&window);
  GetClientRect(&client);
  const SIZE least = ResizableMinClient(anchors, initialClient);
  const SIZE minWindow = {least.cx + (window.right - window.left) - client.right,
                          least.cy + (window.bottom - window.top) - client.bottom};
  ResizableHoldSize(UINT(edge), proposed, minWindow);
  return TRUE;
}
