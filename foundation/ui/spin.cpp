/*
 * Runs the press, repeat and drag of a spin field on a SpinState owned by the control.
 * SpinButtonTrack starts either a held arrow or a strip drag and captures the mouse. From there
 * SpinButtonTimer repeats the arrow's step, or SpinButtonSetCursor turns movement into steps,
 * until SpinButtonRelease ends it. Each function splits the field afresh with SpinSplitRect where
 * it needs the parts, so drawing and hit testing agree.
 */
#include "foundation/ui/spin.h"

#include <algorithm>

#include "foundation/res_module.h"
#include "foundation/ui/ui_draw.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/region.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/paint.h"
#include "platform/user/queue.h"
#include "platform/user/rect.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace {

constexpr UINT FIRST_REPEAT_MS = 500;
constexpr UINT REPEAT_MS = 100;

// Loaded on first use and kept for the run.
HCURSOR DragCursor() {
  static HCURSOR cursor = LoadCursorA(g_resModule, MAKEINTRESOURCEA(SPIN_CURSOR_DRAG));
  // When the resource is missing, the system's vertical sizing cursor stands in.
  return cursor ? cursor : LoadCursorA(0, IDC_SIZENS);
}

void Scroll(HWND owner, HWND window, int code, int more) {
  SendMessageA(owner, WM_VSCROLL, MAKEWPARAM(code, more), (LPARAM)window);
}

void DrawArrow(HDC dc, const RECT& r, int arrow, UINT extra) {
  UiDrawButton(dc, &r, UIB_PLAINFACE | (arrow == 0 ? UIB_GLYPH_UP : UIB_GLYPH_DOWN) | extra);
}

// The strip in its normal look: the frame colour with the shadow colour one pixel in.
void DrawStrip(HDC dc, const RECT& strip, bool enabled) {
  FillRect(dc, &strip, UiGetFrameBrush());
  RECT inner = strip;
  // Disabled, the shadow colour runs to the top and bottom edges and only the sides keep the
  // frame.
  InflateRect(&inner, -1, enabled ? -1 : 0);
  FillRect(dc, &inner, UiGetShadowBrush());
}

// Rows of half a strip height, counted down from the top (also above it).
int RowOf(int y, int h) { return y >= 0 ? y / h : -((-y + h - 1) / h); }

}  // namespace

void SpinSplitRect(const RECT* f, RECT* up, RECT* strip, RECT* down) {
  // A field from 0 to 21 that is 12 wide splits into up 0 to 10, strip 9 to 12 and down 11 to 21.
  // Neighbours share one row, so the strip has to be hit-tested first and drawn last.
  const int b = f->bottom - 1;
  const int m = (f->top + b) / 2;
  *up = {f->left, f->top, f->right, m - 1};
  *down = {f->left, m + 1, f->right, b};
  // Arrows taller than they are wide give up a row each to the strip.
  if (f->right - f->left < m - 1 - f->top) {
    up->bottom -= 1;
    down->top += 1;
  }
  // An even number of rows leaves one over; it goes to the strip, so that both arrows stay equally
  // high.
  if ((b - f->top) % 2) down->top += 1;
  *strip = {f->left, up->bottom, f->right, down->top};
  ++up->bottom;
  ++strip->bottom;
  ++down->bottom;
}

void SpinButtonTrack(HWND window, POINT p, SpinState* s) {
  RECT up, strip, down;
  SpinSplitRect(&s->field, &up, &strip, &down);
  if (PtInRect(&strip, p)) {
    s->dragging = 1;
    const HDC dc = GetDC(window);
    // Both arrows look pressed during a strip drag.
    DrawArrow(dc, up, 0, UIB_PUSHED);
    DrawArrow(dc, down, 1, UIB_PUSHED);
    DrawStrip(dc, strip, true);
    ReleaseDC(window, dc);
    s->last = p;
    SetCapture(window);
  } else if (PtInRect(&up, p) || PtInRect(&down, p)) {
    s->arrow = PtInRect(&up, p) ? 0 : 1;
    s->interval = 0;
    // Must be set before the message below, or SpinButtonTimer would ignore it.
    s->pressed = 1;
    SetCapture(window);
    // Makes the first step through the same path as the repeats, so the window procedure has to
    // pass WM_TIMER on to SpinButtonTimer.
    SendMessageA(window, WM_TIMER, SPIN_TIMER, 0);
  }
}

