// Polygon fills over a whole 4096 × 4096 B, G, R image in the tile cache, in milliseconds per
// fill: a polygon of 10 000 edges (points around the centre at radii that wander between 1200
// and 2000 pixels) and a star of 1000 points (each joined to the point 333 places on around a
// circle of radius 2000, wound many times over its centre), with nonzero winding in qualities
// 0, 1 and 2, and a square of 4000 pixels for the cost of the interior alone; beside cairo filling the same paths onto a 4096 × 4096 RGB24 surface with
// CAIRO_ANTIALIAS_NONE and with its default antialiasing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "platform/base/types.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/shapes/polygon_fill.h"

#ifdef LIMNER_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int32_t kSide = 4096;
constexpr double kPi = 3.14159265358979323846;

// 0 the polygon of 10 000 edges, 1 the star, 2 a square of 4000 pixels.
std::vector<POINT> Shape(int which) {
  std::vector<POINT> points;
  const double c = kSide / 2.0;
  if (which == 0) {
    for (int i = 0; i < 10000; ++i) {
      const double a = 2 * kPi * i / 10000;
      const double r = 1200 + 800 * ((i * 7919) % 1000) / 1000.0;
      points.push_back({LONG(std::lround(c + r * std::cos(a))), LONG(std::lround(c + r * std::sin(a)))});
    }
  } else if (which == 2) {
    points = {{48, 48}, {4047, 48}, {4047, 4047}, {48, 4047}};
  } else {
    for (int i = 0; i < 1000; ++i) {
      const double a = 2 * kPi * ((i * 333) % 1000) / 1000;
      points.push_back({LONG(std::lround(c + 2000 * std::cos(a))),
                        LONG(std::lround(c + 2000 * std::sin(a)))});
    }
  }
  return points;
}

const char* const kShapes[] = {"10000 edges", "1000-point star", "square"};

// Arguments: the shape, the quality.
void BM_FillPolygon(benchmark::State& state) {
  const std::vector<POINT> points = Shape(int(state.range(0)));
  ImageHeader* image = ImgCreate(IMG_RGB24, kSide, kSide, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  const ColorRec orange = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 128, 255, 0}};
  ImgFillFree(CtxSetFill(ctx, ImgFillCreate(FILL_UNIFORM, 0, 1, &orange, nullptr, nullptr,
                                            nullptr, 0, 0, 0, 0, nullptr, nullptr, 1)));
  ctx->qualityMode = int32_t(state.range(1));
  for (auto _ : state) {
    if (!ImgFillPolygon(ctx, image, points.data(), int32_t(points.size()))) {
      state.SkipWithError("the fill failed");
    }
  }
  state.SetLabel(std::string(kShapes[state.range(0)]) + ", quality " +
                 std::to_string(state.range(1)));
  CtxFree(ctx);
  ImgFree(image);
}
BENCHMARK(BM_FillPolygon)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_CAIRO
// Arguments: the shape, 1 for the default antialiasing.
void BM_CairoFill(benchmark::State& state) {
  const std::vector<POINT> points = Shape(int(state.range(0)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1.0, 0.5, 0.0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr, state.range(1) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  for (auto _ : state) {
    cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_surface_flush(surface);
  }
  state.SetLabel(std::string(kShapes[state.range(0)]) +
                 (state.range(1) ? ", cairo antialiased" : ", cairo without antialiasing"));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoFill)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "polygons"); }
