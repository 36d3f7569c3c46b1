// The peer of the turn benchmarks: libvips' vips_rotate of the noise picture by `degrees`, with
// its nearest or bilinear interpolator (argument 0) at a concurrency of argument 1, written to
// memory, with the megapixels of the result per second. Only where libvips was found.
#pragma once
#ifdef LIMNER_BENCH_VIPS
#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdint>

#include "bench/raster/transforms/noise_pixels.h"

inline void VipsRotateNoise(benchmark::State& state, double degrees) {
  vips_concurrency_set(int(state.range(1)));
  VipsImage* in = vips_image_new_from_memory(NoisePixels().data(), NoisePixels().size(),
                                             kNoiseWidth, kNoiseHeight, 3, VIPS_FORMAT_UCHAR);
  VipsInterpolate* interp = vips_interpolate_new(state.range(0) ? "bilinear" : "nearest");
  int64_t pixels = 0;
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (vips_rotate(in, &out, degrees, "interpolate", interp, nullptr)) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    size_t bytes = 0;
    void* memory = vips_image_write_to_memory(out, &bytes);
    pixels = int64_t{vips_image_get_width(out)} * vips_image_get_height(out);
    g_free(memory);
    g_object_unref(out);
  }
  state.counters["MPix/s"] = benchmark::Counter(double(pixels) / 1e6 * double(state.iterations()),
                                                benchmark::Counter::kIsRate);
  g_object_unref(interp);
  g_object_unref(in);
}
#endif
