// The lighting and the glow on the 6000 x 4000 RGB image in tiles, at 1 and 8 threads:
// - one directional light (azimuth 30, elevation 30) over the height map of the image's own
//   luminance, the map built inside the timed run, against ImageMagick's ShadeImage with the
//   same angles in colour, in turns (bench/effects/bench_rounds.h): ours_ms, peer_ms and the
//   median ratio ours/peer;
// - the glow (the centre a third in, amount 100), which has no peer, as MPix/s.
#include <benchmark/benchmark.h>

#include "bench/effects/bench_rounds.h"
#include "effects/engine/glow.h"
#include "effects/engine/lighting.h"
#include "raster/image.h"
#include "raster/workers.h"

#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif
#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#endif
#if LIMNER_PEER_MAGICK
#include <magick/MagickCore.h>
#endif

#include "bench/effects/engine/contenders.h"
#include "bench/effects/engine/distort_images.h"

namespace {

constexpr int32_t W = kDistortWidth, H = kDistortHeight;
constexpr const char* kNames[3] = {"ours_ms", "peer_ms", "ours/peer"};

bool LightingOurs() {
  DistortPair& im = DistortImages();
  const RectL whole = {0, H - 1, W - 1, 0};
  FxElementRec light;
  FxElementDefaults(&light, FX_LIGHT_DIRECTIONAL, nullptr);
  light.angle = 30;
  light.level1 = 30;
  light.level5 = 0;
  const FxElementShared shared = {1, 50, 0, 100};
  FxBumpMap* bump = FxBumpMapBuild(im.src, &whole, 1, 0);
  const int result =
      FxLightingRender(im.dst, &whole, im.src, &whole, &whole, nullptr, &light, 1, shared, bump);
  FxBumpMapFree(bump);
  return bump && result == FX_DONE;
}

#if LIMNER_PEER_MAGICK
void LightingShade(benchmark::State& state) {
  // The peer takes its thread limit after it has started.
  DistortImages();
  SetThreads(int(state.range(0)));
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* in = ConstituteImage(W, H, "BGR", CharPixel, DistortPhoto().data(), exception);
  InTurns(state, [] { LightingOurs(); }, [&] {
    Image* out = ShadeImage(in, MagickTrue, 30, 30, exception);
    if (out) DestroyImage(out);
  }, kNames);
  DestroyImage(in);
  DestroyExceptionInfo(exception);
}
BENCHMARK(LightingShade)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

void Glow(benchmark::State& state) {
  SetThreads(int(state.range(0)));
  DistortPair& im = DistortImages();
  const RectL whole = {0, H - 1, W - 1, 0};
  FxGlowParams glow = {W / 3, H * 2 / 3, 100, 0, ClrPlain(CLR_RGB, 255, 255, 255, 0), nullptr,
                       nullptr};
  for (auto _ : state) {
    FxGlowRender(im.dst, &whole, nullptr, &glow);
    FxGlowRelease(&glow);
  }
  state.counters["MPix/s"] = benchmark::Counter(double(W) * H / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(Glow)->Arg(1)->Arg(8)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
