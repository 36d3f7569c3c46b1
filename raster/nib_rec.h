// The brush nib record, its shape and profile codes, and its free: all a drawing context needs
// to own a nib, apart from the rendering in raster/nib.h.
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

// Frees the nib image and the record; null does nothing.
void ImgNibFree(NibRec* nib);
