// The GDI target filling 10 000 random 16-point polygons solid under the winding rule through a
// type-1 chain on a 2000 x 2000 memory DC, beside cairo filling the same polygons (no
// antialiasing, winding rule) on an image surface; and DevPolygon of 16 000-point polygons with
// 0, 50 and 100 % of their points beyond the clipping table's limit. Points a second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"
#include "render/dev/dev_calls.h"
#include "render/pipeline.h"
#include "render/rp_engine.h"
#include "render/targets/gdi_target.h"

#ifdef LIMNER_PEER_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int kSize = 2000;
constexpr int kPolygons = 10000;
constexpr int kCorners = 16;

// Polygons of kCorners points within 200 pixels of a random centre, closed by a last point.
struct RandomPolygons {
  std::vector<PointL> points;
  std::vector<uint8_t> types;
  RandomPolygons() {
    std::mt19937 random(22121);
    std::uniform_int_distribution<int32_t> centre(100, kSize - 100), offset(-100, 100);
    for (int p = 0; p < kPolygons; ++p) {
      const int32_t cx = centre(random), cy = centre(random);
      for (int k = 0; k < kCorners; ++k) {
        points.push_back({cx + offset(random), cy + offset(random)});
        types.push_back(k == 0 ? NODE_MOVE | NODE_CLOSED : NODE_LINE);
      }
      points.push_back(points[points.size() - kCorners]);
      types.push_back(NODE_LINE | NODE_CLOSED);
    }
  }
};

const RandomPolygons& Polygons() {
  static const RandomPolygons polygons;
  return polygons;
}

// A memory DC of kSize x kSize pixels at the identity mapping, the engine started.
struct Canvas {
  DevRecord* rec;
  HBITMAP bitmap;
  HGDIOBJ old;
  Canvas() {
    RpEngineStart();
    rec = DevCreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    old = SelectObject(rec->dc, bitmap);
  }
  ~Canvas() {
    SelectObject(rec->dc, old);
    DeleteObject(bitmap);
    DevDeleteDC(rec);
    RpEngineStop();
  }
};

void BM_GdiTargetFill(benchmark::State& state) {
  const RandomPolygons& polygons = Polygons();
  Canvas canvas;
  GdiTargetData data = {};
  data.device = canvas.rec;
  data.flatness = 1;
  CDevicePipeline chain(1, &data);
  chain.SetFillRule(2);
  FillDesc fill = {};
  fill.kind = FILL_DESC_UNIFORM;
  fill.uniform.color = ClrPlain(CLR_RGB, 200, 80, 40, 0);
  StyleRec style = {&fill, nullptr, nullptr, 0, nullptr, nullptr};
  const int per = kCorners + 1;
  for (auto _ : state) {
    for (int p = 0; p < kPolygons; ++p)
      chain.DrawPath(&style, per, &polygons.points[p * per], &polygons.types[p * per], nullptr, 0);
  }
  state.counters["polygons/s"] = benchmark::Counter(double(kPolygons) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GdiTargetFill)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_PEER_CAIRO
void BM_CairoFill(benchmark::State& state) {
  const RandomPolygons& polygons = Polygons();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_source_rgb(cr, 40 / 255.0, 80 / 255.0, 200 / 255.0);
  const int per = kCorners + 1;
  for (auto _ : state) {
    for (int p = 0; p < kPolygons; ++p) {
      const PointL* q = &polygons.points[p * per];
      cairo_move_to(cr, q[0].x, q[0].y);
      for (int k = 1; k < kCorners; ++k) cairo_line_to(cr, q[k].x, q[k].y);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
  }
  cairo_surface_flush(surface);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  state.counters["polygons/s"] = benchmark::Counter(double(kPolygons) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CairoFill)->Unit(benchmark::kMillisecond);
#endif

// One 16 000-point polygon whose points alternate, by the given percentage, between the
// drawing area and far beyond the 16-bit range.
void BM_DevPolygonOutOfRange(benchmark::State& state) {
  constexpr int kPoints = 16000;
  std::mt19937 random(22113);
  std::uniform_int_distribution<int32_t> inside(0, kSize), outside(100000, 200000);
  std::vector<POINT> points(kPoints);
  const int outOf100 = static_cast<int>(state.range(0));
  for (int i = 0; i < kPoints; ++i) {
    const bool out = (i * 100 / kPoints) < outOf100;
    points[i] = out ? POINT{outside(random), -outside(random)} : POINT{inside(random), inside(random)};
  }
  Canvas canvas;
  canvas.rec->display = 0;
  for (auto _ : state) benchmark::DoNotOptimize(DevPolygon(canvas.rec, points.data(), kPoints));
  state.counters["points/s"] = benchmark::Counter(double(kPoints) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DevPolygonOutOfRange)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
