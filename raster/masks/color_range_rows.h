// Row kernels of the colour-range masks: the box test of three- and four-byte pixels and the
// mapping of one-byte pixels through a level table, each 32 pixels a step where the processor
// has 256-bit vectors (only pixels inside a soft range read a table), and the rows of pixels
// that are converted to hue, saturation and brightness: RGB pixels 32 a step with such vectors,
// the others through a cache of colours a worker.
// Every path writes the bytes the plain one does. The row records are the caller's, freed by
// their own calls.
#pragma once
#include <cstdint>

#include "raster/masks/color_range_tables.h"
#include "raster/workers.h"

// Levels of instruction sets the rows use; tests lower it to compare the paths.
enum : int { RANGE_ROWS_PLAIN = 0, RANGE_ROWS_AVX2 = 1 };
// Uses at most `level` (held to what the processor has); answers the level used before.
int ImgColorRangeRowsLimit(int level);

// The box test of one scan's ranges on pixels of `bytes` bytes (3: RGB or Lab, component j the
// pixel byte 2 - j; 4: CMYK, component j the byte j).
struct ColorRangeBoxRows {
  const ColorRangeScan* scan;
  int32_t bytes;
  uint8_t* limits;  // per range: the vectors of its byte limits, then its hard flag
};
int ImgColorRangeBoxRowsMake(ColorRangeBoxRows* rows, const ColorRangeScan* scan, int32_t bytes);
void ImgColorRangeBoxRowsFree(ColorRangeBoxRows* rows);
// `count` levels into mask from the pixels at src.
void ImgColorRangeBoxRow(const ColorRangeBoxRows* rows, uint8_t* mask, const uint8_t* src,
                         int32_t count);

// One-byte pixels mapped through a 256-entry level table whose entries other than `start` form
// a few runs of indices.
struct ColorRangeByteRows {
  const uint8_t* table;
  uint8_t start;
  bool lookup;  // too many runs: every pixel is looked up
  int32_t runs;
  uint8_t first[8];  // each run's indices first .. first + span
  uint8_t span[8];
  int16_t value[8];  // the run's one level, or -1 when its levels differ
  // Long rows of one run are stored past the caches. One thread gains by it, its line fills
  // left to the reads; several share the caches, which then hold part of the mask.
  bool stream;
};
void ImgColorRangeByteRowsMake(ColorRangeByteRows* rows, const uint8_t* table, uint8_t start);
void ImgColorRangeByteRow(const ColorRangeByteRows* rows, uint8_t* mask, const uint8_t* src,
                          int32_t count);

// Pixels of type 1, 3 or 11 as hue, saturation and brightness (the colour engine's conversion)
// and their level, from the kind's level table (kinds 2 to 4: by hue, saturation or brightness)
// or without a table from the ranges. Three-byte pixels go through a cache a worker slot where
// they are not converted 32 a step.
struct ColorRangeHsbRows {
  const ColorRangeScan* scan;
  int32_t type;
  const uint8_t* table;
  uint8_t* corners;  // kind 5 on RGB pixels: the ranges' falloff tables a fixed stride apart
  uint8_t* cache[IMG_WORKERS_MAX];
};
void ImgColorRangeHsbRowsMake(ColorRangeHsbRows* rows, const ColorRangeScan* scan, int32_t type,
                              const uint8_t* table);
void ImgColorRangeHsbRowsFree(ColorRangeHsbRows* rows);
// 1, or 0 when the worker's cache cannot be made.
int ImgColorRangeHsbRow(ColorRangeHsbRows* rows, uint8_t* mask, const uint8_t* src, int32_t count,
                        int32_t worker);

// The hue, saturation and brightness of one pixel of type 1, 3, 5, 99 or 11, as the colour
// engine converts the colour record that holds it.
void ImgColorRangePixelHsb(int32_t type, const uint8_t* pixel, int32_t* hsb);
// The level of a colour given as hue, saturation and brightness: the kind's component through
// its level table when one is given, else against the ranges.
uint8_t ImgColorRangeHsbLevel(const ColorRangeScan& scan, const uint8_t* table, const int32_t* hsb);
