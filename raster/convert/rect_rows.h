// Whole rows of a rect of an image, read into or written from one contiguous row, for
// conversions whose state runs across tile boundaries: one row of tiles is locked at a time and
// kept while the rows stay in it.
#pragma once
#include <cstdint>

#include "raster/cache/tile_iter.h"
#include "raster/rect.h"

struct ImageHeader;

struct RectRows {
  TileIter iter;
  int32_t x0;
  int32_t x1;
  int32_t bits;  // bits per pixel
};

// Starts the walk over the rect, which must lie inside the image's clip rect, with read locks
// (`read` nonzero) or write locks.
void RectRowsBegin(RectRows* rows, ImageHeader* image, const RectL& rect, int read);

// Copies the rect's pixels of image row y into `out` (1-bit rows from its first bit), or from
// `in` into the row (other bits of the image's bytes stay): 1, or 0 when a lock fails.
int RectRowsRead(RectRows* rows, int32_t y, uint8_t* out);
int RectRowsWrite(RectRows* rows, int32_t y, const uint8_t* in);

// Unlocks the row of tiles held: 1, or 0 when the unlock fails.
int RectRowsEnd(RectRows* rows);

// Bytes of one contiguous row of the rect's width.
int64_t RectRowsBytes(const RectRows* rows);

// Clips a transfer of a width x height block from (sx, sy) of `src` to (dx, dy) of `dst` against
// both images' clip rects, keeping the two sides in step: true with the two rects of one size
// when something is left.
bool ImgClipPair(const ImageHeader* dst, int32_t dx, int32_t dy, const ImageHeader* src, int32_t sx,
                 int32_t sy, int32_t width, int32_t height, RectL* dstRect, RectL* srcRect);
