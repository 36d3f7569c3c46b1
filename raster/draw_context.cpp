/*
 * Creates and frees a drawing context and gives the rest of the program its setters and getters
 * for colours, merge mode, opacity, scale, origins, fill and nib. Setters store the new value and
 * hand back the old one, by return value or through a pointer, so a caller can change a setting
 * for one operation and then restore it. A null context is accepted throughout and gets a fixed
 * answer or no action. Objects attached by pointer at the end are freed with the context.
 */
#include "raster/draw_context.h"

#include "foundation/memory/memory.h"
#include "raster/fill.h"
#include "raster/kernels/merge_codes.h"
#include "raster/nib_rec.h"
#include "raster/stroke_brush_rec.h"
#include "raster/view_map.h"

namespace {

constexpr ColorRec kBackColor = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {200, 0, 0, 0}};
constexpr ColorRec kForeColor = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 255, 255, 0}};
constexpr ColorRec kGreen = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 255, 0, 0}};
constexpr ColorRec kBlack = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};

// The old value is saved first, so a null colour makes this a pure read. `previous` must not be
// the same object as `color`: the save would overwrite the new colour before it is read.
void SetColor(ColorRec* previous, ColorRec* slot, const ColorRec* color) {
  if (previous) *previous = *slot;
  if (color) *slot = *color;
}

void SetPoint(POINT* previous, POINT* slot, const POINT* point) {
  if (previous) *previous = *slot;
  *slot = *point;
}

}  // namespace

DrawContext* CtxCreate() {
  auto* ctx = static_cast<DrawContext*>(MemCalloc(1, sizeof(DrawContext)));
  if (!ctx) return nullptr;
  CtxSetScale(ctx, 1, 1, 1, 1);
  ctx->backColor = kBackColor;
  ctx->foreColor = kForeColor;
  CtxSetMergeMode(ctx, MERGE_NORMAL);
  CtxSetOpacity(ctx, 255);
  ctx->fill = ImgFillCreate(FILL_NONE, 1, 1, &kGreen, nullptr, &kBlack, &kBlack, 0, 0, 0, 0,
                            nullptr, nullptr, 0);
  // Nothing else is attached yet, so releasing the block alone undoes the creation.
  if (!ctx->fill) {
    MemFree(ctx);
    return nullptr;
  }
  ctx->resampleMode = CTX_RESAMPLE_POINT;
  ctx->ditherMode = 3;
  ctx->maskImageFlag = 1;
  return ctx;
}

// Takes down whichever nib, stroke brush and fill are attached at this moment, so a caller must
// not free those itself or attach one object to two contexts. A null context counts as success.
int CtxFree(DrawContext* ctx) {
  if (!ctx) return 1;
  ImgNibFree(ctx->nib);
  ImgStrokeBrushFree(ctx->strokeBrush);
  ImgFillFree(ctx->fill);
  MemFree(ctx);
  return 1;
}

// The replaced nib is not freed but passes to the caller, who must put it back or free it.
NibRec* CtxSetNib(DrawContext* ctx, NibRec* nib) {
  if (!ctx) return nullptr;
  NibRec* previous = ctx->nib;
  ctx->nib = nib;
  return previous;
}

NibRec* CtxGetNib(const DrawContext* ctx) { return ctx ? ctx->nib : nullptr; }

void CtxSetBackColor(ColorRec* previous, DrawContext* ctx, const ColorRec* color) {
  if (!ctx) {
    // Without a context the colour asked for is reported as the previous one, so `previous` is
    // still filled when a colour is given.
    if (previous && color) *previous = *color;
    return;
  }
  SetColor(previous, &ctx->backColor, color);
}

void CtxSetForeColor(ColorRec* previous, DrawContext* ctx, const ColorRec* color) {
  if (!ctx) {
    if (previous && color) *previous = *color;
    return;
  }
  SetColor(previous, &ctx->foreColor, color);
}

// With a null context `out` keeps what it held, so callers should set it beforehand.
void CtxGetBackColor(ColorRec* out, const DrawContext* ctx) {
  if (ctx) *out = ctx->backColor;
}

void CtxGetForeColor(ColorRec* out, const DrawContext* ctx) {
  if (ctx) *out = ctx->foreColor;
}

// Transparency is kept only as its complement, sharing one field with the opacity calls: level 55
// stores opacity 200, and the next call here returns 55.
int CtxSetTransparency(DrawContext* ctx, uint8_t level) {
  if (!ctx) return 0;
  const int previous = 255 - ctx->opacity;
  ctx->opacity = static_cast<uint8_t>(255 - level);
  return previous;
}

int CtxGetTransparency(const DrawContext* ctx) { return ctx ? 255 - ctx->opacity : 0; }

