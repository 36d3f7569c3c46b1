/*
 * Switches a context between whole-pixel and 1/256-pixel mapping by rewriting its scale and
 * origins, with the previous view kept in a record of the caller's.
 */
#include "raster/shapes/subpixel_view.h"

#include <cstdint>
#include <limits>

#include "raster/draw_context.h"

namespace {

// The largest value that fits is 8388607, giving 2147483392; 8388608 is refused.
bool Times256(int32_t v, int32_t* out) {
  const int64_t p = int64_t{v} * 256;
  if (p < std::numeric_limits<int32_t>::min() || p > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  *out = int32_t(p);
  return true;
}

void SetView(DrawContext* ctx, int32_t deviceExtent, int32_t imageExtent) {
  CtxSetScale(ctx, deviceExtent, deviceExtent, imageExtent, imageExtent);
  const POINT zero = {0, 0};
  CtxSetDeviceOrigin(nullptr, ctx, &zero);
  CtxSetImageOrigin(nullptr, ctx, &zero);
}

}  // namespace

int CtxBeginSubpixelView(DrawContext* saved, DrawContext* ctx) {
  if (!saved || !ctx) return 0;
  *saved = {};
  int32_t ix, iy;
  POINT origin;
  // All four products are tested before the context is touched, so a refusal leaves its view
  // whole.
  if (!Times256(ctx->imageExtentX, &ix) || !Times256(ctx->imageExtentY, &iy) ||
      !Times256(ctx->imageOrigin.x, &origin.x) || !Times256(ctx->imageOrigin.y, &origin.y)) {
    return 0;
  }
  CtxCopyView(saved, ctx);
  // With origins at 0, a 1:1 view now maps device 3 to 768.
  CtxSetScale(ctx, ctx->deviceExtentX, ctx->deviceExtentY, ix, iy);
  CtxSetImageOrigin(nullptr, ctx, &origin);
  return 1;
}

void CtxSetWholePixelView(DrawContext* ctx) { SetView(ctx, 256, 1); }

void CtxSetIdentityView(DrawContext* ctx) { SetView(ctx, 1, 1); }

void CtxEndSubpixelView(DrawContext* ctx, const DrawContext* saved) { CtxCopyView(ctx, saved); }
