#include "raster/shapes/segment_rows.h"

#include <algorithm>

namespace {

using Wide = __int128;

// Run k's length, and the error term after it, from the error term before it.
void RunLength(SegRows* r) {
  const SegmentPixels& s = *r->seg;
  if (r->k == 0) {
    r->length = s.firstRun;
  } else if (r->k < s.minor) {
    r->length = SegMiddleRun(&r->error, s.whole, s.adjustUp, s.adjustDown);
  } else {
    r->length = s.major + 1 - r->start;
  }
}

void SeekRun(SegRows* r, int64_t k) {
  const SegmentPixels& s = *r->seg;
  r->k = k;
  r->start = SegPixelsRunStart(&s, k);
  // The error term before a middle run k: the start's extras over whole runs tell how often it
  // passed 0.
  r->error = s.error;
  if (k >= 1 && k < s.minor) {
    const int64_t extras = r->start - s.firstRun - (k - 1) * s.whole;
    r->error = int64_t(Wide{s.error} + Wide{k - 1} * s.adjustUp - Wide{extras} * s.adjustDown);
  }
  RunLength(r);
}

void NextRun(SegRows* r) {
  r->start += r->length;
  ++r->k;
  RunLength(r);
}

int32_t Column(const SegmentPixels& s, int64_t offset) {
  return int32_t(s.x0 + s.xStep * offset);
}

}  // namespace

void SegRowsBegin(SegRows* rows, const SegmentPixels* seg, int64_t y) {
  rows->seg = seg;
  rows->y = y;
  rows->easy = 0;
  rows->lastStart = SegPixelsSloped(seg) ? SegPixelsRunStart(seg, seg->minor) : 0;
  if (!SegPixelsSloped(seg)) return;
  const int64_t t = y - seg->y0;
  if (seg->majorX) {
    SeekRun(rows, std::clamp<int64_t>(t, 0, seg->minor));
    return;
  }
  // The run (column) holding the row, or the first pixel's when the row lies below it.
  const int64_t from = std::clamp(t, seg->first, seg->last);
  if (from < seg->firstRun) {
    SeekRun(rows, 0);
    return;
  }
  int32_t xa, xb;
  SegPixelsRow(seg, int32_t(seg->y0 + from), &xa, &xb);
  SeekRun(rows, (int64_t{xa} - seg->x0) * seg->xStep);
}

void SegRowsResume(SegRows* rows, const SegmentPixels* seg, int64_t y, int64_t k) {
  rows->seg = seg;
  rows->y = y;
  rows->easy = 0;
  SeekRun(rows, k);
}

bool SegRowsNextRow(SegRows* rows, int32_t* xa, int32_t* xb) {
  const SegmentPixels& s = *rows->seg;
  const int64_t t = rows->y++ - s.y0;
  if (!SegPixelsSloped(&s)) {
    if (!SegPixelsRow(&s, int32_t(s.y0 + t), xa, xb)) return false;
    // An upright segment keeps its column to its last offset.
    if (s.minor == 0 && !s.majorX) {
      rows->easy = rows->runLeft = s.last - t;
      rows->column = *xa;
    }
    return true;
  }
  if (s.majorX) {
    // Row t is run t: its offsets within the skips.
    if (t < 0 || t > s.minor) return false;
    if (rows->k < t) NextRun(rows);
    const int64_t a = std::max(rows->start, s.first);
    const int64_t b = std::min(rows->start + rows->length - 1, s.last);
    if (a > b) return false;
    const int32_t ca = Column(s, a), cb = Column(s, b);
    *xa = std::min(ca, cb);
    *xb = std::max(ca, cb);
    // Runs 1 .. minor - 1 are whole: the skips shorten the first and the last alone.
    rows->easy = std::max<int64_t>(s.minor - 1 - rows->k, 0);
    return true;
  }
  // Row t is offset t of the run that holds it.
  if (t < s.first || t > s.last) return false;
  while (t >= rows->start + rows->length) NextRun(rows);
  rows->column = Column(s, rows->k);
  *xa = *xb = rows->column;
  rows->runLeft = std::min(rows->start + rows->length - 1, s.last) - t;
  rows->easy = std::max<int64_t>(std::min(rows->lastStart - 1, s.last) - t, 0);
  return true;
}
