// The axis-aligned image transform: a geometric transform that only scales, mirrors and moves
// an image is done by one scaled composite and mirrors in place, without resampling through the
// full matrix. The transform worker takes this path whenever both shear terms are zero.
#pragma once

#include "geometry/matrix.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Maps the source rect of `src` by the matrix (applied to points relative to the source rect's
// left and bottom) into `dst`, within the destination clip rect: the source area that lands in
// the clip is composited (merge mode 0, no masks) onto the destination pixels it covers there
// (whole scaled pixels where the source rect ends, cut at the clip), then mirrored left to
// right when m0 < 0 and flipped top to bottom when m4 < 0, each step one part of the
// context's progress. 1 on success (also when nothing of the source lands in the clip); 0 when
// a shear term is not zero or a scale term is (nothing is touched), or when the composite or a
// mirror fails.
int ImgTransformAxisAligned(DrawContext* ctx, ImageHeader* src, ImageHeader* dst,
                            const RectL* dstClip, const RectL* srcRect, const Matrix2D* matrix);
