/*
 * Paints one pixel per call: the context variants take position, opacity and merge code from the
 * drawing context and end in ImgPutPixel, whose dab lives only for that call.
 */
#include "raster/painting/pixel_paint.h"

#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/brush_dab.h"

int ImgPutPixel(ImageHeader* image, int32_t x, int32_t y, const ColorRec* color, int opacity,
                uint32_t flags) {
  if (!image || !color || x < 0 || y < 0 || x >= image->width || y >= image->height) return 0;
  // Tested after the bounds, so a point outside the image gives 0 even at opacity 0.
  if (opacity <= 0) return 1;
  // A one-stamp dab: the painter's kernels with the mask byte as coverage and the opacity as
  // the level.
  BrushDab* dab = ImgDabCreate(image, color, flags);
  if (!dab) return 0;
  // An opacity of 300 stamps as 255; the result is kept so the dab is freed on failure too.
  const int ok = ImgDabStamp(dab, x, y, nullptr, opacity > 255 ? 255 : opacity);
  ImgDabFree(dab);
  return ok;
}

int CtxPaintPixel(DrawContext* ctx, ImageHeader* image, const ColorRec* color) {
  if (!ctx || !image || !color) return 0;
  return ImgPutPixel(image, ctx->currentPoint.x, ctx->currentPoint.y, color, CtxGetOpacity(ctx),
                     uint32_t(CtxGetMergeMode(ctx)));
}

int CtxPaintPixelAt(DrawContext* ctx, ImageHeader* image, const ColorRec* color, int32_t deviceX,
                    int32_t deviceY) {
  const POINT device = {deviceX, deviceY};
  // The point is set before CtxPaintPixel checks image and colour, so a null one returns 0 with
  // the point already moved.
  if (!CtxSetCurrentPoint(ctx, &device)) return 0;
  return CtxPaintPixel(ctx, image, color);
}
