/*
 * Shares the width of a bar between a page navigator, a splitter box and a scroll bar. Dragging
 * the box turns the pointer's place into a ratio, SetRatio holds it to the bounds, and
 * RecalcLayout turns it into pixels. The setters change one piece of state and then lay out again,
 * so RecalcLayout is the single place that positions the children. Idle updates refresh the tab
 * count, which decides whether the navigator is collapsed.
 */
#include "ui/controls/bottom_bar.h"

#include <algorithm>

#include "foundation/app_handles.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "ui/controls/deferred_moves.h"
#include "ui/controls/page_navigator.h"

IMPLEMENT_DYNAMIC(CBarSplitterBox, CWnd)
IMPLEMENT_DYNAMIC(CBottomBarWnd, CWnd)

BEGIN_MESSAGE_MAP(CBarSplitterBox, CWnd)
  ON_WM_PAINT()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CBottomBarWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CBottomBarWnd::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

constexpr DWORD CHILD_STYLE = WS_CHILD | WS_VISIBLE;
constexpr int BOX_WIDTH = 5;
constexpr UINT CURSOR_SPLITTER = 21767;

// The handle is loaded once and kept, including the arrow when the resource is not found.
// LoadCursor handles are shared, so nothing destroys it.
HCURSOR SplitterCursor() {
  static HCURSOR cursor = 0;
  if (cursor == 0) cursor = ::LoadCursorA(AppGetResourceModule(), MAKEINTRESOURCEA(CURSOR_SPLITTER));
  if (cursor == 0) cursor = ::LoadCursorA(0, IDC_ARROW);
  return cursor;
}

void FrameWith(HDC dc, const RECT& r, int stock) {
  ::FrameRect(dc, &r, (HBRUSH)::GetStockObject(stock));
}

}  // namespace

// The splitter box.

BOOL CBarSplitterBox::Create(const RECT& rect, CBottomBarWnd* owner, UINT id) {
  bar = owner;
  position = rect.left;
  const LPCSTR className = AfxRegisterWndClass(0, 0, 0, 0);
  return CreateEx(0, className, "", CHILD_STYLE, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, owner->m_hWnd, (HMENU)(UINT_PTR)id, nullptr);
}

void CBarSplitterBox::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  // Later frames overwrite parts of earlier ones, so the order makes the relief. Across a box 5
  // pixels wide the middle rows end up black, white, light grey, light grey, grey.
  FrameWith(dc, r, BLACK_BRUSH);
  r = {r.left + 1, r.top + 1, r.right, r.bottom - 1};
  FrameWith(dc, r, GRAY_BRUSH);
  r = {r.left, r.top, r.right - 1, r.bottom - 1};
  FrameWith(dc, r, WHITE_BRUSH);
  r = {r.left + 1, r.top + 1, r.right, r.bottom};
  FrameWith(dc, r, LTGRAY_BRUSH);
  ::EndPaint(m_hWnd, &ps);
}

BOOL CBarSplitterBox::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(SplitterCursor());
  // TRUE ends the processing, so default handling does not put another cursor back.
  return TRUE;
}

void CBarSplitterBox::OnLButtonDown(UINT, CPoint) { ::SetCapture(m_hWnd); }

void CBarSplitterBox::FollowPointer(CPoint point) {
  POINT p = point;
  ::MapWindowPoints(m_hWnd, bar->m_hWnd, &p, 1);
  position = p.x;
  RECT client;
  ::GetClientRect(bar->m_hWnd, &client);
  // A pointer at 150 on a bar 600 wide asks for a ratio of 0.25. The test avoids dividing by zero
  // on an empty bar.
  if (client.right > 0) bar->SetRatio(double(position) / client.right);
}

void CBarSplitterBox::OnMouseMove(UINT, CPoint point) {
  if (::GetCapture() != m_hWnd) {
    Default();
    return;
  }
  if (point.x == lastX) return;
  lastX = point.x;
  lastY = point.y;
  FollowPointer(point);
}

void CBarSplitterBox::OnLButtonUp(UINT, CPoint point) {
  if (::GetCapture() != m_hWnd) {
    Default();
    return;
  }
  ::ReleaseCapture();
  // The release point is applied too, so the box ends where the button came up even without a last
  // move message.
  FollowPointer(point);
  lastX = lastY = 0;
}

// The bar.

CBottomBarWnd::CBottomBarWnd() = default;

CBottomBarWnd::~CBottomBarWnd() {
  delete navigator;
  delete scrollBar;
  delete splitterBox;
}

BOOL CBottomBarWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  const LPCSTR className = AfxRegisterWndClass(0, ::LoadCursorA(0, IDC_ARROW), 0, 0);
  if (!CreateEx(0, className, "", style, rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, parent->m_hWnd, (HMENU)(UINT_PTR)id, nullptr))
    return FALSE;
  // The children start at one pixel and get their real places from RecalcLayout. If one cannot be
  // made, those after it keep objects without windows, which is why the show and hide methods test
  // m_hWnd as well as the pointer.
  const RECT one = {0, 0, 1, 1};
  navigator = new PageNavigator;
  scrollBar = new CScrollBar;
  splitterBox = new CBarSplitterBox;
  const BOOL made = navigator->Create(CHILD_STYLE, one, this, BAR_ID_NAVIGATOR) &&
                    scrollBar->Create(CHILD_STYLE | SBS_HORZ, one, this, BAR_ID_SCROLL) &&
                    splitterBox->Create(one, this, BAR_ID_SPLITTER);
  return made;
}

