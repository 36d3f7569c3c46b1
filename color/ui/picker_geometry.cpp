/*
 * Translates between pixels of the picker and colour components, in both directions. PickerLayout
 * comes first: it derives the centre, the half width r, the slider rectangles and the cube's
 * corners from the layout rectangle, and the other functions divide by what it stored. The mode
 * decides which components the field shows and which one is left to the slider. Hit tests keep no
 * positions of their own but compute them again from the current colour. Integer division
 * truncates, so a trip from pixel to value and back can end a pixel off.
 */
#include "color/ui/picker_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/ui/picker_palette.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// The field's rows run from 5 to H - 5; at least one row over the margins.
int FieldSpan(const PickerState* state) { return std::max(1, state->height - 10); }

// The hue of a wheel point in whole degrees, counter-clockwise from the right, y upwards.
int WheelHue(const PickerState* state, POINT p) {
  const int dx = p.x - state->cx, dy = state->cy - p.y;
  // The centre has no angle and counts as hue 0.
  if (dx == 0 && dy == 0) return 0;
  double degrees = std::atan2(double(dy), double(dx)) * 180.0 / PI;
  if (degrees < 0) degrees += 360.0;
  // A tiny negative angle plus 360 can round to 360.0 itself, so the result is held at 359.
  return std::min(359, int(degrees));
}

// The saturation of a wheel point: its distance over the distance to the square's edge at its
// angle.
int WheelSaturation(const PickerState* state, POINT p) {
  // The larger offset gives that ratio without trigonometry: with r = 100, a point 30 across and
  // 50 up gives 50 x 255 / 100 = 127.
  const int reach = std::max(std::abs(p.x - state->cx), std::abs(p.y - state->cy));
  return std::min(255, reach * 255 / state->r);
}

// The inverse of WheelHue and WheelSaturation. The larger of the cosine and sine is at least about
// 0.707, so the division is sound; at 45 degrees with r = 100 the edge is 141.4 away, and full
// saturation lands on the square's corner, 100 across and 100 up.
POINT WheelPoint(const PickerState* state, int hue, int saturation) {
  const double angle = hue * PI / 180.0, c = std::cos(angle), s = std::sin(angle);
  const double edge = state->r / std::max(std::fabs(c), std::fabs(s));
  const double reach = edge * saturation / 255.0;
  return {state->cx + LONG(std::lround(c * reach)), state->cy - LONG(std::lround(s * reach))};
}

// Lab's a and b of an offset from the centre: 127 at +r, -128 at -r.
int LabOffsetValue(int offset, int r) {
  return std::clamp(offset >= 0 ? offset * 127 / r : offset * 128 / r, -128, 127);
}
// With r = 100, offset 50 gives the value 63, which comes back as offset 49.
int LabValueOffset(int value, int r) { return value >= 0 ? value * r / 127 : value * r / 128; }

int HueOfColumn(const PickerState* state, int x) {
  const int left = state->cx - state->r;
  // The 2r pixels spread over 0..359, so the middle column of r = 100 gives 100 x 359 / 200 = 179.
  return (std::clamp(x, left, state->cx + state->r) - left) * 359 / (2 * state->r);
}

LONG ColumnOfU(const PickerState* state, int u) {
  return state->cx - state->r + u * 2 * state->r / 255;
}
// v grows upwards while rows grow downwards: 0 lies on row H - 5, and 255 on row 5 once the field
// has more than 10 rows.
LONG RowOfV(const PickerState* state, int v) {
  return state->height - 5 - v * FieldSpan(state) / 255;
}

// The right and bottom edges are outside, so a box from h - 3 to h + 3 is six pixels wide.
bool InRect(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

bool OnSliderMarker(const PickerState* state, int x, int y) {
  const RECT& s = PickerSliderRect(state);
  const int m = PickerSliderMarkerY(state, PickerSliderValue(state, &state->color));
  return InRect(x, y, s.left - 2, m - 4, s.right + 2, m + 3);
}

}  // namespace

