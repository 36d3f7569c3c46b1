// The inverse mapping of one piece of a four-corner mapping: building a piece's quad record,
// its per-row terms, the bilinear parameter of a destination point, the source point of a
// destination point, the orientation test and the smoothed kernels' 4 x 4 weight table. The
// integer terms are 64-bit and the solves double, so that quads of any size map as exact
// geometry says.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/transforms/warp_rec.h"

// Builds the quad over the four points: edge lines, cross and defaultParam.
void ImgWarpSetup(WarpQuad* quad, const POINT* p0, const POINT* p1, const POINT* p2,
                  const POINT* p3);

// The edge lines and the cross term.
void ImgQuadEdgeLines(WarpQuad* quad);

// The per-row terms for scan row y.
void ImgQuadRowUpdate(WarpQuad* quad, int64_t y);

// The parameter t of the line joining p0 + t (p3 - p0) and p1 + t (p2 - p1) through the point
// (whose row the row terms hold): 1, or 0 when it has none.
int ImgQuadSolveParam(const POINT* point, const WarpQuad* quad, double* t);

// The source point of a destination point, in quarter pixels truncated toward zero: 1, or 0
// when it has none.
int ImgQuadMapPoint(const WarpJob* job, const POINT* point, POINT* out);

// True when the closed polygon of n points has a negative signed area (its sum of
// previous.y * current.x - current.y * previous.x is above 0).
bool ImgQuadIsClockwise(const POINT* const* points, int n);

// Entry 4 i + j holds (4 - i)(4 - j), i (4 - j), j (4 - i), i j; 1.
int ImgBilinearWeights(uint8_t (*table)[4]);
