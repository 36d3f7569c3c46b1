// Runs of 1-bit pixels (most significant bit first): filling from any pixel of a row, inverting,
// and copying with inversion. Bits outside the run never change, and no byte past the run's last
// bit is read or written.
#pragma once
#include <cstdint>

// Sets (`set` non-zero) or clears the n bits of `row` from pixel x on; x and n are not negative.
void ImgBitRowFill(uint8_t* row, int32_t x, int32_t n, int32_t set);

// Inverts `count` bits from bit `bit` of `row`.
void BitsInvertRange(uint8_t* row, int bit, int count);

// Copies `count` bits from bit `srcBit` of the source to bit `dstBit` of the destination, each
// inverted.
void BitsCopyInvert(uint8_t* dst, int dstBit, const uint8_t* src, int srcBit, int count);