void SpinButtonSetCursor(HWND window, HWND owner, POINT p, SpinState* s, int endEachStep) {
  RECT up, strip, down;
  SpinSplitRect(&s->field, &up, &strip, &down);
  if (!s->dragging) {
    SetCursor(PtInRect(&strip, p) ? DragCursor() : LoadCursorA(0, IDC_ARROW));
    return;
  }
  SetCursor(DragCursor());
  // At least 1, as RowOf divides by it.
  const int h = std::max<int>((strip.bottom - strip.top) / 2, 1);
  // Rows lie on a fixed grid, so slow movement adds up. With h = 4, going from y 3 to y 9 crosses
  // 2 rows: SB_LINEDOWN with 1 further step. RowOf rounds down above the window too, so y = -1 is
  // row -1.
  const int rows = RowOf(p.y, h) - RowOf(s->last.y, h);
  if (rows == 0) return;
  s->last = p;
  Scroll(owner, window, rows > 0 ? SB_LINEDOWN : SB_LINEUP, (rows > 0 ? rows : -rows) - 1);
  if (endEachStep) Scroll(owner, window, SB_ENDSCROLL, 0);
}

void SpinButtonTimer(HWND window, HWND owner, UINT_PTR timerId, SpinState* s) {
  if (timerId != SPIN_TIMER || !s->pressed) return;
  RECT up, strip, down;
  SpinSplitRect(&s->field, &up, &strip, &down);
  const RECT& arrow = s->arrow == 0 ? up : down;
  // The pointer's place at the last message retrieved, in screen coordinates; WM_TIMER carries
  // none itself.
  const DWORD pos = GetMessagePos();
  POINT p = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  ScreenToClient(window, &p);
  const int inside = PtInRect(&arrow, p) ? 1 : 0;
  // Redraws only when the pointer enters or leaves the arrow. The timer runs on outside it, so
  // stepping resumes when the pointer returns.
  if (inside != s->inside) {
    s->inside = inside;
    const HDC dc = GetDC(window);
    DrawArrow(dc, arrow, s->arrow, inside ? UIB_PUSHED : 0);
    ReleaseDC(window, dc);
  }
  if (inside) Scroll(owner, window, s->arrow == 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  // The second step 500 ms after the first, then one every 100 ms.
  if (s->interval == REPEAT_MS) return;
  s->interval = s->interval == FIRST_REPEAT_MS ? REPEAT_MS : FIRST_REPEAT_MS;
  SetTimer(window, SPIN_TIMER, UINT(s->interval), nullptr);
}

void SpinButtonRelease(HWND window, HWND owner, SpinState* s) {
  // ReleaseCapture below sends WM_CAPTURECHANGED, which may lead back here. With the flags already
  // cleared, that call ends at this line and SB_ENDSCROLL is sent once.
  if (!s->pressed && !s->dragging) return;
  if (s->pressed) {
    s->pressed = 0;
    s->inside = 0;
    KillTimer(window, SPIN_TIMER);
    ReleaseCapture();
  } else {
    s->dragging = 0;
    ReleaseCapture();
  }
  Scroll(owner, window, SB_ENDSCROLL, 0);
  // Repaints the whole field, which raises the arrows again.
  InvalidateRect(window, &s->field, FALSE);
  UpdateWindow(window);
}

void SpinButtonDraw(HWND window, const RECT* field) {
  RECT up, strip, down;
  SpinSplitRect(field, &up, &strip, &down);
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const bool enabled = IsWindowEnabled(window);
  const UINT extra = enabled ? 0 : UIB_DISABLED;
  if (RectVisible(dc, &up)) DrawArrow(dc, up, 0, extra);
  if (RectVisible(dc, &down)) DrawArrow(dc, down, 1, extra);
  if (RectVisible(dc, &strip)) DrawStrip(dc, strip, enabled);
  EndPaint(window, &ps);
}
