#include "color/ui/picker_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "color/hue.h"
#include "color/pairwise.h"
#include "color/ui/picker_geometry.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/metrics.h"
#include "raster/convert/convert.h"
#include "raster/image.h"
#include "raster/image_color.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// The pixel type the mode's field is built in.
int FieldType(int mode) {
  if (mode == 5) return IMG_CMYK32;
  if (mode == 7) return IMG_LAB24;
  return IMG_RGB24;
}

bool Cached(int mode) { return PickerIsCube(mode) || PickerIsGray(mode) || PickerIsWheel(mode); }

void PutRgb(uint8_t* p, int red, int green, int blue) {
  p[0] = uint8_t(blue);
  p[1] = uint8_t(green);
  p[2] = uint8_t(red);
}

// An image of the field's size and the mode's type: the one there is when it fits.
bool MakeField(PickerState* state) {
  const int type = FieldType(state->mode);
  ImageHeader* image = state->field;
  if (image && (image->type != type || image->width != state->width ||
                image->height != state->height)) {
    ImgFree(image);
    image = state->field = nullptr;
  }
  if (!image) {
    image = ImgCreate(type, state->width, state->height, 0, 0, IMG_STORE_STRIP, nullptr,
                      nullptr);
    state->field = image;
    return image != nullptr;
  }
  return true;
}

// The background in the field's pixel type: the first row filled pixel by pixel, the others
// copied from it.
void FillBackground(PickerState* state) {
  ColorRec pixel;
  ClrToPixelColor(&pixel, state->field, &state->background);
  const int bytes = ImgBytesPerPixel(state->field->type);
  uint8_t* first = ImgPixelAddress(state->field, 0, 0);
  for (int x = 0; x < state->width; ++x) std::copy_n(pixel.comp, bytes, first + x * bytes);
  for (int y = 1; y < state->height; ++y)
    std::memcpy(ImgPixelAddress(state->field, 0, y), first, size_t(state->width) * bytes);
}

// floor(a / b) and ceil(a / b) for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Narrows [from, to] to the steps t where 0 <= v + step x t <= limit; false when none is left.
bool Within(int64_t v, int64_t step, int64_t limit, int64_t* from, int64_t* to) {
  if (step > 0) {
    *from = std::max(*from, CeilDiv(-v, step));
    *to = std::min(*to, FloorDiv(limit - v, step));
  } else if (step < 0) {
    *from = std::max(*from, CeilDiv(v - limit, -step));
    *to = std::min(*to, FloorDiv(v, -step));
  } else if (v < 0 || v > limit) {
    return false;
  }
  return *from <= *to;
}

// n / d, rounded down, for n stepping by `step` >= 0 from n0 >= 0 and d > 0: the quotient and
// the remainder carried from step to step, without branches, for carries that follow no
// pattern.
struct Quotient {
  Quotient(int64_t n0, int64_t step, int64_t d)
      : q(n0 / d), r(n0 % d), whole(step / d), rest(step % d), d(d) {}
  void StepUp() {
    q += whole;
    r += rest;
    const int64_t carry = r >= d;
    q += carry;
    r -= d & -carry;
  }
  int64_t q, r, whole, rest, d;
};

// floor((n0 + step x t) / d) for t = 0.. of the values below 256: each numerator is an exact
// double, and a quotient that is no integer lies at least 1 / d below the next one, far more
// than the product's rounding and the 2^-30 that lifts an exact integer computed a hair low.
struct FaceQuotient {
  FaceQuotient(int64_t n0, int64_t step, int64_t d)
      : n0(double(n0)), step(double(step)), inverse(1.0 / double(d)) {}
  int At(int t) const { return int((n0 + step * t) * inverse + 0x1p-30); }
  double n0, step, inverse;
};

// One run of a face's pixels: the two axis components along the row, the third 0, each byte
// exclusive-or `invert`; a four-byte pixel's K 0.
template <int BYTES>
void FaceRun(uint8_t* p, int count, const FaceQuotient& a, const FaceQuotient& b, int byteA,
             int byteB, int byteC, uint8_t invert) {
  for (int t = 0; t < count; ++t, p += BYTES) {
    p[byteA] = uint8_t(a.At(t)) ^ invert;
    p[byteB] = uint8_t(b.At(t)) ^ invert;
    p[byteC] = invert;
    if constexpr (BYTES == 4) p[3] = 0;
  }
}

