/*
 * Converts points, rectangles, boxes and lengths between device units and image pixels, one axis
 * at a time. A pair of extents is reduced to a kind, which carries the signs, and two positive
 * ratios; the mappings read these and the two origins from the context. Offsets are worked out in
 * 64 bits or in double and saturated to 32 bits at the end. With a null context coordinates and
 * lengths pass through unchanged, except that the point array forms refuse it.
 */
#include "raster/view_map.h"

#include <algorithm>
#include <cmath>

#include "raster/draw_context.h"

namespace {

// Where a device unit or image pixel is sampled: its centre.
constexpr double kSampleOffset = 0.5;

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// floor(v), held to a range that any sum with a 32-bit origin still fits.
int64_t Floor(double v) {
  // A NaN would pass through the clamp, and converting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(std::floor(v), -0x1p40, 0x1p40));
}

// One axis of a point mapping: `s` in the source space, whose origin is `from`, into the target
// space, whose origin is `to`, with the ratio r of target units per source unit. A negative
// source extent negates the difference before scaling, a negative target extent the result
// after flooring.
int32_t MapAxis(int32_t kind, double r, bool toDevice, int32_t s, int32_t from, int32_t to) {
  // The kind names the device extent's sign first, so one kind serves both directions and toDevice
  // tells which side is negative. Under POS_POS with r = 2, offset 3 gives floor(3.5 * 2) = 7, and
  // with r = 0.5 offset 7 returns floor(7.5 * 0.5) = 3. Under POS_NEG, offset -3 reaches 7 through
  // back() and returns through -ahead().
  const int64_t diff = int64_t{s} - from;
  auto ahead = [&] { return Floor((static_cast<double>(diff) + kSampleOffset) * r); };
  auto back = [&] { return Floor((kSampleOffset - static_cast<double>(diff)) * r); };
  int64_t m = 0;
  switch (kind) {
    case CTX_RATIO_SAME:
      m = diff;
      break;
    case CTX_RATIO_OPPOSITE:
      m = -diff;
      break;
    case CTX_RATIO_POS_POS:
      m = ahead();
      break;
    case CTX_RATIO_POS_NEG:  // the image extent is the negative one
      m = toDevice ? back() : -ahead();
      break;
    case CTX_RATIO_NEG_POS:  // the device extent is the negative one
      m = toDevice ? -ahead() : back();
      break;
    case CTX_RATIO_NEG_NEG:
      m = -back();
      break;
    // A zero extent leaves m at 0, so every coordinate lands on the target origin.
    default:
      break;
  }
  return Saturate(to + m);
}

void ToImage(POINT* out, const DrawContext* ctx, int32_t x, int32_t y) {
  if (!ctx) {
    *out = {x, y};
    return;
  }
  *out = {MapAxis(ctx->ratioKindX, ctx->imagePerDeviceX, false, x, ctx->deviceOrigin.x,
                  ctx->imageOrigin.x),
          MapAxis(ctx->ratioKindY, ctx->imagePerDeviceY, false, y, ctx->deviceOrigin.y,
                  ctx->imageOrigin.y)};
}

void ToDevice(POINT* out, const DrawContext* ctx, int32_t x, int32_t y) {
  if (!ctx) {
    *out = {x, y};
    return;
  }
  *out = {MapAxis(ctx->ratioKindX, ctx->devicePerImageX, true, x, ctx->imageOrigin.x,
                  ctx->deviceOrigin.x),
          MapAxis(ctx->ratioKindY, ctx->devicePerImageY, true, y, ctx->imageOrigin.y,
                  ctx->deviceOrigin.y)};
}

using MapFn = void (*)(POINT*, const DrawContext*, int32_t, int32_t);

// The two corners are mapped and stored without sorting, so a mirrored axis can give x0 greater
// than x1.
void MapCorners(RectL* out, const DrawContext* ctx, const RectL* in, MapFn map) {
  POINT low, high;
  map(&low, ctx, in->x0, in->bottom);
  map(&high, ctx, in->x1, in->top);
  *out = {low.x, high.y, high.x, low.y};
}

// Only the magnitude is scaled: opposite extents return the length with its sign kept. Flooring
// goes downwards, so at r = 0.5 a length of 3 gives 1 and -3 gives -2.
int32_t ScaleLength(int32_t kind, double r, int32_t length) {
  if (kind == CTX_RATIO_NONE) return 0;
  if (kind == CTX_RATIO_SAME || kind == CTX_RATIO_OPPOSITE) return length;
  return Saturate(Floor(length * r));
}

}  // namespace

