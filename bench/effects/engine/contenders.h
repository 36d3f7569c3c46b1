// The contenders of a benchmark row, run in turns: each once a round, ours first, the order
// rotated each round, with the median time of each and the median of the rounds' ratios of ours
// to each peer as the row's counters; and the thread count of ours and of every linked peer.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "raster/workers.h"

// The peers' headers come before this one, after the program's own.

// One contender of a row: what readies a round (outside the time) and the run itself, which
// answers false when it fails.
struct Contender {
  std::string name;
  std::function<void()> ready;
  std::function<bool()> run;
};

// The run's time, or -1 when it fails.
inline double Milliseconds(const std::function<bool()>& run) {
  const auto start = std::chrono::steady_clock::now();
  if (!run()) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

inline void SetThreads(int threads) {
  ImgWorkersSetCount(threads);
#if LIMNER_PEER_OPENCV
  cv::setNumThreads(threads);
#endif
#if LIMNER_PEER_VIPS
  vips_concurrency_set(threads);
#endif
#if LIMNER_PEER_MAGICK
  SetMagickResourceLimit(ThreadResource, MagickSizeType(threads));
#endif
}

// Runs every contender once a round, the first one ours, in an order rotated each round.
inline void InTurns(benchmark::State& state, std::vector<Contender> contenders) {
  SetThreads(int(state.range(0)));
  const size_t n = contenders.size();
  std::vector<std::vector<double>> times(n);
  size_t round = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < n; ++k) {
      Contender& c = contenders[(k + round) % n];
      if (c.ready) c.ready();
      const double ms = Milliseconds(c.run);
      if (ms < 0) {
        state.SkipWithError((c.name + " failed").c_str());
        return;
      }
      times[(k + round) % n].push_back(ms);
    }
    ++round;
  }
  for (size_t i = 0; i < n; ++i) {
    state.counters[contenders[i].name + "_ms"] = MedianOf(times[i]);
    if (i == 0) continue;
    std::vector<double> ratios;
    for (size_t r = 0; r < times[0].size(); ++r) ratios.push_back(times[0][r] / times[i][r]);
    state.counters["ours/" + contenders[i].name] = MedianOf(ratios);
  }
}
