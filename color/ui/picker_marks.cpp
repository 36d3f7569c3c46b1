/*
 * Paints the slider ramps, the cube's axes and the inverted markers. Markers draw through XorPen,
 * so a marker is removed by drawing it again with the same colour and layout, and no pixel of it
 * may be inverted twice in one pass. A ramp is built in memory as one colour per slider row,
 * changed to the pixel type of the owner's view and sent to the display, with colour correction
 * switched on around that call where it applies.
 */
#include "color/ui/picker_marks.h"

#include <algorithm>

#include "color/cms_context.h"
#include "color/cms_device_rows.h"
#include "color/cms_rows.h"
#include "color/convert.h"
#include "color/ui/cms_dc_color.h"
#include "color/ui/picker_geometry.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/image.h"
#include "raster/screen/display_draw.h"

namespace {

// Exclusive-or drawing with a white pen and no fill, undone when it goes.
class XorPen {
 public:
  explicit XorPen(HDC dc)
      : dc_(dc), pen_(CreatePen(PS_SOLID, 1, RGB(255, 255, 255))), rop_(SetROP2(dc, R2_XORPEN)) {
    oldPen_ = SelectObject(dc, pen_);
    oldBrush_ = SelectObject(dc, GetStockObject(NULL_BRUSH));
  }
  // The old pen goes back before DeleteObject, since GDI does not delete a pen that is still
  // selected.
  ~XorPen() {
    SelectObject(dc_, oldBrush_);
    SelectObject(dc_, oldPen_);
    SetROP2(dc_, rop_);
    DeleteObject(pen_);
  }
  XorPen(const XorPen&) = delete;
  XorPen& operator=(const XorPen&) = delete;

 private:
  HDC dc_;
  HPEN pen_;
  int rop_;
  HGDIOBJ oldPen_, oldBrush_;
};

// A square frame from (x - 4, y - 4) to (x + 4, y + 4).
void Square(HDC dc, POINT p) { Rectangle(dc, p.x - 4, p.y - 4, p.x + 5, p.y + 5); }

// The corner opposite `minus` in the parallelogram it spans with a and b.
POINT Add(POINT a, POINT b, POINT minus) { return {a.x + b.x - minus.x, a.y + b.y - minus.y}; }
bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

void Line(HDC dc, POINT from, POINT to) {
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
}

bool HasSlider(int mode) {
  return (mode >= 1 && mode <= 3) || (mode >= 5 && mode <= 10) || mode == 15 ||
         (mode >= 18 && mode <= 20);
}

ColorRec Rgb(const ColorContext* context, const ColorRec& c) {
  // Starting from black keeps the result defined when the conversion leaves its output unchanged.
  ColorRec rgb = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  PickerConvertColor(context, &rgb, CLR_RGB, &c);
  return rgb;
}

// The colour of ramp row i of h (0 at the bottom), as RGB.
ColorRec RampColor(const PickerState* state, const ColorRec& color, int i, int h) {
  // i stays below h, so the top row falls just short of the full value: 254 for a height of 256.
  // The caller has already ruled out a height of 0.
  const int t = i * 255 / h;
  const ColorContext* owner = state->owner;
  ColorRec c = color;
  switch (state->mode) {
    case 1:
    case 20:
      if (color.model != CLR_HSB) PickerConvertColor(owner, &c, CLR_HSB, &color);
      c.comp[3] = uint8_t(t);
      return Rgb(nullptr, c);
    case 2: {
      // C, M, Y taken as R, G, B, and the result back.
      ColorRec hsb, rgb = ClrPlain(CLR_RGB, color.comp[2], color.comp[1], color.comp[0], 0);
      PickerConvertColor(nullptr, &hsb, CLR_HSB, &rgb);
      hsb.comp[3] = uint8_t(t);
      rgb = Rgb(nullptr, hsb);
      // The rotated result is a CMY colour again, so this step goes through the owner, unlike the
      // HSB steps before it.
      return Rgb(owner, ClrPlain(CLR_CMY, rgb.comp[2], rgb.comp[1], rgb.comp[0], 0));
    }
    case 3: {
      // The hue ramp ignores the current colour and shows each hue at full saturation and
      // brightness; row 50 of 100 gives 50 * 359 / 100 = 179.
      c = ClrPlain(CLR_HSB, 0, 0, 255, 255);
      ClrSetWord(&c, 0, i * 359 / h);
      return Rgb(nullptr, c);
    }
    case 5: return ClrPlain(CLR_RGB, 255 - t, 255 - t, 255 - t, 0);
    case 6:
    case 8: {
      const ColorRec first = Rgb(nullptr, state->grayEnds[0]);
      const ColorRec second = Rgb(nullptr, state->grayEnds[1]);
      ColorRec out = ClrPlain(CLR_RGB, 0, 0, 0, 0);
      // A linear mix of the two grey ends: row 0 is exactly the first, and with h = 4 and ends 0
      // and 200 row 1 is 50.
      for (int k = 0; k < 3; ++k)
        out.comp[k] = uint8_t((i * second.comp[k] + (h - i) * first.comp[k]) / h);
      return out;
    }
    case 7: c.comp[0] = uint8_t(t); return Rgb(nullptr, c);
    case 9: c.comp[0] = uint8_t(t); return Rgb(owner, c);
    case 10: c.comp[2] = uint8_t(t); return Rgb(owner, c);
    // The index stays within 0..255 because i is below h; row 99 of 100 reads entry 253.
    case 15: return state->table[i * 256 / h];
    case 18: c.comp[3] = uint8_t(t); return Rgb(nullptr, c);
    case 19: c.comp[2] = uint8_t(t); return Rgb(nullptr, c);
  }
  return c;
}

// The image in the pixel type of the owner's colour view (CMYK views 0 and 5, RGB views 1 and
// 8, the Lab view 3), so that the display treats it like the colours of that view.
ImageHeader* InViewType(const PickerState* state, ImageHeader* rgb) {
  // Takes over the image passed in: the caller gets back either that same image or a converted
  // one, with the RGB image freed, and must free only what is returned. If the second image cannot
  // be created, the RGB one is used as it is.
  if (!state->owner) return rgb;
  const int view = state->owner->colorView;
  const int type = view == 0 || view == 5 ? IMG_CMYK32 : view == 3 ? IMG_LAB24 : IMG_RGB24;
  if (type == IMG_RGB24) return rgb;
  ImageHeader* out = ImgCreate(type, rgb->width, rgb->height, 0, 0, IMG_STORE_STRIP, nullptr,
                               nullptr);
  if (!out) return rgb;
  for (int y = 0; y < rgb->height; ++y) {
    const uint8_t* src = ImgPixelAddress(rgb, 0, y);
    uint8_t* dst = ImgPixelAddress(out, 0, y);
    if (type == IMG_CMYK32)
      CmsConvertRows(state->owner, src, CLR_RGB, dst, CLR_CMYK, rgb->width, 1);
    else
      CmsRgbToLabRows(state->owner->table, dst, src, rgb->width, 1);
  }
  ImgFree(rgb);
  return out;
}

}  // namespace

