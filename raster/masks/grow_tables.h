// Colour tolerance tables of region growing: built once per grow from the seed colour and a
// tolerance fill record, then asked whether a pixel, or one colour, is close enough to the seed.
// The tables are a plain value the caller holds; nothing here allocates.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

struct FillRec;
struct ImageHeader;

// How pixels of the grown image are read against the tables.
enum : int32_t {
  GROW_KIND_RGB = 0,          // three bytes: T1[byte 2], T2[byte 1], T3[byte 0] (RGB and Lab)
  GROW_KIND_CMYK = 1,         // four bytes, T1 to T4
  GROW_KIND_BYTE = 2,         // T1[byte]: grey, mask and 8-bit paletted pixels
  GROW_KIND_NIBBLE = 3,       // T1[index] of 4-bit paletted pixels, high half first
  GROW_KIND_BIT = 4,          // T1[bit]: 1-bit and 1-bit paletted pixels
  GROW_KIND_HSB_RGB = 5,      // hue, saturation, brightness of RGB pixels
  GROW_KIND_HSB_CONVERT = 6,  // the same after CMYK or Lab pixels are converted to RGB
};

struct GrowTables {
  uint8_t t1[360];  // 256 entries, 360 hues in the HSB model, palette indices for paletted images
  uint8_t t2[256];
  uint8_t t3[256];
  uint8_t t4[256];
  int32_t model;  // the working colour model: CLR_CMYK, CLR_RGB, CLR_HSB, CLR_BW or CLR_GRAY
  int32_t kind;   // GROW_KIND_*
  int32_t imageType;
};

// Hue, saturation and brightness of an RGB pixel as the pixel test computes them: brightness
// the largest component, saturation (max - min) x 255 / max, hue in whole degrees 0..359.
struct GrowHsb {
  int32_t hue;
  int32_t saturation;
  int32_t brightness;
};
GrowHsb ImgGrowHsbOf(int red, int green, int blue);

// Builds the tables for the image's type (and palette) from the tolerance record's first colour
// (below the seed) and second colour (above) around the seed colour; answers the working model.
// Hue tolerances are held to 0..360.
int32_t ImgGrowTablesBuild(GrowTables* tables, const ImageHeader* image, const FillRec* tolerance,
                           const ColorRec* seed);

// 1 when pixel x of a row of the image's pixels (starting at the row's first pixel) passes.
int ImgGrowPixelPasses(const GrowTables* tables, const uint8_t* row, int32_t x);

// 1 when one colour, in any model, passes as a pixel of the image would; a paletted image of
// fewer than 8 bits never passes.
int ImgGrowColorPasses(const GrowTables* tables, const ImageHeader* image, const ColorRec* color);

// 1 when the tolerance admits every colour; only its first colour is read.
int ImgFillAdmitsAll(const FillRec* tolerance);
