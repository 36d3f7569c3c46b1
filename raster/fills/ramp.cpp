#include "raster/fills/ramp.h"

#include <algorithm>
#include <cstring>

#include "color/convert.h"
#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "raster/fills/graded_rec.h"

namespace {

int ModelOf(int32_t rampFormat) {
  switch (rampFormat) {
    case CLR_CMYK:
    case CLR_BW:
    case CLR_GRAY:
    case CLR_LAB_OFFSET: return rampFormat;
    default: return CLR_RGB;
  }
}

// The colour in the format's model; a colour the colour engine cannot convert gives zeros.
ColorRec InModel(int32_t rampFormat, const ColorRec* color) {
  ColorRec out = {};
  ClrConvert(&out, ModelOf(rampFormat), color);
  return out;
}

// The bytes two colours of the format are compared and averaged by: the whole component word
// for black and white, else the format's channels.
int CompareBytes(int32_t rampFormat) {
  return rampFormat == CLR_BW ? 4 : ImgRampChannels(rampFormat);
}

void ConvertStops(uint32_t* cells, const ColorRec* stops, uint32_t count, int32_t rampFormat) {
  for (uint32_t i = 0; i < count; ++i) {
    const ColorRec c = InModel(rampFormat, &stops[i]);
    cells[i] = 0;
    std::memcpy(&cells[i], c.comp, size_t(ImgRampChannels(rampFormat)));
  }
}

RampConverter ConverterOf(int32_t rampFormat) {
  switch (rampFormat) {
    case CLR_CMYK: return ImgFillRampToCmyk;
    case CLR_BW: return ImgFillRampToBw;
    case CLR_GRAY: return ImgFillRampToGray;
    case CLR_LAB_OFFSET: return ImgFillRampToLab;
    default: return ImgFillRampToRgb;
  }
}

uint8_t* Bytes(uint32_t* cell) { return reinterpret_cast<uint8_t*>(cell); }

// The mean of each channel of the colour course over [lo, hi]: straight between neighbouring
// stops, the first stop's colour below its position.
void AverageInterval(const FillRec* fill, const uint32_t* stopCells, int32_t channels, double lo,
                     double hi, uint32_t* segment, uint32_t* out) {
  const uint32_t n = fill->stopCount;
  const uint32_t* pos = fill->positions;
  double sums[4] = {0, 0, 0, 0};
  const auto* first = reinterpret_cast<const uint8_t*>(&stopCells[0]);
  if (lo < pos[0]) {
    const double span = std::min(hi, double(pos[0])) - lo;
    for (int c = 0; c < channels; ++c) sums[c] += span * first[c];
  }
  // The first segment that reaches lo; later intervals start no earlier.
  while (*segment + 1 < n - 1 && pos[*segment + 1] < lo) ++*segment;
  for (uint32_t s = *segment; s + 1 < n; ++s) {
    const double a = pos[s], b = pos[s + 1];
    if (a >= hi) break;
    if (b <= a) continue;
    const double d0 = a <= lo ? lo - a : 0.0;
    const double d1 = b < hi ? b - a : hi - a;
    if (d1 <= d0) continue;
    const auto* ca = reinterpret_cast<const uint8_t*>(&stopCells[s]);
    const auto* cb = reinterpret_cast<const uint8_t*>(&stopCells[s + 1]);
    for (int c = 0; c < channels; ++c) {
      sums[c] += (d1 - d0) * 0.5 * (2.0 * ca[c] + (cb[c] - ca[c]) * (d1 + d0) / (b - a));
    }
    if (b >= hi) break;
  }
  *out = 0;
  uint8_t* bytes = Bytes(out);
  const double w = hi - lo;
  for (int c = 0; c < channels; ++c) bytes[c] = uint8_t(std::clamp(sums[c] / w, 0.0, 255.0));
}

}  // namespace

int ImgRampChannels(int32_t rampFormat) {
  switch (rampFormat) {
    case CLR_CMYK: return 4;
    case CLR_BW:
    case CLR_GRAY: return 1;
    default: return 3;
  }
}

void ImgFillRampToRgb(uint32_t* cells, const ColorRec* stops, uint32_t count) {
  ConvertStops(cells, stops, count, CLR_RGB);
}
void ImgFillRampToCmyk(uint32_t* cells, const ColorRec* stops, uint32_t count) {
  ConvertStops(cells, stops, count, CLR_CMYK);
}
void ImgFillRampToBw(uint32_t* cells, const ColorRec* stops, uint32_t count) {
  ConvertStops(cells, stops, count, CLR_BW);
}
void ImgFillRampToGray(uint32_t* cells, const ColorRec* stops, uint32_t count) {
  ConvertStops(cells, stops, count, CLR_GRAY);
}
void ImgFillRampToLab(uint32_t* cells, const ColorRec* stops, uint32_t count) {
  ConvertStops(cells, stops, count, CLR_LAB_OFFSET);
}

