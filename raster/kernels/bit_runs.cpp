#include "raster/kernels/bit_runs.h"

#include "raster/kernels/bit_rows.h"

void ImgBitRowFill(uint8_t* row, int32_t x, int32_t n, int32_t set) {
  BitsFillRange(row + (x >> 3), x & 7, n, set);
}

void BitsInvertRange(uint8_t* row, int bit, int count) {
  if (count <= 0) return;
  uint8_t* p = row + (bit >> 3);
  const int first = bit & 7;
  int64_t n = count;
  // The rest of the first byte, or only the run's part of it; then whole bytes; then the top
  // bits of the last byte.
  if (first != 0) {
    const int k = n < 8 - first ? int(n) : 8 - first;
    *p++ ^= uint8_t(uint8_t(0xFF00 >> k) >> first);
    n -= k;
  }
  for (; n >= 8; n -= 8, ++p) *p = uint8_t(~*p);
  if (n > 0) *p ^= uint8_t(0xFF00 >> n);
}

void BitsCopyInvert(uint8_t* dst, int dstBit, const uint8_t* src, int srcBit, int count) {
  BitsCopyRow(dst, dstBit, src, srcBit, count);
  BitsInvertRange(dst, dstBit, count);
}
