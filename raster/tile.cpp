/*
 * Keeps an image's pixels as one strip, a grid with a single tile, and finds tiles, pixel
 * addresses and row runs through the grid fields. ImgAllocStorage takes a block from ImgAllocStrip
 * and hands it to ImgAttachBuffer, which builds the grid; ImgFreeStorage takes both apart
 * according to image->storage. Readers follow the order in TileGetRow: ImgTileAt, lock,
 * TilePixelAddress, copy, unlock. Tile rects include all four edges, with bottom as the lowest
 * row.
 */
#include "raster/tile.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"

namespace {

// The grid of a strip: its one-entry row array and its one tile, in one block.
struct StripGrid {
  TileRec* row;
  TileRec tile;
};

// Forgets the grid without freeing it, so ImgFreeStorage calls it after its own frees.
void ClearGrid(ImageHeader* image) {
  image->tileRows = nullptr;
  image->tilesAcross = 0;
  image->tilesDown = 0;
  image->tileWidth = 0;
  image->tileHeight = 0;
  image->storage = IMG_STORE_BUFFER;
}

bool IsTiled(const ImageHeader* image) {
  return image->storage == IMG_STORE_TILES || image->storage == IMG_STORE_SHARED_TILES;
}

// C++ division rounds toward zero, which would put -5 / 256 in column 0; the remainder test moves
// it to -1.
int32_t FloorDiv(int32_t a, int32_t b) {
  const int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

TileGeometry TileGeometryOf(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_LAB24:
      return {144, 151, 432};
    case IMG_GRAY8:
    case IMG_PALETTED:
    case IMG_MASK8:
      return {256, 256, 256};
    case IMG_BITS1:
      return {768, 682, 96};
    default:
      return {128, 128, 512};
  }
}

int ImgAllocStorage(ImageHeader* image, [[maybe_unused]] int32_t storage, const ColorRec* color,
                    void* source) {
  if (!image || image->tileRows) return 0;
  // With no tile cache running every image is one strip, and no tile can come from a source.
  if (source) return 0;
  // Strips are filled by the whole-image fill, not here.
  if (color) return 0;
  void* strip = ImgAllocStrip(image->totalBytes);
  if (!strip) return 0;
  // Until the attach succeeds nothing in the image refers to the strip, so a failure has to free
  // it here.
  if (!ImgAttachBuffer(image, strip, 1)) {
    ImgFreeStrip(strip);
    return 0;
  }
  return 1;
}

int ImgFreeStorage(ImageHeader* image) {
  if (!image) return 1;
  if (image->tileRows) {
    TileRec* strip = image->tileRows[0];
    switch (image->storage) {
      case IMG_STORE_STRIP:
        // ownedBlock tells which allocator the pixels go back to: MemFree when it is set,
        // otherwise the process heap.
        if (image->ownedBlock) {
          MemFree(image->ownedBlock);
          image->ownedBlock = nullptr;
        } else {
          ImgFreeStrip(strip->data);
        }
        // tileRows is the address of the first member of the StripGrid block, so this frees the
        // tile with it; `strip` must not be read afterwards.
        MemFree(image->tileRows);
        break;
      case IMG_STORE_BUFFER:
        MemFree(image->tileRows);
        break;
      case IMG_STORE_SHARED_TILES:
      case IMG_STORE_SHARED_STRIP:  // the storage belongs to the image it came from
        break;
    }
  }
  ClearGrid(image);
  return 1;
}

int ImgAttachBuffer(ImageHeader* image, void* buffer, int owned) {
  if (!image || image->tileRows) return 0;
  if (!buffer) {
    ClearGrid(image);
    return 1;
  }
  auto* grid = static_cast<StripGrid*>(MemAlloc(sizeof(StripGrid)));
  if (!grid) return 0;
  grid->row = &grid->tile;
  grid->tile.entry = nullptr;
  grid->tile.data = static_cast<uint8_t*>(buffer);
  RectOfImage(&grid->tile.rect, image);
  grid->tile.lockCount = 0;
  grid->tile.rowBytes = image->rowBytes;
  grid->tile.type = image->type;
  image->tileRows = &grid->row;
  image->tilesAcross = 1;
  image->tilesDown = 1;
  image->tileWidth = image->width;
  image->tileHeight = image->height;
  image->storage = owned ? IMG_STORE_STRIP : IMG_STORE_BUFFER;
  return 1;
}

void* ImgAllocStrip(int64_t bytes) {
  if (bytes <= 0 || static_cast<uint64_t>(bytes) > SIZE_MAX) return nullptr;
  return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, static_cast<SIZE_T>(bytes));
}