const int g_mixerGridSizes[PICKER_GRID_SIZES][2] = {
    {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {25, 25}};

int PickerConvertColor(const ColorContext* context, ColorRec* out, int model,
                       const ColorRec* src) {
  if (CmsConvertColor(context, out, model, src)) return 1;
  // The models colour management does not take (XYZ) by the plain conversion.
  ColorRec plain = *src;
  ClrConvert(&plain, model, src);
  // The model of the copy tells whether the conversion took place; on this path the output is
  // written just when it did.
  if (plain.model != model) return 0;
  *out = plain;
  return 1;
}

void PickerLayout(PickerState* state) {
  const RECT& l = state->layout;
  const int w = l.right - l.left, h = l.bottom - l.top;
  state->width = w;
  state->height = h;
  // r is at least 1 even in a tiny window, because later code divides by r and 2r. A 230 x 210
  // layout gives r = 100, and its side slider runs from x = 212 to 225, cut short by the right
  // margin.
  const int r = std::max(1, std::min((w - 30) / 2, (h - 10) / 2));
  state->r = r;
  state->cx = r + 4;
  state->cy = h / 2;
  state->sideSlider = {2 * r + 12, 6, std::min(w - 5, 2 * r + 12 + 2 * r / 7), h - 6};
  state->graySlider = {(w - 1) / 2 - 40, 5, (w - 1) / 2 + 40, h - 6};
  // k is the length of the upright axis and m the row of the origin p0. Each of the corners c12,
  // c13 and c23 is the sum of two axis ends less p0, which makes the faces parallelograms;
  // PickerCubeFace relies on that. For h = 210, k = 93, m = 105, j = 46 and n = 151, so c12 lies
  // on row 12 + 151 - 105 = 58.
  const int k = (h - 24) / 2, m = k + 12, j = k / 2, n = m + j;
  state->p0 = {r + 4, m};
  state->p1 = {r + 4, 12};
  state->p2 = {9, n};
  state->p3 = {2 * r - 1, n};
  state->c23 = {r + 4, 2 * n - m};
  state->c12 = {9, j + 12};
  state->c13 = {2 * r - 1, j + 12};
}

// Multiplies before dividing to keep precision: from 104 to 9, value 128 of 0..255 gives 104 - 47
// = 57. A value outside first..last lands beyond the segment.
POINT PointOnSegment(int x0, int y0, int x1, int y1, int value, int first, int last) {
  const int range = last - first;
  if (range == 0) return {x0, y0};
  return {x0 + (x1 - x0) * value / range, y0 + (y1 - y0) * value / range};
}

int ValueOnSegment(int x0, int y0, int x1, int y1, int x, int y, int first, int last) {
  const int width = std::abs(x1 - x0), height = std::abs(y1 - y0);
  // Measures along the longer axis, where a pixel stands for the smallest change in value. The
  // result is not clamped, so a point past an end gives a value past first or last; a segment of
  // no length gives first.
  if (height != 0 && (x0 == x1 || height >= width))
    return first + (last - first) * (y - y0) / (y1 - y0);
  if (width != 0) return first + (last - first) * (x - x0) / (x1 - x0);
  return first;
}

int PickerFieldU(const PickerState* state, int x) {
  const int left = state->cx - state->r;
  return (std::clamp(x, left, state->cx + state->r) - left) * 255 / (2 * state->r);
}

// A field of fewer than 10 rows has no rows between its margins: every point gives 0.
int PickerFieldV(const PickerState* state, int y) {
  // Keeps the upper bound from falling below 5, since std::clamp needs its bounds in order.
  const int bottom = std::max(5, state->height - 5);
  return std::max(0, state->height - 5 - std::clamp(y, 5, bottom)) * 255 / FieldSpan(state);
}

void PickerPointToColor(const PickerState* state, POINT point, ColorRec* out,
                        const ColorRec* current) {
  // Starting from the current colour keeps the component that the mode does not set, the one the
  // slider holds.
  ColorRec c = *current;
  c.name = nullptr;
  const int u = PickerFieldU(state, point.x), v = PickerFieldV(state, point.y);
  switch (state->mode) {
    case 3:
    case 17:
      c.model = CLR_HSB;
      c.comp[2] = uint8_t(u);
      c.comp[3] = uint8_t(v);
      break;
    case 7: {
      // Lab is measured on the square around the centre, not on the margin rows used for v, so
      // that a = b = 0 falls on the centre.
      const int left = state->cx - state->r, top = state->cy - state->r;
      const int x = std::clamp<int>(point.x, left, state->cx + state->r);
      const int y = std::clamp<int>(point.y, top, state->cy + state->r);
      c.model = CLR_LAB;
      c.comp[1] = uint8_t(int8_t(LabOffsetValue(x - state->cx, state->r)));
      c.comp[2] = uint8_t(int8_t(LabOffsetValue(state->cy - y, state->r)));
      break;
    }
    case 9:
      c.model = CLR_YIQ;
      c.comp[1] = uint8_t(u);
      c.comp[2] = uint8_t(v);
      break;
    case 10:
      c.model = CLR_HLS;
      // A hue runs to 359 and does not fit a byte, so it is stored as a word.
      ClrSetWord(&c, 0, WheelHue(state, point));
      c.comp[3] = uint8_t(WheelSaturation(state, point));
      break;
    case 16:
      c.model = CLR_XYZ;
      c.comp[0] = uint8_t(u);
      c.comp[2] = uint8_t(v);
      break;
    case 18:
    case 19:
      c.model = CLR_HSB;
      ClrSetWord(&c, 0, HueOfColumn(state, point.x));
      c.comp[state->mode == 18 ? 2 : 3] = uint8_t(v);
      break;
    case 20:
      c.model = CLR_HSB;
      ClrSetWord(&c, 0, WheelHue(state, point));
      c.comp[2] = uint8_t(WheelSaturation(state, point));
      break;
  }
  *out = c;
}

// The inverse of PickerPointToColor. The components are read as they stand, so the colour must
// already be in the mode's model; modes without a case get the centre.
POINT PickerColorToPoint(const PickerState* state, const ColorRec* color) {
  const uint8_t* b = color->comp;
  switch (state->mode) {
    case 3:
    case 17: return {ColumnOfU(state, b[2]), RowOfV(state, b[3])};
    case 7:
      return {state->cx + LabValueOffset(int8_t(b[1]), state->r),
              state->cy - LabValueOffset(int8_t(b[2]), state->r)};
    case 9: return {ColumnOfU(state, b[1]), RowOfV(state, b[2])};
    case 10: return WheelPoint(state, ClrGetWord(*color, 0), b[3]);
    case 16: return {ColumnOfU(state, b[0]), RowOfV(state, b[2])};
    case 18:
    case 19: {
      const LONG x = state->cx - state->r + ClrGetWord(*color, 0) * 2 * state->r / 359;
      return {x, RowOfV(state, b[state->mode == 18 ? 2 : 3])};
    }
    case 20: return WheelPoint(state, ClrGetWord(*color, 0), b[2]);
  }
  return {state->cx, state->cy};
}

const RECT& PickerSliderRect(const PickerState* state) {
  return PickerIsGray(state->mode) ? state->graySlider : state->sideSlider;
}

int PickerSliderScale(const PickerState* state) { return state->mode == 3 ? 359 : 255; }

int PickerSliderValue(const PickerState* state, const ColorRec* color) {
  const uint8_t* b = color->comp;
  switch (color->model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
    case CLR_CMYK_ALT: return b[3];
    case CLR_CMY: {
      ColorRec rgb = ClrPlain(CLR_RGB, b[2], b[1], b[0], 0), hsb;
      PickerConvertColor(nullptr, &hsb, CLR_HSB, &rgb);
      return hsb.comp[3];
    }
    // RGB has no component for the slider, so its HSB brightness stands in.
    case CLR_RGB: {
      ColorRec hsb = ClrPlain(CLR_HSB, 0, 0, 0, 0);
      PickerConvertColor(state->owner, &hsb, CLR_HSB, color);
      return hsb.comp[3];
    }
    case CLR_HSB:
      // The slider shows what the field leaves out: hue in mode 3, brightness in 18 and 20,
      // saturation in 19.
      switch (state->mode) {
        case 3: return ClrGetWord(*color, 0);
        case 18:
        case 20: return b[3];
        case 19: return b[2];
      }
      return 0;
    case CLR_HLS: return b[2];
    case CLR_GRAY:
    case CLR_YIQ:
    case CLR_LAB: return b[0];
    case CLR_XYZ: return b[1];
  }
  return 0;
}

int PickerSliderMarkerY(const PickerState* state, int value) {
  const RECT& s = PickerSliderRect(state);
  // Value 0 lies at the bottom edge and the full scale one pixel above the top. For a slider from
  // 6 to 204, value 128 gives 204 - 99 = 105.
  return s.bottom + value * (s.top - s.bottom - 1) / PickerSliderScale(state);
}

int PickerSliderValueAt(const PickerState* state, int y) {
  const RECT& s = PickerSliderRect(state);
  // The same distance that PickerSliderMarkerY spreads the scale over; row 105 of that slider
  // gives 99 x 255 / 199 = 126.
  const int span = s.bottom - s.top + 1;
  if (span <= 0) return 0;
  const int scale = PickerSliderScale(state);
  return std::clamp((s.bottom - std::clamp<int>(y, s.top - 1, s.bottom)) * scale / span, 0, scale);
}

int PickerCubeByte(const PickerState* state, int axis) {
  // RGB keeps blue, green, red; CMY and CMYK keep C, M, Y.
  return state->mode == 1 ? 3 - axis : axis - 1;
}

POINT PickerCubeHandle(const PickerState* state, int axis) {
  const POINT& end = axis == 1 ? state->p1 : axis == 2 ? state->p2 : state->p3;
  return PointOnSegment(state->p0.x, state->p0.y, end.x, end.y,
                        state->color.comp[PickerCubeByte(state, axis)], 0, 255);
}

// Solves offset = a x e + b x f for the two axis vectors by Cramer's rule, with a and b scaled to
// 0..255. Both are written just when the point lies on the face.
bool PickerCubeFace(const PickerState* state, int i, int j, int x, int y, int* a, int* b) {
  const POINT ends[3] = {state->p1, state->p2, state->p3};
  const int64_t ex = ends[i - 1].x - state->p0.x, ey = ends[i - 1].y - state->p0.y;
  const int64_t fx = ends[j - 1].x - state->p0.x, fy = ends[j - 1].y - state->p0.y;
  const int64_t dx = x - state->p0.x, dy = y - state->p0.y;
  int64_t det = ex * fy - ey * fx, na = dx * fy - dy * fx, nb = ex * dy - ey * dx;
  // The axes lie on one line, so the face has no area.
  if (det == 0) return false;
  // A positive determinant lets the range be tested without dividing, whichever way round the axes
  // lie.
  if (det < 0) det = -det, na = -na, nb = -nb;
  // The bounds are inclusive, so a point on an edge shared by two faces belongs to both.
  if (na < 0 || nb < 0 || na > det || nb > det) return false;
  *a = int(na * 255 / det);
  *b = int(nb * 255 / det);
  return true;
}

// The meaning of a part number depends on the mode: the slider marker is part 4 for cubes and
// greys but part 2 for planes.
bool PickerHitTest(const PickerState* state, int part, int x, int y) {
  const int mode = state->mode;
  if (PickerIsCube(mode)) {
    if (part >= 1 && part <= 3) {
      const POINT h = PickerCubeHandle(state, part);
      return InRect(x, y, h.x - 3, h.y - 3, h.x + 3, h.y + 3);
    }
    return part == 4 && OnSliderMarker(state, x, y);
  }
  if (PickerIsGray(mode)) return part == 4 && OnSliderMarker(state, x, y);
  if (mode == 4) {
    // Without the scroll strip this mode has no parts to hit.
    if (!state->settings.scrollStrip) return false;
    RECT r;
    switch (part) {
      case 2: r = PalViewThumbRect(state); break;
      case 3:
      case 4: r = PickerStripArrow(state, part == 4); break;
      case 6: r = PalViewPointerRect(state, state->thumb); break;
      default: return false;
    }
    return InRect(x, y, r.left, r.top, r.right, r.bottom);
  }
  if (PickerIsPlane(mode)) {
    if (part == 1) {
      const POINT p = PickerColorToPoint(state, &state->color);
      return InRect(x, y, p.x - 4, p.y - 4, p.x + 4, p.y + 4);
    }
    // Mode 17 shares the plane of mode 3 but offers no slider marker.
    return part == 2 && mode != 17 && OnSliderMarker(state, x, y);
  }
  return false;
}
