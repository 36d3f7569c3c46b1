// The effects engine against its peers on one 8000 x 8000 RGB image (tiles under the tile cache
// for ours, the same pixels in one block for the peers), at 1 and 8 threads:
// - the Gaussian of radius 20 (sigma 10) against libvips vips_gaussblur at sigma 10, and ours on
//   one thread and on eight in turns, with the speed-up;
// - the median of radius 1, 5 and 20 against OpenCV medianBlur (ksize 2r + 1) and libvips
//   vips_median; before timing, our bytes are checked against OpenCV's (both repeat the edges);
//   the 3 x 3 median on one thread also in turns with OpenCV's, round by round.
// Each peer is linked into this program; without its development files its cases are left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/effects/bench_rounds.h"
#include "bench/effects/engine/bench_image.h"
#include "bench/raster/scratch_cache.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/window_filter.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#if LIMNER_PEER_VIPS
#include <vips/vips.h>
#endif
#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

void RunOurs(benchmark::State& state, EffectDesc* desc) {
  Images& images = Ours();
  ImgWorkersSetCount(int32_t(state.range(0)));
  for (auto _ : state) {
    if (FxRunWhole(images.dst, images.src, desc, nullptr) != 0) state.SkipWithError("failed");
  }
  FxFree(desc);
}

void OurGaussian(benchmark::State& state) {
  RunOurs(state, FxMakeGaussianBlur(IMG_RGB24, 20));
}
BENCHMARK(OurGaussian)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our Gaussian on one thread and on eight in turns, with the speed-up (one thread's time over
// eight threads').
void GaussianSpeedup(benchmark::State& state) {
  EffectDesc* desc = FxMakeGaussianBlur(IMG_RGB24, 20);
  Images& images = Ours();
  const auto runOn = [&](int32_t threads) {
    return [&, threads] {
      ImgWorkersSetCount(threads);
      FxRunWhole(images.dst, images.src, desc, nullptr);
    };
  };
  static const char* const names[3] = {"one_thread_ms", "eight_threads_ms", "speedup"};
  InTurns(state, runOn(1), runOn(8), names);
  FxFree(desc);
}
BENCHMARK(GaussianSpeedup)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

void OurMedian(benchmark::State& state) {
  RunOurs(state, FxMakeMedian(IMG_RGB24, int32_t(state.range(1))));
}
BENCHMARK(OurMedian)
    ->ArgsProduct({{1, 8}, {1, 5, 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#if LIMNER_PEER_VIPS
VipsImage* VipsInput() {
  static VipsImage* image = [] {
    return vips_image_new_from_memory(Pixels().data(), Pixels().size(), kSide, kSide, 3,
                                      VIPS_FORMAT_UCHAR);
  }();
  return image;
}

template <class Op>
void RunVips(benchmark::State& state, Op op) {
  VipsImage* in = VipsInput();
  vips_concurrency_set(int(state.range(0)));
  for (auto _ : state) {
    VipsImage* out = nullptr;
    if (op(in, &out)) {
      state.SkipWithError(vips_error_buffer());
      break;
    }
    size_t size = 0;
    void* memory = vips_image_write_to_memory(out, &size);
    g_free(memory);
    g_object_unref(out);
  }
}

void VipsGaussblur(benchmark::State& state) {
  RunVips(state, [](VipsImage* in, VipsImage** out) { return vips_gaussblur(in, out, 10.0, nullptr); });
}
BENCHMARK(VipsGaussblur)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void VipsMedian(benchmark::State& state) {
  const int size = 2 * int(state.range(1)) + 1;
  RunVips(state, [size](VipsImage* in, VipsImage** out) { return vips_median(in, out, size, nullptr); });
}
BENCHMARK(VipsMedian)
    ->ArgsProduct({{1, 8}, {1, 5, 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

#if LIMNER_PEER_OPENCV
void OpenCvMedian(benchmark::State& state) {
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  // Made once, as our destination is: no case pays for its pages.
  static cv::Mat out(kSide, kSide, CV_8UC3);
  cv::setNumThreads(int(state.range(0)));
  const int size = 2 * int(state.range(1)) + 1;
  for (auto _ : state) cv::medianBlur(in, out, size);
}
BENCHMARK(OpenCvMedian)
    ->ArgsProduct({{1, 8}, {1, 5, 20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The 3 x 3 median, ours and OpenCV's in turns on one thread, with the ratio ours / OpenCV.
void MedianInTurns(benchmark::State& state) {
  ImgWorkersSetCount(1);
  cv::setNumThreads(1);
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  static cv::Mat out(kSide, kSide, CV_8UC3);
  EffectDesc* desc = FxMakeMedian(IMG_RGB24, 1);
  Images& images = Ours();
  static const char* const names[3] = {"ours_ms", "opencv_ms", "ratio"};
  InTurns(
      state, [&] { FxRunWhole(images.dst, images.src, desc, nullptr); },
      [&] { cv::medianBlur(in, out, 3); }, names);
  FxFree(desc);
}
BENCHMARK(MedianInTurns)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our median's bytes against OpenCV's at each radius; answers false on a difference.
bool SameAsOpenCv() {
  Images& images = Ours();
  cv::Mat in(kSide, kSide, CV_8UC3, Pixels().data());
  std::vector<uint8_t> ours(Pixels().size());
  for (int r : {1, 5, 20}) {
    EffectDesc* desc = FxMakeMedian(IMG_RGB24, r);
    FxRunWhole(images.dst, images.src, desc, nullptr);
    FxFree(desc);
    ImgReadRequest request = {images.dst, 0, 0, kSide, kSide, ours.data()};
    ImgReadRect(&request);
    cv::Mat out;
    cv::medianBlur(in, out, 2 * r + 1);
    if (std::memcmp(out.data, ours.data(), ours.size()) != 0) {
      std::fprintf(stderr, "median radius %d: our bytes differ from OpenCV's\n", r);
      return false;
    }
    std::fprintf(stderr, "median radius %d: our bytes equal OpenCV's\n", r);
  }
  return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if LIMNER_PEER_VIPS
  if (VIPS_INIT(argv[0])) return 1;
  vips_cache_set_max(0);  // every run computes anew
#endif
#if LIMNER_PEER_OPENCV
  return RunWithScratchCache(argc, argv, "fxbench", SameAsOpenCv);
#else
  return RunWithScratchCache(argc, argv, "fxbench");
#endif
}
