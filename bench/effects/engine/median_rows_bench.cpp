// The 3 x 3 median's row arithmetic alone, on one block of the tiled runner (151 rows of 144 RGB
// pixels, the tile of an RGB image, from 153 padded source rows held in the caches): each vector
// form as bands of 2 to 151 rows, writing into one block held in the caches (first argument 0)
// or into the blocks of an image-sized destination in turn (1). The bytes of every case are
// checked against the plain bands first. Counters: bytes a second, and the time an 8000 x 8000
// RGB image of such blocks takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "effects/engine/median3_rows.h"
#include "effects/engine/window_filter.h"

namespace {

constexpr int32_t kWidth = 144, kHeight = 151, kStep = 3;
constexpr int32_t kCount = kWidth * kStep;
constexpr int32_t kPadded = kCount + 2 * kStep;
constexpr double kBlocksAnImage = (8000.0 * 8000.0) / (kWidth * kHeight);

struct Block {
  std::vector<uint8_t> source = std::vector<uint8_t>(size_t(kPadded) * (kHeight + 2));
  std::vector<const uint8_t*> rows;  // the padded rows
  std::vector<uint8_t> out = std::vector<uint8_t>(size_t(kCount) * kHeight);
  Block() {
    std::mt19937 rng(3);
    for (uint8_t& b : source) b = uint8_t(rng());
    for (int32_t j = 0; j < kHeight + 2; ++j) rows.push_back(&source[size_t(j) * kPadded]);
  }
};

Block& TheBlock() {
  static Block block;
  return block;
}

using BandForm = int32_t (*)(const FxMedian3Band&);

void ByBands(Block& k, uint8_t* out, BandForm form, int32_t height) {
  for (int32_t j = 0; j < kHeight; j += height) {
    const FxMedian3Band band = {&k.rows[j], std::min(height, kHeight - j), kStep, kCount, false,
                                0,          out + size_t(j) * kCount,      kCount, nullptr, 0};
    form(band);
  }
}

// The plain bands' bytes, made once.
const std::vector<uint8_t>& Expected() {
  static const std::vector<uint8_t> expected = [] {
    Block& k = TheBlock();
    FxWindowUseVectors(0);
    ByBands(k, k.out.data(), [](const FxMedian3Band& band) {
      FxMedian3BandRows(band);
      return band.count;
    }, kHeight);
    FxWindowUseVectors(99);
    return k.out;
  }();
  return expected;
}

// The destinations of an image's blocks, one after the other: stores that miss the caches, as
// the runner's into the destination's tiles do.
uint8_t* Image() {
  static std::vector<uint8_t> image(size_t(kBlocksAnImage + 1) * kCount * kHeight);
  return image.data();
}

// Range 0: 0 writes the block's output into the one buffer held in the caches, 1 into the
// image's blocks in turn.
template <class Run>
void Measure(benchmark::State& state, Run run) {
  Block& k = TheBlock();
  const std::vector<uint8_t>& expected = Expected();
  std::memset(k.out.data(), 0, k.out.size());
  run(k, k.out.data());
  if (k.out != expected) {
    state.SkipWithError("bytes differ from the plain bands");
    return;
  }
  const bool far = state.range(0) != 0;
  const size_t blockBytes = size_t(kCount) * kHeight;
  size_t next = 0;
  for (auto _ : state) {
    run(k, far ? Image() + next * blockBytes : k.out.data());
    next = next + 1 < size_t(kBlocksAnImage) ? next + 1 : 0;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kCount * kHeight);
  // Images done, as a rate inverted: the time an image.
  state.counters["image"] =
      benchmark::Counter(double(state.iterations()) / kBlocksAnImage,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Bands512(benchmark::State& state) {
  const int32_t height = int32_t(state.range(1));
  Measure(state, [height](Block& k, uint8_t* out) { ByBands(k, out, FxMedian3Band512, height); });
}
void BandsWide(benchmark::State& state) {
  const int32_t height = int32_t(state.range(1));
  Measure(state, [height](Block& k, uint8_t* out) { ByBands(k, out, FxMedian3BandWide, height); });
}

bool Has512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2")) {
    std::fprintf(stderr, "no AVX2: nothing to measure\n");
    return 0;
  }
  const std::vector<int64_t> heights = {2, 6, 8, 16, kHeight};
  if (Has512()) {
    benchmark::RegisterBenchmark("MedianBands/512", Bands512)->ArgsProduct({{0, 1}, heights});
  }
  benchmark::RegisterBenchmark("MedianBands/AVX2", BandsWide)->ArgsProduct({{0, 1}, heights});
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
