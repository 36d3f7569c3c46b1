// The plain (quality 0) polygon fill, row by row over a table of active edges. Edges sorted by
// their first row enter the table; in each row every active edge steps to its pixels there (the
// run slices of Bresenham's line, the upper end's pixel left to the next edge unless the runs
// are level) and to its crossing at their leftmost column, and the crossings, kept in column
// order as the edges move, give the row's interior under the fill rule. Level edges paint their
// run, edges between equal points their pixel. The rows are painted band by band of tile rows:
// where painting a pixel again changes nothing each pixel once, otherwise as often as edges and
// interior cover it, as painting every edge and then the interior would.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Fills the polygons of 3 points or more among the `total` points (consecutive polygons of the
// sizes in `counts`, `count` of them, or one polygon without counts; each polygon's last point
// joins its first) in the colour (in the image's form) under the context's merge code and
// opacity. `rows` bounds the rows painted (the polygons' bounds cut to the image); only the
// rows interiorBottom .. interiorTop get an interior. `rule` 1 is nonzero winding, any other
// even-odd. 1, or 0 when memory runs out, the painter cannot be made or a tile cannot be locked.
int ImgScanFillRows(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t total,
                    const int32_t* counts, int32_t rule, const ColorRec& color, const RectL& rows,
                    int32_t interiorBottom, int32_t interiorTop);
