#include "raster/masks/grow_region.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/convert/threshold.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/kernels/bit_runs.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/grow_scan.h"
#include "raster/masks/grow_tables.h"
#include "raster/painting/paint_rect.h"
#include "raster/palettes/palette.h"
#include "raster/pixel.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

int GrowStackInit(GrowStack* stack, int32_t width, int32_t height) {
  *stack = GrowStack{};
  stack->first = static_cast<GrowSpan*>(MemAlloc(sizeof(GrowSpan) * GROW_STACK_STEP));
  if (!stack->first) return 0;
  stack->capacity = GROW_STACK_STEP;
  stack->top = stack->first;
  stack->limit = stack->first + stack->capacity - 1;
  stack->maxX = width - 1;
  stack->maxY = height - 1;
  return 1;
}

void GrowStackFree(GrowStack* stack) {
  MemFree(stack->first);
  stack->first = stack->top = stack->limit = nullptr;
  stack->capacity = 0;
}

int GrowStackPush(GrowStack* stack, int32_t x0, int32_t x1, int32_t y, int32_t flags) {
  if (y < 0 || y > stack->maxY) return 1;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, stack->maxX);
  if (x0 > x1) return 1;
  if (stack->top >= stack->limit) {
    const int64_t used = stack->top - stack->first;
    const int64_t capacity = int64_t{stack->capacity} + GROW_STACK_STEP;
    if (capacity > INT32_MAX) return 0;
    auto* grown = static_cast<GrowSpan*>(MemRealloc(stack->first, sizeof(GrowSpan) * capacity));
    if (!grown) return 0;
    stack->first = grown;
    stack->capacity = int32_t(capacity);
    stack->top = grown + used;
    stack->limit = grown + capacity - 1;
    ++stack->regrowths;
  }
  *stack->top++ = GrowSpan{x0, x1, y, flags};
  stack->peak = std::max(stack->peak, int32_t(stack->top - stack->first));
  return 1;
}

int ImgSpanStackCutRect(GrowStack* from, GrowStack* to, const RectL* rect) {
  while (from->top > from->first) {
    const GrowSpan e = *--from->top;
    if (e.y > rect->top || e.y < rect->bottom || e.x1 < rect->x0 || e.x0 > rect->x1) {
      if (!GrowStackPush(to, e.x0, e.x1, e.y, e.flags)) return 0;
      continue;
    }
    if (e.x0 < rect->x0 && !GrowStackPush(to, e.x0, rect->x0 - 1, e.y, e.flags & ~GROW_RIGHT)) {
      return 0;
    }
    if (e.x1 > rect->x1 && !GrowStackPush(to, rect->x1 + 1, e.x1, e.y, e.flags & ~GROW_LEFT)) {
      return 0;
    }
  }
  return 1;
}

namespace {

enum : int32_t {
  SOFT_NONE = 0,
  SOFT_THREE = 1,  // RGB and Lab bytes, or a palette entry's
  SOFT_CMYK = 2,
  SOFT_SINGLE = 3,
  SOFT_PALETTE = 4,
};

enum StepResult { STEP_DONE, STEP_SOLID, STEP_FAIL };

enum : int32_t {
  SCAN_RANGES,      // 16 pixels at a time against byte ranges
  SCAN_BITS,        // a 1-bit source, a word at a time
  SCAN_ONE_BY_ONE,  // through the tables
};

// The deferred spans, kept in one list per source tile so that a pass takes the spans of one
// tile without walking those of the others. Nodes come from arrays that grow by
// GROW_STACK_STEP entries; freed nodes are reused.
struct DeferPool {
  GrowSpan* spans;
  int32_t* next;
  int32_t capacity;
  int32_t used;
  int32_t freeHead;
  int32_t* head;     // per tile: the first node, -1 for none
  int32_t* pending;  // the tiles whose list is not empty
  int32_t pendingCount;
  int32_t live;
  int32_t peak;
  int32_t regrowths;
};

// Locks held across passes, per image, so that a pass coming back to a tile finds it locked: at
// most HELD_TILES, the oldest unlocked to make room for a new one; the rest are unlocked when
// the grow ends.
inline constexpr int32_t HELD_TILES = 64;

struct HeldTiles {
  const ImageHeader* image;
  TileLockFn lock;
  uint8_t* held;  // per tile of the image: 1 while this grow holds its lock
  TileRec* tiles[HELD_TILES];
  int32_t index[HELD_TILES];
  int32_t count;
  int32_t oldest;
};

// What a pass start knows of a source tile.
enum : uint8_t {
  TILE_UNSEEN = 0,
  TILE_PAINTED = 1,  // taken whole by the solid-tile shortcut: spans reaching it are dropped
  TILE_SCANNED = 2,  // not taken whole: it is scanned without asking again
};

struct Grow {
  ImageHeader* src;
  ImageHeader* out;
  ImageHeader* limit;
  GrowTables tables;
  bool bits;  // 1-bit output, no soft values
  int32_t c;  // 1 for eight neighbours
  GrowStack cur;
  DeferPool def;
  DrawContext* paint;

  // The tile triple of the pass and the cached row addresses, at each tile's first column.
  HeldTiles srcHeld;
  HeldTiles outHeld;
  HeldTiles limHeld;
  TileRec* srcTile;
  TileRec* outTile;
  TileRec* limTile;
  RectL work;
  int32_t rowY;
  const uint8_t* srcRow;
  uint8_t* outRow;
  const uint8_t* limRow;
  int32_t srcX;
  int32_t outX;
  int32_t limX;

