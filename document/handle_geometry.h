// The geometry of the selection handles: where the eight handles of a box lie, which handle a
// window point hits, the corner a rotation drag grabs, the signed angle between two drags and
// the arithmetic of scaling and skewing drags. Handle points are window points numbered
// clockwise from the upper-left corner (even numbers corners, odd numbers edge middles); the
// hit test reads the rotation centre after them as number 8.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;

inline constexpr int HANDLE_COUNT = 8;
inline constexpr int HANDLE_CENTRE = 8;  // the rotation centre, after the eight handles

// Hit-test modes: 1 the ring of rotating corners and skewing edges, 0 no centre, 2 and 3 the
// corners only; any other mode takes all nine.
inline constexpr int HANDLE_MODE_RING = 1;

// The eight handles of a window rect (top the upper edge): the corners and the edge middles at
// x0 + (x1 - x0 + 1) / 2 and top + (bottom - top + 1) / 2. 1.
int RectHandlePoints(POINT* points, const RectL* rect);
// 1 with the number of the handle (or 8, the centre, from points[8]) that the window point
// hits, else 0; see the modes above.
int HandleHitTest(const DrawContext* ctx, int mode, const POINT* points, const POINT* point,
                  int* handle);
// The corner a corner handle stands for: 0 (x0, top), 2 (x1, top), 4 (x1, bottom), 6 (x0,
// bottom); 0 for any other number.
int HandleCornerPoint(const RectL* rect, int handle, POINT* out);
// The signed angle from origin->a to origin->b in tenths of a degree, rounded half away from
// zero, negative when the cross product is; 0 when either vector has no length.
int32_t VecAngleTenths(int32_t originX, int32_t originY, const POINT* a, const POINT* b);
// The rect and scale factors of a scaling drag of handle `handle` to `current` from the anchor
// (the fixed corner) for an object of width x height, in document units: corners keep the
// aspect ratio (the smaller drag decides), edges scale one axis; Ctrl held takes whole
// multiples of the size on the screen, Shift held scales about `centre`. 0 when the size shows
// as nothing on the screen, else 1.
int HandleDragScale(const DrawContext* ctx, RectL* rect, int handle, const POINT* current,
                    const POINT* anchor, const POINT* centre, int32_t width, int32_t height,
                    double* xFactor, double* yFactor);
// Edge handles only (else 0): the dragged edge's three points move along it by the drag, the
// angle is that of the moved middle seen from the opposite edge's middle, and the box bounds
// the moved points. 1.
int HandleDragSkew(POINT* points, int handle, const POINT* current, int32_t* angle, RectL* box);
// x0 <= x1 and top <= bottom (window terms: top the smaller y).
void RectOrder(RectL* rect);