int CtxSetOpacity(DrawContext* ctx, uint8_t opacity) {
  if (!ctx) return 255;
  const int previous = ctx->opacity;
  ctx->opacity = opacity;
  return previous;
}

int CtxGetOpacity(const DrawContext* ctx) { return ctx ? ctx->opacity : 255; }

int CtxSetMergeMode(DrawContext* ctx, int32_t mode) {
  if (!ctx) return MERGE_CODES;
  const int previous = ctx->mergeMode;
  // Only the low 16 bits are kept, so 0x12345 is stored as 0x2345.
  ctx->mergeMode = mode & 0xFFFF;
  return previous;
}

int CtxGetMergeMode(const DrawContext* ctx) { return ctx ? ctx->mergeMode : MERGE_CODES; }

// The extents are stored even when a ratio turns out unusable; the result is 1 only if both axes
// have a usable one. Ratios are derived here, so writing the extents directly would leave them
// stale.
int CtxSetScale(DrawContext* ctx, int32_t deviceX, int32_t deviceY, int32_t imageX,
                int32_t imageY) {
  if (!ctx) return 0;
  ctx->deviceExtentX = deviceX;
  ctx->deviceExtentY = deviceY;
  ctx->imageExtentX = imageX;
  ctx->imageExtentY = imageY;
  ctx->ratioKindX = CtxRatioKind(deviceX, imageX, &ctx->devicePerImageX, &ctx->imagePerDeviceX);
  ctx->ratioKindY = CtxRatioKind(deviceY, imageY, &ctx->devicePerImageY, &ctx->imagePerDeviceY);
  return ctx->ratioKindX != CTX_RATIO_NONE && ctx->ratioKindY != CTX_RATIO_NONE;
}

void CtxGetScale(const DrawContext* ctx, int32_t* deviceX, int32_t* deviceY, int32_t* imageX,
                 int32_t* imageY) {
  if (!ctx) return;
  *deviceX = ctx->deviceExtentX;
  *deviceY = ctx->deviceExtentY;
  *imageX = ctx->imageExtentX;
  *imageY = ctx->imageExtentY;
}

int CtxSetResampleMode(DrawContext* ctx, int32_t mode) {
  if (!ctx) return 0;
  const int previous = ctx->resampleMode;
  ctx->resampleMode = mode;
  return previous;
}

int CtxGetResampleMode(const DrawContext* ctx) { return ctx ? ctx->resampleMode : 0; }

// Ownership moves as with the nib: the old fill goes to the caller, the new one is freed with the
// context.
FillRec* CtxSetFill(DrawContext* ctx, FillRec* fill) {
  if (!ctx) return nullptr;
  FillRec* previous = ctx->fill;
  ctx->fill = fill;
  return previous;
}

FillRec* CtxGetFill(const DrawContext* ctx) { return ctx ? ctx->fill : nullptr; }

// Unlike the colour setters, a null origin does not read the old value: `previous` stays
// unwritten.
void CtxSetDeviceOrigin(POINT* previous, DrawContext* ctx, const POINT* origin) {
  if (ctx && origin) SetPoint(previous, &ctx->deviceOrigin, origin);
}

void CtxGetDeviceOrigin(POINT* out, const DrawContext* ctx) {
  if (ctx) *out = ctx->deviceOrigin;
}

void CtxSetImageOrigin(POINT* previous, DrawContext* ctx, const POINT* origin) {
  if (ctx && origin) SetPoint(previous, &ctx->imageOrigin, origin);
}

void CtxGetImageOrigin(POINT* out, const DrawContext* ctx) {
  if (ctx) *out = ctx->imageOrigin;
}

// The point is converted with the context as it stands now and kept in image coordinates; later
// changes of scale or origin do not adjust it.
int CtxSetCurrentPoint(DrawContext* ctx, const POINT* devicePoint) {
  if (!ctx || !devicePoint) return 0;
  CtxDeviceToImage(&ctx->currentPoint, ctx, devicePoint);
  return 1;
}

int CtxSetDitherMode(DrawContext* ctx, int32_t mode) {
  if (!ctx) return -1;
  const int previous = ctx->ditherMode;
  ctx->ditherMode = mode;
  return previous;
}

int CtxCopyView(DrawContext* dst, const DrawContext* src) {
  if (!dst || !src) return 0;
  // Going through the setter rebuilds the ratios of `dst`; its result is dropped, so the copy
  // answers 1 even for an unusable scale. The current point is not copied.
  CtxSetScale(dst, src->deviceExtentX, src->deviceExtentY, src->imageExtentX, src->imageExtentY);
  dst->deviceOrigin = src->deviceOrigin;
  dst->imageOrigin = src->imageOrigin;
  return 1;
}