  // Soft values.
  int32_t softKind;
  int32_t threshold;
  uint8_t seed[4];
  uint8_t palette[256][3];

  // TILE_* per source tile. Spans reaching a tile painted whole are dropped there, so the
  // queue is never walked to cut them out.
  uint8_t* tileState;

  // How source pixels are scanned, and the byte ranges of SCAN_RANGES.
  int32_t scan;
  GrowRanges ranges;

  ImgProgressProc progress;
  void* progressData;
  int64_t progressLimit;
  int64_t counter;
  uint32_t step;
  int* cancelled;
};

inline bool BitAt(const uint8_t* row, int32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// A pixel is open when it is not grown yet and lies inside the limit, if there is one; it is
// taken when it is open and passes the pixel test.

inline bool Passes(const Grow& g, int32_t x) {
  return ImgGrowPixelPasses(&g.tables, g.srcRow, x - g.srcX);
}

// The pixel test by kind, inlined where the pixels are RGB, bytes or bits.
template <int Kind>
inline bool PassesAs(const GrowTables& t, const uint8_t* row, int32_t x) {
  if constexpr (Kind == GROW_KIND_RGB) {
    const uint8_t* p = row + 3 * x;
    return t.t1[p[2]] & t.t2[p[1]] & t.t3[p[0]];
  } else if constexpr (Kind == GROW_KIND_BYTE) {
    return t.t1[row[x]];
  } else {
    return ImgGrowPixelPasses(&t, row, x);
  }
}

// The first pixel of a row from x to last that passes (Want) or fails, one at a time.
template <int Kind, bool Want>
int32_t FindAs(const GrowTables& t, const uint8_t* row, int32_t x, int32_t last) {
  while (x <= last && PassesAs<Kind>(t, row, x) != Want) ++x;
  return x;
}

template <bool Want>
int32_t FindOneByOne(const Grow& g, int32_t x, int32_t last) {
  switch (g.tables.kind) {
    case GROW_KIND_RGB:
      return FindAs<GROW_KIND_RGB, Want>(g.tables, g.srcRow, x, last);
    case GROW_KIND_BYTE:
      return FindAs<GROW_KIND_BYTE, Want>(g.tables, g.srcRow, x, last);
    default:
      return FindAs<-1, Want>(g.tables, g.srcRow, x, last);
  }
}

// Source pixels, in image columns: the first from s to last that passes (Want) or fails.
template <bool Want>
int32_t SourceFind(const Grow& g, int32_t s, int32_t last) {
  const int32_t sx = g.srcX;
  switch (g.scan) {
    case SCAN_RANGES:
      return sx + (Want ? ImgGrowFailEnd : ImgGrowPassEnd)(&g.ranges, g.srcRow, s - sx, last - sx);
    case SCAN_BITS: {
      const bool zero = g.tables.t1[0], one = g.tables.t1[1];
      if (zero == one) return zero == Want ? s : last + 1;
      return sx + ImgGrowFindBit(g.srcRow, s - sx, last - sx, one == Want);
    }
    default:
      return sx + FindOneByOne<Want>(g, s - sx, last - sx);
  }
}

// The first pixel of the run of passing source pixels that ends at s, not left of first; s + 1
// when s fails.
int32_t SourceRunStart(const Grow& g, int32_t s, int32_t first) {
  const int32_t sx = g.srcX;
  switch (g.scan) {
    case SCAN_RANGES:
      return sx + ImgGrowPassStart(&g.ranges, g.srcRow, s - sx, first - sx);
    case SCAN_BITS: {
      const bool zero = g.tables.t1[0], one = g.tables.t1[1];
      if (zero == one) return zero ? first : s + 1;
      return sx + ImgGrowFindBitLeft(g.srcRow, s - sx, first - sx, !one) + 1;
    }
    default:
      while (s >= first && Passes(g, s)) --s;
      return s + 1;
  }
}

// Output and limit: the first pixel from s to last that is closed (grown, or outside the
// limit), last + 1 for none.
int32_t ClosedFrom(const Grow& g, int32_t s, int32_t last) {
  int32_t e;
  if (g.bits) {
    e = g.outX + ImgGrowFindBit(g.outRow, s - g.outX, last - g.outX, 1);
  } else {
    const void* at = std::memchr(g.outRow + (s - g.outX), 255, size_t(last - s + 1));
    e = at ? s + int32_t(static_cast<const uint8_t*>(at) - (g.outRow + (s - g.outX))) : last + 1;
  }
  if (g.limRow) e = g.limX + ImgGrowFindBit(g.limRow, s - g.limX, e - 1 - g.limX, 0);
  return e;
}

// The first open pixel from s to last, last + 1 for none.
int32_t OpenFrom(const Grow& g, int32_t s, int32_t last) {
  for (;;) {
    if (g.bits) {
      s = g.outX + ImgGrowFindBit(g.outRow, s - g.outX, last - g.outX, 0);
    } else {
      while (s <= last && g.outRow[s - g.outX] == 255) ++s;
    }
    if (!g.limRow || s > last) return s;
    const int32_t inside = g.limX + ImgGrowFindBit(g.limRow, s - g.limX, last - g.limX, 1);
    if (inside == s || inside > last) return inside;
    s = inside;
  }
}

// The last closed pixel from s down to first, first - 1 for none.
int32_t ClosedLeft(const Grow& g, int32_t s, int32_t first) {
  int32_t e;
  if (g.bits) {
    e = g.outX + ImgGrowFindBitLeft(g.outRow, s - g.outX, first - g.outX, 1);
  } else {
    e = s;
    while (e >= first && g.outRow[e - g.outX] != 255) --e;
  }
  if (g.limRow) e = g.limX + ImgGrowFindBitLeft(g.limRow, s - g.limX, e + 1 - g.limX, 0);
  return e;
}

// The scans below read the output and limit bits first, a word at a time, so that the source
// is tested only where pixels are open.

// From s up to last: the first pixel that is not both open and passing.
int32_t RunEnd(const Grow& g, int32_t s, int32_t last) {
  const int32_t closed = ClosedFrom(g, s, last);
  return closed > s ? SourceFind<false>(g, s, closed - 1) : s;
}

// From s up to last: the first pixel open and passing, last + 1 for none.
int32_t GapEnd(const Grow& g, int32_t s, int32_t last) {
  while (s <= last) {
    s = OpenFrom(g, s, last);
    if (s > last) break;
    const int32_t closed = ClosedFrom(g, s, last);
    const int32_t passing = SourceFind<true>(g, s, closed - 1);
    if (passing < closed) return passing;
    s = closed;
  }
  return s;
}

// From s down to first: the first pixel of the run of open passing pixels that ends at s, s + 1
// for none.
int32_t RunStart(const Grow& g, int32_t s, int32_t first) {
  const int32_t open = ClosedLeft(g, s, first) + 1;
  return open <= s ? SourceRunStart(g, s, open) : s + 1;
}

int32_t TileIndexOf(const ImageHeader* image, int32_t x, int32_t y) {
  if (!ImgIsTiled(image) || image->tileWidth <= 0 || image->tileHeight <= 0) return 0;
  return (y / image->tileHeight) * image->tilesAcross + x / image->tileWidth;
}

size_t TileCount(const ImageHeader* image) {
  return ImgIsTiled(image) ? size_t(image->tilesAcross) * size_t(image->tilesDown) : 1;
}

// True when pixel x of the current row is grown into the 1-bit output, read in the output tile
// of the pass or in a held one; false when that is not known. (A soft value can be 255 too.)
bool KnownGrown(const Grow& g, int32_t x) {
  if (!g.bits || x < 0 || x > g.cur.maxX) return false;
  const TileRec* tile = g.outTile;
  const uint8_t* row = g.outRow;
  if (x < tile->rect.x0 || x > tile->rect.x1) {
    if (!g.outHeld.held[TileIndexOf(g.out, x, g.rowY)]) return false;
    tile = ImgTileAt(g.out, x, g.rowY);
    row = TileRowAddress(tile, g.rowY);
  }
  return BitAt(row, x - tile->rect.x0);
}

void Mark(Grow& g, int32_t from, int32_t to) {
  if (to < from) return;
  if (g.bits) {
    ImgBitRowFill(g.outRow, from - g.outX, to - from + 1, 1);
  } else {
    std::memset(g.outRow + (from - g.outX), 255, size_t(to - from + 1));
  }
}

void SetRow(Grow& g, int32_t y) {
  if (y == g.rowY) return;
  g.rowY = y;
  g.srcRow = TileRowAddress(g.srcTile, y);
  g.outRow = TileRowAddress(g.outTile, y);
  g.limRow = g.limTile ? TileRowAddress(g.limTile, y) : nullptr;
}

// (M + (n + o) / 4) over the three differences sorted M >= n >= o.
int Spread3(int a, int b, int c) {
  int d[3] = {a, b, c};
  std::sort(d, d + 3);
  return d[2] + (d[1] + d[0]) / 4;
}

int Distance(const Grow& g, int32_t x) {
  const int32_t at = x - g.srcX;
  const uint8_t* p = g.srcRow;
  const uint8_t* s = g.seed;
  switch (g.softKind) {
    case SOFT_THREE:
      p += 3 * at;
      return Spread3(std::abs(p[0] - s[0]), std::abs(p[1] - s[1]), std::abs(p[2] - s[2])) * 255 /
             382;
    case SOFT_PALETTE: {
      const int index =
          g.src->bitsPerPixel == 4 ? ((at & 1) ? p[at >> 1] & 15 : p[at >> 1] >> 4) : p[at];
      const uint8_t* e = g.palette[index];
      return Spread3(std::abs(e[0] - s[0]), std::abs(e[1] - s[1]), std::abs(e[2] - s[2])) * 255 /
             382;
    }
    case SOFT_CMYK: {
      p += 4 * at;
      const int e = Spread3(std::abs(p[0] - s[0]), std::abs(p[1] - s[1]), std::abs(p[2] - s[2]));
      const int k = std::abs(p[3] - s[3]);
      return (k + e - std::min(k, e) / 2) * 255 / 510;
    }
    default:
      return std::abs(p[at] - s[0]);
  }
}

// The soft value of an unselected pixel beside the region; the row is the current one.
void Soft(Grow& g, int32_t x) {
  uint8_t& level = g.outRow[x - g.outX];
  if (level != 0) return;
  const int value = (g.threshold - Distance(g, x)) * 5 + 255;
  level = uint8_t(std::clamp(value, 0, 255));
}

// A pixel judged on its own must also lie inside the limit.
void SoftAlone(Grow& g, int32_t x) {
  if (g.bits || g.softKind == SOFT_NONE) return;
  if (g.limRow && !BitAt(g.limRow, x - g.limX)) return;
  Soft(g, x);
}

int32_t TileIndex(const Grow& g, int32_t x, int32_t y) { return TileIndexOf(g.src, x, y); }

bool HeldInit(HeldTiles& h, const ImageHeader* image, TileLockFn lock) {
  h.image = image;
  h.lock = lock;
  h.held = static_cast<uint8_t*>(MemAlloc(TileCount(image)));
  if (h.held) std::memset(h.held, 0, TileCount(image));
  return h.held != nullptr;
}

// Unlocks every tile held: false when an unlock fails.
bool HeldRelease(HeldTiles& h) {
  bool ok = true;
  for (int32_t i = 0; i < h.count; ++i) {
    if (!TileUnlock(h.tiles[i])) ok = false;
  }
  h.count = 0;
  MemFree(h.held);
  h.held = nullptr;
  return ok;
}

// The image's tile at (x, y), locked: held from an earlier pass or locked now, when the oldest
// held tile makes room. Null when no tile there can be locked or an unlock fails.
TileRec* HeldTileAt(HeldTiles& h, int32_t x, int32_t y) {
  TileRec* tile = ImgTileAt(h.image, x, y);
  if (!tile) return nullptr;
  const int32_t index = TileIndexOf(h.image, x, y);
  if (h.held[index]) return tile;
  if (!h.lock(tile)) return nullptr;
  TileRec* old = nullptr;
  int32_t slot = h.count;
  if (slot < HELD_TILES) {
    ++h.count;
  } else {
    slot = h.oldest;
    h.oldest = (slot + 1) % HELD_TILES;
    old = h.tiles[slot];
    h.held[h.index[slot]] = 0;
  }
  h.tiles[slot] = tile;
  h.index[slot] = index;
  h.held[index] = 1;
  return !old || TileUnlock(old) ? tile : nullptr;
}

// The pass ends: its triple stays locked for later passes.
void LeaveTriple(Grow& g) { g.srcTile = g.outTile = g.limTile = nullptr; }

bool LockTriple(Grow& g, int32_t x, int32_t y) {
  g.srcTile = HeldTileAt(g.srcHeld, x, y);
  g.outTile = g.srcTile ? HeldTileAt(g.outHeld, x, y) : nullptr;
  g.limTile = g.outTile && g.limit ? HeldTileAt(g.limHeld, x, y) : nullptr;
  if (!g.outTile || (g.limit && !g.limTile)) {
    LeaveTriple(g);
    return false;
  }
  g.work = g.srcTile->rect;
  RectIntersect(&g.work, &g.work, &g.outTile->rect);
  if (g.limTile) RectIntersect(&g.work, &g.work, &g.limTile->rect);
  g.srcX = g.srcTile->rect.x0;
  g.outX = g.outTile->rect.x0;
  g.limX = g.limTile ? g.limTile->rect.x0 : 0;
  g.rowY = INT32_MIN;
  return true;
}

// A run that goes on in the next tile will be grown there from rows y - 1 .. y + 1: where this
// grow holds that tile already, those rows are fetched from memory while the pass ends.
void FetchBeyond(const Grow& g, int32_t x, int32_t y) {
  if (x < 0 || x > g.cur.maxX || !g.srcHeld.held[TileIndexOf(g.src, x, y)]) return;
  const TileRec* tile = ImgTileAt(g.src, x, y);
  for (int32_t r = std::max(y - 1, tile->rect.bottom); r <= std::min(y + 1, tile->rect.top); ++r) {
    const uint8_t* row = TileRowAddress(tile, r);
    for (int32_t k = 0; k < tile->rowBytes; k += 64) __builtin_prefetch(row + k);
  }
}

bool PushCur(Grow& g, int32_t x0, int32_t x1, int32_t y, int32_t flags) {
  return GrowStackPush(&g.cur, x0, x1, y, flags);
}

bool InitDefer(Grow& g) {
  DeferPool& d = g.def;
  const size_t tiles = TileCount(g.src);
  d.head = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(tiles)));
  d.pending = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * size_t(tiles)));
  d.spans = static_cast<GrowSpan*>(MemAlloc(sizeof(GrowSpan) * GROW_STACK_STEP));
  d.next = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * GROW_STACK_STEP));
  if (!d.head || !d.pending || !d.spans || !d.next) return false;
  std::fill(d.head, d.head + tiles, -1);
  d.capacity = GROW_STACK_STEP;
  d.freeHead = -1;
  return true;
}