// Used in pairs: the first call's result is handed back as `previous` in the second, with `on` 0.
int PickerSetCorrection(PickerState* state, int on, int previous) {
  const int before = CmsIsCorrecting(state->owner);
  CmsSetCorrection(state->owner, (on ? CMS_CORRECT_FAST : previous) | CMS_CORRECT_QUIET);
  return before;
}

void CubeDrawMarker(PickerState* state, HDC dc, int v1, int v2, int v3) {
  XorPen pen(dc);
  const POINT p0 = state->p0;
  const POINT a1 = PointOnSegment(p0.x, p0.y, state->p1.x, state->p1.y, v1, 0, 255);
  const POINT a2 = PointOnSegment(p0.x, p0.y, state->p2.x, state->p2.y, v2, 0, 255);
  const POINT a3 = PointOnSegment(p0.x, p0.y, state->p3.x, state->p3.y, v3, 0, 255);
  Square(dc, a1);
  // Two equal squares would cancel each other under exclusive-or, so coinciding handles get a
  // single square.
  if (!Same(a2, a1)) Square(dc, a2);
  if (!Same(a3, a1) && !Same(a3, a2)) Square(dc, a3);
  const POINT a21 = Add(a2, a1, p0), a13 = Add(a1, a3, p0), a32 = Add(a3, a2, p0);
  // The six-sided outline is drawn only when all three components are off P0; otherwise some of
  // its sides would coincide and erase each other. LineTo leaves out its end pixel, so the closed
  // path inverts each corner once.
  if (a1.y != p0.y && a2.x != p0.x && a3.x != p0.x) {
    const POINT edges[7] = {a2, a21, a1, a13, a3, a32, a2};
    MoveToEx(dc, edges[0].x, edges[0].y, nullptr);
    for (int i = 1; i < 7; ++i) LineTo(dc, edges[i].x, edges[i].y);
  }
  // The corner opposite P0, the sum of the three offsets. With p0 (100, 100) and handles (100,
  // 60), (70, 115) and (130, 115) it is (100, 90).
  const POINT far = {a1.x + a2.x + a3.x - 2 * p0.x, a1.y + a2.y + a3.y - 2 * p0.y};
  const bool at1 = Same(a1, p0), at2 = Same(a2, p0), at3 = Same(a3, p0);
  // With one component at 0 the box is flat, and these lines draw its two outer edges. With two at
  // 0, the line skipped is the one that would run back along the remaining axis to P0.
  if (!(at1 && at2)) Line(dc, far, a21);
  if (!(at2 && at3)) Line(dc, far, a32);
  if (!(at3 && at1)) Line(dc, far, a13);
}

