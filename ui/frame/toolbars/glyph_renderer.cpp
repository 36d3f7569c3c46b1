/*
 * Draws button glyphs by copying a cell from a bitmap, or by painting brushes through a monochrome
 * mask made from that cell. CGlyphRenderer picks a strip by row and size, the strip turns row and
 * column into a source rectangle, and GlyphDraw does the drawing. The mask, memory contexts, pens
 * and brushes live in one shared GlyphObjects, so drawing is not reentrant. Strips load lazily: a
 * zero handle means load at the next use. ReloadAll relies on this, remaking the coloured objects
 * and the colour map and just freeing the strips.
 */
#include "ui/frame/toolbars/glyph_renderer.h"

#include <algorithm>
#include <initializer_list>

#include "foundation/ui/ui_resources.h"
#include "framework/core/exceptions.h"
#include "framework/core/module_state.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/region.h"
#include "platform/user/metrics.h"
#include "platform/user/paint.h"

CGlyphRenderer* g_glyphRenderer = nullptr;
UiColorMapEntry g_glyphColorMap[GLYPH_COLOR_MAP_COUNT];

namespace {

// Computes ((brush ^ dest) & mask) ^ brush: a mask bit of 0 leaves the brush, a bit of 1 leaves
// the destination. The code below it ends in ^ dest instead, which reverses the choice.
constexpr DWORD ROP_MASK_PAINT = 0x00B8074A;   // brush where the mask is black
constexpr DWORD ROP_MASK_DITHER = 0x00E20746;  // brush where the mask is white

// The drawing objects every glyph shares; the contexts and the halftone brush come with the
// first draw.
struct GlyphObjects {
  HDC glyphDC = 0;
  HDC maskDC = 0;
  HBITMAP mask = 0;  // the monochrome mask, kept at the largest size asked so far
  int maskWidth = 0, maskHeight = 0;
  HBRUSH hilite = 0, shadow = 0, halftone = 0;
  HPEN hilitePen = 0, shadowPen = 0, textPen = 0;
  bool mapBuilt = false;

  // Runs from the constructor with null handles and again after a colour change. None of these
  // objects may be selected in a context then, since GDI does not delete a selected pen or brush.
  void MakeColoured() {
    for (HGDIOBJ o : {HGDIOBJ(hilite), HGDIOBJ(shadow), HGDIOBJ(hilitePen), HGDIOBJ(shadowPen),
                      HGDIOBJ(textPen)})
      if (o) DeleteObject(o);
    hilite = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    hilitePen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    shadowPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNSHADOW));
    textPen = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNTEXT));
  }
  GlyphObjects() { MakeColoured(); }
  ~GlyphObjects() {
    for (HGDIOBJ o : {HGDIOBJ(hilite), HGDIOBJ(shadow), HGDIOBJ(halftone), HGDIOBJ(hilitePen),
                      HGDIOBJ(shadowPen), HGDIOBJ(textPen)})
      if (o) DeleteObject(o);
    if (glyphDC) DeleteDC(glyphDC);
    if (maskDC) DeleteDC(maskDC);
    if (mask) DeleteObject(mask);
  }
  // Each side grows on its own and never shrinks: a request for 24 x 22 followed by 16 x 30 leaves
  // a 24 x 30 bitmap. The old bitmap must not be selected when this is called; GlyphDraw deselects
  // it before returning.
  HBITMAP Mask(int w, int h) {
    if (mask == 0 || w > maskWidth || h > maskHeight) {
      if (mask) DeleteObject(mask);
      maskWidth = std::max(w, maskWidth);
      maskHeight = std::max(h, maskHeight);
      mask = CreateBitmap(maskWidth, maskHeight, 1, 1, nullptr);
    }
    return mask;
  }
};

GlyphObjects& Objects() {
  static GlyphObjects objects;
  return objects;
}

void Transfer(HDC dest, int x, int y, int w, int h, HDC src, const RECT& s, DWORD rop) {
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  if (w == sw && h == sh)
    BitBlt(dest, x, y, w, h, src, s.left, s.top, rop);
  else
    StretchBlt(dest, x, y, w, h, src, s.left, s.top, sw, sh, rop);
}

