/*
 * Swaps the cache entries of two equally tiled images over an area. The grids are compared first;
 * then, under one hold of the cache, a first pass checks the tile pairs and a second swaps entries
 * only if all of them matched, so a mismatch changes neither image.
 */
#include "raster/cache/tile_exchange.h"

#include <utility>

#include "raster/cache/tile.h"
#include "raster/cache/tile_cache.h"
#include "raster/image_rec.h"

namespace {

bool SameGrid(const ImageHeader* image, const RectL& rect, const ImageHeader* part) {
  // The sign tests are needed because -256 % 256 is 0 and would pass as a grid line. With tiles
  // 256 wide and x0 512 the part starts at column 2, so 3 tiles across need an image of at least
  // 5.
  return image->storage == IMG_STORE_TILES && part->storage == IMG_STORE_TILES &&
         image->type == part->type && image->tileWidth == part->tileWidth &&
         image->tileHeight == part->tileHeight && image->tileWidth > 0 &&
         image->tileHeight > 0 && part->width == RectWidth(rect) &&
         part->height == RectHeight(rect) && rect.x0 >= 0 && rect.bottom >= 0 &&
         rect.x0 % image->tileWidth == 0 && rect.bottom % image->tileHeight == 0 &&
         rect.x0 / image->tileWidth + part->tilesAcross <= image->tilesAcross &&
         rect.bottom / image->tileHeight + part->tilesDown <= image->tilesDown;
}

}  // namespace

int ImgExchangeTiles(ImageHeader* image, const RectL& rect, ImageHeader* part) {
  if (!image || !part || !g_tileCache || !SameGrid(image, rect, part)) return 0;
  const int32_t c0 = rect.x0 / image->tileWidth, r0 = rect.bottom / image->tileHeight;
  const auto theirs = [&](int32_t r, int32_t c) { return &image->tileRows[r0 + r][c0 + c]; };
  g_tileCache->Enter();
  bool match = true;
  for (int32_t r = 0; r < part->tilesDown && match; ++r) {
    for (int32_t c = 0; c < part->tilesAcross && match; ++c) {
      const TileRec* mine = &part->tileRows[r][c];
      const TileRec* other = theirs(r, c);
      RectL moved = mine->rect;
      RectOffset(&moved, rect.x0, rect.bottom);
      // A locked tile's data may be in use, so a lock on either side refuses the exchange.
      match = mine->entry && other->entry && !mine->lockCount && !other->lockCount &&
              mine->rowBytes == other->rowBytes && RectEqual(&moved, &other->rect);
    }
  }
  for (int32_t r = 0; r < part->tilesDown && match; ++r) {
    for (int32_t c = 0; c < part->tilesAcross; ++c) {
      TileRec* mine = &part->tileRows[r][c];
      TileRec* other = theirs(r, c);
      std::swap(mine->entry, other->entry);
      // These addresses went with the entries just exchanged, so neither tile may keep its old
      // one.
      mine->data = other->data = nullptr;
    }
  }
  g_tileCache->Leave();
  return match ? 1 : 0;
}
