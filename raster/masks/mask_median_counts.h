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

// For every pixel x below `width`: the 0s and 255s among columns[0][x] .. columns[n - 1][x]
// added to (sign 1) or taken from (sign -1) zeros[x] and fulls[x].
void MaskCountColumns(const uint8_t* const* columns, int32_t n, int32_t width, int32_t sign,
                      int32_t* zeros, int32_t* fulls);