void FreeDefer(DeferPool& d) {
  MemFree(d.head);
  MemFree(d.pending);
  MemFree(d.spans);
  MemFree(d.next);
}

// Defers a span under the push rule, into the list of the source tile that holds its start.
bool PushDef(Grow& g, int32_t x0, int32_t x1, int32_t y, int32_t flags) {
  if (y < 0 || y > g.cur.maxY) return true;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, g.cur.maxX);
  if (x0 > x1) return true;
  DeferPool& d = g.def;
  int32_t node = d.freeHead;
  if (node >= 0) {
    d.freeHead = d.next[node];
  } else {
    if (d.used == d.capacity) {
      const int64_t capacity = int64_t{d.capacity} + GROW_STACK_STEP;
      if (capacity > INT32_MAX) return false;
      auto* spans = static_cast<GrowSpan*>(MemRealloc(d.spans, sizeof(GrowSpan) * capacity));
      if (!spans) return false;
      d.spans = spans;
      auto* next = static_cast<int32_t*>(MemRealloc(d.next, sizeof(int32_t) * capacity));
      if (!next) return false;
      d.next = next;
      d.capacity = int32_t(capacity);
      ++d.regrowths;
    }
    node = d.used++;
  }
  const int32_t tile = TileIndex(g, x0, y);
  if (d.head[tile] < 0) d.pending[d.pendingCount++] = tile;
  d.spans[node] = GrowSpan{x0, x1, y, flags};
  d.next[node] = d.head[tile];
  d.head[tile] = node;
  d.peak = std::max(d.peak, ++d.live);
  return true;
}

