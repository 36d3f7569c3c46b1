#include "raster/transforms/warp_driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/progress_steps.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/transforms/warp_level_wide.h"
#include "raster/transforms/xform_access.h"
#include "raster/transforms/xform_tile_set.h"
#include "raster/workers.h"

namespace {

using Wide = __int128;

constexpr int32_t kWeightEntries = 256;
constexpr int32_t kStripBandRows = 64;  // the band height over a destination held as one strip
constexpr int32_t kGridLimit = 1 << 24;  // the most pixels a side of the source rect

// Write-locked tiles of one destination image that a band keeps: over few tile rows, the tiles
// of each tile column the band writes, locked when it first writes there, with the address of
// each row in each such column; over more tile rows than that, a few tiles locked as they are
// met, the oldest let go first. A column the band never writes stays as it was (a solid tile is
// not expanded for nothing).
struct WriteHeld {
  static constexpr int kSlots = 8;
  static constexpr int kTableTileRows = 2;
  ImageHeader* image;
  TileRec* tile[kSlots];
  int next;
  bool failed;
  // Table mode.
  uint8_t** rows;        // rows[(y - bottom) * across + tile column]: row y at the tile's left,
                         // null while that column is not locked
  int32_t* columnTile;   // per image column: its tile column
  int32_t* columnPixel;  // and its place in that tile
  int32_t bottom, top, across;
  int32_t firstTileRow, lastTileRow;
};

void WriteHeldInit(WriteHeld* h, ImageHeader* image) {
  h->image = image;
  std::fill(h->tile, h->tile + WriteHeld::kSlots, nullptr);
  h->next = 0;
  h->failed = false;
  h->rows = nullptr;
  h->columnTile = h->columnPixel = nullptr;
}

// Sets up the table mode over rows bottom .. top (within the image) when they span few tile
// rows, no tile locked yet: true when set up or left to the slots, false when memory failed.
bool WriteHeldTable(WriteHeld* h, int32_t bottom, int32_t top) {
  ImageHeader* image = h->image;
  if (!image) return true;
  top = std::min(top, image->height - 1);
  if (top < bottom) return true;
  const int32_t tileHeight = image->tileHeight > 0 ? image->tileHeight : image->height;
  const int32_t first = bottom / tileHeight, last = top / tileHeight;
  if (last - first + 1 > WriteHeld::kTableTileRows) return true;
  const int32_t across = image->tilesAcross, rows = top - bottom + 1;
  h->rows = static_cast<uint8_t**>(MemAlloc(size_t(rows) * across * sizeof(uint8_t*)));
  h->columnTile = static_cast<int32_t*>(MemAlloc(size_t(image->width) * sizeof(int32_t)));
  h->columnPixel = static_cast<int32_t*>(MemAlloc(size_t(image->width) * sizeof(int32_t)));
  h->bottom = bottom;
  h->top = top;
  h->across = across;
  h->firstTileRow = first;
  h->lastTileRow = last;
  if (!h->rows || !h->columnTile || !h->columnPixel) {
    MemFree(h->rows);
    h->rows = nullptr;
    h->failed = true;
    return false;
  }
  std::fill(h->rows, h->rows + size_t(rows) * across, nullptr);
  const TileRec* row = image->tileRows[first];
  for (int32_t c = 0; c < across; ++c) {
    for (int32_t x = row[c].rect.x0; x <= row[c].rect.x1; ++x) {
      h->columnTile[x] = c;
      h->columnPixel[x] = x - row[c].rect.x0;
    }
  }
  return true;
}

// Locks the tiles of tile column `c` in the table's tile rows and enters their rows: the
// address of row y there, or null when a lock failed (none of the column is then held).
[[gnu::noinline]] uint8_t* WriteHeldColumn(WriteHeld* h, int32_t c, int32_t y) {
  for (int32_t tr = h->firstTileRow; tr <= h->lastTileRow; ++tr) {
    if (!TileLockForWrite(&h->image->tileRows[tr][c])) {
      for (int32_t u = h->firstTileRow; u < tr; ++u) TileUnlock(&h->image->tileRows[u][c]);
      h->failed = true;
      return nullptr;
    }
  }
  for (int32_t tr = h->firstTileRow; tr <= h->lastTileRow; ++tr) {
    TileRec* tile = &h->image->tileRows[tr][c];
    for (int32_t r = std::max(h->bottom, tile->rect.bottom); r <= std::min(h->top, tile->rect.top);
         ++r) {
      h->rows[size_t(r - h->bottom) * h->across + c] = TileRowAddress(tile, r);
    }
  }
  return h->rows[size_t(y - h->bottom) * h->across + c];
}

// The locked tile holding (x, y); null when it cannot be locked.
TileRec* WriteHeldAt(WriteHeld* h, int32_t x, int32_t y) {
  for (TileRec* t : h->tile) {
    if (t && x >= t->rect.x0 && x <= t->rect.x1 && y >= t->rect.bottom && y <= t->rect.top) {
      return t;
    }
  }
  TileRec*& slot = h->tile[h->next];
  h->next = (h->next + 1) % WriteHeld::kSlots;
  if (slot && !TileUnlock(slot)) h->failed = true;
  slot = ImgTileAt(h->image, x, y);
  if (!slot || !TileLockForWrite(slot)) {
    slot = nullptr;
    h->failed = true;
    return nullptr;
  }
  return slot;
}

int WriteHeldRelease(WriteHeld* h) {
  int ok = h->failed ? 0 : 1;
  for (TileRec*& t : h->tile) {
    if (t && !TileUnlock(t)) ok = 0;
    t = nullptr;
  }
  if (h->rows) {
    // A column's first row is entered once its tiles are locked.
    for (int32_t c = 0; c < h->across; ++c) {
      if (!h->rows[c]) continue;
      for (int32_t tr = h->firstTileRow; tr <= h->lastTileRow; ++tr) {
        if (!TileUnlock(&h->image->tileRows[tr][c])) ok = 0;
      }
    }
  }
  MemFree(h->rows);
  MemFree(h->columnTile);
  MemFree(h->columnPixel);
  h->rows = nullptr;
  h->columnTile = h->columnPixel = nullptr;
  h->failed = false;
  return ok;
}

// The destination row of (x, y) in its held tile and the column inside that tile; null on a
// lock failure.
[[gnu::always_inline]] inline uint8_t* DestRow(WriteHeld* h, int32_t x, int32_t y,
                                              int32_t* column) {
  if (h->rows) {
    *column = h->columnPixel[x];
    const int32_t c = h->columnTile[x];
    uint8_t* row = h->rows[size_t(y - h->bottom) * h->across + c];
    return row ? row : WriteHeldColumn(h, c, y);
  }
  TileRec* t = WriteHeldAt(h, x, y);
  if (!t) return nullptr;
  *column = x - t->rect.x0;
  return TileRowAddress(t, y);
}

inline void PutBit(uint8_t* row, int32_t column, int on) {
  const uint8_t m = uint8_t(0x80 >> (column & 7));
  row[column >> 3] = on ? uint8_t(row[column >> 3] | m) : uint8_t(row[column >> 3] & ~m);
}

Wide FloorDiv(Wide a, Wide b) {
  const Wide q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The line through f and s (both scaled by the grid's size).
WarpLine LineThrough(int64_t fx, int64_t fy, int64_t sx, int64_t sy) {
  return {fx, fy, sy - fy, fx - sx};
}

bool Degenerate(const WarpLine& l) { return l.a == 0 && l.b == 0; }

}  // namespace

// What one band keeps: its held destination and source tiles.
struct WarpBand {
  WriteHeld dst, bits, mask;
  XformTileSet sourceTiles;
  XformImageHold src, srcMask, srcBits;
  const ImageHeader* coverage;  // the source's transparency as bits, or null
  bool masks;                   // smoothed: the mask bytes take part
  bool allDrawn;                // nearest: every cell is drawn (no record, the rect in the clip)
  bool crossed;                 // the rows' cells are found through the crossings below
  WarpCrossings rowCrossings, columnCrossings;
  uint8_t* sourceRows;  // level rows: the two source rows a destination row reads and, smoothed,
                        // their blend down the rows and the pixels' columns and weights; or null
};

namespace {

// The lines of the grid: row line k through the left edge at k / H and the right edge, column
// line m through the bottom edge at m / W and the top edge. A line whose two points coincide
// takes the direction of its neighbour below (the first line: above) and keeps its point.
void MakeLines(WarpStrip* s) {
  const POINT* p = s->corner;
  const int64_t h = s->height, w = s->width;
  const int32_t base = s->gridBase;
  for (int64_t k = base; k <= h; ++k) {
    s->rows[k - base] = LineThrough(h * p[3].x + k * s->leftEdge.x, h * p[3].y + k * s->leftEdge.y,
                                    h * p[2].x + k * s->rightEdge.x,
                                    h * p[2].y + k * s->rightEdge.y);
  }
  for (int64_t m = base; m <= w; ++m) {
    s->columns[m - base] =
        LineThrough(w * p[3].x + m * s->bottomEdge.x, w * p[3].y + m * s->bottomEdge.y,
                    w * p[0].x + m * s->topEdge.x, w * p[0].y + m * s->topEdge.y);
  }
  for (WarpLine* lines : {s->rows, s->columns}) {
    const int32_t count = (lines == s->rows ? s->height : s->width) - base + 1;
    for (int32_t i = 0; i < count; ++i) {
      if (!Degenerate(lines[i]) || count < 2) continue;
      const WarpLine& other = lines[i == 0 ? 1 : i - 1];
      lines[i].a = other.a;
      lines[i].b = other.b;
    }
  }
  // Orientation: the first line's value at a point of the last line is positive.
  const auto sign = [](const WarpLine& first, const WarpLine& last, int64_t ex, int64_t ey) {
    Wide v = Wide{first.a} * (last.fx - first.fx) + Wide{first.b} * (last.fy - first.fy);
    if (v == 0) v = Wide{first.a} * (ex - first.fx) + Wide{first.b} * (ey - first.fy);
    return v < 0 ? -1 : 1;
  };
  const WarpLine& lastRow = s->rows[s->height - base];
  const WarpLine& lastColumn = s->columns[s->width - base];
  s->rowSign = sign(s->rows[0], lastRow, lastRow.fx - lastRow.b, lastRow.fy + lastRow.a);
  s->columnSign =
      sign(s->columns[0], lastColumn, lastColumn.fx - lastColumn.b, lastColumn.fy + lastColumn.a);
  // Whether every value and step over the destination's extent fits 64 bits (with room for
  // the fractions' 16 times).
  const auto bound = [&](const WarpLine* lines, int32_t count, int64_t scale) {
    int64_t a = 0, b = 0, fx = 0, fy = 0;
    for (int32_t i = 0; i < count; ++i) {
      a = std::max(a, std::abs(lines[i].a));
      b = std::max(b, std::abs(lines[i].b));
      fx = std::max(fx, std::abs(lines[i].fx));
      fy = std::max(fy, std::abs(lines[i].fy));
    }
    const Wide x = Wide{scale} * s->limitX + fx, y = Wide{scale} * s->limitY + fy;
    return Wide{a} * x + Wide{b} * y + Wide{a} * scale;
  };
  const Wide most = std::max(bound(s->rows, s->height - base + 1, s->height),
                             bound(s->columns, s->width - base + 1, s->width));
  s->narrowValues = most < (Wide{1} << 58);
}

// Where on row i a line's oriented value is at least 0 (atLeast) or at most 0: the columns
// lo .. hi narrowed to them.
void Narrow(const WarpLine& l, int64_t scale, int32_t sign, int64_t i, bool atLeast, int64_t* lo,
            int64_t* hi) {
  // The oriented value is alpha j + beta.
  Wide alpha = Wide{l.a} * scale * sign;
  Wide beta = (-Wide{l.a} * l.fx + Wide{l.b} * (scale * i - l.fy)) * sign;
  if (!atLeast) {
    alpha = -alpha;
    beta = -beta;
  }
  if (alpha == 0) {
    if (beta < 0) *hi = *lo - 1;
    return;
  }
  // Bounds past the other end leave the columns empty; they are held there.
  if (alpha > 0) {
    const Wide t = -FloorDiv(beta, alpha);
    if (t > *lo) *lo = t > *hi ? *hi + 1 : int64_t(t);
  } else {
    const Wide t = FloorDiv(beta, -alpha);
    if (t < *hi) *hi = t < *lo ? *lo - 1 : int64_t(t);
  }
}

// A line's oriented value at destination point (j, i) is alpha j + beta i + gamma.
template <class V>
struct LineTerms {
  V alpha, beta, gamma;
};
template <class V>
const LineTerms<V>* TermsOf(const void* terms) {
  return static_cast<const LineTerms<V>*>(terms);
}

// The terms of `count` lines of a family whose grid size is `scale`, oriented by `sign`.
template <class V>
void MakeTerms(const WarpLine* lines, int32_t count, int64_t scale, int32_t sign,
               LineTerms<V>* out) {
  for (int32_t k = 0; k < count; ++k) {
    const WarpLine& l = lines[k];
    out[k] = {V(Wide{l.a} * scale * sign), V(Wide{l.b} * scale * sign),
              V((-Wide{l.a} * l.fx - Wide{l.b} * l.fy) * sign)};
  }
}

// A family's terms line by line, for following its crossings from row to row; 0 when memory
// runs out.
int MakeFamily(WarpFamily* f, const LineTerms<int64_t>* terms, int32_t count) {
  f->count = count;
  for (int64_t** a : {&f->alpha, &f->beta, &f->gamma}) {
    *a = static_cast<int64_t*>(MemAlloc(size_t(count) * sizeof(int64_t)));
    if (!*a) return 0;
  }
  for (int32_t k = 0; k < count; ++k) {
    f->alpha[k] = terms[k].alpha;
    f->beta[k] = terms[k].beta;
    f->gamma[k] = terms[k].gamma;
  }
  return WarpFamilyBegin(f);
}

// Tracks, along a destination row, the last line of a family whose oriented value at the
// pixel is at least 0, with that value and the next line's, in values of type V (64 bits when
// the grid's values fit them).
template <class V>
struct Track {
  const LineTerms<V>* lines;
  int32_t last;  // the last line's index in `lines`
  int32_t k;     // the line found
  V value;  // oriented value of line k at the pixel
  V next;   // of line k + 1 (when k < last)
  V step, nextStep;

  [[gnu::always_inline]] V At(int32_t index, int64_t j, int64_t i) const {
    const LineTerms<V>& l = lines[index];
    return l.alpha * j + l.beta * i + l.gamma;
  }
  [[gnu::always_inline]] V StepOf(int32_t index) const { return lines[index].alpha; }
  [[gnu::always_inline]] void Load(int64_t j, int64_t i) {
    value = At(k, j, i);
    step = StepOf(k);
    if (k < last) {
      next = At(k + 1, j, i);
      nextStep = StepOf(k + 1);
    }
  }
  // From a pixel inside the family's first and last lines: a search over the lines.
  void Find(int64_t j, int64_t i) {
    int32_t lo = 0, hi = last;
    while (lo < hi) {
      const int32_t mid = (lo + hi + 1) / 2;
      if (At(mid, j, i) >= 0) lo = mid;
      else hi = mid - 1;
    }
    k = lo;
    Load(j, i);
  }
  // Moves to the next pixel of the row and follows the lines there.
  [[gnu::always_inline]] void Advance(int64_t j, int64_t i) {
    value += step;
    if (k < last) next += nextStep;
    if (k < last && next >= 0) [[unlikely]] {
      Up(j, i);
    } else if (value < 0 && k > 0) [[unlikely]] {
      Down(j, i);
    }
  }
  // Past the next line: one line on keeps the value it has.
  [[gnu::always_inline]] void Up(int64_t j, int64_t i) {
    ++k;
    value = next;
    step = nextStep;
    if (k < last) {
      next = At(k + 1, j, i);
      nextStep = StepOf(k + 1);
      if (next >= 0) [[unlikely]] Further(j, i);
    }
  }
  [[gnu::noinline]] void Further(int64_t j, int64_t i) {
    do {
      ++k;
    } while (k < last && At(k + 1, j, i) >= 0);
    Load(j, i);
  }
  [[gnu::noinline]] void Down(int64_t j, int64_t i) {
    do {
      --k;
    } while (k > 0 && At(k, j, i) < 0);
    Load(j, i);
  }
  // The cells a pixel lies in: the last, and whether the one before holds it too (the pixel
  // lies on the line between them). False when it lies past the last line.
  [[gnu::always_inline]] bool Cells(int32_t* cell, bool* both) const {
    if (k == last) {
      if (value != 0) return false;
      *cell = last - 1;
      *both = false;
      return true;
    }
    *cell = k;
    *both = value == 0 && k > 0;
    return true;
  }
  // The oriented values of a cell's two lines at the pixel.
  void Values(int32_t cell, int64_t j, int64_t i, V* near, V* far) const {
    *near = cell == k ? value : cell == k - 1 ? At(cell, j, i) : At(cell, j, i);
    *far = cell == k ? (k < last ? next : At(cell + 1, j, i)) : cell + 1 == k ? value
                                                                              : At(cell + 1, j, i);
  }
};

// The source pixel of a cell, by its place from the rect's left and bottom; null when a lock
// fails.
inline const uint8_t* SourcePixel(WarpBand* b, const WarpStrip* s, int32_t x, int32_t y) {
  TileRec* t = XformImageHoldAt(&b->src, x, y);
  if (!t) return nullptr;
  return TileRowAddress(t, y) + int64_t{x - t->rect.x0} * std::max(s->bytesPerPixel, 1);
}

inline int SourceBit(XformImageHold* h, int32_t x, int32_t y) {
  TileRec* t = XformImageHoldAt(h, x, y);
  if (!t) return -1;
  const int32_t c = x - t->rect.x0;
  return (TileRowAddress(t, y)[c >> 3] >> (7 - (c & 7))) & 1;
}

// The source's mask byte at source pixel (x, y): 0 outside the mask image; -1 on a lock failure.
inline int SourceMask(WarpBand* b, const ImageHeader* src, int32_t x, int32_t y) {
  const ImageHeader* mask = src->mask;
  const int32_t mx = x - src->maskRect.x0, my = y - src->maskRect.bottom;
  if (mx < 0 || my < 0 || mx >= mask->width || my >= mask->height) return 0;
  TileRec* t = XformImageHoldAt(&b->srcMask, mx, my);
  if (!t) return -1;
  return TileRowAddress(t, my)[mx - t->rect.x0];
}

// Whether the nearest form draws the cell of source pixel (x, y): inside the image and its clip
// rect and, with a transparency record, set there. -1 on a lock failure.
[[gnu::always_inline]] inline int Covered(WarpBand* b, const ImageHeader* src, int32_t x,
                                         int32_t y) {
  const RectL& clip = src->clipRect;
  if (x < 0 || y < 0 || x >= src->width || y >= src->height || x < clip.x0 || x > clip.x1 ||
      y < clip.bottom || y > clip.top) {
    return 0;
  }
  if (!b->coverage) return 1;
  const RectL& at = src->transparencyRect;
  if (x < at.x0 || x > at.x1 || y < at.bottom || y > at.top) return 0;
  const int32_t rx = x - at.x0, ry = y - at.bottom;
  if (rx >= b->coverage->width || ry >= b->coverage->height) return 0;
  return SourceBit(&b->srcBits, rx, ry);
}

inline bool MarkBit(WarpStrip* s, int32_t j, int32_t i) {
  int32_t column;
  uint8_t* row = DestRow(&s->band->bits, j, i, &column);
  if (!row) return false;
  PutBit(row, column, 1);
  return true;
}

inline bool PutMask(WarpStrip* s, int32_t j, int32_t i, uint8_t value) {
  int32_t column;
  uint8_t* row = DestRow(&s->band->mask, j, i, &column);
  if (!row) return false;
  row[column] = value;
  return true;
}

// Sets up the two tracks for the first pixel of the row's span.
template <class V>
void StartTracks(const WarpStrip* s, Track<V>* rows, Track<V>* columns, int64_t j) {
  *rows = {TermsOf<V>(s->rowTerms), s->height - s->gridBase, 0, 0, 0, 0, 0};
  *columns = {TermsOf<V>(s->columnTerms), s->width - s->gridBase, 0, 0, 0, 0, 0};
  rows->Find(j, s->row);
  columns->Find(j, s->row);
}

// The cell a pixel takes: the last of the cells that hold it (rows from the bottom, cells left
// to right) that `drawn` accepts. False when none does; `drawn` answers -1 on a lock failure,
// which sets `failed`.
template <class V, class Drawn>
[[gnu::always_inline]] inline bool Claim(const Track<V>& rows, const Track<V>& columns, Drawn drawn, int32_t* cell,
           int32_t* row, bool* failed) {
  int32_t r, c;
  bool rowBoth, columnBoth;
  if (!rows.Cells(&r, &rowBoth) || !columns.Cells(&c, &columnBoth)) return false;
  const int32_t rs[2] = {r, r - 1}, cs[2] = {c, c - 1};
  for (int a = 0; a < (rowBoth ? 2 : 1); ++a) {
    for (int k = 0; k < (columnBoth ? 2 : 1); ++k) {
      const int d = drawn(cs[k], rs[a]);
      if (d < 0) {
        *failed = true;
        return false;
      }
      if (d) {
        *cell = cs[k];
        *row = rs[a];
        return true;
      }
    }
  }
  return false;
}

// Walks destination pixels first .. first + count - 1 of the set-up row, each with the cell it
// takes (`drawn` choosing among the cells that hold it, -1 on a lock failure):
// body(j, cell, row, rows, columns) answers false to fail the walk. 1 when done, 0 on a failure.
template <class V, class Drawn, class Body>
[[gnu::always_inline]] inline int ForEachPixel(WarpStrip* s, int32_t first, int32_t count,
                                               Drawn drawn, Body body) {
  const int32_t i = s->row;
  Track<V> rows, columns;
  StartTracks(s, &rows, &columns, first);
  bool failed = false;
  for (int32_t j = first; j < first + count; ++j) {
    if (j > first) {
      rows.Advance(j, i);
      columns.Advance(j, i);
    }
    int32_t c, r;
    if (!Claim(rows, columns, drawn, &c, &r, &failed)) {
      if (failed) return 0;
      continue;
    }
    if (!body(j, c, r, rows, columns)) return 0;
  }
  return 1;
}

// Every cell drawn.
inline int AllDrawn(int32_t, int32_t) { return 1; }

// The destination pixel of column j of the set-up row through the tile at hand, found again
// only when j leaves it; null on a lock failure.
template <int Bytes>
struct DestCursor {
  uint8_t* to = nullptr;
  int32_t first = 0, last = -1;
  [[gnu::always_inline]] uint8_t* At(WarpStrip* s, int32_t j) {
    if (j > last) {
      int32_t column;
      to = DestRow(&s->band->dst, j, s->row, &column);
      if (!to) return nullptr;
      first = j - column;
      last = first + s->band->dst.image->tileWidth - 1;
    }
    return to + int64_t{j - first} * Bytes;
  }
};

// The nearest form over destination pixels x .. x + count - 1 of the set-up row; Bytes 0 for
// 1-bit pixels.
template <int Bytes, class V>
int RunPixels(WarpStrip* s, int32_t x, int32_t count) {
  WarpBand* b = s->band;
  const ImageHeader* src = s->source;
  const RectL& sr = s->sourceRect;
  const bool masks = src->mask && s->destination->mask;
  const bool bits = s->destinationBits != nullptr;
  const int32_t i = s->row;
  const auto drawn = [&](int32_t c, int32_t r) {
    return b->allDrawn ? 1 : Covered(b, src, sr.x0 + c, sr.bottom + r);
  };
  return ForEachPixel<V>(s, x, count, drawn,
                         [&](int32_t j, int32_t c, int32_t r, const Track<V>&,
                             const Track<V>&) {
    const int32_t sx = sr.x0 + c, sy = sr.bottom + r;
    int32_t column;
    uint8_t* row = DestRow(&b->dst, j, i, &column);
    if (!row) return false;
    if constexpr (Bytes == 0) {
      const int bit = SourceBit(&b->src, sx, sy);
      if (bit < 0) return false;
      PutBit(row, column, bit);
    } else {
      const uint8_t* p = SourcePixel(b, s, sx, sy);
      if (!p) return false;
      uint8_t* out = row + int64_t{column} * Bytes;
      for (int k = 0; k < Bytes; ++k) out[k] = p[k];
    }
    if (bits && !MarkBit(s, j, i)) return false;
    if (masks) {
      const int m = SourceMask(b, src, sx, sy);
      if (m < 0 || !PutMask(s, j, i, uint8_t(m))) return false;
    }
    return true;
  });
}

// The copy of the nearest form where every cell is drawn and only pixels are written: the
// source pixel of cell (c, r) into destination column j, through the source and destination
// tiles at hand; false on a lock failure.
template <int Bytes>
struct PlainCopy {
  explicit PlainCopy(WarpStrip* strip) : s(strip) {}
  WarpStrip* s;
  TileRec* from = nullptr;  // the source tile at hand
  RectL fromRect = {0, -1, -1, 0};
  DestCursor<Bytes> to;

  [[gnu::always_inline]] bool operator()(int32_t j, int32_t c, int32_t r) {
    const RectL& sr = s->sourceRect;
    const int32_t sx = sr.x0 + c, sy = sr.bottom + r;
    if (sx < fromRect.x0 || sx > fromRect.x1 || sy < fromRect.bottom || sy > fromRect.top) {
      from = XformImageHoldAt(&s->band->src, sx, sy);
      if (!from) return false;
      fromRect = from->rect;
    }
    uint8_t* out = to.At(s, j);
    if (!out) return false;
    const uint8_t* p = TileRowAddress(from, sy) + int64_t{sx - fromRect.x0} * Bytes;
    for (int k = 0; k < Bytes; ++k) out[k] = p[k];
    return true;
  }
};

template <int Bytes, class V>
int PlainRunPixels(WarpStrip* s, int32_t x, int32_t count) {
  PlainCopy<Bytes> copy(s);
  return ForEachPixel<V>(s, x, count, AllDrawn,
                         [&](int32_t j, int32_t c, int32_t r, const Track<V>&,
                             const Track<V>&) { return copy(j, c, r); });
}

// ImgWarpFraction for a pixel in the cell: `near` at least 0 and `far` at most 0 on the oriented
// lines (below 2^58 in size), the largest t of 0 .. 15 with t (near - far) <= 16 near, found bit
// by bit without a division; 0 when both are 0.
[[gnu::noinline]] int FractionBySteps(int64_t near, int64_t far) {
  const uint64_t d = uint64_t(near) - uint64_t(far), n16 = uint64_t(near) << 4;
  uint64_t t = 0, td = 0;
  for (int bit = 3; bit >= 0; --bit) {
    const uint64_t next = td + (d << bit);
    const bool fits = next <= n16;
    t = fits ? t + (uint64_t{1} << bit) : t;
    td = fits ? next : td;
  }
  return d == 0 ? 0 : int(t);
}
// The same through a single-precision estimate, made exact without a branch: with near at least
// 0 and far at most 0 the quotient lies in 0 .. 16 and the estimate within 10^-5 of it, so one
// step either way finds the answer. Other values are left to the steps.
[[gnu::always_inline]] inline int Fraction(int64_t near, int64_t far) {
  if (near < 0 || far > 0 || near == far) [[unlikely]] return FractionBySteps(near, far);
  const uint64_t d = uint64_t(near) - uint64_t(far), n16 = uint64_t(near) << 4;
  int64_t t = std::clamp<int64_t>(int64_t(16.0f * float(near) / float(int64_t(d))), 0, 16);
  t -= uint64_t(t) * d > n16;
  t += uint64_t(t + 1) * d <= n16;
  return int(std::min<int64_t>(t, 15));
}
inline int Fraction(Wide near, Wide far) { return ImgWarpFraction(near, far); }

// The 2 x 2 block of cell (cx, cy) (counted from the rect's left and bottom), clamped into the
// readable rect, from one tile when it lies in one; false on a lock failure.
template <int Bytes>
[[gnu::always_inline]] inline bool Block(WarpStrip* s, int32_t cx, int32_t cy,
                                         const uint8_t** px) {
  WarpBand* b = s->band;
  const RectL& sr = s->sourceRect;
  const RectL& in = s->readable;
  const int32_t x0 = std::clamp(sr.x0 + cx, in.x0, in.x1), x1 = std::min(x0 + 1, in.x1);
  const int32_t y0 = std::clamp(sr.bottom + cy, in.bottom, in.top);
  const int32_t y1 = std::min(y0 + 1, in.top);
  TileRec* t = XformImageHoldAt(&b->src, x0, y0);
  if (!t) return false;
  if (x1 <= t->rect.x1 && y1 <= t->rect.top) {
    px[0] = TileRowAddress(t, y0) + int64_t{x0 - t->rect.x0} * Bytes;
    px[1] = px[0] + (x1 - x0) * Bytes;
    px[2] = px[0] + (y1 - y0) * int64_t{t->rowBytes};
    px[3] = px[2] + (x1 - x0) * Bytes;
    return true;
  }
  for (int k = 0; k < 4; ++k) {
    px[k] = SourcePixel(b, s, k & 1 ? x1 : x0, k >> 1 ? y1 : y0);
    if (!px[k]) return false;
  }
  return true;
}

// The weights of a pixel in its cell, from its values on the cell's four lines.
template <class V>
[[gnu::always_inline]] inline const uint32_t* CellWeights(const WarpStrip* s, int32_t c,
                                                          int32_t r, int32_t j,
                                                          const Track<V>& rows,
                                                          const Track<V>& columns) {
  V l, u, m, n;
  rows.Values(r, j, s->row, &l, &u);
  columns.Values(c, j, s->row, &m, &n);
  return s->weights[16 * Fraction(m, n) + Fraction(l, u)];
}

// The weighted sum of the four pixels, byte by byte, over 1024 (the weights sum to 1024).
template <int Bytes>
[[gnu::always_inline]] inline void Blend(const uint32_t* w, const uint8_t* const* px,
                                         uint8_t* out) {
  if constexpr (Bytes == 3) {
    // The three bytes in 21-bit lanes of one word: a sum of four weighted pixels stays below
    // 1024 x 255 < 2^21 in each lane, so one multiply serves a whole pixel.
    const auto lanes = [](const uint8_t* p) {
      return uint64_t{p[0]} | uint64_t{p[1]} << 21 | uint64_t{p[2]} << 42;
    };
    const uint64_t v = w[0] * lanes(px[0]) + w[1] * lanes(px[1]) + w[2] * lanes(px[2]) +
                       w[3] * lanes(px[3]);
    out[0] = uint8_t(v >> 10);
    out[1] = uint8_t(v >> 31);
    out[2] = uint8_t(v >> 52);
    return;
  }
  for (int ch = 0; ch < Bytes; ++ch) {
    out[ch] = uint8_t(
        (w[0] * px[0][ch] + w[1] * px[1][ch] + w[2] * px[2][ch] + w[3] * px[3][ch]) >> 10);
  }
}

// The blend of the smoothed form without masks or transparency bits: cell (c, r) weighted by
// `w` into destination column j, through the destination tile at hand; false on a lock failure.
template <int Bytes>
struct PlainBlend {
  explicit PlainBlend(WarpStrip* strip) : s(strip) {}
  WarpStrip* s;
  DestCursor<Bytes> to;

  [[gnu::always_inline]] bool operator()(int32_t j, int32_t c, int32_t r, const uint32_t* w) {
    const uint8_t* px[4];
    if (!Block<Bytes>(s, c + s->gridBase, r + s->gridBase, px)) return false;
    uint8_t* out = to.At(s, j);
    if (!out) return false;
    Blend<Bytes>(w, px, out);
    return true;
  }
};

template <int Bytes, class V>
int PlainSmoothPixels(WarpStrip* s, int32_t first, int32_t count) {
  PlainBlend<Bytes> blend(s);
  return ForEachPixel<V>(s, first, count, AllDrawn,
                         [&](int32_t j, int32_t c, int32_t r, const Track<V>& rows,
                             const Track<V>& columns) {
    return blend(j, c, r, CellWeights(s, c, r, j, rows, columns));
  });
}

// One family's cells along the set-up row: through the band's crossings, or for a level family
// the one cell that the whole row lies in.
struct FamilyRow {
  const WarpFamily* family;
  const WarpCrossings* crossings;
  int32_t last;
  bool level;
  int32_t cell;  // level: the row's cell
  int fraction;  // and its sub-pixel fraction

  // The cell of pixel p of the span (column j); false when the pixel lies past the last line.
  [[gnu::always_inline]] bool Cell(int32_t p, int64_t j, int32_t* out) const {
    if (level) {
      *out = cell;
      return true;
    }
    const int32_t k = crossings->lineOf[p];
    if (k == last) [[unlikely]] {
      if (WarpCrossingValue(crossings, family, k, j) != 0) return false;
      *out = last - 1;
      return true;
    }
    *out = k;
    return true;
  }
  [[gnu::always_inline]] int FractionAt(int32_t c, int64_t j) const {
    if (level) return fraction;
    return Fraction(WarpCrossingValue(crossings, family, c, j),
                    WarpCrossingValue(crossings, family, c + 1, j));
  }
};

// Sets up a family's cells for the span first .. first + count - 1 of the set-up row: 1, 0 when
// no pixel of the row lies in a cell, -1 when the row is left to the walk along it.
int FamilyRowBegin(FamilyRow* out, WarpStrip* s, const WarpFamily* f, WarpCrossings* crossings,
                   const void* terms, int32_t first, int32_t count) {
  *out = {f, crossings, f->count - 1, f->level, 0, 0};
  if (f->level) {
    Track<int64_t> t = {TermsOf<int64_t>(terms), f->count - 1, 0, 0, 0, 0, 0};
    t.Find(first, s->row);
    bool both;
    if (!t.Cells(&out->cell, &both)) return 0;
    int64_t near, far;
    t.Values(out->cell, first, s->row, &near, &far);
    out->fraction = Fraction(near, far);
    return 1;
  }
  return WarpCrossingsRow(crossings, f, s->row, first, count) ? 1 : -1;
}

// Source pixels x0 .. x1 of row y, from the tiles that hold them, into `out`; false on a lock
// failure.
bool GatherRow(WarpStrip* s, int32_t y, int32_t x0, int32_t x1, int32_t bytes, uint8_t* out) {
  for (int32_t x = x0; x <= x1;) {
    TileRec* t = XformImageHoldAt(&s->band->src, x, y);
    if (!t) return false;
    const int32_t end = std::min(x1, t->rect.x1);
    const size_t length = size_t(end - x + 1) * size_t(bytes);
    std::memcpy(out, TileRowAddress(t, y) + int64_t{x - t->rect.x0} * bytes, length);
    out += length;
    x = end + 1;
  }
  return true;
}

// The cells of the span's first and last pixels under a rising column family, which bound
// those between; false when the first already lies past the last line (and so every pixel).
bool ColumnBounds(const FamilyRow& columns, int32_t first, int32_t count, int32_t* lo,
                  int32_t* hi) {
  if (!columns.Cell(0, first, lo)) return false;
  *hi = std::min(columns.crossings->lineOf[count - 1], columns.last - 1);
  return true;
}

// Calls run(p, j, out, n) for the span's pixels in runs that stay in one destination tile, `out`
// the destination of pixel p (column j), n pixels long; run answers false to fail. 1 or 0.
template <int Bytes, class Run>
[[gnu::always_inline]] inline int ForEachDestRun(WarpStrip* s, int32_t first, int32_t count,
                                                 Run run) {
  DestCursor<Bytes> to;
  for (int32_t p = 0; p < count;) {
    const int32_t j = first + p;
    uint8_t* out = to.At(s, j);
    if (!out) return 0;
    const int32_t n = std::min(count - p, to.last - j + 1);
    if (!run(p, j, out, n)) return 0;
    p += n;
  }
  return 1;
}

// The nearest copy of a row whose cells share one source row `r`, read once.
template <int Bytes>
int LevelCopy(WarpStrip* s, int32_t first, int32_t count, int32_t r, const FamilyRow& columns) {
  int32_t lo, hi;
  if (!ColumnBounds(columns, first, count, &lo, &hi)) return 1;
  const RectL& sr = s->sourceRect;
  uint8_t* row = s->band->sourceRows;
  if (hi >= lo && !GatherRow(s, sr.bottom + r, sr.x0 + lo, sr.x0 + hi, Bytes, row)) return 0;
  const int32_t* lineOf = columns.crossings->lineOf;
  const int32_t last = columns.last;
  // Copied by value: the byte stores would make the loop reload what it reached by reference.
  return ForEachDestRun<Bytes>(s, first, count, [=, &columns](int32_t p, int32_t j, uint8_t* out,
                                                              int32_t n) {
    const uint8_t* from = row - int64_t{lo} * Bytes;
    if constexpr (Bytes == 3) {
      const int32_t done = WarpLevelCopy3Wide(row, lo, lineOf + p, last, n, out);
      p += done, j += done, n -= done, out += done * Bytes;
    }
    for (int32_t e = p + n; p < e; ++p, ++j, out += Bytes) {
      int32_t c = lineOf[p];
      if (c >= last) [[unlikely]] {
        if (!columns.Cell(p, j, &c)) continue;
      }
      std::memcpy(out, from + int64_t{c} * Bytes, Bytes);
    }
    return true;
  });
}

// The three-byte source pixels left .. right of rows y0 and y1 blended down the rows with
// weights w0 and w1 into 16-bit sums, tile by tile, then the last column's sums once more and
// two zeros (as WarpLevelBlend3Wide reads them); false on a lock failure.
bool DownFromTiles(WarpStrip* s, int32_t y0, int32_t y1, int32_t left, int32_t right,
                   int32_t w0, int32_t w1, int16_t* down) {
  for (int32_t x = left; x <= right;) {
    TileRec* t0 = XformImageHoldAt(&s->band->src, x, y0);
    TileRec* t1 = t0 ? XformImageHoldAt(&s->band->src, x, y1) : nullptr;
    if (!t1) return false;
    const int32_t end = std::min(right, t0->rect.x1);
    const int64_t at = int64_t{x - t0->rect.x0} * 3;
    WarpLevelDownWide(TileRowAddress(t0, y0) + at, TileRowAddress(t1, y1) + at,
                      (end - x + 1) * 3, w0, w1, down + int64_t{x - left} * 3);
    x = end + 1;
  }
  int16_t* tail = down + int64_t{right - left + 1} * 3;
  for (int k = 0; k < 3; ++k) tail[k] = tail[k - 3];
  tail[3] = tail[4] = 0;
  return true;
}

// Each pixel's gathered column and weight pair for LevelBlend, as WarpLevelWeightsWide gives
// them: the vector loop first, the rest here.
void LevelWeights(const WarpLevelLines& l, const WarpLevelColumns& placed, int32_t count,
                  int32_t* column, uint32_t* weight) {
  const auto valueAt = [&](int32_t k, int64_t j) { return l.value[k] + (j - l.at[k]) * l.alpha[k]; };
  for (int32_t p = WarpLevelWeightsWide(l, placed, count, column, weight); p < count; ++p) {
    const int32_t c = std::min(l.lineOf[p], l.last - 1);
    const int64_t j = l.first + p;
    const uint32_t f = uint32_t(Fraction(valueAt(c, j), valueAt(c + 1, j)));
    const bool past = l.lineOf[p] == l.last && valueAt(l.last, j) != 0;
    weight[p] = past ? 0 : (31 - 2 * f) | (2 * f + 1) << 16;
    column[p] = std::clamp(placed.base + c, placed.inLeft, placed.inRight) - placed.left;
  }
}

// The smoothed blend of a row whose cells share one source row `r` (fraction fr). The table's
// weights are products of a column and a row weight (31 - 2f and 2f + 1 for fraction f), so
// the two source rows it reads are gathered once and blended down the rows column by column;
// each pixel then blends two neighbouring columns of that, to the same sums.
template <int Bytes>
int LevelBlend(WarpStrip* s, int32_t first, int32_t count, int32_t r, int fr,
               const FamilyRow& columns) {
  int32_t lo, hi;
  if (!ColumnBounds(columns, first, count, &lo, &hi)) return 1;
  const RectL& sr = s->sourceRect;
  const RectL& in = s->readable;
  const int32_t y0 = std::clamp(sr.bottom + r + s->gridBase, in.bottom, in.top);
  const int32_t y1 = std::min(y0 + 1, in.top);
  const int32_t left = std::clamp(sr.x0 + lo + s->gridBase, in.x0, in.x1);
  const int32_t right =
      std::min(std::clamp(sr.x0 + std::max(hi, lo) + s->gridBase, in.x0, in.x1) + 1, in.x1);
  const int32_t width = right - left + 1;
  uint8_t* row0 = s->band->sourceRows;
  uint8_t* row1 = row0 + int64_t{width} * Bytes;
  constexpr int kWords = Bytes > 3 ? 2 : 1;
  uint8_t* after = row0 + 2 * int64_t{width} * Bytes;
  uint8_t* down = after + (-reinterpret_cast<uintptr_t>(after) & 7);
  const uint32_t w0 = uint32_t(31 - 2 * fr), w1 = uint32_t(2 * fr + 1);
  const bool wide = Bytes == 3 && WarpLevelWide();
  if (wide) {
    // 16-bit sums down the rows, straight from the source tiles.
    if (!DownFromTiles(s, y0, y1, left, right, int32_t(w0), int32_t(w1),
                       reinterpret_cast<int16_t*>(down))) {
      return 0;
    }
  } else {
    if (!GatherRow(s, y0, left, right, Bytes, row0)) return 0;
    if (y1 != y0 && !GatherRow(s, y1, left, right, Bytes, row1)) return 0;
    if (y1 == y0) row1 = row0;
  }
  // Every pixel's gathered column and weight pair (0: past the last line), first in a loop of
  // its own whose pixels overlap in the processor.
  int32_t* column = reinterpret_cast<int32_t*>(down + (int64_t{width} + 3) * 16);
  uint32_t* weight = reinterpret_cast<uint32_t*>(column + count);
  const WarpLevelLines lines = {columns.crossings->lineOf, columns.crossings->at,
                                columns.crossings->value,  columns.family->alpha,
                                columns.last,              first};
  const WarpLevelColumns placed = {sr.x0 + s->gridBase, in.x0, in.x1, left};
  LevelWeights(lines, placed, count, column, weight);
  if (wide) {
    // Blended across 4 pixels a step.
    const int16_t* sums = reinterpret_cast<const int16_t*>(down);
    return ForEachDestRun<Bytes>(s, first, count, [=](int32_t p, int32_t, uint8_t* out, int32_t n) {
      WarpLevelBlend3Wide(sums, column + p, weight + p, n, out);
      return true;
    });
  }
  // Each column's bytes blended down the rows, in 21-bit lanes of one word (a lane's sum of
  // four weighted bytes stays below 2^21); four-byte pixels take two words.
  uint64_t* words = reinterpret_cast<uint64_t*>(down);
  for (int32_t x = 0; x < width; ++x) {
    for (int word = 0; word < kWords; ++word) {
      uint64_t v = 0;
      for (int ch = 3 * word; ch < std::min(Bytes, 3 * word + 3); ++ch) {
        const int shift = 21 * (ch - 3 * word);
        v |= uint64_t{w0 * row0[x * Bytes + ch] + w1 * row1[x * Bytes + ch]} << shift;
      }
      words[x * kWords + word] = v;
    }
  }
  const int32_t inRight = in.x1;
  return ForEachDestRun<Bytes>(s, first, count, [=](int32_t p, int32_t, uint8_t* out, int32_t n) {
    for (int32_t e = p + n; p < e; ++p, out += Bytes) {
      const uint32_t w = weight[p];
      if (!w) [[unlikely]] continue;
      const int32_t x0 = column[p];
      const int32_t x1 = std::min(x0 + left + 1, inRight) - left;
      const uint64_t c0 = w & 0xFFFF, c1 = w >> 16;
      for (int word = 0; word < kWords; ++word) {
        const uint64_t v = c0 * words[x0 * kWords + word] + c1 * words[x1 * kWords + word];
        for (int ch = 3 * word; ch < std::min(Bytes, 3 * word + 3); ++ch) {
          out[ch] = uint8_t(v >> (10 + 21 * (ch - 3 * word)));
        }
      }
    }
    return true;
  });
}

// Walks pixels first .. first + count - 1 of the set-up row with the cells the crossings give:
// body(j, c, r, fc, fr) with the cell's column and row fractions (0 unless Fractions), answering
// false to fail the walk, or, where the rows are level and the band has room for their source
// rows, level(r, fr, columns) for the whole span. 1 when done, 0 on a failure, -1 when the walk
// along the row must find the cells.
template <bool Fractions, class Body, class Level>
[[gnu::always_inline]] inline int ForEachCrossedPixel(WarpStrip* s, int32_t first,
                                                      int32_t count, Body body, Level level) {
  WarpBand* b = s->band;
  FamilyRow rows, columns;
  const int rowsReady =
      FamilyRowBegin(&rows, s, &s->rowFamily, &b->rowCrossings, s->rowTerms, first, count);
  const int columnsReady = FamilyRowBegin(&columns, s, &s->columnFamily, &b->columnCrossings,
                                          s->columnTerms, first, count);
  if (rowsReady < 0 || columnsReady < 0) return -1;
  if (rowsReady == 0 || columnsReady == 0) return 1;
  if (rows.level && !columns.level && b->sourceRows) return level(rows.cell, rows.fraction, columns);
  for (int32_t p = 0; p < count; ++p) {
    const int32_t j = first + p;
    int32_t c, r;
    if (!rows.Cell(p, j, &r) || !columns.Cell(p, j, &c)) continue;
    int fc = 0, fr = 0;
    if constexpr (Fractions) {
      fc = columns.FractionAt(c, j);
      fr = rows.FractionAt(r, j);
    }
    if (!body(j, c, r, fc, fr)) return 0;
  }
  return 1;
}

// The smoothed form over destination pixels first .. first + count - 1 of the set-up row.
template <int Bytes, class V>
int SmoothPixels(WarpStrip* s, int32_t first, int32_t count) {
  WarpBand* b = s->band;
  const ImageHeader* src = s->source;
  const RectL& sr = s->sourceRect;
  const bool bits = s->destinationBits != nullptr;
  const int32_t i = s->row;
  // The four pixels of cell (c, r), clamped into the rect, and their mask bytes, 0 outside it.
  const auto masksOf = [&](int32_t c, int32_t r, int* mk) {
    for (int k = 0; k < 4; ++k) {
      const int32_t x = sr.x0 + c + (k & 1), y = sr.bottom + r + (k >> 1);
      mk[k] = x < sr.x0 || x > sr.x1 || y < sr.bottom || y > sr.top ? 0 : SourceMask(b, src, x, y);
      if (mk[k] < 0) return false;
    }
    return true;
  };
  const auto drawn = [&](int32_t c, int32_t r) {
    if (!b->masks) return 1;
    int mk[4];
    if (!masksOf(c + s->gridBase, r + s->gridBase, mk)) return -1;
    return (mk[0] | mk[1] | mk[2] | mk[3]) ? 1 : 0;
  };
  return ForEachPixel<V>(s, first, count, drawn,
                         [&](int32_t j, int32_t c, int32_t r, const Track<V>& rows,
                             const Track<V>& columns) {
    const uint32_t* w = CellWeights(s, c, r, j, rows, columns);
    // The cell indices count from the grid's first line.
    const int32_t cx = c + s->gridBase, cy = r + s->gridBase;
    const uint8_t* px[4];
    if (!Block<Bytes>(s, cx, cy, px)) return false;
    int32_t column;
    uint8_t* row = DestRow(&b->dst, j, i, &column);
    if (!row) return false;
    uint8_t* out = row + int64_t{column} * Bytes;
    if (!b->masks) {
      Blend<Bytes>(w, px, out);
    } else {
      int mk[4];
      if (!masksOf(cx, cy, mk)) return false;
      uint32_t sum = 0;
      for (int k = 0; k < 4; ++k) {
        if (mk[k]) sum += w[k];
      }
      for (int ch = 0; ch < Bytes; ++ch) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
          if (mk[k]) v += w[k] * px[k][ch];
        }
        out[ch] = uint8_t(v / sum);
      }
      const uint32_t level = (w[0] * mk[0] + w[1] * mk[1] + w[2] * mk[2] + w[3] * mk[3]) >> 10;
      if (!PutMask(s, j, i, uint8_t(level))) return false;
    }
    return !bits || MarkBit(s, j, i);
  });
}

}  // namespace