HBITMAP LoadMapped(UINT id) {
  if (id == 0) return 0;
  if (!Objects().mapBuilt) GlyphBuildColorMap();
  return UiLoadMappedBitmap(AfxGetResourceHandle(), id, g_glyphColorMap, GLYPH_COLOR_MAP_COUNT,
                            0, 0);
}

RGBQUAD Quad(COLORREF c) { return {GetBValue(c), GetGValue(c), GetRValue(c), 0}; }

void StoreSystemEntries(BITMAPINFO* info) {
  // The order fixes entries 12 to 15 of the user glyph table; ExtractCell relies on button text
  // being 15.
  const int system[4] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNTEXT};
  for (int i = 0; i < 4; ++i) info->bmiColors[12 + i] = Quad(GetSysColor(system[i]));
}

}  // namespace

void GlyphBuildColorMap() {
  const uint32_t from[4] = {0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF};
  const uint32_t system[4] = {COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  for (int i = 0; i < GLYPH_COLOR_MAP_COUNT; ++i) g_glyphColorMap[i] = {from[i], 0, system[i]};
  Objects().mapBuilt = true;
}

CGlyphBitmap::~CGlyphBitmap() { Free(); }

void CGlyphBitmap::BuildColorMap() { GlyphBuildColorMap(); }

// Zeroing the handle is what makes the next draw load the bitmap again; the resource id stays.
void CGlyphBitmap::Free() {
  if (handle) DeleteObject(handle);
  handle = 0;
}

void CGlyphStrip::Load() {
  Free();
  handle = LoadMapped(resourceId);
}

void CImageStrip::Load() {
  Free();
  handle = LoadMapped(resourceId);
}

// An even index is the high half of its byte. With byte 2 holding 0x37, value 0xA at index 4 gives
// 0xA7 and at index 5 gives 0x3A.
void GlyphSetPixel4(int index, int value, uint8_t* buffer) {
  uint8_t& byte = buffer[index / 2];
  byte = (index % 2) ? uint8_t((byte & 0xF0) | (value & 0x0F))
                     : uint8_t((byte & 0x0F) | ((value & 0x0F) << 4));
}

int GlyphGetPixel4(int index, const uint8_t* buffer) {
  const uint8_t byte = buffer[index / 2];
  return (index % 2) ? byte & 0x0F : byte >> 4;
}

// The frame's pens are the shared ones, remade with every system colour change.
void GlyphDrawFrame(HDC dc, RECT& r, UINT flags) {
  const bool sunken = flags & (GLYPH_PRESSED | GLYPH_CHECKED);
  const HPEN light = Objects().hilitePen, dark = Objects().shadowPen;
  FillRect(dc, &r, UiGetFaceBrush());
  const HGDIOBJ old = SelectObject(dc, sunken ? dark : light);
  // LineTo leaves out its end point. For a 24 x 22 rectangle at the origin the first pen covers
  // the left column and x 0 to 22 of the top row; the second takes the bottom row and the right
  // column, aiming at y -1 so that the top-right pixel is drawn.
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.left, r.top);
  LineTo(dc, r.right - 1, r.top);
  SelectObject(dc, sunken ? light : dark);
  MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  LineTo(dc, r.right - 1, r.bottom - 1);
  LineTo(dc, r.right - 1, r.top - 1);
  SelectObject(dc, old);
  r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  // Pressed keeps the size but moves the area: 0, 0, 24, 22 becomes 1, 1, 23, 21 and then 2, 2,
  // 24, 22, which carries the glyph along by a pixel.
  if (flags & GLYPH_PRESSED) r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
}

