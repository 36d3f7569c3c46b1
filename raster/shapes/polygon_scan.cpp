#include "raster/shapes/polygon_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/painting/paint_region.h"
#include "raster/shapes/crossings.h"
#include "raster/shapes/edge_rows.h"
#include "raster/shapes/span_rows.h"

namespace {

// An edge between different rows, waiting for its first row.
struct PendingEdge {
  POINT lower, upper;
  int32_t first;    // the first image row it paints
  int32_t winding;  // +1 for an edge that goes up in point order, -1 for one that goes down
};

// An edge of the active table on the current row.
struct ActiveEdge {
  int32_t xa, xb;  // its pixels, held to -1 .. width
  int32_t cross;   // the winding of its crossing at xa, 0 for none
  int32_t slot;    // its walk
};

// The xa of a slot whose edge ended below the current row.
constexpr int32_t kEnded = INT32_MIN;

// A run of one row: a level edge, or the pixel of an edge between equal points.
struct ScanMark {
  int32_t y, xa, xb;
};

// Grows an array to hold `need` items: 1, or 0 when memory runs out.
template <class T>
bool Reserve(T** items, int32_t* capacity, int64_t need) {
  if (need <= *capacity) return true;
  if (need > INT32_MAX / 2) return false;
  const int32_t grown = std::max<int32_t>(int32_t(need) * 2, 256);
  auto* p = static_cast<T*>(MemRealloc(*items, size_t(grown) * sizeof(T)));
  if (!p) return false;
  *items = p;
  *capacity = grown;
  return true;
}

// The spans of one painting of a row: `count` of them from `offset` in the band's spans.
struct LayerRow {
  int32_t layer;  // 0 for a row's first painting, 1 for its second, ...
  int32_t y;
  int32_t offset;
  int32_t count;
};

// The spans (x the first column, winding the last) of a band of rows.
struct Band {
  EdgeCrossing* spans;
  int32_t spanCount, spanCapacity;
  LayerRow* rows;
  int32_t rowCount, rowCapacity;
  int32_t layers;
  CrossingRow* paint;  // one a band row, for painting a layer
  int32_t paintCapacity;
};

inline bool PushSpan(Band* b, int32_t xa, int32_t xb) {
  if (b->spanCount == b->spanCapacity &&
      !Reserve(&b->spans, &b->spanCapacity, int64_t{b->spanCount} + 1)) {
    return false;
  }
  b->spans[b->spanCount++] = {xa, xb};
  return true;
}

// Closes a layer row begun at span `offset` unless it holds no span.
bool PushLayerRow(Band* b, int32_t layer, int32_t y, int32_t offset) {
  if (b->spanCount == offset) return true;
  if (!Reserve(&b->rows, &b->rowCapacity, int64_t{b->rowCount} + 1)) return false;
  b->rows[b->rowCount++] = {layer, y, offset, b->spanCount - offset};
  b->layers = std::max(b->layers, layer + 1);
  return true;
}

// Whether the winding state after a crossing lies inside under the rule.
struct Winding {
  int32_t sum;
  bool nonZero;
  bool Inside() const { return nonZero ? sum != 0 : (sum & 1) != 0; }
  void Cross(int32_t winding) { sum += nonZero ? winding : 1; }
};

// Merges runs given in order of their first column into disjoint spans of one layer row;
// while the interior is open everything from its first column on belongs to the pending span.
struct RowUnion {
  Band* band;
  int32_t a, b;  // the pending span; nothing when b < a
  bool pending;
  bool open;
  bool ok;

