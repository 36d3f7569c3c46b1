/*
 * Builds and edits the run lists that describe a mask row by row. Creation gives every row set
 * runs; rebuilding scans locked tiles into one scratch row and splices that over the matching span
 * of the target row, so the runs beside a changed area stay in place. Queries walk a row from the
 * left and add up lengths, because a run stores no start position. The lengths of a row must
 * therefore still add up to its total after an edit.
 */
#include "raster/runs/coverage.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/image_rec.h"
#include "raster/kernels/bit_tables.h"

namespace {

// Grows a full array by a fixed step first, so a failed allocation leaves the runs gathered so far
// intact. The row's total is neither checked nor changed.
int AppendRun(CovRow* row, int32_t state, int32_t length, TileRec* source, int64_t offset) {
  if (row->count == row->capacity && !CovRowGrow(row, row->capacity + COV_ROW_GROWTH)) return 0;
  row->runs[row->count++] = {state, length, source, offset};
  return 1;
}

// Runs of one row of 8-bit levels; uniform stretches of 0 or 255 are skipped 8 bytes at a time.
int CovRowFromBytes(CovRow* out, const uint8_t* p, int32_t n, int32_t threshold, TileRec* source,
                    int64_t offset) {
  auto wordOf = [](const uint8_t* at) {
    uint64_t w;
    std::memcpy(&w, at, sizeof w);
    return w;
  };
  // With threshold 0, the levels 0 0 255 255 128 7 0 give clear 2, set 2, partial 2, clear 1:
  // differing partial levels share a run. j starts at i + 1, so each pass moves on by at least one
  // pixel.
  for (int32_t i = 0; i < n;) {
    const int v = p[i];
    const int32_t state = CovStateOf(v, threshold);
    int32_t j = i + 1;
    if (threshold) {
      while (j < n && CovStateOf(p[j], threshold) == state) ++j;
    } else if (state == COV_PARTIAL) {
      while (j < n && p[j] != 0 && p[j] != 255) ++j;
    } else {
      // The state is clear or set here, so v is exactly 0 or 255 and eight equal levels form a
      // word of all zeros or all ones. The j + 8 <= n test keeps the wide read inside the n
      // levels.
      const uint64_t same = v ? ~uint64_t{0} : 0;
      while (j + 8 <= n && wordOf(p + j) == same) j += 8;
      while (j < n && p[j] == v) ++j;
    }
    if (!AppendRun(out, state, j - i, source, source ? offset + i : 0)) return 0;
    i = j;
  }
  return 1;
}

// Runs of `n` bits from bit `first` of a row: one for each stretch of equal bits, found through
// the highest-bit table.
int CovRowFromBits(CovRow* out, const uint8_t* row, int32_t first, int32_t n) {
  if (!ImgBuildBitTables()) return 0;
  const int64_t end = int64_t{first} + n;
  for (int64_t pos = first; pos < end;) {
    const bool on = row[pos >> 3] & (0x80 >> (pos & 7));
    const uint8_t flip = on ? 0xFF : 0x00;
    int64_t q = pos + 1;
    while (q < end) {
      // Flipping by the current value turns bits that differ into ones, and the mask drops those
      // before q. For the byte 0xE4 scanned from bit 0, q is 1 and differ is 0x1B, whose highest
      // bit is 4, so the run ends at 7 - 4 = 3.
      const uint8_t differ = uint8_t((row[q >> 3] ^ flip) & (0xFF >> (q & 7)));
      if (differ) {
        q = (q & ~int64_t{7}) + 7 - g_highBitTable[differ];
        break;
      }
      q = (q | 7) + 1;
    }
    // The last byte may hold a differing bit beyond the range, or the step to the next byte may
    // pass it, so the end is cut back.
    q = std::min(q, end);
    if (!AppendRun(out, on ? COV_SET : COV_CLEAR, int32_t(q - pos), nullptr, 0)) return 0;
    pos = q;
  }
  return 1;
}

// Appends the runs of pixels xs .. xe of image row y, which lie in the locked tile.
int ScanTileRow(CovRow* out, TileRec* tile, int32_t bits, int32_t y, int32_t xs, int32_t xe,
                int32_t threshold, bool keepSources) {
  const int32_t n = xe - xs + 1;
  const int32_t rel = xs - tile->rect.x0;
  // Refuses a row or span that the tile does not hold, before any address is formed. The width
  // test works in bits so that one comparison serves both depths.
  if (!tile->data || y < tile->rect.bottom || y > tile->rect.top || rel < 0 ||
      (int64_t{rel} + n) * bits > int64_t{tile->rowBytes} * 8) {
    return 0;
  }
  const int64_t rowAt = int64_t{y - tile->rect.bottom} * tile->rowBytes;
  if (bits == 1) return CovRowFromBits(out, tile->data + rowAt, rel, n);
  return CovRowFromBytes(out, tile->data + rowAt + rel, n, threshold, keepSources ? tile : nullptr,
                         rowAt + rel);
}

// The range is inclusive, and a to below from unlocks nothing, which is what happens when the very
// first lock of a tile row fails.
void UnlockTiles(TileRec* tiles, int32_t from, int32_t to) {
  for (int32_t c = from; c <= to; ++c) TileUnlock(&tiles[c]);
}

}  // namespace

