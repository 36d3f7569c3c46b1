// Box fills: a box of the drawing context's device coordinates, or a rect of the image, filled
// with the context's fill by its kind: outlined in the fore colour (FILL_NONE), painted in the
// fill's colour, or filled with a graded, image or texture fill. Nibs, ellipses, stroke brushes
// and rounded boxes fill through these.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// The device box of width w and height h from `point`, mapped to the image. 1 when done or when
// the box is empty; 0 without context, image, image pixels or point, for a fill kind outside
// 1..9 (nothing is painted) and on failure.
int ImgFillBox(DrawContext* context, ImageHeader* image, const POINT* point, int32_t w,
               int32_t h);

// A one-pixel outline of the rect in the context's fore colour under its merge code; each pixel
// of it is painted once.
int ImgOutlineRect(DrawContext* context, ImageHeader* image, const RectL* rect);

// The rect, cut to the image, filled by kinds 3..9; a texture fill of part of the image is made
// for that part alone and merged onto it with the context's merge code.
int ImgFillRectGraded(DrawContext* context, ImageHeader* image, const RectL* rect);
