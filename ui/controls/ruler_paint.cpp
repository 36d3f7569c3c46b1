/*
 * Paints the two rulers and their corner, and draws the moving indicator and the drag lines over
 * the windows in XOR. For an axis it works out a step, a range of tick indices and a label
 * spacing, then walks the major ticks, remembering where the last label ended so that texts do not
 * collide. Feedback needs no repaint: the record keeps the point last drawn, and drawing the same
 * lines there again takes them off. Fonts, pen and sizes come from RulerInitMetrics, which
 * therefore has to run before painting, and RulerFreeMetrics gives them up once no record is left.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/ui/ui_draw.h"
#include "foundation/ui/ui_resources.h"
#include "foundation/units.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "ui/controls/ruler_internal.h"
#include "ui/controls/ruler_scale.h"

RulerMetrics g_rulerMetrics = {};

namespace {

// Pure red in a strip becomes transparent, so its images cannot use that colour for visible
// pixels.
constexpr COLORREF STRIP_KEY = RGB(255, 0, 0);
// Index i pairs a width here with a resource in STRIP_IDS; the corner uses the last one.
constexpr int STRIP_WIDTHS[3] = {8, 12, 17};
constexpr UINT STRIP_IDS[3] = {RULER_BMP_8, RULER_BMP_12, RULER_BMP_17};
constexpr char TITLE_CLOSING[] = " ";
// Labels are measured over at most this many major ticks.
constexpr int64_t MOST_MAJORS = 4000;

// Returns 0 when the bitmap or the list cannot be made; otherwise the list is the caller's to
// destroy.
HIMAGELIST LoadStrip(UINT id, int width) {
  HBITMAP bitmap = ::LoadBitmapA(AppGetResourceModule(), id);
  if (bitmap == 0) return 0;
  BITMAP info = {};
  ::GetObjectA(bitmap, sizeof info, &info);
  HIMAGELIST list = ::ImageList_Create(width, info.bmHeight, ILC_MASK | ILC_COLOR24, 4, 4);
  // The list takes a copy of the pixels, so the bitmap is deleted below whether or not a list was
  // made.
  if (list) ::ImageList_AddMasked(list, bitmap, STRIP_KEY);
  ::DeleteObject(bitmap);
  return list;
}

int TextWidth(HDC dc, const std::string& text) {
  SIZE size = {0, 0};
  ::GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
  return size.cx;
}

// The unit's title and how far labels may go before it: `end` less its width and `margin`;
// no title, and labels up to `end`, when it would not leave `start`.
std::string UnitTitle(HDC dc, int unit, int start, int end, int margin, int* limit) {
  const char* name = UnitGetName(unit, UNIT_NAME_LONG);
  std::string title = std::string(" ") + (name ? name : "") + TITLE_CLOSING;
  *limit = end - TextWidth(dc, title) - margin;
  // With `end` 200, a title 40 wide and a margin of 5 the limit is 155; a start of 155 or more
  // drops the title and lets labels run to 200.
  if (start >= *limit) {
    title.clear();
    *limit = end;
  }
  return title;
}

// The label of index i and the offset of its anchor from the tick.
struct PlacedLabel {
  std::string text;
  int width;
  int offset;
};

PlacedLabel Place(HDC dc, int64_t i, const RulerStep& step, int labelStyle, int n, int unit) {
  const RulerLabel label =
      RulerLabelText(i, step, labelStyle, n, UnitGetName(unit, UNIT_NAME_SUFFIX));
  PlacedLabel p = {label.text, TextWidth(dc, label.text), 0};
  // Without a suffix the label is centred on the tick: width 15 gives 15 / 2 + 1 = 8. With one,
  // the middle of the suffix sits on the tick, since it stands where the decimal point would: 12
  // pixels before it and a suffix 9 wide give 12 + 5 = 17.
  p.offset = label.suffix.empty() ? p.width / 2 + 1
                                  : TextWidth(dc, label.before) + (TextWidth(dc, label.suffix) + 1) / 2;
  return p;
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  ::MoveToEx(dc, x0, y0, nullptr);
  ::LineTo(dc, x1, y1);
}

// One axis of a ruler: what the ticks need to know of it.
struct TickAxis {
  RulerAxis axis;
  // Subdivisions of a major step, and also the base its size is built from.
  int n;
  RulerStep step;
  // Major tick indices, both ends included; index 0 is the ruler's zero and indices before it are
  // negative.
  int64_t first, last;
  int k;  // labels on every k-th major tick
};

// Fills `t` for the window span `from` to `to`; `offset` turns window into owner coordinates. On
// false the axis gets no ticks or labels, though its title is still drawn.
bool Prepare(HDC dc, const RulerState* s, bool horizontal, int from, int to, int offset,
             TickAxis* t) {
  t->axis = horizontal ? RulerAxis{s->unitH, s->resolutionX, s->scaleX, s->originX}
                       : RulerAxis{s->unitV, s->resolutionY, s->scaleY, s->originY};
  t->n = s->fixedSubdivisions > 0 ? s->fixedSubdivisions : RulerSubdivisionsForUnit(t->axis.unit);
  double stepPx;
  if (!RulerComputeStep(t->axis, t->n, &t->step, &stepPx)) return false;
  const double low = RulerValueAt(t->axis, from + offset), high = RulerValueAt(t->axis, to + offset);
  // Converting an infinite or NaN quotient to int64_t is undefined, so such values stop here.
  if (!std::isfinite(low) || !std::isfinite(high)) return false;
  t->first = (int64_t)std::floor(std::min(low, high) / t->step.step);
  // The small ticks before a major tick are drawn together with it, so the range must reach past
  // the far end: 3.2 steps give 4 from ceil and 5 with the extra one.
  t->last = (int64_t)std::ceil(std::max(low, high) / t->step.step) + 1;
  // Both the measuring below and the painting run once per index, so a huge span is refused before
  // either starts.
  if (t->last - t->first > MOST_MAJORS) return false;
  int widest = 0;
  for (int64_t i = t->first; i <= t->last; ++i)
    widest = std::max(widest, Place(dc, i, t->step, s->labelStyle, t->n, t->axis.unit).width);
  // Pixels between two neighbouring major ticks less the label gap; taking a difference cancels
  // the origin, apart from rounding.
  const int room = (RulerDeviceOf(t->axis, 2 * t->step.step) - RulerDeviceOf(t->axis, t->step.step)) -
                   g_rulerMetrics.labelGap;
  // The widest label sets k for the whole axis, so the spacing of labels stays even.
  t->k = RulerLabelEvery(widest, room);
  return true;
}

// Offset of a ruler's client origin in the owner's client coordinates.
POINT OwnerOffset(const RulerState* s, HWND window) {
  POINT p = {0, 0};
  // Origins and track points are in owner coordinates. Without an owner the offset stays 0 and the
  // two systems count as one.
  if (s->ownerWnd) ::MapWindowPoints(window, s->ownerWnd, &p, 1);
  return p;
}

// Walks the major ticks from left to right. `prevEnd`, the end of the last label plus the gap,
// relies on that order, which holds because RulerComputeStep refuses scales that are not positive.
void DrawHorzTicks(HDC dc, const RulerState* s, HWND window, const RECT& r) {
  const int L = g_rulerMetrics.majorTick, gap = g_rulerMetrics.labelGap;
  int titleLimit;
  const std::string title = UnitTitle(dc, s->unitH, r.left, r.right, 0, &titleLimit);
  const int ox = OwnerOffset(s, window).x;
  TickAxis t;
  if (Prepare(dc, s, true, r.left, r.right, ox, &t)) {
    const int majorLimit = r.right;
    int prevEnd = r.left;
    for (int64_t i = t.first; i <= t.last; ++i) {
      const int x = RulerDeviceOf(t.axis, double(i) * t.step.step) - ox;
      // The two lowest pixel rows hold the ruler's edge lines, so ticks start on the third. LineTo
      // leaves out its end point, which makes a major tick L pixels long.
      if (r.left < x && x < majorLimit) Line(dc, x, r.bottom - 3, x, r.bottom - 3 - L);
      if (x < titleLimit) {
        const PlacedLabel label = Place(dc, i, t.step, s->labelStyle, t.n, t.axis.unit);
        const int lx = x - label.offset;
        // Choosing by index, not by a count of labels drawn, keeps the same values labelled when
        // the origin moves; the remainder test also works for negative i. A label is drawn whole
        // or not at all.
        if (i % t.k == 0 && prevEnd < lx && lx + label.width < titleLimit) {
          ::TextOutA(dc, lx, r.top, label.text.c_str(), (int)label.text.size());
          prevEnd = lx + label.width + gap;
        }
      }
      for (int j = 1; j < t.n; ++j) {
        // Small tick j lies j / n of the way from major tick i - 1 to i. Its height is in
        // sixteenths of L: 10 with L = 9 gives 90 / 16 = 5 pixels.
        const int xs = RulerDeviceOf(t.axis, (double(i - 1) + double(j) / t.n) * t.step.step) - ox;
        if (r.left < xs && xs < majorLimit)
          Line(dc, xs, r.bottom - 3, xs, r.bottom - 3 - RulerTickHeight(t.n, j) * L / 16);
      }
    }
  }
  // Right alignment is set only now, because the labels above are placed by their left edge; the
  // caller's RestoreDC undoes it.
  if (!title.empty()) {
    ::SetTextAlign(dc, TA_RIGHT | TA_TOP);
    ::TextOutA(dc, r.right, r.top, title.c_str(), (int)title.size());
  }
}

// The vertical ruler's labels read upwards, their bottom towards the ruler's right edge.
void DrawVertTicks(HDC dc, const RulerState* s, HWND window, const RECT& r) {
  const int L = g_rulerMetrics.majorTick, gap = g_rulerMetrics.labelGap;
  int titleLimit;
  // The margin of 5 matches the title's start 5 pixels above the bottom, so the limit is the
  // title's upper end.
  const std::string title = UnitTitle(dc, s->unitV, r.top, r.bottom, 5, &titleLimit);
  const int oy = OwnerOffset(s, window).y;
  TickAxis t;
  if (Prepare(dc, s, false, r.top, r.bottom, oy, &t)) {
    int prevEnd = r.top;
    for (int64_t i = t.first; i <= t.last; ++i) {
      const int y = RulerDeviceOf(t.axis, double(i) * t.step.step) - oy;
      if (r.top < y && y < r.bottom) Line(dc, r.right - 3, y, r.right - L, y);
      if (y < titleLimit) {
        const PlacedLabel label = Place(dc, i, t.step, s->labelStyle, t.n, t.axis.unit);
        // Text runs upwards from its anchor and covers anchor - width to anchor; adding the offset
        // puts the same spot of the label on the tick as in the horizontal ruler.
        const int anchor = y + label.offset;
        if (i % t.k == 0 && prevEnd < anchor - label.width && anchor < titleLimit) {
          ::TextOutA(dc, r.right - 5, anchor, label.text.c_str(), (int)label.text.size());
          prevEnd = anchor + gap;
        }
      }
      for (int j = 1; j < t.n; ++j) {
        const int ys = RulerDeviceOf(t.axis, (double(i - 1) + double(j) / t.n) * t.step.step) - oy;
        if (r.top < ys && ys < r.bottom)
          Line(dc, r.right - 3, ys, r.right - 3 - RulerTickHeight(t.n, j) * L / 16, ys);
      }
    }
  }
  if (!title.empty()) ::TextOutA(dc, r.right - 5, r.bottom - 5, title.c_str(), (int)title.size());
}

void PaintCorner(HDC dc, const RECT& r) {
  ::FillRect(dc, &r, UiGetFaceBrush());
  // The pen is not kept in a variable: selecting `old` again hands it back, and it is deleted
  // there.
  const HGDIOBJ old = ::SelectObject(dc, ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)));
  Line(dc, r.left, r.bottom - 1, r.left, r.top);
  Line(dc, r.left, r.top, r.right, r.top);
  ::DeleteObject(::SelectObject(dc, old));
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  ::SetPixelV(dc, r.right - 1, r.bottom - 1, RGB(0, 0, 0));
  ::SetPixelV(dc, r.right - 2, r.bottom - 1, shadow);
  ::SetPixelV(dc, r.right - 1, r.bottom - 2, shadow);
  ::SetPixelV(dc, r.right - 2, r.bottom - 2, shadow);
  HIMAGELIST strip = g_rulerMetrics.strips[2];
  // Without the strip the corner keeps its plain face and edges.
  if (strip == 0) return;
  RECT box = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Centres a box of about 19 by 18 pixels inside the one-pixel edge. A corner of 22 pixels leaves
  // 20, so dx is 0 and dy is 1, and the box becomes 20 by 18.
  const int dx = (box.right - box.left - 19) / 2, dy = (box.bottom - box.top - 18) / 2;
  box = {box.left + dx, box.top + dy, box.right - dx, box.bottom - dy};
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  UiDrawBorder3D(dc, &box, nullptr, 0);
  ::ImageList_Draw(strip, 0, dc, box.left + 2, box.top + 2, ILD_TRANSPARENT);
}

void PaintRuler(HDC dc, const RulerState* s, HWND window, const RECT& r, bool horizontal) {
  ::FillRect(dc, &r, UiGetFaceBrush());
  const HPEN black = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  const HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  const HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  const HGDIOBJ oldPen = ::SelectObject(dc, black);
  if (horizontal) {
    Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
    ::SelectObject(dc, shadow);
    Line(dc, r.left, r.bottom - 2, r.right, r.bottom - 2);
    ::SelectObject(dc, light);
    Line(dc, r.left, r.top, r.right, r.top);
  } else {
    Line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
    ::SelectObject(dc, shadow);
    Line(dc, r.right - 2, r.top, r.right - 2, r.bottom);
    ::SelectObject(dc, light);
    Line(dc, r.left, r.top, r.left, r.bottom);
  }
  // Ticks and labels in the button text colour.
  const int saved = ::SaveDC(dc);
  ::SelectObject(dc, black);
  // RulerInitMetrics does not insist on vertFont; without it the vertical ruler uses the ordinary
  // font.
  HFONT font = horizontal || g_rulerMetrics.vertFont == 0 ? g_rulerMetrics.font : g_rulerMetrics.vertFont;
  if (font) ::SelectObject(dc, font);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
  ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  ::SetTextAlign(dc, horizontal ? TA_LEFT | TA_TOP : TA_LEFT | TA_BOTTOM);
  if (horizontal)
    DrawHorzTicks(dc, s, window, r);
  else
    DrawVertTicks(dc, s, window, r);
  ::RestoreDC(dc, saved);
  ::SelectObject(dc, oldPen);
  // RestoreDC brought back the light pen, which was selected when the state was saved. Only
  // selecting oldPen frees it, and a pen still selected in a DC must not be deleted.
  for (HPEN pen : {black, shadow, light}) ::DeleteObject(pen);
}

// XOR drawing in a window's DC with the dotted feedback pen.
class XorDC {
 public:
  // The pen is white, so XOR inverts the pixels under its dots and the same line drawn twice
  // leaves them as they were. The transparent background mode keeps the gaps untouched.
  explicit XorDC(HWND window) : m_window(window), m_dc(::GetDC(window)) {
    // Saved before the shared pen goes in, so that the destructor's restore takes the pen out
    // again before the DC is released.
    m_saved = ::SaveDC(m_dc);
    ::SelectObject(m_dc, g_rulerMetrics.feedbackPen);
    ::SelectObject(m_dc, ::GetStockObject(NULL_BRUSH));
    ::SetBkMode(m_dc, TRANSPARENT);
    ::SetROP2(m_dc, R2_XORPEN);
  }
  ~XorDC() {
    ::RestoreDC(m_dc, m_saved);
    ::ReleaseDC(m_window, m_dc);
  }
  HDC dc() const { return m_dc; }

 private:
  HWND m_window;
  HDC m_dc;
  int m_saved;
};

// -1 marks an absent coordinate, so a line at exactly -1 is not drawn either.
bool None(LONG v) { return v == -1; }

// The indicator lines on the rulers, at the owner point's x and y.
void DrawIndicator(RulerState* s, int flags) {
  // The axes are compared separately, as an unchanged coordinate would be drawn twice to no
  // effect. Going from -1 to 40 draws one line, from 40 to 55 draws two, and from 55 to -1 only
  // erases.
  if ((flags & RULER_FLAG_HORZ) && s->horzWnd && s->trackPt.x != s->drawnTrackPt.x) {
    XorDC x(s->horzWnd);
    RECT r;
    ::GetClientRect(s->horzWnd, &r);
    const int ox = OwnerOffset(s, s->horzWnd).x;
    for (LONG at : {s->drawnTrackPt.x, s->trackPt.x})
      if (!None(at)) Line(x.dc(), at - ox, r.top + 1, at - ox, r.bottom - 1);
  }
  if ((flags & RULER_FLAG_VERT) && s->vertWnd && s->trackPt.y != s->drawnTrackPt.y) {
    XorDC x(s->vertWnd);
    RECT r;
    ::GetClientRect(s->vertWnd, &r);
    const int oy = OwnerOffset(s, s->vertWnd).y;
    for (LONG at : {s->drawnTrackPt.y, s->trackPt.y})
      if (!None(at)) Line(x.dc(), r.left + 1, at - oy, r.right - 1, at - oy);
  }
}

// The drag's lines in the owner at one point, spanning the reference area.
void DrawDragShape(HDC dc, const RulerState* s, POINT p, const RECT& area) {
  const int w = g_rulerMetrics.thickness, h = g_rulerMetrics.thickness;
  // dragSource is 1 for the horizontal ruler, 2 for the vertical one and 3 for the corner, which
  // stands for both.
  const bool fromHorz = s->dragSource == 1 || s->dragSource == 3;
  const bool fromVert = s->dragSource == 2 || s->dragSource == 3;
  const int state = s->dragState;
  auto horizontalAt = [&](int y) { Line(dc, area.left, y, area.right, y); };
  auto verticalAt = [&](int x) { Line(dc, x, area.top, x, area.bottom); };
  // std::clamp needs an upper bound not below the lower one; the inner max keeps that true for an
  // empty area.
  const LONG x = std::clamp<LONG>(p.x, area.left, std::max(area.left, area.right - 1));
  const LONG y = std::clamp<LONG>(p.y, area.top, std::max(area.top, area.bottom - 1));
  // States come in pairs by kind of drag, and RulerBeginDrag sets the odd one. 2 and 3 draw a line
  // along the source ruler, 16 and 17 one across it (none for the corner), 4 and 5 the two edges
  // of the ruler being moved.
  if (state == 2 || state == 3) {
    if (fromHorz) horizontalAt(y);
    if (fromVert) verticalAt(x);
  } else if (state == 16 || state == 17) {
    if (s->dragSource == 1) verticalAt(x);
    if (s->dragSource == 2) horizontalAt(y);
  } else if (state == 4 || state == 5) {
    // The second edge has to fit too: in an area from 0 to 200 with thickness 23 the first line
    // stops at 178 and the second at 200, the limit RulerLayout also uses.
    const LONG mx = std::clamp<LONG>(p.x, area.left, std::max(area.left, area.right - (w - 1)));
    const LONG my = std::clamp<LONG>(p.y, area.top, std::max(area.top, area.bottom - (h - 1)));
    if (fromHorz) {
      horizontalAt(my);
      horizontalAt(my + h - 1);
    }
    if (fromVert) {
      verticalAt(mx);
      verticalAt(mx + w - 1);
    }
  }
}

}  // namespace

// Returns 1 when the metrics are ready, 0 on failure. It can be called again: loaded strips and
// the pen are kept, while fonts and sizes are fetched anew. When a strip fails, those before it
// stay for the next try.
int RulerInitMetrics() {
  RulerMetrics& m = g_rulerMetrics;
  for (int i = 0; i < 3; ++i) {
    if (m.strips[i] == 0) m.strips[i] = LoadStrip(STRIP_IDS[i], STRIP_WIDTHS[i]);
    if (m.strips[i] == 0) return 0;
  }
  m.font = UiGetSmallFont();
  if (m.font == 0) {
    for (HIMAGELIST& strip : m.strips) {
      ::ImageList_Destroy(strip);
      // Set to 0 as well as destroyed, because a later call loads only the strips that are 0.
      strip = 0;
    }
    return 0;
  }
  m.vertFont = UiGetVerticalFont();
  if (m.feedbackPen == 0) m.feedbackPen = ::CreatePen(PS_DOT, 0, RGB(255, 255, 255));
  // Multiplying before dividing keeps the integer arithmetic useful: a character height of 16
  // gives 80 / 6 = 13, then a thickness of ceil(20.8) + 2 = 23 and a major tick of 117 / 12 = 9.
  m.baseHeight = UiGetCharHeight() * 5 / 6;
  m.labelGap = m.baseHeight;
  m.thickness = (int)std::ceil(m.baseHeight * RULER_K) + 2;
  m.majorTick = m.baseHeight * 9 / 12;
  return 1;
}

// Does nothing while a record from RulerCreate is alive, so the last RulerFree has to come first.
// The fonts are only forgotten, since they came from UI getters and were not created here.
void RulerFreeMetrics() {
  RulerMetrics& m = g_rulerMetrics;
  if (m.liveStates > 0) return;
  if (m.feedbackPen) ::DeleteObject(m.feedbackPen);
  m.feedbackPen = 0;
  for (HIMAGELIST& strip : m.strips) {
    if (strip) ::ImageList_Destroy(strip);
    strip = 0;
  }
  m.font = m.vertFont = 0;
  m.baseHeight = m.labelGap = m.thickness = m.majorTick = 0;
}

void RulerPaintWindow(HWND window, RulerState* state, int kind) {
  // The indicator is hidden around the paint and drawn again over it.
  const POINT tracked = state ? state->trackPt : RULER_NO_POINT;
  if (state && state->dragState == 1) {
    // Painting would wipe a line that drawnTrackPt still reports as present, and the next XOR
    // would then draw it instead of removing it. Setting no point erases it beforehand.
    state->trackPt = RULER_NO_POINT;
    RulerUpdateFeedback(state, RULER_FLAG_BOTH);
  }
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(window, &ps);
  RECT r;
  ::GetClientRect(window, &r);
  // A window without a record is painted as a corner, which needs none.
  if (state == nullptr || kind == RULER_CORNER)
    PaintCorner(dc, r);
  else
    PaintRuler(dc, state, window, r, kind == RULER_HORZ);
  ::EndPaint(window, &ps);
  if (state && state->dragState == 1) {
    // drawnTrackPt is still at no point here, so the update only draws and has nothing to erase.
    state->trackPt = tracked;
    RulerUpdateFeedback(state, RULER_FLAG_BOTH);
  }
}

// dragState picks the shape, so feedback has to be erased before that state changes.
void RulerUpdateFeedback(RulerState* s, int flags) {
  if (s == nullptr || g_rulerMetrics.feedbackPen == 0) return;
  if (s->dragState == 1) {
    DrawIndicator(s, flags);
  } else if (s->ownerWnd && s->referenceWnd && s->dragState >= 2) {
    // The reference window's client area in the coordinates of the owner, whose DC the lines are
    // drawn in.
    RECT area;
    ::GetClientRect(s->referenceWnd, &area);
    ::MapWindowPoints(s->referenceWnd, s->ownerWnd, (POINT*)&area, 2);
    XorDC x(s->ownerWnd);
    for (POINT p : {s->drawnTrackPt, s->trackPt})
      if (!None(p.x) || !None(p.y)) DrawDragShape(x.dc(), s, p, area);
  }
  // The new point now counts as the one on screen. An axis left out of `flags` keeps its old
  // value, so its indicator line can still be erased later.
  if (flags & RULER_FLAG_HORZ) s->drawnTrackPt.x = s->trackPt.x;
  if (flags & RULER_FLAG_VERT) s->drawnTrackPt.y = s->trackPt.y;
}
