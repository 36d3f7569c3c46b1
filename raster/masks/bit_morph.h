// Neighbourhood operations of 1-bit images: for every pixel of a rect of a source, a boolean
// function of its 3 x 3 neighbourhood (pixels outside the source count as 0) written into a
// destination at an offset, eight pixels a step. The outline marks the 0 pixels beside the
// shape, the difference every pixel that differs from a neighbour, the crack a one-pixel line
// along the boundary (a pixel that differs from the one before it in its column or the next
// column, or from its right neighbour).
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;

// Flag bits; 1, 8 and 0x10 are tested in that order, then 0x20; without any of them the crack
// runs without its final step.
enum : int32_t {
  BIT_MORPH_OUTLINE_ALT = 1,    // the outline as well
  BIT_MORPH_OR = 2,             // OR the result into the destination instead of replacing it
  BIT_MORPH_REVERSE = 4,        // the rect's lowest row goes to the highest destination row
  BIT_MORPH_OUTLINE = 8,        // the outline (its first-byte variant): the ring just outside
  BIT_MORPH_DIFFERENCE = 0x10,  // the difference
  BIT_MORPH_CRACK_TOP = 0x20,   // the crack, with the crack above the source's top row as well
};

// Into the destination with the rect's lower-left pixel at (dx, dy); rect null: the whole source
// (a given rect is normalised). 1 when done; 0 when an image is not of type 6, an offset is
// negative, the rect is not inside the source or its far row or column at the offset lies
// outside the destination (nothing written then), or when memory runs out or a tile cannot be
// locked.
int ImgBitMorph(ImageHeader* source, ImageHeader* destination, const RectL* rect, int32_t dx,
                int32_t dy, int32_t flags);

// The image replaced by its outline merged with the other image (merge mode 4, both whole, at
// the origin). 1, or 0 when an image is missing or not of type 6, or a step fails.
int ImgBitMorphMerge(ImageHeader* image, ImageHeader* other);
