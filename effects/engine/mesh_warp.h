// The mesh warp: the area moved so that a grid of control points (the source mesh) lands on a
// second grid (the destination mesh), in two separable passes along rows and then along
// columns, each resampling every line through a coordinate map made of cubic splines; and the
// line resampler it stands on. Runs on the worker pool; nothing it returns needs freeing.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"

struct ImageHeader;

// Nodes of a mesh row lie this many floats apart: at most 11 x 11 nodes.
inline constexpr int32_t FX_MESH_STRIDE = 11;

// Warps the `width` x `height` area at (sx, sy) of the source into the same-size area at
// (dx, dy) of the destination; each mesh holds node (row j, column k) at j x 11 + k. With masks
// on both images their masks are warped after the image, each run half the progress; a source
// mask that stops short of the area counts as 0 beyond its edge. The source image is left
// holding the first pass's result. 0, 1 cancelled, -108 out of memory,
// -9987 when a spline cannot be built (fewer than three nodes either way, outer nodes that miss
// the area's first or last row or column, two nodes at one place) or a line cannot be
// resampled: every spline is built before any pixel moves.
int FxWarpMesh(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx,
               int32_t sy, int32_t width, int32_t height, FxProgress* progress,
               int32_t meshColumns, int32_t meshRows, const float* srcX, const float* srcY,
               const float* dstX, const float* dstY);
// The two passes on one pair of images; results as FxWarpMesh.
int FxWarpMeshPass(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx,
                   int32_t sy, int32_t width, int32_t height, FxProgress* progress,
                   int32_t meshColumns, int32_t meshRows, const float* srcX, const float* srcY,
                   const float* dstX, const float* dstY);

// Resamples one row (direction 1) or column (direction 0) of `length` pixels from the source
// at (sx, sy) into the destination at (dx, dy). `map` gives, for every source position along
// the line, its destination position. Destination pixel d takes the source at u where the
// piecewise-linear map through the entries reaches d (where it folds, the first interval that
// holds d); u to the nearest 1/256 mixes the pixel at its whole part with the next one, with
// weights out of 256 (and a rounded sum). Pixels below or above every entry take the source at the
// first least or greatest entry, so that a map a fraction short of the line's ends leaves no
// pixel as it was; a map with a not-a-number entry leaves the pixels it does not reach as they
// are. Non-zero when done, 0 when a read, a write or memory fails.
int FxResampleLine(const float* map, ImageHeader* src, int32_t sx, int32_t sy, ImageHeader* dst,
                   int32_t dx, int32_t dy, int32_t length, int32_t direction);
// The same on pixels in memory: `length` pixels of `bpp` bytes, `step` bytes apart on both
// sides; `reached` holds `length` bytes of work.
void FxResampleSpan(const float* map, const uint8_t* in, uint8_t* out, int32_t length,
                    int32_t bpp, int32_t step, uint8_t* reached);
