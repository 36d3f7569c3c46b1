#include "platform/gdi/blit.h"

#include <optional>

#include "platform/gdi/blit_core.h"
#include "platform/gdi/rop.h"

namespace {

BOOL Transfer(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
              int srcWidth, int srcHeight, uint8_t rop, uint8_t backRop, HBITMAP mask,
              int xMask, int yMask) {
  DeviceContext* d = DcGet(dest);
  if (d == nullptr) return FALSE;
  const bool usesSource = Rop3UsesSource(rop) || (mask && Rop3UsesSource(backRop));
  const bool usesPattern = Rop3UsesPattern(rop) || (mask && Rop3UsesPattern(backRop));
  DeviceContext* s = usesSource ? DcGet(source) : nullptr;
  if (usesSource && s == nullptr) return FALSE;
  BitmapObject* maskBitmap = nullptr;
  if (mask) {
    maskBitmap = GdiGet<BitmapObject>(mask, HK_BITMAP);
    if (maskBitmap == nullptr || maskBitmap->surface.bits != 1) return FALSE;
    DibSectionPull(maskBitmap);
  }
  SurfaceUse useDest(d, true);
  std::optional<SurfaceUse> useSource;
  if (s && s != d) useSource.emplace(s, false);

  BlitSpec spec;
  const POINT a = DcToSurface(d, x, y), b = DcToSurface(d, x + width, y + height);
  spec.x = a.x, spec.y = a.y, spec.width = b.x - a.x, spec.height = b.y - a.y;
  spec.rop = rop;
  spec.backRop = backRop;
  spec.stretchMode = d->st.stretchMode;
  DevPaint pattern;
  if (usesPattern) {
    DcRealizeBrush(d, d->st.brush, &pattern);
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
    spec.mx = xMask, spec.my = yMask;
  }
  BlitRun(d, spec);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
            DWORD rop) {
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
  if (Rop3UsesSource(code)) return FALSE;
  return Transfer(dc, x, y, width, height, 0, 0, 0, 0, 0, code, 0, 0, 0, 0);
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSrc, int ySrc,
             HBITMAP mask, int xMask, int yMask, DWORD rop) {
  const uint8_t fore = Rop3Index(rop);
  const uint8_t back = static_cast<uint8_t>((rop >> 24) & 0xFF);
  return Transfer(dest, x, y, width, height, source, xSrc, ySrc, width, height, fore, back, mask,
                  xMask, yMask);
}
