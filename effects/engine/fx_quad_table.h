// Values of a distortion that depend on a pixel's offset from the centre only through the
// offset's sizes |dx| and |dy| (a turn or a bend of the squared radius), worked out once for
// each pair of sizes a run meets and shared by the up to four pixels that mirror each other
// about the centre. A run fills the table before its walk, rows on the worker pool. The block of
// a table that is freed is kept for the next one (one block, of at most 128 MB).
#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/rect.h"

// The ellipse inscribed in an area: its half sizes and centre; flat for an area one pixel
// across, which has none (the distortions copy it).
struct FxEllipse {
  int32_t hw, hh, cx, cy;
  bool flat;
};
inline FxEllipse FxEllipseOf(const RectL& a) {
  const int32_t hw = RectWidth(a) / 2, hh = RectHeight(a) / 2;
  return {hw, hh, a.x0 + hw, a.bottom + hh, !hw || !hh};
}

struct FxQuadTable {
  int32_t cx, cy;    // the centre
  int32_t dx0, dx1;  // the sizes held, both ends included
  int32_t dy0, dy1;
  int32_t stride;    // entries a row
  size_t entryBytes;
  uint8_t* entries;  // null: no table, each pixel works out its own
  size_t blockBytes;  // of the block at `entries`, which may hold more than the table needs
};

// Fills the entries of one row of sizes: `count` entries from |dx| = dx0 at `row`, for |dy| = dy.
using FxQuadFill = void (*)(const FxQuadTable* table, int32_t dy, uint8_t* row, int32_t count,
                            const void* data);

// Makes the table for the positions of `positions` about the ellipse's centre, holding sizes
// below its half sizes (the pixels beyond lie outside it and keep their position). Made only
// where it saves work (pixels on both sides of the centre) and memory can be had; else
// `entries` is null. Nothing to free then.
void FxQuadTableMake(FxQuadTable* table, const RectL& positions, const FxEllipse& ellipse,
                     size_t entryBytes, FxQuadFill fill, const void* data);
// Gives the table's block back, to be kept for the next table or freed.
void FxQuadTableFree(FxQuadTable* table);

// The row of sizes |dy| = ady, or null when the table holds no such row.
inline const uint8_t* FxQuadRow(const FxQuadTable* t, int32_t ady) {
  if (ady < t->dy0 || ady > t->dy1) return nullptr;
  return t->entries + size_t(ady - t->dy0) * size_t(t->stride) * t->entryBytes;
}
