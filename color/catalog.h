// The colour catalogue: the named spot colours that catalogue colours (model 1) refer to by
// number 0..999. Entries are RGB or CMYK in percent.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

// 1 for number 0, 0 outside 0..999, else whether the entry exists.
int ClrCatalogEntryExists(int16_t n);

// out becomes the entry's colour, or RGB black when the entry does not exist.
void ClrCatalogColor(int n, ColorRec* out);

// out becomes the catalogue colour (model 1, kind 3, tint 100) of the entry 1..999 nearest to the
// RGB colour: the smallest sum of absolute differences of blue, green and red, the first best
// winning, entry 1 when nothing is nearer than 765.
void ClrCatalogNearest(ColorRec* out, const ColorRec* color);
