// Outline tracing of a 4000 x 3000 mask in the tile cache holding 200 discs of radius 20 to 220
// with 200 holes of radius 5 to 45, at tolerance 0 on one thread, in milliseconds per trace with
// the polylines and points found; beside OpenCV's findContours with RETR_CCOMP and
// CHAIN_APPROX_SIMPLE on the same bytes (its contours and points in the same counters).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/raster/scratch_cache.h"
#include "document/outline_trace.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"

#if LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 4000, kHeight = 3000;

void Disc(std::vector<uint8_t>& pixels, int32_t cx, int32_t cy, int32_t r, uint8_t level) {
  for (int32_t y = cy - r; y <= cy + r; y++) {
    if (y < 0 || y >= kHeight) continue;
    for (int32_t x = cx - r; x <= cx + r; x++) {
      if (x >= 0 && x < kWidth && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
        pixels[size_t(y) * kWidth + x] = level;
      }
    }
  }
}

// The mask's levels, row 0 first: the discs, then the holes.
const std::vector<uint8_t>& MaskPixels() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kWidth) * kHeight, 0);
    std::mt19937 random(20261229);
    auto in = [&](int32_t lo, int32_t hi) {
      return std::uniform_int_distribution<int32_t>(lo, hi)(random);
    };
    for (int i = 0; i < 200; i++) Disc(p, in(0, kWidth - 1), in(0, kHeight - 1), in(20, 220), 255);
    for (int i = 0; i < 200; i++) Disc(p, in(0, kWidth - 1), in(0, kHeight - 1), in(5, 45), 0);
    return p;
  }();
  return pixels;
}

void BM_OutlineTrace(benchmark::State& state) {
  ImageHeader* mask =
      ImgCreate(IMG_MASK8, kWidth, kHeight, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
  ImgWriteRect(mask, 0, 0, kWidth, kHeight, kWidth, MaskPixels().data(), COMP_PLAIN);
  uint64_t lines = 0, points = 0;
  for (auto _ : state) {
    PolyList* list = OutlineTrace(nullptr, mask, nullptr, nullptr, 0);
    if (!list) {
      state.SkipWithError("trace failed");
      break;
    }
    lines = list->count;
    points = 0;
    for (uint32_t i = 0; i < list->count; i++) points += list->entries[i].count;
    PolyListFree(&list);
  }
  state.counters["polylines"] = double(lines);
  state.counters["points"] = double(points);
  ImgFree(mask);
}
BENCHMARK(BM_OutlineTrace)->Unit(benchmark::kMillisecond)->UseRealTime();

#if LIMNER_PEER_OPENCV
void BM_OpenCvFindContours(benchmark::State& state) {
  cv::setNumThreads(1);
  const cv::Mat in(kHeight, kWidth, CV_8UC1, const_cast<uint8_t*>(MaskPixels().data()));
  uint64_t lines = 0, points = 0;
  for (auto _ : state) {
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(in, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    lines = contours.size();
    points = 0;
    for (const auto& c : contours) points += c.size();
  }
  state.counters["polylines"] = double(lines);
  state.counters["points"] = double(points);
  cv::setNumThreads(-1);
}
BENCHMARK(BM_OpenCvFindContours)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) { return RunWithScratchCache(argc, argv, "trace-bench"); }
