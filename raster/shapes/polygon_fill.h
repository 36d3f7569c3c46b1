// The raster engine's public polygon operations: fill one polygon or several as one region,
// draw a polygon's closed outline, and fill with a graded or image fill, from device points
// mapped through the drawing context. The context's fill kind picks what is painted (1 the
// outline in the fore colour, 2 the first stop's colour, 3..9 the fill itself) and its quality
// how (quality 2 maps points to 1/256 pixel, antialiased graded fills paint through a coverage
// mask). A polygon whose last point repeats its first drops the repeat. The context's view,
// merge code, fill and opacity are what they were when a call returns.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// Maps n device points to the image: 1 when the first device point equals the last, else 0;
// 0 with nothing mapped for a missing pointer or n <= 0.
int CtxDevicePolygonToImage(POINT* out, const DrawContext* ctx, const POINT* device, int32_t n);

// 1 when done, for n = 0 and without a fill (nothing painted); 0 without context or image with
// pixels, for n < 0, when memory runs out or the painting fails.
int ImgFillPolygon(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t n);

// `polygons` polygons of the counts' sizes, their points one after another, as one region.
// Quality 1 paints nothing (0); quality 2 paints outlines and uniform fills alone (other kinds
// 0). 1 when done and without a fill; 0 without context, image with pixels, points or counts,
// for counts below 1, when memory runs out or the painting fails.
int ImgFillPolyPolygon(DrawContext* ctx, ImageHeader* image, const POINT* points,
                       const int32_t* counts, int32_t polygons);

// The closed outline of n image points (and their 1/256 form for quality 2) in the fore colour,
// each vertex painted once in qualities 0 and 1; point 0 becomes the current point.
int ImgDrawPolygonEdges(DrawContext* ctx, ImageHeader* image, const POINT* points,
                        const POINT* points256, int32_t n);

// The context's fill painted inside the image points (one polygon, or `polygons` of the counts'
// sizes) through a 1-bit image of their bounds, the polygons rasterised into it without
// antialiasing.
int ImgFillPolygonGraded(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t total,
                         const int32_t* counts, int32_t polygons);

// The sum of n counts.
int64_t PolyCountSum(int32_t n, const int32_t* counts);
