/*
 * Fills a box given in image pixels by giving the context an identity view around a single
 * ImgFillBox call.
 */
#include "raster/shapes/image_box.h"

#include <cstdint>

#include "raster/draw_context.h"
#include "raster/fills/box_fill.h"
#include "raster/shapes/subpixel_view.h"

int ImgFillImageBox(DrawContext* ctx, ImageHeader* image, int64_t x, int64_t y, int64_t width,
                    int64_t height) {
  if (!ctx) return 0;
  // The last column is x + width - 1, so x = 1 with width INT32_MAX passes and x = 2 does not.
  if (x < INT32_MIN || y < INT32_MIN || width > INT32_MAX || height > INT32_MAX ||
      x + width - 1 > INT32_MAX || y + height - 1 > INT32_MAX) {
    return 0;
  }
  DrawContext saved = {};
  CtxCopyView(&saved, ctx);
  CtxSetIdentityView(ctx);
  const POINT corner = {LONG(x), LONG(y)};
  const int ok = ImgFillBox(ctx, image, &corner, int32_t(width), int32_t(height));
  CtxEndSubpixelView(ctx, &saved);
  return ok;
}
