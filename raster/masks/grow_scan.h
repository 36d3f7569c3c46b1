// Whole-run scans of region growing: where a run of passing pixels ends or starts, tested many
// pixels at a time when the tolerance tables of a three-byte or one-byte image are plain byte
// ranges, and where a run of equal bits ends in a 1-bit row.
#pragma once
#include <cstdint>

struct GrowTables;

// The bytes of a passing pixel lie in lo .. hi, byte by byte (three-byte pixels have the ranges
// repeated over 48 bytes, one-byte pixels over 16).
struct GrowRanges {
  int32_t bytes;  // 3 or 1 bytes a pixel
  uint8_t lo[48];
  uint8_t hi[48];
};

// The ranges of RGB, Lab, grey and mask tables: 1, or 0 when a table of the kind is not one
// range of accepted bytes (an 8-bit palette's index table, say) or accepts no byte.
int ImgGrowRangesOf(const GrowTables* tables, GrowRanges* ranges);

// Pixels x .. last of a row (pixel 0 at the row's start): the first that fails, or last + 1.
int32_t ImgGrowPassEnd(const GrowRanges* ranges, const uint8_t* row, int32_t x, int32_t last);

// The first that passes, or last + 1.
int32_t ImgGrowFailEnd(const GrowRanges* ranges, const uint8_t* row, int32_t x, int32_t last);

// From x down to first: the first pixel of the run of passing pixels that ends at x, or x + 1
// when x fails.
int32_t ImgGrowPassStart(const GrowRanges* ranges, const uint8_t* row, int32_t x, int32_t first);

// In a 1-bit row (most significant bit first): the first pixel from x to last whose bit is
// `bit`, or last + 1. No byte past the one holding pixel last is read.
int32_t ImgGrowFindBit(const uint8_t* row, int32_t x, int32_t last, int bit);

// The last pixel from x down to first whose bit is `bit`, or first - 1.
int32_t ImgGrowFindBitLeft(const uint8_t* row, int32_t x, int32_t first, int bit);
