#include "color/ui/picker_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "color/convert.h"
#include "color/hue.h"
#include "color/pairwise.h"
#include "color/ui/picker_geometry.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/metrics.h"
#include "raster/convert/convert.h"
#include "raster/image.h"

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

// An image of the field's size and the mode's type, all of the background colour.
bool MakeField(PickerState* state) {
  const int type = FieldType(state->mode);
  ImageHeader* image = state->field;
  if (image && (image->type != type || image->width != state->width ||
                image->height != state->height)) {
    ImgFree(image);
    image = state->field = nullptr;
  }
  if (!image) {
    image = ImgCreate(type, state->width, state->height, 0, 0, IMG_STORE_STRIP,
                      &state->background, nullptr);
    state->field = image;
    return image != nullptr;
  }
  return true;
}

void FillBackground(PickerState* state) {
  ColorRec pixel = state->background;
  ColorRec cmyk;
  if (state->field->type == IMG_CMYK32) {
    ClrConvert(&cmyk, CLR_CMYK, &state->background);
    pixel = cmyk;
  }
  const int bytes = ImgBytesPerPixel(state->field->type);
  for (int y = 0; y < state->height; ++y) {
    uint8_t* p = ImgPixelAddress(state->field, 0, y);
    for (int x = 0; x < state->width; ++x, p += bytes) std::copy_n(pixel.comp, bytes, p);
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
  static constexpr int FACES[3][2] = {{1, 2}, {1, 3}, {2, 3}};
  const int bytes = ImgBytesPerPixel(state->field->type);
  for (int y = top; y <= bottom; ++y) {
    uint8_t* row = ImgPixelAddress(state->field, 0, state->height - 1 - y);
    for (int x = left; x <= right; ++x) {
      int axis[4] = {0, 0, 0, 0}, a, b;
      bool inside = false;
      for (const auto& face : FACES) {
        if (PickerCubeFace(state, face[0], face[1], x, y, &a, &b)) {
          axis[face[0]] = a;
          axis[face[1]] = b;
          inside = true;
          break;
        }
      }
      if (!inside) continue;
      uint8_t* p = row + x * bytes;
      switch (state->mode) {
        case 1: PutRgb(p, axis[1], axis[2], axis[3]); break;
        case 2: PutRgb(p, 255 - axis[1], 255 - axis[2], 255 - axis[3]); break;
        default:
          p[0] = uint8_t(axis[1]);
          p[1] = uint8_t(axis[2]);
          p[2] = uint8_t(axis[3]);
          p[3] = 0;
      }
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

// The plane over columns cx - r .. cx + r - 1 and rows 5 .. H - 6: each pixel the colour that a
// press at it would give, modes 18 and 19 at full brightness or saturation.
void DrawPlane(PickerState* state) {
  ColorRec base = state->color;
  if (state->mode == 18) base.comp[3] = 255;
  if (state->mode == 19) base.comp[2] = 255;
  const int bytes = ImgBytesPerPixel(state->field->type);
  const int left = std::max(0, state->cx - state->r);
  const int right = std::min(state->width, state->cx + state->r);
  for (int y = 5; y <= state->height - 6; ++y) {
    uint8_t* p = ImgPixelAddress(state->field, left, state->height - 1 - y);
    for (int x = left; x < right; ++x, p += bytes) {
      ColorRec c;
      PickerPointToColor(state, {x, y}, &c, &base);
      PlanePixel(state->mode, c, p);
    }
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
  ImageHeader* field = state->field;
  uint8_t* rows = ImgPixelAddress(field, 0, 0);
  const int cx = state->cx, cy = state->height - 1 - state->cy, r = state->r;
  for (int i = 0; i <= r; ++i) {
    const int ends[8][2] = {{-r, i}, {r, i}, {-r, -i}, {r, -i}, {-i, r}, {i, r}, {-i, -r}, {i, -r}};
    for (const auto& e : ends)
      WheelLine(state, rows, cx + e[0], cy + e[1], cx, cy, field->rowBytes, field->height);
  }
  state->builtMode = state->mode;
  return 1;
}

void WheelLine(const PickerState* state, uint8_t* rows, int x, int y, int cx, int cy,
               int rowBytes, int height) {
  const int dx = x - cx, dy = y - cy;
  double degrees = std::atan2(double(dy), double(dx)) * 180.0 / PI;
  if (degrees < 0) degrees += 360.0;
  int16_t edge[3], centre[3];
  ClrHlsToRgbValues(&edge[0], &edge[1], &edge[2], std::min(359, int(degrees)), 128, 255);
  ClrHlsToRgbValues(&centre[0], &centre[1], &centre[2], 0, state->mode == 20 ? 255 : 128, 0);
  const int ax = std::abs(dx), ay = std::abs(dy), sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int length = std::max(ax, ay);
  int px = cx, py = cy, error = 0;
  for (int step = 0; step <= length; ++step) {
    if (px >= 0 && px < state->width && py >= 0 && py < height) {
      uint8_t* p = rows + int64_t{py} * rowBytes + px * 3;
      int c[3];
      for (int k = 0; k < 3; ++k)
        c[k] = centre[k] + (length ? (edge[k] - centre[k]) * step / length : 0);
      PutRgb(p, c[0], c[1], c[2]);
    }
    // Bresenham: one step along the longer axis, the shorter one when the error says so.
    if (ax >= ay) {
      px += sx;
      error += ay;
      if (2 * error >= ax) py += sy, error -= ax;
    } else {
      py += sy;
      error += ax;
      if (2 * error >= ay) px += sx, error -= ay;
    }
  }
}