int CtxRatioKind(int32_t a, int32_t b, double* ratioAB, double* ratioBA) {
  int kind;
  double ab = 1.0, ba = 1.0;
  if (a == 0 || b == 0) {
    kind = CTX_RATIO_NONE;
  } else if (a == b) {
    kind = CTX_RATIO_SAME;
  } else if (int64_t{a} == -int64_t{b}) {
    // Compared in 64 bits because -INT32_MIN does not fit in 32.
    kind = CTX_RATIO_OPPOSITE;
  } else {
    kind = a > 0 ? (b > 0 ? CTX_RATIO_POS_POS : CTX_RATIO_POS_NEG)
                 : (b > 0 ? CTX_RATIO_NEG_POS : CTX_RATIO_NEG_NEG);
    // Dividing as doubles keeps the fraction: extents 3 and -2 give 1.5 and about 0.667, the sign
    // staying in the kind.
    ab = std::fabs(static_cast<double>(a) / b);
    ba = std::fabs(static_cast<double>(b) / a);
  }
  if (ratioAB) *ratioAB = ab;
  if (ratioBA) *ratioBA = ba;
  return kind;
}

// The coordinates are passed by value, so out may be the input point itself.
void CtxDeviceToImage(POINT* out, const DrawContext* ctx, const POINT* device) {
  ToImage(out, ctx, device->x, device->y);
}

void CtxImageToDevice(POINT* out, const DrawContext* ctx, const POINT* image) {
  ToDevice(out, ctx, image->x, image->y);
}

bool CtxDevicePointsToImage(POINT* out, const DrawContext* ctx, const POINT* device, int count) {
  if (!out || !ctx || !device || count <= 0) return false;
  for (int i = 0; i < count; ++i) ToImage(&out[i], ctx, device[i].x, device[i].y);
  return true;
}

bool CtxImagePointsToDevice(POINT* out, const DrawContext* ctx, const POINT* image, int count) {
  if (!out || !ctx || !image || count <= 0) return false;
  for (int i = 0; i < count; ++i) ToDevice(&out[i], ctx, image[i].x, image[i].y);
  return true;
}

void CtxDeviceRectToImage(RectL* out, const DrawContext* ctx, const RectL* device) {
  MapCorners(out, ctx, device, ToImage);
}

void CtxImageRectToDevice(RectL* out, const DrawContext* ctx, const RectL* image) {
  MapCorners(out, ctx, image, ToDevice);
}

void CtxDeviceBoxToImage(RectL* out, const DrawContext* ctx, int32_t x, int32_t y,
                         int32_t width, int32_t height) {
  POINT a, b;
  ToImage(&a, ctx, x, y);
  // The last unit inside the box is mapped, not the one past it: x = 10 with width 5 maps 10 and
  // 14.
  ToImage(&b, ctx, Saturate(int64_t{x} + width - 1), Saturate(int64_t{y} + height - 1));
  *out = {std::min(a.x, b.x), std::max(a.y, b.y), std::max(a.x, b.x), std::min(a.y, b.y)};
}

void CtxImageBoxToDevice(const DrawContext* ctx, int32_t* x, int32_t* y, int32_t* width,
                         int32_t* height, const RectL* image) {
  // Both mapped corners belong to the box, hence the + 1 on each extent: 4 and 9 give a width of
  // 6, in either order.
  POINT a, b;
  ToDevice(&a, ctx, image->x0, image->bottom);
  ToDevice(&b, ctx, image->x1, image->top);
  *x = std::min(a.x, b.x);
  *y = std::min(a.y, b.y);
  *width = Saturate(std::abs(int64_t{b.x} - a.x) + 1);
  *height = Saturate(std::abs(int64_t{b.y} - a.y) + 1);
}

