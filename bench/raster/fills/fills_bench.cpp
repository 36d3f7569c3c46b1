// Graded fills of a whole 4096 × 4096 B, G, R image in the tile cache, one benchmark per kind
// (linear at 30 degrees, circular radial, elliptical, fitted box, centred box, conical), plain
// and smoothed, in pixels per second; beside pixman's linear gradient at the same angle and its
// radial gradient from the centre to the corners, each with the same three stops, composited
// with SRC onto a 4096 × 4096 x8r8g8b8 image.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/raster/scratch_cache.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int32_t kSide = 4096;
constexpr int32_t kAngle = 30;

// Three stops: orange at 0, white at 40, blue at 100; blue, green, red bytes.
const ColorRec kStops[3] = {{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 128, 255, 0}},
                            {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 255, 255, 0}},
                            {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 0, 0, 0}}};
const uint32_t kPositions[3] = {0, 40, 100};

// The kinds in benchmark order; the elliptical one is a radial fill with radii.
const uint32_t kKinds[] = {FILL_LINEAR,       FILL_RADIAL,  FILL_RADIAL, FILL_BOX_FITTED,
                           FILL_BOX_CENTERED, FILL_CONICAL};
const char* const kNames[] = {"linear",    "radial",         "elliptical",
                              "fitted box", "centred box", "conical"};

// Arguments: the kind's index, and 1 for smoothing.
void BM_GradedFill(benchmark::State& state) {
  const int kind = int(state.range(0));
  ImageHeader* image = ImgCreate(IMG_RGB24, kSide, kSide, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  ImgFillFree(CtxSetFill(ctx, ImgFillCreate(kKinds[kind], 4096, 3, kStops, kPositions, nullptr,
                                            nullptr, kAngle, 0, 0, 0, nullptr, nullptr, 0)));
  ctx->qualityMode = int32_t(state.range(1));
  const double radius1 = 1800.0, radius2 = 900.0, rotation = 20.0;
  const bool ellipse = kind == 2;
  for (auto _ : state) {
    const int ok = ellipse ? ImgFillGradedRect(ctx, image, nullptr, nullptr, nullptr, &radius1,
                                               &radius2, &rotation)
                           : ImgFillWhole(ctx, image);
    if (!ok) state.SkipWithError("the fill failed");
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
  state.SetLabel(std::string(kNames[kind]) + (state.range(1) ? ", smoothed" : ", plain"));
  CtxFree(ctx);
  ImgFree(image);
}
BENCHMARK(BM_GradedFill)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_PIXMAN
pixman_gradient_stop_t PixmanStop(int i) {
  const uint8_t* c = kStops[i].comp;
  return {pixman_double_to_fixed(kPositions[i] / 100.0),
          {uint16_t(c[2] * 257), uint16_t(c[1] * 257), uint16_t(c[0] * 257), 0xFFFF}};
}

// Argument: 0 linear, 1 radial.
void BM_PixmanGradient(benchmark::State& state) {
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSide, kSide, nullptr, 0);
  const pixman_gradient_stop_t stops[3] = {PixmanStop(0), PixmanStop(1), PixmanStop(2)};
  pixman_image_t* gradient;
  if (state.range(0) == 0) {
    // Across the box at the angle, as the linear fill runs (y grows downwards here).
    const double a = kAngle * 3.14159265358979323846 / 180;
    const double length = kSide * std::cos(a) + kSide * std::sin(a);
    const pixman_point_fixed_t p1 = {0, pixman_int_to_fixed(kSide)};
    const pixman_point_fixed_t p2 = {pixman_double_to_fixed(length * std::cos(a)),
                                     pixman_double_to_fixed(kSide - length * std::sin(a))};
    gradient = pixman_image_create_linear_gradient(&p1, &p2, stops, 3);
  } else {
    const pixman_point_fixed_t centre = {pixman_int_to_fixed(kSide / 2),
                                         pixman_int_to_fixed(kSide / 2)};
    gradient = pixman_image_create_radial_gradient(
        &centre, &centre, 0, pixman_double_to_fixed(kSide / 2 * std::sqrt(2.0)), stops, 3);
  }
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, gradient, nullptr, dst, 0, 0, 0, 0, 0, 0, kSide,
                             kSide);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kSide} * kSide);
  state.SetLabel(state.range(0) ? "pixman radial" : "pixman linear");
  pixman_image_unref(gradient);
  pixman_image_unref(dst);
}
BENCHMARK(BM_PixmanGradient)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "fills-bench"); }
