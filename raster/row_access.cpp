/*
 * Copies a rectangle of pixels out of a tiled image into a caller's buffer. The public readers
 * differ in the depth they demand and in whether they pass on a starting offset; one shared
 * routine clips the rectangle, then locks, copies and unlocks one tile at a time. Two further
 * functions create an image of the same kind at another size and free it.
 */
#include "raster/row_access.h"

#include <algorithm>
#include <cstring>

#include "raster/bit_rows.h"
#include "raster/image.h"
#include "raster/pal_rows.h"
#include "raster/tile.h"

namespace {

// Tables that map a 4-bit value to itself, in the low half of a byte and in the high half: 5 gives
// 0x05 and 0x50. With them the 4-bit remapping routine acts as a plain copy.
struct IdentityNibbles {
  uint8_t low[16], high[16];
  IdentityNibbles() {
    for (int i = 0; i < 16; ++i) low[i] = uint8_t(i), high[i] = uint8_t(i << 4);
  }
};

// Copies the part of each row of one locked tile that lies in `part`.
void CopyTilePart(const TileRec& tile, const RectL& part, int32_t bits, int32_t x, int32_t y,
                  int32_t stride, int32_t offset, uint8_t* buffer) {
  static const IdentityNibbles identity;
  const int32_t xs = std::max(part.x0, tile.rect.x0), xe = std::min(part.x1, tile.rect.x1);
  const int32_t ys = std::max(part.bottom, tile.rect.bottom),
                ye = std::min(part.top, tile.rect.top);
  // Pixel positions within the tile row and the buffer row. With a tile starting at 256, a part
  // starting at 300 and x of 290, from is 44 and to is 10.
  const int32_t n = xe - xs + 1, from = xs - tile.rect.x0, to = xs - x;
  for (int32_t row = ys; row <= ye; ++row) {
    const uint8_t* src = tile.data + int64_t{row - tile.rect.bottom} * tile.rowBytes;
    uint8_t* dst = buffer + int64_t{row - y} * stride;
    if (bits == 1) {
      BitsCopyRow(dst, offset + to, src, from, n);
    } else if (bits == 4) {
      PalRemapRow4(dst, offset + to, src, from, n, identity.low, identity.high);
    } else {
      const int64_t bytes = bits / 8;
      std::memcpy(dst + to * bytes, src + from * bytes, size_t(n * bytes));
    }
  }
}

int ReadRect(const ImageHeader* image, int32_t bits, int32_t x, int32_t y, int32_t width,
             int32_t height, int32_t stride, int32_t offset, uint8_t* buffer) {
  if (!image || !buffer || image->bitsPerPixel != bits) return 0;
  if (width <= 0 || height <= 0 || !image->tileRows) return 1;
  // The far edges are summed in 64 bits and held at INT32_MAX, so x 2147483000 with width 1000
  // does not wrap to a negative edge.
  const RectL want = {x, int32_t(std::min<int64_t>(int64_t{y} + height - 1, INT32_MAX)),
                      int32_t(std::min<int64_t>(int64_t{x} + width - 1, INT32_MAX)), y};
  RectL part;
  // Pixels outside the clip rectangle are not written: the buffer keeps what it held there, and a
  // request wholly outside still succeeds.
  if (!RectIntersect(&part, &want, &image->clipRect)) return 1;
  const int32_t tw = image->tileWidth, th = image->tileHeight;
  for (int32_t tr = part.bottom / th; tr <= part.top / th && tr < image->tilesDown; ++tr) {
    for (int32_t c = part.x0 / tw; c <= part.x1 / tw && c < image->tilesAcross; ++c) {
      TileRec* tile = &image->tileRows[tr][c];
      // A failed lock ends the read with 0, but tiles copied before it stay in the buffer.
      if (!TileLockForRead(tile)) return 0;
      CopyTilePart(*tile, part, bits, x, y, stride, offset, buffer);
      TileUnlock(tile);
    }
  }
  return 1;
}

}  // namespace

int ImgReadRectBits(const ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t stride, int32_t bitOffset, uint8_t* buffer) {
  return ReadRect(image, 1, x, y, width, height, stride, bitOffset, buffer);
}

int ImgReadRectBytes(const ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t stride, uint8_t* buffer) {
  return ReadRect(image, 8, x, y, width, height, stride, 0, buffer);
}

int ImgReadRectRgb(const ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t stride, uint8_t* buffer) {
  return ReadRect(image, 24, x, y, width, height, stride, 0, buffer);
}

int ImgReadRectCmyk(const ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t stride, uint8_t* buffer) {
  return ReadRect(image, 32, x, y, width, height, stride, 0, buffer);
}

int ImgReadRectPaletted(const ImageHeader* image, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t stride, int32_t offset, uint8_t* buffer) {
  if (!image || image->type != IMG_PALETTED) return 0;
  const int32_t bits = image->bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8) return 0;
  // Eight-bit pixels start on whole bytes, so the offset counts only at 1 and 4 bits.
  return ReadRect(image, bits, x, y, width, height, stride, bits == 8 ? 0 : offset, buffer);
}

ImageHeader* ImgCreateLike(const ImageHeader* image, int32_t width, int32_t height) {
  if (!image) return nullptr;
  if (image->type == IMG_PALETTED) {
    return ImgCreatePaletted(image->palette, width, height, image->bitsPerPixel, image->planes,
                             image->resolutionX, image->resolutionY, IMG_STORE_TILES, nullptr,
                             nullptr);
  }
  return ImgCreate(image->type, width, height, image->resolutionX, image->resolutionY,
                   IMG_STORE_TILES, nullptr, nullptr);
}

int ImgFreeLike(ImageHeader* image) { return ImgFree(image); }
