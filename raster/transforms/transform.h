// The affine image transform: a rect of one image mapped into another image of the same pixel
// type through a matrix (scale, mirror, rotation and skew in one pass). The matrix maps source
// coordinates, measured from the source rect's left column and bottom row, to destination
// pixels. Matrices without rotation or skew go to the axis-aligned transform; the others are
// resampled row by row through the kernels, nearest or smoothed, in bands of destination tile
// rows shared with the worker threads. Only destination pixels that the mapped source reaches
// (and the pixel beside each end of a row) are written; the bytes never depend on the thread
// count.
#pragma once
#include <cstdint>

#include "raster/rect.h"
#include "raster/transforms/xform_matrix.h"

struct DrawContext;
struct ImageHeader;

// The rows of the destination area that a mapped outline covers.
struct XformSpans {
  RectL area;      // the destination rect within the destination's clip rect
  int32_t lowest;  // the lowest and highest row touched; lowest > highest while none is
  int32_t highest;
  int32_t* pairs;  // per area row, from its bottom: lowest x, highest x (empty: x1 + 1, x0 - 1)
};

// The smoothed kernels with a context whose resampling mode is 2, else nearest. Fails (0) for a
// missing image, images of different types, or a destination rect that leaves the destination
// (nothing is touched); otherwise the answer of the path taken. No destination rect: the whole
// destination; no source rect: the whole source (a given one is not cut to the source).
int ImgTransformCore(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
                     const RectL* srcRect, double m0, double m1, double m2, double m3, double m4,
                     double m5);
// The same with the whole source.
int ImgTransform(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
                 double m0, double m1, double m2, double m3, double m4, double m5);

// The resampling path for any matrix: 1, or 0 with the destination untouched for a matrix
// whose determinant is below 1e-12 in size, a pixel type without a kernel or no memory; 0 also
// when the progress callback asks to stop or a tile cannot be locked, the rows done by then
// keeping their new pixels. Progress goes through the context's callback in 20 steps (or the
// share of a pushed sub-range) of the rows touched.
int ImgTransformResample(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
                         const RectL* srcRect, double m0, double m1, double m2, double m3,
                         double m4, double m5, int smooth);

// Adds the edge from a to b of a mapped outline to the rows it crosses inside the area.
void ImgXformClipEdge(XformSpans* spans, XformPoint a, XformPoint b);