// The spans of the last tile given spans move onto the current stack: true, or false when the
// stack cannot grow. Nothing moves when no span waits.
bool TakeDeferred(Grow& g) {
  DeferPool& d = g.def;
  if (d.pendingCount == 0) return true;
  const int32_t tile = d.pending[--d.pendingCount];
  for (int32_t node = d.head[tile]; node >= 0;) {
    const GrowSpan& e = d.spans[node];
    if (!PushCur(g, e.x0, e.x1, e.y, e.flags)) return false;
    const int32_t next = d.next[node];
    d.next[node] = d.freeHead;
    d.freeHead = node;
    --d.live;
    node = next;
  }
  d.head[tile] = -1;
  return true;
}

// The part of the span right of the tile, deferred; the part inside is already grown.
bool DeferRightOf(Grow& g, const RectL& r, const GrowSpan& e) {
  return e.x1 <= r.x1 || PushDef(g, r.x1 + 1, e.x1, e.y, e.flags & ~GROW_LEFT);
}

// A source tile held as one colour that passes is selected in one paint and marked, so that
// the spans inside it are dropped as they come up; the rows and columns beside it are queued.
StepResult SolidTile(Grow& g, const GrowSpan& e) {
  TileRec* tile = ImgTileAt(g.src, e.x0, e.y);
  if (!tile || !TileLockReadSolid(tile)) return STEP_FAIL;
  const ColorRec* color = TileSolidColor(tile);
  const bool passes = color && ImgGrowColorPasses(&g.tables, g.src, color);
  bool taken = false, ok = true;
  if (passes) {
    const int grown = g.bits ? ImgGetBit(g.out, e.x0, e.y) : ImgGetByte(g.out, e.x0, e.y);
    if (grown == 0) {
      taken = true;
      const RectL r = tile->rect;
      const ColorRec mark =
          g.bits ? ClrPlain(CLR_BW, 1, 0, 0, 0) : ClrPlain(CLR_GRAY, 255, 0, 0, 0);
      ok = ImgPaintRect(g.paint, g.out, &r, &mark) &&
           PushDef(g, r.x0 - g.c, r.x1 + g.c, r.top + 1, GROW_UP | GROW_LEFT | GROW_RIGHT) &&
           PushDef(g, r.x0 - g.c, r.x1 + g.c, r.bottom - 1, GROW_DOWN | GROW_LEFT | GROW_RIGHT) &&
           PushDef(g, r.x0 - 1, r.x0 - 1, r.bottom, GROW_COLUMN_LEFT) &&
           PushDef(g, r.x1 + 1, r.x1 + 1, r.bottom, GROW_COLUMN_RIGHT) && DeferRightOf(g, r, e);
      g.tileState[TileIndex(g, e.x0, e.y)] = TILE_PAINTED;
      g.counter += 2 * int64_t{RectHeight(r)};
    }
  }
  if (!TileUnlock(tile)) ok = false;
  if (!ok) return STEP_FAIL;
  return taken ? STEP_SOLID : STEP_DONE;
}

