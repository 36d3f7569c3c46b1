/*
 * Copies a rect of an image's pixels into a plain row buffer and creates images that share
 * another's format. The public readers differ in the depth they ask for and pass the work to
 * ReadRect, which walks the locked tiles under the rect and has CopyTilePart move each tile's
 * share. Tile, rect and buffer have separate origins, so positions are converted for each part.
 */
#include "raster/runs/row_access.h"

#include <algorithm>

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/image.h"
#include "raster/kernels/bit_rows.h"
#include "raster/kernels/byte_copy.h"
#include "raster/kernels/pal_rows.h"

namespace {

// Remap tables that leave a 4-bit index as it is: index 5 gives 0x05 for the low nibble and 0x50
// for the high one. With them the palette remap kernel serves as a copy that can start at an odd
// nibble.
struct IdentityNibbles {
  uint8_t low[16], high[16];
  IdentityNibbles() {
    for (int i = 0; i < 16; ++i) low[i] = uint8_t(i), high[i] = uint8_t(i << 4);
  }
};

// Copies the rows of `part`, which lies in the locked tile, into the buffer of the rect at (x, y).
void CopyTilePart(const TileRec& tile, const RectL& part, int32_t bits, int32_t x, int32_t y,
                  int32_t stride, int32_t offset, uint8_t* buffer) {
  static const IdentityNibbles identity;
  // Both starts are in pixels: with a tile at x 64, a part at 70 and a buffer rect at 60, copying
  // goes from tile pixel 6 to buffer pixel 10.
  const int32_t n = part.x1 - part.x0 + 1, from = part.x0 - tile.rect.x0, to = part.x0 - x;
  for (int32_t row = part.bottom; row <= part.top; ++row) {
    const uint8_t* src = TileRowAddress(&tile, row);
    uint8_t* dst = buffer + int64_t{row - y} * stride;
    if (bits == 1) {
      BitsCopyRow(dst, offset + to, src, from, n);
    } else if (bits == 4) {
      PalRemapRow4(dst, offset + to, src, from, n, identity.low, identity.high);
    } else {
      const int64_t bytes = bits / 8;
      KrnCopyFew(dst + to * bytes, src + from * bytes, size_t(n * bytes));
    }
  }
}

int ReadRect(ImageHeader* image, int32_t bits, int32_t x, int32_t y, int32_t width,
             int32_t height, int32_t stride, int32_t offset, uint8_t* buffer) {
  // The depth is tested before the size, so an empty rect of a wrong image is still 0, while one
  // of a fitting image is 1 with the buffer untouched.
  if (!image || !buffer || image->bitsPerPixel != bits) return 0;
  if (width <= 0 || height <= 0) return 1;
  // The far edges are inclusive, and they are computed in 64 bits and held to INT32_MAX so that a
  // rect near the end of the range cannot wrap to a negative edge.
  const RectL want = {x, int32_t(std::min<int64_t>(int64_t{y} + height - 1, INT32_MAX)),
                      int32_t(std::min<int64_t>(int64_t{x} + width - 1, INT32_MAX)), y};
  TileIter iter;
  for (TileRec* tile = TileIterFirst(&iter, image, &want, 1); tile; tile = TileIterNext(&iter)) {
    CopyTilePart(*tile, iter.currentRect, bits, x, y, stride, offset, buffer);
  }
  // The result comes from ending the walk; parts copied before a failure stay in the buffer.
  return TileIterEnd(&iter);
}

}  // namespace

int ImgReadRectBits(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t stride, int32_t bitOffset, uint8_t* buffer) {
  return ReadRect(image, 1, x, y, width, height, stride, bitOffset, buffer);
}

int ImgReadRectBytes(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t stride, uint8_t* buffer) {
  return ReadRect(image, 8, x, y, width, height, stride, 0, buffer);
}

int ImgReadRectRgb(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t stride, uint8_t* buffer) {
  return ReadRect(image, 24, x, y, width, height, stride, 0, buffer);
}

int ImgReadRectCmyk(ImageHeader* image, int32_t x, int32_t y, int32_t width, int32_t height,
                    int32_t stride, uint8_t* buffer) {
  return ReadRect(image, 32, x, y, width, height, stride, 0, buffer);
}

int ImgReadRectPaletted(ImageHeader* image, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t stride, int32_t offset, uint8_t* buffer) {
  if (!image || image->type != IMG_PALETTED) return 0;
  const int32_t bits = image->bitsPerPixel;
  if (bits != 1 && bits != 4 && bits != 8) return 0;
  return ReadRect(image, bits, x, y, width, height, stride, bits == 8 ? 0 : offset, buffer);
}

ImageHeader* ImgCreateLike(const ImageHeader* image, int32_t width, int32_t height) {
  if (!image) return nullptr;
  // ImgCreate takes no palette, depth or planes, so a paletted image needs the other call. Pixels
  // are not copied.
  if (image->type == IMG_PALETTED) {
    return ImgCreatePaletted(image->palette, width, height, image->bitsPerPixel, image->planes,
                             image->resolutionX, image->resolutionY, IMG_STORE_TILES, nullptr,
                             nullptr);
  }
  return ImgCreate(image->type, width, height, image->resolutionX, image->resolutionY,
                   IMG_STORE_TILES, nullptr, nullptr);
}

int ImgFreeLike(ImageHeader* image) { return ImgFree(image); }
