// A seeded photo-like picture for the benchmarks: smooth fields, soft discs and fine noise, the
// same bytes in every run, so that peers and our code work on the same pixels.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// A seeded picture with smooth fields, soft discs and fine noise, rows bottom up, blue, green,
// red.
inline std::vector<uint8_t> PhotoLike(int width, int height, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  struct Wave {
    double fx, fy, phase, amplitude;
  };
  Wave waves[3][3];
  for (auto& channel : waves) {
    for (Wave& w : channel) {
      w = {unit(rng) * 6.0 / width, unit(rng) * 6.0 / height, unit(rng) * 6.28,
           40 + 40 * unit(rng)};
    }
  }
  struct Disc {
    double x, y, r;
    int colour[3];
  };
  std::vector<Disc> discs(24);
  for (Disc& d : discs) {
    d = {unit(rng) * width,
         unit(rng) * height,
         (0.02 + 0.1 * unit(rng)) * height,
         {int(rng() % 256), int(rng() % 256), int(rng() % 256)}};
  }
  std::vector<uint8_t> image(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.data() + size_t(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      const int noise = int(rng() % 13) - 6;
      for (int k = 0; k < 3; ++k) {
        double v = 128;
        for (const Wave& w : waves[k]) {
          v += w.amplitude * std::sin(6.28 * (w.fx * x + w.fy * y) + w.phase);
        }
        row[3 * x + k] = uint8_t(std::clamp(int(v) + noise, 0, 255));
      }
    }
  }
  for (const Disc& d : discs) {
    const int x0 = std::max(0, int(d.x - d.r)), x1 = std::min(width - 1, int(d.x + d.r));
    const int y0 = std::max(0, int(d.y - d.r)), y1 = std::min(height - 1, int(d.y + d.r));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double t = std::hypot(x - d.x, y - d.y) / d.r;
        if (t >= 1) continue;
        uint8_t* p = image.data() + (size_t(y) * width + x) * 3;
        const double a = 0.85 * (1 - t * t);
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(p[k] * (1 - a) + d.colour[k] * a);
      }
    }
  }
  return image;
}

