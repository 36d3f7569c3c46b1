/*
 * Runs a modal loop that sizes a window by an inverted outline and moves the window itself only at
 * the end. UiTrackWindowFrame finds the dragged edge by a hit test, takes the capture and feeds
 * each mouse move to UiTrackFrameStep, which works out the next rectangle without drawing. The
 * outline is erased by drawing it a second time, so draws must stay paired on the same rectangle.
 * The pattern brush comes from the shared brushes, which must exist by then.
 */
#include "foundation/ui/track_frame.h"

#include <algorithm>

#include "foundation/ui/ui_resources.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/objects.h"
#include "platform/user/input.h"
#include "platform/user/metrics.h"
#include "platform/user/overlay.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/window.h"

namespace {

// When the range is reversed, `lo` wins.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// The edges a hit code drags: -1 the near one (left, top), 1 the far one, 0 none.
struct Edges {
  int horizontal;
  int vertical;
};

Edges EdgesOf(int hit) {
  switch (hit) {
    case HTLEFT: return {-1, 0};
    case HTRIGHT: return {1, 0};
    case HTTOP: return {0, -1};
    case HTBOTTOM: return {0, 1};
    case HTTOPLEFT: return {-1, -1};
    case HTTOPRIGHT: return {1, -1};
    case HTBOTTOMLEFT: return {-1, 1};
    case HTBOTTOMRIGHT: return {1, 1};
    default: return {0, 0};
  }
}

// The system metrics are only defaults: the window may change them in WM_GETMINMAXINFO. A screen
// 1920 wide with a frame of 4 gives a largest width of 1928, so the frame can lie just outside the
// screen.
MINMAXINFO TrackingLimits(HWND window) {
  MINMAXINFO mmi = {};
  const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
  mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXSCREEN) + 2 * fx,
                        GetSystemMetrics(SM_CYSCREEN) + 2 * fy};
  mmi.ptMaxSize = mmi.ptMaxTrackSize;
  mmi.ptMaxPosition = {-fx, -fy};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  SendMessageA(window, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  return mmi;
}

// The next mouse message of the window, or false when the loop is to end without one.
bool NextMouseMessage(HWND window, MSG* msg) {
  for (;;) {
    // Tested on every round, because a message dispatched below may take the capture away; the
    // button release would then go elsewhere and the loop would not see it.
    if (GetCapture() != window) return false;
    if (PeekMessageA(msg, window, WM_CANCELMODE, WM_CANCELMODE, PM_REMOVE)) return false;
    if (PeekMessageA(msg, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) return true;
    // Nothing to take yet: wait for the next message instead of spinning.
    MSG other;
    if (!PeekMessageA(&other, 0, 0, 0, PM_NOREMOVE)) WaitMessage();
    else if (PeekMessageA(&other, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&other);
  }
}

}  // namespace

bool UiTrackFrameStep(HWND window, int hit, POINT p, const MINMAXINFO& mmi, SIZE extra,
                      UiSizeCallback callback, RECT* rect) {
  const Edges e = EdgesOf(hit);
  if (e.horizontal == 0 && e.vertical == 0) return false;
  const RECT before = *rect;
  RECT& r = *rect;
  const POINT& lo = mmi.ptMinTrackSize;
  // The limits bound the size, not the position: with bottom at 600 and heights from 100 to 500,
  // the top is held between 100 and 500.
  const POINT& hi = mmi.ptMaxTrackSize;
  // The vertical edge first, then the horizontal one.
  if (e.vertical < 0) r.top = Clamp(p.y, r.bottom - hi.y, r.bottom - lo.y);
  if (e.vertical > 0) r.bottom = Clamp(p.y, r.top + lo.y, r.top + hi.y);
  if (e.horizontal < 0) r.left = Clamp(p.x, r.right - hi.x, r.right - lo.x);
  if (e.horizontal > 0) r.right = Clamp(p.x, r.left + lo.x, r.left + hi.x);
  SIZE size = {r.right - r.left, r.bottom - r.top};
  // A side edge gives 1, the top or bottom edge 0, and a corner follows the longer side: 300 by
  // 200 gives 1, a square 0.
  const int widthLeads = e.vertical == 0 || (e.horizontal != 0 && size.cx > size.cy);
  if (callback) callback(window, &size, extra, widthLeads, &mmi);
  // The edge opposite the drag stays put: with right at 500 and a width the callback rounds to
  // 296, left becomes 204. The callback's size is not clamped again, so it has to keep to the
  // limits itself.
  if (e.horizontal < 0) r.left = r.right - size.cx;
  else r.right = r.left + size.cx;
  if (e.vertical < 0) r.top = r.bottom - size.cy;
  else r.bottom = r.top + size.cy;
  return !EqualRect(&before, &r);
}

void UiDrawTrackFrame(const RECT& r) {
  const HDC dc = GetDCEx(0, 0, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  const HGDIOBJ old = SelectObject(dc, UiGetPatternBrush());
  const int bx = GetSystemMetrics(SM_CXFRAME) - 1, by = GetSystemMetrics(SM_CYFRAME) - 1;
  const int w = r.right - r.left, h = r.bottom - r.top;
  PatBlt(dc, r.left, r.top, w, by, PATINVERT);
  PatBlt(dc, r.left, r.bottom - by, w, by, PATINVERT);
  // The side bars leave out the height of the top and bottom bars. Overlapping corners would be
  // inverted twice and vanish.
  PatBlt(dc, r.left, r.top + by, bx, h - 2 * by, PATINVERT);
  PatBlt(dc, r.right - bx, r.top + by, bx, h - 2 * by, PATINVERT);
  if (old) SelectObject(dc, old);
  ReleaseDC(0, dc);
}

int UiTrackWindowFrame(HWND window, POINT screenPoint, UiSizeCallback callback) {
  const int hit =
      int(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(screenPoint.x, screenPoint.y)));
  SetCapture(window);
  RECT rect, client;
  GetWindowRect(window, &rect);
  GetClientRect(window, &client);
  MapWindowPoints(window, 0, reinterpret_cast<LPPOINT>(&client), 2);
  const SIZE extra = {(rect.right - rect.left) - (client.right - client.left),
                      (rect.bottom - rect.top) - (client.bottom - client.top)};
  const MINMAXINFO limits = TrackingLimits(window);
  UiDrawTrackFrame(rect);
  MSG msg;
  while (NextMouseMessage(window, &msg)) {
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message != WM_MOUSEMOVE) continue;
    // The signed macros matter: under capture the pointer can be left of or above the client area,
    // where the coordinates are negative.
    POINT p = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    ClientToScreen(window, &p);
    RECT next = rect;
    if (UiTrackFrameStep(window, hit, p, limits, extra, callback, &next)) {
      // `rect` is the outline now on the screen, so it is erased before it takes the new value.
      UiDrawTrackFrame(rect);
      rect = next;
      UiDrawTrackFrame(rect);
    }
  }
  UiDrawTrackFrame(rect);
  if (GetCapture() == window) ReleaseCapture();
  // SetWindowPos takes parent coordinates for a child window but screen coordinates for a
  // top-level one.
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)
    MapWindowPoints(0, GetParent(window), reinterpret_cast<LPPOINT>(&rect), 2);
  SetWindowPos(window, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}
