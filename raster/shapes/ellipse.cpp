#include "raster/shapes/ellipse.h"

#include <cstdlib>

#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/painting/paint_region.h"
#include "raster/progress.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/image_box.h"
#include "raster/shapes/stamps.h"
#include "raster/view_map.h"

namespace {

bool Ready(const DrawContext* ctx, const ImageHeader* image) {
  return ctx && image && image->tileRows;
}

bool Antialiased(const DrawContext* ctx) { return ctx->qualityMode != QUALITY_PLAIN; }

// The coverage route of antialiased shapes: while it lives the context draws plain, under merge
// code 0 at full opacity, with a uniform fill of grey 255, into an 8-bit mask of the shape's
// bounds cleared to 0, under a progress sub-range of `parts` parts; Paint puts the context back
// and paints its own fill through the mask. The context is put back and the sub-range popped
// on every path.
class CoverageMask {
 public:
  CoverageMask(DrawContext* ctx, int64_t width, int64_t height, uint32_t parts) : ctx_(ctx) {
    quality_ = ctx->qualityMode;
    mode_ = CtxSetMergeMode(ctx, 0);
    opacity_ = CtxSetOpacity(ctx, 255);
    ctx->qualityMode = QUALITY_PLAIN;
    const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    FillRec* gray = ImgFillCreate(FILL_UNIFORM, 0, 1, &full, nullptr, nullptr, nullptr, 0, 0, 0,
                                  0, nullptr, nullptr, CtxGetFill(ctx)->fillRule);
    if (gray) fill_ = CtxSetFill(ctx, gray);
    if (width <= INT32_MAX && height <= INT32_MAX) {
      mask_ = ImgCreate(IMG_MASK8, int32_t(width), int32_t(height), 0, 0, IMG_STORE_TILES,
                        nullptr, nullptr);
    }
    if (!gray || !mask_ || !ImgFillLevel(mask_, 0)) {
      ImgFree(mask_);
      mask_ = nullptr;
    }
    ImgProgressPush(&range_, ctx, 1, parts);
  }
  ~CoverageMask() {
    Restore();
    ImgProgressPop(&range_, ctx_);
    ImgFree(mask_);
  }
  CoverageMask(const CoverageMask&) = delete;
  CoverageMask& operator=(const CoverageMask&) = delete;

  ImageHeader* mask() const { return mask_; }
  ProgressRange* range() { return &range_; }
  // Grey 255 in the mask's form.
  ColorRec Full() const {
    const ColorRec full = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
    ColorRec out = full;
    ClrToPixelColor(&out, mask_, &full);
    return out;
  }
  ColorRec Empty() const {
    const ColorRec empty = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
    ColorRec out = empty;
    ClrToPixelColor(&out, mask_, &empty);
    return out;
  }

  // Puts the context back and paints its fill through the mask placed with its corner at
  // (left, bottom).
  int Paint(ImageHeader* image, int32_t left, int32_t bottom) {
    Restore();
    const FillRec* fill = CtxGetFill(ctx_);
    const int32_t w = mask_->width, h = mask_->height;
    if (fill->kind == FILL_UNIFORM) {
      const ColorRec color = ShapeFillColor(ctx_, image);
      return ImgPaintColorMasked(ctx_, image, left, bottom, w, h, mask_, 0, 0, &color);
    }
    const POINT corner = {left, bottom};
    const RectL size = {0, h - 1, w - 1, 0};
    return ImgFillThroughMasks(ctx_, image, nullptr, mask_, &corner, &size);
  }

 private:
  void Restore() {
    if (restored_) return;
    restored_ = true;
    ctx_->qualityMode = quality_;
    CtxSetMergeMode(ctx_, mode_);
    CtxSetOpacity(ctx_, uint8_t(opacity_));
    if (fill_) ImgFillFree(CtxSetFill(ctx_, fill_));
  }

  DrawContext* ctx_;
  int32_t quality_;
  int mode_;
  int opacity_;
  FillRec* fill_ = nullptr;
  ImageHeader* mask_ = nullptr;
  ProgressRange range_ = {};
  bool restored_ = false;
};

// An ellipse under 3 pixels on an axis: its W x H box about the centre, by the fill's kind.
int SmallEllipse(DrawContext* ctx, ImageHeader* image, int64_t W, int64_t H) {
  const POINT& c = ctx->currentPoint;
  return ImgFillImageBox(ctx, image, c.x - W / 2, c.y - H / 2, W, H);
}

}  // namespace

