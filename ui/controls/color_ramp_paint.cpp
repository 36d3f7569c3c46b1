// The colour ramp's drawing: the framed band of its style, the ticks and the thumb.
#include <algorithm>
#include <functional>

#include "foundation/res_module.h"
#include "foundation/ui/ui_draw.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "ui/controls/color_ramp_internal.h"

namespace {

// Colours are interpolated over STRIPS - 1 steps, so the first and last strips show the end
// colours exactly.
constexpr int STRIPS = 40;
constexpr int32_t HUE_TURN = 3600, HLS_FULL = 1000, HLS_HALF = 500;
// The thumb bitmap is read in cells this far apart: horizontal small at 0 and large at 16,
// vertical small at 32 and large at 48.
constexpr int CELL = 16;

HBITMAP g_thumbs = 0;  // loaded once from the resource module, kept

using StripColour = std::function<COLORREF(int i)>;

// Forty solid strips from the start of the scale (the bottom of a vertical band).
void Strips(HDC dc, const RECT& r, bool vertical, const StripColour& colour) {
  const int length = vertical ? r.bottom - r.top : r.right - r.left;
  for (int i = 0; i < STRIPS; ++i) {
    // Each end is computed from the strip's index, so one strip's end is the next one's start and
    // rounding leaves no gaps. Over 100 pixels the first strips are 0..2 and 2..5.
    const int a = i * length / STRIPS, b = (i + 1) * length / STRIPS;
    // A band shorter than 40 pixels gives some strips no width.
    if (b <= a) continue;
    const HBRUSH brush = CreateSolidBrush(colour(i));
    const HGDIOBJ old = SelectObject(dc, brush);
    // Offsets count up from the bottom, so strip 0 is the lowest one.
    if (vertical) PatBlt(dc, r.left, r.bottom - b, r.right - r.left, b - a, PATCOPY);
    else PatBlt(dc, r.left + a, r.top, b - a, r.bottom - r.top, PATCOPY);
    // The brush has to leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(brush);
  }
}

// Weighted mean that gives `a` at i = 0 and `b` at i = 39; from 0 to 255, strip 20 gives 255 * 20
// / 39 = 130.
int Mix(int a, int b, int i) { return (a * (STRIPS - 1 - i) + b * i) / (STRIPS - 1); }

void ColorRampGradient(HDC dc, const RECT& r, bool vertical, COLORREF first, COLORREF second) {
  Strips(dc, r, vertical, [&](int i) {
    return RGB(Mix(GetRValue(first), GetRValue(second), i),
               Mix(GetGValue(first), GetGValue(second), i),
               Mix(GetBValue(first), GetBValue(second), i));
  });
}

void ColorRampHueBand(HDC dc, const RECT& r, bool vertical) {
  Strips(dc, r, vertical, [](int i) {
    // Strip 13 gets hue 1200, which is green. The last strip gets 3600, which HlsValue folds back
    // to 0, so the band begins and ends in red.
    return HlsToRgb(HUE_TURN * i / (STRIPS - 1), HLS_HALF, HLS_FULL);
  });
}

// Black to grey 127 over the first half of the scale, grey 128 to white over the second.
void ColorRampSplitGrey(HDC dc, const RECT& r, bool vertical) {
  RECT low = r, high = r;
  // The halves share the middle coordinate and so meet without a gap. On a vertical band the low
  // half is the lower one, because the scale starts at the bottom.
  if (vertical) low.top = high.bottom = (r.top + r.bottom) / 2;
  else low.right = high.left = (r.left + r.right) / 2;
  ColorRampGradient(dc, low, vertical, RGB(0, 0, 0), RGB(127, 127, 127));
  ColorRampGradient(dc, high, vertical, RGB(128, 128, 128), RGB(255, 255, 255));
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A triangle of three points, each given as (along, across) fractions of the band in halves:
// along 0 the start, 2 the end; across 0 the near edge, 2 the far one.
void ColorRampTriangles(HDC dc, const RECT& r, bool vertical, const int (*corners)[2],
                        COLORREF colour) {
  POINT p[3];
  for (int k = 0; k < 3; ++k) {
    const int along = corners[k][0], across = corners[k][1];
    // On a vertical band `along` runs up from the bottom and `across` from left to right. Corner
    // {2, 1} is thus the middle of the top edge here and the middle of the right edge on a
    // horizontal band.
    if (vertical)
      p[k] = {r.left + (r.right - r.left) * across / 2, r.bottom - (r.bottom - r.top) * along / 2};
    else
      p[k] = {r.left + (r.right - r.left) * along / 2, r.top + (r.bottom - r.top) * across / 2};
  }
  const HBRUSH brush = CreateSolidBrush(colour);
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Polygon outlines with the selected pen, so the null pen leaves the filled triangle alone.
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, p, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// Grey, white along the top edge and black along the bottom one, both widest at the start.
void ColorRampWedge(HDC dc, const RECT& r, bool vertical, bool pair) {
  if (pair) {
    Fill(dc, r, RGB(128, 128, 128));
    // Both triangles reach the middle of the band at the start and shrink to nothing at the end,
    // so the grey between them widens along the scale.
    static const int white[3][2] = {{0, 0}, {2, 0}, {0, 1}};
    static const int black[3][2] = {{0, 2}, {2, 2}, {0, 1}};
    ColorRampTriangles(dc, r, vertical, white, RGB(255, 255, 255));
    ColorRampTriangles(dc, r, vertical, black, RGB(0, 0, 0));
    return;
  }
  // The single form is a black wedge on white, as wide as the band at the start and a point in the
  // middle at the end.
  Fill(dc, r, RGB(255, 255, 255));
  static const int point[3][2] = {{0, 0}, {0, 2}, {2, 1}};
  ColorRampTriangles(dc, r, vertical, point, RGB(0, 0, 0));
}

// The one-pixel frame around a rect, whichever way round its corners are given.
void RectFrameNormalized(HDC dc, RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  // If the pen cannot be made, the stock black pen draws the frame. It belongs to the system,
  // which is why the deletion below tests `pen`.
  const HGDIOBJ oldPen = SelectObject(dc, pen ? HGDIOBJ(pen) : GetStockObject(BLACK_PEN));
  // Rectangle also fills its inside; the hollow brush keeps what is there.
  const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (pen) DeleteObject(pen);
}

void ColorRampDrawBand(HDC dc, HWND window, const RECT& band, bool vertical) {
  RectFrameNormalized(dc, band);
  const RECT r = {band.left + 1, band.top + 1, band.right - 1, band.bottom - 1};
  // A band too thin to have an inside shows just its frame.
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int b = int(GetWindowLongA(window, GWL_STYLE) & 0xF0);
  const COLORREF black = RGB(0, 0, 0);
  // The nibbles without a case, 0x20 and 0xA0, fall to the default, black to white, which ignores
  // the colour slots.
  switch (b) {
    case 0x00:
    case 0x10:
    case 0xC0:
    case 0xE0:
    case 0xF0:
      ColorRampGradient(dc, r, vertical, COLORREF(ColorRampSlot(window, CR_SLOT_FIRST)),
                        COLORREF(ColorRampSlot(window, CR_SLOT_SECOND)));
      break;
    case 0x30:
    case 0xD0: ColorRampSplitGrey(dc, r, vertical); break;
    case 0x40: ColorRampWedge(dc, r, vertical, true); break;
    case 0x50: ColorRampWedge(dc, r, vertical, false); break;
    case 0x60: ColorRampGradient(dc, r, vertical, black, RGB(255, 0, 0)); break;
    case 0x70: ColorRampGradient(dc, r, vertical, black, RGB(0, 255, 0)); break;
    case 0x80: ColorRampGradient(dc, r, vertical, black, RGB(0, 0, 255)); break;
    case 0x90: ColorRampHueBand(dc, r, vertical); break;
    case 0xB0: ColorRampGradient(dc, r, vertical, RGB(128, 128, 128), RGB(0, 0, 255)); break;
    default: ColorRampGradient(dc, r, vertical, black, RGB(255, 255, 255)); break;
  }
}

// Draws ticks of three depths, with multiples of `longer` reaching deepest. Range 100 over 250
// pixels gives a step of 2, so 51 ticks, with 10 as medium and 50 as longer.
void ColorRampTicks(HDC dc, const ColorRampScale& s, int32_t range) {
  // 0..255 is treated as 256 steps, which selects the power-of-two spacing; the last tick then
  // stands for 256. The lower bound of 1 keeps the divisions below valid.
  const int32_t count = range == 255 ? 256 : std::max<int32_t>(range, 1);
  const int32_t g = ColorRampTickStep(s.length, count);
  int32_t medium, longer;
  switch (range) {
    // Ticks 8 or 16 apart need the wider medium spacing of 32 to leave short ticks between the
    // medium ones.
    case 255: medium = g > 4 ? 32 : 16, longer = 64; break;
    case 360: medium = 30, longer = 60; break;
    case 1000: medium = 50, longer = 250; break;
    case 3600:
    case 3610: medium = 300, longer = 600; break;
    default: medium = std::max<int32_t>(g, 10), longer = 50; break;
  }
  const int t = (s.vertical ? s.client.right : s.client.bottom) - 1;
  // The room from the band's edge to the last pixel. At thickness 30 it is 29 - 12 = 17, which
  // gives depths of 5, 11 and 17.
  const int e = t - s.m.bandEdge;
  const HBRUSH ink = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  const int ticks = count / g + 1;
  for (int k = 0; k < ticks; ++k) {
    const int32_t value = k * g;
    int depth = e / 3;
    // The first and last ticks have full depth whatever their values, so the ends of the scale
    // stand out.
    if (k == 0 || k == ticks - 1 || value % longer == 0) depth = e;
    else if (value % medium == 0) depth = 2 * e / 3;
    const int offset = int(int64_t(value) * s.length / count);
    RECT tick;
    if (s.vertical) {
      const int y = s.client.bottom - 1 - s.m.half - offset;
      tick = {s.m.bandEdge + 1, y, s.m.bandEdge + 1 + depth, y + 1};
    } else {
      const int x = s.m.half + offset;
      tick = {x, s.m.bandEdge + 1, x + 1, s.m.bandEdge + 1 + depth};
    }
    FillRect(dc, &tick, ink);
  }
  DeleteObject(ink);
}

void ColorRampThumb(HDC dc, const ColorRampScale& s, int centre) {
  if (!g_thumbs) g_thumbs = LoadBitmapA(g_resModule, COLOR_RAMP_THUMB_BMP);
  // Without the bitmap the control goes without a thumb, and the next paint tries the load again.
  if (!g_thumbs) return;
  // ColorRampThumbMetrics gives 10 or 15 here, so this recovers which size it chose.
  const bool small = s.m.along < 15;
  const HDC cells = CreateCompatibleDC(dc);
  const HGDIOBJ oldBitmap = SelectObject(cells, g_thumbs);
  // A system colour brush is owned by the system, so it is put back out of use below but not
  // deleted.
  const HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
  if (s.vertical) {  // ColorRampThumbV
    UiDrawMaskedCell(dc, s.m.bandEdge + 2, centre - s.m.half, s.m.across, s.m.along, cells,
                     (small ? 2 : 3) * CELL);
  } else {  // ColorRampThumbH
    UiDrawMaskedCell(dc, centre - s.m.half, s.m.bandEdge + 2, s.m.along, s.m.across, cells,
                     small ? 0 : CELL);
  }
  SelectObject(dc, oldBrush);
  // A bitmap can be selected into one device context at a time, so it must be released here for
  // the next paint to use it.
  SelectObject(cells, oldBitmap);
  DeleteDC(cells);
}

// One colour channel along the hue circle: it rises from m1 to m2 over the first 600, holds until
// 1800, falls until 2400 and stays at m1 for the rest. With m1 = 0 and m2 = 1000, both 300 and
// 2100 give 500.
int32_t HlsValue(int32_t m1, int32_t m2, int32_t h) {
  // The remainder keeps the sign of a negative hue, so a turn is added and folded again: -1200
  // becomes 2400.
  h = ((h % HUE_TURN) + HUE_TURN) % HUE_TURN;
  if (h < 600) return m1 + (m2 - m1) * h / 600;
  if (h < 1800) return m2;
  if (h < 2400) return m1 + (m2 - m1) * (2400 - h) / 600;
  return m1;
}

}  // namespace

COLORREF HlsToRgb(int32_t hue, int32_t lightness, int32_t saturation) {
  if (saturation == 0) {
    const int grey = lightness * 255 / HLS_FULL;
    return RGB(grey, grey, grey);
  }
  // m2 is the strongest channel level and m1 its mirror image about the lightness. Lightness 500
  // at full saturation gives 1000 and 0; lightness 750 gives 1000 and 500.
  const int32_t m2 = lightness <= HLS_HALF
                         ? lightness * (saturation + HLS_FULL) / HLS_FULL
                         : lightness + saturation - lightness * saturation / HLS_FULL;
  const int32_t m1 = 2 * lightness - m2;
  auto channel = [&](int32_t h) { return HlsValue(m1, m2, h) * 255 / HLS_FULL; };
  // Red, green and blue read the same curve a third of a turn apart. Hue 0 puts red at 1200, on
  // the plateau, and green and blue at 0 and 2400, where the curve is at m1.
  return RGB(channel(hue + 1200), channel(hue), channel(hue - 1200));
}

void ColorRampPaint(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  const ColorRampScale s = ColorRampScaleOf(window);
  // The band is inset by half a thumb at both ends, so that the thumb's centre lines up with the
  // ends of the scale.
  const RECT band = s.vertical
                        ? RECT{0, s.m.half, s.m.bandEdge + 1, s.client.bottom - s.m.half}
                        : RECT{s.m.half, 0, s.client.right - s.m.half, s.m.bandEdge + 1};
  RECT overlap;
  // A move of the thumb invalidates nothing of the band, so this test spares it from being redrawn
  // at each step of a drag.
  if (IntersectRect(&overlap, &band, &ps.rcPaint)) ColorRampDrawBand(dc, window, band, s.vertical);
  const int32_t minimum = ColorRampSlot(window, CR_SLOT_MIN);
  const int32_t maximum = ColorRampSlot(window, CR_SLOT_MAX);
  // An empty range has no place for a value, so the band stands alone. Otherwise the thumb comes
  // after the ticks, to lie on top of them.
  if (maximum != minimum) {
    ColorRampTicks(dc, s, maximum - minimum);
    ColorRampThumb(dc, s, ColorRampCoordOf(s, ColorRampSlot(window, CR_SLOT_POS), minimum,
                                           maximum));
  }
  EndPaint(window, &ps);
}
