// What the effects' benchmarks share: the 8000 x 8000 photo-like RGB pixels (smooth colour
// fields with fine noise), and two cases run in turns, round by round, with their times and
// ratio.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

inline constexpr int kSide = 8000;

// Smooth colour fields with fine noise, rows bottom up, blue, green, red.
inline std::vector<uint8_t>& Pixels() {
  static std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> p(size_t(kSide) * kSide * 3);
    std::mt19937 rng(5);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        uint8_t* q = &p[(size_t(y) * kSide + x) * 3];
        const uint32_t noise = rng();
        q[0] = uint8_t((x / 32 + (noise & 31)) & 255);
        q[1] = uint8_t((y / 32 + ((noise >> 8) & 31)) & 255);
        q[2] = uint8_t(((x + y) / 64 + ((noise >> 16) & 63)) & 255);
      }
    return p;
  }();
  return pixels;
}

template <class Run>
inline double TimeMs(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One round of `first` and `second`, timed into `a` and `b`, the order swapped each round.
template <class First, class Second>
void OneTurn(First& first, Second& second, std::vector<double>* a, std::vector<double>* b) {
  if (a->size() % 2) {
    a->push_back(TimeMs(first));
    b->push_back(TimeMs(second));
  } else {
    b->push_back(TimeMs(second));
    a->push_back(TimeMs(first));
  }
}

// The median times of the rounds under `names[0]` and `names[1]` and the median of their ratios
// (a / b) under `names[2]`.
inline void CountTurns(benchmark::State& state, const std::vector<double>& a,
                       const std::vector<double>& b, const char* const names[3]) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size(); ++i) ratios.push_back(a[i] / b[i]);
  state.counters[names[0]] = Median(a);
  state.counters[names[1]] = Median(b);
  state.counters[names[2]] = Median(ratios);
}

// Runs `first` and `second` once a round, the order swapped each round, and counts the median
// times under `names[0]` and `names[1]` and the median of the rounds' ratios (first / second)
// under `names[2]`: a host whose speed swings between phases leaves these steadier than
// separate cases do.
template <class First, class Second>
void InTurns(benchmark::State& state, First&& first, Second&& second, const char* const names[3]) {
  std::vector<double> a, b;
  for (auto _ : state) OneTurn(first, second, &a, &b);
  CountTurns(state, a, b, names);
}

// As InTurns, in one iteration of the state: a round first that is not counted, so that both
// begin warm, then rounds until they have taken `spanMs` in all, at least `least` and at most
// `most`, so that a quick pair's median rests on enough rounds that a busy spell of the host
// shifts it little; the rounds counted under "rounds".
template <class First, class Second>
void InTurnsOver(benchmark::State& state, First&& first, Second&& second,
                 const char* const names[3], double spanMs, size_t least = 7, size_t most = 61) {
  std::vector<double> a, b;
  for (auto _ : state) {
    first();
    second();
    double spent = 0;
    while (a.size() < least || (a.size() < most && spent < spanMs)) {
      OneTurn(first, second, &a, &b);
      spent += a.back() + b.back();
    }
  }
  CountTurns(state, a, b, names);
  state.counters["rounds"] = double(a.size());
}