int ImgFillEllipse(DrawContext* ctx, ImageHeader* image, int32_t width, int32_t height) {
  if (!Ready(ctx, image)) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill) return 1;
  const int64_t W = std::llabs(int64_t{CtxLenToImageX(ctx, width)});
  const int64_t H = std::llabs(int64_t{CtxLenToImageY(ctx, height)});
  if (W > INT32_MAX - 2 || H > INT32_MAX - 2) return 0;
  if (W < 3 || H < 3) return SmallEllipse(ctx, image, W, H);
  const int32_t w = int32_t(W), h = int32_t(H);
  const int32_t cx = ctx->currentPoint.x, cy = ctx->currentPoint.y;
  const uint32_t kind = fill->kind;
  if (kind == FILL_NONE) {
    const ColorRec fore = ShapeForeColor(ctx, image);
    return Antialiased(ctx) ? ImgEllipseRingAA(ctx, image, w, h, &fore, cx, cy)
                            : ImgEllipseDab(ctx, image, w, h, &fore, cx, cy);
  }
  if (kind == FILL_UNIFORM) {
    // One colour needs no mask: every pixel of the antialiased ellipse is painted once, the
    // boundary at its coverage times the opacity, as painting through its coverage would.
    const ColorRec color = ShapeFillColor(ctx, image);
    return Antialiased(ctx) ? ImgEllipseAA(ctx, image, w, h, &color, cx, cy)
                            : ImgEllipseSpans(ctx, image, w, h, &color, cx, cy);
  }
  if (!Antialiased(ctx)) return ImgEllipseGraded(ctx, image, w, h, cx, cy);
  CoverageMask cover(ctx, W + 1, H + 1, 2);
  if (!cover.mask()) return 0;
  const ColorRec full = cover.Full();
  if (!ImgEllipseAA(ctx, cover.mask(), w, h, &full, w / 2, h / 2)) return 0;
  ImgProgressLastPart(cover.range());
  return cover.Paint(image, int32_t(cx - W / 2), int32_t(cy - H / 2));
}

int ImgDrawEllipseOutline(DrawContext* ctx, ImageHeader* image, int32_t width, int32_t height,
                          const ColorRec* color, int32_t pen) {
  if (!Ready(ctx, image) || !color) return 0;
  const int64_t W = std::llabs(int64_t{CtxLenToImageX(ctx, width)});
  const int64_t H = std::llabs(int64_t{CtxLenToImageY(ctx, height)});
  if (W == 0 || H == 0) return 0;
  if (pen <= 0) return 1;
  if (W > INT32_MAX / 2 || H > INT32_MAX / 2 || pen > INT32_MAX / 4) return 0;
  if (W < 3 || H < 3) return SmallEllipse(ctx, image, W, H);
  const int32_t w = int32_t(W), h = int32_t(H);
  const int32_t cx = ctx->currentPoint.x, cy = ctx->currentPoint.y;
  ColorRec own = *color;
  ClrToPixelColor(&own, image, color);
  if (pen == 1) {
    return Antialiased(ctx) ? ImgEllipseRingAA(ctx, image, w, h, &own, cx, cy)
                            : ImgEllipseDab(ctx, image, w, h, &own, cx, cy);
  }
  const bool hollow = 2 * int64_t{pen} < W && 2 * int64_t{pen} < H;
  if (!Antialiased(ctx)) {
    return hollow ? ImgEllipseRing(ctx, image, w - pen - 1, h - pen, pen, cx - 1, cy, &own)
                  : ImgEllipseSpans(ctx, image, w, h, &own, cx, cy);
  }
  // The outer ellipse grown by the pen, with the inner one carved out of its coverage; the
  // pen's colour is painted through it as a uniform fill.
  const int64_t outerW = W + pen, outerH = H + pen;
  const ColorRec stops[1] = {*color};
  FillRec* penFill = ImgFillCreate(FILL_UNIFORM, 0, 1, stops, nullptr, nullptr, nullptr, 0, 0, 0,
                                   0, nullptr, nullptr, 0);
  if (!penFill) return 0;
  FillRec* callerFill = CtxSetFill(ctx, penFill);
  int ok;
  {
    CoverageMask cover(ctx, outerW + 1, outerH + 1, 3);
    ok = cover.mask() != nullptr;
    const int32_t mx = int32_t(outerW / 2), my = int32_t(outerH / 2);
    const ColorRec full = cover.Full(), empty = ok ? cover.Empty() : full;
    ok = ok && ImgEllipseAA(ctx, cover.mask(), int32_t(outerW), int32_t(outerH), &full, mx, my);
    if (ok && hollow) {
      ImgProgressNextPart(cover.range(), 1);
      ok = ImgEllipseAA(ctx, cover.mask(), w - 2 * pen, h - 2 * pen, &empty, mx, my);
    } else if (ok) {
      ImgProgressNextPart(cover.range(), 1);
    }
    if (ok) {
      ImgProgressLastPart(cover.range());
      ok = cover.Paint(image, int32_t(cx - outerW / 2), int32_t(cy - outerH / 2));
    }
  }
  ImgFillFree(CtxSetFill(ctx, callerFill));
  return ok;
}

int ImgEllipseGraded(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H, int32_t cx,
                     int32_t cy) {
  if (!Ready(ctx, image) || W < 1 || H < 1) return 0;
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  ImageHeader* bits = ImgCreate(IMG_BITS1, W, H, 0, 0, IMG_STORE_TILES, &clear, nullptr);
  DrawContext* plain = CtxCreateWhiteFill(ctx);
  const int32_t hx = W / 2 > 1 ? W / 2 : 1, hy = H / 2 > 1 ? H / 2 : 1;
  int ok = bits && plain;
  if (ok) {
    plain->currentPoint = {hx, hy};
    ok = ImgFillEllipse(plain, bits, W, H);
  }
  if (ok) {
    const POINT corner = {cx - hx, cy - hy};
    const RectL size = {0, H - 1, W - 1, 0};
    ok = ImgFillThroughImage(ctx, image, bits, &corner, &size);
  }
  CtxFree(plain);
  ImgFree(bits);
  return ok;
}
