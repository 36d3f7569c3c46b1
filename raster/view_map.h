// Mapping between device units (window or view pixels) and image pixels through a drawing
// context's scale and origins, for points, rects, boxes and lengths, and the device pixels an
// image rect covers. Axes of ratio kinds 1 and 2 map with integer arithmetic only; the others
// sample at an offset of half a unit and floor. Without a context every mapping is 1:1.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;

// The ratio kind of an extent pair (CTX_RATIO_*); the absolute ratios a / b and b / a go out,
// both 1.0 for kinds 0 to 2.
int CtxRatioKind(int32_t a, int32_t b, double* ratioAB, double* ratioBA);

void CtxDeviceToImage(POINT* out, const DrawContext* ctx, const POINT* device);
void CtxImageToDevice(POINT* out, const DrawContext* ctx, const POINT* image);

// Maps count points; false when a pointer is null or count <= 0.
bool CtxDevicePointsToImage(POINT* out, const DrawContext* ctx, const POINT* device, int count);
bool CtxImagePointsToDevice(POINT* out, const DrawContext* ctx, const POINT* image, int count);

// Corners (x0, bottom) and (x1, top) mapped one by one into the same fields, not reordered.
void CtxDeviceRectToImage(RectL* out, const DrawContext* ctx, const RectL* device);
void CtxImageRectToDevice(RectL* out, const DrawContext* ctx, const RectL* image);

// Maps (x, y) and (x + width - 1, y + height - 1) and orders them into a rect.
void CtxDeviceBoxToImage(RectL* out, const DrawContext* ctx, int32_t x, int32_t y,
                         int32_t width, int32_t height);

// Maps (x0, bottom) and (x1, top): the smaller device coordinates and the spans.
void CtxImageBoxToDevice(const DrawContext* ctx, int32_t* x, int32_t* y, int32_t* width,
                         int32_t* height, const RectL* image);

// The device pixels the rect's whole image pixels cover.
void CtxImageRectToDeviceCover(RectL* out, const DrawContext* ctx, const RectL* image);

// The device interval covered by image pixels a..b (relative to the image origin) on an axis
// of the kind with device-per-image ratio r; kind 0 leaves low and high as they are.
void CtxCoverInterval(int32_t kind, double r, int32_t* low, int32_t* high, int32_t a, int32_t b);

// Lengths on one axis: 0 for kind 0, else floor(length x ratio), never negated.
int32_t CtxLenToDeviceX(const DrawContext* ctx, int32_t length);
int32_t CtxLenToDeviceY(const DrawContext* ctx, int32_t length);
int32_t CtxLenToImageX(const DrawContext* ctx, int32_t length);
int32_t CtxLenToImageY(const DrawContext* ctx, int32_t length);
