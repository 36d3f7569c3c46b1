/*
 * Block moves between tiled 8-bit pixels and flat line buffers, built on one tile walk. The walk
 * clips the block to each tile it meets, locks that tile, hands the clipped part to the caller's
 * lambda and unlocks it before going on. The row functions copy runs of bytes, while the column
 * functions transpose, so that a caller can run the same line code in both directions. The first
 * lock or unlock that fails ends the walk with 0, and tiles already written by then keep their new
 * levels.
 */
#include "raster/masks/mask_lines.h"

#include <algorithm>
#include <cstring>

#include "raster/cache/tile.h"
#include "raster/image_rec.h"

namespace {

// The part of one locked tile inside a block: its rect and, for a tile of one colour, that
// level (rows null then).
struct TilePart {
  const TileRec* tile;
  RectL rect;
  uint8_t level;
  // The address of the part's first pixel in image row y, not of the tile's first pixel.
  uint8_t* Row(int32_t y) const {
    return tile->data ? TileRowAddress(tile, y) + (rect.x0 - tile->rect.x0) : nullptr;
  }
};

// Visits the tiles covering the block, bottom tile row first, each locked for reading (a tile of
// one colour by its colour) or for writing while `visit` moves its part. A write moves every
// pixel of its part, so a tile that the block covers whole has its old bytes overwritten.
template <class Visit>
int EachTile(ImageHeader* image, const RectL& block, bool write, Visit visit) {
  for (int32_t y = block.bottom; y <= block.top;) {
    // The next tile row starts above the top of the parts just visited: rows 250 to 260 over a
    // tile ending at row 255 give parts 250 to 255 and then 256 to 260.
    int32_t rowTop = block.top;
    for (int32_t x = block.x0; x <= block.x1;) {
      TileRec* tile = ImgTileAt(image, x, y);
      if (!tile) return 0;
      TilePart part = {tile,
                       {x, std::min(block.top, tile->rect.top), std::min(block.x1, tile->rect.x1),
                        y},
                       0};
      // Overwriting is kept for a part equal to the tile's whole rect; in a partly covered tile
      // the pixels outside the part must survive.
      const TileLockFn lock = !write                              ? TileLockReadSolid
                              : RectEqual(&part.rect, &tile->rect) ? TileLockForOverwrite
                                                                   : TileLockForWrite;
      if (!lock(tile)) return 0;
      if (!tile->data) part.level = TileSolidColor(tile)->comp[0];
      visit(part);
      if (!TileUnlock(tile)) return 0;
      x = part.rect.x1 + 1;
      rowTop = part.rect.top;
    }
    y = rowTop + 1;
  }
  return 1;
}

RectL Block(int32_t x, int32_t y, int32_t width, int32_t height) {
  return RectOfBox(x, y, width, height);
}

}  // namespace

int MaskReadRows(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                 uint8_t* lines, int64_t stride) {
  return EachTile(image, Block(x, y, length, count), false, [&](const TilePart& p) {
    const size_t bytes = size_t(RectWidth(p.rect));
    for (int32_t row = p.rect.bottom; row <= p.rect.top; ++row) {
      uint8_t* out = lines + (row - y) * stride + (p.rect.x0 - x);
      if (const uint8_t* in = p.Row(row)) {
        std::memcpy(out, in, bytes);
      } else {
        std::memset(out, p.level, bytes);
      }
    }
  });
}

int MaskWriteRows(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                  const uint8_t* lines, int64_t stride) {
  return EachTile(image, Block(x, y, length, count), true, [&](const TilePart& p) {
    const size_t bytes = size_t(RectWidth(p.rect));
    for (int32_t row = p.rect.bottom; row <= p.rect.top; ++row) {
      // Relies on the write lock leaving the tile with bytes, since there is no one-colour case
      // here.
      std::memcpy(p.Row(row), lines + (row - y) * stride + (p.rect.x0 - x), bytes);
    }
  });
}

int MaskReadColumns(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                    uint8_t* lines, int64_t stride) {
  return EachTile(image, Block(x, y, count, length), false, [&](const TilePart& p) {
    const int32_t width = RectWidth(p.rect);
    for (int32_t row = p.rect.bottom; row <= p.rect.top; ++row) {
      // Column picks the line and row the place in it: with x 10, y 20 and stride 100, pixel (12,
      // 25) lands at 2 * 100 + 5 = 205.
      uint8_t* out = lines + (p.rect.x0 - x) * stride + (row - y);
      const uint8_t* in = p.Row(row);
      for (int32_t c = 0; c < width; ++c) out[c * stride] = in ? in[c] : p.level;
    }
  });
}

int MaskWriteColumns(ImageHeader* image, int32_t x, int32_t y, int32_t length, int32_t count,
                     const uint8_t* lines, int64_t stride) {
  return EachTile(image, Block(x, y, count, length), true, [&](const TilePart& p) {
    const int32_t width = RectWidth(p.rect);
    for (int32_t row = p.rect.bottom; row <= p.rect.top; ++row) {
      const uint8_t* in = lines + (p.rect.x0 - x) * stride + (row - y);
      uint8_t* out = p.Row(row);
      for (int32_t c = 0; c < width; ++c) out[c] = in[c * stride];
    }
  });
}

int ImgMaskLineOp(uint8_t* buffer, ImageHeader* mask, int32_t y, int32_t x0, int32_t length,
                  int32_t pad) {
  // A length below 1 would leave no first or last level to repeat.
  if (!mask || mask->type != IMG_MASK8 || length < 1) return 0;
  y = std::clamp(y, 0, mask->height - 1);
  if (!MaskReadRows(mask, x0, y, length, 1, buffer + pad, length)) return 0;
  // The buffer needs length + 2 * pad bytes: levels 7 8 9 with pad 2 become 7 7 7 8 9 9 9.
  std::memset(buffer, buffer[pad], size_t(pad));
  std::memset(buffer + pad + length, buffer[pad + length - 1], size_t(pad));
  return 1;
}
