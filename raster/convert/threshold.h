// Grey to 1 bit by a plain threshold: a bit is set (white) where the level reaches it. Source
// tiles held as one colour stay so: their area is filled without expanding them.
#pragma once
#include <cstdint>

#include "raster/rect.h"

struct ImageHeader;
struct TileRec;

// Thresholds the width x height rect at (sx, sy) of a grey or mask image into the rect at
// (dx, dy) of a 1-bit image, both clipped to their images in step: 1 when done or when nothing
// is left, 0 for other types, no memory for the bit row, or a tile that cannot be locked.
int ImgThresholdToBits(ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src, int32_t sx,
                       int32_t sy, int32_t width, int32_t height, uint8_t threshold);

// Thresholds one area given in image coordinates, lying in the locked destination tile and the
// locked source tile, through `bits` (a buffer of (width + 39) / 8 bytes): 1.
int ImgThresholdRow(TileRec* dstTile, const RectL& dstArea, const TileRec* srcTile,
                    const RectL& srcArea, uint8_t threshold, uint8_t* bits);
