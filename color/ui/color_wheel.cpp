/*
 * Paints a disc of hues as a dense fan of lines and draws a blend's route over such a disc.
 * ClrWheelDraw walks the rim in integer steps and hands each rim point with its mirrors to
 * ClrWheelSpoke, which colours a line from the centre in an off-screen image; the finished image
 * reaches the target through a memory bitmap in one copy. ClrWheelBlendPath works straight on the
 * device context and shares no state with the other two, so it lines up with the wheel only when
 * given the same rectangle.
 */
#include "color/ui/color_wheel.h"

#include <cmath>
#include <cstdlib>

#include "color/blend.h"
#include "color/cms_context.h"
#include "color/convert.h"
#include "color/ui/context_palette.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/metrics.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/screen/display_draw.h"

namespace {

constexpr int MID_LIGHTNESS = 127, FULL_SATURATION = 255;
// Sizes the point arrays of ClrWheelBlendPath and, compared with n there, also tells a hue blend
// from a straight one.
constexpr int HUE_BLEND_STEPS = 32;
constexpr double PI = 3.14159265358979323846;

ColorRec HlsAsRgb(int hue, int lightness, int saturation) {
  ColorRec hls = ClrPlain(CLR_HLS, 0, 0, lightness, saturation);
  // A hue can reach 359, too much for a byte, so it is written as a word over the leading
  // components ClrPlain left at 0.
  ClrSetWord(&hls, 0, hue);
  ColorRec rgb;
  ClrConvert(&rgb, CLR_RGB, &hls);
  return rgb;
}

}  // namespace

void ClrWheelSpoke(ImageHeader* image, int cx, int cy, int x, int y) {
  int hue = int(std::atan2(double(y), double(x)) * 180.0 / PI);
  // atan2 gives -180 to 180 degrees: the point (0, -10) gives -90 and becomes 270.
  if (hue < 0) hue += 360;
  const ColorRec rim = HlsAsRgb(hue, MID_LIGHTNESS, FULL_SATURATION);
  const ColorRec centre = HlsAsRgb(0, MID_LIGHTNESS, 0);
  // Bresenham's line from the centre; the colour steps along the major axis.
  const int dx = std::abs(x), dy = std::abs(y), sx = x < 0 ? -1 : 1, sy = y < 0 ? -1 : 1;
  const int length = dx > dy ? dx : dy;
  int px = 0, py = 0, error = dx - dy;
  // A spoke to (4, 2) visits (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2), so step reaches length
  // exactly at the rim.
  for (int step = 0; step <= length; ++step) {
    const int ix = cx + px, iy = cy + py;
    if (ix >= 0 && ix < image->width && iy >= 0 && iy < image->height) {
      uint8_t* pixel = ImgPixelAddress(image, ix, iy);
      // From 127 to 255 over a length of 64, step 32 gives 127 + 128 * 32 / 64 = 191. A spoke of
      // length 0 has step 0 alone, and the test on length keeps it from dividing by zero.
      for (int c = 0; c < 3; ++c)
        pixel[c] = uint8_t(centre.comp[c] +
                           (length ? (rim.comp[c] - centre.comp[c]) * step / length : 0));
    }
    const int e2 = 2 * error;
    if (e2 > -dy) {
      error -= dy;
      px += sx;
    }
    if (e2 < dx) {
      error += dx;
      py += sy;
    }
  }
}

