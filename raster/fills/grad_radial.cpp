// The radial geometries. Circular: the exact integer distance from the centre, scaled by the
// repeat, looked up in a table that gives the centre the last ramp cell and the farthest corner
// the first. Elliptical: the integer square root of a quadratic form that is (R - 1)² on the
// ellipse's rim, the index falling from R - 1 at the centre to 0 at the rim and beyond. Each row
// of a tile starts at the tile's first column from a value worked out there, and steps one column
// at a time from it.
#include <algorithm>
#include <cmath>

#include "foundation/memory/memory.h"
#include "raster/fills/geometry.h"
#include "raster/fills/ramp.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Farther than this from the centre, in pixels, a circular fill's squared distances would leave
// 64 bits; its distance table could not be held anyway.
constexpr int64_t kRadialMaxReach = int64_t{1} << 24;

int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
  int64_t s = int64_t(std::sqrt(double(v)));
  while (s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

void FreeDistanceTable(GradedFill* record) {
  MemFree(record->distanceTable);
  record->distanceTable = nullptr;
}

// The scaled distance of the square: single steps while the repeat is small, the square root
// when a column step can move it by more.
void SettleDistance(GradedFill* record) {
  const int64_t s = record->runSquare;
  int64_t d = record->runDist;
  if (record->repeat > 4) {
    d = ISqrt(s);
  } else {
    while ((d + 1) * (d + 1) <= s) ++d;
    while (d * d > s) --d;
  }
  record->runDist = d;
}

// The elliptical index of a value of the quadratic form.
uint16_t EllipseIndex(double q, double rim, int32_t last) {
  if (!(q < rim)) return 0;
  int64_t l = q > 0 ? int64_t(std::sqrt(q)) : 0;
  while (l > 0 && double(l) * double(l) > q) --l;
  while (double(l + 1) * double(l + 1) <= q) ++l;
  return uint16_t(l < last ? last - l : 0);
}

}  // namespace

int GradRadialSetup(DrawContext* context, GradedFill* record) {
  if (record->geometry) return GradEllipseSetup(context, record);
  const RectL& box = record->box;
  const int64_t cx = record->centerX, cy = record->centerY;
  // The distances to the farther edges, plus one.
  const int64_t f = cx < box.x0 + record->boxWidth / 2 ? box.x1 - cx + 1 : cx - box.x0 + 1;
  const int64_t g =
      cy < box.bottom + record->boxHeight / 2 ? box.top - cy + 1 : cy - box.bottom + 1;
  if (f > kRadialMaxReach || g > kRadialMaxReach) return 0;
  const int64_t e = f * f + g * g, root = ISqrt(e);
  const int64_t n = root * root == e ? root : root + 1;
  record->geometryLength = int32_t(n);
  if (record->smooth) {
    record->repeat = int32_t(std::sqrt(double(2 * std::max(f, g) - 1)));
    if (record->repeat > 64) record->repeat = 64;
    if (record->repeat < 1) {
      record->repeat = 1;
      record->smooth = 0;
    }
  }
  if (!ImgFillRampBuild(record)) return 0;

  const int64_t m = record->smooth ? n * record->repeat : n, r = record->rampCount;
  record->distanceTable = static_cast<uint16_t*>(MemAlloc(size_t(m) * sizeof(uint16_t)));
  if (!record->distanceTable) return 0;
  record->distanceCount = m;
  for (int64_t i = 0; i < m; ++i) record->distanceTable[i] = uint16_t((m - 1 - i) * r / m);
  record->onFinish = FreeDistanceTable;
  record->onNewRow = GradRadialNewRow;
  record->fillRow = GradRadialRow;
  return 1;
}

void GradRadialNewRow(GradedFill* record, int32_t y) {
  const int64_t rr = int64_t{record->repeat} * record->repeat;
  const int64_t dx = int64_t{record->tileRect.x0} - record->centerX;
  const int64_t dy = int64_t{y} - record->centerY;
  record->curX = record->tileRect.x0;
  record->runSquare = (dx * dx + dy * dy) * rr;
  record->runSquareStep = (2 * dx + 1) * rr;
  record->runDist = ISqrt(record->runSquare);
}

void GradRadialRow(GradedFill* record, int32_t x, int32_t count) {
  const int64_t rr2 = 2 * int64_t{record->repeat} * record->repeat;
  const int64_t last = record->distanceCount - 1;
  for (; record->curX < x; ++record->curX) {
    record->runSquare += record->runSquareStep;
    record->runSquareStep += rr2;
    SettleDistance(record);
  }
  uint16_t* out = record->indexRow;
  for (int32_t i = 0; i < count; ++i) {
    out[i] = record->distanceTable[std::min(record->runDist, last)];
    record->runSquare += record->runSquareStep;
    record->runSquareStep += rr2;
    SettleDistance(record);
  }
  record->curX = x + count;
}

int GradEllipseSetup(DrawContext*, GradedFill* record) {
  double* g = record->geometry;
  for (int i = 0; i < 2; ++i) {
    if (!(g[i] >= 1.0)) g[i] = 1.0;
  }
  const double r1 = g[0], r2 = g[1];
  record->geometryLength = int32_t(std::clamp(std::trunc((r1 + r2) * 0.5), 1.0, double(INT32_MAX)));
  if (record->smooth) {
    const double reach = std::trunc(std::min(std::max(r1, r2), 1e9));
    record->repeat = std::clamp(int32_t(std::sqrt(reach - 1.0)), 1, 64);
  }
  if (!ImgFillRampBuild(record)) return 0;

  const double theta = (std::isfinite(g[2]) ? g[2] : 0.0) * kPi / 180;
  const double s = std::sin(theta), c = std::cos(theta), t = record->rampCount - 1.0;
  const double i1 = 1.0 / (r1 * r1), i2 = 1.0 / (r2 * r2);
  record->coefA = t * t * (c * c * i1 + s * s * i2);
  record->coefB = t * t * (s * s * i1 + c * c * i2);
  record->coefC = 2 * s * c * (i1 - i2) * t * t;
  const double det = 4 * record->coefA * record->coefB - record->coefC * record->coefC;
  const double extent = t * std::sqrt(4 * record->coefA / det);
  record->yExtent = extent <= 60000.0 ? int32_t(std::ceil(extent)) : 60000;
  record->onNewRow = GradEllipseNewRow;
  record->fillRow = GradEllipseRow;
  return 1;
}

void GradEllipseNewRow(GradedFill* record, int32_t y) {
  const double dx = double(record->tileRect.x0) - record->centerX;
  const double dy = double(y) - record->centerY;
  record->curX = record->tileRect.x0;
  record->runValue = record->coefA * dx * dx + record->coefB * dy * dy + record->coefC * dx * dy;
  record->runValueStep = record->coefA * (2 * dx + 1) + record->coefC * dy;
}

void GradEllipseRow(GradedFill* record, int32_t x, int32_t count) {
  uint16_t* out = record->indexRow;
  if (std::abs(int64_t{record->rowY} - record->centerY) >= record->yExtent) {
    std::fill(out, out + count, uint16_t{0});
    return;
  }
  const double twoA = 2 * record->coefA;
  const int32_t last = record->rampCount - 1;
  const double rim = double(last) * last;
  double q = record->runValue, step = record->runValueStep;
  for (int32_t at = record->curX; at < x; ++at) {
    q += step;
    step += twoA;
  }
  for (int32_t i = 0; i < count; ++i) {
    out[i] = EllipseIndex(q, rim, last);
    q += step;
    step += twoA;
  }
  record->runValue = q;
  record->runValueStep = step;
  record->curX = x + count;
}
