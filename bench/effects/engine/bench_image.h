// The image the effects engine's benchmarks run on, made once a program: 8000 x 8000 RGB
// pixels of smooth colour fields with fine noise (rows bottom up, blue, green, red) for the
// peers, and the same pixels as a source in tiles under the tile cache with a destination of
// its size for ours. The images live as long as the program.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "raster/image.h"
#include "raster/transfer.h"

inline constexpr int kSide = 8000;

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

struct Images {
  ImageHeader* src = nullptr;
  ImageHeader* dst = nullptr;
};

// Needs the tile cache started.
inline Images& Ours() {
  static Images images = [] {
    Images made;
    made.src = ImgCreate(IMG_RGB24, kSide, kSide, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    made.dst = ImgCreate(IMG_RGB24, kSide, kSide, 72, 72, IMG_STORE_TILES, nullptr, nullptr);
    ImgWriteRect(made.src, 0, 0, kSide, kSide, kSide * 3, Pixels().data(), 0xC0000);
    return made;
  }();
  return images;
}