// Two passes over the glyph into the mask: pixels of the face colour become white, then those
// of the highlight colour too; every other colour stays black.
void GlyphBuildMask(int offsetX, int offsetY, int width, int height, int srcX, int srcY,
                    int srcWidth, int srcHeight, int scaleX, int scaleY) {
  GlyphObjects& o = Objects();
  // White stands for background, so the area around the glyph counts as background too.
  PatBlt(o.maskDC, 0, 0, width, height, WHITENESS);
  const RECT source = {srcX, srcY, srcX + srcWidth, srcY + srcHeight};
  const int gw = srcWidth * scaleX, gh = srcHeight * scaleY;
  // A colour to monochrome blit turns pixels equal to the source context's background colour white
  // and the rest black, so setting that colour chooses what is tested. The second pass is ORed in
  // and keeps the pixels already white.
  const COLORREF previous = SetBkColor(o.glyphDC, GetSysColor(COLOR_BTNFACE));
  Transfer(o.maskDC, offsetX, offsetY, gw, gh, o.glyphDC, source, SRCCOPY);
  SetBkColor(o.glyphDC, GetSysColor(COLOR_BTNHIGHLIGHT));
  Transfer(o.maskDC, offsetX, offsetY, gw, gh, o.glyphDC, source, SRCPAINT);
  SetBkColor(o.glyphDC, previous);
}

// The 8 x 8 checkerboard of button face (colour 0) and highlight, rows alternating from 0xAA
// at the bottom, as the UI kit's halftone has it.
HBRUSH GlyphMakeHalftoneBrush() {
  const HBITMAP bitmap = UiMakeCheckerBitmap();
  const HBRUSH brush = bitmap ? CreatePatternBrush(bitmap) : 0;
  if (bitmap) DeleteObject(bitmap);
  GlyphObjects& o = Objects();
  if (o.halftone) DeleteObject(o.halftone);
  // The shared objects own the brush, so a caller must not delete the one returned.
  o.halftone = brush;
  return brush;
}

void GlyphDrawDropArrow(HDC dc, const RECT& rect, bool enabled) {
  GlyphObjects& o = Objects();
  // For the rectangle 1, 1, 23, 21 the width is even, so right is 21, bottom is 20 and s is 9; the
  // outline joins (12, 20), (21, 11) and (21, 20).
  const int right = (rect.right - rect.left) % 2 == 0 ? rect.right - 2 : rect.right - 1;
  const int bottom = rect.bottom - 1;
  const int s = std::min(bottom - rect.top, right - rect.left) / 2;
  const POINT outline[4] = {{right - s, bottom}, {right, bottom - s}, {right, bottom},
                            {right - s, bottom}};
  const HGDIOBJ old = SelectObject(dc, o.hilitePen);
  Polyline(dc, outline, 4);
  SelectObject(dc, enabled ? o.textPen : o.shadowPen);
  // Rows shorten by a pixel going up: with s 9, seven rows run from 7 pixels wide at y 19 to 1
  // pixel at y 13. An s of 2 or less leaves the outline alone.
  for (int i = 0; i < s - 2; ++i) {
    MoveToEx(dc, right - s + 2 + i, bottom - 1 - i, nullptr);
    LineTo(dc, right, bottom - 1 - i);
  }
  SelectObject(dc, old);
}