// A capacity below the count is refused, since it would cut off runs. The new pointer is stored
// only after success, so the row never loses its array to a failure.
int CovRowGrow(CovRow* row, int32_t capacity) {
  if (capacity < row->count || capacity <= 0) return 0;
  auto* runs = static_cast<CovRun*>(MemRealloc(row->runs, size_t(capacity) * sizeof(CovRun)));
  if (!runs) return 0;
  row->runs = runs;
  row->capacity = capacity;
  return 1;
}

// Overwrites the pointer without freeing it, so a row that owns runs has to go through CovRowClear
// instead.
void CovRowInit(CovRow* row, int32_t width) {
  row->runs = nullptr;
  row->total = width;
  row->count = 0;
  row->capacity = 0;
}

void CovRowClear(CovRow* row) {
  MemFree(row->runs);
  CovRowInit(row, row->total);
}

int CovRowAppend(CovRow* row, TileRec* tile, int64_t offset, int32_t length, int32_t threshold) {
  return AppendRun(row, CovStateOf(tile->data[offset], threshold), length, tile, offset);
}

// With run lengths 3 and 5, x = 4 falls in the second run, which ends at 8, so the remaining count
// is 4.
CovRun* CovRowFindRun(const CovRow* row, int32_t x, int32_t* remaining) {
  if (!row || x < 0 || x >= row->total) return nullptr;
  int64_t start = 0;
  for (int32_t i = 0; i < row->count; ++i) {
    const int64_t end = start + row->runs[i].length;
    if (x < end) {
      if (remaining) *remaining = int32_t(end - x);
      return &row->runs[i];
    }
    start = end;
  }
  return nullptr;
}

// Splices in place. With lengths 4, 4, 4, d = 2 and n = 4, the first run is cut to 2, the second
// loses its first 2 pixels, and one fresh run of 4 goes between them: 2, 4, 2, 4, still 12 in all.
// The fresh runs must cover n pixels, which is not checked, and must not lie in the row's own
// array, which may be moved or overwritten.
int CovRowReplace(CovRow* row, int32_t d, int32_t n, const CovRun* fresh, int32_t freshCount) {
  const int64_t e = int64_t{d} + n;
  if (d < 0 || n <= 0 || e > row->total) return 0;
  int32_t i0 = 0;
  int64_t s0 = 0;
  while (i0 < row->count && s0 + row->runs[i0].length <= d) s0 += row->runs[i0++].length;
  if (i0 == row->count) return 0;
  int32_t i1 = i0;
  int64_t s1 = s0;
  while (i1 < row->count && s1 + row->runs[i1].length <= e) s1 += row->runs[i1++].length;
  if (i1 == row->count && s1 != e) return 0;

  // Head and tail are copied out before anything moves. They can be the same run: a run of 10 with
  // d = 3 and n = 4 is split into 3 and 3 around the fresh pixels.
  CovRun head = row->runs[i0];
  head.length = int32_t(d - s0);
  const int32_t hasHead = head.length > 0;
  const int32_t hasTail = i1 < row->count;
  CovRun tail{};
  if (hasTail) {
    tail = row->runs[i1];
    const int32_t dropped = int32_t(e - s1);
    tail.length -= dropped;
    // Only runs from 8-bit pixels carry a source, so a dropped pixel is one byte.
    if (tail.source) tail.offset += dropped;
  }
  const int32_t after = hasTail ? row->count - i1 - 1 : 0;
  const int32_t tailAt = i0 + hasHead + freshCount;
  const int64_t newCount = int64_t{tailAt} + hasTail + after;
  // Growing comes before the first write to the array, which is why a failure leaves the row as it
  // was.
  if (newCount > row->capacity && !CovRowGrow(row, int32_t(newCount) + COV_ROW_GROWTH)) return 0;

  CovRun* runs = row->runs;
  if (after) std::memmove(runs + tailAt + 1, runs + i1 + 1, size_t(after) * sizeof(CovRun));
  if (hasTail) runs[tailAt] = tail;
  if (hasHead) runs[i0] = head;
  std::memcpy(runs + i0 + hasHead, fresh, size_t(freshCount) * sizeof(CovRun));
  row->count = int32_t(newCount);
  return 1;
}