void ImgWarpWeightTable(uint32_t (*table)[4]) {
  for (int s = 0; s < 16; ++s) {
    for (int k = 0; k < 16; ++k) {
      uint32_t* e = table[16 * s + k];
      e[0] = uint32_t((31 - 2 * s) * (31 - 2 * k));
      e[1] = uint32_t((2 * s + 1) * (31 - 2 * k));
      e[2] = uint32_t((31 - 2 * s) * (2 * k + 1));
      e[3] = uint32_t((2 * s + 1) * (2 * k + 1));
    }
  }
}

int ImgWarpFraction(__int128 near, __int128 far) {
  if (near == far) return 0;
  // 16 near / (near - far) in [0, 16]: a double estimate, made exact.
  const Wide d = near - far;
  const Wide n = near < 0 ? -near : near, dd = d < 0 ? -d : d;
  int t = int(std::clamp(16.0 * double(n) / double(dd), 0.0, 16.0));
  while (t > 0 && 16 * n < t * dd) --t;
  while (t < 16 && 16 * n >= (t + 1) * dd) ++t;
  return std::min(t, 15);
}

int ImgWarpStripBegin(WarpStrip* strip, const RectL* rect) {
  const ImageHeader* dst = strip->destination;
  if (dst->type == IMG_PALETTED && dst->bitsPerPixel != 8) return 0;
  const POINT* p = strip->corner;
  strip->leftEdge = {p[0].x - p[3].x, p[0].y - p[3].y};
  strip->rightEdge = {p[1].x - p[2].x, p[1].y - p[2].y};
  strip->bottomEdge = {p[2].x - p[3].x, p[2].y - p[3].y};
  strip->topEdge = {p[1].x - p[0].x, p[1].y - p[0].y};
  strip->bandBottom = rect->bottom;
  strip->bandTop = rect->top;
  strip->row = rect->bottom - 1;
  if (!strip->rows) {
    const int32_t base = strip->gridBase;
    strip->rows = static_cast<WarpLine*>(
        MemAlloc(size_t(strip->height - base + 1) * sizeof(WarpLine)));
    strip->columns = static_cast<WarpLine*>(
        MemAlloc(size_t(strip->width - base + 1) * sizeof(WarpLine)));
    if (!strip->rows || !strip->columns) return 0;
    MakeLines(strip);
    const int32_t rowCount = strip->height - base + 1, columnCount = strip->width - base + 1;
    const size_t size = strip->narrowValues ? sizeof(LineTerms<int64_t>) : sizeof(LineTerms<Wide>);
    strip->rowTerms = MemAlloc(size_t(rowCount) * size);
    strip->columnTerms = MemAlloc(size_t(columnCount) * size);
    if (!strip->rowTerms || !strip->columnTerms) return 0;
    const auto make = [&](auto* rows, auto* columns) {
      MakeTerms(strip->rows, rowCount, strip->height, strip->rowSign, rows);
      MakeTerms(strip->columns, columnCount, strip->width, strip->columnSign, columns);
    };
    if (strip->narrowValues) {
      make(static_cast<LineTerms<int64_t>*>(strip->rowTerms),
           static_cast<LineTerms<int64_t>*>(strip->columnTerms));
      if (!MakeFamily(&strip->rowFamily, TermsOf<int64_t>(strip->rowTerms), rowCount) ||
          !MakeFamily(&strip->columnFamily, TermsOf<int64_t>(strip->columnTerms), columnCount)) {
        return 0;
      }
    } else {
      make(static_cast<LineTerms<Wide>*>(strip->rowTerms),
           static_cast<LineTerms<Wide>*>(strip->columnTerms));
    }
  }
  return 1;
}

