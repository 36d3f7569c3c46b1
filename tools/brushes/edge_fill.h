// The edge fill of the engines that carry or read document pixels under a dab: the part of a
// work image that lies outside the document takes the colour of the nearest pixel inside.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;

// `work` holds the document rect `rect` (its pixel (0, 0) on the rect's left, bottom); every
// pixel outside the width x height document is painted, row by row and then column by column,
// with the nearest pixel of the work image that lies inside, corners included. 0 when the rect
// does not meet the document (nothing painted), else 1.
int StrokeEdgeFill(ImageHeader* work, const RectL& rect, int32_t width, int32_t height);
