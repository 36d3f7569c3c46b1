// The linear geometry: a parameter that grows from 0 to R across the box in the fill's direction,
// one double addition a pixel; the index is the parameter truncated and held to 0..R - 1.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/memory/memory.h"
#include "raster/fills/geometry.h"
#include "raster/fills/ramp.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void FreeColumnTable(GradedFill* record) {
  MemFree(record->columnTable);
  record->columnTable = nullptr;
}

// The supersampling factor of a slanted fill from the tangent of its slant.
int32_t RepeatForSlant(double tangent) {
  double f = std::fabs(tangent);
  if (f < 1.0) f = 1.0 / f;
  if (f >= 64.0) return 64;
  if (f >= 2.0) return int32_t(f);
  if (f <= 1.0) return 1;
  const double g = 2.0 / (f - 1.0);
  return g >= 64.0 ? 64 : int32_t(g);
}

}  // namespace

int GradLinearSetup(DrawContext*, GradedFill* record) {
  const int32_t tileWidth = record->tileWidth;
  record->firstColumn = record->region.x0 / tileWidth;
  record->columnCount = record->region.x1 / tileWidth - record->firstColumn + 1;
  record->columnTable =
      static_cast<double*>(MemAlloc(size_t(record->columnCount) * sizeof(double)));
  if (!record->columnTable) return 0;
  record->onFinish = FreeColumnTable;
  record->onTileBegin = GradLinearTile;
  record->onNewRow = GradLinearNewRow;
  record->fillRow = GradLinearRow;

  // The signed length of the gradient across the box: W |cos a| + H |sin a|, truncated.
  const int32_t angle = record->angle, slant = angle % 90;
  const double w = record->boxWidth, h = record->boxHeight, a = angle * kPi / 180;
  double length, tangent = 0.0, scale = 0.0;
  if (angle == 0 || angle == 180) {
    length = w;
  } else if (angle == 90 || angle == 270) {
    length = h;
  } else {
    if (angle < 90 || (angle > 180 && angle < 270)) {
      tangent = std::tan(-(90 - slant) * kPi / 180);
      scale = std::sin(a);
    } else {
      tangent = std::tan(-slant * kPi / 180);
      scale = std::cos(slant * kPi / 180);
    }
    length = std::trunc(scale * (h - w * tangent));
    if (length == 0.0) length = scale < 0 ? -1.0 : 1.0;
  }
  record->repeat = record->smooth && slant != 0 ? RepeatForSlant(tangent) : 1;
  record->geometryLength = int32_t(std::min(std::fabs(length), double(INT32_MAX)));
  if (!ImgFillRampBuild(record)) return 0;

  // Steps per column and per row counted away from the reference row, and the parameter at the
  // box's first column there.
  const double r = record->rampCount, b = slant * kPi / 180;
  double start = 0.0;
  record->refRow = record->box.bottom;
  if (angle == 0) {
    record->dx = r / w;
    record->dy = 0.0;
  } else if (angle == 90) {
    record->dx = 0.0;
    record->dy = r / h;
  } else if (angle == 180) {
    record->dx = -r / w;
    record->dy = 0.0;
    start = r;
  } else if (angle == 270) {
    record->dx = 0.0;
    record->dy = -r / h;
    start = r;
  } else if (angle < 90) {
    record->dx = r * std::cos(a) / length;
    record->dy = r * std::sin(a) / length;
  } else if (angle > 180 && angle < 270) {
    record->dx = -r * std::cos(a) / length;
    record->dy = -r * std::sin(a) / length;
    start = r;
  } else if (angle < 180) {
    record->dx = -r * std::sin(b) / length;
    record->dy = -r * std::cos(b) / length;
    start = r;
    record->refRow = record->box.top;
  } else {
    record->dx = r * std::sin(b) / length;
    record->dy = r * std::cos(b) / length;
    record->refRow = record->box.top;
  }
  record->lineBase = (record->dx + record->dy) * 0.5 + start;
  if (record->smooth) record->lineBase += (start == 0.0 ? 1 : -1) * (record->repeat / 2);

  // The column part at the first region column of each tile column, added up column by column.
  double param = double(record->region.x0 - int64_t{record->box.x0}) * record->dx;
  int32_t x = record->region.x0;
  for (int32_t k = 0; k < record->columnCount; ++k) {
    const int32_t first = k == 0 ? record->region.x0 : (record->firstColumn + k) * tileWidth;
    for (; x < first; ++x) param += record->dx;
    record->columnTable[k] = param;
  }
  return 1;
}

void GradLinearTile(GradedFill* record) {
  record->tileParam =
      record->columnTable[record->tileRect.x0 / record->tileWidth - record->firstColumn];
}

void GradLinearNewRow(GradedFill* record, int32_t y) {
  record->curParam = record->tileParam;
  record->curX = record->tileRect.x0;
  record->rowBase = double(std::abs(int64_t{record->refRow} - y)) * record->dy + record->lineBase;
}

void GradLinearRow(GradedFill* record, int32_t x, int32_t count) {
  const double dx = record->dx, base = record->rowBase, last = record->rampCount - 1;
  double param = record->curParam;
  for (int32_t at = record->curX; at < x; ++at) param += dx;
  uint16_t* out = record->indexRow;
  for (int32_t i = 0; i < count; ++i, param += dx) {
    out[i] = uint16_t(std::min(std::max(base + param, 0.0), last));
  }
  record->curParam = param;
  record->curX = x + count;
}
