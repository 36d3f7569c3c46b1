/*
 * Splits an area into bands of whole rows that fit a memory budget. BandFirst fixes the row count
 * once from the memory then available, and BandNext moves up until the band's top meets the
 * area's. The cursor keeps only a pointer to the area, which must outlive the walk.
 */
#include "document/commands/band_cursor.h"

#include <algorithm>

#include "platform/kernel/memory.h"

int64_t BandBudget() {
  MEMORYSTATUS status = {};
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  const uint64_t available = status.dwAvailPhys;
  return int64_t(std::clamp<uint64_t>(available, BAND_BUDGET_MIN, BAND_BUDGET_MAX));
}

int64_t BandRowBytes(int32_t width, int32_t bitsPerPixel) {
  const int64_t bits = std::max(bitsPerPixel, 1);
  return ((((int64_t{width} + 1) * bits - 1) / 8) + 3) & ~int64_t{3};
}

int32_t BandRows(int64_t budget, int32_t width, int32_t height, int32_t bitsPerPixel,
                 int32_t rowStep) {
  const int64_t bits = std::max(bitsPerPixel, 1);
  const int64_t rowBytes = std::max<int64_t>(BandRowBytes(width, bitsPerPixel), 1);
  // With 524288 bytes, 1000 pixels and 32 bits, a row counts 4004 bytes, so 524288 / 32 / 4004
  // gives 4 rows; a rowStep of 3 cuts that to 3.
  int64_t rows = budget / bits / rowBytes;
  // Where that leaves no row, as many rows as the budget's bytes hold, and a row wider than the
  // budget still goes alone.
  if (rows == 0) rows = budget / rowBytes;
  if (rowStep > 1 && rows >= rowStep) rows -= rows % rowStep;
  return int32_t(std::clamp<int64_t>(rows, 1, std::max(height, 1)));
}

bool BandFirst(BandCursor* cursor, const RectL* area, int32_t bitsPerPixel, int32_t rowStep) {
  if (RectIsEmpty(area)) return false;
  cursor->area = area;
  cursor->bitsPerPixel = bitsPerPixel;
  cursor->rows =
      BandRows(BandBudget(), RectWidth(*area), RectHeight(*area), bitsPerPixel, rowStep);
  cursor->band = {area->x0, int32_t(int64_t{area->bottom} + cursor->rows - 1), area->x1,
                  area->bottom};
  return true;
}

bool BandNext(BandCursor* cursor) {
  RectL& band = cursor->band;
  if (band.top >= cursor->area->top) return false;
  band.bottom = band.top + 1;
  // Both edge rows belong to the band, hence the - 1; the 64-bit sum cannot overflow before the
  // area's top caps it.
  band.top = int32_t(std::min<int64_t>(int64_t{band.bottom} + cursor->rows - 1, cursor->area->top));
  return true;
}
