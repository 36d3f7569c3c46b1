/*
 * Paints a single colour into a box by the cheapest route the image allows. A device box is mapped
 * to image coordinates, then the paint either goes straight to the tiles or, when a merge code,
 * opacity, record, mask or pixel format stands in the way, to ImgPaintRegion. The direct route
 * works on a colour already in pixel form, so the conversion has to come before ImgPaintRectSolid.
 */
#include "raster/painting/paint_rect.h"

#include <cstring>

#include "raster/cache/tile.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/image_color.h"
#include "raster/kernels/row_fill.h"
#include "raster/painting/paint_region.h"
#include "raster/view_map.h"

namespace {

PaintKernel RowFillOf(const ImageHeader* image) {
  switch (image->type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return ImgRowFillSolid24;
    case IMG_CMYK32:
      return ImgRowFillSolid32;
    case IMG_GRAY8:
    case IMG_MASK8:
      return ImgRowFillSolid8;
    case IMG_PALETTED:
      return image->bitsPerPixel == 8 ? ImgRowFillSolid8 : nullptr;
    default:
      return nullptr;
  }
}

// Paletted pixels of 4 bits, two a byte, the first in the high half.
bool FourBit(const ImageHeader* image) {
  return image->type == IMG_PALETTED && image->bitsPerPixel == 4;
}

// Pixels [x, x + count) of a row of 4-bit pixels set to the index's low four bits.
void FillNibbles(uint8_t* row, int32_t x, uint32_t count, uint8_t index) {
  // With x = 3, count = 4 and index 0x25 the nibble is 5: the low half of byte 1 is set, byte 2
  // becomes 0x55 and the high half of byte 3 is set, so pixels 2 and 7 keep their values.
  const uint8_t nibble = index & 15;
  uint8_t* at = row + x / 2;
  if ((x & 1) && count > 0) {
    *at = uint8_t((*at & 0xF0) | nibble);
    ++at;
    --count;
  }
  std::memset(at, nibble * 0x11, count / 2);
  at += count / 2;
  if (count & 1) *at = uint8_t((*at & 0x0F) | nibble << 4);
}

// Fills the part of the tile inside the rect under a write lock.
bool FillTilePart(const ImageHeader* image, TileRec* tile, const RectL& rect, PaintKernel fill,
                  const PaintArgs& args) {
  RectL part;
  // The result needs no test: the caller passes only tiles from the index range computed from the
  // rect, so the two overlap.
  RectIntersect(&part, &tile->rect, &rect);
  if (!TileLockForWrite(tile)) return false;
  const int32_t x = part.x0 - tile->rect.x0;
  const int32_t bytes = (image->bitsPerPixel + 7) / 8;
  uint8_t* row = TileRowAddress(tile, part.bottom);
  const uint32_t count = uint32_t(part.x1 - part.x0 + 1);
  // Stepping by rowBytes moves one row up, since y grows from bottom to top.
  for (int32_t y = part.bottom; y <= part.top; ++y, row += tile->rowBytes) {
    if (fill)
      fill(&args, count, row + int64_t{x} * bytes, nullptr);
    else
      FillNibbles(row, x, count, args.color.comp[0]);
  }
  return TileUnlock(tile) != 0;
}

}  // namespace

int ImgPaintBox(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w, int32_t h,
                const ColorRec* color) {
  if (w < 1 || h < 1) return 1;
  RectL rect;
  CtxDeviceBoxToImage(&rect, ctx, x, y, w, h);
  return ImgPaintRect(ctx, image, &rect, color);
}

int ImgPaintRect(DrawContext* ctx, ImageHeader* image, const RectL* rect, const ColorRec* color) {
  if (!image || !rect || !color || !RectIntersect(nullptr, rect, &image->clipRect)) return 1;
  if (ImgPlainPaint(ctx, image)) {
    ColorRec pixel;
    ClrToPixelColor(&pixel, image, color);
    return ImgPaintRectSolid(ctx, image, rect, &pixel);
  }
  // The sizes are taken in 64 bits because a rect spanning both signs can exceed 32 bits; such a
  // rect is refused, not cut.
  const int64_t w = int64_t{rect->x1} - rect->x0 + 1, h = int64_t{rect->top} - rect->bottom + 1;
  if (w > INT32_MAX || h > INT32_MAX) return 0;
  return ImgPaintRegion(ctx, image, rect->x0, rect->bottom, int32_t(w), int32_t(h), nullptr,
                        nullptr, nullptr, nullptr, color, uint32_t(CtxGetMergeMode(ctx)));
}

int ImgPlainPaint(const DrawContext* ctx, const ImageHeader* image) {
  if (!ctx || !image || CtxGetMergeMode(ctx) != 0 || CtxGetOpacity(ctx) != 255) return 0;
  if (image->transparency || image->mask) return 0;
  return RowFillOf(image) != nullptr || FourBit(image);
}

int ImgPaintRectSolid(DrawContext*, ImageHeader* image, const RectL* rect,
                      const ColorRec* color) {
  RectL part;
  if (!image || !rect || !color || !RectIntersect(&part, rect, &image->clipRect)) return 0;
  const PaintKernel fill = RowFillOf(image);
  if (!fill && !FourBit(image)) return 1;
  if (!image->tileRows || image->tileWidth <= 0 || image->tileHeight <= 0) return 0;
  const PaintArgs args = {image->palette, 0, *color};
  // With tiles 256 pixels wide, columns 100 to 600 touch tiles 0 to 2, and only tile 1 can count
  // as inner.
  const int32_t c0 = part.x0 / image->tileWidth, c1 = part.x1 / image->tileWidth;
  const int32_t r0 = part.bottom / image->tileHeight, r1 = part.top / image->tileHeight;
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      TileRec* tile = &image->tileRows[r][c];
      // A tile away from the border of the range lies wholly inside the rect. A solid tile
      // holds a byte a pixel, so 4-bit tiles are filled in place.
      const bool inner = r > r0 && r < r1 && c > c0 && c < c1 && fill;
      // A locked tile may have its pixels in use by the holder, so it is filled in place rather
      // than turned solid.
      if (inner && tile->entry && !TileIsLocked(tile)) {
        if (!TileSetSolid(tile, color)) return 0;
      } else if (!FillTilePart(image, tile, part, fill, args)) {
        return 0;
      }
    }
  }
  return 1;
}
