#include "raster/composite/region_walk.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "raster/cache/tile.h"
#include "raster/composite/mask_merge.h"
#include "raster/composite/region_walk_spans.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/progress_steps.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"

namespace {

// Results of moving a stream on to a column.
enum Advance { ADVANCE_FAILED = -1, ADVANCE_NONE = 0, ADVANCE_COVERED = 1 };

// The widest tile part whose solid level a stream lays out as coverage bytes: the width of the
// tiles of 8-bit images.
constexpr int32_t TILE_LEVEL_BYTES = 256;

// Tiles a stream holds locked at once: more than a painter's span of tiles crosses.
constexpr int kHeldTiles = 8;

// Runs of one row kept to be given again for the rows above it that hold the same runs.
constexpr int kLoggedRuns = 64;

// One restricting item: a record or a mask image, where its pixel (0, 0) lies and the pixels
// it can cover, both in destination coordinates.
struct Item {
  const MaskRec* record;
  ImageHeader* image;
  int32_t originX;
  int32_t originY;
  RectL cover;
  bool owned;  // a resampled temporary, freed by the walk
};

// The walk over one item: its runs (or its image's tiles, scanned) row by row, and the run of
// covered pixels it is on. A stream keeps the tiles it locked, one a tile column in turn, so
// that rows that cross several tiles do not lock them again on every row.
struct Stream {
  const CoverageRuns* runs;  // null: the image's tiles are scanned
  ImageHeader* image;
  int32_t originX;
  int32_t originY;
  int64_t right;  // the item's last column
  bool skipZero;
  int32_t itemRow;
  const CovRow* row;
  int32_t index;         // the run of `row` being looked at
  int64_t indexStart;    // its first column
  bool valid;            // first .. end - 1 is a covered run
  int64_t first;
  int64_t end;
  const uint8_t* bytes;  // coverage byte of column `base`; null for a set run
  int64_t base;
  TileRec* held[kHeldTiles];  // by tile column, modulo their count
  int32_t columnShift;   // log2 of the tile width when it is a power of two, else -1
  // By slot: the coverage of a tile of one partial level, and the byte it holds (-1 none).
  uint8_t levels[kHeldTiles][TILE_LEVEL_BYTES];
  int level[kHeldTiles];
  int64_t left;          // the walk's first column
  int32_t lastRow;       // the item row of the walk's top row
  // Whether the runs the row has taken so far hold unchanged on every row up to `alikeTop`
  // (an item row): true while every tile they came from is solid or one level there, and no
  // slot's levels they point at (`rowSlots`, a bit a slot) changed since.
  bool alike;
  int32_t alikeTop;
  uint32_t rowSlots;
  // What a stored tile in each slot holds from the row it was first scanned on up to `top`
  // (the tile's top or the walk's): one byte `level`, or -1 when its bytes differ.
  struct Uniform {
    const TileRec* tile;
    int32_t top;
    int level;
  } uniform[kHeldTiles];
};

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Maps a rect of source coordinates onto the destination rect that `from` (source) stands for.
RectL SourceToDest(const RectL& r, const RectL& from, const RectL& to) {
  const int64_t w = RectWidth(to), h = RectHeight(to), W = RectWidth(from), H = RectHeight(from);
  return {int32_t(FloorDiv(w * (int64_t{r.x0} - from.x0), W) + to.x0),
          int32_t(FloorDiv((int64_t{r.top} - from.bottom + 1) * h, H) + to.bottom - 1),
          int32_t(FloorDiv(w * (int64_t{r.x1} - from.x0 + 1), W) + to.x0 - 1),
          int32_t(FloorDiv((int64_t{r.bottom} - from.bottom) * h, H) + to.bottom)};
}

// The source pixels under a destination rect, the inverse of SourceToDest.
RectL DestToSource(const RectL& r, const RectL& from, const RectL& to) {
  const int64_t w = RectWidth(to), h = RectHeight(to), W = RectWidth(from), H = RectHeight(from);
  return {int32_t(from.x0 + FloorDiv((int64_t{r.x0} - to.x0) * W, w)),
          int32_t(from.bottom + FloorDiv((int64_t{r.top} - to.bottom + 1) * H - 1, h)),
          int32_t(from.x0 + FloorDiv((int64_t{r.x1} - to.x0 + 1) * W - 1, w)),
          int32_t(from.bottom + FloorDiv((int64_t{r.bottom} - to.bottom) * H, h))};
}

// The pixels an item of the size covers at its rect: the rect cut to the item's extent.
RectL ItemExtent(const RectL& rect, int32_t width, int32_t height) {
  const RectL extent = {rect.x0, rect.bottom + height - 1, rect.x0 + width - 1, rect.bottom};
  RectL out;
  RectIntersect(&out, &rect, &extent);
  return out;
}

// Mask rows are read a part of a tile row at a time, a pattern the processor does not fetch
// ahead by itself: the same part `kAheadRows` rows further up is asked for while this one is
// read, when it lies in the tile.
constexpr int32_t kAheadRows = 12;

void FetchAhead(const TileRec* tile, int32_t row, const uint8_t* bytes, int64_t count) {
  if (count <= 0 || row + kAheadRows > tile->rect.top) return;
  const uint8_t* ahead = bytes + int64_t{kAheadRows} * tile->rowBytes;
  for (int64_t b = 0; b < count; b += 64) __builtin_prefetch(ahead + b);
  __builtin_prefetch(ahead + count - 1);
}

// The slot of the tiles of column x of the stream's image (x >= 0).
TileRec** SlotAt(Stream& s, int32_t x) {
  const uint32_t column = s.columnShift >= 0 ? uint32_t(x) >> s.columnShift
                                             : uint32_t(x) / uint32_t(s.image->tileWidth);
  return &s.held[column % kHeldTiles];
}

TileRec** SlotOf(Stream& s, const TileRec* tile) { return SlotAt(s, tile->rect.x0); }

// Whether the bytes of a locked stored tile that the walk asks for (columns `base` .. `last`
// from the stream's row up) are all one level: found once a walk and kept with the tile's
// slot. Tiles wider than a stream's level bytes are not looked at.
const Stream::Uniform& UniformOf(Stream& s, const TileRec* tile, int64_t base, int64_t last) {
  Stream::Uniform& u = s.uniform[SlotOf(s, tile) - s.held];
  if (u.tile == tile) return u;
  const int64_t first = std::max(base, s.left);
  u = {tile, std::min(tile->rect.top, s.lastRow), -1};
  if (RectWidth(tile->rect) > TILE_LEVEL_BYTES || first > last) return u;
  const uint8_t* at = TileRowAddress(tile, s.itemRow) + (first - base);
  if (MaskRowsAre(at, tile->rowBytes, size_t(last - first + 1), u.top - s.itemRow + 1, at[0])) {
    u.level = at[0];
  }
  return u;
}

int ReleaseStream(Stream& s) {
  int ok = 1;
  for (TileRec*& tile : s.held) ok = TileReleaseHeld(&tile) && ok;
  return ok;
}

// Holds `tile` locked with `lock` in its slot. A lock that fails is tried once more with no
// other tile held, so that a walk never needs more locks than one a stream.
bool Hold(Stream& s, TileRec* tile, TileLockFn lock) {
  TileRec** slot = SlotOf(s, tile);
  if (*slot == tile) return true;
  if (!TileReleaseHeld(slot)) return false;
  if (!lock(tile) && (!ReleaseStream(s) || !lock(tile))) return false;
  *slot = tile;
  return true;
}

// Locks a held tile again for reading with its data.
bool Rehold(Stream& s, TileRec* tile) {
  TileRec** slot = SlotOf(s, tile);
  if (!TileReleaseHeld(slot) || !TileLockForRead(tile)) return false;
  *slot = tile;
  return true;
}

// The coverage bytes of a run of one partial level in the slot of `tile`: its kept bytes, filled
// anew when they held another level.
const uint8_t* LevelBytes(Stream& s, const TileRec* tile, int level) {
  const auto slot = SlotOf(s, tile) - s.held;
  if (s.level[slot] != level) {
    if (s.rowSlots >> slot & 1) s.alike = false;
    std::memset(s.levels[slot], level, sizeof s.levels[slot]);
    s.level[slot] = level;
  }
  s.rowSlots |= 1u << slot;
  return s.levels[slot];
}

// Moves a stream of runs on to the first covered run that ends after column x. A partial run
// over a solid tile takes the tile's level without expanding it.
Advance AdvanceRuns(Stream& s, int64_t x) {
  const CovRun* runs = s.row->runs;
  const int32_t count = s.row->count;
  int32_t i = s.index;
  int64_t start = s.indexStart;
  while (i < count && (start + runs[i].length <= x || runs[i].state == COV_CLEAR)) {
    start += runs[i++].length;
  }
  s.index = i;
  s.indexStart = start;
  if (i == count) return ADVANCE_NONE;
  const CovRun& run = runs[i];
  s.valid = true;
  s.first = start;
  s.end = start + run.length;
  s.bytes = nullptr;
  if (run.state == COV_PARTIAL && run.source) {
    TileRec* tile = run.source;
    if (!Hold(s, tile, TileLockReadSolid)) return ADVANCE_FAILED;
    s.base = start;
    const ColorRec* solid = tile->data ? nullptr : TileSolidColor(tile);
    if (solid && run.length <= TILE_LEVEL_BYTES) {
      s.bytes = LevelBytes(s, tile, solid->comp[0]);
      return ADVANCE_COVERED;
    }
    if (!tile->data && !Rehold(s, tile)) return ADVANCE_FAILED;
    s.bytes = tile->data + run.offset;
    const int64_t skip = std::max<int64_t>(x - start, 0);
    FetchAhead(tile, s.itemRow, s.bytes + skip, run.length - skip);
  }
  return ADVANCE_COVERED;
}

bool Holds(const TileRec* tile, int32_t x, int32_t y) {
  return tile && x >= tile->rect.x0 && x <= tile->rect.x1 && y >= tile->rect.bottom &&
         y <= tile->rect.top;
}

// The tile of the stream's image that holds column x of the item row: the one it holds there
// when it can.
TileRec* TileHolding(Stream& s, int32_t x) {
  TileRec* tile = *SlotAt(s, x);
  return Holds(tile, x, s.itemRow) ? tile : ImgTileAt(s.image, x, s.itemRow);
}

// Moves a stream that scans its image's tiles on to the next covered pixels from column x, up to
// the column before `end` (the walk's right edge + 1), beyond which nothing is asked. A
// solid tile, or a stored one whose bytes the walk asks for are all one level, is one run for
// its whole part: a set run (255), skipped (0; for a stored tile only where zeros end runs) or a
// partial run of its level, without being expanded. In a tile of other pixels, 0 bytes are
// skipped, a stretch of 255 bytes that is long or ends the partial bytes is a set run, and the
// partial run goes up to the next 0 byte or the next long 255 stretch.
Advance AdvanceScan(Stream& s, int64_t x, int64_t end) {
  const int64_t right = std::min(s.right, end - 1);
  while (x <= right) {
    TileRec* tile = TileHolding(s, int32_t(x - s.originX));
    if (!tile || !Hold(s, tile, TileLockReadSolid)) return ADVANCE_FAILED;
    const int64_t base = int64_t{s.originX} + tile->rect.x0;
    const int64_t last = std::min<int64_t>(base + (tile->rect.x1 - tile->rect.x0), right);
    const ColorRec* solid = tile->data ? nullptr : TileSolidColor(tile);
    int level = solid ? solid->comp[0] : -1;
    int32_t top = tile->rect.top;
    if (!solid) {
      if (!tile->data && !Rehold(s, tile)) return ADVANCE_FAILED;
      const Stream::Uniform& u = UniformOf(s, tile, base, last);
      level = u.level;
      top = u.top;
    }
    s.alikeTop = std::min(s.alikeTop, top);
    if (level == 0 && (solid || s.skipZero)) {
      x = last + 1;
      continue;
    }
    s.valid = true;
    s.first = x;
    s.end = last + 1;
    s.bytes = nullptr;
    if (level == 255) return ADVANCE_COVERED;
    if (level >= 0 && last - base < int64_t{TILE_LEVEL_BYTES}) {
      s.bytes = LevelBytes(s, tile, level);
      s.base = base;
      return ADVANCE_COVERED;
    }
    // Runs from the tile's bytes differ from row to row.
    s.alike = false;
    if (!tile->data && !Rehold(s, tile)) return ADVANCE_FAILED;
    const uint8_t* row = TileRowAddress(tile, s.itemRow);
    const size_t left = size_t(last - x + 1);
    const uint8_t* at = row + (x - base);
    FetchAhead(tile, s.itemRow, at, int64_t(left));
    const size_t zeros = s.skipZero ? MaskSpanOf(at, left, 0) : 0;
    if (zeros == left) {
      s.valid = false;
      x = last + 1;
      continue;
    }
    at += zeros;
    x += int64_t(zeros);
    s.first = x;
    const size_t full = MaskSpanOf(at, left - zeros, 255);
    if (full >= MASK_SPAN_BLOCK || full == left - zeros || (s.skipZero && at[full] == 0)) {
      s.end = x + int64_t(full);
      return ADVANCE_COVERED;
    }
    s.end = x + int64_t(MaskSpanPartial(at, left - zeros, s.skipZero));
    s.bytes = row;
    s.base = base;
    return ADVANCE_COVERED;
  }
  return ADVANCE_NONE;
}

Advance AdvanceTo(Stream& s, int64_t x, int64_t end) {
  if (s.valid && x < s.end) return ADVANCE_COVERED;
  s.valid = false;
  return s.runs ? AdvanceRuns(s, x) : AdvanceScan(s, x, end);
}

void StartRow(Stream& s, int32_t y) {
  s.itemRow = y - s.originY;
  s.valid = false;
  s.alike = !s.runs;
  s.alikeTop = s.lastRow;
  s.rowSlots = 0;
  if (s.runs) {
    s.row = &s.runs->row[s.itemRow];
    s.index = 0;
    s.indexStart = s.originX;
  }
}

// The runs of a row, kept to be given again; `full` when there were more than it holds.
struct RunLog {
  struct Run {
    int32_t x;
    int32_t count;
    KernelCoverage coverage;
  } runs[kLoggedRuns];
  int count;
  bool full;
};

// The runs of one row that every stream covers, each handed to the run callback and logged.
int WalkRow(const RegionOps* ops, Stream* streams, int count, const RectL& work, int32_t y,
            uint8_t opacity, RunLog* log) {
  log->count = 0;
  log->full = false;
  for (int i = 0; i < count; ++i) StartRow(streams[i], y);
  const int64_t end = int64_t{work.x1} + 1;
  int64_t x = work.x0;
  while (x < end) {
    int64_t limit = end;
    bool again = false;
    for (int i = 0; i < count && !again; ++i) {
      Stream& s = streams[i];
      const Advance a = AdvanceTo(s, x, end);
      if (a == ADVANCE_FAILED) return 0;
      if (a == ADVANCE_NONE) return 1;
      x = std::max(x, s.first);
      limit = std::min(limit, s.end);
      again = x >= limit;
    }
    if (again) continue;
    KernelCoverage coverage = {nullptr, nullptr, opacity};
    for (int i = 0; i < count; ++i) {
      const Stream& s = streams[i];
      if (!s.bytes) continue;
      (coverage.row0 ? coverage.row1 : coverage.row0) = s.bytes + (x - s.base);
    }
    if (log->count < kLoggedRuns) {
      log->runs[log->count++] = {int32_t(x), int32_t(limit - x), coverage};
    } else {
      log->full = true;
    }
    if (!ops->run(ops->context, int32_t(x), y, int32_t(limit - x), &coverage)) return 0;
    x = limit;
  }
  return 1;
}

// The last row from y up that holds the same runs as row y, through `top`.
int32_t AlikeUntil(const Stream* streams, int count, const RunLog& log, int32_t y, int32_t top) {
  if (log.full) return y;
  int64_t until = top;
  for (int i = 0; i < count; ++i) {
    if (!streams[i].alike) return y;
    until = std::min<int64_t>(until, int64_t{streams[i].alikeTop} + streams[i].originY);
  }
  return int32_t(std::max<int64_t>(until, y));
}

// Gives the logged runs again for rows `from` .. `to`: through runRows, runs that touch and
// have no coverage rows joined, when there is one and no progress is reported on the way;
// else row by row as the walk would.
int ReplayRows(const RegionOps* ops, const RunLog& log, int32_t from, int32_t to,
               ProgressSteps* progress, int32_t bottom) {
  if (ops->runRows && !progress->ctx) {
    for (int i = 0; i < log.count;) {
      const RunLog::Run& run = log.runs[i++];
      int64_t n = run.count;
      if (!run.coverage.row0) {
        while (i < log.count && !log.runs[i].coverage.row0 && log.runs[i].x == run.x + n) {
          n += log.runs[i++].count;
        }
      }
      if (!ops->runRows(ops->context, run.x, from, int32_t(n), to - from + 1, &run.coverage)) {
        return 0;
      }
    }
    return 1;
  }
  for (int32_t y = from; y <= to; ++y) {
    for (int i = 0; i < log.count; ++i) {
      const RunLog::Run& run = log.runs[i];
      if (!ops->run(ops->context, run.x, y, run.count, &run.coverage)) return 0;
    }
    if (ops->nextRow) ops->nextRow(ops->context);
    if (!ProgressStepsAt(progress, uint32_t(y - bottom + 1))) return 0;
  }
  return 1;
}

// The walk after the items are settled: begin, the rows, finish.
int WalkRows(DrawContext* ctx, const RegionOps* ops, const RectL& work, Stream* streams,
             int count) {
  const uint8_t opacity = uint8_t(CtxGetOpacity(ctx));
  const uint32_t rows = uint32_t(RectHeight(work));
  ProgressSteps progress;
  ProgressStepsBegin(&progress, ctx, rows, ImgProgressLoopSteps(ctx));
  int ok = !ops->begin || ops->begin(ops->context, &work);
  if (ok && count == 0 && !ops->nextRow) {
    ok = ops->run(ops->context, 0, 0, RectWidth(work), nullptr) && ProgressStepsAt(&progress, rows);
  } else {
    const KernelCoverage empty = {nullptr, nullptr, opacity};
    RunLog log;
    for (int32_t y = work.bottom; ok && y <= work.top; ++y) {
      ok = count ? WalkRow(ops, streams, count, work, y, opacity, &log)
                 : ops->run(ops->context, work.x0, y, RectWidth(work), &empty);
      if (ok && ops->nextRow) ops->nextRow(ops->context);
      ok = ok && ProgressStepsAt(&progress, uint32_t(y - work.bottom + 1));
      if (ok && count) {
        const int32_t until = AlikeUntil(streams, count, log, y, work.top);
        if (until > y) ok = ReplayRows(ops, log, y + 1, until, &progress, work.bottom);
        y = until;
      }
    }
  }
  if (ops->finish) ops->finish(ops->context);
  for (int i = 0; i < count; ++i) ok = ReleaseStream(streams[i]) && ok;
  return ok;
}

// Replaces a source item by one resampled into destination space over the work rect; `placed`
// is where the item lies in source coordinates.
bool ResampleItem(Item* item, const RectL& placed, const RectL& work, const RectL& src,
                  const RectL& rect) {
  RectL part = DestToSource(work, src, rect);
  RectOffset(&part, -placed.x0, -placed.bottom);
  const RectL whole = {0, RectHeight(work) - 1, RectWidth(work) - 1, 0};
  if (item->record) {
    MaskRec* record = MaskRecAlloc(RectWidth(work), RectHeight(work));
    if (!record || !MaskRecClipMerge(record, &whole, item->record, &part, 1)) {
      MaskRecFree(record);
      return false;
    }
    item->record = record;
  } else {
    item->image = ImgMaskFromRegion(&whole, item->image, &part, 1);
    if (!item->image) return false;
  }
  item->originX = work.x0;
  item->originY = work.bottom;
  item->cover = work;
  item->owned = true;
  return true;
}

void FreeItem(Item& item) {
  if (!item.owned) return;
  MaskRecFree(const_cast<MaskRec*>(item.record));
  ImgFree(item.image);
}

Stream StreamOf(const Item& item, DrawContext* ctx, const RectL& work) {
  Stream s = {};
  for (int& level : s.level) level = -1;
  s.originX = item.originX;
  s.originY = item.originY;
  s.left = work.x0;
  s.lastRow = work.top - item.originY;
  if (item.record) {
    s.runs = item.record->runs;
  } else {
    s.image = item.image;
    const uint32_t width = uint32_t(std::max(item.image->tileWidth, 1));
    s.columnShift = std::has_single_bit(width) ? std::countr_zero(width) : -1;
    s.runs = item.image->coverage;
    s.right = int64_t{item.originX} + item.image->width - 1;
    s.skipZero = !ctx || ctx->maskImageFlag;
  }
  return s;
}

}  // namespace