void GlyphDraw(CGlyphBitmap* bitmap, HDC dc, const RECT& dest, const RECT& source, UINT flags,
               int scaleX, int scaleY) {
  GlyphObjects& o = Objects();
  if (!o.mapBuilt) bitmap->BuildColorMap();
  // A bitmap arriving with a handle, as DrawUserGlyph's does, skips the load.
  if (bitmap->handle == 0) bitmap->Load();
  if (o.glyphDC == 0) {
    const HDC screen = GetDC(0);
    o.glyphDC = CreateCompatibleDC(screen);
    o.maskDC = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    GlyphMakeHalftoneBrush();
  }
  // Covers the clip region, colours and selections changed below, so one RestoreDC puts the
  // caller's context back.
  const int saved = SaveDC(dc);
  RECT r = dest;
  if (flags & GLYPH_FRAME) GlyphDrawFrame(dc, r, flags);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);

  const int w = r.right - r.left, h = r.bottom - r.top;
  const int sw = source.right - source.left, sh = source.bottom - source.top;
  const int gw = sw * scaleX, gh = sh * scaleY;
  // An area 22 wide with a 16 pixel glyph gives ox 3, or 4 when checked. A glyph larger than the
  // area gets a negative offset and loses its edges to the clip.
  int ox = (w - gw) / 2, oy = (h - gh) / 2;
  if (flags & GLYPH_CHECKED) ++ox, ++oy;

  const HGDIOBJ oldGlyph = SelectObject(o.glyphDC, bitmap->handle);
  const HGDIOBJ oldMask = SelectObject(o.maskDC, o.Mask(std::max(w, 1), std::max(h, 1)));
  bool masked = false;
  // Built on demand and at most once a call: a plain glyph does without it, and indeterminate with
  // checked uses it twice.
  auto buildMask = [&] {
    if (!masked) GlyphBuildMask(ox, oy, w, h, source.left, source.top, sw, sh, scaleX, scaleY);
    masked = true;
  };

  if (!(flags & (GLYPH_DISABLED | GLYPH_INDETERMINATE))) {
    Transfer(dc, r.left + ox, r.top + oy, gw, gh, o.glyphDC, source, SRCCOPY);
  } else {
    buildMask();
    // Blitting monochrome to colour maps 0 bits to the text colour and 1 bits to the background
    // colour. Black and white give the raster operation all-zero and all-one bits; other colours
    // would mix brush and destination.
    SetTextColor(dc, 0x000000);
    SetBkColor(dc, 0xFFFFFF);
    const HGDIOBJ oldBrush = SelectObject(dc, o.hilite);
    // The highlight copy lies one pixel down and right and is drawn first, so the shadow copy
    // covers it where they overlap; indeterminate leaves it out and looks flat.
    if (!(flags & GLYPH_INDETERMINATE))
      BitBlt(dc, r.left + 1, r.top + 1, w, h, o.maskDC, 0, 0, ROP_MASK_PAINT);
    SelectObject(dc, o.shadow);
    BitBlt(dc, r.left, r.top, w, h, o.maskDC, 0, 0, ROP_MASK_PAINT);
    SelectObject(dc, oldBrush);
  }
  if ((flags & GLYPH_CHECKED) && !(flags & GLYPH_DISABLED)) {
    buildMask();
    SetTextColor(dc, 0x000000);
    SetBkColor(dc, 0xFFFFFF);
    const HGDIOBJ oldBrush = SelectObject(dc, o.halftone);
    BitBlt(dc, r.left, r.top, w, h, o.maskDC, 0, 0, ROP_MASK_DITHER);
    SelectObject(dc, oldBrush);
  }
  if (flags & GLYPH_DROP_ARROW) GlyphDrawDropArrow(dc, r, !(flags & GLYPH_DISABLED));

  // Deselecting lets Free delete the glyph bitmap and lets Mask replace its own later.
  SelectObject(o.glyphDC, oldGlyph);
  SelectObject(o.maskDC, oldMask);
  RestoreDC(dc, saved);
}

void CGlyphStrip::DrawCell(HDC dc, RECT rect, int row, int column, UINT flags) {
  const RECT source = {column * cellWidth, row * cellHeight, (column + 1) * cellWidth,
                       (row + 1) * cellHeight};
  // Both ways must fit: 24 x 24 cells in a 48 x 44 button stay at scale 1, because 44 / 2 is less
  // than 24.
  const int scale = ((rect.right - rect.left) / 2 >= cellWidth &&
                     (rect.bottom - rect.top) / 2 >= cellHeight) ? 2 : 1;
  GlyphDraw(this, dc, rect, source, flags | GLYPH_FRAME, scale, scale);
}

void CGlyphStrip::DrawSplitCell(HDC dc, const RECT& rect, int row, int column, UINT upperFlags,
                                UINT lowerFlags) {
  // An odd height makes the halves share a row: 23 gives half 11, with the upper part on rows 0 to
  // 11 and the lower on 11 to 22.
  const int half = (rect.bottom - rect.top) / 2;
  const int scale = ((rect.right - rect.left) / 2 >= cellWidth && half >= cellHeight / 2) ? 2 : 1;
  const int x = column * cellWidth, y = row * cellHeight, sourceHalf = cellHeight / 2;
  GlyphDraw(this, dc, {rect.left, rect.top, rect.right, rect.bottom - half},
            {x, y, x + cellWidth, y + sourceHalf}, upperFlags | GLYPH_FRAME, scale, scale);
  GlyphDraw(this, dc, {rect.left, rect.top + half, rect.right, rect.bottom},
            {x, y + sourceHalf, x + cellWidth, y + cellHeight}, lowerFlags | GLYPH_FRAME, scale,
            scale);
}