bool Tick(Grow& g) {
  if (!g.progress) return true;
  if (++g.counter <= g.progressLimit) return true;
  if (!g.progress(g.step - 25, g.step, g.progressData)) {
    *g.cancelled = 1;
    return false;
  }
  g.counter = 0;
  ++g.step;
  return true;
}

// One entry of the current stack.
bool Step(Grow& g, GrowSpan e) {
  if (!Tick(g)) return false;
  const RectL& w = g.work;
  // A span starting in the pass's tile needs no look at the tile states.
  if (!g.srcTile || e.y > w.top || e.y < w.bottom || e.x0 < w.x0 || e.x0 > w.x1) {
    uint8_t& state = g.tileState[TileIndex(g, e.x0, e.y)];
    if (state == TILE_PAINTED) return DeferRightOf(g, ImgTileAt(g.src, e.x0, e.y)->rect, e);
    if (!g.srcTile) {
      if (!g.limit && state == TILE_UNSEEN) {
        const StepResult solid = SolidTile(g, e);
        if (solid == STEP_FAIL) return false;
        if (solid == STEP_SOLID) return true;
      }
      state = TILE_SCANNED;
      if (!LockTriple(g, e.x0, e.y)) return false;
    }
  }
  const int32_t y = e.y;
  int32_t x0 = e.x0, x1 = e.x1, flags = e.flags;
  if (y > w.top || y < w.bottom || x1 < w.x0 || x0 > w.x1) return PushDef(g, x0, x1, y, flags);
  if (x0 < w.x0) {
    if (!PushDef(g, x0, w.x0 - 1, y, flags & ~GROW_RIGHT)) return false;
    flags &= ~GROW_LEFT;
    x0 = w.x0;
  }

  // The columns beside a solid tile become one entry per row of the tile.
  if (flags & (GROW_COLUMN_RIGHT | GROW_COLUMN_LEFT)) {
    const bool right = flags & GROW_COLUMN_RIGHT;
    const int32_t both = right ? GROW_UP | GROW_DOWN | GROW_RIGHT : GROW_UP | GROW_DOWN | GROW_LEFT;
    const int32_t up = right ? GROW_UP | GROW_RIGHT : GROW_UP | GROW_LEFT;
    const RectL& t = g.srcTile->rect;
    if (!PushCur(g, x0, x0, t.bottom, both)) return false;
    for (int32_t r = t.top; r > t.bottom; --r) {
      if (!PushCur(g, x0, x0, r, up)) return false;
    }
    return true;
  }
  SetRow(g, y);
  if (flags & GROW_SOFT) {
    SoftAlone(g, x0);
    return true;
  }
  if (x1 > w.x1) {
    if (!PushDef(g, w.x1 + 1, x1, y, flags & ~GROW_LEFT)) return false;
    flags &= ~GROW_RIGHT;
    x1 = w.x1;
  }
  const int32_t c = g.c;

  // A run reaching the tile's edge goes on in the next tile from the pixel beyond it. Into a
  // 1-bit output that pixel also takes over the run's pushes beside it, as GROW_CORNERS.
  const int32_t corners = g.bits && g.c ? GROW_CORNERS : 0;

  // Left of x0: the run that holds x0 may start further left.
  bool inRun = false, handedLeft = false, grew = false;
  int32_t runStart = x0;
  if (flags & GROW_LEFT) {
    const int32_t n = x0 - RunStart(g, x0, w.x0) + 1;
    if (n > 0) {
      inRun = true;
      runStart = x0 - n + 1;
      // The run goes on left of the tile, unless into a grown pixel.
      const bool onward = runStart == w.x0 && !KnownGrown(g, runStart - 1);
      handedLeft = onward && corners;
      if (onward) FetchBeyond(g, runStart - 1, y);
      if (onward &&
          !PushDef(g, runStart - 1, runStart - 1, y, GROW_UP | GROW_DOWN | GROW_LEFT | corners)) {
        return false;
      }
    }
    if (!g.bits) {
      if (runStart > w.x0) {
        SoftAlone(g, runStart - 1);
      } else if (n == 0 && !PushDef(g, x0 - 1, x0 - 1, y, GROW_SOFT)) {
        return false;
      }
    }
  }

  // Rightwards: runs inside the span, the last one free to run on to the tile's edge.
  const int32_t vertical = flags & (GROW_UP | GROW_DOWN);
  const int32_t last = (flags & GROW_RIGHT) ? w.x1 : x1;
  int32_t s = x0;
  while (s <= last) {
    if (inRun) {
      s = RunEnd(g, s, last);
      const int32_t end = s - 1;
      Mark(g, runStart, end);
      grew = true;
      // A grown pixel beside the run has queued its neighbours above and below already, and a
      // pixel given GROW_CORNERS will: the run's pushes leave them out.
      const bool handedRight = corners && (flags & GROW_RIGHT) && end == w.x1;
      const bool grownRight = KnownGrown(g, end + 1);
      const int32_t from =
          c && ((handedLeft && runStart == w.x0) || KnownGrown(g, runStart - 1)) ? runStart
                                                                                 : runStart - c;
      const int32_t to = c && (handedRight || grownRight) ? end : end + c;
      if ((flags & GROW_UP) && !PushCur(g, from, to, y + 1, GROW_UP | GROW_LEFT | GROW_RIGHT)) {
        return false;
      }
      if ((flags & GROW_DOWN) &&
          !PushCur(g, from, to, y - 1, GROW_DOWN | GROW_LEFT | GROW_RIGHT)) {
        return false;
      }
      // A span grown from one side looks back there beside the run it came from, which
      // covers x0 + c .. x1 - c of the row behind. The pixels just outside that run, lo - 1
      // and hi + 1, were already found closed or are queued, so without soft values they
      // are left out.
      if (vertical == GROW_UP || vertical == GROW_DOWN) {
        const int32_t back = vertical == GROW_UP ? y - 1 : y + 1;
        const int32_t backFlags =
            (vertical == GROW_UP ? GROW_DOWN : GROW_UP) | GROW_LEFT | GROW_RIGHT;
        const int32_t a = from, b = to, lo = x0 + c, hi = x1 - c;
        if (lo > hi) {
          if (!PushCur(g, a, b, back, backFlags)) return false;
        } else {
          const int32_t skip = g.bits ? 1 : 0;
          if (a < lo && !PushCur(g, a, std::min(b, lo - 1 - skip), back, backFlags)) return false;
          if (b > hi && !PushCur(g, std::max(a, hi + 1 + skip), b, back, backFlags)) return false;
        }
      }
      if ((flags & GROW_RIGHT) && end == w.x1) {
        if (!grownRight) FetchBeyond(g, end + 1, y);
        return grownRight ||
               PushDef(g, end + 1, end + 1, y, GROW_UP | GROW_DOWN | GROW_RIGHT | corners);
      }
      if (!g.bits && (flags & GROW_RIGHT) && end >= x1) {
        SoftAlone(g, end + 1);
        return true;
      }
      inRun = false;
    } else {
      if (s > x1) break;
      // The pixels a span passes over get soft values too, unless the threshold is the
      // largest.
      const int32_t next = GapEnd(g, s, x1);
      if (!g.bits && g.softKind != SOFT_NONE && g.threshold <= 254) {
        for (; s < next; ++s) Soft(g, s);
      }
      s = next;
      if (s <= x1) {
        inRun = true;
        runStart = s;
      } else {
        if (!g.bits && (flags & GROW_RIGHT)) {
          if (s <= w.x1) {
            SoftAlone(g, s);
          } else if (!PushDef(g, s, s, y, GROW_SOFT)) {
            return false;
          }
        }
        break;
      }
    }
  }
  // A pixel that took over a run's pushes beside it and grew nothing makes them now, unless it
  // was grown before.
  if ((flags & GROW_CORNERS) && !grew && !KnownGrown(g, x0)) {
    const int32_t side = flags & (GROW_LEFT | GROW_RIGHT);
    return PushCur(g, x0, x0, y + 1, GROW_UP | side) && PushCur(g, x0, x0, y - 1, GROW_DOWN | side);
  }
  return true;
}

