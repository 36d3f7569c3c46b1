#include <algorithm>

#include "foundation/ui/ui_internal.h"
#include "foundation/ui/ui_kit.h"
#include "foundation/ui/ui_resources.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/region.h"
#include "platform/user/metrics.h"

namespace {

// Brush where the mask is 0, the destination where it is 1; and the other way round.
constexpr DWORD ROP_BRUSH_ON_INK = 0xB8074A;
constexpr DWORD ROP_BRUSH_ON_BACK = 0xE20746;

// The mask of a glyph in the mask context: 1 for its pixels of the colours given (in the
// source context) and everywhere around it, 0 for the rest (its ink).
void MakeGlyphMask(int W, int H, int ox, int oy, int srcX, int srcY, int w, int h,
                   std::initializer_list<int> colorIndices) {
  PatBlt(g_uiKitMaskDC, 0, 0, W, H, WHITENESS);
  DWORD rop = SRCCOPY;
  for (int index : colorIndices) {
    SetBkColor(g_uiKitSrcDC, GetSysColor(index));
    BitBlt(g_uiKitMaskDC, ox, oy, w, h, g_uiKitSrcDC, srcX, srcY, rop);
    rop = SRCPAINT;
  }
}

void UiKitMakeGlyphMask(int W, int H, int ox, int oy, int srcX, int srcY, int w, int h) {
  MakeGlyphMask(W, H, ox, oy, srcX, srcY, w, h, {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT});
}

// Copies the mask to (x, y) through a brush with a raster operation, black ink and white back.
void MaskThroughBrush(HDC dc, int x, int y, int W, int H, HBRUSH brush, DWORD rop) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  const HGDIOBJ old = SelectObject(dc, brush);
  BitBlt(dc, x, y, W, H, g_uiKitMaskDC, 0, 0, rop);
  SelectObject(dc, old);
}

bool BitmapSize(HBITMAP bitmap, BITMAP* info) {
  return GetObjectA(bitmap, sizeof(BITMAP), info) == sizeof(BITMAP);
}

}  // namespace

void UiKitDrawButton(UiKit* kit, HDC dc, const RECT* rect, UINT id, int srcX, int srcY,
                     int width, int height, UINT state) {
  RECT inner;
  UiDrawButtonFace(dc, rect, &inner, state);
  UiKitDrawGlyph(kit, dc, &inner, id, srcX, srcY, width, height, state);
}

