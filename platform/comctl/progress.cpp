/*
 * Draws and runs the progress bar. Each control owns one heap Progress, made at WM_NCCREATE, kept
 * in the window's extra bytes and freed at WM_NCDESTROY. The position messages go through MoveTo,
 * which clamps and repaints at once, and Paint draws from the stored numbers alone.
 */
#include "platform/comctl/progress.h"

#include <algorithm>
#include <cstdint>

#include "platform/comctl/comctl_class.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/cursor.h"
#include "platform/user/frame_draw.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/window.h"

namespace {

struct Progress {
  // low may be greater than high: the ends are kept as given, and users of the range sort them
  // first.
  int16_t low = 0, high = 100, pos = 0;
};

Progress* StateOf(HWND control) { return reinterpret_cast<Progress*>(GetWindowLongPtrA(control, 0)); }

void Redraw(HWND control) {
  InvalidateRect(control, nullptr, FALSE);
  UpdateWindow(control);
}

// The previous position; the new one is held to the range.
LRESULT MoveTo(HWND control, Progress* p, int pos) {
  const int previous = p->pos;
  const int low = std::min(p->low, p->high), high = std::max(p->low, p->high);
  p->pos = int16_t(std::clamp(pos, low, high));
  if (p->pos != previous) Redraw(control);
  // Masked to the low word, so a previous position of -5 is answered as 65531.
  return previous & 0xFFFF;
}

// Blocks two thirds of the inner height wide, 2 pixels apart; the block the position ends in
// is drawn whole.
void Paint(HWND control, const Progress& p) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(control, &ps);
  RECT r;
  GetClientRect(control, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
  RECT inner = {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  const int span = std::abs(p.high - p.low);
  const int width = inner.right - inner.left;
  if (span > 0 && width > 0 && inner.bottom > inner.top) {
    // With range 0 to 100, position 51 and an inner area 200 by 12, done is 102 and block is 8.
    // Blocks start every 10 pixels from 0 to 100, so the eleventh is drawn whole, up to 108.
    const int done = (p.pos - std::min(p.low, p.high)) * width / span;
    const int block = std::max(1, (inner.bottom - inner.top) * 2 / 3);
    for (int x = inner.left; x < inner.left + done; x += block + 2) {
      RECT b = {x, inner.top, std::min<int>(x + block, inner.right), inner.bottom};
      FillRect(dc, &b, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  }
  EndPaint(control, &ps);
}

LRESULT CALLBACK ProgressProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(new Progress));
  Progress* p = StateOf(control);
  if (p == nullptr) return DefWindowProcA(control, message, wParam, lParam);
  switch (message) {
    case PBM_SETRANGE: {
      const LRESULT previous = MAKELONG(uint16_t(p->low), uint16_t(p->high));
      p->low = int16_t(LOWORD(lParam));
      p->high = int16_t(HIWORD(lParam));
      const int low = std::min(p->low, p->high), high = std::max(p->low, p->high);
      p->pos = int16_t(std::clamp<int>(p->pos, low, high));
      Redraw(control);
      return previous;
    }
    case PBM_SETPOS: return MoveTo(control, p, int16_t(wParam));
    // The sum is an int, so 32000 + 2000 reaches the clamp as 34000 and does not wrap.
    case PBM_DELTAPOS: return MoveTo(control, p, p->pos + int16_t(wParam));
    case PBM_GETPOS: return p->pos;
    // Paint fills the whole client area, so a separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(control, *p); return 0;
    case WM_NCDESTROY:
      // Cleared before the delete, so a later message finds null and takes the default path.
      SetWindowLongPtrA(control, 0, 0);
      delete p;
      break;
    default: break;
  }
  return DefWindowProcA(control, message, wParam, lParam);
}

}  // namespace

BOOL ProgressRegisterClass() {
  return ComctlRegisterClass(PROGRESS_CLASSA, ProgressProc, sizeof(void*));
}
