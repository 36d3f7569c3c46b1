// The scanners of the colour-range masks: each sets every pixel of an 8-bit mask (type 99, of
// the source's size) to the level the source pixel under it takes against a scan's ranges, by
// the scan's comparison kind. Mask tiles go to the shared worker pool, one job a tile; the
// calling thread reports one progress step a tile. Each answers 1, or 0 for a source type the
// kind does not compare, a failed lock or allocation, or a cancel (the mask is then partly
// written).
#pragma once
#include <cstdint>

#include "raster/masks/color_range_tables.h"

struct DrawContext;
struct ImageHeader;

// Hue, saturation, brightness (one component each) and all three: sources of types 1, 3, 5, 11
// and 99 converted pixel by pixel (greys once each).
int ImgColorRangeKind2(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
int ImgColorRangeKind3(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
int ImgColorRangeKind4(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
int ImgColorRangeKind5(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
// The pixel bytes of RGB (kind 6, type 1) and Lab (kind 10, type 11) sources.
int ImgColorRangeKind6(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
// Grey levels of types 5 and 99, through a level table.
int ImgColorRangeKind7(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
// CMYK pixels (type 3).
int ImgColorRangeKind8(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
// The RGB of each palette entry of a paletted source, through a table by index.
int ImgColorRangeKind9(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                       const ColorRangeScan* scan);
// Kinds 2 to 5 on a paletted source: each entry converted from RGB once.
int ImgColorRangePaletted(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                          const ColorRangeScan* scan);

// Sets every mask pixel to table[the source's byte] for sources of types 5, 99 and 10 (palette
// indices of 1, 4 or 8 bits, the high half of a byte for the even pixel): 1, or 0 for another
// type, a failed lock or a cancel.
int ImgColorRangeApply(DrawContext* ctx, ImageHeader* source, ImageHeader* mask,
                       const uint8_t* table);