void ImgWarpStripNextRow(WarpStrip* s) {
  const int64_t i = ++s->row;
  // The pixels of the row between the grid's first and last lines of both families.
  int64_t lo = 0, hi = s->limitX - 1;
  const int32_t rowsLast = s->height - s->gridBase, columnsLast = s->width - s->gridBase;
  Narrow(s->rows[0], s->height, s->rowSign, i, true, &lo, &hi);
  Narrow(s->rows[rowsLast], s->height, s->rowSign, i, false, &lo, &hi);
  Narrow(s->columns[0], s->width, s->columnSign, i, true, &lo, &hi);
  Narrow(s->columns[columnsLast], s->width, s->columnSign, i, false, &lo, &hi);
  s->spanFirst = int32_t(lo);
  s->spanLast = int32_t(std::max<int64_t>(hi, lo - 1));
}

namespace {

// Calls form with the pixel size as a constant: 0 (1-bit), 1, 3 or 4 bytes; 0 for any other.
template <class Form>
int BySize(int32_t bytes, Form form) {
  switch (bytes) {
    case 0: return form(std::integral_constant<int, 0>{});
    case 1: return form(std::integral_constant<int, 1>{});
    case 3: return form(std::integral_constant<int, 3>{});
    case 4: return form(std::integral_constant<int, 4>{});
    default: return 0;
  }
}

template <class V>
int RunAs(WarpStrip* strip, int32_t x, int32_t count) {
  const WarpBand* b = strip->band;
  const bool plain = b->allDrawn && b->dst.rows && !strip->destinationBits &&
                     !(strip->source->mask && strip->destination->mask);
  return BySize(strip->bytesPerPixel, [&](auto size) {
    constexpr int n = decltype(size)::value;
    if constexpr (n > 0) {
      if (plain && b->crossed) {
        PlainCopy<n> copy(strip);
        const int done = ForEachCrossedPixel<false>(
            strip, x, count,
            [&](int32_t j, int32_t c, int32_t r, int, int) { return copy(j, c, r); },
            [&](int32_t r, int, const FamilyRow& columns) {
              return LevelCopy<n>(strip, x, count, r, columns);
            });
        if (done >= 0) return done;
      }
      if (plain) return PlainRunPixels<n, V>(strip, x, count);
    }
    return RunPixels<n, V>(strip, x, count);
  });
}

template <class V>
int SmoothAs(WarpStrip* strip, int32_t first, int32_t count) {
  const bool plain = !strip->band->masks && strip->band->dst.rows && !strip->destinationBits;
  return BySize(strip->bytesPerPixel, [&](auto size) {
    constexpr int n = decltype(size)::value;
    if constexpr (n == 0) {
      return 0;
    } else {
      if (plain && strip->band->crossed) {
        PlainBlend<n> blend(strip);
        const int done = ForEachCrossedPixel<true>(
            strip, first, count,
            [&](int32_t j, int32_t c, int32_t r, int fc, int fr) {
              return blend(j, c, r, strip->weights[16 * fc + fr]);
            },
            [&](int32_t r, int fr, const FamilyRow& columns) {
              return LevelBlend<n>(strip, first, count, r, fr, columns);
            });
        if (done >= 0) return done;
      }
      return plain ? PlainSmoothPixels<n, V>(strip, first, count)
                   : SmoothPixels<n, V>(strip, first, count);
    }
  });
}

}  // namespace

