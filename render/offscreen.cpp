/*
 * Builds a pixel store in the constructor and copies rectangles of it to a device context in Blit,
 * through the raster engine or through GDI. A constructor cannot return failure, so a failed one
 * leaves its handle (image or section) null, and the creator can tell by testing it before
 * drawing. Each derived destructor releases its own store, and the base one then frees the colour
 * table.
 */
#include "render/offscreen.h"

#include "foundation/memory/memory.h"
#include "platform/base/dib.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/mapping.h"
#include "platform/gdi/objects.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/screen/display_draw.h"

COffscreenImage::~COffscreenImage() { MemFree(colorTable); }

COffscreenEngineImage::COffscreenEngineImage(DisplayContext* display, int32_t width,
                                             int32_t height)
    : COffscreenImage(width, height) {
  image = ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!image) return;
  bits = ImgPixelAddress(image, 0, 0);
  rowBytes = image->rowBytes;
  this->display = display;
}

COffscreenEngineImage::~COffscreenEngineImage() { ImgFree(image); }

int COffscreenEngineImage::Blit(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                                int32_t sy, DWORD rop) {
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  // Logical units are pixels for the draw.
  const int saved = SaveDC(dc);
  // The fixed mapping modes ignore extents, so the mode is set before them.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 1, 1, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportExtEx(dc, 1, 1, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  const RECT dest = {x, y, x + w - 1, y + h - 1};
  // Engine rows count from the bottom and both corners are inclusive: with height 100, sy 10 and h
  // 20 the rows run from 89 down to 70.
  const RectL source = {sx, height - sy - 1, sx + w - 1, height - sy - h};
  if (rop == 0x660046) CtxSetMergeMode(ctx, 3);
  else if (rop == 0x330008) CtxSetMergeMode(ctx, 6);
  const int done = ImgDisplayDrawCtx(display, dc, image, &dest, &source, ctx);
  CtxFree(ctx);
  RestoreDC(dc, saved);
  return done;
}

COffscreenDib::COffscreenDib(int32_t width, int32_t height, bool paletted)
    : COffscreenImage(width, height) {
  const int bitCount = paletted ? 8 : 24;
  auto* info = static_cast<BITMAPINFO*>(MemCalloc(1, sizeof(BITMAPINFOHEADER)));
  if (!info) return;
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = WORD(bitCount);
  info->bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  section = CreateDIBSection(0, info, DIB_RGB_COLORS, &pixels, 0, 0);
  MemFree(info);
  // A paletted section without its table is dropped, so the whole object counts as failed.
  if (section && paletted && !(colorTable = static_cast<RGBQUAD*>(MemCalloc(256, sizeof(RGBQUAD))))) {
    DeleteObject(section);
    section = 0;
  }
  if (!section) return;
  bits = static_cast<uint8_t*>(pixels);
  // Rows are padded to 4 bytes: 5 pixels of 24 bits fill 15 bytes and take 16.
  rowBytes = (bitCount * width + 31) / 32 * 4;
}

COffscreenDib::~COffscreenDib() {
  if (section) DeleteObject(section);
}

int COffscreenDib::Blit(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                        int32_t sy, DWORD rop) {
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 0;
  const HGDIOBJ old = SelectObject(memory, section);
  if (colorTable) SetDIBColorTable(memory, 0, UINT(colorCount), colorTable);
  // The arguments are device pixels but StretchBlt takes logical units, so both corners go through
  // the mapping of dc.
  POINT corners[2] = {{x, y}, {x + w, y + h}};
  DPtoLP(dc, corners, 2);
  const BOOL done = StretchBlt(dc, corners[0].x, corners[0].y, corners[1].x - corners[0].x,
                               corners[1].y - corners[0].y, memory, sx, sy, w, h, rop);
  // GDI does not delete a bitmap that is still selected, and the destructor has to delete this
  // one.
  SelectObject(memory, old);
  DeleteDC(memory);
  return done;
}
