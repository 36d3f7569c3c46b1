// The file benchmarks' rows: each registered by name, timed in milliseconds of wall time, three
// iterations.
#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>

inline benchmark::internal::Benchmark* Register(const std::string& name,
                                                std::function<void(benchmark::State&)> run) {
  return benchmark::RegisterBenchmark(name.c_str(), std::move(run))
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
}