int CovCreate(CoverageRuns** out, int32_t width, int32_t height, const ImageHeader* image,
              int32_t threshold) {
  if (!out) return 0;
  // The old runs are freed first, so *out must be null or hold valid runs on entry, never an
  // uninitialised pointer.
  CovFree(*out);
  *out = nullptr;
  if (width < 0 || height < 0) return 0;
  auto* runs =
      static_cast<CoverageRuns*>(MemAlloc(sizeof(CoverageRuns) + size_t(height) * sizeof(CovRow)));
  if (!runs) return 0;
  runs->sourceKind = image ? COV_FROM_BYTES : COV_FROM_BITS;
  runs->rows = height;
  runs->width = width;
  runs->threshold = image ? 0 : threshold;
  runs->row = reinterpret_cast<CovRow*>(runs + 1);
  // Every row needs a null array before the fill, because a failure part way makes CovFree release
  // the arrays of all rows.
  for (int32_t y = 0; y < height; ++y) CovRowInit(&runs->row[y], width);
  if (!CovFill(runs, 255, image)) {
    CovFree(runs);
    return 0;
  }
  *out = runs;
  return 1;
}

void CovFree(CoverageRuns* runs) {
  if (!runs) return;
  // The row records share the header's block, so their arrays have to be freed before it.
  for (int32_t y = 0; y < runs->rows; ++y) MemFree(runs->row[y].runs);
  MemFree(runs);
}

int CovFill(CoverageRuns* runs, int level, const ImageHeader* image) {
  if (!runs) return 0;
  const int32_t state = CovStateOf(level, 0);
  const bool tiles = image && image->tileRows && image->tileWidth > 0;
  // Without tiles one step spans the whole row; the minimum of 1 keeps the division below valid
  // for a width of 0.
  const int32_t step = tiles ? image->tileWidth : std::max(runs->width, 1);
  // Rounds up: a width of 600 with tiles 256 wide needs 3 runs, of 256, 256 and 88 pixels.
  const int32_t needed = runs->width ? int32_t((int64_t{runs->width} + step - 1) / step) : 0;
  for (int32_t y = 0; y < runs->rows; ++y) {
    CovRow* row = &runs->row[y];
    if (needed > row->capacity && !CovRowGrow(row, needed)) return 0;
    row->total = runs->width;
    row->count = 0;
    for (int32_t x = 0; x < runs->width; x += step) {
      const int32_t length = std::min(step, runs->width - x);
      TileRec* tile = tiles ? ImgTileAt(image, x, y) : nullptr;
      const int64_t offset = tile ? int64_t{y - tile->rect.bottom} * tile->rowBytes : 0;
      row->runs[row->count++] = {state, length, tile, offset};
    }
  }
  return 1;
}

bool CovIsSet(const CoverageRuns* runs, int32_t x, int32_t y) {
  if (!runs || y < 0 || y >= runs->rows) return false;
  const CovRun* run = CovRowFindRun(&runs->row[y], x, nullptr);
  // A partial run does not count as set.
  return run && run->state == COV_SET;
}

bool CovAllSet(const CoverageRuns* runs, const RectL& rect) {
  if (!runs || RectIsEmpty(&rect) || rect.x0 < 0 || rect.bottom < 0 || rect.top >= runs->rows) {
    return false;
  }
  for (int32_t y = rect.bottom; y <= rect.top; ++y) {
    const CovRow& row = runs->row[y];
    if (rect.x1 >= row.total) return false;
    int64_t start = 0;
    for (int32_t i = 0; i < row.count && start <= rect.x1; ++i) {
      const int64_t end = start + row.runs[i].length;
      // The loop ends once a run starts past x1, so a run that also ends past x0 overlaps the
      // rectangle.
      if (end > rect.x0 && row.runs[i].state != COV_SET) return false;
      start = end;
    }
  }
  return true;
}