// Each pixel of the three faces gets its two axis components; the third stays 0.
void DrawCube(PickerState* state) {
  const POINT corners[7] = {state->p0, state->p1, state->p2, state->p3,
                            state->c12, state->c13, state->c23};
  int left = state->width, right = -1, top = state->height, bottom = -1;
  for (const POINT& p : corners) {
    left = std::min<int>(left, p.x);
    right = std::max<int>(right, p.x);
    top = std::min<int>(top, p.y);
    bottom = std::max<int>(bottom, p.y);
  }
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, state->width - 1);
  bottom = std::min(bottom, state->height - 1);
  // The faces as PickerCubeFace solves them: along a row both numerators change by a constant
  // step, so each face covers one run of the row.
  struct Face {
    int i, j;
    int64_t ex, ey, fx, fy, det;
  };
  const POINT ends[3] = {state->p1, state->p2, state->p3};
  Face faces[3] = {{1, 2, 0, 0, 0, 0, 0}, {1, 3, 0, 0, 0, 0, 0}, {2, 3, 0, 0, 0, 0, 0}};
  for (Face& f : faces) {
    f.ex = ends[f.i - 1].x - state->p0.x;
    f.ey = ends[f.i - 1].y - state->p0.y;
    f.fx = ends[f.j - 1].x - state->p0.x;
    f.fy = ends[f.j - 1].y - state->p0.y;
    f.det = f.ex * f.fy - f.ey * f.fx;
    if (f.det < 0) f.det = -f.det, f.ex = -f.ex, f.ey = -f.ey, f.fx = -f.fx, f.fy = -f.fy;
  }
  const int bytes = ImgBytesPerPixel(state->field->type);
  // The byte of each axis: RGB pixels keep blue, green, red (mode 1 R, G, B; mode 2 the
  // complements of C, M, Y), CMYK pixels C, M, Y, K.
  int layout[4] = {0, 2, 1, 0};
  if (bytes == 4) layout[1] = 0, layout[2] = 1, layout[3] = 2;
  const uint8_t invert = state->mode == 2 ? 255 : 0;
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = ImgPixelAddress(state->field, 0, state->height - 1 - y);
    const int64_t dy = y - state->p0.y, dx = left - state->p0.x;
    // The faces from the last to the first, so that where two meet the first one's pixel stays.
    for (int k = 2; k >= 0; --k) {
      const Face& f = faces[k];
      if (f.det == 0) continue;
      const int64_t na = dx * f.fy - dy * f.fx, nb = f.ex * dy - f.ey * dx;
      int64_t from = 0, to = right - left;
      if (!Within(na, f.fy, f.det, &from, &to) || !Within(nb, -f.ey, f.det, &from, &to)) continue;
      const FaceQuotient a((na + f.fy * from) * 255, f.fy * 255, f.det);
      const FaceQuotient b((nb - f.ey * from) * 255, -f.ey * 255, f.det);
      uint8_t* p = row + (left + from) * bytes;
      const int count = int(to - from + 1);
      const int third = layout[6 - f.i - f.j];
      if (bytes == 4) FaceRun<4>(p, count, a, b, layout[f.i], layout[f.j], third, 0);
      else FaceRun<3>(p, count, a, b, layout[f.i], layout[f.j], third, invert);
    }
  }
}

// One field pixel of a plane mode from the colour at its point.
void PlanePixel(int mode, const ColorRec& c, uint8_t* p) {
  switch (mode) {
    case 7:
      p[0] = c.comp[0];
      p[1] = uint8_t(int8_t(c.comp[1]) + 128);
      p[2] = uint8_t(int8_t(c.comp[2]) + 128);
      return;
    case 9: {
      ColorRec rgb;
      ClrLumaChromaToRgb(&rgb, &c);
      std::copy_n(rgb.comp, 3, p);
      return;
    }
    case 16: {
      ColorRec lab, rgb;
      ClrXyzToLab(&lab, &c);
      ClrLabToRgb(&rgb, &lab);
      std::copy_n(rgb.comp, 3, p);
      return;
    }
  }
  int16_t red, green, blue;
  ClrHsbToRgbValues(&red, &green, &blue, ClrGetWord(c, 0), c.comp[2], c.comp[3]);
  PutRgb(p, red, green, blue);
}

