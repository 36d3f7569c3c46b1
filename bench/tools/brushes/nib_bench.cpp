// Brush nibs: soft round nib builds (softness 50, anti-aliased) of sizes 20, 100 and 300 beside
// pixman rendering the same soft profile as a radial gradient of 256 stops into an a8 image of
// the nib's grid; and dab masks of a nib of size 100 shifted by a fraction of a pixel at opacity
// 127 (transparency 50) beside pixman compositing the a8 nib through a bilinear sub-pixel
// translation at opacity 128. Fractions alternate so that every dab is computed anew.
#include <benchmark/benchmark.h>

#include <cmath>

#include "raster/image.h"
#include "raster/kernels/engine.h"
#include "tools/brushes/brush_nib.h"
#include "tools/brushes/nib_shapes.h"

#ifdef LIMNER_BENCH_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr int SOFTNESS = 50;

void BM_SoftRoundNibBuild(benchmark::State& state) {
  const int size = int(state.range(0));
  CBrushNib nib;
  for (auto _ : state) benchmark::DoNotOptimize(nib.Build(NIB_ROUND, nullptr, size, 0, 0, SOFTNESS, 1));
  state.SetItemsProcessed(state.iterations() * int64_t(size + 2) * (size + 2));
}
BENCHMARK(BM_SoftRoundNibBuild)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_DabMask(benchmark::State& state) {
  CBrushNib nib;
  nib.Build(NIB_ROUND, nullptr, 100, 0, 0, SOFTNESS, 1);
  nib.SetTransparency(50);
  ImageHeader* dab;
  int i = 0;
  for (auto _ : state) {
    const int fraction = (i++ & 1) ? 64 : 192;
    nib.SetDabPosition(0, 0, fraction, 255 - fraction);
    benchmark::DoNotOptimize(nib.GetDabMask(&dab, nullptr));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DabMask)->Unit(benchmark::kMicrosecond);

#ifdef LIMNER_BENCH_PIXMAN
// The soft profile as a radial gradient: level P[i] at radius sqrt(i / 255) of the nib's.
void BM_PixmanRadialProfile(benchmark::State& state) {
  const int size = int(state.range(0)), side = size + 2;
  int32_t profile[NIB_PROFILE_STEPS];
  NibSoftProfile(profile, SOFTNESS);
  pixman_gradient_stop_t stops[NIB_PROFILE_STEPS];
  for (int i = 0; i < NIB_PROFILE_STEPS; ++i) {
    const uint16_t alpha = uint16_t(profile[i] * 257);
    stops[i] = {pixman_double_to_fixed(std::sqrt(i / 255.0)), {0, 0, 0, alpha}};
  }
  const pixman_point_fixed_t centre = {pixman_double_to_fixed(side / 2.0),
                                       pixman_double_to_fixed(side / 2.0)};
  for (auto _ : state) {
    pixman_image_t* gradient = pixman_image_create_radial_gradient(
        &centre, &centre, 0, pixman_double_to_fixed(size / 2.0), stops, NIB_PROFILE_STEPS);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8, side, side, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, gradient, nullptr, dst, 0, 0, 0, 0, 0, 0, side, side);
    benchmark::DoNotOptimize(pixman_image_get_data(dst));
    pixman_image_unref(dst);
    pixman_image_unref(gradient);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_PixmanRadialProfile)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PixmanDabMask(benchmark::State& state) {
  CBrushNib nib;
  nib.Build(NIB_ROUND, nullptr, 100, 0, 0, SOFTNESS, 1);
  const ImageHeader* image = nib.m_nibImage;
  const int w = image->width, h = image->height;
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0);
  auto* bytes = reinterpret_cast<uint8_t*>(pixman_image_get_data(src));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bytes[y * pixman_image_get_stride(src) + x] = ImgPixelAddress(image, x, y)[0];
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  const pixman_color_t half = {0, 0, 0, 0x8080};
  pixman_image_t* opacity = pixman_image_create_solid_fill(&half);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8, w + 1, h + 1, nullptr, 0);
  int i = 0;
  for (auto _ : state) {
    const int fraction = (i++ & 1) ? 64 : 192;
    pixman_transform_t shift;
    pixman_transform_init_translate(&shift, -fraction * 256, -(255 - fraction) * 256);
    pixman_image_set_transform(src, &shift);
    pixman_image_composite32(PIXMAN_OP_SRC, src, opacity, dst, 0, 0, 0, 0, 0, 0, w + 1, h + 1);
    benchmark::DoNotOptimize(pixman_image_get_data(dst));
  }
  state.SetItemsProcessed(state.iterations());
  pixman_image_unref(dst);
  pixman_image_unref(opacity);
  pixman_image_unref(src);
}
BENCHMARK(BM_PixmanDabMask)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!ImgEngineStart()) return 1;
  benchmark::RunSpecifiedBenchmarks();
  ImgEngineStop();
  benchmark::Shutdown();
  return 0;
}
