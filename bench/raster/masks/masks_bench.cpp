// Mask shaping beside OpenCV in one run, at 1 and 8 threads, on masks of soft blobs (discs with
// 10-pixel ramps covering half the area), ours in tiles under the tile cache, OpenCV's in one
// block:
// - 8000 x 8000: the grow (flat profile) and the feather at distances 1, 10 and 100, beside
//   OpenCV's dilate by a (2n + 1) square then a 3 x 3 blur, and its erode by n / 2 + 1 and
//   dilate by n / 2, blended half and half, then the blur; ours with the linear profile too;
// - 4000 x 4000: the disc median at radii 10, 100 and 1023, beside OpenCV's medianBlur of a
//   (2r + 1) square (other windows: a contrast) at the sizes it takes; ours on noise as well.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_feather.h"
#include "raster/masks/mask_median.h"
#include "raster/masks/mask_profile.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Discs of radius 30 to 150 falling to 0 over 10 pixels, added until half the pixels are not 0.
std::vector<uint8_t> SoftBlobs(int32_t side, uint32_t seed) {
  std::vector<uint8_t> levels(size_t(side) * side, 0);
  std::mt19937 rng(seed);
  const int64_t half = int64_t{side} * side / 2;
  int64_t covered = 0;
  while (covered < half) {
    const int32_t cx = int32_t(rng() % side), cy = int32_t(rng() % side);
    const double r = 30 + rng() % 121;
    const int32_t reach = int32_t(r) + 11;
    for (int32_t y = std::max(0, cy - reach); y <= std::min(side - 1, cy + reach); ++y) {
      for (int32_t x = std::max(0, cx - reach); x <= std::min(side - 1, cx + reach); ++x) {
        const double d = std::hypot(x - cx, y - cy) - r;
        const int level = d <= 0 ? 255 : d >= 10 ? 0 : int(255 * (1 - d / 10));
        uint8_t& p = levels[size_t(y) * side + x];
        if (p == 0 && level > 0) ++covered;
        p = uint8_t(std::max<int>(p, level));
      }
    }
  }
  return levels;
}

std::vector<uint8_t> Noise(int32_t side) {
  std::vector<uint8_t> levels(size_t(side) * side);
  std::mt19937 rng(7);
  for (uint8_t& p : levels) p = uint8_t(rng());
  return levels;
}

struct Input {
  int32_t side;
  std::vector<uint8_t> levels;
  ImageHeader* mask = nullptr;  // ours, in tiles
};

Input& Blobs8000() {
  static Input input = {8000, SoftBlobs(8000, 1)};
  return input;
}
Input& Blobs4000() {
  static Input input = {4000, SoftBlobs(4000, 2)};
  return input;
}
Input& Noise4000() {
  static Input input = {4000, Noise(4000)};
  return input;
}

ImageHeader* Ours(Input& input) {
  if (!input.mask) {
    input.mask = ImgCreate(IMG_MASK8, input.side, input.side, 72, 72, IMG_STORE_TILES, nullptr,
                           nullptr);
    ImgWriteRect(input.mask, 0, 0, input.side, input.side, input.side, input.levels.data(),
                 COMP_PLAIN);
  }
  return input.mask;
}

// The operation on a fresh copy of the mask each time (made and freed outside the timing).
template <class Op>
void RunOurs(benchmark::State& state, Input& input, Op op) {
  ImageHeader* mask = Ours(input);
  ImgWorkersSetCount(int32_t(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    ImageHeader* copy = ImgDuplicate(mask);
    state.ResumeTiming();
    if (!op(copy)) state.SkipWithError("failed");
    state.PauseTiming();
    ImgFree(copy);
    state.ResumeTiming();
  }
}

void Feather(benchmark::State& state, int32_t mode, int32_t profile) {
  const int32_t n = int32_t(state.range(1));
  RunOurs(state, Blobs8000(), [&](ImageHeader* m) {
    return ImgFeatherMask(nullptr, m, n, mode, profile, 0, nullptr);
  });
}

void OurGrow(benchmark::State& state) { Feather(state, MASK_FEATHER_GROW, MASK_PROFILE_FLAT); }
void OurGrowLinear(benchmark::State& state) { Feather(state, MASK_FEATHER_GROW, 0); }
void OurFeather(benchmark::State& state) { Feather(state, MASK_FEATHER_SOFT, MASK_PROFILE_FLAT); }
void OurFeatherLinear(benchmark::State& state) { Feather(state, MASK_FEATHER_SOFT, 0); }

void Median(benchmark::State& state, Input& input) {
  const int32_t r = int32_t(state.range(1));
  RunOurs(state, input, [&](ImageHeader* m) { return ImgMaskMedian(nullptr, m, r); });
}
void OurMedian(benchmark::State& state) { Median(state, Blobs4000()); }
void OurMedianNoise(benchmark::State& state) { Median(state, Noise4000()); }

#if LIMNER_PEER_OPENCV
cv::Mat Square(int32_t n) {
  return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * n + 1, 2 * n + 1));
}

template <class Op>
void RunOpenCv(benchmark::State& state, Input& input, Op op) {
  cv::Mat in(input.side, input.side, CV_8UC1, input.levels.data());
  cv::Mat out;
  cv::setNumThreads(int(state.range(0)));
  for (auto _ : state) op(in, out);
}

void OpenCvGrow(benchmark::State& state) {
  const int32_t n = int32_t(state.range(1));
  cv::Mat grown;
  RunOpenCv(state, Blobs8000(), [&](const cv::Mat& in, cv::Mat& out) {
    cv::dilate(in, grown, Square(n));
    cv::blur(grown, out, cv::Size(3, 3));
  });
}

void OpenCvFeather(benchmark::State& state) {
  const int32_t n = int32_t(state.range(1));
  cv::Mat shrunk, grown, blend;
  RunOpenCv(state, Blobs8000(), [&](const cv::Mat& in, cv::Mat& out) {
    cv::erode(in, shrunk, Square(n / 2 + 1));
    cv::dilate(in, grown, Square(n / 2));
    cv::addWeighted(shrunk, 0.5, grown, 0.5, 0, blend);
    cv::blur(blend, out, cv::Size(3, 3));
  });
}

void OpenCvMedian(benchmark::State& state) {
  const int32_t r = int32_t(state.range(1));
  RunOpenCv(state, Blobs4000(),
            [&](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 2 * r + 1); });
}

#endif

void Register(const char* name, void (*fn)(benchmark::State&), std::vector<int64_t> sizes) {
  benchmark::RegisterBenchmark(name, fn)
      ->ArgsProduct({{1, 8}, sizes})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<int64_t> distances = {1, 10, 100}, radii = {10, 100, 1023};
  Register("OurGrow", OurGrow, distances);
#if LIMNER_PEER_OPENCV
  Register("OpenCvGrow", OpenCvGrow, distances);
#endif
  Register("OurGrowLinear", OurGrowLinear, distances);
  Register("OurFeather", OurFeather, distances);
#if LIMNER_PEER_OPENCV
  Register("OpenCvFeather", OpenCvFeather, distances);
#endif
  Register("OurFeatherLinear", OurFeatherLinear, distances);
  Register("OurMedian", OurMedian, radii);
#if LIMNER_PEER_OPENCV
  // OpenCV's 8-bit median takes windows up to 255 pixels a side.
  Register("OpenCvMedian", OpenCvMedian, {10, 100});
#endif
  Register("OurMedianNoise", OurMedianNoise, {10, 100});
  return RunWithScratchCache(argc, argv, "maskbench");
}
