#include "raster/palettes/std_palettes.h"

namespace {

void SetEntry(uint8_t* entries, int index, int red, int green, int blue) {
  uint8_t* e = entries + 3 * index;
  e[0] = uint8_t(blue);
  e[1] = uint8_t(green);
  e[2] = uint8_t(red);
}

int Square(int v) { return v * v; }

}  // namespace

void PalFillBw(uint8_t* entries) {
  SetEntry(entries, 0, 0, 0, 0);
  SetEntry(entries, 1, 255, 255, 255);
}

void PalFillGray256(uint8_t* entries) {
  for (int i = 0; i < 256; ++i) SetEntry(entries, i, i, i, i);
}

// Bit 0 of the index is red, bit 1 green, bit 2 blue: half intensity below 8, full above it,
// with light grey in the place of the bright black.
void PalFill16(uint8_t* entries) {
  for (int i = 0; i < 16; ++i) {
    const int on = i < 8 ? 128 : 255;
    SetEntry(entries, i, i & 1 ? on : 0, i & 2 ? on : 0, i & 4 ? on : 0);
  }
  SetEntry(entries, 8, 192, 192, 192);
}

void PalFillStd236(uint8_t* entries) {
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) SetEntry(entries, 36 * r + 6 * g + b, 51 * r, 51 * g, 51 * b);
    }
  }
  for (int k = 0; k < 20; ++k) {
    const int level = 255 * k / 19;
    SetEntry(entries, 216 + k, level, level, level);
  }
}

int PalStdIndex(int red, int green, int blue) {
  if (red == green && green == blue) {
    if (red <= 0) return 0;
    if (red >= 255) return 215;
    const int d = 5 * red + 33;
    return d >= 1275 ? 215 : 216 + d / 67;
  }
  auto level = [](int c) {
    c += 25;
    return (c < 0 ? 0 : c > 255 ? 255 : c) / 51;
  };
  return 36 * level(red) + 6 * level(green) + level(blue);
}

int PalStdIndexToGray(int index) {
  if (index > 215) return (index - 216) * 255 / 19;
  const int r = 51 * (index / 36);
  const int g = 51 * (index % 36 / 6);
  const int b = 51 * (index % 6);
  return (b + 3 * r + 6 * g) * 3277 / 32768;
}

int PalIndex16(int red, int green, int blue) {
  int threshold = 85;
  int index = 0;
  if (red > 170 || green > 170 || blue > 170) {
    threshold = 170;
    index = 0x88;
  }
  if (red > threshold) index |= 0x11;
  if (green > threshold) index |= 0x22;
  if (blue > threshold) index |= 0x44;
  return index;
}

int32_t* PalSquaresTable(int32_t* table) {
  for (int i = -255; i <= 255; ++i) table[i + 255] = i * i;
  return table + 255;
}

namespace {

// The shared rule: the nearer of the half-intensity corner and the full-intensity corner (the
// latter with bit 8 set, its all-clear corner measured as black), unless light grey is strictly
// nearer still. `sq` gives the square of a difference.
template <class Sq>
int Nearest16(Sq sq, int red, int green, int blue) {
  int dark = 0, bright = 8;
  const int dr = red >= 64 ? (dark |= 1, 128) : 0;
  const int dg = green >= 64 ? (dark |= 2, 128) : 0;
  const int db = blue >= 64 ? (dark |= 4, 128) : 0;
  const int br = red >= 128 ? (bright |= 1, 255) : 0;
  const int bg = green >= 128 ? (bright |= 2, 255) : 0;
  const int bb = blue >= 128 ? (bright |= 4, 255) : 0;
  const int d = sq(red - dr) + sq(green - dg) + sq(blue - db);
  const int g = sq(red - br) + sq(green - bg) + sq(blue - bb);
  const int m = sq(red - 192) + sq(green - 192) + sq(blue - 192);
  if (g < d) return m < g ? 8 : bright;
  return m < d ? 8 : dark;
}

}  // namespace

int PalNearestByTable(const int32_t* squares, int red, int green, int blue) {
  return Nearest16([squares](int v) { return int(squares[v]); }, red, green, blue);
}

int PalNearest16(int red, int green, int blue) { return Nearest16(Square, red, green, blue); }
