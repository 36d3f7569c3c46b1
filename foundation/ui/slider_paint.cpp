/*
 * Draws the groove, the pentagon thumb and the ticks from the rectangles that SliderArrange left
 * in the state. SliderPaint acquires the shared pens, saves the DC, picks the horizontal or
 * vertical painter and undoes both in reverse order. The painters draw the groove first, the thumb
 * over it and the ticks last, and only when the update area reaches them.
 */
#include <algorithm>

#include "foundation/ui/slider_internal.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace {

// The pens of a paint: made at its start and deleted after it, shared by nested paints.
struct SliderPens {
  // Valid only while refs is above 0.
  HPEN face = 0, highlight = 0, shadow = 0, text = 0;
  int refs = 0;
};
SliderPens g_pens;

void SliderPensAcquire() {
  // Only the outermost paint creates the pens, so system colours are read anew for each such
  // paint.
  if (g_pens.refs++ > 0) return;
  g_pens.face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
  g_pens.highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  g_pens.shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  g_pens.text = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
}

void SliderPensRelease() {
  // An unmatched release does nothing; the last matching one deletes the pens and clears the
  // handles.
  if (g_pens.refs <= 0 || --g_pens.refs > 0) return;
  for (HPEN p : {g_pens.face, g_pens.highlight, g_pens.shadow, g_pens.text}) DeleteObject(p);
  g_pens = SliderPens{};
}

// A line through the points in the pen (the last point left out).
void Line(HDC dc, HPEN pen, std::initializer_list<POINT> points) {
  // The pen stays selected afterwards; SliderPaint's RestoreDC takes it out. The list needs at
  // least one point.
  SelectObject(dc, pen);
  const POINT* p = points.begin();
  MoveToEx(dc, p->x, p->y, nullptr);
  for (++p; p != points.end(); ++p) LineTo(dc, p->x, p->y);
}

// Every other pixel of the box in the highlight colour, one row lower on every second column.
void Dither(HDC dc, int left, int top, int right, int bottom) {
  const COLORREF c = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Both ends are included, unlike in a RECT, so callers pass the last column and row to be
  // dotted.
  for (int x = left; x <= right; ++x)
    for (int y = top + (x - left) % 2; y <= bottom; y += 2) SetPixelV(dc, x, y, c);
}

// Ticks across the travel from `start` over `length`, each beginning at `base` and running away
// from the thumb; the end ticks one pixel longer.
void Ticks(HDC dc, int count, int start, int length, int base, bool vertical) {
  // Needs a count of at least 2, which both painters check. Length 200 with 11 ticks gives a
  // spacing of 20.
  double spacing = double(length) / (count - 1);
  // Ticks too close together are thinned to the least spacing and no longer match steps: 101 ticks
  // over 200 pixels would be 2 apart, so 51 are drawn 4 apart.
  if (SLIDER_MIN_TICK_SPACING > spacing) {
    spacing = SLIDER_MIN_TICK_SPACING;
    count = length / SLIDER_MIN_TICK_SPACING + 1;
  }
  SelectObject(dc, g_pens.text);
  auto tick = [&](int at, int len) {
    MoveToEx(dc, vertical ? base : at, vertical ? at : base, nullptr);
    LineTo(dc, vertical ? base + len : at, vertical ? at : base + len);
  };
  tick(start, SLIDER_TICK_LENGTH + 1);
  // Each place is computed from the start, so fractions don't add up along the row. The last tick
  // is drawn separately at the exact end, whatever gap remains before it.
  for (int i = 1; i <= count - 2; ++i) tick(start + int(i * spacing), SLIDER_TICK_LENGTH);
  tick(start + length, SLIDER_TICK_LENGTH + 1);
}