FillRec* ImgFillEdgePad(DrawContext* context) {
  const FillRec* fill = CtxGetFill(context);
  if (!fill) return nullptr;
  const uint32_t n = fill->stopCount, pad = fill->edgePad;
  if (pad < 1 || pad > 49 || n == 0 || n > FILL_MAX_STOPS - 2) return nullptr;
  const uint64_t first = fill->positions[0], last = fill->positions[n - 1];
  if (first >= last) return nullptr;
  // The pad's share of the stops' span, kept so that the padded positions stay below 65536.
  const bool linear = fill->kind == FILL_LINEAR;
  const uint64_t share = (last - first) * pad * 2 / ((50 - pad) * 4);
  const int64_t limit = std::max<int64_t>(0, 65535 - int64_t(linear ? 2 * last : last));
  const uint64_t e = std::min<uint64_t>(share, uint64_t(limit));

  FillRec* padded = ImgFillCopy(fill);
  if (!padded) return nullptr;
  padded->stops[0] = fill->stops[0];
  padded->positions[0] = 0;
  for (uint32_t i = 0; i < n; ++i) {
    padded->stops[i + 1] = fill->stops[i];
    padded->positions[i + 1] = uint32_t(std::min<uint64_t>(fill->positions[i] + e, UINT32_MAX));
  }
  padded->stopCount = n + 1;
  if (linear) {
    padded->stops[n + 1] = fill->stops[n - 1];
    padded->positions[n + 1] = uint32_t(last + 2 * e);
    padded->stopCount = n + 2;
  }
  return CtxSetFill(context, padded);
}

int ImgFillRampBuild(GradedFill* record) {
  const bool supersample = record->smooth && record->repeat > 1;
  const int32_t base =
      supersample ? std::min(record->steps, record->geometryLength) : record->steps;
  if (supersample) record->conicalSteps = base;
  MemFree(record->ramp);
  record->ramp = nullptr;
  record->rampCount = 0;
  if (base < 1) return 0;
  auto* cells = static_cast<uint32_t*>(MemAlloc(size_t(base) * sizeof(uint32_t)));
  if (!cells) return 0;
  record->ramp = cells;
  if (!ImgFillRampByModel(record->fill, cells, record->rampFormat, base)) return 0;
  record->rampCount = base;
  if (!supersample) return 1;

  // Supersampling: every position of the geometry repeated, then blended over the repeat.
  const int64_t length = std::max(record->geometryLength, 1);
  if (length * record->repeat > FILL_MAX_STEPS) {
    record->repeat = int32_t(FILL_MAX_STEPS / length);
    if (record->repeat <= 1) {
      record->repeat = 1;
      return 1;
    }
  }
  const int64_t total = length * record->repeat;
  auto* expanded = static_cast<uint32_t*>(MemAlloc(size_t(total) * sizeof(uint32_t)));
  if (!expanded) return 0;
  for (int64_t j = 0; j < length; ++j) {
    const uint32_t cell = cells[j * base / length];
    std::fill(expanded + j * record->repeat, expanded + (j + 1) * record->repeat, cell);
  }
  if (!ImgFillRampSmooth(expanded, int32_t(total), record->repeat, record->bytesPerPixel)) {
    MemFree(expanded);
    return 0;
  }
  MemFree(cells);
  record->ramp = expanded;
  record->rampCount = int32_t(total);
  return 1;
}

int ImgFillRampByModel(const FillRec* fill, uint32_t* cells, int32_t rampFormat, int32_t count) {
  const int32_t channels = ImgRampChannels(rampFormat);
  const RampConverter converter = ConverterOf(rampFormat);
  const uint32_t n = fill->stopCount;
  if (fill->midpoint == 50 || n < 2 || n > 4) {
    return ImgFillRampInterpolate(fill, cells, count, channels, converter);
  }
  uint32_t i = 0;
  while (i + 1 < n && ImgFillSameColor(rampFormat, &fill->stops[i], &fill->stops[i + 1])) ++i;
  if (i + 1 == n) return ImgFillRampInterpolate(fill, cells, count, channels, converter);

  // The average colour at the midpoint between stops i and i + 1, in a copy of the fill, so that
  // the caller's record never changes.
  FillRec mid = *fill;
  for (uint32_t s = n; s > i + 1; --s) {
    mid.stops[s] = mid.stops[s - 1];
    mid.positions[s] = mid.positions[s - 1];
  }
  const uint64_t a = fill->positions[i], b = fill->positions[i + 1];
  const uint64_t percent = uint64_t(std::clamp(fill->midpoint, 0, 100));
  mid.positions[i + 1] = uint32_t(a + (b - a) * percent / 100);
  ImgFillMidColor(&mid.stops[i + 1], rampFormat, &fill->stops[i], &fill->stops[i + 1]);
  mid.stopCount = n + 1;
  return ImgFillRampInterpolate(&mid, cells, count, channels, converter);
}