int ImgWarpStripRun(WarpStrip* strip, int32_t x, int32_t, int32_t count) {
  return strip->narrowValues ? RunAs<int64_t>(strip, x, count) : RunAs<Wide>(strip, x, count);
}

int ImgWarpStripSmoothBegin(WarpStrip* strip, const RectL* rect) {
  strip->weights = static_cast<uint32_t(*)[4]>(MemAlloc(kWeightEntries * 4 * sizeof(uint32_t)));
  if (!strip->weights) return 0;
  ImgWarpWeightTable(strip->weights);
  return ImgWarpStripBegin(strip, rect);
}

int ImgWarpStripSmoothRow(WarpStrip* strip, int32_t first, int32_t, int32_t count) {
  return strip->narrowValues ? SmoothAs<int64_t>(strip, first, count)
                             : SmoothAs<Wide>(strip, first, count);
}

void ImgWarpStripEnd(WarpStrip* strip) {
  WarpFamilyFree(&strip->rowFamily);
  WarpFamilyFree(&strip->columnFamily);
  MemFree(strip->weights);
  MemFree(strip->rows);
  MemFree(strip->columns);
  MemFree(strip->rowTerms);
  MemFree(strip->columnTerms);
  strip->weights = nullptr;
  strip->rows = strip->columns = nullptr;
  strip->rowTerms = strip->columnTerms = nullptr;
}