void UiKitDrawGlyph(UiKit* kit, HDC dc, const RECT* rect, UINT id, int srcX, int srcY, int w,
                    int h, UINT state) {
  state = UiNormalizeState(state);
  const RECT& R = *rect;
  const int W = R.right - R.left, H = R.bottom - R.top;
  const HBITMAP bitmap =
      UiKitGetBitmap(kit, id, g_uiKitSysColorMap, UI_KIT_SYS_MAP_COUNT, 0, 0);
  BITMAP info;
  if (bitmap == 0 || W <= 0 || H <= 0 || !BitmapSize(bitmap, &info)) return;
  if (w == 0) w = info.bmWidth;
  if (h == 0) h = info.bmHeight;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, R.left, R.top, R.right, R.bottom);

  // The source: the bitmap, or its part stretched to twice its size when the inside holds that.
  const HGDIOBJ oldSrc = SelectObject(g_uiKitSrcDC, bitmap);
  HBITMAP magnified = 0;
  if (H / 2 >= h && W / 2 >= w) {
    magnified = CreateBitmap(2 * w, 2 * h, info.bmPlanes, info.bmBitsPixel, nullptr);
    const HDC tmp = CreateCompatibleDC(g_uiKitSrcDC);
    const HGDIOBJ oldTmp = SelectObject(tmp, magnified);
    StretchBlt(tmp, 0, 0, 2 * w, 2 * h, g_uiKitSrcDC, srcX, srcY, w, h, SRCCOPY);
    SelectObject(tmp, oldTmp);
    DeleteDC(tmp);
    SelectObject(g_uiKitSrcDC, magnified);
    srcX = srcY = 0;
    w *= 2;
    h *= 2;
  }

  const HBITMAP mask = CreateBitmap(W, H, 1, 1, nullptr);
  const HGDIOBJ oldMask = SelectObject(g_uiKitMaskDC, mask);
  const int ox = (W - w) / 2, oy = (H - h) / 2;
  bool masked = false;
  if (state & (UIB_DISABLED | UIB_GREYGLYPH)) {
    // Embossed: the ink in the highlight colour one pixel down and right, then in the shadow
    // colour; a grey glyph only in the shadow colour.
    UiKitMakeGlyphMask(W, H, ox, oy, srcX, srcY, w, h);
    masked = true;
    if (!(state & UIB_GREYGLYPH))
      MaskThroughBrush(dc, R.left + 1, R.top + 1, W, H, UiGetHighlightBrush(), ROP_BRUSH_ON_INK);
    MaskThroughBrush(dc, R.left, R.top, W, H, UiGetShadowBrush(), ROP_BRUSH_ON_INK);
    if (state & UIB_LATCHED)
      BitBlt(g_uiKitMaskDC, ox + 1, oy + 1, w - 1, h - 1, g_uiKitMaskDC, ox, oy, SRCAND);
  } else {
    BitBlt(dc, R.left + ox, R.top + oy, w, h, g_uiKitSrcDC, srcX, srcY, SRCCOPY);
  }

  if (state & UIB_LATCHED) {
    const bool plain = (state & UIB_PLAINFACE) ||
                       GetNearestColor(dc, GetSysColor(COLOR_BTNSHADOW)) ==
                           GetNearestColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (plain) {
      // The glyph's back and the area around it become the face checkerboard.
      if (!masked) UiKitMakeGlyphMask(W, H, ox, oy, srcX, srcY, w, h);
      MaskThroughBrush(dc, R.left, R.top, W, H, UiKitHalftoneBrush(), ROP_BRUSH_ON_BACK);
    } else {
      // Dark latched: the face-coloured pixels and the area around turn shadow-coloured.
      MakeGlyphMask(W, H, ox, oy, srcX, srcY, w, h, {COLOR_BTNFACE});
      MaskThroughBrush(dc, R.left, R.top, W, H, UiGetShadowBrush(), ROP_BRUSH_ON_BACK);
    }
  }

  if (state & UIB_GLYPH_MASK) UiDrawArrowGlyph(dc, &R, state);

  SelectObject(g_uiKitMaskDC, oldMask);
  SelectObject(g_uiKitSrcDC, oldSrc);
  DeleteObject(mask);
  if (magnified) DeleteObject(magnified);
  RestoreDC(dc, saved);
}

void UiKitDrawGlyphCentered(UiKit* kit, HDC dc, const RECT* rect, UINT id, int srcX, int srcY,
                            int w, int h, int firstRow) {
  const HBITMAP bitmap = UiKitGetBitmap(kit, id, g_uiKitGlyphColorMap, UI_KIT_GLYPH_MAP_COUNT,
                                        UIB_KEEPDARK, 0);
  BITMAP info;
  if (bitmap == 0 || !BitmapSize(bitmap, &info)) return;
  if (w == 0) w = info.bmWidth;
  if (h == 0) h = info.bmHeight / 2;
  const RECT& r = *rect;
  const int W = r.right - r.left, H = r.bottom - r.top;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  const HGDIOBJ old = SelectObject(g_uiKitSrcDC, bitmap);
  const int sy = firstRow ? srcY : srcY + h;
  if (W >= 2 * w && H >= 2 * h)
    StretchBlt(dc, r.left + (W - 2 * w) / 2, r.top + (H - 2 * h + 1) / 2, 2 * w, 2 * h,
               g_uiKitSrcDC, srcX, sy, w, h, SRCCOPY);
  else
    BitBlt(dc, r.left + (W - w) / 2, r.top + (H - h + 1) / 2, w, h, g_uiKitSrcDC, srcX, sy,
           SRCCOPY);
  SelectObject(g_uiKitSrcDC, old);
  RestoreDC(dc, saved);
}

void UiKitBlit(UiKit* kit, HDC dc, int x, int y, int width, int height, UINT id, int srcX,
               int srcY, uint32_t fromColour, int sysColourIndex) {
  UiColorMapEntry map = {fromColour, 0, uint32_t(sysColourIndex)};
  const HBITMAP bitmap = UiKitGetBitmap(kit, id, &map, 1, 0, 0);
  if (bitmap == 0) return;
  const HGDIOBJ old = SelectObject(g_uiKitSrcDC, bitmap);
  BitBlt(dc, x, y, width, height, g_uiKitSrcDC, srcX, srcY, SRCCOPY);
  SelectObject(g_uiKitSrcDC, old);
}
