// Brush nibs: the small 8-bit image a brush stamps, with the shape values it was rendered from:
// a round or square shape whose level rises from its edge to its centre along a profile, or a
// copy of a given image. A nib owns its image; a drawing context owns its nib and frees it with
// itself.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/nib_rec.h"

struct ImageHeader;

// A nib of the values: shape NIB_IMAGE keeps a duplicate of `image`, the others are rendered.
// A rendered nib with an angle is turned by it, its image growing to the turned bounds. Null
// when memory runs out or rendering fails, and for values that have no nib: a size below 1, a
// shape outside 0..2 (or NIB_IMAGE without an image), a profile other than 1, 2 or 3.
NibRec* ImgNibCreate(int32_t size, int32_t shape, int32_t aspect, int32_t angle, int32_t hardness,
                     int32_t density, int32_t profile, const ColorRec* color,
                     const ImageHeader* image);

// out's model becomes 0, then, with a nib, out gets the nib's colour.
void ImgNibGetInfo(ColorRec* out, const NibRec* nib);

// Stores the new colour in the nib; the previous one goes to `previous` when given.
void ImgNibSwapColor(ColorRec* previous, NibRec* nib, const ColorRec* color);

// Renders the nib image from the other fields in place of the one it has: 1, or 0 with no image
// (the old one freed) when memory runs out or the values have no nib.
int ImgNibRender(NibRec* nib);

// The level of ring i of n between the low level (the edge) and the high level (the centre).
// Profile 2 rises twice as fast as profile 3 and, where it would pass the high level, falls back
// to the linear level but never below the level it gave before: that level lives in *last,
// which the caller starts at 0 for each nib. Any other profile gives the low level.
int ImgNibProfile(int32_t profile, int32_t high, int32_t low, int32_t i, int32_t n, int32_t* last);
