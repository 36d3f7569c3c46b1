/*
 * Copies single pixel rows of a rect between a tiled image and a contiguous buffer, and clips a
 * pair of boxes to their images. RectRowsBegin stores the columns and pixel depth and starts the
 * tile iterator, so it must come first; RectRowsRead and RectRowsWrite then share CopyRow, and
 * RectRowsEnd closes the iterator.
 */
#include "raster/convert/rect_rows.h"

#include <algorithm>
#include <cstring>

#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/kernels/bit_rows.h"

namespace {

// Calls fn(tile, first column, last column) for the tiles of the row span over row y.
template <typename Fn>
int EachTileOfRow(RectRows* rows, int32_t y, Fn fn) {
  TileRec* span = TileRowIterSeek(&rows->iter, y);
  if (!span) return 0;
  for (int32_t c = 0; c < rows->iter.spanLength; ++c) {
    TileRec* tile = span + c;
    const int32_t from = std::max(rows->x0, tile->rect.x0);
    const int32_t to = std::min(rows->x1, tile->rect.x1);
    // Tiles of the span that lie beside the rect's columns give an empty range and are skipped.
    if (from <= to) fn(tile, from, to);
  }
  return 1;
}

// Copies the rect's pixels of row y between the contiguous row and the tiles, into the tiles
// when `toImage` is set.
int CopyRow(RectRows* rows, int32_t y, uint8_t* row, bool toImage) {
  return EachTileOfRow(rows, y, [&](TileRec* tile, int32_t from, int32_t to) {
    uint8_t* image = TileRowAddress(tile, y);
    // With a rect from 100 to 299, a tile from 128 to 255 gives at 0, n 128 and in 28.
    const int32_t at = from - tile->rect.x0, n = to - from + 1, in = from - rows->x0;
    // One-bit pixels can start inside a byte on either side, so they are copied by bit offset, not
    // by memcpy.
    if (rows->bits == 1) {
      if (toImage) {
        BitsCopyRow(image, at, row, in, n);
      } else {
        BitsCopyRow(row, in, image, at, n);
      }
      return;
    }
    const int64_t bytes = rows->bits / 8;
    uint8_t* a = image + at * bytes;
    uint8_t* b = row + in * bytes;
    std::memcpy(toImage ? a : b, toImage ? b : a, size_t(n * bytes));
  });
}

}  // namespace

void RectRowsBegin(RectRows* rows, ImageHeader* image, const RectL& rect, int read) {
  rows->x0 = rect.x0;
  rows->x1 = rect.x1;
  rows->bits = image->bitsPerPixel;
  TileRowIterFirst(&rows->iter, image, &rect, 0, read);
}

int RectRowsRead(RectRows* rows, int32_t y, uint8_t* out) { return CopyRow(rows, y, out, false); }

int RectRowsWrite(RectRows* rows, int32_t y, const uint8_t* in) {
  // CopyRow takes one pointer type for both directions; with toImage true it only reads the row.
  return CopyRow(rows, y, const_cast<uint8_t*>(in), true);
}

int RectRowsEnd(RectRows* rows) { return TileRowIterEnd(&rows->iter); }

int64_t RectRowsBytes(const RectRows* rows) {
  // Rounds up to whole bytes: 10 one-bit pixels need 2.
  return (int64_t{rows->x1 - rows->x0 + 1} * rows->bits + 7) / 8;
}

bool ImgClipPair(const ImageHeader* dst, int32_t dx, int32_t dy, const ImageHeader* src, int32_t sx,
                 int32_t sy, int32_t width, int32_t height, RectL* dstRect, RectL* srcRect) {
  if (width <= 0 || height <= 0) return false;
  const int32_t ox = dx - sx, oy = dy - sy;
  // Clipping happens in destination coordinates, so a copy of the source clip is shifted by the
  // offset between the boxes.
  RectL srcClip = src->clipRect;
  RectOffset(&srcClip, ox, oy);
  const RectL box = RectOfBox(dx, dy, width, height);
  RectL in;
  // When nothing remains, both output rects are left as they were.
  if (!RectIntersect(&in, &box, &dst->clipRect) || !RectIntersect(&in, &in, &srcClip)) {
    return false;
  }
  *dstRect = in;
  // Shifting the same rect back keeps both results equal in size and aligned pixel for pixel.
  RectOffset(&in, -ox, -oy);
  *srcRect = in;
  return true;
}
