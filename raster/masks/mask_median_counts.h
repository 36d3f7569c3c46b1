// Counts of the levels 0 and 255 in the disc around every pixel of a row, kept from row to row
// by the disc's columns: a pixel whose disc holds more than half its values at 0 (or 255) has
// that median, whatever the other values. Rows are padded rows of the disc median: the byte
// under pixel x and disc column c is row[x + c].
#pragma once
#include <cstdint>

// For every pixel x below `width`: the 0s and 255s among row[x + lo] .. row[x + hi] added to
// zeros[x] and fulls[x].
void MaskCountRowSpan(const uint8_t* row, int32_t lo, int32_t hi, int32_t width, int32_t* zeros,
                      int32_t* fulls);

// Bytes of the bits kept for the counts of a padded row of `length` bytes.
int64_t MaskCountBitsBytes(int32_t length);

// The bits of a padded row of `length` bytes, readable for 64 bytes past its end, into `bits`
// (MaskCountBitsBytes bytes): where its bytes are 0 and where they are 255, bit-packed.
void MaskCountBits(const uint8_t* row, int32_t length, uint8_t* bits);

// The counts of the next row of discs: for every pixel x below `width`, the 0s and 255s among
// bottoms[c][x + c] added to zeros[x] and fulls[x] and those among tops[c][x + c] taken, for
// the n disc columns c. Every row is a padded row of `length` bytes whose bits (MaskCountBits)
// lie `bitsAt` bytes after its start. `scratch` holds 4n references.
void MaskCountChange(const uint8_t* const* tops, const uint8_t* const* bottoms, int32_t n,
                     int64_t bitsAt, int32_t length, int32_t width, const uint8_t** scratch,
                     int32_t* zeros, int32_t* fulls);

// From pixel x on, each pixel whose disc holds more than `half` of its values at 0 (or at 255)
// given that level in `out`, up to the first pixel that holds neither: answers it, or `width`.
int32_t MaskCountDecide(const int32_t* zeros, const int32_t* fulls, int32_t half, int32_t x,
                        int32_t width, uint8_t* out);

// The instruction sets the counts use, from the widest the processor has down to plain code;
// tests lower it to compare them.
enum : int { MASK_COUNT_PLAIN = 0, MASK_COUNT_AVX2 = 1, MASK_COUNT_LOGIC = 2 };
// Uses at most `level` (held to what the processor has) and answers the level used before.
int MaskCountLimit(int level);
