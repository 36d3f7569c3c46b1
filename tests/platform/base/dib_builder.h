// Packed DIBs for the tests of the code that reads them: a header, the bit-field masks or the
// colour table, zeroed rows.
#pragma once
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/dib.h"

struct PackedDib {
  std::vector<uint8_t> bytes;
  size_t bitsAt = 0;
  size_t rowBytes = 0;
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(bytes.data()); }
  uint8_t* Bits() { return bytes.data() + bitsAt; }
  // Row `stored` as the bytes hold it (the bottom row first for a positive height).
  uint8_t* Row(int stored) { return Bits() + static_cast<size_t>(stored) * rowBytes; }
};

// Colour-table entries are 0x00RRGGBB; the header states their count unless the table is the
// depth's full one.
inline PackedDib MakePackedDib(int width, int height, int bits,
                               const std::vector<uint32_t>& table = {},
                               DWORD compression = BI_RGB,
                               const std::vector<uint32_t>& masks = {}) {
  PackedDib d;
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = compression;
  const bool full = bits <= 8 && table.size() == (size_t{1} << bits);
  h.biClrUsed = full ? 0 : static_cast<DWORD>(table.size());
  d.bytes.resize(sizeof h);
  std::memcpy(d.bytes.data(), &h, sizeof h);
  for (uint32_t m : masks) {
    d.bytes.resize(d.bytes.size() + 4);
    LePutU32(d.bytes.data() + d.bytes.size() - 4, m);
  }
  for (uint32_t c : table) {
    const uint8_t q[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
    d.bytes.insert(d.bytes.end(), q, q + 4);
  }
  d.bitsAt = d.bytes.size();
  d.rowBytes = static_cast<size_t>((width * bits + 31) / 32 * 4);
  d.bytes.resize(d.bitsAt + d.rowBytes * static_cast<size_t>(std::abs(height)), 0);
  return d;
}