// Takes inclusive pixel offsets from the image origin and gives the outer device units they cover,
// where the point mapping gives centres. With r = 2, offsets 0 to 3 cover 0 to floor(4 * 2 - 1) =
// 7 under POS_POS. Under POS_NEG they give 1 and -6: low follows a and high follows b, so a
// mirrored interval comes out reversed.
void CtxCoverInterval(int32_t kind, double r, int32_t* low, int32_t* high, int32_t a, int32_t b) {
  const double da = a, db = b;
  // The far edge of a run of whole pixels: one device unit short of the next pixel's start
  // when a pixel covers at least one unit.
  auto farEdge = [r](double edge) { return Floor(r >= 1 ? edge * r - 1 : edge * r); };
  int64_t lo, hi;
  switch (kind) {
    case CTX_RATIO_SAME:
      lo = a;
      hi = b;
      break;
    case CTX_RATIO_OPPOSITE:
      lo = -int64_t{a};
      hi = -int64_t{b};
      break;
    case CTX_RATIO_POS_POS:
      lo = Floor(da * r);
      hi = farEdge(db + 1);
      break;
    case CTX_RATIO_POS_NEG:
      lo = farEdge(1 - da);
      hi = Floor(-db * r);
      break;
    case CTX_RATIO_NEG_POS:
      lo = -Floor(da * r);
      hi = -farEdge(db + 1);
      break;
    case CTX_RATIO_NEG_NEG:
      lo = -farEdge(1 - da);
      hi = -Floor(-db * r);
      break;
    default:
      return;
  }
  *low = Saturate(lo);
  *high = Saturate(hi);
}

void CtxImageRectToDeviceCover(RectL* out, const DrawContext* ctx, const RectL* image) {
  if (!ctx) {
    *out = *image;
    return;
  }
  // The zeros matter when an extent is zero: the interval call then writes nothing, and the
  // rectangle collapses onto the device origin.
  int32_t x0 = 0, x1 = 0, bottom = 0, top = 0;
  CtxCoverInterval(ctx->ratioKindX, ctx->devicePerImageX, &x0, &x1,
                   Saturate(int64_t{image->x0} - ctx->imageOrigin.x),
                   Saturate(int64_t{image->x1} - ctx->imageOrigin.x));
  CtxCoverInterval(ctx->ratioKindY, ctx->devicePerImageY, &bottom, &top,
                   Saturate(int64_t{image->bottom} - ctx->imageOrigin.y),
                   Saturate(int64_t{image->top} - ctx->imageOrigin.y));
  *out = {Saturate(int64_t{x0} + ctx->deviceOrigin.x), Saturate(int64_t{top} + ctx->deviceOrigin.y),
          Saturate(int64_t{x1} + ctx->deviceOrigin.x),
          Saturate(int64_t{bottom} + ctx->deviceOrigin.y)};
}

int32_t CtxLenToDeviceX(const DrawContext* ctx, int32_t length) {
  return ctx ? ScaleLength(ctx->ratioKindX, ctx->devicePerImageX, length) : length;
}

int32_t CtxLenToDeviceY(const DrawContext* ctx, int32_t length) {
  return ctx ? ScaleLength(ctx->ratioKindY, ctx->devicePerImageY, length) : length;
}

int32_t CtxLenToImageX(const DrawContext* ctx, int32_t length) {
  return ctx ? ScaleLength(ctx->ratioKindX, ctx->imagePerDeviceX, length) : length;
}

int32_t CtxLenToImageY(const DrawContext* ctx, int32_t length) {
  return ctx ? ScaleLength(ctx->ratioKindY, ctx->imagePerDeviceY, length) : length;
}