int ImgFillRampInterpolate(const FillRec* fill, uint32_t* cells, int32_t count, int32_t channels,
                           RampConverter converter) {
  const int64_t steps = std::min(fill->steps, FILL_MAX_STEPS);
  const uint32_t n = fill->stopCount;
  if (steps <= 0 || n == 0 || n > FILL_MAX_STOPS || count <= 0) return 0;
  uint32_t stopCells[FILL_MAX_STOPS];
  converter(stopCells, fill->stops, n);
  const uint32_t last = fill->positions[n - 1];
  // Without a span to spread the stops over, the first colour is the whole ramp.
  if (n == 1 || last == 0) {
    std::fill(cells, cells + count, stopCells[0]);
    return 1;
  }
  auto* table = static_cast<uint32_t*>(MemAlloc(size_t(steps) * sizeof(uint32_t)));
  if (!table) return 0;
  table[0] = stopCells[0];
  if (steps > 1) table[steps - 1] = stopCells[n - 1];
  if (steps > 2) {
    const double w = last / (steps - 1.0);
    double lo = 0.5 * w;
    uint32_t segment = 0;
    for (int64_t j = 1; j < steps - 1; ++j) {
      const double hi = w + lo;
      AverageInterval(fill, stopCells, channels, lo, hi, &segment, &table[j]);
      lo = hi;
    }
  }
  // Resampled to the cells asked for.
  const double step = double(steps) / count;
  double at = 0.0;
  for (int32_t e = 0; e < count; ++e, at += step) {
    cells[e] = table[std::min(int64_t(at), steps - 1)];
  }
  MemFree(table);
  return 1;
}

ColorRec* ImgFillMidColor(ColorRec* out, int32_t rampFormat, const ColorRec* a,
                          const ColorRec* b) {
  const ColorRec ca = InModel(rampFormat, a), cb = InModel(rampFormat, b);
  ColorRec mid = {int16_t(ModelOf(rampFormat)), CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
  if (rampFormat == CLR_BW) {
    uint32_t wa, wb;
    std::memcpy(&wa, ca.comp, 4);
    std::memcpy(&wb, cb.comp, 4);
    const uint32_t w = uint32_t((uint64_t{wa} + wb) >> 1);
    std::memcpy(mid.comp, &w, 4);
  } else {
    for (int c = 0; c < ImgRampChannels(rampFormat); ++c) {
      mid.comp[c] = uint8_t((ca.comp[c] + cb.comp[c]) >> 1);
    }
  }
  *out = mid;
  return out;
}

int ImgFillSameColor(int32_t rampFormat, const ColorRec* a, const ColorRec* b) {
  const ColorRec ca = InModel(rampFormat, a), cb = InModel(rampFormat, b);
  return std::memcmp(ca.comp, cb.comp, size_t(CompareBytes(rampFormat))) == 0;
}

int ImgFillRampSmooth(uint32_t* cells, int32_t count, int32_t window, int32_t channels) {
  if (window <= 1 || window >= count) return 1;
  for (int32_t c = 0; c < channels; ++c) {
    if (!ImgFillRampSmoothChannel(Bytes(cells) + c, count, window)) return 0;
  }
  return 1;
}

int ImgFillRampSmoothChannel(uint8_t* first, int32_t count, int32_t window) {
  if (window <= 1 || window >= count) return 1;
  const int32_t outputs = count - window;
  auto* out = static_cast<uint8_t*>(MemAlloc(size_t(outputs)));
  if (!out) return 0;
  // A running sum over the window; the ramp's first cells repeat, so it starts full of them.
  int64_t sum = int64_t{window} * first[0];
  for (int32_t k = 0; k < outputs; ++k) {
    sum += int64_t{first[4 * int64_t{k + window}]} - first[4 * int64_t{k}];
    out[k] = uint8_t(sum / window);
  }
  const int32_t at = window / 2 + 1;
  for (int32_t k = 0; k < outputs; ++k) first[4 * int64_t{at + k}] = out[k];
  MemFree(out);
  return 1;
}