// The soft threshold from the tolerance above the seed, by its model.
int SoftThreshold(const ColorRec& above) {
  switch (above.model) {
    case CLR_CMYK_PERCENT:
    case CLR_CMYK:
      return above.comp[3];
    case CLR_RGB:
      return above.comp[2];
    case CLR_HSB: {
      ColorRec rgb = above;
      ClrConvert(&rgb, CLR_RGB, &above);
      return Spread3(rgb.comp[0], rgb.comp[1], rgb.comp[2]) * 255 / 382;
    }
    case CLR_GRAY:
      return above.comp[0];
    default: {
      ColorRec hsb = ClrPlain(CLR_HSB, 0, 0, 0, 0);
      ClrConvert(&hsb, CLR_HSB, &above);
      return hsb.comp[3];
    }
  }
}

bool SourceTypeGrows(int32_t type) {
  return type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_GRAY8 || type == IMG_BITS1 ||
         type == IMG_PALETTED || type == IMG_LAB24 || type == IMG_MASK8;
}

void SetSeedBytes(Grow& g, const ColorRec& seed) {
  const int32_t type = g.src->type;
  std::memcpy(g.seed, seed.comp, 4);
  if (type == IMG_CMYK32) {
    g.softKind = SOFT_CMYK;
  } else if (type == IMG_GRAY8 || type == IMG_MASK8) {
    g.softKind = SOFT_SINGLE;
  } else if (type == IMG_RGB24 || type == IMG_LAB24) {
    g.softKind = SOFT_THREE;
  } else if (type == IMG_PALETTED && g.src->bitsPerPixel > 1) {
    g.softKind = SOFT_PALETTE;
    for (int i = 0; i < 256; ++i) {
      int red = 0, green = 0, blue = 0;
      PalGetEntry(g.src->palette, &red, &green, &blue, i);
      g.palette[i][0] = uint8_t(blue);
      g.palette[i][1] = uint8_t(green);
      g.palette[i][2] = uint8_t(red);
    }
  } else {
    g.softKind = SOFT_NONE;
  }
}

