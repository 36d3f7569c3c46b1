// The grow and shrink passes of an 8-bit mask: along every row of a rect and then along every
// column, each pixel pushes its level to the pixels within the distance, scaled down by a
// falloff profile, and each pixel keeps the largest (grow) or the smallest (shrink) of the
// levels pushed onto it and its own. With the edge flag, the edge level is pushed in from just
// beyond both ends of every line as well. A soft edge so moves outwards or inwards in the shape
// of the profile.
#pragma once
#include <cstdint>

#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_profile.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Over the rect (null: the whole image; it is cut to the image), by `count` pixels (held to the
// image's larger side) with the profile (its first `flat` weights full). 1 when done, also for
// a count of 0 or less or an empty rect, which change nothing; 0 for a mask not of type 99,
// when memory runs out before the first line (nothing changed), when a tile cannot be locked or
// when the progress asks to stop (the lines done stay changed). Progress: one unit a row and a
// column.
int ImgMaskGrowPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                    int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect);
int ImgMaskShrinkPass(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                      int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect);

// One spread over a line: the table, the distance, the edge level when the edge flag is set,
// and the direction: a grow raises pixels and skips level 0, a shrink lowers them and skips 255.
struct MaskSpreadLines {
  const MaskSpreadTable* table;
  int32_t count;
  bool edge;
  uint8_t edgeLevel;
  bool grow;
};

// A grow or shrink made ready as a line pass (mask_bands.h), to run alone or beside another;
// its pass refers to its own lines, so it stays where it was begun.
struct MaskSpreadPass {
  MaskSpreadTable* table;
  MaskSpreadLines lines;
  MaskLinePass pass;
};

// Readies the spread of the mask over `area` (inside it, not empty) as the passes above take
// it, its lines counted on `progress`; a count of 0 gives a pass without line functions. 1, or
// 0 when memory runs out. MaskSpreadEnd frees what it made.
int MaskSpreadBegin(MaskSpreadPass* pass, ImageHeader* mask, int32_t count, int32_t profile,
                    int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL& area,
                    bool grow, MaskProgress* progress);
void MaskSpreadEnd(MaskSpreadPass* pass);

// Whether a grow by `count` with the profile (its first `flat` weights full) pushes every level
// unchanged the whole distance, so that each pixel takes the largest level within it; false
// also when memory runs out.
bool MaskGrowIsFlat(int32_t count, int32_t profile, int32_t flat);