// The cell read back at 4 bits; each colour then takes the nearest user glyph colour, and the
// button text colour always index 15.
void CGlyphStrip::ExtractCell(uint8_t* buffer, int row, int column) {
  if (handle == 0) Load();
  const HDC screen = GetDC(0);
  const HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  const HBITMAP cell = CreateCompatibleBitmap(screen, 16, 16);
  // The contexts are released by hand because the throw skips the cleanup below.
  if (cell == 0) {
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(0, screen);
    FwThrowMemoryException();
  }
  const HGDIOBJ oldFrom = SelectObject(from, handle);
  const HGDIOBJ oldTo = SelectObject(to, cell);
  BitBlt(to, 0, 0, 16, 16, from, column * cellWidth, row * cellHeight, SRCCOPY);
  SelectObject(from, oldFrom);
  // GetDIBits needs the bitmap to be out of any context, so it is deselected before the read.
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);

  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[16];
  } readBack = {};
  // The negative height asks for the top row first, and 16 x 16 at 4 bits fills 128 bytes.
  // GetDIBits also fills the colour table in which the loop below looks up each pixel.
  readBack.header = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
  GetDIBits(screen, cell, 0, 16, buffer, reinterpret_cast<BITMAPINFO*>(&readBack),
            DIB_RGB_COLORS);
  DeleteObject(cell);
  ReleaseDC(0, screen);

  struct {
    WORD version, count;
    PALETTEENTRY entries[16];
  } logical = {0x300, 16, {}};
  const RGBQUAD* colors = g_glyphRenderer->userGlyphInfo->bmiColors;
  for (int i = 0; i < 16; ++i)
    logical.entries[i] = {colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
  const HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  for (int i = 0; i < 256; ++i) {
    const RGBQUAD& q = readBack.colors[GlyphGetPixel4(i, buffer)];
    const COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    // Text is tested first because black button text would otherwise match entry 0, fixed black,
    // and stop following the system colour.
    GlyphSetPixel4(i, c == text ? 15 : int(GetNearestPaletteIndex(palette, c)), buffer);
  }
  DeleteObject(palette);
}

CGlyphRenderer::CGlyphRenderer() {
  // BITMAPINFO declares a single colour, so the block is sized by hand for 16, 40 + 64 = 104
  // bytes, and the destructor frees it with the matching ::operator delete.
  userGlyphInfo = static_cast<BITMAPINFO*>(
      ::operator new(sizeof(BITMAPINFOHEADER) + 16 * sizeof(RGBQUAD)));
  userGlyphInfo->bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
  const COLORREF fixed[12] = {RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(0, 255, 0),
                              RGB(255, 0, 0),   RGB(255, 255, 0), RGB(255, 0, 255),
                              RGB(0, 255, 255), RGB(192, 192, 0), RGB(192, 0, 192),
                              RGB(0, 192, 192), RGB(0, 0, 128),   RGB(0, 128, 0)};
  for (int i = 0; i < 12; ++i) userGlyphInfo->bmiColors[i] = Quad(fixed[i]);
  StoreSystemEntries(userGlyphInfo);
}

CGlyphRenderer::~CGlyphRenderer() { ::operator delete(userGlyphInfo); }

void CGlyphRenderer::SetCellSizes(int largeWidth, int largeHeight, int smallWidth,
                                  int smallHeight) {
  for (CGlyphStrip* s : {&largeStrip, &largeStrip2}) s->cellWidth = largeWidth, s->cellHeight = largeHeight;
  for (CGlyphStrip* s : {&smallStrip, &smallStrip2}) s->cellWidth = smallWidth, s->cellHeight = smallHeight;
}

void CGlyphRenderer::LoadBitmaps(UINT large, UINT small, UINT large2, UINT small2, UINT image,
                                 UINT) {
  largeStrip.resourceId = large;
  smallStrip.resourceId = small;
  // Both ids hang on large2: when it is 0, small2 is not used and 21763 and 21764 are taken; an
  // image id of 0 then becomes 21764.
  largeStrip2.resourceId = large2 ? large2 : 21763;
  smallStrip2.resourceId = large2 ? small2 : 21764;
  imageStrip.resourceId = image ? image : (large2 ? large2 : 21764);
  // Each strip is loaded again through the new table where it is next drawn or read: a
  // frame shows one cell size, so the other strips cost nothing until they are wanted.
  for (CGlyphBitmap* b : std::initializer_list<CGlyphBitmap*>{&largeStrip, &smallStrip,
                                                              &largeStrip2, &smallStrip2,
                                                              &imageStrip})
    b->Free();
}

