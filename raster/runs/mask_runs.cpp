/*
 * Moves one-bit masks between records and images, and copies, inverts and scales them as runs.
 * Reading an image pairs two rectangles and leaves the scan to the coverage rebuild; writing one
 * expands a row of runs into bits and deals these out to the tiles. Functions that build a new
 * record or image free it again when filling it fails. Record runs are made wholly set, so pixels
 * that a later read does not reach stay set.
 */
#include "raster/runs/mask_runs.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/kernels/bit_rows.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"

namespace {

// Stored with newly made runs; the rebuilds here pass a threshold of their own and do not read it.
constexpr int32_t kRecordThreshold = 128;

RectL RecordRect(const MaskRec* record) { return {0, record->height - 1, record->width - 1, 0}; }

// Rebuilds record rows and pixels from an image: the image rect, clipped to the image, has its
// bottom-left corner paired with the record rect's, and the pixels that both rects hold (the
// record rect clipped to the record) are rebuilt. `threshold` 0 reads 1-bit pixels, anything
// else 8-bit levels against it.
int RebuildFrom(MaskRec* record, const RectL& recordRect, const ImageHeader* image,
                const RectL* imageRect, int32_t threshold) {
  if (!record || !record->runs || !image) return 0;
  if (image->bitsPerPixel != (threshold ? 8 : 1)) return 0;
  RectL all, from, to, region;
  RectOfImage(&all, image);
  const RectL whole = RecordRect(record);
  if (!RectIntersect(&from, imageRect ? imageRect : &all, &all)) return 1;
  if (!RectIntersect(&to, &recordRect, &whole)) return 1;
  // The shift from record to image coordinates. With record columns 10 to 59 and image columns 100
  // to 129, dx is 90, the record span becomes 100 to 149, the common region is 100 to 129, and
  // taking dx off again rebuilds columns 10 to 39. The shift uses the record rectangle before
  // clipping, so cutting off its left part skips the same pixels of the image.
  const int32_t dx = from.x0 - recordRect.x0, dy = from.bottom - recordRect.bottom;
  RectOffset(&to, dx, dy);
  if (!RectIntersect(&region, &to, &from)) return 1;
  // Sources are not kept, so the record holds no pointers into the image's tiles and can outlive
  // it.
  return CovRebuildRows(record->runs, region.bottom - dy, region.x0 - dx, image, region, threshold,
                        false);
}

// The destination span of one scaled source row: the source runs over x0 .. x0 + w - 1 at
// positions scaled by W / w, rounded to the nearest pixel, joined where they share a state.
int ScaleRow(CovRow* out, const CovRow& source, int32_t x0, int32_t w, int32_t W) {
  out->count = 0;
  // Rounds a * W / w to the nearest whole number. For w = 3 and W = 5 the positions 0, 1, 2, 3 map
  // to 0, 2, 3, 5. Scaling the boundaries rather than the lengths makes neighbouring runs meet,
  // and the last boundary is exactly W.
  auto at = [w, W](int64_t a) { return int32_t((2 * a * W + w) / (2 * int64_t{w})); };
  int64_t start = 0;
  for (int32_t i = 0; i < source.count; ++i) {
    const int64_t end = start + source.runs[i].length;
    const int64_t a = std::max(start, int64_t{x0}) - x0, b = std::min(end, int64_t{x0} + w) - x0;
    start = end;
    if (b <= a) continue;
    const int32_t length = at(b) - at(a);
    // Shrinking can lose a run: with w = 10 and W = 3, both ends of pixel 2 map to 1. Its
    // neighbours may then share a state and are joined below.
    if (length == 0) continue;
    const int32_t state = source.runs[i].state;
    if (out->count && out->runs[out->count - 1].state == state) {
      out->runs[out->count - 1].length += length;
      continue;
    }
    if (out->count == out->capacity && !CovRowGrow(out, out->capacity + COV_ROW_GROWTH)) return 0;
    out->runs[out->count++] = {state, length, nullptr, 0};
  }
  return 1;
}

// Writes rows of record bits into the locked tiles of one tile row.
void PutRow(TileRec* tiles, int32_t across, int32_t y, const uint8_t* bits) {
  for (int32_t c = 0; c < across; ++c) {
    TileRec& tile = tiles[c];
    uint8_t* row = TileRowAddress(&tile, y);
    // The tile's left edge is also its bit position in the full-width row, so each tile takes its
    // own slice and stores it from bit 0.
    BitsCopyRow(row, 0, bits, tile.rect.x0, tile.rect.x1 - tile.rect.x0 + 1);
  }
}

}  // namespace

