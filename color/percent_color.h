// A colour record made from percentages, in the colour model that an image type uses: the way
// tolerances and levels given in percent become colours that the raster engine compares with.
#pragma once
#include <cstdint>

#include "color/color_rec.h"

// Fills `record` (plain kind, no name) and copies it to `copy` when given; answers the record's
// first four stored bytes (model, then kind, little-endian). With `hueFlag` and an image type
// other than 5 and 6: an HSB colour of hue × 360 / 100 degrees, saturation and brightness
// × 255 / 100. Otherwise e = level × 255 / 100: type 3 CMYK of four e, type 5 grey e, type 6
// black and white 1 only at a level of exactly 100, type 11 Lab-offset of three e, any other
// type RGB of three e. Percentages are 0..100.
uint32_t ColorRecFromPercent(ColorRec* record, ColorRec* copy, int imageType, int hueFlag,
                             int level, int hue, int saturation, int brightness);