  void Flush() {
    if (pending && b >= a) ok = ok && PushSpan(band, a, b);
    pending = false;
  }
  void Add(int32_t from, int32_t to) {
    if (pending && (open || from <= b + 1)) {
      b = std::max(b, to);
      return;
    }
    Flush();
    a = from;
    b = to;
    pending = true;
  }
  void Open(int32_t x) {
    Add(x, x - 1);
    open = true;
  }
  void Close(int32_t x) {
    open = false;
    b = std::max(b, x - 1);
  }
};

// A start (+1) or the column past an end (-1) of a run for counting coverage.
struct Step {
  int32_t x;
  int32_t delta;
};

// One piece of a row covered `depth` times.
struct Piece {
  int32_t a, b, depth;
};

struct Scan {
  DrawContext* ctx;
  ImageHeader* image;
  const ColorRec* color;
  RectL rows;
  int32_t interiorBottom, interiorTop;
  bool nonZero;
  bool once;  // painting a pixel again changes nothing
  PendingEdge* pending;  // by first row
  int32_t pendingCount;
  void* walkBlock;
  EdgeRows* walks;       // the active edges' walks, on whole cache lines, in slots that ended
                         // edges leave to new ones
  int32_t* freeSlots;
  int32_t freeCount;
  int32_t slotsUsed;
  ActiveEdge* slotRows;  // each slot's edge on the current row, kept apart from the walks so
                         // that putting the edges in order reads little memory
  ActiveEdge* active;    // by the current row's first column
  int32_t activeCount;
  ActiveEdge* starting;  // the edges that start on the current row, likewise
  ScanMark* marks;       // by row, then column
  int32_t markCount;
  Band band;
  Step* steps;
  int32_t stepCapacity;
  Piece* pieces;
  int32_t pieceCapacity;
};

// Merge codes whose second painting at full coverage gives what the first did.
bool RepeatChangesNothing(const DrawContext* ctx, const ImageHeader* image) {
  const uint32_t flags = uint32_t(CtxGetMergeMode(ctx));
  const uint32_t code = flags & 0xFFFF;
  const bool masked = image->mask && !(flags & PAINT_IGNORE_MASK);
  return CtxGetOpacity(ctx) == 255 && !masked &&
         (code == MERGE_NORMAL || code == MERGE_IF_LIGHTER || code == MERGE_IF_DARKER);
}

int32_t Held(const ImageHeader* image, int64_t x) {
  return int32_t(std::clamp<int64_t>(x, -1, image->width));
}

// The edges and marks of every polygon of 3 points or more. 1, or 0 when memory runs out.
bool CollectEdges(Scan* s, const POINT* points, int32_t total, const int32_t* counts) {
  auto* unsorted = static_cast<PendingEdge*>(MemAlloc(size_t(total) * sizeof(PendingEdge)));
  s->pending = static_cast<PendingEdge*>(MemAlloc(size_t(total) * sizeof(PendingEdge)));
  constexpr size_t kLine = 64;
  s->walkBlock = MemAlloc(size_t(total) * sizeof(EdgeRows) + kLine - 1);
  s->walks = reinterpret_cast<EdgeRows*>((reinterpret_cast<uintptr_t>(s->walkBlock) + kLine - 1) &
                                         ~uintptr_t{kLine - 1});
  s->freeSlots = static_cast<int32_t*>(MemAlloc(size_t(total) * sizeof(int32_t)));
  s->slotRows = static_cast<ActiveEdge*>(MemAlloc(size_t(total) * sizeof(ActiveEdge)));
  s->active = static_cast<ActiveEdge*>(MemAlloc(size_t(total) * sizeof(ActiveEdge)));
  s->starting = static_cast<ActiveEdge*>(MemAlloc(size_t(total) * sizeof(ActiveEdge)));
  s->marks = static_cast<ScanMark*>(MemAlloc(size_t(total) * sizeof(ScanMark)));
  // The edges by first row: counted row by row, then placed.
  const int32_t height = s->rows.top - s->rows.bottom + 1;
  auto* starts = static_cast<int32_t*>(MemCalloc(size_t(height) + 1, sizeof(int32_t)));
  bool ok = unsorted && s->pending && s->walkBlock && s->freeSlots && s->slotRows && s->active && s->starting &&
            s->marks && starts;
  const ImageHeader* image = s->image;
  int32_t count = 0;
  for (int32_t p = 0, at = 0; ok && at < total; at += counts ? counts[p++] : total) {
    const int32_t n = counts ? counts[p] : total;
    for (int32_t i = 0; n >= 3 && i < n; ++i) {
      const POINT& a = points[at + i];
      const POINT& b = points[at + (i + 1 < n ? i + 1 : 0)];
      const POINT& lower = b.y > a.y ? a : b;
      const POINT& upper = b.y > a.y ? b : a;
      if (lower.y == upper.y) {
        if (lower.y >= 0 && lower.y < image->height) {
          s->marks[s->markCount++] = {lower.y, Held(image, std::min(a.x, b.x)),
                                      Held(image, std::max(a.x, b.x))};
        }
        continue;
      }
      const int32_t first = std::max<int32_t>(lower.y, 0);
      if (first > std::min(EdgeRowsLast(lower, upper), s->rows.top)) continue;
      unsorted[count++] = {lower, upper, first, b.y > a.y ? 1 : -1};
      ++starts[first - s->rows.bottom + 1];
    }
  }
  if (ok) {
    for (int32_t r = 0; r < height; ++r) starts[r + 1] += starts[r];
    for (int32_t i = 0; i < count; ++i) {
      s->pending[starts[unsorted[i].first - s->rows.bottom]++] = unsorted[i];
    }
    s->pendingCount = count;
    std::sort(s->marks, s->marks + s->markCount, [](const ScanMark& a, const ScanMark& b) {
      return a.y != b.y ? a.y < b.y : a.xa < b.xa;
    });
  }
  MemFree(starts);
  MemFree(unsorted);
  return ok;
}

// Moves the active edges to row y, dropping those that ended below it, keeping them in order of
// their first column (the order changes little from row to row), and merges in those that start
// there. The walks move in the order of their slots, which keeps their reads in line; only the
// rows they give are read in column order.
void StepEdges(Scan* s, int32_t y, int32_t* next) {
  const int32_t width = s->image->width;
  EdgeRows* walks = s->walks;
  ActiveEdge* slotRows = s->slotRows;
  for (int32_t slot = 0; slot < s->slotsUsed; ++slot) {
    EdgeRows* e = &walks[slot];
    ActiveEdge& r = slotRows[slot];
    if (e->last < y) {
      r.xa = kEnded;  // ended, or a free slot
      continue;
    }
    EdgeRowsNext(e, y);
    EdgeRowsColumns(*e, width, &r.xa, &r.xb);
    r.cross = e->winding;
  }
  ActiveEdge* active = s->active;
  int32_t kept = 0;
  int32_t rightmost = INT32_MIN;  // the first column of the last edge kept
  for (int32_t i = 0; i < s->activeCount; ++i) {
    const ActiveEdge a = slotRows[active[i].slot];
    if (a.xa == kEnded) {
      s->freeSlots[s->freeCount++] = active[i].slot;
      continue;
    }
    int32_t j = kept++;
    if (a.xa >= rightmost) {
      rightmost = a.xa;
    } else {
      for (; j > 0 && active[j - 1].xa > a.xa; --j) active[j] = active[j - 1];
    }
    active[j] = a;
  }
  ActiveEdge* starting = s->starting;
  int32_t n = 0;
  for (; *next < s->pendingCount && s->pending[*next].first == y; ++*next) {
    const PendingEdge& p = s->pending[*next];
    ActiveEdge a;
    a.slot = s->freeCount > 0 ? s->freeSlots[--s->freeCount] : s->slotsUsed++;
    EdgeRows* e = &walks[a.slot];
    EdgeRowsBegin(e, p.lower, p.upper, p.winding, y, width);
    EdgeRowsColumns(*e, width, &a.xa, &a.xb);
    a.cross = e->winding;
    s->slotRows[a.slot] = a;
    int32_t j = n++;
    for (; j > 0 && starting[j - 1].xa > a.xa; --j) starting[j] = starting[j - 1];
    starting[j] = a;
  }
  // Merged from the back.
  for (int32_t i = kept - 1, j = n - 1, out = kept + n - 1; j >= 0; --out) {
    const bool older = i >= 0 && active[i].xa > starting[j].xa;
    active[out] = older ? active[i--] : starting[j--];
  }
  s->activeCount = kept + n;
}

// Row y painted once: the union of the edges' pixels, the marks and the interior. The runs come
// in order of their first column and join the pending span unless a gap parts them; while the
// interior is open nothing parts them, and the edge that closes it reaches past its end. The
// rule and the interior's state go by masks: crossings come in no order a branch could learn.
bool UnionRow(Scan* s, int32_t y, const ScanMark* mark, const ScanMark* marksEnd,
              bool interior) {
  Band* band = &s->band;
  const int32_t offset = band->spanCount;
  const int32_t rule = s->nonZero ? -1 : 1;  // the winding bits that count
  constexpr int64_t kNone = int64_t{INT32_MIN} * 4;
  int64_t a = 0, b = kNone;  // the pending span, none while b < a
  bool open = false;
  int32_t sum = 0;
  bool ok = true;
  const auto add = [&](int64_t from, int64_t to) {
    const int64_t reach = open ? INT32_MAX : b;
    if (from > reach + 1) {
      if (b >= a) ok = ok && PushSpan(band, int32_t(a), int32_t(b));
      a = from;
    }
    b = std::max(b, to);
  };
  for (int32_t i = 0; i < s->activeCount; ++i) {
    const ActiveEdge& e = s->active[i];
    for (; mark < marksEnd && mark->xa <= e.xa; ++mark) add(mark->xa, mark->xb);
    add(e.xa, e.xb);
    sum += e.cross & rule;
    open = interior && (sum & rule) != 0;
  }
  for (; mark < marksEnd; ++mark) add(mark->xa, mark->xb);
  if (b >= a) ok = ok && PushSpan(band, int32_t(a), int32_t(b));
  return ok && PushLayerRow(band, 0, y, offset);
}

// Row y painted as often as each pixel is covered: by every edge's pixels, every mark and the
// interior, one layer row for each count.
bool CountedRow(Scan* s, int32_t y, const ScanMark* mark, const ScanMark* marksEnd,
                bool interior) {
  int32_t n = 0;
  const int64_t most = 2 * (int64_t{s->activeCount} + (marksEnd - mark)) + s->activeCount + 2;
  if (!Reserve(&s->steps, &s->stepCapacity, most)) return false;
  auto add = [&](int32_t a, int32_t b) {
    s->steps[n++] = {a, 1};
    s->steps[n++] = {b + 1, -1};
  };
  Winding w = {0, s->nonZero};
  int32_t openAt = 0;
  for (int32_t i = 0; i < s->activeCount; ++i) {
    const ActiveEdge& e = s->active[i];
    add(e.xa, e.xb);
    if (!e.cross || !interior) continue;
    const bool was = w.Inside();
    w.Cross(e.cross);
    if (was && !w.Inside() && e.xa > openAt) add(openAt, e.xa - 1);
    if (!was && w.Inside()) openAt = e.xa;
  }
  for (; mark < marksEnd; ++mark) add(mark->xa, mark->xb);
  std::sort(s->steps, s->steps + n, [](const Step& a, const Step& b) { return a.x < b.x; });

  // The pieces between the steps, with their counts.
  if (!Reserve(&s->pieces, &s->pieceCapacity, n)) return false;
  int32_t pieces = 0, depth = 0, deepest = 0;
  for (int32_t i = 0; i < n;) {
    const int32_t x = s->steps[i].x;
    for (; i < n && s->steps[i].x == x; ++i) depth += s->steps[i].delta;
    if (depth > 0 && i < n) {
      s->pieces[pieces++] = {x, s->steps[i].x - 1, depth};
      deepest = std::max(deepest, depth);
    }
  }
  // Layer k paints the pieces covered more than k times, neighbours joined.
  Band* band = &s->band;
  for (int32_t layer = 0; layer < deepest; ++layer) {
    const int32_t offset = band->spanCount;
    RowUnion u = {band, 0, -1, false, false, true};
    for (int32_t i = 0; i < pieces; ++i) {
      if (s->pieces[i].depth > layer) u.Add(s->pieces[i].a, s->pieces[i].b);
    }
    u.Flush();
    if (!u.ok || !PushLayerRow(band, layer, y, offset)) return false;
  }
  return true;
}

// Paints the band's rows bottom .. top layer by layer and empties it. 1, or 0 on failure.
int PaintBand(Scan* s, int32_t bottom, int32_t top) {
  Band* band = &s->band;
  const int32_t height = top - bottom + 1;
  int ok = Reserve(&band->paint, &band->paintCapacity, height);
  for (int32_t layer = 0; ok && layer < band->layers; ++layer) {
    std::memset(band->paint, 0, size_t(height) * sizeof(CrossingRow));
    for (int32_t i = 0; i < band->rowCount; ++i) {
      const LayerRow& r = band->rows[i];
      if (r.layer == layer) {
        band->paint[r.y - bottom] = {r.count, r.count, band->spans + r.offset, 0};
      }
    }
    const RectL rect = {s->rows.x0, top, s->rows.x1, bottom};
    ok = ImgPaintSpanRows(s->ctx, s->image, *s->color, band->paint, bottom, rect);
  }
  band->spanCount = band->rowCount = band->layers = 0;
  return ok;
}

// Every row from the bottom up, painted band by band of tile rows.
int ScanRows(Scan* s) {
  const int32_t tileHeight = s->image->tileHeight > 0 ? s->image->tileHeight : 64;
  int32_t next = 0;
  const ScanMark* mark = s->marks;
  const ScanMark* marksEnd = s->marks + s->markCount;
  for (int32_t bottom = s->rows.bottom; bottom <= s->rows.top;) {
    const int32_t top = std::min(s->rows.top, (bottom / tileHeight + 1) * tileHeight - 1);
    for (int32_t y = bottom; y <= top; ++y) {
      StepEdges(s, y, &next);
      while (mark < marksEnd && mark->y < y) ++mark;
      const ScanMark* rowEnd = mark;
      while (rowEnd < marksEnd && rowEnd->y == y) ++rowEnd;
      const bool interior = y >= s->interiorBottom && y <= s->interiorTop;
      const bool ok = s->once ? UnionRow(s, y, mark, rowEnd, interior)
                              : CountedRow(s, y, mark, rowEnd, interior);
      if (!ok) return 0;
      mark = rowEnd;
    }
    if (!PaintBand(s, bottom, top)) return 0;
    bottom = top + 1;
  }
  return 1;
}

}  // namespace

int ImgScanFillRows(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t total,
                    const int32_t* counts, int32_t rule, const ColorRec& color, const RectL& rows,
                    int32_t interiorBottom, int32_t interiorTop) {
  Scan s = {};
  s.ctx = ctx;
  s.image = image;
  s.color = &color;
  s.rows = rows;
  s.interiorBottom = interiorBottom;
  s.interiorTop = interiorTop;
  s.nonZero = rule == 1;
  s.once = RepeatChangesNothing(ctx, image);
  int ok = total > 0 && CollectEdges(&s, points, total, counts) && ScanRows(&s);
  MemFree(s.pending);
  MemFree(s.walkBlock);
  MemFree(s.freeSlots);
  MemFree(s.slotRows);
  MemFree(s.active);
  MemFree(s.starting);
  MemFree(s.marks);
  MemFree(s.band.spans);
  MemFree(s.band.rows);
  MemFree(s.band.paint);
  MemFree(s.steps);
  MemFree(s.pieces);
  return ok;
}
