// The picture of the transform benchmarks: 8000 x 6000 B, G, R pixels of noise, the same bytes
// for every run, made once.
#pragma once
#include <cstdint>
#include <vector>

inline constexpr int32_t kNoiseWidth = 8000, kNoiseHeight = 6000;

inline const std::vector<uint8_t>& NoisePixels() {
  static const std::vector<uint8_t> pixels = [] {
    std::vector<uint8_t> out(size_t(kNoiseWidth) * kNoiseHeight * 3);
    uint32_t seed = 12345;
    for (size_t i = 0; i < out.size(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      out[i] = uint8_t(seed >> 24);
    }
    return out;
  }();
  return pixels;
}