int ImgFreeStrip(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
  return 1;
}

// A strip's data is always valid: its locks succeed and change nothing.
int TileLockForWrite(TileRec* tile) { return tile != nullptr; }
int TileLockForRead(TileRec* tile) { return tile != nullptr; }
int TileLockReadSolid(TileRec* tile) { return tile != nullptr; }
int TileUnlock(TileRec* tile) { return tile != nullptr; }

TileRec* ImgTileAt(const ImageHeader* image, int32_t x, int32_t y) {
  if (!image || !image->tileRows || image->tileWidth <= 0 || image->tileHeight <= 0) {
    return nullptr;
  }
  // Tested before dividing, since -1 / 256 gives 0 and would pick the first column.
  if (x < 0 || y < 0) return nullptr;
  const int32_t column = x / image->tileWidth;
  const int32_t row = y / image->tileHeight;
  if (column >= image->tilesAcross || row >= image->tilesDown) return nullptr;
  return &image->tileRows[row][column];
}

uint8_t* TilePixelAddress(const ImageHeader* image, const TileRec* tile, int32_t x, int32_t y) {
  if (!image || !tile || !tile->data) return nullptr;
  if (x < 0 || y < 0 || x >= image->tileWidth || y >= image->tileHeight) return nullptr;
  // A tile may reach past the image's right or upper edge, so being inside the tile is not enough.
  if (int64_t{tile->rect.x0} + x >= image->width ||
      int64_t{tile->rect.bottom} + y >= image->height) {
    return nullptr;
  }
  // Below 8 bits a pixel this is the byte that holds the pixel: x = 13 at 1 bit gives byte 1.
  return tile->data + int64_t{y} * tile->rowBytes + int64_t{x} * image->bitsPerPixel / 8;
}

void TileAlignRect(RectL* out, const RectL* rect, const ImageHeader* image) {
  // Right and top edges are inclusive, so they move to the last pixel of their tile: with w = 256,
  // x0 = 300 becomes 256 and x1 = 300 becomes 2 * 256 - 1 = 511.
  const int32_t w = image->tileWidth;
  const int32_t h = image->tileHeight;
  if (!IsTiled(image) || w <= 0 || h <= 0) {
    *out = *rect;
    return;
  }
  *out = {FloorDiv(rect->x0, w) * w, h * FloorDiv(rect->top + h, h) - 1,
          w * FloorDiv(rect->x1 + w, w) - 1, FloorDiv(rect->bottom, h) * h};
}

int TileGetRow(uint8_t* buffer, int32_t x, int32_t y, int32_t count, const ImageHeader* image) {
  if (!image || image->bitsPerPixel < 8) return 0;
  const int64_t pixelBytes = image->bitsPerPixel / 8;
  for (int32_t done = 0; done < count;) {
    const int32_t at = x + done;
    TileRec* tile = ImgTileAt(image, at, y);
    if (!tile || !TileLockForRead(tile)) return 0;
    const uint8_t* src =
        TilePixelAddress(image, tile, at - tile->rect.x0, y - tile->rect.bottom);
    if (!src) {
      TileUnlock(tile);
      return 0;
    }
    // Stops at the tile's inclusive right edge: at 250 with x1 = 255 and 10 pixels left the run is
    // 6, and the next tile supplies 4.
    const int32_t run = std::min(count - done, tile->rect.x1 - at + 1);
    std::memcpy(buffer + done * pixelBytes, src, static_cast<size_t>(run * pixelBytes));
    TileUnlock(tile);
    done += run;
  }
  return 1;
}
