#include "raster/kernels/bit_rows.h"

#include <array>
#include <cstring>

namespace {

// Each byte of bits as eight bytes of 0 or 255, the most significant bit first.
constexpr std::array<std::array<uint8_t, 8>, 256> kExpanded = [] {
  std::array<std::array<uint8_t, 8>, 256> table = {};
  for (int v = 0; v < 256; ++v)
    for (int k = 0; k < 8; ++k) table[size_t(v)][size_t(k)] = (v & (0x80 >> k)) ? 255 : 0;
  return table;
}();

inline uint8_t Mask(int first, int n) {  // n bits from bit `first` of a byte, MSB first
  return uint8_t(uint8_t(0xFF00 >> n) >> first);
}

// Eight source bits from bit position `pos`; the byte after `pos`'s byte is read only when a
// bit before `end` lies in it.
inline uint8_t Fetch8(const uint8_t* src, int64_t pos, int64_t end) {
  const int64_t at = pos >> 3;
  const int shift = int(pos & 7);
  uint32_t v = uint32_t(src[at]) << 8;
  if (shift && ((at + 1) << 3) < end) v |= src[at + 1];
  return uint8_t(v >> (8 - shift));
}

inline void PutBit(uint8_t* row, int64_t pos, bool on) {
  const uint8_t m = uint8_t(0x80 >> (pos & 7));
  if (on)
    row[pos >> 3] |= m;
  else
    row[pos >> 3] &= uint8_t(~m);
}

inline bool GetBit(const uint8_t* row, int64_t pos) { return row[pos >> 3] & (0x80 >> (pos & 7)); }

}  // namespace

int BitsCopyRow(uint8_t* dst, int dstBit, const uint8_t* src, int srcBit, int count) {
  if (count <= 0) return 1;
  int64_t d = dstBit, s = srcBit, n = count;
  const int64_t end = s + n;
  // A first partial destination byte, then whole bytes, then a last partial byte.
  if ((d & 7) || n < 8) {
    const int first = int(d & 7);
    const int k = int(n < 8 - first ? n : 8 - first);
    const uint8_t bits = uint8_t((Fetch8(src, s, end) & Mask(0, k)) >> first);
    const uint8_t m = Mask(first, k);
    dst[d >> 3] = uint8_t((dst[d >> 3] & ~m) | bits);
    d += k;
    s += k;
    n -= k;
  }
  if (!(s & 7) && n >= 8) {
    // Both on a byte boundary: whole bytes at once.
    std::memcpy(dst + (d >> 3), src + (s >> 3), size_t(n >> 3));
    d += n & ~int64_t(7);
    s += n & ~int64_t(7);
    n &= 7;
  }
  for (; n >= 8; d += 8, s += 8, n -= 8) dst[d >> 3] = Fetch8(src, s, end);
  if (n > 0) {
    const uint8_t m = Mask(0, int(n));
    dst[d >> 3] = uint8_t((dst[d >> 3] & ~m) | (Fetch8(src, s, end) & m));
  }
  return 1;
}

void BitsShiftCopy(uint8_t* dst, const uint8_t* src, int srcBit, int count) {
  BitsCopyRow(dst, 0, src, srcBit, count);
}

void BitsFillRange(uint8_t* row, int bit, int count, int set) {
  if (count <= 0) return;
  int64_t d = bit, n = count;
  const uint8_t fill = set ? 0xFF : 0x00;
  if ((d & 7) || n < 8) {
    const int first = int(d & 7);
    const int k = int(n < 8 - first ? n : 8 - first);
    const uint8_t m = Mask(first, k);
    row[d >> 3] = uint8_t((row[d >> 3] & ~m) | (fill & m));
    d += k;
    n -= k;
  }
  for (; n >= 8; d += 8, n -= 8) row[d >> 3] = fill;
  if (n > 0) {
    const uint8_t m = Mask(0, int(n));
    row[d >> 3] = uint8_t((row[d >> 3] & ~m) | (fill & m));
  }
}

void BitsSetWhere(uint8_t* row, int bit, const uint8_t* bytes, int count, int set) {
  for (int i = 0; i < count; ++i) {
    if (bytes[i]) PutBit(row, int64_t(bit) + i, set);
  }
}

void BitsSetWhereBoth(uint8_t* row, int bit, const uint8_t* a, const uint8_t* b, int count,
                      int set) {
  for (int i = 0; i < count; ++i) {
    if (a[i] && b[i]) PutBit(row, int64_t(bit) + i, set);
  }
}

void BitsToBytes(uint8_t* bytes, const uint8_t* bits, int bit, int count) {
  int i = 0;
  // Bit by bit up to a byte boundary of the bits, then a byte of them at a time.
  for (; i < count && ((int64_t(bit) + i) & 7); ++i)
    bytes[i] = GetBit(bits, int64_t(bit) + i) ? 255 : 0;
  for (const uint8_t* from = bits + ((int64_t(bit) + i) >> 3); i + 8 <= count; i += 8, ++from)
    std::memcpy(bytes + i, kExpanded[*from].data(), 8);
  for (; i < count; ++i) bytes[i] = GetBit(bits, int64_t(bit) + i) ? 255 : 0;
}

void BitsFromBytes(uint8_t* bits, int bit, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) PutBit(bits, int64_t(bit) + i, bytes[i] & 0x80);
}

void BitsToRgb(uint8_t* rgb, const uint8_t* bits, int bit, int count) {
  for (int i = 0; i < count; ++i, rgb += 3) {
    const uint8_t v = GetBit(bits, int64_t(bit) + i) ? 255 : 0;
    rgb[0] = rgb[1] = rgb[2] = v;
  }
}

void BitsFromRgb(uint8_t* bits, int bit, const uint8_t* rgb, int count) {
  for (int i = 0; i < count; ++i, rgb += 3) {
    PutBit(bits, int64_t(bit) + i, 3 * rgb[2] + 6 * rgb[1] + rgb[0] >= 1275);
  }
}