// Runs the record already has are freed and replaced by wholly set ones, so earlier contents are
// lost.
int MaskRecAllocRuns(MaskRec* record) {
  if (!record) return 0;
  return CovCreate(&record->runs, record->width, record->height, nullptr, kRecordThreshold);
}

void MaskRecFreeRuns(MaskRec* record) {
  if (!record) return;
  CovFree(record->runs);
  record->runs = nullptr;
}

int MaskRecInitRuns(MaskRec* record) { return MaskRecAllocRuns(record); }

MaskRec* MaskRecCreate(int32_t width, int32_t height) {
  MaskRec* record = MaskRecAlloc(width, height);
  if (record) MaskRecInitRuns(record);
  return record;
}

MaskRec* MaskRecCopy(const MaskRec* record) {
  if (!record) return nullptr;
  MaskRec* copy = MaskRecAlloc(record->width, record->height);
  if (!copy || !record->runs) return copy;
  const CoverageRuns* from = record->runs;
  // The row counts are compared because the loop below indexes both records by the source's rows.
  if (!MaskRecAllocRuns(copy) || copy->runs->rows != from->rows) {
    MaskRecFree(copy);
    return nullptr;
  }
  copy->runs->sourceKind = from->sourceKind;
  copy->runs->threshold = from->threshold;
  for (int32_t y = 0; y < from->rows; ++y) {
    const CovRow& src = from->row[y];
    CovRow& dst = copy->runs->row[y];
    // The copy starts with room for one run per row, so it needs the source's capacity before the
    // runs are copied over.
    if (src.capacity > dst.capacity && !CovRowGrow(&dst, src.capacity)) {
      MaskRecFree(copy);
      return nullptr;
    }
    std::memcpy(dst.runs, src.runs, size_t(src.count) * sizeof(CovRun));
    dst.count = src.count;
    dst.total = src.total;
  }
  return copy;
}

int MaskRecInvert(MaskRec* record) {
  if (!record || !record->runs) return 0;
  CoverageRuns* runs = record->runs;
  // Runs built from 8-bit levels are refused, since a partial run has no opposite state.
  if (runs->sourceKind != COV_FROM_BITS || runs->rows == 0) return 0;
  for (int32_t y = 0; y < runs->rows; ++y) {
    CovRow& row = runs->row[y];
    for (int32_t i = 0; i < row.count; ++i) {
      // Lengths do not change, so inverting needs no memory and keeps the row total.
      row.runs[i].state = row.runs[i].state == COV_CLEAR ? COV_SET : COV_CLEAR;
    }
  }
  return 1;
}

int MaskRecFromBits(MaskRec* record, const ImageHeader* image, const RectL* rect) {
  if (!record || (!record->runs && !MaskRecAllocRuns(record))) return 0;
  return RebuildFrom(record, RecordRect(record), image, rect, 0);
}

int MaskRecFromLevels(MaskRec* record, const ImageHeader* image, int threshold, const RectL* rect) {
  if (!record || (!record->runs && !MaskRecAllocRuns(record))) return 0;
  // Every level reaches a threshold of 0 or less; -1 keeps the rule at two states.
  return RebuildFrom(record, RecordRect(record), image, rect, threshold > 0 ? threshold : -1);
}

// Without a record rectangle the whole record is meant, and missing runs are made; with one, the
// record must already have runs or the result is 0.
int MaskRecFromBitsRect(MaskRec* record, const ImageHeader* image, const RectL* recordRect,
                        const RectL* imageRect) {
  if (!recordRect) return MaskRecFromBits(record, image, imageRect);
  return RebuildFrom(record, *recordRect, image, imageRect, 0);
}