// The HSB plane of one hue (modes 3 and 17): each column's saturation gives the factors of
// ClrHsbToRgbValues for v, p, q and t, so that a pixel is three products of its row's brightness.
void DrawHuePlane(PickerState* state, int left, int right) {
  const int hue = ((ClrGetWord(state->color, 0) % 360) + 360) % 360;
  const int f = (hue % 60) * 65536 / 60;
  static constexpr int SECTORS[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3},
                                        {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};
  const int* sector = SECTORS[hue / 60];
  std::vector<int32_t> factors(size_t(right - left) * 3);
  for (int x = left; x < right; ++x) {
    const int s = PickerFieldU(state, x) * 65536 / 255;
    const int32_t vpqt[4] = {65536, 65536 - s, 65536 - (((f >> 1) * (s >> 1)) >> 14),
                             65536 - ((((65536 - f) >> 1) * (s >> 1)) >> 14)};
    for (int c = 0; c < 3; ++c) factors[size_t(x - left) * 3 + c] = vpqt[sector[c]];
  }
  for (int y = 5; y <= state->height - 6; ++y) {
    const int32_t v = PickerFieldV(state, y);
    uint8_t* p = ImgPixelAddress(state->field, left, state->height - 1 - y);
    const int32_t* m = factors.data();
    for (int x = left; x < right; ++x, p += 3, m += 3)
      PutRgb(p, (m[0] * v + 32768) >> 16, (m[1] * v + 32768) >> 16, (m[2] * v + 32768) >> 16);
  }
}

// The Lab plane of one L (mode 7): a by column, b by row.
void DrawLabPlane(PickerState* state, int left, int right) {
  std::vector<uint8_t> as(size_t(right - left));
  ColorRec c;
  for (int x = left; x < right; ++x) {
    PickerPointToColor(state, {x, state->cy}, &c, &state->color);
    as[size_t(x - left)] = uint8_t(int8_t(c.comp[1]) + 128);
  }
  for (int y = 5; y <= state->height - 6; ++y) {
    PickerPointToColor(state, {state->cx, y}, &c, &state->color);
    const uint8_t l = c.comp[0], b = uint8_t(int8_t(c.comp[2]) + 128);
    uint8_t* p = ImgPixelAddress(state->field, left, state->height - 1 - y);
    for (size_t i = 0; i < as.size(); ++i, p += 3) {
      p[0] = l;
      p[1] = as[i];
      p[2] = b;
    }
  }
}

// The plane over columns cx - r .. cx + r - 1 and rows 5 .. H - 6: each pixel the colour that a
// press at it would give, modes 18 and 19 at full brightness or saturation.
void DrawPlane(PickerState* state) {
  const int left0 = std::max(0, state->cx - state->r);
  const int right0 = std::min(state->width, state->cx + state->r);
  if (left0 >= right0) return;
  if (state->mode == 3 || state->mode == 17) return DrawHuePlane(state, left0, right0);
  if (state->mode == 7) return DrawLabPlane(state, left0, right0);
  ColorRec base = state->color;
  if (state->mode == 18) base.comp[3] = 255;
  if (state->mode == 19) base.comp[2] = 255;
  const int bytes = ImgBytesPerPixel(state->field->type);
  for (int y = 5; y <= state->height - 6; ++y) {
    uint8_t* p = ImgPixelAddress(state->field, left0, state->height - 1 - y);
    for (int x = left0; x < right0; ++x, p += bytes) {
      ColorRec c;
      PickerPointToColor(state, {x, y}, &c, &base);
      PlanePixel(state->mode, c, p);
    }
  }
}

// The wheel is the square of half width r around the centre, as lines from the centre drawn
// one after another, a later one over an earlier one: for i = 0..r to the eight ends of
// WheelEnd. A line is a Bresenham walk of r steps along its longer axis; at step s each
// component is the centre's plus (end - centre) x s / r, rounded toward zero, the end's colour
// being the fully saturated hue of the end's angle. Each pixel is given here at once the colour
// of the last line through it.

