// The conical geometry: the angle of a pixel around the centre in 1/64 degree, from the
// arctangent table, looked up in a table of 23041 ramp indices that starts at the fill's angle.
// Smoothed fills write each pixel as the mean of the ramp pixels along the angles it covers.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/fills/atan_table.h"
#include "raster/fills/geometry.h"
#include "raster/fills/ramp.h"

namespace {

constexpr int32_t kTurn = 23040;     // 1/64 degree
constexpr int32_t kQuarter = 5760;
constexpr int32_t kHalf = 11520;

void FreeAngleTable(GradedFill* record) {
  MemFree(record->angleTable);
  record->angleTable = nullptr;
}

// Channel sums of ramp pixels sampled along part of the angle table.
struct Samples {
  int64_t sum[4] = {0, 0, 0, 0};
  int64_t count = 0;
};

void Sample(const GradedFill* record, int32_t first, int64_t n, int64_t step, Samples* out) {
  const auto* ramp = reinterpret_cast<const uint8_t*>(record->ramp);
  for (int64_t k = 0; k < n; ++k) {
    const uint8_t* cell = ramp + 4 * record->angleTable[first + k * step];
    for (int32_t c = 0; c < record->bytesPerPixel; ++c) out->sum[c] += cell[c];
  }
  out->count += n;
}

// A stretch of `length` angles from `first`: every angle when short, 16 evenly spaced when
// shorter than four sample steps, else one a sample step.
void SampleStretch(const GradedFill* record, int32_t first, int64_t length, Samples* out) {
  const int64_t w = record->angleStep;
  if (length < 32) {
    Sample(record, first, std::max<int64_t>(length, 1), 1, out);
  } else if (length < 4 * w) {
    Sample(record, first, 16, length / 16, out);
  } else {
    Sample(record, first, length / w, w, out);
  }
}

// The mean of the ramp pixels over the angles P..Q (counter-clockwise, through 0 when Q < P).
void AngleMean(const GradedFill* record, int32_t p, int32_t q, uint8_t* pixel) {
  const auto* ramp = reinterpret_cast<const uint8_t*>(record->ramp);
  const int32_t bytes = record->bytesPerPixel;
  if (q >= p && q - p < 32 && record->angleTable[p] == record->angleTable[q]) {
    std::memcpy(pixel, ramp + 4 * record->angleTable[p], size_t(bytes));
    return;
  }
  Samples samples;
  if (q >= p) {
    SampleStretch(record, p, q - p, &samples);
  } else {
    SampleStretch(record, p, kTurn - p, &samples);
    SampleStretch(record, 0, q, &samples);
  }
  for (int32_t c = 0; c < bytes; ++c) pixel[c] = uint8_t(samples.sum[c] / samples.count);
}

}  // namespace

int32_t GradConicalAngle(int64_t x, int64_t y) {
  if (x == 0) return y > 0 ? kQuarter : 3 * kQuarter;
  const int64_t ax = std::abs(x), ay = std::abs(y);
  const int32_t t = ay <= ax ? g_atanTable[ay * ATAN_TABLE_STEPS / ax]
                             : kQuarter - g_atanTable[ax * ATAN_TABLE_STEPS / ay];
  if (x > 0) return y >= 0 ? t : kTurn - t;
  return y >= 0 ? kHalf - t : kHalf + t;
}

int GradConicalSetup(DrawContext*, GradedFill* record) {
  record->angleTable = static_cast<uint16_t*>(MemAlloc((kTurn + 1) * sizeof(uint16_t)));
  if (!record->angleTable) return 0;
  record->onFinish = FreeAngleTable;
  if (!ImgFillRampBuild(record)) return 0;
  const int64_t k = record->smooth ? record->conicalSteps : record->rampCount;

  // Index 0 along the fill's angle, rising on both sides to k - 1 half a turn away.
  int32_t p = record->angle * 64, q = p - 1 < 0 ? p - 1 + kTurn : p - 1;
  for (int64_t i = 0; i < kHalf; ++i) {
    const uint16_t c = uint16_t((i * (k - 1) + kQuarter) / (kHalf - 1));
    record->angleTable[p] = record->angleTable[q] = c;
    p = p + 1 == kTurn ? 0 : p + 1;
    q = q == 0 ? kTurn - 1 : q - 1;
  }
  record->angleTable[kTurn] = record->angleTable[0];
  if (record->smooth) {
    record->useIndexRow = 0;
    record->angleStep = int32_t(std::max<int64_t>(kTurn / k, 1));
    record->fillRow = GradConicalSmoothRow;
  } else {
    record->fillRow = GradConicalRow;
  }
  return 1;
}

void GradConicalRow(GradedFill* record, int32_t x, int32_t count) {
  const int64_t dy = int64_t{record->rowY} - record->centerY;
  const int64_t dx = int64_t{x} - record->centerX;
  for (int32_t i = 0; i < count; ++i) {
    record->indexRow[i] = record->angleTable[GradConicalAngle(dx + i, dy)];
  }
}

void GradConicalSmoothRow(GradedFill* record, int32_t x, int32_t count) {
  // Doubled coordinates: a pixel's edges lie one unit from its centre.
  const int64_t y2 = 2 * (int64_t{record->rowY} - record->centerY);
  const int64_t x2 = 2 * (int64_t{x} - record->centerX);
  uint8_t* pixel = record->pixelRow;
  int32_t carried = GradConicalAngle(x2 - 1, y2);
  for (int32_t i = 0; i < count; ++i, pixel += record->bytesPerPixel) {
    const int64_t px = x2 + 2 * int64_t{i};
    int32_t p, q;
    if (std::abs(px) < std::abs(y2)) {
      // Above or below the centre: from the left edge (carried) to the right edge.
      const int32_t right = GradConicalAngle(px + 1, y2);
      p = std::min(right, carried);
      q = std::max(right, carried);
      carried = right;
    } else if (px == 0 && y2 == 0) {
      p = 0;
      q = kTurn - 1;
      carried = GradConicalAngle(px + 1, y2);
    } else {
      // Beside the centre: from the bottom edge to the top edge, counter-clockwise.
      const int64_t s = px > 0 ? 1 : -1;
      p = GradConicalAngle(px, y2 - s);
      q = GradConicalAngle(px, y2 + s);
      carried = y2 > 0 ? p : q;
    }
    AngleMean(record, p, q, pixel);
  }
}