int CovRebuildRows(CoverageRuns* runs, int32_t firstRow, int32_t dx, const ImageHeader* image,
                   const RectL& rect, int32_t threshold, bool keepSources) {
  if (!runs || !image || !image->tileRows || image->tileWidth <= 0 || image->tileHeight <= 0) {
    return 0;
  }
  const int32_t bits = image->bitsPerPixel;
  if (bits != 1 && bits != 8) return 0;
  if (rect.x0 < 0 || rect.bottom < 0 || rect.x1 >= image->width || rect.top >= image->height ||
      rect.x1 < rect.x0 || rect.top < rect.bottom) {
    return 0;
  }
  const int32_t width = rect.x1 - rect.x0 + 1;
  if (firstRow < 0 || dx < 0 || int64_t{firstRow} + (rect.top - rect.bottom) >= runs->rows ||
      int64_t{dx} + width > runs->width) {
    return 0;
  }
  const int32_t c0 = rect.x0 / image->tileWidth, c1 = rect.x1 / image->tileWidth;
  if (c1 >= image->tilesAcross || rect.top / image->tileHeight >= image->tilesDown) return 0;

  // Each tile row is locked once for all its image rows; every row is built whole in a scratch
  // row and then replaces its span.
  CovRow scratch;
  CovRowInit(&scratch, 0);
  int ok = 1;
  for (int32_t tr = rect.bottom / image->tileHeight; ok && tr <= rect.top / image->tileHeight;
       ++tr) {
    TileRec* tiles = image->tileRows[tr];
    for (int32_t c = c0; c <= c1; ++c) {
      if (!TileLockForRead(&tiles[c])) {
        // Releases just the tiles locked before the failed one; earlier tile rows are already
        // rebuilt and unlocked.
        UnlockTiles(tiles, c0, c - 1);
        CovRowClear(&scratch);
        return 0;
      }
    }
    const int32_t yFrom = std::max(rect.bottom, tiles[c0].rect.bottom);
    const int32_t yTo = std::min(rect.top, tiles[c0].rect.top);
    for (int32_t y = yFrom; ok && y <= yTo; ++y) {
      // Only the count is reset, so the scratch array is allocated and grown once and then serves
      // the following rows.
      scratch.count = 0;
      for (int32_t c = c0; ok && c <= c1; ++c) {
        TileRec* tile = &tiles[c];
        const int32_t xs = std::max(rect.x0, tile->rect.x0), xe = std::min(rect.x1, tile->rect.x1);
        ok = ScanTileRow(&scratch, tile, bits, y, xs, xe, threshold, keepSources);
      }
      // Image row rect.bottom lands on firstRow: with firstRow 5 and bottom 20, image row 22
      // replaces runs row 7.
      ok = ok && CovRowReplace(&runs->row[firstRow + y - rect.bottom], dx, width, scratch.runs,
                               scratch.count);
    }
    UnlockTiles(tiles, c0, c1);
  }
  CovRowClear(&scratch);
  return ok;
}

int ImgAllocCoverage(ImageHeader* image) {
  if (!image) return 0;
  return CovCreate(&image->coverage, image->width, image->height, image, 0);
}

int ImgBuildCoverage(ImageHeader* image) {
  if (!image || image->bitsPerPixel != 8) return 0;
  if (!image->coverage && !ImgAllocCoverage(image)) return 0;
  // An image without pixels has nothing to scan, and the rebuild would reject its empty rectangle
  // as a failure.
  if (image->width == 0 || image->height == 0) return 1;
  RectL all;
  RectOfImage(&all, image);
  return CovRebuildRows(image->coverage, 0, 0, image, all, image->coverage->threshold, true);
}

int ImgUpdateCoverageRect(ImageHeader* image, const RectL* rect) {
  if (!image || !image->coverage) return 0;
  if (!rect) return ImgBuildCoverage(image);
  RectL all, part;
  RectOfImage(&all, image);
  if (!RectIntersect(&part, rect, &all)) return 1;
  // The image's runs have its own size, so image coordinates serve directly as the target row and
  // column.
  return CovRebuildRows(image->coverage, part.bottom, part.x0, image, part,
                        image->coverage->threshold, true);
}

void ImgFreeCoverage(ImageHeader* image) {
  if (!image) return;
  CovFree(image->coverage);
  image->coverage = nullptr;
}