int MaskRecToBits(const MaskRec* record, ImageHeader* image) {
  if (!record || !record->runs || !image || image->bitsPerPixel != 1 || !image->tileRows ||
      image->tileHeight <= 0) {
    return 0;
  }
  const CoverageRuns* runs = record->runs;
  const int32_t width = image->width;
  auto* bits = static_cast<uint8_t*>(MemAlloc(size_t(width) / 8 + 1));
  if (!bits) return 0;
  int ok = 1;
  for (int32_t tr = 0; ok && tr < image->tilesDown; ++tr) {
    TileRec* tiles = image->tileRows[tr];
    int32_t locked = 0;
    while (locked < image->tilesAcross && TileLockForWrite(&tiles[locked])) ++locked;
    // The number of tiles locked decides both whether the rows are written and which tiles are
    // unlocked afterwards, also on failure.
    ok = locked == image->tilesAcross;
    for (int32_t y = tiles[0].rect.bottom; ok && y <= tiles[0].rect.top; ++y) {
      // Starting from zeros makes pixels to the right of the record's runs, and rows above its
      // top, come out clear.
      std::memset(bits, 0, size_t(width) / 8 + 1);
      if (y < runs->rows) {
        const CovRow& row = runs->row[y];
        int64_t x = 0;
        for (int32_t i = 0; i < row.count && x < width; ++i) {
          // Runs may reach past the image's right edge, so the last one is cut to keep the fill
          // inside the buffer.
          const int64_t length = std::min<int64_t>(row.runs[i].length, width - x);
          if (row.runs[i].state == COV_SET) BitsFillRange(bits, int32_t(x), int32_t(length), 1);
          x += row.runs[i].length;
        }
      }
      PutRow(tiles, image->tilesAcross, y, bits);
    }
    for (int32_t c = 0; c < locked; ++c) TileUnlock(&tiles[c]);
  }
  MemFree(bits);
  return ok;
}

int MaskRecScaleRect(MaskRec* dst, const RectL* dstRect, const MaskRec* src, const RectL* srcRect) {
  if (!dst || !dstRect || !src || !src->runs || !srcRect) return 0;
  RectL from;
  const RectL whole = RecordRect(src);
  if (!RectIntersect(&from, srcRect, &whole) || RectIsEmpty(dstRect)) return 1;
  RectL to = *dstRect;
  const int32_t W = to.x1 - to.x0 + 1, H = to.top - to.bottom + 1;
  // A destination without runs takes the size of the rectangle, which then moves to the origin;
  // its former position is not kept.
  if (!dst->runs) {
    dst->width = W;
    dst->height = H;
    if (!MaskRecAllocRuns(dst)) return 0;
    to = RecordRect(dst);
  }
  const RectL dstWhole = RecordRect(dst);
  RectL inside;
  // The destination rectangle must lie wholly inside the record; it is refused rather than
  // clipped, as clipping would change the scale.
  if (!RectIntersect(&inside, &to, &dstWhole) || !RectEqual(&inside, &to)) return 0;

  // Each source row adds H to a counter; while it holds h, the next destination row is emitted
  // (from the bottom up): built from the source row the first time, a copy after that.
  const int32_t w = from.x1 - from.x0 + 1, h = from.top - from.bottom + 1;
  CovRow scratch;
  CovRowInit(&scratch, W);
  int ok = 1;
  int64_t counter = 0;
  int32_t y = to.bottom;
  for (int32_t sy = from.bottom; ok && sy <= from.top && y <= to.top; ++sy) {
    // For h = 3 and H = 5 the counter emits 1, 2 and 2 rows for the three source rows; for h = 5
    // and H = 2 only source rows 2 and 4 emit one. Over all source rows that makes exactly H rows.
    counter += H;
    for (bool built = false; ok && counter >= h && y <= to.top; counter -= h, ++y) {
      if (!built) ok = ScaleRow(&scratch, src->runs->row[sy], from.x0, w, W);
      built = true;
      ok = ok && CovRowReplace(&dst->runs->row[y], to.x0, W, scratch.runs, scratch.count);
    }
  }
  CovRowClear(&scratch);
  return ok;
}

MaskRec* MaskRecFromBitImage(const ImageHeader* image) {
  if (!image || image->type != IMG_BITS1) return nullptr;
  MaskRec* record = MaskRecAlloc(image->width, image->height);
  if (!record) return nullptr;
  if (!MaskRecFromBits(record, image, nullptr)) {
    MaskRecFree(record);
    return nullptr;
  }
  return record;
}

ImageHeader* ImgFromMaskRec1(const MaskRec* record) {
  if (!record) return nullptr;
  ImageHeader* image =
      ImgCreate(IMG_BITS1, record->width, record->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (image && !MaskRecToBits(record, image)) {
    ImgFree(image);
    return nullptr;
  }
  return image;
}
