/*
 * Makes a brush by drawing its shape into a 1-bit square, turning that if asked, and converting
 * the result to the transparency record of a new image. ImgStrokeBrushCreate either runs this
 * rendering or wraps a copy of the caller's record; both ways end in ShapeImage.
 */
#include "raster/stroke_brush.h"

#include <cmath>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/image_box.h"
#include "raster/transforms/rotate.h"

namespace {

// k: the aspect is the shape's height in percent of its width.
constexpr double kAspectScale = 0.01;

// A four-channel image of the size whose transparency record is `shape` (taken over); null,
// with the shape freed, on failure.
ImageHeader* ShapeImage(int32_t width, int32_t height, MaskRec* shape) {
  ImageHeader* image =
      shape ? ImgCreate(IMG_CMYK32, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr)
            : nullptr;
  if (!image) {
    MaskRecFree(shape);
    return nullptr;
  }
  ImgSetTransparency(image, shape);
  return image;
}

}  // namespace

int ImgStrokeBrushRender(StrokeBrush* brush) {
  if (!brush || brush->size < 1) return 0;
  // The record is freed and detached separately from the image, and the pointer is cleared so that
  // a later failure leaves no freed image in the brush.
  if (brush->image) {
    MaskRecFree(ImgGetTransparency(brush->image));
    ImgSetTransparency(brush->image, nullptr);
    ImgFree(brush->image);
    brush->image = nullptr;
  }
  const int32_t size = brush->size;
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  ImageHeader* bits = ImgCreate(IMG_BITS1, size, size, 0, 0, IMG_STORE_TILES, &clear, nullptr);
  DrawContext* ctx = CtxCreate();
  const ColorRec set = ClrPlain(CLR_BW, 1, 0, 0, 0);
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &set, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  int ok = bits && ctx && fill;
  // CtxSetFill hands back the context's former fill, which is freed here; without a context the
  // new fill has no holder and is freed itself.
  if (ctx && fill) ImgFillFree(CtxSetFill(ctx, fill));
  else ImgFillFree(fill);
  // Size 10 at aspect 25 gives 2.5 and so 3 rows; at 50 the 1e-9 keeps 5 from rounding up to 6
  // should the product land a hair high. A height of 0 or less draws nothing.
  const int32_t h =
      int32_t(std::ceil(double(size) * brush->aspect * kAspectScale - 1e-9));
  if (ok && h > 0) {
    if (brush->shape == BRUSH_ELLIPSE) {
      ctx->currentPoint = {size / 2, size / 2};
      ok = ImgFillEllipse(ctx, bits, size, h);
    } else if (brush->shape == BRUSH_RECTANGLE) {
      ok = ImgFillImageBox(ctx, bits, 0, (size - h) / 2, size, h);
    }
  }
  if (ok && brush->rotation != 0) {
    // Turned: the shape grows to the turned bounds.
    ImageHeader* turned = ImgRotate(ctx, bits, brush->rotation, 0);
    ImgFree(bits);
    bits = turned;
    ok = bits != nullptr;
  }
  if (ok) {
    // Takes the size from `bits`, since a turned shape can be larger than the brush's size.
    brush->image = ShapeImage(bits->width, bits->height, MaskRecFromBitImage(bits));
    ok = brush->image != nullptr;
  }
  CtxFree(ctx);
  ImgFree(bits);
  return ok;
}

StrokeBrush* ImgStrokeBrushCreate(int32_t size, int32_t shape, int32_t aspect, int32_t rotation,
                                  const MaskRec* record, int32_t userValue,
                                  StrokeBrushCallback callback) {
  // Narrowed before the test, so 40000 turns into -25536 and is refused.
  const int16_t size16 = int16_t(size);
  if (size16 < 1) return nullptr;
  auto* brush = static_cast<StrokeBrush*>(MemAlloc(sizeof(StrokeBrush)));
  if (!brush) return nullptr;
  *brush = {};
  brush->size = size16;
  brush->shape = int16_t(shape);
  brush->aspect = int16_t(aspect);
  brush->rotation = int16_t(rotation);
  brush->userValue = userValue;
  brush->callback = callback;
  const bool made = brush->shape == BRUSH_MASK && record
                        ? (brush->image = ShapeImage(record->width, record->height,
                                                     MaskRecCopy(record))) != nullptr
                        : ImgStrokeBrushRender(brush) != 0;
  // Neither path leaves an image behind when it fails, so only the brush itself is freed.
  if (!made) {
    MemFree(brush);
    return nullptr;
  }
  return brush;
}