// The limit image: where the source's transparency record and mask image both allow growth.
// 1 made (or none needed), 2 nothing can grow, 0 failure.
int MakeLimit(Grow& g, int32_t x, int32_t y) {
  ImageHeader* src = g.src;
  MaskRec* record = src->transparency && src->transparency->runs ? src->transparency : nullptr;
  ImageHeader* mask = src->mask;
  if (!record && !mask) return 1;
  g.limit = ImgCreate(IMG_BITS1, src->width, src->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!g.limit || !ImgFill(g.limit, 0)) return 0;
  RectL r;
  RectOfImage(&r, src);
  if (record && !RectIntersect(&r, &r, &src->transparencyRect)) return 2;
  if (mask) {
    if (!RectIntersect(&r, &r, &src->maskRect)) return 2;
    if (!ImgThresholdToBits(g.limit, r.x0, r.bottom, mask, r.x0 - src->maskRect.x0,
                            r.bottom - src->maskRect.bottom, RectWidth(r), RectHeight(r), 1)) {
      return 0;
    }
  }
  if (record) {
    DrawContext* ctx = CtxCreate();
    if (!ctx) return 0;
    ImgSetTransparency(g.limit, record);
    ImgSetTransparencyRect(nullptr, g.limit, &src->transparencyRect);
    const ColorRec one = ClrPlain(CLR_BW, 1, 0, 0, 0), zero = ClrPlain(CLR_BW, 0, 0, 0, 0);
    // With a mask image AND keeps its bits inside the record; outside, they are cleared.
    CtxSetMergeMode(ctx, mask ? MERGE_AND : MERGE_NORMAL);
    bool ok = ImgPaintRect(ctx, g.limit, &r, &one);
    if (ok && mask) {
      CtxSetMergeMode(ctx, MERGE_NORMAL);
      ok = MaskRecInvert(record) && ImgPaintRect(ctx, g.limit, &r, &zero);
      MaskRecInvert(record);
    }
    ImgSetTransparency(g.limit, nullptr);
    CtxFree(ctx);
    if (!ok) return 0;
  }
  return ImgGetBit(g.limit, x, y) ? 1 : 2;
}

