/*
 * Carries out block transfers by describing them in a BlitSpec and giving that to BlitRun. Four of
 * the calls share Transfer, which checks the handles, turns logical coordinates into surface ones
 * and sets up pattern, source and mask. PlgBlt instead walks the destination pixels, works out the
 * source pixel for each and runs a 1 x 1 transfer. In both, the SurfaceUse objects and the
 * SourceMap must outlive the BlitRun calls, as the spec holds plain pointers.
 */
#include "platform/gdi/blit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gdi/blit_core.h"
#include "platform/gdi/rop.h"

namespace {

BOOL Transfer(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
              int srcWidth, int srcHeight, uint8_t rop, uint8_t backRop, HBITMAP mask,
              int xMask, int yMask) {
  DeviceContext* d = DcGet(dest);
  if (d == nullptr) return FALSE;
  // The background operation counts just when there is a mask. A source that no operation reads is
  // not looked up, so BLACKNESS works with source 0.
  const bool usesSource = Rop3UsesSource(rop) || (mask && Rop3UsesSource(backRop));
  const bool usesPattern = Rop3UsesPattern(rop) || (mask && Rop3UsesPattern(backRop));
  DeviceContext* s = usesSource ? DcGet(source) : nullptr;
  if (usesSource && s == nullptr) return FALSE;
  BitmapObject* maskBitmap = nullptr;
  if (mask) {
    maskBitmap = GdiGet<BitmapObject>(mask, HK_BITMAP);
    if (maskBitmap == nullptr || maskBitmap->surface.bits != 1) return FALSE;
    // The mask is a bare bitmap with no dc and so no SurfaceUse; a DIB section's latest bits have
    // to be fetched here.
    DibSectionPull(maskBitmap);
  }
  SurfaceUse useDest(d, true);
  std::optional<SurfaceUse> useSource;
  // When source and destination are the same dc, useDest already covers it and no second use is
  // opened.
  if (s && s != d) useSource.emplace(s, false);

  BlitSpec spec;
  // Both corners are converted rather than the extents, so scaling and direction carry over. At
  // two pixels per unit, x = 10 and width 20 give 20 to 60, a width of 40; a negative width stays
  // negative and mirrors.
  const POINT a = DcToSurface(d, x, y), b = DcToSurface(d, x + width, y + height);
  spec.x = a.x, spec.y = a.y, spec.width = b.x - a.x, spec.height = b.y - a.y;
  spec.rop = rop;
  spec.backRop = backRop;
  spec.stretchMode = d->st.stretchMode;
  DevPaint pattern;
  if (usesPattern) {
    DcRealizeBrush(d, d->st.brush, &pattern);
    // A null brush has nothing to paint, which counts as success and leaves the destination as it
    // was.
    if (pattern.null) return TRUE;
    spec.pattern = &pattern;
  }
  std::optional<SourceMap> map;
  if (s) {
    const POINT sa = DcToSurface(s, xSrc, ySrc);
    const POINT sb = DcToSurface(s, xSrc + srcWidth, ySrc + srcHeight);
    spec.src = s->surface;
    spec.sx = sa.x, spec.sy = sa.y, spec.sw = sb.x - sa.x, spec.sh = sb.y - sa.y;
    map.emplace(d, *s->surface, s);
    spec.map = &*map;
  }
  if (maskBitmap) {
    spec.mask = &maskBitmap->surface;
    // Mask offsets are pixels of the mask bitmap, so they skip the coordinate conversion.
    spec.mx = xMask, spec.my = yMask;
  }
  BlitRun(d, spec);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
            DWORD rop) {
  // The extents match in logical units, yet two dcs with different scales can still give different
  // pixel sizes and so a stretch.
  return Transfer(dest, x, y, width, height, source, xSrc, ySrc, width, height, Rop3Index(rop),
                  0, 0, 0, 0);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
  return Transfer(dest, x, y, width, height, source, xSrc, ySrc, srcWidth, srcHeight,
                  Rop3Index(rop), 0, 0, 0, 0);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  const uint8_t code = Rop3Index(rop);
  // There is no source dc to read, so SRCCOPY and its like are refused up front.
  if (Rop3UsesSource(code)) return FALSE;
  return Transfer(dc, x, y, width, height, 0, 0, 0, 0, 0, code, 0, 0, 0, 0);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
             HBITMAP mask, int xMask, int yMask, DWORD rop) {
  const uint8_t fore = Rop3Index(rop);
  // MAKEROP4(SRCCOPY, PATCOPY) is 0xF0CC0020: the top byte 0xF0 is the background operation and
  // the next, 0xCC, the foreground one.
  const uint8_t back = static_cast<uint8_t>((rop >> 24) & 0xFF);
  return Transfer(dest, x, y, width, height, source, xSrc, ySrc, width, height, fore, back, mask,
                  xMask, yMask);
}

BOOL PlgBlt(HDC dest, const POINT* points, HDC source, int xSrc, int ySrc, int width, int height,
            HBITMAP mask, int xMask, int yMask) {
  DeviceContext* d = DcGet(dest);
  DeviceContext* s = DcGet(source);
  if (d == nullptr || s == nullptr || points == nullptr || width == 0 || height == 0) return FALSE;
  BitmapObject* maskBitmap = nullptr;
  if (mask) {
    maskBitmap = GdiGet<BitmapObject>(mask, HK_BITMAP);
    if (maskBitmap == nullptr || maskBitmap->surface.bits != 1) return FALSE;
    DibSectionPull(maskBitmap);
  }
  // The parallelogram in destination surface coordinates: origin p0, edges u and v.
  const POINT p0 = DcToSurface(d, points[0].x, points[0].y);
  const POINT p1 = DcToSurface(d, points[1].x, points[1].y);
  const POINT p2 = DcToSurface(d, points[2].x, points[2].y);
  const double ux = p1.x - p0.x, uy = p1.y - p0.y, vx = p2.x - p0.x, vy = p2.y - p0.y;
  const double det = ux * vy - uy * vx;
  // The three points lie on one line, so the area is zero and the mapping below would divide by
  // zero.
  if (det == 0) return FALSE;
  const POINT sa = DcToSurface(s, xSrc, ySrc);
  // The fourth corner is p1 + p2 - p0. The smallest and largest coordinates of all four bound the
  // pixels to be tested.
  const int x0 = std::min({p0.x, p1.x, p2.x, p1.x + p2.x - p0.x});
  const int x1 = std::max({p0.x, p1.x, p2.x, p1.x + p2.x - p0.x});
  const int y0 = std::min({p0.y, p1.y, p2.y, p1.y + p2.y - p0.y});
  const int y1 = std::max({p0.y, p1.y, p2.y, p1.y + p2.y - p0.y});
  SurfaceUse useDest(d, true);
  std::optional<SurfaceUse> useSource;
  if (s != d) useSource.emplace(s, false);
  SourceMap map(d, *s->surface, s);
  BlitSpec spec;
  spec.src = s->surface;
  spec.map = &map;
  // Each run copies a single pixel, so the extents stay 1 and the loop changes just the positions.
  spec.width = spec.height = spec.sw = spec.sh = 1;
  spec.stretchMode = d->st.stretchMode;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The centre in parallelogram coordinates a, b in [0, 1).
      const double cx = x + 0.5 - p0.x, cy = y + 0.5 - p0.y;
      // Solves centre = a * u + b * v for a and b. With edges (4, 0) and (0, 2) from the origin,
      // det is 8; pixel (1, 1) has its centre at 1.5, 1.5, so a = 0.375 and b = 0.75. An 8 x 4
      // source then gives u = 3 and v = 3.
      const double a = (cx * vy - cy * vx) / det, b = (ux * cy - uy * cx) / det;
      // The upper bound is left out, so with positive extents u stays below width and v below
      // height.
      if (a < 0 || a >= 1 || b < 0 || b >= 1) continue;
      const int u = static_cast<int>(std::floor(a * width)), v = static_cast<int>(std::floor(b * height));
      if (maskBitmap) {
        const int mx = xMask + u, my = yMask + v;
        const Surface& m = maskBitmap->surface;
        // Places outside the mask count as 0, so those destination pixels are left alone and the
        // mask is not read past its edge.
        if (mx < 0 || my < 0 || mx >= m.width || my >= m.height || SurfaceRow(m, my)[mx] == 0) continue;
      }
      spec.x = x, spec.y = y;
      spec.sx = sa.x + u, spec.sy = sa.y + v;
      BlitRun(d, spec);
    }
  }
  return TRUE;
}
