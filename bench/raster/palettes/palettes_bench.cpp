// Nearest-entry lookups through the inverse colour map beside a plain search of every entry,
// for scattered colours and for the coherent colours of an image; and coverage rebuilds of a
// 4096 x 4096 8-bit mask whose rows are mostly uniform, in rows per second.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "raster/image.h"
#include "raster/palettes/inv_map.h"
#include "raster/runs/coverage.h"

namespace {

std::vector<uint8_t> RandomEntries(int count) {
  std::mt19937 rng(1);
  std::vector<uint8_t> e(3 * size_t(count));
  for (auto& v : e) v = uint8_t(rng());
  return e;
}

// Colours as blue, green, red triples: scattered over the cube, or a smooth gradient with noise.
std::vector<uint8_t> Colours(bool coherent) {
  std::mt19937 rng(2);
  std::vector<uint8_t> c(3 * 65536);
  for (size_t i = 0; i < 65536; ++i) {
    for (int k = 0; k < 3; ++k) {
      c[3 * i + k] = coherent ? uint8_t((i >> (4 + 2 * k)) + rng() % 8) : uint8_t(rng());
    }
  }
  return c;
}

int Brute(const uint8_t* e, int count, int r, int g, int b) {
  int best = 1 << 30, index = 0;
  for (int i = 0; i < count; ++i, e += 3) {
    const int d = (e[0] - b) * (e[0] - b) + (e[1] - g) * (e[1] - g) + (e[2] - r) * (e[2] - r);
    if (d < best) best = d, index = i;
  }
  return index;
}

void BM_InvMapNearest(benchmark::State& state) {
  const int count = int(state.range(0));
  const auto entries = RandomEntries(count);
  const auto colours = Colours(state.range(1));
  PalInvMap* map = PalInvMapCreate(count);
  for (auto _ : state) {
    for (size_t i = 0; i < colours.size(); i += 3) {
      benchmark::DoNotOptimize(
          PalMapNearest(map, colours[i + 2], colours[i + 1], colours[i], entries.data()));
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(colours.size() / 3));
  PalInvMapFree(map);
}
BENCHMARK(BM_InvMapNearest)->ArgsProduct({{16, 256}, {0, 1}})->ArgNames({"entries", "coherent"});

void BM_BruteNearest(benchmark::State& state) {
  const int count = int(state.range(0));
  const auto entries = RandomEntries(count);
  const auto colours = Colours(state.range(1));
  for (auto _ : state) {
    for (size_t i = 0; i < colours.size(); i += 3) {
      benchmark::DoNotOptimize(
          Brute(entries.data(), count, colours[i + 2], colours[i + 1], colours[i]));
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(colours.size() / 3));
}
BENCHMARK(BM_BruteNearest)->ArgsProduct({{16, 256}, {0, 1}})->ArgNames({"entries", "coherent"});

// A round mask: rows open in the middle, closed at the sides, with a 3-pixel soft edge.
void BM_CoverageRebuild(benchmark::State& state) {
  constexpr int kSide = 4096;
  ImageHeader* mask = ImgCreate(IMG_MASK8, kSide, kSide, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  for (int y = 0; y < kSide; ++y) {
    uint8_t* row = ImgPixelAddress(mask, 0, y);
    const int half = (y < kSide / 2 ? y : kSide - 1 - y) + 16;
    const int from = kSide / 2 - half, to = kSide / 2 + half;
    for (int x = 0; x < kSide; ++x) {
      row[x] = x < from - 1 || x > to + 1 ? 0 : x < from + 2 || x > to - 2 ? 128 : 255;
    }
  }
  ImgAllocCoverage(mask);
  for (auto _ : state) benchmark::DoNotOptimize(ImgBuildCoverage(mask));
  state.SetItemsProcessed(state.iterations() * kSide);
  ImgFree(mask);
}
BENCHMARK(BM_CoverageRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
