// The selected objects' masks as one 1-bit image: the picture the pick tools drag and the shape
// the handle code outlines. The caller frees the image.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct DocRecord;
struct ImageHeader;

// A 1-bit image of the rect's size (null: the base node's rect) in which every pixel of a
// selected object's mask at or above the display threshold is set, each object's part placed
// at (dx, dy) plus its offset from the rect's corner; null when no selected object with a mask
// meets the rect, or when out of memory (reported).
ImageHeader* SelectionMaskBits(int32_t dx, int32_t dy, DocRecord* record, const RectL* rect);
