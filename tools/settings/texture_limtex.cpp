// The built-in texture generators: integer value noise, marble bands and a two-colour map, each
// the same for the same values on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/base/dib.h"
#include "tools/settings/texture_modules.h"

namespace {

// A view into the caller's block, valid only as long as that block. Rows lie rowBytes apart, which
// includes the padding of a bitmap row, so it can exceed width * 3.
struct Rows {
  uint8_t* bits;
  int width, height;
  size_t rowBytes;
  uint8_t* Row(int y) const { return bits + rowBytes * size_t(y); }
};

// Fills `rows` only for a 24-bit bitmap that DibCheckPacked accepts within its block's size. The
// generators rely on this: they write three bytes per pixel and check nothing further.
bool Open(void* dib, Rows* rows) {
  DibLayout layout;
  if (!dib || !DibCheckPacked(dib, MemSize(dib), DIB_RGB_COLORS, &layout) || layout.bits != 24)
    return false;
  *rows = {static_cast<uint8_t*>(dib) + layout.headerBytes + layout.colorBytes, layout.width,
           layout.height, layout.rowBytes};
  return true;
}

// Mixes seed and lattice point without stored state, so a point gets the same value in whatever
// order it is asked for. The mask keeps the result in 0..65535.
uint32_t Hash(uint32_t seed, int32_t x, int32_t y) {
  uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h & 0xFFFF;
}

// Smoothly interpolated lattice values, 0..65535, cells of `cell` pixels.
uint32_t Lattice(uint32_t seed, int x, int y, int cell) {
  const int cx = x / cell, cy = y / cell;
  const int64_t fx = int64_t(x % cell) * 65536 / cell, fy = int64_t(y % cell) * 65536 / cell;
  // The curve 3t² - 2t³ with 65536 standing for 1: t = 32768 gives 16384 * 131072 / 65536 = 32768.
  // Its flat ends keep cell borders from showing as creases.
  auto smooth = [](int64_t t) { return t * t / 65536 * (3 * 65536 - 2 * t) / 65536; };
  const int64_t sx = smooth(fx), sy = smooth(fy);
  const int64_t top = Hash(seed, cx, cy) * (65536 - sx) + Hash(seed, cx + 1, cy) * sx;
  const int64_t bottom = Hash(seed, cx, cy + 1) * (65536 - sx) + Hash(seed, cx + 1, cy + 1) * sx;
  return uint32_t((top / 65536 * (65536 - sy) + bottom / 65536 * sy) / 65536);
}

bool Noise(const Rows& rows, const int32_t* v) {
  const uint32_t seed = uint32_t(v[0]);
  const int scale = std::clamp(v[1], 1, 100);
  const int octaves = std::clamp(v[2], 1, 8);
  // Lattice divides by the cell size, so it stays at least 1. Width 200 at scale 50 starts with
  // cells of 100, then 50, 25, weighted 128, 64, 32.
  const int largest = std::max(1, rows.width * scale / 100);
  for (int y = 0; y < rows.height; ++y) {
    uint8_t* row = rows.Row(y);
    for (int x = 0; x < rows.width; ++x) {
      uint64_t sum = 0, weight = 0;
      int cell = largest;
      for (int o = 0, w = 1 << 7; o < octaves; ++o, w >>= 1, cell = std::max(1, cell / 2)) {
        sum += uint64_t(Lattice(seed + uint32_t(o), x, y, cell)) * uint64_t(std::max(w, 1));
        weight += uint64_t(std::max(w, 1));
      }
      const uint8_t grey = uint8_t(sum / weight >> 8);
      std::memset(row + x * 3, grey, 3);
    }
  }
  return true;
}

bool Marble(const Rows& rows, const int32_t* v) {
  const int frequency = std::clamp(v[0], 0, 100);
  const int turbulence = std::clamp(v[1], 0, 1000);
  for (int y = 0; y < rows.height; ++y) {
    uint8_t* row = rows.Row(y);
    for (int x = 0; x < rows.width; ++x) {
      const double along = double(x) / rows.width * frequency;
      // The blue byte already in the pixel shifts the phase, so a grey bitmap must come first.
      // Turbulence 100 over grey 255 moves the bands by one whole period.
      const double phase = (along + turbulence / 100.0 * row[x * 3] / 255.0) * 2 * M_PI;
      const uint8_t grey = uint8_t(std::lround(127.5 + 127.5 * std::sin(phase)));
      std::memset(row + x * 3, grey, 3);
    }
  }
  return true;
}

bool Map(const Rows& rows, const int32_t* v) {
  int from[3], to[3];
  for (int c = 0; c < 3; ++c) {
    from[c] = std::clamp(v[c], 0, 100) * 255 / 100;
    to[c] = std::clamp(v[3 + c], 0, 100) * 255 / 100;
  }
  for (int y = 0; y < rows.height; ++y) {
    uint8_t* row = rows.Row(y);
    for (int x = 0; x < rows.width; ++x) {
      // Taken before the loop below overwrites the byte it comes from.
      const int grey = row[x * 3];
      // Bitmap pixels are blue, green, red.
      for (int c = 0; c < 3; ++c)
        row[x * 3 + 2 - c] = uint8_t(from[c] + (to[c] - from[c]) * grey / 255);
    }
  }
  return true;
}

}  // namespace

int LimtexTextureProc(void** dib, int32_t* block) {
  Rows rows;
  if (!dib || !block || !Open(*dib, &rows)) return 0;
  // The operations edit the pixels in place and leave *dib pointing at the same block; an unknown
  // number answers 0 with the bitmap untouched.
  switch (block[0]) {
    case 1: return Noise(rows, block + 1);
    case 2: return Marble(rows, block + 1);
    case 3: return Map(rows, block + 1);
    default: return 0;
  }
}
