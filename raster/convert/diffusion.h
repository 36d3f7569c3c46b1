// The pieces the diffusion rows and the whole-rect diffusion share: pixel readers that give a
// pixel's channel values or grey level, and the state of one row's diffusion over an error line.
#pragma once
#include <cstdint>

#include "raster/kernels/pal_nearest.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

struct PalInvMap;

// Pixel readers: the channel values of pixel x of a row, blue, green, red (or one grey).
struct RgbIn {
  static constexpr int kChannels = 3;
  void Read(const uint8_t* row, int32_t x, int32_t v[3]) const {
    for (int k = 0; k < 3; ++k) v[k] = row[3 * x + k];
  }
};

struct IndexIn {
  static constexpr int kChannels = 3;
  const PaletteRec* palette;
  void Read(const uint8_t* row, int32_t x, int32_t v[3]) const {
    const uint8_t* e = KrnPalEntry(palette, row[x]);
    for (int k = 0; k < 3; ++k) v[k] = e[k];
  }
};

// A grey level, one channel or the same in all three.
template <int C>
struct GrayIn {
  static constexpr int kChannels = C;
  void Read(const uint8_t* row, int32_t x, int32_t v[C]) const {
    for (int k = 0; k < C; ++k) v[k] = row[x];
  }
};

// Grey levels for the 1-bit rows.
inline int32_t Luminance(const uint8_t* bgr) { return (bgr[0] + 6 * bgr[1] + 3 * bgr[2]) / 10; }

struct RgbLevel {
  int32_t operator()(const uint8_t* row, int32_t x) const { return Luminance(row + 3 * x); }
};

struct IndexLevel {
  uint8_t levels[256];
  explicit IndexLevel(const PaletteRec* palette) {
    for (int i = 0; i < 256; ++i) {
      levels[i] = uint8_t(Luminance(KrnPalEntry(palette, uint32_t(i))));
    }
  }
  int32_t operator()(const uint8_t* row, int32_t x) const { return levels[row[x]]; }
};

struct GrayLevel {
  int32_t operator()(const uint8_t* row, int32_t x) const { return row[x]; }
};

// One row's diffusion state over an error line: `line` is the entry of the row's first pixel;
// the entries just before it and after the last pixel are read as they are and never written.
// Errors of this row replace those of the row before one pixel behind the cursor, once read.
struct Diffusion {
  int16_t* line;
  int32_t carried;  // this row's error of the pixel before
  int32_t x;

  int32_t Value(int32_t v) {
    const int32_t sum = 16 * v + 7 * carried + line[x - 1] + 5 * line[x] + 3 * line[x + 1];
    if (x > 0) line[x - 1] = int16_t(carried);
    return sum / 16;
  }
  void End() {
    if (x > 0) line[x - 1] = int16_t(carried);
  }
};

// The 1-bit quantiser: a value of 128 or more sets the bit and leaves value - 255.
inline bool Quantise(Diffusion& d, int32_t v) {
  const int32_t value = d.Value(v);
  const bool set = value >= 128;
  d.carried = set ? value - 255 : value;
  ++d.x;
  return set;
}

// The destination palette's inverse colour map, attached when it has none (it stays); null when
// none can be made.
inline PalInvMap* TargetMap(PaletteRec* palette) { return PalAttachLookup(palette); }
