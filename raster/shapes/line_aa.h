// The coverage line of quality 2 between two points in 1/256 pixel: at every pixel line of its
// major axis the pixel it passes and the two beside it across it are raised (added to) by a grey
// level, the line's level times the radius-1 disc table's coverage of the pixel, the first and
// last pixel lines scaled by how much of them the line covers. For coverage masks.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// Draws p0-p1 (1/256 pixel) at the level of the colour's first component byte; a non-zero skip0
// leaves out the first pixel line at p0, skip1 that many pixel lines at p1. `table` is a radius-1
// disc table to read, or null for a private copy. 1 when done or nothing is drawn (equal points);
// 0 without context, image with pixels or colour, when memory runs out or a stamp fails. The
// current point is not touched.
int ImgDrawLineAA(DrawContext* ctx, ImageHeader* image, const POINT* p0, const POINT* p1,
                  int32_t skip0, int32_t skip1, const ColorRec* color, const uint8_t* table);
