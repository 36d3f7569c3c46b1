// The midpoint walk of the ellipse rasterisers over one quadrant of an ellipse, and the
// geometry it works in: the semi-axes and the parity offsets of an ellipse W x H pixels, and the
// symmetric point (x, y) that stands for up to four pixels around the centre. The walk starts
// at (0, b), steps x while the curve is flatter than 45 degrees (region 1), then steps y down
// to 0 (region 2), in doubles with integer values, so it is exact.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/progress_steps.h"

struct DrawContext;

// The ellipse W x H pixels centred on `centre`: it covers columns cx - a - ox .. cx + a and rows
// cy - b - oy .. cy + b, so for W, H >= 3 exactly W x H pixels.
struct EllipseAxes {
  int32_t a;   // (W - 1) div 2, at least 1
  int32_t b;   // (H - 1) div 2, at least 1
  int32_t ox;  // 1 when W is even
  int32_t oy;  // 1 when H is even
};

EllipseAxes EllipseAxesOf(int64_t width, int64_t height);

// The pixels the symmetric point (x, y) stands for: (cx + x, cy + y), (cx - ox - x, cy + y),
// (cx - ox - x, cy - oy - y), (cx + x, cy - oy - y), leaving out the second and third when
// ox = 0 and x = 0, the third and fourth when oy = 0 and y = 0, so that none comes twice.
// Answers the count written to `out` (1 to 4), each pixel's quadrant (0 to 3 in that order) in
// `quadrant`.
int EllipseSymmetricPixels(POINT out[4], int quadrant[4], const POINT& centre, int64_t x,
                           int64_t y, int32_t ox, int32_t oy);

// One point of the walk: the pixel (x, y) of the quadrant, the region it was reached in, and
// whether it is the first point of its row (the walk moves down a row or starts).
struct EllipseStep {
  int64_t x;
  int64_t y;
  int region;
  bool newRow;
};

// Visits every point of the walk over semi-axes a and b, the start included, with `visit`
// answering 1 to go on; reports progress to the context's callback over the a steps of x (in the
// steps a sub-range asks for, else 20). 1 when the walk ends, 0 when a visit fails or the
// callback cancels.
template <class Visit>
int EllipseWalk(DrawContext* ctx, int64_t a, int64_t b, Visit&& visit);

template <class Visit>
int EllipseWalk(DrawContext* ctx, int64_t a, int64_t b, Visit&& visit) {
  ProgressSteps steps;
  ProgressStepsBegin(&steps, ctx, uint32_t(a), ImgProgressLoopSteps(ctx));
  const double A = double(a) * double(a), B = double(b) * double(b);
  int64_t x = 0, y = b;
  if (!visit(EllipseStep{x, y, 1, true})) return 0;
  // Region 1: x steps, y follows when the midpoint below lies inside.
  double d = A / 4 - A * double(b) + B;
  while (B * double(x + 1) < A * (double(y) - 0.5)) {
    bool down = false;
    if (d < 0) {
      d += B * double(2 * x + 3);
    } else {
      d += A * double(2 - 2 * y) + B * double(2 * x + 3);
      --y;
      down = true;
    }
    ++x;
    if (!visit(EllipseStep{x, y, 1, down}) || !ProgressStepsAt(&steps, uint32_t(x))) return 0;
  }
  // Region 2: y steps down to 0, x follows when the midpoint beside lies inside.
  const double half = double(x) + 0.5, below = double(y - 1);
  d = A * (below * below - B) + B * half * half;
  while (y > 0) {
    if (d < 0) {
      d += A * double(3 - 2 * y) + B * double(2 * x + 2);
      ++x;
    } else {
      d += A * double(3 - 2 * y);
    }
    --y;
    if (!visit(EllipseStep{x, y, 2, true}) || !ProgressStepsAt(&steps, uint32_t(x))) return 0;
  }
  return 1;
}