// End k (0..7) of round i, relative to the centre.
POINT WheelEnd(int k, int i, int r) {
  static constexpr int SIGNS[8][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1},
                                      {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  return k < 4 ? POINT{SIGNS[k][0] * r, SIGNS[k][1] * i} : POINT{SIGNS[k][0] * i, SIGNS[k][1] * r};
}

// The end colours of line i to end k at k x (r + 1) + i, as the bytes of an RGB pixel from the
// lowest up.
std::vector<uint32_t> WheelEndColors(int r) {
  uint32_t hues[360];
  for (int hue = 0; hue < 360; ++hue) {
    int16_t red, green, blue;
    ClrHlsToRgbValues(&red, &green, &blue, hue, 128, 255);
    hues[hue] = uint32_t(blue) | uint32_t(green) << 8 | uint32_t(red) << 16;
  }
  std::vector<uint32_t> colors(size_t(r + 1) * 8);
  for (int k = 0; k < 8; ++k) {
    for (int i = 0; i <= r; ++i) {
      const POINT end = WheelEnd(k, i, r);
      double degrees = std::atan2(double(end.y), double(end.x)) * 180.0 / PI;
      if (degrees < 0) degrees += 360.0;
      colors[size_t(k) * (r + 1) + i] = hues[std::min(359, int(degrees))];
    }
  }
  return colors;
}

// For a centre component c, the component at step s = 0..r of a line whose end has v = 0..255,
// at s x 256 + v: c + (v - c) x s / r rounded toward zero.
std::vector<uint8_t> WheelStepTable(int c, int r) {
  std::vector<uint8_t> table(size_t(r + 1) * 256, uint8_t(c));
  if (r == 0) return table;
  // For each v, d = |v - c| and d x s / r carried from row to row as a quotient and remainder;
  // `down` is -1 below c, where the component goes down.
  int value[256], rest[256] = {}, whole[256], part[256], down[256];
  for (int v = 0; v < 256; ++v) {
    const int d = std::abs(v - c);
    value[v] = c, whole[v] = d / r, part[v] = d % r, down[v] = -int{v < c};
  }
  for (int s = 1; s <= r; ++s) {
    uint8_t* row = &table[size_t(s) * 256];
    for (int v = 0; v < 256; ++v) {
      rest[v] += part[v];
      const int carry = rest[v] >= r;
      value[v] += ((whole[v] + carry) ^ down[v]) - down[v];
      rest[v] -= r & -carry;
      row[v] = uint8_t(value[v]);
    }
  }
  return table;
}

// Where the last line lies. At the offset of longer side s and shorter side n from the centre, the
// lines through it are those of the ends whose octants the pixel touches; in such an octant line i
// passes at step s at floor((2 s i + r) / (2 r)) on the shorter axis, which grows with i by at most
// one, so the last i through the pixel is min(r, floor((2 r n + r - 1) / (2 s))), the same in every
// one of those octants, and of them the highest end number is drawn last.
void DrawWheel(PickerState* state) {
  ImageHeader* field = state->field;
  const int r = state->r, cx = state->cx, cy = field->height - 1 - state->cy;
  int16_t centre[3];
  ClrHlsToRgbValues(&centre[0], &centre[1], &centre[2], 0, state->mode == 20 ? 255 : 128, 0);
  const std::vector<uint32_t> ends = WheelEndColors(r);
  // The step tables of the pixel bytes (blue, green, red), one for each centre value.
  const int bytes[3] = {centre[2], centre[1], centre[0]};
  std::vector<uint8_t> tables[3];
  const uint8_t* steps[3];
  for (int b = 0; b < 3; ++b) {
    const int same = int(std::find(bytes, bytes + b, bytes[b]) - bytes);
    if (same == b) tables[b] = WheelStepTable(bytes[b], r);
    steps[b] = tables[same].data();
  }
  // The pixels t across from the centre that lie in the field: right of it from t = 0, left of
  // it from t = 1.
  const int rightFrom = std::max(0, -cx), rightTo = std::min(r, field->width - 1 - cx);
  const int leftFrom = std::max(1, cx - field->width + 1), leftTo = std::min(r, cx);
  const size_t count = size_t(r) + 1;
  // A row outside the field is written to a spare one.
  uint8_t* const rows = ImgPixelAddress(field, 0, 0);
  std::vector<uint8_t> spare(size_t(field->rowBytes));
  auto rowAt = [&](int y) {
    return y >= 0 && y < field->height ? rows + int64_t{y} * field->rowBytes : nullptr;
  };
  // last[t]: the last i through the pixels t across on the rows a up and down, with the columns'
  // quotients (2 r a + r - 1) / (2 t) for t > a carried from row to row.
  std::vector<int> last(count);
  std::vector<Quotient> columns;
  for (int t = 1; t <= r; ++t) columns.emplace_back(r - 1, 2 * r, 2 * t);
  for (int a = 0; a <= r; ++a) {
    if (a > 0) {
      Quotient q(r - 1, 2 * r, 2 * a);
      for (int t = 0; t < a; ++t, q.StepUp()) last[t] = int(q.q);
      last[a] = r;
    }
    for (int t = a + 1; t <= r; ++t) {
      last[t] = int(columns[t - 1].q);
      columns[t - 1].StepUp();
    }
    // The row a up and the row a down, the centre's row counting as down: a pixel t across on
    // the one and on the other share their line's i and step. Up to t = a the longer axis is the
    // vertical (ends 4 and 5 up, 6 and 7 down), beyond it the horizontal (0 and 1, 2 and 3).
    uint8_t* up = a > 0 ? rowAt(cy + a) : nullptr;
    uint8_t* down = rowAt(cy - a);
    if (!up && !down) continue;
    if (!up) up = spare.data();
    if (!down) down = spare.data();
    auto run = [&](int from, int to, int dir, bool flat) {
      if (from > to) return;
      const uint32_t* upEnds = &ends[size_t((flat ? 0 : 4) + (dir > 0)) * count];
      const uint32_t* downEnds = upEnds + 2 * count;
      const ptrdiff_t move = dir * 3;
      uint8_t* pu = up + (cx + dir * from) * 3;
      uint8_t* pd = down + (cx + dir * from) * 3;
      for (int t = from; t <= to; ++t, pu += move, pd += move) {
        const size_t step = size_t(flat ? t : a) * 256;
        const uint8_t *blue = steps[0] + step, *green = steps[1] + step, *red = steps[2] + step;
        const uint32_t vu = upEnds[last[t]], vd = downEnds[last[t]];
        const uint8_t bu = blue[vu & 255], gu = green[vu >> 8 & 255], ru = red[vu >> 16];
        const uint8_t bd = blue[vd & 255], gd = green[vd >> 8 & 255], rd = red[vd >> 16];
        pu[0] = bu, pu[1] = gu, pu[2] = ru;
        pd[0] = bd, pd[1] = gd, pd[2] = rd;
      }
    };
    run(rightFrom, std::min(rightTo, a), 1, false);
    run(std::max(rightFrom, a + 1), rightTo, 1, true);
    run(leftFrom, std::min(leftTo, a), -1, false);
    run(std::max(leftFrom, a + 1), leftTo, -1, true);
  }
}

}  // namespace

