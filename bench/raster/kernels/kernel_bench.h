// What the merge and paint kernel benchmarks share: seeded random bytes, the pixel-rate counter,
// and one benchmark for every kernel of a set of kernel tables, named by format, merge code and
// coverage variant, on runs of 256 and 4096 pixels.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/kernels/merge_codes.h"
#include "raster/kernels/merge_kernel.h"

inline std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> b(n);
  for (auto& v : b) v = uint8_t(rng());
  return b;
}

// Mpixel/s for `pixels` pixels an iteration.
inline void SetPixelRate(benchmark::State& state, double pixels) {
  state.counters["Mpixel/s"] =
      benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The kernel table of one pixel format.
template <class Table>
struct KernelFormat {
  const char* name;
  const Table* table;
  int pixelBytes;   // 0 for 1-bit pixels
  bool normalOnly;  // the first table set, measured for MERGE_NORMAL beside the exact set
};

// Registers prefix/format/code/variant as run(state, format, code, variant) for every kernel of
// the formats' tables.
template <class Table, size_t N>
void RegisterKernelRuns(const char* prefix, const KernelFormat<Table> (&formats)[N],
                        void (*run)(benchmark::State&, const KernelFormat<Table>&, int, int)) {
  static const char* const kCodeNames[MERGE_CODES] = {
      "NORMAL", "AND", "OR", "XOR", "AND_NOT", "INVERT", "INVERTED_SOURCE", "ADD", "SUBTRACT",
      "MULTIPLY", "DIVIDE", "IF_LIGHTER", "IF_DARKER", "TEXTURIZE", "LIGHTEN", "HUE",
      "SATURATION", "LIGHTNESS", "CHANNEL_0", "CHANNEL_1", "CHANNEL_2", "CHANNEL_3",
      "DIFFERENCE", "SUBTRACT_RAW", "MULTIPLY_INVERSE"};
  static const char* const kVariantNames[COV_VARIANTS] = {
      "COV_NONE", "COV_ROW", "COV_CONST", "COV_TWO_ROWS", "COV_ROW_CONST", "COV_TWO_ROWS_CONST"};
  for (const KernelFormat<Table>& format : formats) {
    for (int code = 0; code < MERGE_CODES; ++code) {
      if (format.normalOnly && code != MERGE_NORMAL) continue;
      for (int v = 0; v < COV_VARIANTS; ++v) {
        if (!(*format.table)[code].entry[v]) continue;
        const std::string name = std::string(prefix) + "/" + format.name + "/" +
                                 kCodeNames[code] + "/" + kVariantNames[v];
        benchmark::RegisterBenchmark(name.c_str(), run, format, code, v)->Arg(256)->Arg(4096);
      }
    }
  }
}
