// Painting spans given row by row in one colour, tile by tile: each tile is locked once for all
// the spans that cross it, straight into the tiles for a plain paint or through the region
// walker when a transparency record, a mask image or an opacity takes part. For the interiors
// of polygons and ellipses.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/rect.h"

struct CrossingRow;
struct DrawContext;
struct ImageHeader;

// Paints the spans of the rows of `rect` (cut to the image by the caller) in the colour (in the
// image's form) under the context's merge code and opacity: image row y reads rows[y -
// rowOrigin], whose items are its spans in column order from `next` on (x the first column,
// winding the last). 1 when done or when the paint changes nothing; 0 when memory runs out, the
// painter cannot be made or a tile cannot be locked.
int ImgPaintSpanRows(DrawContext* ctx, ImageHeader* image, const ColorRec& color,
                     CrossingRow* rows, int32_t rowOrigin, const RectL& rect);
