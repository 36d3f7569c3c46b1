#include "raster/shapes/edge_rows.h"

#include <cstdint>

#include "raster/painting/segment_pixels.h"

namespace {

using Wide = __int128;

// ceil(n / d) for n >= 0, d > 0.
int64_t CeilDiv(Wide n, int64_t d) { return int64_t((n + d - 1) / d); }

}  // namespace

bool EdgeRowsBegin(EdgeRows* e, POINT lower, POINT upper, int32_t winding, int32_t y,
                   int32_t width) {
  const int64_t dx = int64_t{upper.x} - lower.x, dy = int64_t{upper.y} - lower.y;
  const int64_t adx = dx < 0 ? -dx : dx;
  *e = {};
  e->level = adx > dy;
  e->xStep = dx < 0 ? -1 : 1;
  e->winding = int8_t(winding);
  e->upper = upper.y;
  e->xEnd = upper.x;
  e->last = EdgeRowsLast(lower, upper);
  e->inside = std::min(lower.x, upper.x) >= -1 && std::max(lower.x, upper.x) <= width;
  if (y > e->last) return false;
  const int64_t t = int64_t{y} - lower.y;
  if (!e->level) {
    // Run k of the run slices starts at offset ceil((2k - 1) dy / 2 adx), so row t lies in
    // column floor((2 t adx + dy) / 2 dy); the remainder gives the error term. An upright edge
    // never steps, a diagonal one every row.
    const Wide along = Wide{2} * t * adx + dy;
    e->x = int32_t(lower.x + e->xStep * int64_t(along / (2 * dy)));
    e->error = int64_t(along % (2 * dy)) - 2 * dy + 1;
    e->adjustUp = 2 * adx;
    e->adjustDown = 2 * dy;
    EdgeRowsStep(e);
  } else {
    SegmentPixels seg = {};
    seg.major = adx;
    seg.minor = dy;
    SegPixelsSlices(&seg);
    e->adjustUp = seg.adjustUp;
    e->adjustDown = seg.adjustDown;
    e->wholeStep = seg.whole * e->xStep;
    // Row t holds run t, which starts at offset ceil((2t - 1) adx / 2 dy) (the first at 0); the
    // error term after it tells how often the runs up to it passed 0, once for every pixel they
    // hold beyond whole runs.
    int64_t start = 0, end = seg.firstRun;
    e->error = seg.error;
    if (t > 0) {
      start = CeilDiv(Wide{2 * t - 1} * adx, 2 * dy);
      end = t < dy ? CeilDiv(Wide{2 * t + 1} * adx, 2 * dy) : adx + 1;
      const int64_t extras = end - seg.firstRun - t * seg.whole;
      e->error = int64_t(Wide{seg.error} + Wide{t} * seg.adjustUp - Wide{extras} * seg.adjustDown);
    }
    e->x = int32_t(lower.x + e->xStep * start);
    e->step = (end - start) * e->xStep;
  }
  if (y == e->upper) EdgeRowsTop(e);
  return true;
}

void EdgeRowsTop(EdgeRows* e) {
  e->step = int64_t{e->xEnd} - e->x + e->xStep;
  e->winding = 0;
}