namespace {

// The rows of destination a band writes and whether it must run again alone.
struct DriverBand {
  int32_t bottom, top;
  bool again;
};

struct Driver {
  WarpStrip strip;  // set up once; every band copies it
  bool smooth;
  const ImageHeader* coverage;
  DriverBand* bands;
  int32_t bandCount;
  ProgressSteps steps;
  bool threaded;
  std::atomic<uint32_t> rowsDone{0};
  std::atomic<int> stop{0};
  std::atomic<int> failed{0};
};

bool Report(Driver* d, uint32_t done) {
  if (!ProgressStepsAt(&d->steps, done)) {
    d->stop.store(1);
    return false;
  }
  return true;
}

void Poll(void* data) {
  Driver* d = static_cast<Driver*>(data);
  if (!d->stop.load()) Report(d, d->rowsDone.load());
}

// The rows of one band: 1 when done, 0 when a lock failed, -1 when the draw stops.
int BandRows(Driver* d, const DriverBand& band, int32_t worker) {
  WarpStrip s = d->strip;
  WarpBand b;
  s.band = &b;
  const RectL rows = {0, band.top, s.limitX - 1, band.bottom};
  s.bandBottom = band.bottom;
  s.bandTop = band.top;
  s.row = band.bottom - 1;
  WriteHeldInit(&b.dst, s.destination);
  WriteHeldInit(&b.bits, s.destinationBits);
  WriteHeldInit(&b.mask, s.destination->mask);
  XformTileSetInit(&b.sourceTiles);
  XformImageHoldInit(&b.src, s.source, &b.sourceTiles);
  XformImageHoldInit(&b.srcMask, s.source->mask, &b.sourceTiles);
  XformImageHoldInit(&b.srcBits, d->coverage, &b.sourceTiles);
  b.coverage = d->coverage;
  b.masks = d->smooth && s.source->mask && s.destination->mask;
  RectL inClip;
  b.allDrawn = !d->coverage && RectIntersect(&inClip, &s.sourceRect, &s.source->clipRect) &&
               RectEqual(&inClip, &s.sourceRect) && RectEqual(&s.readable, &s.sourceRect);
  // Without memory for the crossings the rows are walked pixel by pixel, to the same bytes.
  const auto usable = [&](const WarpFamily& f) { return f.level || f.rising; };
  b.crossed = s.narrowValues && usable(s.rowFamily) && usable(s.columnFamily);
  b.rowCrossings = b.columnCrossings = {};
  if (b.crossed && ((s.rowFamily.rising && !WarpCrossingsMake(&b.rowCrossings, &s.rowFamily, s.limitX)) ||
                    (s.columnFamily.rising &&
                     !WarpCrossingsMake(&b.columnCrossings, &s.columnFamily, s.limitX)))) {
    b.crossed = false;
  }
  b.sourceRows = nullptr;
  if (b.crossed && s.rowFamily.level) {
    b.sourceRows = static_cast<uint8_t*>(
        MemAlloc((size_t(s.width) + 3) * (2 * size_t(std::max(s.bytesPerPixel, 1)) + 16) +
                 8 * size_t(s.limitX) + 8));
  }
  int answer = 1;
  for (WriteHeld* h : {&b.dst, &b.bits, &b.mask}) {
    if (!WriteHeldTable(h, rows.bottom, rows.top)) answer = 0;
  }
  for (int32_t y = band.bottom; y <= band.top && answer == 1; ++y) {
    if (d->stop.load(std::memory_order_relaxed)) {
      answer = -1;
      break;
    }
    ImgWarpStripNextRow(&s);
    const int32_t count = s.spanLast - s.spanFirst + 1;
    if (count <= 0) continue;
    const int ok = d->smooth ? ImgWarpStripSmoothRow(&s, s.spanFirst, y, count)
                             : ImgWarpStripRun(&s, s.spanFirst, y, count);
    if (!ok) answer = 0;
  }
  WarpCrossingsFree(&b.rowCrossings);
  WarpCrossingsFree(&b.columnCrossings);
  MemFree(b.sourceRows);
  int released = WriteHeldRelease(&b.dst) & WriteHeldRelease(&b.bits) & WriteHeldRelease(&b.mask);
  released &= XformImageHoldRelease(&b.src) & XformImageHoldRelease(&b.srcMask) & XformImageHoldRelease(&b.srcBits);
  released &= XformTileSetRelease(&b.sourceTiles);
  if (!released && answer == 1) answer = 0;
  const uint32_t count = uint32_t(band.top - band.bottom + 1);
  if (answer == 1) {
    const uint32_t done = d->rowsDone.fetch_add(count) + count;
    if ((!d->threaded || worker == 0) && !d->stop.load() && !Report(d, done)) answer = -1;
  }
  return answer;
}

int BandJob(int32_t index, int32_t worker, void* data) {
  Driver* d = static_cast<Driver*>(data);
  DriverBand& band = d->bands[index];
  const int answer = BandRows(d, band, worker);
  if (answer == 1) return 0;
  if (answer == 0 && d->threaded) {
    band.again = true;
    return 0;
  }
  if (answer == 0) d->failed.store(1);
  return 1;
}

bool SmoothType(int32_t type) {
  return type == IMG_RGB24 || type == IMG_LAB24 || type == IMG_CMYK32 || type == IMG_GRAY8 ||
         type == IMG_MASK8;
}

bool NearestType(int32_t type) {
  return SmoothType(type) || type == IMG_PALETTED || type == IMG_BITS1;
}

// The destination rows the grid reaches: those of its corners' crossings, within the extent.
void GridRows(const WarpStrip& s, int32_t* bottom, int32_t* top) {
  const int32_t rowsLast = s.height - s.gridBase, columnsLast = s.width - s.gridBase;
  double lo = INFINITY, hi = -INFINITY;
  for (const WarpLine* r : {&s.rows[0], &s.rows[rowsLast]}) {
    for (const WarpLine* c : {&s.columns[0], &s.columns[columnsLast]}) {
      // Cramer's rule on the two lines, each through its point divided by its grid size.
      const double a1 = double(r->a), b1 = double(r->b), a2 = double(c->a), b2 = double(c->b);
      const double c1 = -(a1 * double(r->fx) + b1 * double(r->fy)) / s.height;
      const double c2 = -(a2 * double(c->fx) + b2 * double(c->fy)) / s.width;
      const double det = a1 * b2 - a2 * b1;
      if (det == 0) continue;
      const double y = (a2 * c1 - a1 * c2) / det;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
  }
  if (!(lo <= hi)) {
    // Parallel bounding lines: every row may hold pixels of the grid.
    lo = 0;
    hi = s.limitY - 1;
  }
  *bottom = int32_t(std::clamp(std::floor(lo) - 1, 0.0, double(s.limitY)));
  *top = int32_t(std::clamp(std::ceil(hi) + 1, -1.0, double(s.limitY - 1)));
}

int RunBands(Driver* d) {
  const WarpStrip& s = d->strip;
  int32_t bottom, top;
  GridRows(s, &bottom, &top);
  if (bottom > top) return 1;
  const ImageHeader* dst = s.destination;
  const int32_t height =
      ImgIsTiled(dst) && dst->tileHeight > 0 ? dst->tileHeight : kStripBandRows;
  const int32_t first = bottom / height;
  d->bandCount = top / height - first + 1;
  d->bands = static_cast<DriverBand*>(MemAlloc(size_t(d->bandCount) * sizeof(DriverBand)));
  if (!d->bands) return 0;
  for (int32_t b = 0; b < d->bandCount; ++b) {
    d->bands[b] = {std::max(bottom, (first + b) * height),
                   std::min(top, (first + b + 1) * height - 1), false};
  }
  ProgressStepsBegin(&d->steps, s.context, uint32_t(top - bottom + 1),
                     ImgProgressLoopSteps(s.context));
  d->threaded = d->bandCount > 1 && ImgWorkersCount() > 1;
  if (d->threaded) {
    ImgWorkersRun(d->bandCount, BandJob, d, d->steps.ctx ? Poll : nullptr, d);
    d->threaded = false;
    for (int32_t b = 0; b < d->bandCount && !d->stop.load() && !d->failed.load(); ++b) {
      if (d->bands[b].again) BandJob(b, 0, d);
    }
    if (!d->stop.load() && !d->failed.load()) Report(d, d->rowsDone.load());
  } else {
    for (int32_t b = 0; b < d->bandCount && !BandJob(b, 0, d); ++b) {
    }
  }
  MemFree(d->bands);
  return d->stop.load() || d->failed.load() ? 0 : 1;
}

}  // namespace

int ImgWarpDriver(DrawContext* ctx, const POINT* quad, ImageHeader* destination,
                  ImageHeader* destinationBits, const RectL* sourceRect, ImageHeader* source,
                  int smooth) {
  if (!quad || !destination || !sourceRect || !source) return 0;
  // The quad widened to pixel edges; one of no area draws nothing.
  const POINT p[4] = {{quad[0].x, quad[0].y + 1},
                      {quad[1].x + 1, quad[1].y + 1},
                      {quad[2].x + 1, quad[2].y},
                      quad[3]};
  Wide area = 0;
  for (int i = 0; i < 4; ++i) {
    const POINT& prev = p[(i + 3) % 4];
    area += Wide{prev.y} * p[i].x - Wide{p[i].y} * prev.x;
  }
  if (area == 0) return 1;
  ImageHeader* dstMask = destination->mask;
  if ((dstMask && !ImgFill(dstMask, 0)) || (destinationBits && !ImgFill(destinationBits, 0))) {
    return 0;
  }
  Driver d;
  d.smooth = smooth && source->bitsPerPixel != 1;
  if (!(d.smooth ? SmoothType(destination->type) : NearestType(destination->type))) return 0;
  if (RectWidth(*sourceRect) > kGridLimit || RectHeight(*sourceRect) > kGridLimit) return 0;
  WarpStrip& s = d.strip;
  std::memset(&s, 0, sizeof(s));
  s.context = ctx;
  s.source = source;
  s.destination = destination;
  s.destinationBits = destinationBits;
  std::copy(p, p + 4, s.corner);
  s.width = RectWidth(*sourceRect);
  s.height = RectHeight(*sourceRect);
  s.bytesPerPixel = source->bitsPerPixel / 8;
  s.gridBase = d.smooth ? -1 : 0;
  // The smoothed form clamps into the part of the rect that the source holds.
  RectL whole;
  RectOfImage(&whole, source);
  s.sourceRect = *sourceRect;
  if (!RectIntersect(&s.readable, sourceRect, &whole)) return 1;
  s.limitX = destination->width;
  s.limitY = destination->height;
  for (const ImageHeader* image : {static_cast<const ImageHeader*>(destinationBits),
                                   static_cast<const ImageHeader*>(dstMask)}) {
    if (!image) continue;
    s.limitX = std::min(s.limitX, image->width);
    s.limitY = std::min(s.limitY, image->height);
  }
  // The weight table first: without memory for it the smoothed draw fails.
  const RectL all = {0, s.limitY - 1, s.limitX - 1, 0};
  int result = d.smooth ? ImgWarpStripSmoothBegin(&s, &all) : ImgWarpStripBegin(&s, &all);
  // The nearest form reads the source's transparency record as bits.
  ImageHeader* coverage = nullptr;
  const MaskRec* record = source->transparency;
  if (result && !d.smooth && record && record->runs) {
    coverage = ImgFromMaskRec1(record);
    if (!coverage) result = 0;
  }
  d.coverage = coverage;
  if (result) result = RunBands(&d);
  ImgFree(coverage);
  ImgWarpStripEnd(&s);
  return result;
}