ColorRec PickerButtonFace() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return ClrPlain(CLR_RGB, GetBValue(face), GetGValue(face), GetRValue(face), 0);
}

int PickerUpdateFieldImage(PickerState* state) {
  const ColorRec face = PickerButtonFace();
  bool rebuild = !state->field || state->field->width != state->width ||
                 state->field->height != state->height || state->builtMode != state->mode;
  if (!std::equal(face.comp, face.comp + 3, state->background.comp)) {
    state->background = face;
    rebuild = true;
  }
  if (Cached(state->mode) && !rebuild) return 1;
  if (state->width < 1 || state->height < 1 || !MakeField(state)) return 0;
  if (PickerIsWheel(state->mode)) return WheelBuild(state);
  FillBackground(state);
  if (PickerIsCube(state->mode)) DrawCube(state);
  else if (PickerIsPlane(state->mode)) DrawPlane(state);
  state->builtMode = state->mode;
  return 1;
}

int PickerMatchFieldType(PickerState* state) {
  const int kind = state->pixelKind;
  ImageHeader* field = state->field;
  if (!field || (kind != IMG_RGB24 && kind != IMG_CMYK32 && kind != IMG_LAB24) ||
      field->type == kind)
    return 1;
  ImageHeader* matched = ImgCreate(kind, field->width, field->height, 0, 0, IMG_STORE_STRIP,
                                   nullptr, nullptr);
  if (!matched) return 0;
  if (!ImgConvert(state->fieldCtx, matched, 0, 0, field, 0, 0, field->width, field->height)) {
    ImgFree(matched);
    return 0;
  }
  ImgFree(field);
  state->field = matched;
  return 1;
}

int WheelBuild(PickerState* state) {
  if (!MakeField(state)) return 0;
  FillBackground(state);
  if (state->r >= 0) DrawWheel(state);
  state->builtMode = state->mode;
  return 1;
}