void CubeDrawAxes(PickerState* state, HDC dc) {
  // P0 is black in the RGB cube and free of ink in the others, so the axes take the contrasting
  // colour.
  const COLORREF ink = state->mode == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, state->p1.x, state->p1.y, nullptr);
  LineTo(dc, state->p0.x, state->p0.y);
  LineTo(dc, state->p2.x, state->p2.y);
  Line(dc, state->p0, state->p3);
  SelectObject(dc, oldPen);
  DeleteObject(pen);

  struct Arrow {
    POINT at;
    int points[3][2];
  };
  // Triangle corners relative to each axis end; those of axis 3 mirror those of axis 2.
  const Arrow arrows[3] = {{state->p1, {{-5, 0}, {5, 0}, {0, -7}}},
                           {state->p2, {{-3, -5}, {-7, 4}, {1, 4}}},
                           {state->p3, {{3, -5}, {7, 4}, {-1, 4}}}};
  static constexpr uint8_t RGB_AXES[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  static constexpr uint8_t CMY_AXES[3][3] = {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}};
  HGDIOBJ outline = SelectObject(dc, GetStockObject(BLACK_PEN));
  for (int i = 0; i < 3; ++i) {
    const uint8_t* rgb = state->mode == 1 ? RGB_AXES[i] : CMY_AXES[i];
    // The tables list red first, while the record takes blue first.
    const ColorRec colour = ClrPlain(CLR_RGB, rgb[2], rgb[1], rgb[0], 0);
    HBRUSH brush = CreateSolidBrush(CmsDcColorRef(state->owner, dc, &colour, 0));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    POINT tri[3];
    for (int k = 0; k < 3; ++k)
      tri[k] = {arrows[i].at.x + arrows[i].points[k][0], arrows[i].at.y + arrows[i].points[k][1]};
    Polygon(dc, tri, 3);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
  SelectObject(dc, outline);
}

bool FieldDrawMarker(PickerState* state, HDC dc, const ColorRec* color) {
  if (!PickerIsPlane(state->mode)) return false;
  XorPen pen(dc);
  const POINT p = PickerColorToPoint(state, color);
  if (PickerIsWheel(state->mode)) Line(dc, {state->cx, state->cy}, p);
  Square(dc, p);
  // SendMessageA returns only after the parent has handled the message, and it is sent on every
  // draw of the marker, including the one that erases it.
  if (state->mode == 7) SendMessageA(GetParent(state->window), PICKER_LAB_MARKER, 0, 0);
  return true;
}

void SliderDrawRamp(PickerState* state, HDC dc, const ColorRec* color) {
  if (!HasSlider(state->mode) || !state->display) return;
  const RECT& s = PickerSliderRect(state);
  const int w = s.right - s.left, h = s.bottom - s.top;
  if (w < 1 || h < 1) return;
  ImageHeader* image = ImgCreate(IMG_RGB24, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!image) return;
  for (int i = 0; i < h; ++i) {
    const ColorRec c = RampColor(state, *color, i, h);
    uint8_t* p = ImgPixelAddress(image, 0, i);
    for (int x = 0; x < w; ++x, p += 3) std::copy_n(c.comp, 3, p);
  }
  // The old pointer may have been freed, so the result must replace it.
  image = InViewType(state, image);
  // The correction needs an owner for its profile table, and the hue and K ramps are shown without
  // it. Profile and correction are undone in reverse order after drawing, leaving the context as
  // it was found.
  const bool corrected = state->displayOption == PICKER_DISPLAY_CORRECTED && state->mode != 3 &&
                         state->mode != 5 && state->owner;
  int before = 0;
  if (corrected) {
    before = PickerSetCorrection(state, 1, 0);
    CmsSelectProfile(state->owner->table);
  }
  const RECT dest = {s.left, s.top, s.right - 1, s.bottom - 1};
  ImgDisplayDraw(state->display, dc, image, &dest, nullptr);
  if (corrected) {
    CmsDeselectProfile();
    PickerSetCorrection(state, 0, before);
  }
  ImgFree(image);
}

void SliderDrawMarker(PickerState* state, HDC dc, const ColorRec* color) {
  if (!HasSlider(state->mode)) return;
  XorPen pen(dc);
  const RECT& s = PickerSliderRect(state);
  const int y = PickerSliderMarkerY(state, PickerSliderValue(state, color));
  // Rectangle leaves out its right and bottom edges, so for y = 50 the outer frame covers rows
  // 46..53 and the inner one 47..52. They share no pixel, and together give a line two pixels
  // thick.
  Rectangle(dc, s.left - 2, y - 4, s.right + 3, y + 4);
  Rectangle(dc, s.left - 1, y - 3, s.right + 2, y + 3);
}
