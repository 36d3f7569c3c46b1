// Brush nibs: the small 8-bit image a brush stamps, with the shape values it was rendered from:
// a round or square shape whose level rises from its edge to its centre along a profile, or a
// copy of a given image. A nib owns its image; a drawing context owns its nib and frees it with
// itself.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ImageHeader;

struct NibRec {
  int16_t size;      // width and height of the nib image
  int16_t shape;     // 0 round, 1 square, 2 copy of a given image
  int16_t aspect;    // height relative to width, 100 for a round or square shape
  int16_t angle;     // rotation of the rendered nib in degrees counter-clockwise, 0 for none
  int16_t hardness;  // how high the edge level lies below the centre level, 0..100
  int16_t density;   // level of the centre, 0..100
  int32_t profile;   // edge-to-centre curve: 1 linear, 2 quadratic with a fallback, 3 quadratic
  ColorRec color;
  ImageHeader* nibImage;  // type 99, owned
};

// Shapes and profiles.
enum : int16_t { NIB_ROUND = 0, NIB_SQUARE = 1, NIB_IMAGE = 2 };
enum : int32_t { NIB_LINEAR = 1, NIB_QUADRATIC_FALLBACK = 2, NIB_QUADRATIC = 3 };

// A nib of the values: shape NIB_IMAGE keeps a duplicate of `image`, the others are rendered.
// A rendered nib with an angle is turned by it, its image growing to the turned bounds. Null
// when memory runs out or rendering fails, and for values that have no nib: a size below 1, a
// shape outside 0..2 (or NIB_IMAGE without an image), a profile other than 1, 2 or 3.
NibRec* ImgNibCreate(int32_t size, int32_t shape, int32_t aspect, int32_t angle, int32_t hardness,
                     int32_t density, int32_t profile, const ColorRec* color,
                     const ImageHeader* image);

// Frees the nib image and the record; null does nothing.
void ImgNibFree(NibRec* nib);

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
