/*
 * Implements a slider window whose state lives in five 32-bit slots of its extra bytes. The window
 * procedure turns mouse positions into values and keys into scroll codes, and sends them to the
 * parent without touching the stored position. The thumb moves when ColorRampSetPos is called,
 * which stores the value and repaints just the strip that held the old and new thumbs. Hit
 * testing, repainting and drawing take their geometry from ColorRampScaleOf, which measures the
 * window afresh on each call, so pixels and values stay in step after a resize.
 */
#include "ui/controls/color_ramp.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/res_module.h"
#include "foundation/ui/ui_classes.h"
#include "framework/core/module_state.h"
#include "platform/user/cursor.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/messages.h"
#include "platform/user/metrics.h"
#include "platform/user/msgbox.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "platform/user/scroll.h"
#include "platform/user/window.h"
#include "ui/controls/color_ramp_internal.h"

namespace {

// Must cover the last slot: CR_SLOT_SECOND starts at 16 and takes four bytes, which makes 20.
constexpr int EXTRA_BYTES = 20;
constexpr int SMALL_THICKNESS = 23;

// The horizontal distance between the press and the thumb's centre, kept for the drag.
int g_dragOffset = 0;

void SetSlot(HWND window, int slot, int32_t value) { SetWindowLongA(window, slot, LONG(value)); }

// The tick strip with the thumbs of both values, for repainting.
RECT ThumbSpan(const ColorRampScale& s, int a, int b) {
  // The extra pixels give a margin around the thumb; the right and bottom sides of a RECT are
  // exclusive, hence 2 there and 1 on the low side. Starting at bandEdge + 1 keeps the span off
  // the band, so ColorRampPaint can skip redrawing it.
  const int low = std::min(a, b) - s.m.half - 1, high = std::max(a, b) + s.m.half + 2;
  if (s.vertical) return {s.m.bandEdge + 1, low, s.client.right, high};
  return {low, s.m.bandEdge + 1, high, s.client.bottom};
}

void Notify(HWND window, WPARAM code) {
  SendMessageA(GetParent(window), ColorRampVertical(window) ? WM_VSCROLL : WM_HSCROLL, code,
               LPARAM(window));
}

// Reports the value under the pointer to the parent and stores nothing. An empty range sends no
// message.
void Track(HWND window, int x, int y) {
  const int32_t minimum = ColorRampSlot(window, CR_SLOT_MIN), maximum = ColorRampSlot(window, CR_SLOT_MAX);
  if (maximum == minimum) return;
  const ColorRampScale s = ColorRampScaleOf(window);
  // The inverse of ColorRampCoordOf: a vertical scale counts upwards from half a thumb above the
  // bottom row. The result may be negative or beyond the length during a drag, which
  // ColorRampTrack clamps.
  const int p = s.vertical ? s.client.bottom - 1 - s.m.half - y : x - s.m.half;
  const int32_t value = ColorRampTrack(p, s.length, minimum, maximum);
  // The value shares the WPARAM with the scroll code, so just its low 16 bits reach the parent.
  Notify(window, MAKEWPARAM(SB_THUMBTRACK, WORD(value)));
}

// The scroll code of a key, -1 for a key that sends nothing.
int ColorRampKey(WPARAM key) {
  switch (key) {
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_END: return SB_BOTTOM;
    case VK_HOME: return SB_TOP;
    case VK_UP:
    case VK_RIGHT: return SB_LINEUP;
    case VK_LEFT:
    case VK_DOWN: return SB_LINEDOWN;
    default: return -1;
  }
}

void OnCreate(HWND window) {
  SetSlot(window, CR_SLOT_MIN, 0);
  SetSlot(window, CR_SLOT_MAX, 100);
  SetSlot(window, CR_SLOT_POS, 0);
  SetSlot(window, CR_SLOT_FIRST, LONG(RGB(0, 0, 0)));
  SetSlot(window, CR_SLOT_SECOND, LONG(RGB(255, 255, 255)));
  // A vertical window grows by half a thumb at each end, so that its scale keeps the height the
  // creator asked for. The width does not change, and so neither does the thumb size worked out
  // from it.
  if (!ColorRampVertical(window)) return;
  RECT r;
  GetWindowRect(window, &r);
  // MoveWindow takes a child's position in its parent's client coordinates, while GetWindowRect
  // gives screen ones.
  MapWindowPoints(0, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  const int half = ColorRampScaleOf(window).m.half;
  MoveWindow(window, r.left, r.top - half, r.right - r.left, r.bottom - r.top + 2 * half, FALSE);
}

void OnButtonDown(HWND window, int x, int y) {
  // With the capture, moves and the release still arrive when the pointer leaves the window.
  SetCapture(window);
  SetFocus(window);
  g_dragOffset = 0;
  if (!ColorRampVertical(window)) {
    const ColorRampScale s = ColorRampScaleOf(window);
    const int32_t minimum = ColorRampSlot(window, CR_SLOT_MIN), maximum = ColorRampSlot(window, CR_SLOT_MAX);
    const int centre = ColorRampCoordOf(s, ColorRampSlot(window, CR_SLOT_POS), minimum, maximum);
    // A press on the thumb keeps its distance, so the thumb does not jump: with the centre at 50
    // and a press at 47 the offset is 3 and Track sees 50. A press elsewhere leaves 0, which
    // brings the thumb to the pointer.
    if (maximum != minimum && std::abs(x - centre) <= s.m.half) g_dragOffset = centre - x;
  }
  Track(window, x + g_dragOffset, y);
}

}  // namespace

ColorRampMetrics ColorRampThumbMetrics(int thickness) {
  const int t = thickness - 1;
  ColorRampMetrics m;
  const bool small = t < SMALL_THICKNESS;
  m.along = small ? 10 : 15;
  m.across = small ? 10 : 14;
  m.half = m.along / 2;
  // Leaves room for the thumb beyond the band and rounds so that the edge is always even. A
  // thickness of 30 gives t = 29 and a thumb 14 across; 29 - 14 is odd, so the edge is 29 - 14 - 2
  // - 1 = 12.
  m.bandEdge = t - m.across - 2 - ((t - m.across) % 2 != 0 ? 1 : 0);
  return m;
}

int32_t ColorRampTickStep(int32_t length, int32_t count) {
  // A step fits when its ticks lie at least 3 whole pixels apart.
  auto fits = [&](int32_t step) { return count && step * length / count > 2; };
  if (count == 0 || length / count > 2) return 1;
  if (fits(2)) return 2;
  // 256 values take powers of two, so that ticks fall on round binary values. Over 200 pixels a
  // step of 2 gives 400 / 256 = 1 pixel and 4 gives 800 / 256 = 3, so the step is 4.
  if (count == 256) {
    if (fits(4)) return 4;
    return 8 * length / count < 3 ? 16 : 8;
  }
  for (int32_t step : {5, 10, 25})
    if (fits(step)) return step;
  return 50 * length / count < 3 ? 100 : 50;
}

int32_t ColorRampPixelOf(int32_t value, int32_t length, int32_t minimum, int32_t maximum) {
  const int32_t r = maximum - minimum;
  // The product is taken in 64 bits before the division. The maximum lands on `length` itself, and
  // a value outside the range is not clamped.
  return r ? int32_t(int64_t(value - minimum) * length / r) : 0;
}

int32_t ColorRampTrack(int32_t p, int32_t length, int32_t minimum, int32_t maximum) {
  const int32_t r = maximum - minimum;
  if (r == 0 || length <= 0) return minimum;
  if (r == 1) return p < length / 2 ? minimum : maximum;
  // Adds half the pixel spacing of two values before dividing, so that a pixel goes to the nearer
  // value. For range 0..100 over 250 pixels, pixel 62 gives (100 * 63 + 50) / 250 = 25. The r == 1
  // case has returned already, which keeps r - 1 above zero here.
  const int64_t raw = (int64_t(r) * (p + length / (r - 1) / 2) + r / 2) / length;
  int32_t value = int32_t(std::clamp<int64_t>(minimum + raw, minimum, maximum));
  // With fewer steps than pixels each value has a pixel of its own, and no choice is left to make.
  if (r < length) return value;
  // Several values share a pixel from here on, and one on a tick is preferred. Over 250 pixels of
  // 0..1000, where the tick step is 25, pixel 100 gives 402, which becomes 400, and pixel 43 gives
  // 174, which becomes 175. The snap is made just when the tick value has the same pixel.
  auto pixel = [&](int32_t v) { return ColorRampPixelOf(v, length, minimum, maximum); };
  while (value < maximum && pixel(value) < p) ++value;
  const int32_t step = ColorRampTickStep(length, r + 1);
  const int32_t down = minimum + (value - minimum) / step * step;
  if (pixel(down) == pixel(value)) return down;
  if (down + step <= maximum && pixel(down + step) == pixel(value)) return down + step;
  return value;
}

LRESULT CALLBACK ColorRampProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The casts to short keep the sign: during a captured drag the pointer can be left of or above
  // the client area.
  const int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_PAINT: ColorRampPaint(window); return 0;
    // Without this answer a dialog would use the arrow keys to move between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN: {
      if (message == WM_SYSKEYDOWN || wParam == VK_TAB || wParam == VK_RETURN ||
          wParam == VK_ESCAPE) {
        // Dialog and Alt keys are not the slider's: the focus goes to the parent first, then the
        // same message, whose result is returned.
        const HWND parent = GetParent(window);
        SetFocus(parent);
        return SendMessageA(parent, message, wParam, lParam);
      }
      const int code = ColorRampKey(wParam);
      // SB_LINEUP is 0, so zero must count as a code to send.
      if (code >= 0) Notify(window, WPARAM(code));
      return 0;
    }
    // CS_DBLCLKS turns the second of two quick presses into this message; after the beep it starts
    // a drag like any other press.
    case WM_LBUTTONDBLCLK:
      MessageBeep(0);
      [[fallthrough]];
    case WM_LBUTTONDOWN: OnButtonDown(window, x, y); return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == window) Track(window, x + g_dragOffset, y);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() != window) return 0;
      ReleaseCapture();
      // Reports once more at the release point, so the parent ends with the final value.
      Track(window, x + g_dragOffset, y);
      return 0;
    case WM_DESTROY:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYUP: return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

