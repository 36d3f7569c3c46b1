/*
 * Computes window positions in screen coordinates and leaves the final move to MoveTo, which
 * adapts them for child windows. Centring on a parent runs through centring on another window, and
 * that falls back to the screen when there is nothing usable to centre on. No state is kept
 * between calls.
 */
#include "foundation/ui/window_helpers.h"

#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

// Moves the window's top left to (x, y) in screen coordinates.
void MoveTo(HWND window, int x, int y) {
  POINT p = {x, y};
  // SetWindowPos places a child relative to its parent's client area, so the screen position is
  // mapped first.
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(window), &p);
  SetWindowPos(window, 0, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void WndCenterOnScreen(HWND window) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  MoveTo(window, std::max(x, -GetSystemMetrics(SM_CXBORDER)),
         std::max(y, -GetSystemMetrics(SM_CYBORDER)));
}

void WndCenterOnParent(HWND window) { WndCenterOnWindow(window, GetParent(window)); }

void WndCenterOnWindow(HWND window, HWND other) {
  RECT r, o;
  if (other == 0 || IsIconic(other) || !GetWindowRect(other, &o)) {
    WndCenterOnScreen(window);
    return;
  }
  if (!GetWindowRect(window, &r)) return;
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  int x = o.left + (o.right - o.left - w) / 2;
  int y = o.top + (o.bottom - o.top - h) / 2;
  // The left limit is applied last and wins for a window wider than the screen. With a screen of
  // 1920, a border of 1 and a width of 400, x stays between -1 and 1521.
  x = std::max(std::min(x, GetSystemMetrics(SM_CXSCREEN) + bx - w), -bx);
  y = std::max(std::min(y, GetSystemMetrics(SM_CYSCREEN) + by - h), -by);
  MoveTo(window, x, y);
}

void DlgGetItemRect(HWND dialog, int id, RECT* rectOut) {
  const HWND item = GetDlgItem(dialog, id);
  if (item == 0 || rectOut == nullptr) return;
  GetWindowRect(item, rectOut);
  // The RECT is mapped as two points, its corners, from the screen (0) to the dialog.
  MapWindowPoints(0, dialog, reinterpret_cast<LPPOINT>(rectOut), 2);
}

BOOL UiTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window,
                      LPCRECT rect) {
  return TrackPopupMenu(menu, flags, x, y, reserved, window, rect);
}

int ScreenColorCount() {
  const HDC dc = GetDC(0);
  if (dc == 0) return 0;
  const int bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  int count;
  // Above 24 bits the count is fixed, since shifting an int by 32 is undefined.
  if (bits < 15 && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE))
    count = GetDeviceCaps(dc, SIZEPALETTE);
  else if (bits > 24)
    count = 16777216;
  else
    count = 1 << bits;
  ReleaseDC(0, dc);
  return count;
}
