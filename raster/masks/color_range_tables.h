// The colour ranges of a colour-range mask: the components and corners of each comparison kind,
// each range's limits around its centre, the falloff tables of every range's corners in one
// block (corners of equal length share a table), and the level a colour takes against all the
// ranges. The ranges and tables are the caller's, freed by their own calls.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

// Comparison kinds.
enum : int32_t {
  RANGE_KIND_BY_TYPE = 1,
  RANGE_KIND_HUE = 2,
  RANGE_KIND_SATURATION = 3,
  RANGE_KIND_BRIGHTNESS = 4,
  RANGE_KIND_HSB = 5,
  RANGE_KIND_RGB = 6,
  RANGE_KIND_GRAY = 7,
  RANGE_KIND_CMYK = 8,
  RANGE_KIND_PALETTE = 9,
  RANGE_KIND_LAB = 10,
  RANGE_KIND_GAMUT = 11,
};

// The level at the end of a falloff ramp.
inline constexpr int32_t RANGE_RAMP_FULL = 255;
inline constexpr int32_t RANGE_MAX_COMPONENTS = 4;

// b - a, plus 360 when b < a: the way up the hue circle from a to b.
int32_t ImgHueDistance(int32_t a, int32_t b);

// The corners (2 to the components) and components of kinds 2 to 10: 1, or 0 for another kind.
int ImgColorRangeTableSize(int32_t kind, int32_t* corners, int32_t* components);

// The limits of `count` ranges, `components` values each, in the kind's component order (the
// hue first for kinds 2 and 5): lower = centre - lower tolerance and upper = centre + upper
// tolerance, tolerances held to 0..255; a hue's limits go round the circle, its tolerances held
// to 0..360 (360: the whole circle) and its centre taken modulo 360. 1, or 0 for a kind outside
// 2..10.
int ImgColorRangeLimits(int32_t kind, const ColorRec* lowerTolerances, const ColorRec* centres,
                        const ColorRec* upperTolerances, int32_t count, int32_t* lower,
                        int32_t* centre, int32_t* upper);

// The ranges of one mask: count x components limits in each array.
struct ColorRanges {
  int32_t kind;
  int32_t count;
  int32_t components;
  int32_t corners;
  int32_t* lower;
  int32_t* centre;
  int32_t* upper;
};

// Makes the limits of the ranges (the records are read, never changed): 1, or 0 for a kind
// outside 2..10, a count below 1, missing records or no memory. ImgColorRangesFree frees them.
int ImgColorRangesMake(ColorRanges* ranges, int32_t kind, const ColorRec* lowerTolerances,
                       const ColorRec* centres, const ColorRec* upperTolerances, int32_t count);
void ImgColorRangesFree(ColorRanges* ranges);

// The length of corner c of range r: its sides summed over the components.
int32_t ImgColorRangeCornerLength(const ColorRanges& ranges, int32_t r, int32_t c);

// Fills the falloff table of a corner of `length` (length + 1 levels, level d at distance d from
// the centre) for softness percent 0..100: inside ranges fall from 255 to 0, outside ones rise.
void ImgColorRangeSoftEdge(uint8_t* table, int32_t length, int32_t softness, int inside);

// The falloff tables: table[r * corners + c] is corner c of range r, `length` levels long.
struct ColorRangeTables {
  uint8_t* block;
  int64_t bytes;
  const uint8_t** table;
  int32_t* length;
};

// The block size the tables of the ranges need, or 0 when it would be 0 or less.
int64_t ImgColorRangeFillTables(const ColorRanges& ranges);

// Builds the tables (softness held to 0..100): 1, or 0 with nothing kept when the block is empty
// or memory runs out. ImgColorRangeTablesFree frees them.
int ImgColorRangeTables(ColorRangeTables* tables, const ColorRanges& ranges, int32_t softness,
                        int inside);
void ImgColorRangeTablesFree(ColorRangeTables* tables);

// The ranges, their tables and the start level of a scan.
struct ColorRangeScan {
  ColorRanges ranges;
  ColorRangeTables tables;
  int inside;
  uint8_t start;  // 0 inside, 255 outside
};

// The level of a colour given by its components in the kind's order: the start level combined,
// over every range holding the colour, with the table value at the colour's corner and distance
// (the larger inside, the smaller outside). A hue on both arcs of a range is looked up on both.
uint8_t ImgColorRangeLevel(const ColorRangeScan& scan, const int32_t* values);
