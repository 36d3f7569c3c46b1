// The polygon rasteriser: fills one polygon, or several taken together as one region, with the
// first colour of the drawing context's fill, in image pixels. The plain quality walks the rows
// over a table of active edges, painting each row's edge pixels and interior together. The
// antialiased qualities let edges paint their own pixels (antialiased, or coverage levels at
// 1/256 pixel) and record where they cross each row; the interior between the crossings is then
// filled under the fill rule. Either way rows are painted tile by tile, straight into the tiles
// or through the region walker when a mask image, a transparency record or an opacity takes
// part. The image's clip rect bounds every pixel.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// Fills the `total` points (in 1/256 pixel as well, for quality 2), taken as consecutive polygons
// of the sizes in `counts` (`count` of them) or as one polygon without counts; each polygon's
// last point joins its first. A polygon of 1 point paints that pixel, of 2 a line. `rule` 1 is
// nonzero winding, any other even-odd. 1 when done, also when nothing lies on the image; 0 for
// missing arguments, counts that are not each at least 1 or do not add up to the total, when
// memory runs out or a tile cannot be locked. Pixels painted before a failure stay painted.
int ImgRasterizePolygon(DrawContext* ctx, ImageHeader* image, const POINT* points,
                        const POINT* points256, int32_t total, const int32_t* counts,
                        int32_t count, int32_t rule);
