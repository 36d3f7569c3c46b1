// Rows of 1-bit pixels: copying, filling and setting bits from any bit position, and the
// conversions between bit rows and byte, grey and RGB rows. Bits are most significant first and
// 1 is white; a bit offset counts from the most significant bit of the row's first byte. Bits
// outside the ones named are never changed, and no byte past the last bit is read or written.
#pragma once
#include <cstdint>

// Copies `count` bits from `srcBit` of the source into the destination from its first bit.
void BitsShiftCopy(uint8_t* dst, const uint8_t* src, int srcBit, int count);

// Copies `count` bits from `srcBit` of the source to `dstBit` of the destination; always 1.
int BitsCopyRow(uint8_t* dst, int dstBit, const uint8_t* src, int srcBit, int count);

// Sets (`set` non-zero) or clears `count` bits from `bit`.
void BitsFillRange(uint8_t* row, int bit, int count, int set);

// Sets or clears each of `count` bits from `bit` whose byte is non-zero (in both rows for the
// second form); the other bits stay.
void BitsSetWhere(uint8_t* row, int bit, const uint8_t* bytes, int count, int set);
void BitsSetWhereBoth(uint8_t* row, int bit, const uint8_t* a, const uint8_t* b, int count,
                      int set);

// 0 or 255 per bit.
void BitsToBytes(uint8_t* bytes, const uint8_t* bits, int bit, int count);

// A bit is set when its byte's top bit is set.
void BitsFromBytes(uint8_t* bits, int bit, const uint8_t* bytes, int count);

// Black or white pixels, stored blue, green, red.
void BitsToRgb(uint8_t* rgb, const uint8_t* bits, int bit, int count);

// A bit is set (white) when 3R + 6G + B of its pixel (stored B, G, R) reaches 1275.
void BitsFromRgb(uint8_t* bits, int bit, const uint8_t* rgb, int count);
