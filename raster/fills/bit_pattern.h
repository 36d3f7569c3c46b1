// One-bit patterns in two colours: a new image of a pattern's bits, each 0 bit in one colour
// and each 1 bit in the other, that a two-colour pattern fill lays as its tile. The image is
// the caller's, freed with ImgFree.
#pragma once
#include <cstddef>
#include <cstdint>

#include "color/color_rec.h"

struct ImageHeader;

// The pattern's rows lie `rowBytes` apart, the top row first, the leftmost pixel in the high
// bit of a byte. A new one-strip image of `type`, 1, 3 or 4 bytes a pixel; null for another
// type, a side below 1, rows shorter than the width, or when the image cannot be made.
ImageHeader* ImgBitPatternImage(int32_t type, const uint8_t* bits, int32_t width,
                                int32_t height, size_t rowBytes, const ColorRec* zero,
                                const ColorRec* one);