int CBottomBarWnd::GetMinWidths(int* navMin, int* barMin) {
  *navMin = navigator ? navigator->tabOrigin : 0;
  *barMin = ::GetSystemMetrics(SM_CXHTHUMB) + ::GetSystemMetrics(SM_CYHSCROLL) +
            ::GetSystemMetrics(SM_CXHSCROLL);
  return 1;
}

// With a width of 600 and least widths of 90 and 51, the bounds are 0.15 and 0.915. On a bar 100
// wide they cross: 0.9 below and 0.49 above.
void CBottomBarWnd::Bounds(int width, double* lo, double* hi) {
  int navMin, barMin;
  GetMinWidths(&navMin, &barMin);
  const double w = width > 0 ? width : 1;
  *lo = std::max(BAR_RATIO_MIN, navMin / w);
  *hi = std::min(BAR_RATIO_MAX, (w - barMin) / w);
}

int CBottomBarWnd::SetRatio(double x) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  double lo, hi;
  Bounds(client.right - client.left, &lo, &hi);
  // The upper bound is applied last, so when the bounds cross the scroll bar's least width wins.
  // std::clamp would be undefined in that case.
  const double r = std::min(std::max(lo, x), hi);
  if (r != ratio) {
    ratio = r;
    RecalcLayout();
  }
  return 1;
}

// The navigator collapses while the tab count is at or below this limit; -1 turns collapsing off.
int CBottomBarWnd::SetHideCount(int n) {
  if (n != hideCount) {
    hideCount = n;
    RecalcLayout();
  }
  return 1;
}

void CBottomBarWnd::ShowTabs() {
  if (navigator == nullptr || navigator->m_hWnd == 0) return;
  ::ShowWindow(navigator->m_hWnd, SW_SHOWNA);
  navShown = 1;
  RecalcLayout();
}

void CBottomBarWnd::HideTabs() {
  if (navigator == nullptr || navigator->m_hWnd == 0) return;
  ::ShowWindow(navigator->m_hWnd, SW_HIDE);
  navShown = 0;
  RecalcLayout();
}

void CBottomBarWnd::ShowSplitterBox() {
  if (splitterBox == nullptr || splitterBox->m_hWnd == 0) return;
  ::ShowWindow(splitterBox->m_hWnd, SW_SHOWNA);
  boxShown = 1;
  RecalcLayout();
}

void CBottomBarWnd::HideSplitterBox() {
  if (splitterBox == nullptr || splitterBox->m_hWnd == 0) return;
  ::ShowWindow(splitterBox->m_hWnd, SW_HIDE);
  boxShown = 0;
  RecalcLayout();
}

// The pane is given away by this call: without a navigator to take it, it is deleted here. The
// other two handler setters follow the same rule.
void CBottomBarWnd::SetTabHandler(CImagePane* pane) {
  if (navigator) navigator->SetTabHandler(pane);
  else delete pane;
}

void CBottomBarWnd::SetCounterHandler(CFramePane* pane) {
  if (navigator) navigator->SetCounterHandler(pane);
  else delete pane;
}

void CBottomBarWnd::SetInsertHandlers(CFramePane* before, CFramePane* after) {
  if (navigator) {
    navigator->SetInsertHandlers(before, after);
    return;
  }
  delete before;
  delete after;
}

HWND CBottomBarWnd::GetScrollBarCtrl(int bar) const {
  return bar == SB_HORZ && scrollBar ? scrollBar->m_hWnd : 0;
}

void CBottomBarWnd::RecalcLayout() {
  if (m_hWnd == 0) return;
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  r = {r.left + borderX, r.top + borderY, r.right - borderX, r.bottom - borderY};
  const int W = r.right - r.left, H = r.bottom - r.top;
  CDeferredMoves batch;
  int navW = 0;
  if (navShown) {
    double lo, hi;
    Bounds(W, &lo, &hi);
    // A collapsed share of 0 is raised to the lower bound next, so the navigator keeps its least
    // width. `ratio` itself is untouched and returns once there are enough tabs.
    double share = hideCount >= tabCount ? 0.0 : ratio;
    share = std::min(std::max(lo, share), hi);
    // With W = 600, a share of 0.25 and the box shown, the navigator gets 150, the box starts at
    // 150 and the scroll bar takes the remaining 445 from 155, so rounding leaves no gap.
    navW = int(share * W);
  }
  const int boxW = boxShown && splitterBox ? BOX_WIDTH : 0;
  if (scrollBar)
    batch.Move(scrollBar->m_hWnd, r.left + navW + boxW, r.top, W - boxW - navW, H, true);
  if (navigator && navShown) batch.Move(navigator->m_hWnd, r.left, r.top, navW, H, true);
  if (splitterBox && boxShown) batch.Move(splitterBox->m_hWnd, r.left + navW, r.top, boxW, H, false);
  batch.Apply();
}

void CBottomBarWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) RecalcLayout();
}

// The scroll bar's handle goes along, so the parent can tell this message from one of its own
// standard scroll bar.
void CBottomBarWnd::OnHScroll(UINT code, UINT pos, CWnd* bar) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)(bar ? bar->m_hWnd : 0));
}

void CBottomBarWnd::IdleUpdate() {
  const int t = navigator ? navigator->Count() : 0;
  if (hideCount != -1 && ((tabCount > hideCount) != (t > hideCount))) {
    // The new count is stored before the layout, which reads it. With a limit of 1, going from 1
    // tab to 2 lays out and going from 2 to 3 does not.
    tabCount = t;
    RecalcLayout();
  }
  tabCount = t;
}

LRESULT CBottomBarWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  IdleUpdate();
  return 0;
}
