// Ellipses and nib stamps over a whole 4096 × 4096 B, G, R image in the tile cache, in
// milliseconds per run: 10 000 ellipses of random sizes (4 to 400 pixels on each axis, the same
// sequence every run) filled in quality 0 and in quality 1, and a soft round nib of 64 pixels
// stamped every 4 pixels along a level stroke of 4096 pixels; beside cairo filling the same
// ellipses onto a 4096 × 4096 RGB24 surface with CAIRO_ANTIALIAS_NONE and with its default
// antialiasing, and masking the same 8-bit nib (an A8 surface) onto it at the same points.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/nib.h"
#include "raster/nib_dab.h"
#include "raster/runs/row_access.h"
#include "raster/shapes/ellipse.h"

#ifdef LIMNER_BENCH_CAIRO
#include <cairo.h>
#endif

namespace {

constexpr int32_t kSide = 4096;
constexpr int kEllipses = 10000;
constexpr int32_t kNib = 64;
// One stroke takes 4096 / 4 = 1024 stamps, the number both nib labels state, so a change here or
// to kSide must reach those labels too.
constexpr int32_t kStampStep = 4;

struct Ellipse {
  int32_t x, y, w, h;
};

// The fixed seed and the order of the draws (w, h, x, y) make the list identical on each call, so
// both fillers get the same work.
std::vector<Ellipse> Ellipses() {
  std::vector<Ellipse> out;
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    // The product wraps modulo 2^32, and the low 8 bits are dropped because the low bits of such a
    // generator repeat after short periods. next(397) gives 0 to 396, hence axes of 4 to 400
    // pixels.
    return (seed >> 8) % n;
  };
  for (int i = 0; i < kEllipses; ++i) {
    const int32_t w = int32_t(4 + next(397)), h = int32_t(4 + next(397));
    // Positions lie in 0 to 4095 whatever the size, so ellipses near a border reach past the image
    // and clipping is part of the measured work.
    out.push_back({int32_t(next(kSide)), int32_t(next(kSide)), w, h});
  }
  return out;
}

DrawContext* OrangeContext() {
  DrawContext* ctx = CtxCreate();
  // The channels stand in B, G, R order: blue 0, green 128, red 255, matching the 1.0, 0.5, 0.0
  // given to cairo.
  const ColorRec orange = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 128, 255, 0}};
  // CtxSetFill hands back a fill, which is freed here; the new one stays with the context, and the
  // caller ends with CtxFree.
  ImgFillFree(CtxSetFill(ctx, ImgFillCreate(FILL_UNIFORM, 0, 1, &orange, nullptr, nullptr,
                                            nullptr, 0, 0, 0, 0, nullptr, nullptr, 1)));
  return ctx;
}

// Argument: the quality.
void BM_FillEllipses(benchmark::State& state) {
  const std::vector<Ellipse> ellipses = Ellipses();
  ImageHeader* image = ImgCreate(IMG_RGB24, kSide, kSide, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = OrangeContext();
  ctx->qualityMode = int32_t(state.range(0));
  for (auto _ : state) {
    for (const Ellipse& e : ellipses) {
      ctx->currentPoint = {e.x, e.y};
      if (!ImgFillEllipse(ctx, image, e.w, e.h)) state.SkipWithError("the fill failed");
    }
  }
  state.SetLabel("10000 ellipses, quality " + std::to_string(state.range(0)));
  CtxFree(ctx);
  ImgFree(image);
}
BENCHMARK(BM_FillEllipses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

NibRec* SoftNib() {
  const ColorRec red = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 255, 0}};
  return ImgNibCreate(kNib, NIB_ROUND, 100, 0, 0, 100, NIB_LINEAR, &red, nullptr);
}

// The image is not cleared between strokes, and neighbouring 64-pixel stamps 4 pixels apart share
// 60 columns, so nearly all stamps land on pixels already painted.
void BM_StampNib(benchmark::State& state) {
  ImageHeader* image = ImgCreate(IMG_RGB24, kSide, kSide, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  CtxSetNib(ctx, SoftNib());
  for (auto _ : state) {
    for (int32_t x = 0; x < kSide; x += kStampStep) {
      if (!ImgStampNibAt(ctx, image, x, kSide / 2)) state.SkipWithError("the stamp failed");
    }
  }
  state.SetLabel("64-pixel soft nib, 1024 stamps");
  CtxFree(ctx);
  ImgFree(image);
}
BENCHMARK(BM_StampNib)->Unit(benchmark::kMillisecond);

#ifdef LIMNER_BENCH_CAIRO
// Argument: 1 for the default antialiasing.
void BM_CairoEllipses(benchmark::State& state) {
  const std::vector<Ellipse> ellipses = Ellipses();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1.0, 0.5, 0.0);
  cairo_set_antialias(cr, state.range(0) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  for (auto _ : state) {
    for (const Ellipse& e : ellipses) {
      cairo_save(cr);
      // Cairo's rows run downwards, so y is flipped, and the halves aim at pixel centres: y = 0
      // becomes 4095.5, the middle of the bottom row.
      cairo_translate(cr, e.x + 0.5, kSide - e.y - 0.5);
      // The unit circle below is stretched to the half axes, so w = 400 gives a horizontal radius
      // of 200.
      cairo_scale(cr, e.w / 2.0, e.h / 2.0);
      cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
      // Restoring before the fill is sound because the path is already held in device coordinates
      // and is not part of the saved state. cairo_fill then clears it, so the next ellipse starts
      // with an empty path.
      cairo_restore(cr);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
  }
  state.SetLabel(state.range(0) ? "10000 ellipses, cairo antialiased"
                                : "10000 ellipses, cairo without antialiasing");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_CairoEllipses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CairoMaskNib(benchmark::State& state) {
  NibRec* nib = SoftNib();
  cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_A8, kNib, kNib);
  // Cairo chooses the row stride, so rows are addressed through it and not through kNib.
  const int stride = cairo_image_surface_get_stride(shape);
  std::vector<uint8_t> levels(size_t(kNib) * kNib);
  ImgReadRectBytes(nib->nibImage, 0, 0, kNib, kNib, kNib, levels.data());
  // Direct access to the pixels needs a flush before it and cairo_surface_mark_dirty after it;
  // otherwise cairo may work from stale contents.
  cairo_surface_flush(shape);
  uint8_t* data = cairo_image_surface_get_data(shape);
  for (int32_t y = 0; y < kNib; ++y) {
    // The rows are turned over for cairo's downward order: y = 0 takes row 63 of the levels.
    for (int32_t x = 0; x < kNib; ++x) data[y * stride + x] = levels[size_t(kNib - 1 - y) * kNib + x];
  }
  cairo_surface_mark_dirty(shape);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1.0, 0.0, 0.0);
  for (auto _ : state) {
    for (int32_t x = 0; x < kSide; x += kStampStep) {
      // The offsets place the mask's top left corner, so half a nib is taken off to centre it: x =
      // 0 starts at column -32, and the rows covered are 2016 to 2079.
      cairo_mask_surface(cr, shape, x - kNib / 2, kSide / 2 - kNib / 2);
    }
    cairo_surface_flush(surface);
  }
  state.SetLabel("64-pixel soft nib, 1024 stamps, cairo_mask_surface");
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_surface_destroy(shape);
  ImgNibFree(nib);
}
BENCHMARK(BM_CairoMaskNib)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "shapes"); }
