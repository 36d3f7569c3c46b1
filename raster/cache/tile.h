// Pixel storage behind an image: one strip, or a grid of tiles of at most 64 KB whose data the
// tile cache holds, and the lock protocol every reader and writer follows: lock a tile, use its
// data pointer only while it is locked, unlock it once. Locks nest. A strip is a grid of one
// tile with no cache entry, whose data is always valid.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "raster/cache/tile_size.h"
#include "raster/rect.h"

struct ImageHeader;
struct TileEntry;

struct TileRec {
  TileEntry* entry;  // the tile's cache entry; null for a strip
  uint8_t* data;     // the pixels while locked; for a strip the strip itself
  RectL rect;        // the tile's pixels in image coordinates
  int32_t lockCount;  // a write lock counts down, a read lock one step away from zero
  int32_t rowBytes;
  int32_t type;
};

using TileLockFn = int (*)(TileRec* tile);

// Tile width and height in pixels and row bytes of a pixel type.
struct TileGeometry {
  int32_t width;
  int32_t height;
  int32_t rowBytes;
};
TileGeometry TileGeometryOf(int32_t type);

// Gives a header without pixels its storage: 1, or 0 with nothing kept. `color` (already in
// the image's model) makes every tile a solid tile of it; a strip is left zeroed, for the
// creator to fill.
int ImgAllocStorage(ImageHeader* image, int32_t storage, const ColorRec* color, void* source);

// Frees what the image owns of its storage and clears the grid.
void ImgFreeStorage(ImageHeader* image);

// Gives `destination` (a header of the source's type and size, usually its clone) its own
// pixels: a tiled source's tiles are shared copy on write, any other source is copied into a
// new strip. 1, or 0 with the destination left without storage.
int ImgCopyStorage(ImageHeader* destination, const ImageHeader* source);

// For two tiled images of one type and size on one grid: every tile of the destination not yet
// referring to the data of the source's tile at its place is made to, what it held released;
// the same pixels as ImgCopyStorage gives, without a new grid. 1, or 0 with nothing changed when
// the images differ so or a tile of the destination is locked.
int ImgShareStorage(ImageHeader* destination, const ImageHeader* source);

// Bytes of memory the pixels hold: a strip's total bytes; for tiles a page for each tile whose
// data lies in a memory page, leaving out solid tiles, tiles not yet loaded and, unless
// `countShared`, tiles shared with another image.
int64_t TileStorageBytes(const ImageHeader* image, int countShared);

// Gives every unlocked tile of a tiled image a new entry that has never held data (it reads as
// zero), the old one released: for an image written afresh once its pixels went into another,
// whose writes then copy nothing. 1, or 0 when an entry cannot be made (the tiles not reached
// keep theirs).
int ImgRenewTiles(ImageHeader* image);

// Makes the tile a new reference to the source tile's data; 1 when made.
int TileShareData(TileRec* tile, TileRec* source);

// For a header without storage: one strip over the buffer (or no pixels for null), kind 2 when
// owned, 3 otherwise; 1, or 0 when memory runs out.
int ImgAttachBuffer(ImageHeader* image, void* buffer, int owned);

// Zeroed strip memory of the process heap, where every strip comes from: a request the heap
// cannot hold answers null quietly (the program's allocator would ask the user to retry), as
// does a request of no bytes.
void* ImgAllocStrip(int64_t bytes);
void ImgFreeStrip(void* block);

// Locks: 1 when the data pointer may be used, 0 when the data cannot be made resident (the
// record is then unchanged and is not unlocked). A read lock that allows solid tiles leaves the
// data pointer null for a tile stored as one colour.
int TileLockForWrite(TileRec* tile);
int TileLockForRead(TileRec* tile);
int TileLockReadSolid(TileRec* tile);
// A write lock for a caller that writes every pixel of the tile before it unlocks: when the
// tile's pixels fill its page and the record holds no other lock, a shared tile's old bytes are
// not copied into its own.
int TileLockForOverwrite(TileRec* tile);
// The bytes at the start of the tile's page its pixels take when its rows are whole (the tile
// of its type's full size, rows of no padding at `bitsPerPixel`), else 0.
int64_t TileOverwriteBytes(const TileRec* tile, int32_t bitsPerPixel);
int TileUnlock(TileRec* tile);
// True for a strip, or while the tile's data is locked.
bool TileIsLocked(const TileRec* tile);

// Makes the tile hold only a colour (in the image's model), touching no pixel memory; 1 when
// made.
int TileSetSolid(TileRec* tile, const ColorRec* color);
// The colour of a tile held as one colour, else null; valid until the tile changes.
const ColorRec* TileSolidColor(const TileRec* tile);
// Whether the tile's pixels lie in a memory page now, so that a lock loads nothing (not solid,
// not swapped out, not waiting to be read from a source); true for a strip. The answer may be
// out of date by the time the caller locks the tile.
int TileInMemory(const TileRec* tile);
// The most bytes the tile's encoded form can take: a cache page, or a strip's bytes.
int32_t TileEncodeBound(const TileRec* tile);
// The tile's encoded form into `out`, which holds `outBytes` (strips, encoded whole, must not
// be larger than a page); 1, or 0 when it cannot be read, the strip is too large or `out` holds
// less than TileEncodeBound.
int TileEncode(TileRec* tile, uint8_t* out, int32_t outBytes, int32_t* outLength);

// The address of image row y in a locked tile, at the tile's first column.
inline uint8_t* TileRowAddress(const TileRec* tile, int32_t y) {
  return tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes;
}

// The tile holding pixel (x, y), null outside the grid.
TileRec* ImgTileAt(const ImageHeader* image, int32_t x, int32_t y);

// A walk that keeps its last tile locked: `*held` is that tile or null. TileHoldAt keeps it
// when it holds pixel (x, y), else unlocks it and locks the image's tile there with `lock`: the
// tile now held, or null with nothing held when the unlock fails or no tile there can be
// locked. TileReleaseHeld unlocks the held tile, if any: 1, or 0 when the unlock fails.
inline int TileReleaseHeld(TileRec** held) {
  TileRec* tile = *held;
  *held = nullptr;
  return !tile || TileUnlock(tile);
}

inline TileRec* TileHoldAt(TileRec** held, const ImageHeader* image, int32_t x, int32_t y,
                           TileLockFn lock) {
  TileRec* tile = *held;
  if (tile && x >= tile->rect.x0 && x <= tile->rect.x1 && y >= tile->rect.bottom &&
      y <= tile->rect.top) {
    return tile;
  }
  if (!TileReleaseHeld(held)) return nullptr;
  tile = ImgTileAt(image, x, y);
  if (!tile || !lock(tile)) return nullptr;
  *held = tile;
  return tile;
}

// With (x, y) relative to the tile's left and bottom: the pixel's address in the locked tile,
// null when the point lies outside the tile size or the image.
uint8_t* TilePixelAddress(const ImageHeader* image, const TileRec* tile, int32_t x, int32_t y);

// For a tiled image widens the rect to whole tiles; for others copies it.
void TileAlignRect(RectL* out, const RectL* rect, const ImageHeader* image);

// Copies pixels x .. x + count - 1 of row y into the buffer, one tile locked for reading at a
// time. Images of 8 or more bits a pixel only. 1, or 0 when a lock fails or a pixel has no tile.
int TileGetRow(uint8_t* buffer, int32_t x, int32_t y, int32_t count, const ImageHeader* image);
