// A 30 degree turn of an 8000 x 6000 B, G, R image in the tile cache into its turned size,
// nearest and smoothed (bilinear), on 1 and 8 threads, in milliseconds per turn, with the
// megapixels of the result per second and the share of smoothed pixels whose 2 x 2 block
// straddles source tiles; beside libvips' vips_rotate with its nearest and bilinear
// interpolators at a concurrency of 1 and 8, written to memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "bench/raster/transforms/noise_pixels.h"
#include "bench/raster/transforms/vips_rotate.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/transforms/rotate.h"
#include "raster/transforms/xform_kernel.h"
#include "raster/workers.h"


namespace {

constexpr int32_t kWidth = kNoiseWidth, kHeight = kNoiseHeight, kDegrees = 30;


// Nearest and smoothed on 1 and 8 threads, timed by the clock, three turns each.
void Configurations(benchmark::internal::Benchmark* b) {
  for (const int threads : {1, 8})
    for (const int smooth : {0, 1}) b->Args({smooth, threads});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

// Arguments: smoothed (0, 1), threads.
void BM_Rotate(benchmark::State& state) {
  const int smooth = int(state.range(0));
  ImgWorkersSetCount(int32_t(state.range(1)));
  ImageHeader* src =
      ImgCreate(IMG_RGB24, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
  ImgWriteRect(src, 0, 0, kWidth, kHeight, kWidth * 3, NoisePixels().data(), COMP_PLAIN);
  DrawContext* ctx = CtxCreate();
  ctx->resampleMode = smooth ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT;
  XformCounts before, after;
  ImgXformCountsRead(&before);
  int64_t pixels = 0;
  for (auto _ : state) {
    ImageHeader* turned = ImgRotate(ctx, src, kDegrees, 0);
    if (!turned) {
      state.SkipWithError("rotation failed");
      break;
    }
    pixels = int64_t{turned->width} * turned->height;
    ImgFree(turned);
  }
  ImgXformCountsRead(&after);
  const double smoothed = double(after.interior - before.interior) +
                          double(after.straddles - before.straddles) +
                          double(after.edges - before.edges);
  if (smooth && smoothed > 0) {
    state.counters["straddle%"] = 100.0 * double(after.straddles - before.straddles) / smoothed;
  }
  state.counters["MPix/s"] = benchmark::Counter(double(pixels) / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
  CtxFree(ctx);
  ImgFree(src);
  ImgWorkersSetCount(0);
}
BENCHMARK(BM_Rotate)->ArgNames({"smooth", "threads"})->Apply(Configurations);

#ifdef LIMNER_BENCH_VIPS
// Arguments: bilinear (0, 1), concurrency.
void BM_VipsRotate(benchmark::State& state) { VipsRotateNoise(state, double(kDegrees)); }
BENCHMARK(BM_VipsRotate)->ArgNames({"bilinear", "threads"})->Apply(Configurations);
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef LIMNER_BENCH_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_cache_set_max(0);
#endif
  return RunWithScratchCache(argc, argv, "transforms-bench");
}
