/*
 * Renders a pattern into a small image of its own and stretches that into a dialog cell. The two
 * draw functions differ only in their source: an ImageRef first yields a shared pattern image,
 * released once rendered. Both then go through BitmapFillCallback and DrawShown, while a missing
 * source gives a crossed cell.
 */
#include "tools/settings/pattern_preview.h"

#include "foundation/report.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/user/paint.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/screen/display_context.h"
#include "raster/screen/display_draw.h"
#include "render/image_handle.h"
#include "render/image_ref.h"
#include "tools/settings/pattern_render.h"

// The caller owns the result. Zero resolutions make absolute tile sizes count at 72 dots to the
// inch: a tile of 254000 is 72 pixels, so an unshifted preview 100 wide shows one tile and 28
// pixels of the next.
ImageHeader* PatternPreviewRenderImage(ImageHeader* pattern, const BitmapFillParams& tile,
                                       int32_t width, int32_t height) {
  if (width < 1 || height < 1) return nullptr;
  ImageHeader* target = pattern ? ImgCreate(IMG_RGB24, width, height, 0, 0, IMG_STORE_STRIP,
                                            nullptr, nullptr)
                                : nullptr;
  DrawContext* ctx = CtxCreate();
  ImageHeader* drawn = nullptr;
  if (target && ctx) {
    PatternFillContext fill = {pattern, &tile};
    drawn = BitmapFillCallback(reinterpret_cast<intptr_t>(&fill), ctx, target, width, height);
  } else {
    ReportNoMemoryAt(__FILE__, __LINE__);
  }
  CtxFree(ctx);
  // The size passed is the target's own, so the callback draws into the target itself and returns
  // it; when it fails, the target is still ours to free.
  if (drawn == nullptr) ImgFree(target);
  return drawn;
}

ImageHeader* PatternPreviewRender(ImageRef* image, const BitmapFillParams& tile, int32_t width,
                                  int32_t height) {
  ImgHandle* best = image ? ImageRefBestHandle(image) : nullptr;
  if (best == nullptr || width < 1 || height < 1) return nullptr;
  ImageHeader* pattern = ImgHandleShareImage(best);
  ImageHeader* drawn = PatternPreviewRenderImage(pattern, tile, width, height);
  ImgFree(pattern);
  return drawn;
}

namespace {

void DrawEmpty(HDC dc, const RECT& cell) {
  FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, cell.left, cell.top, nullptr);
  LineTo(dc, cell.right, cell.bottom);
  SelectObject(dc, old);
}

// Takes over the image and frees it; a null one leaves the cell as it was.
void DrawShown(HDC dc, const RECT& cell, ImageHeader* shown) {
  if (shown == nullptr) return;
  DisplayContext* display = ImgDisplayCreate();
  // The cell's right edge is exclusive, dest names the last pixel inside: 10 to 74 becomes 10 to
  // 73.
  const RECT dest = {cell.left, cell.top, cell.right - 1, cell.bottom - 1};
  if (display) ImgDisplayDraw(display, dc, shown, &dest, nullptr);
  ImgDisplayFree(display);
  ImgFree(shown);
}

}  // namespace

void PatternPreviewDraw(HDC dc, const RECT& cell, ImageRef* image, const BitmapFillParams& tile,
                        int32_t size) {
  if (image == nullptr) return DrawEmpty(dc, cell);
  DrawShown(dc, cell, PatternPreviewRender(image, tile, size, size));
}

void PatternPreviewDrawImage(HDC dc, const RECT& cell, ImageHeader* pattern,
                             const BitmapFillParams& tile, int32_t size) {
  if (pattern == nullptr) return DrawEmpty(dc, cell);
  DrawShown(dc, cell, PatternPreviewRenderImage(pattern, tile, size, size));
}