void ClrWheelDraw(ColorContext* context, HDC dc, const RECT* rect) {
  SaveDC(dc);
  // Must precede ImgDisplayDraw, as it may prepare the palette and change the display's dither
  // mode. The old palette it returns can be dropped because RestoreDC brings it back.
  CmsSelectScreenPalette(context, dc);
  const int w = std::abs(rect->right - rect->left), h = std::abs(rect->bottom - rect->top);
  // One pixel more each way, since the rim includes its end points: with w = 100, cx and r can
  // both be 50 and the rim touches column 100.
  ImageHeader* image = ImgCreate(IMG_RGB24, w + 1, h + 1, 96, 96, IMG_STORE_STRIP, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  if (image && ctx) {
    // One device unit a pixel, device rows downwards and image rows upwards from the bottom.
    CtxSetScale(ctx, 1, -1, 1, 1);
    const POINT origin = {0, image->height - 1};
    CtxSetImageOrigin(nullptr, ctx, &origin);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const ColorRec background =
        ClrPlain(CLR_RGB, GetBValue(face), GetGValue(face), GetRValue(face), 0);
    ImgPaintBox(ctx, image, 0, 0, image->width, image->height, &background);

    // The rim walked by the midpoint circle, one octant and its seven mirrors.
    const int cx = w / 2, cy = h / 2;
    const int r = w / 2 < h / 2 ? w / 2 : h / 2;
    // For r = 5 the octant is (0, 5), (1, 5), (2, 5), (3, 4), (4, 3). The exit test follows the
    // drawing, so the point that crosses the diagonal is still drawn and a radius of 0 gives one
    // pixel.
    int x = 0, y = r, d = 1 - r, east = 3, southEast = 5 - 2 * r;
    for (;;) {
      const int spokes[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y},
                                {y, x}, {-y, x}, {y, -x}, {-y, -x}};
      for (const auto& s : spokes) ClrWheelSpoke(image, cx, cy, s[0], s[1]);
      if (y <= x) break;
      if (d < 0) {
        d += east;
        east += 2;
        southEast += 2;
      } else {
        d += southEast;
        east += 2;
        southEast += 4;
        --y;
      }
      ++x;
    }

    const HDC memory = CreateCompatibleDC(dc);
    // Made from dc, not memory: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would lose the colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, w + 1, h + 1);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const RECT whole = {0, 0, w, h};
    ImgDisplayDraw(context ? context->display : nullptr, memory, image, &whole, nullptr);
    BitBlt(dc, rect->left, rect->top, w + 1, h + 1, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  ImgFree(image);
  CtxFree(ctx);
  RestoreDC(dc, -1);
}

void ClrWheelBlendPath(HDC dc, const RECT* rect, const ColorRec* colorA, const ColorRec* colorB,
                       int direction, int) {
  const int w = std::abs(rect->right - rect->left), h = std::abs(rect->bottom - rect->top);
  const int cx = (rect->left + rect->right) / 2, cy = (rect->top + rect->bottom) / 2;
  const int radius = (w < h ? w : h) / 2;
  ColorRec a = *colorA, b = *colorB;
  if (a.model == CLR_CATALOG) ClrConvert(&a, CLR_CMYK_PERCENT, colorA);
  if (b.model == CLR_CATALOG) ClrConvert(&b, CLR_CMYK_PERCENT, colorB);
  const int n = direction ? HUE_BLEND_STEPS : 1;
  POINT points[HUE_BLEND_STEPS + 1];
  for (int j = 0; j <= n; ++j) {
    ColorRec step, hsb;
    ClrBlendStep(&step, &a, &b, j, n, direction);
    ClrConvert(&hsb, CLR_HSB, &step);
    // Negated because device rows grow downwards: hue 90 at full distance 100 lands at (cx, cy -
    // 100), above the centre.
    const double angle = -ClrGetWord(hsb, 0) * PI / 180.0;
    const double distance = hsb.comp[2] * radius / 255.0;
    points[j] = {cx + int(std::cos(angle) * distance), cy + int(std::sin(angle) * distance)};
  }
  // Hue blends are smoothed twice, each point the mean of its unsmoothed neighbours.
  if (n == HUE_BLEND_STEPS) {
    for (int pass = 0; pass < 2; ++pass) {
      // The copy keeps a pass from averaging points it has already moved.
      POINT before[HUE_BLEND_STEPS + 1];
      for (int j = 0; j <= n; ++j) before[j] = points[j];
      for (int j = 1; j <= n - 2; ++j)
        points[j] = {(before[j - 1].x + before[j + 1].x) / 2, (before[j - 1].y + before[j + 1].y) / 2};
    }
  }
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points, n + 1);
  SelectObject(dc, old);
  DeleteObject(pen);
}
