// Traces a mask made from the bytes: its size (up to 64 x 64), a trace rectangle and a start
// point that may lie partly or wholly outside it, a tolerance of any value, then the levels row
// by row (the rest clear). Every point must lie inside the clipped rectangle and no polyline may
// hold more points than a boundary gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "document/outline_trace.h"
#include "fuzz/raster/fuzz_input.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int started = ImgEngineStart();
  if (!started) return 0;
  FuzzBytes in(data, size);
  const int32_t width = 1 + in.Next<uint8_t>() % 64;
  const int32_t height = 1 + in.Next<uint8_t>() % 64;
  const auto coordinate = [&] { return int32_t(in.Next<int8_t>()) * 80 / 128; };
  RectL rect{coordinate(), 0, coordinate(), 0};
  rect.top = coordinate();
  rect.bottom = coordinate();
  const bool wholeImage = in.Next<uint8_t>() & 1;
  const POINT start{coordinate(), coordinate()};
  const int tolerance = in.Next<int8_t>();

  ImageHeader* mask =
      ImgCreate(IMG_MASK8, width, height, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  if (!mask) return 0;
  uint8_t* row = static_cast<uint8_t*>(std::calloc(size_t(mask->rowBytes), 1));
  for (int32_t y = 0; y < height && row; y++) {
    for (int32_t x = 0; x < width; x++) row[x] = in.Next<uint8_t>();
    ImgWriteRect(mask, 0, y, width, 1, mask->rowBytes, row, COMP_PLAIN);
  }
  std::free(row);

  PolyList* list = OutlineTrace(nullptr, mask, &start, wholeImage ? nullptr : &rect, tolerance);
  const RectL whole{0, height - 1, width - 1, 0};
  const RectL r = wholeImage ? whole : rect;
  const int32_t x0 = std::max(r.x0, 0), x1 = std::min(r.x1, width - 1);
  const int32_t y0 = std::max(r.bottom, 0), y1 = std::min(r.top, height - 1);
  for (uint32_t i = 0; list && i < list->count; i++) {
    const Polyline& line = list->entries[i];
    if (line.count > VERTEX_LIST_MOST) std::abort();
    for (uint32_t k = 0; k < line.count; k++) {
      const POINT p = line.points[k];
      if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) std::abort();
    }
  }
  PolyListFree(&list);
  ImgFree(mask);
  return 0;
}