BOOL ColorRampRegister() {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ColorRampProc;
  wc.cbWndExtra = EXTRA_BYTES;
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
  wc.lpszClassName = COLOR_RAMP_CLASS;
  const HINSTANCE module = AfxGetInstanceHandle();
  BOOL ok = UiRegisterClassFor(wc, g_resModule);
  // The second registration stands before `&& ok` so that it runs even when the first one failed.
  if (module != g_resModule) ok = UiRegisterClassFor(wc, module) && ok;
  return ok;
}

void ColorRampUnregister() { UiUnregisterClassTwice(COLOR_RAMP_CLASS, AfxGetInstanceHandle()); }

// The stored position is left as it is, even when it falls outside the new range. A redraw covers
// the whole window, since the ticks depend on the range.
void ColorRampSetRange(HWND window, int32_t minimum, int32_t maximum, BOOL redraw) {
  if (!window) {
    MessageBeep(0);
    return;
  }
  SetSlot(window, CR_SLOT_MIN, minimum);
  SetSlot(window, CR_SLOT_MAX, maximum);
  if (!redraw) return;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

void ColorRampGetRange(HWND window, int32_t* minimum, int32_t* maximum) {
  if (!window) {
    MessageBeep(0);
    return;
  }
  if (minimum) *minimum = ColorRampSlot(window, CR_SLOT_MIN);
  if (maximum) *maximum = ColorRampSlot(window, CR_SLOT_MAX);
}

// Stores the position without clamping it and without telling the parent, so a parent may call it
// from its scroll handler without starting a loop.
int32_t ColorRampSetPos(HWND window, int32_t position, BOOL redraw) {
  if (!window) {
    MessageBeep(0);
    return 0;
  }
  const int32_t old = ColorRampSlot(window, CR_SLOT_POS);
  SetSlot(window, CR_SLOT_POS, position);
  const int32_t minimum = ColorRampSlot(window, CR_SLOT_MIN), maximum = ColorRampSlot(window, CR_SLOT_MAX);
  if (redraw && maximum != minimum) {
    const ColorRampScale s = ColorRampScaleOf(window);
    // One span covers the old and the new thumb, so a single paint erases the first and draws the
    // second.
    const RECT span = ThumbSpan(s, ColorRampCoordOf(s, old, minimum, maximum),
                                ColorRampCoordOf(s, position, minimum, maximum));
    InvalidateRect(window, &span, TRUE);
    UpdateWindow(window);
  }
  return old;
}

int32_t ColorRampGetPos(HWND window) {
  if (!window) {
    MessageBeep(0);
    return 0;
  }
  return ColorRampSlot(window, CR_SLOT_POS);
}

void ColorRampSetColors(HWND window, COLORREF first, COLORREF second, BOOL redraw) {
  if (!window) {
    MessageBeep(0);
    return;
  }
  SetSlot(window, CR_SLOT_FIRST, LONG(first));
  SetSlot(window, CR_SLOT_SECOND, LONG(second));
  // Unlike the range and position setters this does not force the paint, which comes with the next
  // WM_PAINT.
  if (redraw) InvalidateRect(window, nullptr, TRUE);
}

int32_t ColorRampSlot(HWND window, int slot) { return int32_t(GetWindowLongA(window, slot)); }

bool ColorRampVertical(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & CRS_VERT) != 0; }

ColorRampScale ColorRampScaleOf(HWND window) {
  ColorRampScale s;
  s.vertical = ColorRampVertical(window);
  GetClientRect(window, &s.client);
  s.m = ColorRampThumbMetrics(s.vertical ? s.client.right : s.client.bottom);
  // Can be zero or negative in a window shorter than its thumb; ColorRampTrack then answers the
  // minimum.
  s.length = (s.vertical ? s.client.bottom : s.client.right) - 2 * s.m.half;
  return s;
}

int ColorRampCoordOf(const ColorRampScale& s, int32_t value, int32_t minimum, int32_t maximum) {
  const int offset = ColorRampPixelOf(value, s.length, minimum, maximum);
  // With a client height of 214 and half = 7 the length is 200: the minimum sits at row 206 and
  // the maximum at row 6.
  return s.vertical ? s.client.bottom - 1 - s.m.half - offset : s.m.half + offset;
}
