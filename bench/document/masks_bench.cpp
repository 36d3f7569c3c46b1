// The colour-list mask on a 6000 x 4000 photo-like RGB document in the tile cache, run as a
// replayed script runs it (given arguments, not committed): 50 enabled slots with a tolerance
// of 4 percent (10 levels) and no softness, on 1 and 8 threads, beside OpenCV doing 50
// cv::inRange and cv::max over the same bytes at the same thread count. Before the timings the
// two masks are compared: the benchmarks run only when they are equal.
#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/raster/photo_like.h"
#include "bench/raster/scratch_cache.h"
#include "document/commands/color_list_commands.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/mask_edit.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "raster/workers.h"

#ifdef LIMNER_PEER_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int32_t kWidth = 6000, kHeight = 4000;
constexpr int kSlots = COLOR_LIST_SLOTS;
constexpr int32_t kTolerance = 4;                 // percent

// Blue, green, red rows from the top.
const std::vector<uint8_t>& TopDown() {
  static const std::vector<uint8_t> pixels = PhotoLike(kWidth, kHeight, 37);
  return pixels;
}

// The slots' colours: pixels of the picture at spread places, blue first.
const std::vector<std::array<uint8_t, 3>>& Colours() {
  static const std::vector<std::array<uint8_t, 3>> colours = [] {
    std::vector<std::array<uint8_t, 3>> out;
    uint32_t seed = 12345;
    for (int i = 0; i < kSlots; ++i) {
      seed = seed * 1103515245u + 12345u;
      const size_t x = (seed >> 8) % kWidth;
      seed = seed * 1103515245u + 12345u;
      const size_t y = (seed >> 8) % kHeight;
      const uint8_t* p = &TopDown()[(y * kWidth + x) * 3];
      out.push_back({p[0], p[1], p[2]});
    }
    return out;
  }();
  return colours;
}

CImageDocument* Document() {
  static CImageDocument* doc = [] {
    const std::vector<uint8_t>& pixels = TopDown();
    const size_t row = size_t(kWidth) * 3;
    std::vector<uint8_t> bottomUp(pixels.size());
    for (int32_t y = 0; y < kHeight; ++y)
      std::memcpy(&bottomUp[size_t(kHeight - 1 - y) * row], &pixels[size_t(y) * row], row);
    ImageHeader* image = ImgCreate(IMG_RGB24, kWidth, kHeight, 2834646, 2834646, IMG_STORE_TILES,
                                   nullptr, nullptr);
    ImgWriteRect(image, 0, 0, kWidth, kHeight, int32_t(row), bottomUp.data(), COMP_PLAIN);
    auto* made = new CImageDocument;
    made->record = DocFromBitmap(image);
    made->record->document = made;
    return made;
  }();
  return doc;
}

// One run of the command as a script gives it; its result.
int RunColourList() {
  auto* command = new CColorListMaskCommand(Document());
  command->maskMode = MASK_MODE_NEW;
  command->rangeParam = 0;
  for (int i = 0; i < kSlots; ++i) {
    ColorListEntry& slot = command->slots[i];
    slot.enabled = 1;
    const auto& c = Colours()[size_t(i)];
    slot.color = ClrPlain(CLR_RGB, c[0], c[1], c[2], 0);
    slot.tolerance[0] = kTolerance;
  }
  const int result = command->Run(RUN_ARGS);
  if (!result) delete command;
  return result;
}

void Threads(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_ColourListMask(benchmark::State& state) {
  ImgWorkersSetCount(int32_t(state.range(0)));
  for (auto _ : state) {
    if (!RunColourList()) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  ImgWorkersSetCount(0);
}
BENCHMARK(BM_ColourListMask)->Apply(Threads);

#ifdef LIMNER_PEER_OPENCV
constexpr int kLevels = kTolerance * 255 / 100;  // as the command takes it

// The document's mask, rows from the top.
std::vector<uint8_t> MaskTopDown() {
  ImageHeader* mask = Document()->record->mask;
  const int32_t stride = int32_t(ImgRowBytesFor(kWidth, 8));
  std::vector<uint8_t> read(size_t(stride) * kHeight), out(size_t(kWidth) * kHeight);
  const ImgReadRequest request = {mask, 0, 0, kWidth, kHeight, read.data()};
  ImgReadRect(&request);
  for (int32_t y = 0; y < kHeight; ++y)
    std::memcpy(&out[size_t(kHeight - 1 - y) * kWidth], &read[size_t(y) * stride], kWidth);
  return out;
}

cv::Mat OpenCvMask() {
  const cv::Mat image(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(TopDown().data()));
  cv::Mat mask = cv::Mat::zeros(kHeight, kWidth, CV_8UC1), one;
  for (const auto& c : Colours()) {
    const cv::Scalar lower(std::max(c[0] - kLevels, 0), std::max(c[1] - kLevels, 0),
                           std::max(c[2] - kLevels, 0));
    const cv::Scalar upper(std::min(c[0] + kLevels, 255), std::min(c[1] + kLevels, 255),
                           std::min(c[2] + kLevels, 255));
    cv::inRange(image, lower, upper, one);
    cv::max(mask, one, mask);
  }
  return mask;
}

void BM_OpenCvInRange(benchmark::State& state) {
  cv::setNumThreads(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OpenCvMask().data);
}
BENCHMARK(BM_OpenCvInRange)->Apply(Threads);
#endif

// The command's mask must be OpenCV's.
bool SameMasks() {
  if (!RunColourList()) return false;
#ifdef LIMNER_PEER_OPENCV
  const cv::Mat theirs = OpenCvMask();
  const std::vector<uint8_t> ours = MaskTopDown();
  const bool same = std::memcmp(ours.data(), theirs.data, ours.size()) == 0;
  std::fprintf(stderr, "colour list against 50 inRange: %s\n", same ? "the same mask" : "DIFFERENT");
  return same;
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  return RunWithScratchCache(argc, argv, "masks-bench", SameMasks);
}