int ImgWalkRegion(DrawContext* ctx, const RegionOps* ops, const RectL* rect, const RectL* srcRect,
                  const MaskRec* dstRecord, const RectL* dstRecordRect, ImageHeader* dstMask,
                  const RectL* dstMaskRect, const MaskRec* srcRecord, const RectL* srcRecordRect,
                  ImageHeader* srcMask, const RectL* srcMaskRect) {
  if (!ops || !rect || !ops->run) return 0;
  const RectL src = srcRect ? *srcRect : *rect;
  if (RectIsEmpty(rect) || RectIsEmpty(&src)) return 1;
  const bool sameSize = RectWidth(src) == RectWidth(*rect) && RectHeight(src) == RectHeight(*rect);

  // The items in stream order, each with the pixels it can cover in destination coordinates;
  // the work rect is cut to all of them.
  struct Given {
    const MaskRec* record;
    ImageHeader* image;
    const RectL* at;
    bool source;
  };
  const Given given[4] = {{dstRecord, nullptr, dstRecordRect, false},
                          {srcRecord, nullptr, srcRecordRect, true},
                          {nullptr, dstMask, dstMaskRect, false},
                          {nullptr, srcMask, srcMaskRect, true}};
  Item items[4];
  RectL placed[4];
  bool resample[4];
  int count = 0;
  RectL work = *rect;
  for (const Given& g : given) {
    if (g.record ? !g.record->runs : !g.image) continue;
    // Coverage is read a byte a pixel: a mask image of any other depth cannot be walked.
    if (g.image && g.image->bitsPerPixel != 8) return 0;
    // An item covers no pixel beyond its size or its runs.
    const CoverageRuns* runs = g.record ? g.record->runs : g.image->coverage;
    int32_t w = g.record ? g.record->width : g.image->width;
    int32_t h = g.record ? g.record->height : g.image->height;
    if (runs) {
      w = std::min(w, runs->width);
      h = std::min(h, runs->rows);
    }
    if (w <= 0 || h <= 0) continue;
    const RectL at = g.at ? *g.at : RectL{0, h - 1, w - 1, 0};
    Item& item = items[count];
    item = {g.record, g.image, at.x0, at.bottom, ItemExtent(at, w, h), false};
    if (g.source && sameSize) {
      const int32_t dx = rect->x0 - src.x0, dy = rect->bottom - src.bottom;
      item.originX += dx;
      item.originY += dy;
      RectOffset(&item.cover, dx, dy);
    } else if (g.source) {
      item.cover = SourceToDest(item.cover, src, *rect);
    }
    placed[count] = at;
    resample[count++] = g.source && !sameSize;
    if (!RectIntersect(&work, &work, &item.cover)) return 1;
  }

  // Source items of another scale are resampled over the work rect, then every item is walked.
  int ok = 1;
  Stream streams[4];
  for (int i = 0; i < count; ++i) {
    if (ok && resample[i]) ok = ResampleItem(&items[i], placed[i], work, src, *rect);
    if (ok) streams[i] = StreamOf(items[i], ctx, work);
  }
  if (ok) {
    ok = WalkRows(ctx, ops, work, streams, count);
  } else if (ops->finish) {
    ops->finish(ops->context);
  }
  for (int i = 0; i < count; ++i) FreeItem(items[i]);
  return ok;
}
