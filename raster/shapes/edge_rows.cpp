#include "raster/shapes/edge_rows.h"

#include <cstdint>

#include "raster/painting/segment_pixels.h"

namespace {

using Wide = __int128;

// Stands a sloped edge's walk on offset t > 0 of its segment: the run that holds row t (row t
// itself for a mostly level edge), its first column, its rows or length and the error after it.
void Seek(EdgeRows* e, POINT lower, POINT upper, int64_t t) {
  SegmentPixels seg;
  SegPixelsInit(&seg, &lower, &upper, 0, e->level ? 0 : 1);
  int64_t k = t;
  if (!e->level) {
    int32_t xa, xb;
    SegPixelsRow(&seg, int32_t(lower.y + t), &xa, &xb);
    k = (int64_t{xa} - lower.x) * e->xStep;
  }
  const int64_t start = SegPixelsRunStart(&seg, k), end = SegPixelsRunStart(&seg, k + 1);
  e->x = int32_t(lower.x + e->xStep * (e->level ? start : k));
  e->run = e->level ? end - start : end - t;
  // The error term after middle run k: it passed 0 once for every pixel the runs up to it hold
  // beyond whole runs.
  if (k < seg.minor) {
    const int64_t extras = end - seg.firstRun - k * seg.whole;
    e->error = int64_t(Wide{seg.error} + Wide{k} * seg.adjustUp - Wide{extras} * seg.adjustDown);
  }
}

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
  e->x = lower.x;
  SegmentPixels seg = {};
  seg.major = std::max(adx, dy);
  seg.minor = std::min(adx, dy);
  if (seg.minor == 0) {
    // Upright: one column, one run.
    e->run = INT64_MAX;
    e->whole = e->adjustDown = 1;
  } else {
    SegPixelsSlices(&seg);
    e->whole = seg.whole;
    e->adjustUp = seg.adjustUp;
    e->adjustDown = seg.adjustDown;
    e->error = seg.error;
    e->run = seg.firstRun;
    const int64_t t = int64_t{y} - lower.y;
    if (t > 0 && seg.minor == seg.major) {
      e->x = int32_t(lower.x + e->xStep * t);
      e->run = 1;
    } else if (t > 0) {
      Seek(e, lower, upper, t);
    }
  }
  if (y == e->upper) EdgeRowsTop(e);
  return true;
}

void EdgeRowsTop(EdgeRows* e) {
  e->run = (int64_t{e->xEnd} - e->x) * e->xStep + 1;
  e->winding = 0;
}
