/*
 * Writes a one-bit record into an image by lending it to the image as its transparency record for
 * the length of one paint. The swap is undone before returning, so the image must not be painted
 * by other code meanwhile.
 */
#include "raster/painting/mask_stamp.h"

#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/mask_rec.h"

int ImgStampMaskRec(ImageHeader* image, const MaskRec* record, int32_t x, int32_t y, int32_t w,
                    int32_t h, int value, int clear) {
  if (!image) return 0;
  // A context made here keeps a caller's merge code and opacity out of the paint.
  DrawContext* ctx = CtxCreate();
  if (!ctx) return 0;
  int ok = 1;
  if (clear) {
    const ColorRec zero = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    ok = ImgPaintBox(ctx, image, x, y, w, h, &zero);
  }
  // Painting through the record as the image's transparency changes only its set pixels.
  const RectL previousRect = image->transparencyRect;
  MaskRec* previous = ImgSetTransparency(image, const_cast<MaskRec*>(record));
  const ColorRec level = ClrPlain(CLR_GRAY, value, 0, 0, 0);
  ok = ok && ImgPaintBox(ctx, image, x, y, w, h, &level);
  ImgSetTransparency(image, previous);
  // The rect goes back after the record, and both are restored even when a paint failed.
  if (previous) ImgSetTransparencyRect(nullptr, image, &previousRect);
  CtxFree(ctx);
  return ok;
}

ImageHeader* ImgFromMaskRec(const MaskRec* record, int value) {
  if (!record) return nullptr;
  ImageHeader* image =
      ImgCreate(IMG_MASK8, record->width, record->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!image) return nullptr;
  if (!ImgStampMaskRec(image, record, 0, 0, record->width, record->height, value, 1)) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}
