// Helpers for the kernel tests: calling a table entry, random rows, coverage references, the
// channel codes' check and both table sets in turn.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "raster/kernels/cpu.h"
#include "raster/kernels/merge_tables.h"

using Bytes = std::vector<uint8_t>;

inline void CallKernel(const MergeTable& table, int code, int variant, uint8_t* dst,
                       const uint8_t* src, uint32_t count, const KernelCoverage& cov,
                       const MergeArgs& args = {}) {
  table[code].entry[variant](&args, count, dst, src, &cov);
}

// Bit `pos` of a row of 1-bit pixels, most significant bit first.
inline bool GetBit(const Bytes& row, int64_t pos) { return row[pos >> 3] & (0x80 >> (pos & 7)); }
inline void PutBit(Bytes& row, int64_t pos, bool on) {
  const uint8_t m = uint8_t(0x80 >> (pos & 7));
  row[pos >> 3] = uint8_t(on ? row[pos >> 3] | m : row[pos >> 3] & ~m);
}

inline Bytes RandomBytes(std::mt19937& rng, size_t n) {
  Bytes b(n);
  for (auto& v : b) v = uint8_t(rng());
  return b;
}

// Coverage rows that favour the ends of the range, where the rounding rules show.
inline Bytes RandomCoverage(std::mt19937& rng, size_t n) {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 253, 254, 255};
  Bytes b(n);
  for (auto& v : b) v = rng() % 3 == 0 ? kEdges[rng() % 8] : uint8_t(rng());
  return b;
}

// A coverage row with each value repeated for the `copies` bytes of its pixel.
inline Bytes SpreadCoverage(const Bytes& row, int copies) {
  Bytes out(row.size() * copies);
  for (size_t i = 0; i < out.size(); ++i) out[i] = row[i / copies];
  return out;
}

// The coverage value a variant gives pixel i, computed in floating point.
inline uint32_t ReferenceCoverage(int variant, const KernelCoverage& cov, size_t i) {
  double k = cov.constant;
  switch (variant) {
    case COV_NONE: return 255;
    case COV_CONST: return cov.constant;
    case COV_ROW: return cov.row0[i];
    case COV_TWO_ROWS: return uint32_t(std::lround(cov.row0[i] * double(cov.row1[i]) / 255.0));
    case COV_ROW_CONST: return uint32_t(std::lround(k * cov.row0[i] / 255.0));
    default: return uint32_t(std::lround(k * cov.row0[i] * cov.row1[i] / 65025.0));
  }
}

// Under each channel code and variant, runs of `n` random pixels of `pixelBytes` bytes change
// only the code's byte, which takes the source's at full coverage.
inline void ExpectChannelCodesChangeOneByte(const MergeTable& table, int pixelBytes,
                                            uint32_t seed, uint32_t n, uint8_t constant) {
  std::mt19937 rng(seed);
  Bytes r0 = RandomCoverage(rng, n), r1 = RandomCoverage(rng, n);
  const uint32_t bytes = uint32_t(pixelBytes) * n;
  for (int channel = 0; channel < pixelBytes; ++channel) {
    for (int v = 0; v < COV_VARIANTS; ++v) {
      Bytes d = RandomBytes(rng, bytes), s = RandomBytes(rng, bytes), before = d;
      CallKernel(table, MERGE_CHANNEL_0 + channel, v, d.data(), s.data(), n,
                 {r0.data(), r1.data(), constant});
      for (uint32_t i = 0; i < bytes; ++i) {
        if (int(i % pixelBytes) != channel) {
          ASSERT_EQ(d[i], before[i]) << channel << " " << v;
        } else if (v == COV_NONE) {
          ASSERT_EQ(d[i], s[i]) << channel;
        }
      }
    }
  }
}

// Calls check(exact) with the processor classified to select the first table set (exact 0),
// then the exact set (1), and restores the classification.
template <class Check>
void ForEachTableSet(Check check) {
  const int32_t savedClass = g_cpuClass;
  const uint32_t savedFeatures = g_cpuFeatures;
  for (int exact = 0; exact < 2; ++exact) {
    g_cpuClass = exact ? 686 : 586;
    g_cpuFeatures = CPU_FEATURE_MASK;
    check(exact);
  }
  g_cpuClass = savedClass;
  g_cpuFeatures = savedFeatures;
}

// The codes that have kernels in a table.
inline std::vector<int> CodesOf(const MergeTable& table) {
  std::vector<int> codes;
  for (int c = 0; c < MERGE_CODES; ++c) {
    if (table[c].entry[COV_NONE]) codes.push_back(c);
  }
  return codes;
}
