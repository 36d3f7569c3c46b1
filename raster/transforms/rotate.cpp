#include "raster/transforms/rotate.h"

#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/transforms/transform.h"
#include "raster/transforms/xform_matrix.h"
#include "raster/transforms/xform_result.h"

namespace {

// Paints the whole image with the colour through a context of its own, or fills it with level
// 0 without one: 1, or 0 when the context cannot be made or the paint fails.
int PaintBackground(ImageHeader* image, const ColorRec* background) {
  if (!background) return ImgFill(image, 0);
  DrawContext* paint = CtxCreate();
  if (!paint) return 0;
  const int ok = ImgPaintBox(paint, image, 0, 0, image->width, image->height, background);
  CtxFree(paint);
  return ok;
}

int Draw(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const Matrix2D& m) {
  return ImgTransform(ctx, src, dst, nullptr, m.m0, m.m1, m.m2, m.m3, m.m4, m.m5);
}

}  // namespace

ImageHeader* ImgRotate(DrawContext* ctx, ImageHeader* src, int32_t degrees, int keepSize) {
  return ImgRotateFill(ctx, src, degrees, keepSize, nullptr);
}

ImageHeader* ImgRotateFill(DrawContext* ctx, ImageHeader* src, int32_t degrees, int keepSize,
                           const ColorRec* background) {
  if (!src || src->type == IMG_PAL4_STD) return nullptr;
  int64_t width, height;
  Matrix2D m;
  ImgRotationGeometry(&width, &height, &m, src->width, src->height, degrees, keepSize);
  ImageHeader* result = XformNewResult(src, width, height);
  if (!result) return nullptr;
  if (!PaintBackground(result, background) || !Draw(ctx, src, result, m)) {
    ImgFree(result);
    return nullptr;
  }
  return result;
}

int ImgRotateInto(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, int32_t degrees,
                  int keepSize, const ColorRec* background) {
  if (!dst || !src || src->type == IMG_PAL4_STD || dst->type != src->type) return 0;
  int64_t width, height;
  Matrix2D m;
  ImgRotationGeometry(&width, &height, &m, src->width, src->height, degrees, keepSize);
  if (dst->width != width || dst->height != height) return 0;
  // A quarter turn into its own size covers every pixel: there is no background to paint.
  const bool covered = !keepSize && ((degrees % 90) + 90) % 90 == 0;
  if (!covered && !PaintBackground(dst, background)) return 0;
  return Draw(ctx, src, dst, m) ? 1 : 0;
}

void ImgRotatedSize(int64_t* width, int64_t* height, int32_t sourceWidth, int32_t sourceHeight,
                    int32_t degrees, int keepSize) {
  Matrix2D m;
  ImgRotationGeometry(width, height, &m, sourceWidth, sourceHeight, degrees, keepSize);
}