int Run(Grow& g, const FillRec* tolerance, int32_t x, int32_t y) {
  ImageHeader* src = g.src;
  // The stacks and the context that paints solid tiles.
  if (!GrowStackInit(&g.cur, src->width, src->height) || !InitDefer(g)) return 0;
  g.paint = CtxCreate();
  if (!g.paint) return 0;
  if (!g.bits) g.threshold = SoftThreshold(tolerance->color2);
  g.c = tolerance->fillRule == 2 ? 1 : 0;

  // The seed must lie in the image before anything is read there.
  if (x < 0 || y < 0 || x >= src->width || y >= src->height) {
    if (g.progress) g.progress(100, 100, g.progressData);
    return 1;
  }
  const int limit = MakeLimit(g, x, y);
  if (limit != 1) return limit == 2 ? 1 : 0;
  if (!g.limit && ImgFillAdmitsAll(tolerance)) return ImgFill(g.out, 255);
  g.tileState = static_cast<uint8_t*>(MemAlloc(TileCount(src)));
  if (!g.tileState || !HeldInit(g.srcHeld, src, TileLockForRead) ||
      !HeldInit(g.outHeld, g.out, TileLockForWrite) ||
      (g.limit && !HeldInit(g.limHeld, g.limit, TileLockForRead))) {
    return 0;
  }
  std::memset(g.tileState, TILE_UNSEEN, TileCount(src));

  ColorRec seed = ClrPlain(CLR_RGB, 0, 0, 0, 0);
  ImgGetPixel(&seed, src, x, y);
  SetSeedBytes(g, seed);
  ImgGrowTablesBuild(&g.tables, src, tolerance, &seed);
  g.scan = ImgGrowRangesOf(&g.tables, &g.ranges)     ? SCAN_RANGES
           : g.tables.kind == GROW_KIND_BIT            ? SCAN_BITS
                                                       : SCAN_ONE_BY_ONE;

  g.progressLimit = int64_t{src->tileHeight} * src->tilesAcross * src->tilesDown * 2 / 25;
  g.step = 25;
  if (!PushCur(g, x, x, y, GROW_UP | GROW_DOWN | GROW_LEFT | GROW_RIGHT)) return 0;

  // Passes: the current stack is worked off within one tile triple; spans of other tiles wait
  // in their tiles' lists, and the next pass takes those of one tile.
  for (;;) {
    while (g.cur.top > g.cur.first) {
      const GrowSpan e = *--g.cur.top;
      if (!Step(g, e)) return 0;
    }
    LeaveTriple(g);
    if (g.def.pendingCount == 0) break;
    if (!TakeDeferred(g)) return 0;
  }
  if (g.progress) g.progress(100, 100, g.progressData);
  return 1;
}

}  // namespace

int ImgGrowRegionStats(DrawContext* ctx, ImageHeader* out, ImageHeader* source,
                       const FillRec* tolerance, int32_t x, int32_t y, int* cancelled,
                       GrowStats* stats) {
  int ignored = 0;
  if (!cancelled) cancelled = &ignored;
  *cancelled = 0;
  if (stats) *stats = GrowStats{};
  if (!out || !source || !tolerance || !SourceTypeGrows(source->type)) return 0;
  if (out->width != source->width || out->height != source->height) return 0;
  if (out->type != IMG_MASK8 && out->type != IMG_BITS1) return 0;
  auto* g = static_cast<Grow*>(MemAlloc(sizeof(Grow)));
  if (!g) return 0;
  std::memset(g, 0, sizeof *g);
  g->src = source;
  g->out = out;
  g->bits = out->type == IMG_BITS1;
  g->cancelled = cancelled;
  g->progress = ctx ? ctx->progress : nullptr;
  g->progressData = ctx ? ctx->progressData : nullptr;
  const int result = Run(*g, tolerance, x, y);
  LeaveTriple(*g);
  bool unlocked = HeldRelease(g->srcHeld);
  unlocked = HeldRelease(g->outHeld) && unlocked;
  unlocked = HeldRelease(g->limHeld) && unlocked;
  if (stats) {
    stats->peakEntries = std::max(g->cur.peak, g->def.peak);
    stats->regrowths = g->cur.regrowths + g->def.regrowths;
  }
  ImgFree(g->limit);
  MemFree(g->tileState);
  CtxFree(g->paint);
  GrowStackFree(&g->cur);
  FreeDefer(g->def);
  MemFree(g);
  return unlocked ? result : 0;
}

namespace {

// The public variants: an output of the other type is refused before anything is read.
int GrowInto(int32_t type, DrawContext* ctx, ImageHeader* out, ImageHeader* source,
             const FillRec* tolerance, int32_t x, int32_t y, int* cancelled) {
  if (out && out->type != type) {
    if (cancelled) *cancelled = 0;
    return 0;
  }
  return ImgGrowRegionStats(ctx, out, source, tolerance, x, y, cancelled, nullptr);
}

}  // namespace

int ImgGrowRegion(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                  const FillRec* tolerance, int32_t x, int32_t y, int* cancelled) {
  return GrowInto(IMG_MASK8, ctx, mask, source, tolerance, x, y, cancelled);
}

int ImgGrowRegionBits(DrawContext* ctx, ImageHeader* bits, ImageHeader* source,
                      const FillRec* tolerance, int32_t x, int32_t y, int* cancelled) {
  return GrowInto(IMG_BITS1, ctx, bits, source, tolerance, x, y, cancelled);
}