void PaintHorz(HDC dc, const SliderState& s, const RECT& paint, bool dither, int ticks) {
  const int L = s.travel.left, T = s.travel.top, R = s.travel.right;
  // Dark lines at the top and left and light ones at the bottom and right make the groove look
  // sunken.
  Line(dc, g_pens.shadow, {{L, T + 2}, {L, T}, {R, T}});
  Line(dc, g_pens.text, {{L + 1, T + 1}, {R, T + 1}});
  Line(dc, g_pens.face, {{L + 1, T + 2}, {R - 1, T + 2}});
  Line(dc, g_pens.highlight, {{L, T + 3}, {R, T + 3}, {R, T - 1}});
  const RECT th = SliderThumbRect(s, false);
  const int l = th.left, t = th.top, r = th.right, b = th.bottom, h = s.thumbHalf;
  const RECT face = {l + 1, t + 1, r - 1, b};
  FillRect(dc, &face, UiGetFaceBrush());
  if (dither) Dither(dc, l + 2, t + 2, r - 2, b - 2);
  // The thumb points down to the ticks: its sides run to b - h and meet at (l + h, b).
  Line(dc, g_pens.highlight, {{l + h, b}, {l, b - h}, {l, t}, {r, t}});
  // Ends one pixel beyond the tip, because LineTo leaves out its last point and the tip would stay
  // undrawn.
  Line(dc, g_pens.text, {{r, t}, {r, b - h}, {l + h - 1, b + 1}});
  Line(dc, g_pens.shadow, {{l + h, b - 1}, {r - 1, b - h}, {r - 1, t}});
  // The update rectangle of a moved thumb ends at b + 1, so the ticks are left alone unless a
  // larger area is repainted.
  if (ticks > 1 && paint.bottom >= b + 2) Ticks(dc, ticks, L, R - L, b + 2, false);
}

void PaintVert(HDC dc, const SliderState& s, const RECT& paint, bool dither, int ticks) {
  const int L = s.travel.left, T = s.travel.top, B = s.travel.bottom;
  Line(dc, g_pens.shadow, {{L + 3, B}, {L, B}, {L, T}});
  Line(dc, g_pens.text, {{L + 1, B - 1}, {L + 1, T + 1}});
  Line(dc, g_pens.face, {{L + 2, B - 1}, {L + 2, T}});
  Line(dc, g_pens.highlight, {{L + 3, B}, {L + 3, T}, {L - 1, T}});
  const RECT th = SliderThumbRect(s, true);
  const int l = th.left, t = th.top, r = th.right, b = th.bottom, h = s.thumbHalf;
  // The thumb points right here, so the fill stops further from the right edge than in the
  // horizontal case.
  const RECT face = {l + 1, t + 1, r - 3, b - 1};
  FillRect(dc, &face, UiGetFaceBrush());
  if (dither) Dither(dc, l + 2, t + 2, r - 4, b - 2);
  Line(dc, g_pens.highlight, {{r, t + h}, {r - h, t}, {l, t}, {l, b}});
  Line(dc, g_pens.text, {{l, b}, {r - h, b}, {r + 1, t + h - 1}});
  Line(dc, g_pens.shadow, {{r - 1, t + h}, {r - h, b - 1}, {l, b - 1}});
  if (ticks > 1 && paint.right >= r + 2) Ticks(dc, ticks, T, B - T, r + 2, true);
}

}  // namespace

void SliderPaint(HWND window) {
  PAINTSTRUCT ps;
  // Called even without a state, since the update region must be validated or WM_PAINT would keep
  // coming.
  const HDC dc = BeginPaint(window, &ps);
  SliderState* s = SliderStateOf(window);
  if (s) {
    const DWORD style = DWORD(GetWindowLongA(window, GWL_STYLE));
    SliderPensAcquire();
    const int saved = SaveDC(dc);
    SelectObject(dc, UiGetFaceBrush());
    // A dragged and a disabled thumb share the dotted look.
    const bool dither = s->dragging || (style & WS_DISABLED);
    const int ticks = (style & SLS_NOTICKS) ? 0 : SliderTickCount(*s, style);
    if (style & SLS_VERT) PaintVert(dc, *s, ps.rcPaint, dither, ticks);
    else PaintHorz(dc, *s, ps.rcPaint, dither, ticks);
    // Must come before the release, as a pen still selected into a DC can't be deleted.
    RestoreDC(dc, saved);
    SliderPensRelease();
  }
  EndPaint(window, &ps);
}
