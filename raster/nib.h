// Brush nibs: the small 8-bit image a brush stamps, with the shape values it was rendered from.
// A nib owns its image; a drawing context owns its nib and frees it with itself.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct ImageHeader;

struct NibRec {
  int16_t size;      // width and height of the nib image
  int16_t shape;     // 0 round, 1 square, 2 copy of a given image
  int16_t aspect;    // height relative to width, 100 for a round or square shape
  int16_t angle;     // rotation of the rendered nib, 0 for none
  int16_t hardness;  // how high the edge level lies below the centre level
  int16_t density;   // level of the centre
  int32_t profile;   // edge-to-centre curve: 1 linear, 2 quadratic with a fallback, 3 quadratic
  ColorRec color;
  ImageHeader* nibImage;  // type 99, owned
};

// Frees the nib image and the record; null does nothing.
void ImgNibFree(NibRec* nib);
