// One-pixel lines in the drawing context's fore colour between device points, by the context's
// quality: the segment stroker (quality 0), the antialiased line (1) or the coverage line at
// 1/256 pixel (2). The context's current point is where the next line starts.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// Makes p1 the current point and draws to p2 with ImgLineTo; its result.
int ImgDrawLine(DrawContext* ctx, ImageHeader* image, const POINT* p1, const POINT* p2);

// Draws from the current point to the device point, both ends painted; on success the point
// becomes the current point. 0 without context, image with pixels or point, when memory runs out
// or the drawing fails.
int ImgLineTo(DrawContext* ctx, ImageHeader* image, const POINT* point);

// Draws the n - 1 segments of the device points, each shared point painted once (the last
// point's own pixel is left out except in quality 2); point 0 becomes the current point first.
// 0 for n < 2, without context or image with pixels, and at the first segment that fails.
int ImgDrawPolyline(DrawContext* ctx, ImageHeader* image, const POINT* points, int n);
