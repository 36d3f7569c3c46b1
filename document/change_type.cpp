/*
 * Makes a new image of another pixel type and has ImgConvert fill it, with one drawing context
 * serving every step and a single failure path that frees what was made so far.
 */
#include "document/change_type.h"

#include "foundation/report.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/image.h"

namespace {

// Gets only what this conversion made, never the caller's image, and answers null so that the
// caller can return its result directly.
ImageHeader* Fail(DrawContext* ctx, ImageHeader* made, ImageHeader* grey) {
  CtxFree(ctx);
  ImgFree(made);
  ImgFree(grey);
  ReportNoMemoryAt(__FILE__, __LINE__);
  return nullptr;
}

}  // namespace

ImageHeader* ImgChangeType(ImageHeader* image, int32_t type, int32_t ditherMode, PaletteRec* palette) {
  // Paletted to paletted still goes through, since the palette given may differ from the image's
  // own.
  if (image == nullptr || (image->type == type && type != IMG_PALETTED)) return nullptr;
  DrawContext* ctx = CtxCreate();
  if (ctx == nullptr) return Fail(nullptr, nullptr, nullptr);
  const int32_t w = image->width, h = image->height;
  // CMYK goes to one bit through grey.
  ImageHeader* grey = nullptr;
  ImageHeader* source = image;
  if (image->type == IMG_CMYK32 && type == IMG_BITS1) {
    grey = ImgCreate(IMG_GRAY8, w, h, 0, 0, 1, nullptr, nullptr);
    if (grey == nullptr || !ImgConvert(ctx, grey, 0, 0, image, 0, 0, w, h)) return Fail(ctx, nullptr, grey);
    source = grey;
  }
  ImageHeader* made = nullptr;
  if (type == IMG_PALETTED) {
    CtxSetDitherMode(ctx, ditherMode);
    made = ImgCreatePaletted(palette, w, h, 8, 1, 0, 0, 1, nullptr, nullptr);
  } else {
    made = ImgCreate(type, w, h, 0, 0, 1, nullptr, nullptr);
  }
  if (made == nullptr || !ImgConvert(ctx, made, 0, 0, source, 0, 0, w, h)) return Fail(ctx, made, grey);
  CtxFree(ctx);
  ImgFree(grey);
  return made;
}
