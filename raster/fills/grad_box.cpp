// The box geometries: the index of a pixel is the smaller of its column's term and its row's
// term, each R - 1 at the centre and falling to 0 toward the box's edges (fitted) or over the
// centre's distance to the farther edge (centred). Each row knows the span of columns where the
// row term is the smaller, so that most pixels read one table.
#include <algorithm>
#include <cstdlib>

#include "foundation/memory/memory.h"
#include "raster/fill.h"
#include "raster/fills/geometry.h"
#include "raster/fills/ramp.h"

namespace {

void FreeTerms(GradedFill* record) {
  MemFree(record->columnTerms);
  MemFree(record->rowTerms);
  record->columnTerms = nullptr;
  record->rowTerms = nullptr;
}

// Both term tables and the ramp the terms index; false when memory runs out.
bool PrepareTerms(GradedFill* record) {
  record->onFinish = FreeTerms;
  record->onNewRow = record->kind == FILL_BOX_FITTED ? GradBoxFittedNewRow
                                                      : GradBoxCenteredNewRow;
  record->fillRow = GradBoxRow;
  record->columnTerms =
      static_cast<uint16_t*>(MemAlloc(size_t(RectWidth(record->region)) * sizeof(uint16_t)));
  record->rowTerms =
      static_cast<uint16_t*>(MemAlloc(size_t(RectHeight(record->region)) * sizeof(uint16_t)));
  return record->columnTerms && record->rowTerms && ImgFillRampBuild(record);
}

// Fitted: the reaches from the centre at d to the first and the last of n pixels, at least 1.
void FittedReaches(int64_t d, int64_t n, int64_t* low, int64_t* high) {
  if (d < 0) {
    *low = 0;
    *high = n - d;
  } else if (d < n) {
    *low = d;
    *high = n - d - 1;
  } else {
    *low = d;
    *high = 0;
  }
  *low = std::max<int64_t>(*low, 1);
  *high = std::max<int64_t>(*high, 1);
}

// Pixel i of n from `first` on: R - 1 at the centre d, 0 at either edge.
void FittedTerms(uint16_t* terms, int64_t first, int64_t count, int64_t n, int64_t d,
                 int64_t low, int64_t high, int64_t last) {
  for (int64_t k = 0; k < count; ++k) {
    const int64_t i = first + k;
    terms[k] = uint16_t(i <= d ? i * last / low : (n - i - 1) * last / high);
  }
}

// Centred: the centre's distance to the farther edge of n pixels, at least 1.
int64_t HalfSpan(int64_t d, int64_t n) {
  int64_t half;
  if (d < 0) {
    half = n - d;
  } else if (d >= n) {
    half = d;
  } else if (d < n / 2) {
    half = n - d - 1;
  } else {
    half = d;
  }
  return std::max<int64_t>(half, 1);
}

void CenteredTerms(uint16_t* terms, int64_t first, int64_t count, int64_t d, int64_t half,
                   int64_t last) {
  for (int64_t k = 0; k < count; ++k) {
    const int64_t i = first + k;
    terms[k] = uint16_t(i <= d ? last * (half + i - d) / half : last * (d + half - i) / half);
  }
}

}  // namespace

int GradBoxFittedSetup(DrawContext*, GradedFill* record) {
  if (!PrepareTerms(record)) return 0;
  const RectL &box = record->box, &region = record->region;
  const int64_t d = int64_t{record->centerX} - box.x0, e = int64_t{record->centerY} - box.bottom;
  FittedReaches(d, record->boxWidth, &record->leftReach, &record->rightReach);
  FittedReaches(e, record->boxHeight, &record->bottomReach, &record->topReach);
  const int64_t last = record->rampCount - 1;
  FittedTerms(record->columnTerms, int64_t{region.x0} - box.x0, RectWidth(region),
              record->boxWidth, d, record->leftReach, record->rightReach, last);
  FittedTerms(record->rowTerms, int64_t{region.bottom} - box.bottom, RectHeight(region),
              record->boxHeight, e, record->bottomReach, record->topReach, last);
  return 1;
}

void GradBoxFittedNewRow(GradedFill* record, int32_t y) {
  const RectL& box = record->box;
  const int64_t cx = record->centerX, cy = record->centerY;
  if (y > cy) {
    record->spanLo = (int64_t{box.top} - y) * record->leftReach / record->topReach + box.x0;
    record->spanHi = (y - cy) * record->rightReach / record->topReach + cx;
  } else {
    record->spanLo = (int64_t{y} - box.bottom) * record->leftReach / record->bottomReach + box.x0;
    record->spanHi = (cy - y) * record->rightReach / record->bottomReach + cx;
  }
  record->spanLo -= record->region.x0;
  record->spanHi -= record->region.x0;
}

int GradBoxCenteredSetup(DrawContext*, GradedFill* record) {
  if (!PrepareTerms(record)) return 0;
  const RectL &box = record->box, &region = record->region;
  const int64_t d = int64_t{record->centerX} - box.x0, e = int64_t{record->centerY} - box.bottom;
  record->halfWidth = HalfSpan(d, record->boxWidth);
  record->halfHeight = HalfSpan(e, record->boxHeight);
  const int64_t last = record->rampCount - 1;
  CenteredTerms(record->columnTerms, int64_t{region.x0} - box.x0, RectWidth(region), d,
                record->halfWidth, last);
  CenteredTerms(record->rowTerms, int64_t{region.bottom} - box.bottom, RectHeight(region), e,
                record->halfHeight, last);
  return 1;
}

void GradBoxCenteredNewRow(GradedFill* record, int32_t y) {
  const int64_t cx = record->centerX;
  const int64_t b = std::abs(int64_t{y} - record->centerY) * record->halfWidth / record->halfHeight;
  record->spanLo = cx - b - record->region.x0;
  record->spanHi = cx + b - record->region.x0;
}

void GradBoxRow(GradedFill* record, int32_t x, int32_t count) {
  const int64_t first = int64_t{x} - record->region.x0, end = first + count;
  const uint16_t* column = record->columnTerms;
  const uint16_t row = record->rowTerms[record->rowY - record->region.bottom];
  uint16_t* out = record->indexRow;
  // Column terms before and after the span, the row term inside it, and the smaller of both at
  // the span's first and last pixel in the run.
  const int64_t lo = std::max(record->spanLo, first), hi = std::min(record->spanHi, end - 1);
  if (lo > hi) {
    for (int64_t i = first; i < end; ++i) out[i - first] = column[i];
    return;
  }
  for (int64_t i = first; i < lo; ++i) out[i - first] = column[i];
  for (int64_t i = lo + 1; i < hi; ++i) out[i - first] = row;
  out[lo - first] = std::min(column[lo], row);
  out[hi - first] = std::min(column[hi], row);
  for (int64_t i = hi + 1; i < end; ++i) out[i - first] = column[i];
}