CGlyphStrip* CGlyphRenderer::StripFor(UINT row, bool smallCells) {
  if (row >= GLYPH_SET2_ROW) return smallCells ? &smallStrip2 : &largeStrip2;
  return smallCells ? &smallStrip : &largeStrip;
}

void CGlyphRenderer::DrawGlyph(HDC dc, const RECT& rect, UINT row, int column, UINT flags,
                               bool smallCells) {
  StripFor(row, smallCells)->DrawCell(dc, rect, int(row % GLYPH_SET2_ROW), column, flags);
}

void CGlyphRenderer::DrawSplitGlyph(HDC dc, const RECT& rect, UINT row, int column,
                                    UINT upperFlags, UINT lowerFlags, bool smallCells) {
  StripFor(row, smallCells)->DrawSplitCell(dc, rect, int(row % GLYPH_SET2_ROW), column,
                                           upperFlags, lowerFlags);
}

void CGlyphRenderer::DrawFrame(HDC dc, RECT& rect, UINT flags) { GlyphDrawFrame(dc, rect, flags); }

void CGlyphRenderer::DrawImage(HDC dc, const RECT& rect, const RECT& source, bool enabled,
                               bool skip) {
  if (!skip) GlyphDraw(&imageStrip, dc, rect, source, enabled ? 0u : UINT(GLYPH_DISABLED), 1, 1);
}

void CGlyphRenderer::DrawUserGlyph(HDC dc, const RECT& rect, const uint8_t* glyph, int,
                                   UINT flags, bool smallCells) {
  CGlyphBitmap bitmap;
  const HDC screen = GetDC(0);
  // The pixels are converted through the current user glyph colours at each draw, so a colour
  // change leaves nothing stale. The local CGlyphBitmap deletes the handle when it goes out of
  // scope.
  bitmap.handle = CreateDIBitmap(screen, &userGlyphInfo->bmiHeader, CBM_INIT, glyph,
                                 userGlyphInfo, DIB_RGB_COLORS);
  ReleaseDC(0, screen);
  if (bitmap.handle == 0) return;
  const int scale = smallCells ? 1 : 2;
  GlyphDraw(&bitmap, dc, rect, {0, 0, 16, 16}, flags | GLYPH_FRAME, scale, scale);
}

void CGlyphRenderer::ExtractUserGlyph(uint8_t* buffer, int, UINT row, int column) {
  // The small strips are read whatever size the bar shows, as ExtractCell copies 16 x 16 pixels.
  StripFor(row, true)->ExtractCell(buffer, int(row % GLYPH_SET2_ROW), column);
}

void CGlyphRenderer::ReloadAll() {
  Objects().MakeColoured();
  GlyphMakeHalftoneBrush();
  // Called outright, since the draw and load paths build the map only while mapBuilt is false.
  GlyphBuildColorMap();
  // Each strip is loaded again through the new table where it is next drawn or read: a
  // frame shows one cell size, so the other strips cost nothing until they are wanted.
  for (CGlyphBitmap* b : std::initializer_list<CGlyphBitmap*>{&largeStrip, &smallStrip,
                                                              &largeStrip2, &smallStrip2,
                                                              &imageStrip})
    b->Free();
  for (auto& strip : pictureStrips) strip->Free();
  StoreSystemEntries(userGlyphInfo);
}

CGlyphStrip* CGlyphRenderer::PictureStrip(UINT resourceId, int cellWidth, int cellHeight) {
  for (auto& strip : pictureStrips)
    if (strip->resourceId == resourceId) return strip.get();
  auto strip = std::make_unique<CGlyphStrip>();
  strip->resourceId = resourceId;
  strip->cellWidth = cellWidth;
  strip->cellHeight = cellHeight;
  pictureStrips.push_back(std::move(strip));
  // Each strip is held by a unique_ptr, so the pointer stays good when the vector grows.
  return pictureStrips.back().get();
}
