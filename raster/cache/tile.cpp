#include "raster/cache/tile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/kernel/memory.h"
#include "raster/cache/tile_cache.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_entry.h"
#include "raster/cache/tile_form.h"
#include "raster/image_rec.h"

namespace {

// The grid of a strip: its one-entry row array and its one tile, in one block, with the bytes
// it counts against the tile cache's budget.
struct StripGrid {
  TileRec* row;
  TileRec tile;
  int64_t countedBytes;
};

StripGrid* StripGridOf(const ImageHeader* image) {
  return reinterpret_cast<StripGrid*>(image->tileRows);
}

void ClearGrid(ImageHeader* image) {
  image->tileRows = nullptr;
  image->tilesAcross = 0;
  image->tilesDown = 0;
  image->tileWidth = 0;
  image->tileHeight = 0;
  image->storage = IMG_STORE_BUFFER;
}

int32_t FloorDiv(int32_t a, int32_t b) {
  const int32_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Releases the cache entry of every tile made so far and frees the rows. An image freed after
// the cache has stopped (which it must outlive) can only free its rows.
void FreeTiles(ImageHeader* image) {
  CTileCache* cache = g_tileCache;
  if (cache) cache->Enter();
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    TileRec* row = image->tileRows[r];
    if (!row) continue;
    for (int32_t c = 0; c < image->tilesAcross && cache; ++c) cache->Release(row[c].entry, 0);
    MemFree(row);
  }
  if (cache) cache->Leave();
  MemFree(image->tileRows);
}

// A grid of tiles of the image's type; each tile's entry made by `make` (tile rect) under the
// cache's lock. 0 with nothing kept when a row or an entry cannot be made.
template <typename Make>
int AllocGrid(ImageHeader* image, int32_t tileWidth, int32_t tileHeight, int32_t rowBytes,
              Make make) {
  const int32_t across = (image->width + tileWidth - 1) / tileWidth;
  const int32_t down = (image->height + tileHeight - 1) / tileHeight;
  auto* rows = static_cast<TileRec**>(MemCalloc(static_cast<size_t>(down), sizeof(TileRec*)));
  if (!rows) return 0;
  image->tileRows = rows;
  image->tilesAcross = across;
  image->tilesDown = down;
  image->tileWidth = tileWidth;
  image->tileHeight = tileHeight;
  image->storage = IMG_STORE_TILES;
  bool ok = true;
  g_tileCache->Enter();
  for (int32_t r = 0; r < down && ok; ++r) {
    rows[r] = static_cast<TileRec*>(MemCalloc(static_cast<size_t>(across), sizeof(TileRec)));
    ok = rows[r] != nullptr;
    for (int32_t c = 0; c < across && ok; ++c) {
      TileRec& tile = rows[r][c];
      tile.rect = {c * tileWidth, std::min(image->height, (r + 1) * tileHeight) - 1,
                   std::min(image->width, (c + 1) * tileWidth) - 1, r * tileHeight};
      tile.rowBytes = rowBytes;
      tile.type = image->type;
      tile.entry = make(r, c, tile.rect);
      ok = tile.entry != nullptr;
    }
  }
  g_tileCache->Leave();
  if (!ok) {
    FreeTiles(image);
    ClearGrid(image);
    return 0;
  }
  return 1;
}

int AllocTiles(ImageHeader* image, const ColorRec* color, void* source) {
  const TileGeometry g = TileGeometryOf(image->type);
  return AllocGrid(image, g.width, g.height, g.rowBytes, [&](int32_t, int32_t, const RectL& rect) {
    if (source) return g_tileCache->NewSourceEntry(g.rowBytes, image->type, rect, source);
    if (color) return g_tileCache->NewSolidEntry(g.rowBytes, image->type, *color);
    return g_tileCache->NewEntry(g.rowBytes, image->type);
  });
}

int AllocStrip(ImageHeader* image) {
  void* strip = ImgAllocStrip(image->totalBytes);
  if (!strip) return 0;
  if (!ImgAttachBuffer(image, strip, 1)) {
    ImgFreeStrip(strip);
    return 0;
  }
  return 1;
}

// A tile walk's lock through the cache. A write lock that met a shared entry gets a private
// copy, and the locks this record already held move over to it. The record changes under the
// cache's lock, since threads of one run lock the same source tiles; its data pointer is
// written only when it moves, which no other holder of a lock can see happen.
void MoveRecord(TileRec* tile, TileEntry* to) {
  for (int32_t held = std::abs(tile->lockCount); held > 0; --held) {
    g_tileCache->Unlock(tile->entry);
    g_tileCache->Lock(to, TILE_LOCK_READ);
  }
  tile->entry = to;
}

// A page left for `fill` keeps the record's data pointer as it was until it is filled.
int LockEntry(TileRec* tile, int mode, TileFill* fill = nullptr) {
  uint8_t* data;
  TileEntry* locked = g_tileCache->Lock(tile->entry, mode, &data, fill);
  if (!locked) return 0;
  if (locked != tile->entry) MoveRecord(tile, locked);
  if (!(fill && fill->entry) && tile->data != data) tile->data = data;
  return 1;
}

// Whether the tile's pixels cover its page, every byte of it.
bool FillsPage(const TileRec* tile) {
  const TileGeometry g = TileGeometryOf(tile->type);
  return RectWidth(tile->rect) == g.width && RectHeight(tile->rect) == g.height &&
         tile->rowBytes == g.rowBytes &&
         int64_t{g.height} * g.rowBytes == g_tileCache->PageBytes();
}

// Before a write lock: a record whose entry is shared and in memory gets its private copy with
// the cache's lock left while the bytes move (none for an overwrite), when this thread holds
// that lock only here, so that threads writing tiles of their own do not copy them one after
// another. The record takes the copy unless another thread moved it meanwhile; the write lock
// then copies, if it still must, as ever.
void CopyShared(TileRec* tile, bool overwrite) {
  if (!g_tileCache->HeldOnce()) return;
  TileEntry* shared = tile->entry;
  const uint8_t* from;
  uint8_t* to;
  TileEntry* copy = g_tileCache->BeginCopy(shared, &from, &to);
  if (!copy) return;
  g_tileCache->Leave();
  if (!overwrite) std::memcpy(to, from, static_cast<size_t>(g_tileCache->PageBytes()));
  g_tileCache->Enter();
  copy = g_tileCache->EndCopy(shared, copy, tile->entry == shared);
  if (copy) MoveRecord(tile, copy);
}

// A write lock counts the record one step below zero, a read lock or a peek one step away.
void CountLock(TileRec* tile, int mode) {
  if (mode == TILE_LOCK_WRITE)
    --tile->lockCount;
  else
    tile->lockCount = tile->lockCount < 0 ? tile->lockCount - 1 : tile->lockCount + 1;
}

void CountUnlock(TileRec* tile) {
  if (tile->lockCount != 0) tile->lockCount += tile->lockCount < 0 ? 1 : -1;
}

// The lock or unlock of a record whose entry is in memory and needs nothing else, made under
// the cache's lock shared with other threads and the entry's stripe: true when made.
bool LockQuick(TileRec* tile, int mode) {
  CTileCache* cache = g_tileCache;
  if (!cache->EnterShared()) return false;
  TileEntry* entry = tile->entry;
  cache->EnterStripe(entry);
  uint8_t* data;
  const bool locked = cache->LockInMemory(entry, mode, &data);
  if (locked) {
    if (tile->data != data) tile->data = data;
    CountLock(tile, mode);
  }
  cache->LeaveStripe(entry);
  cache->LeaveShared();
  return locked;
}

bool UnlockQuick(TileRec* tile) {
  CTileCache* cache = g_tileCache;
  if (!cache->EnterShared()) return false;
  TileEntry* entry = tile->entry;
  cache->EnterStripe(entry);
  const bool unlocked = cache->UnlockInMemory(entry);
  if (unlocked) CountUnlock(tile);
  cache->LeaveStripe(entry);
  cache->LeaveShared();
  return unlocked;
}

// After a lock that left a solid tile's page for `fill`, made when this thread held the cache's
// lock only for the lock: the page is filled with the lock left, so that threads expanding
// solid tiles of their own do not fill them one after another. The record shows the page once
// it is filled, unless another thread moved the record meanwhile.
void FillLocked(TileRec* tile, TileFill* fill) {
  g_tileCache->FillSolid(fill);
  g_tileCache->Enter();
  g_tileCache->EndFill(fill);
  if (tile->entry == fill->entry && tile->data != fill->page) tile->data = fill->page;
  g_tileCache->Leave();
}

int LockRecord(TileRec* tile, int mode, bool overwrite = false) {
  if (!tile) return 0;
  if (!tile->entry) return 1;
  if (!g_tileCache) return 0;
  if (LockQuick(tile, mode)) return 1;
  g_tileCache->Enter();
  // While the record holds other locks, an overwrite copies the old bytes too, which their
  // holders may be reading.
  if (mode == TILE_LOCK_WRITE) {
    CopyShared(tile, overwrite && tile->lockCount == 0 && FillsPage(tile));
  }
  TileFill fill;
  const int locked = LockEntry(tile, mode, g_tileCache->HeldOnce() ? &fill : nullptr);
  if (locked) CountLock(tile, mode);
  g_tileCache->Leave();
  if (fill.entry) FillLocked(tile, &fill);
  return locked;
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

int ImgAllocStorage(ImageHeader* image, int32_t storage, const ColorRec* color, void* source) {
  if (!image || image->tileRows) return 0;
  // With no tile cache running every image is one strip, and no tile can come from a source.
  if (!g_tileCache) return source ? 0 : AllocStrip(image);
  // Storage 2 and images of at most half a page are strips; a source serves tiles only.
  if (!(storage & 1) || image->totalBytes <= g_tileCache->PageBytes() / 2) {
    return AllocStrip(image);
  }
  return AllocTiles(image, color, source);
}

void ImgFreeStorage(ImageHeader* image) {
  if (!image) return;
  if (image->tileRows) {
    TileRec* strip = image->tileRows[0];
    switch (image->storage) {
      case IMG_STORE_TILES:
        FreeTiles(image);
        break;
      case IMG_STORE_STRIP:
        if (image->ownedBlock) {
          MemFree(image->ownedBlock);
          image->ownedBlock = nullptr;
        } else {
          ImgFreeStrip(strip->data);
        }
        if (g_tileCache && StripGridOf(image)->countedBytes) {
          g_tileCache->RemoveStripBytes(StripGridOf(image)->countedBytes);
        }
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
  grid->countedBytes = 0;
  if (owned && g_tileCache) {
    grid->countedBytes = image->totalBytes;
    g_tileCache->AddStripBytes(image->totalBytes);
  }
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

void ImgFreeStrip(void* block) {
  if (block) HeapFree(GetProcessHeap(), 0, block);
}

int ImgCopyStorage(ImageHeader* destination, const ImageHeader* source) {
  if (!destination || !source || !source->tileRows) return 0;
  ImgFreeStorage(destination);
  if (ImgIsTiled(source)) {
    if (!g_tileCache) return 0;
    const TileRec* first = &source->tileRows[0][0];
    return AllocGrid(destination, source->tileWidth, source->tileHeight, first->rowBytes,
                     [&](int32_t r, int32_t c, const RectL&) -> TileEntry* {
                       TileEntry* entry = source->tileRows[r][c].entry;
                       return entry ? g_tileCache->AddRef(entry, 0) : nullptr;
                     });
  }
  // A strip of the same type and size: its rows copied as they stand.
  if (!AllocStrip(destination)) return 0;
  const TileRec* from = source->tileRows[0];
  const TileRec* to = destination->tileRows[0];
  const size_t rowBytes = static_cast<size_t>(std::min(from->rowBytes, to->rowBytes));
  for (int32_t y = 0; y < destination->height; ++y) {
    std::memcpy(to->data + int64_t{y} * to->rowBytes, from->data + int64_t{y} * from->rowBytes,
                rowBytes);
  }
  return 1;
}

int ImgShareStorage(ImageHeader* destination, const ImageHeader* source) {
  if (!destination || !source || !g_tileCache || !ImgIsTiled(destination) ||
      !ImgIsTiled(source) || destination->type != source->type ||
      destination->width != source->width || destination->height != source->height ||
      destination->tileWidth != source->tileWidth ||
      destination->tileHeight != source->tileHeight ||
      destination->tilesAcross != source->tilesAcross ||
      destination->tilesDown != source->tilesDown) {
    return 0;
  }
  g_tileCache->Enter();
  bool unlocked = true;
  for (int32_t r = 0; r < destination->tilesDown && unlocked; ++r) {
    for (int32_t c = 0; c < destination->tilesAcross && unlocked; ++c) {
      unlocked = destination->tileRows[r][c].lockCount == 0;
    }
  }
  for (int32_t r = 0; r < destination->tilesDown && unlocked; ++r) {
    for (int32_t c = 0; c < destination->tilesAcross; ++c) {
      TileRec& tile = destination->tileRows[r][c];
      TileEntry* from = source->tileRows[r][c].entry;
      if (tile.entry == from) continue;
      g_tileCache->Release(tile.entry, 0);
      tile.entry = from ? g_tileCache->AddRef(from, 0) : nullptr;
      tile.data = nullptr;
    }
  }
  g_tileCache->Leave();
  return unlocked ? 1 : 0;
}

int64_t TileStorageBytes(const ImageHeader* image, int countShared) {
  if (!image || !image->tileRows) return 0;
  if (!ImgIsTiled(image)) return image->totalBytes;
  if (!g_tileCache) return 0;
  int64_t bytes = 0;
  g_tileCache->Enter();
  for (int32_t r = 0; r < image->tilesDown; ++r) {
    for (int32_t c = 0; c < image->tilesAcross; ++c) {
      const TileEntry* entry = image->tileRows[r][c].entry;
      if (entry) bytes += g_tileCache->MemoryBytes(entry, countShared);
    }
  }
  g_tileCache->Leave();
  return bytes;
}

int ImgRenewTiles(ImageHeader* image) {
  if (!image || !ImgIsTiled(image) || !g_tileCache) return 1;
  int ok = 1;
  g_tileCache->Enter();
  for (int32_t r = 0; r < image->tilesDown && ok; ++r) {
    for (int32_t c = 0; c < image->tilesAcross && ok; ++c) {
      TileRec& tile = image->tileRows[r][c];
      if (!tile.entry || tile.lockCount) continue;
      TileEntry* fresh = g_tileCache->NewEntry(tile.rowBytes, tile.type);
      ok = fresh != nullptr;
      if (!ok) break;
      g_tileCache->Release(tile.entry, 0);
      tile.entry = fresh;
      tile.data = nullptr;
    }
  }
  g_tileCache->Leave();
  return ok;
}

int TileShareData(TileRec* tile, TileRec* source) {
  if (!tile || !source || !source->entry || !g_tileCache) return 0;
  g_tileCache->Enter();
  g_tileCache->Release(tile->entry, 0);
  tile->data = nullptr;
  tile->entry = g_tileCache->AddRef(source->entry, 0);
  g_tileCache->Leave();
  return 1;
}

// A strip's data is always valid: its locks succeed and change nothing.
int TileLockForWrite(TileRec* tile) { return LockRecord(tile, TILE_LOCK_WRITE); }

int TileLockForRead(TileRec* tile) { return LockRecord(tile, TILE_LOCK_READ); }

int TileLockReadSolid(TileRec* tile) { return LockRecord(tile, TILE_LOCK_PEEK); }

int TileLockForOverwrite(TileRec* tile) { return LockRecord(tile, TILE_LOCK_WRITE, true); }

int64_t TileOverwriteBytes(const TileRec* tile, int32_t bitsPerPixel) {
  const TileGeometry g = TileGeometryOf(tile->type);
  const bool whole = RectWidth(tile->rect) == g.width && RectHeight(tile->rect) == g.height &&
                     tile->rowBytes == g.rowBytes &&
                     int64_t{g.width} * bitsPerPixel == int64_t{g.rowBytes} * 8;
  return whole ? int64_t{g.height} * g.rowBytes : 0;
}

int TileUnlock(TileRec* tile) {
  if (!tile) return 0;
  if (!tile->entry) return 1;
  if (!g_tileCache) return 0;
  if (UnlockQuick(tile)) return 1;
  g_tileCache->Enter();
  CountUnlock(tile);
  const int unlocked = g_tileCache->Unlock(tile->entry);
  g_tileCache->Leave();
  return unlocked;
}

bool TileIsLocked(const TileRec* tile) {
  return !tile->entry || (g_tileCache && g_tileCache->IsLocked(tile->entry));
}

int TileSetSolid(TileRec* tile, const ColorRec* color) {
  if (!tile || !color || !tile->entry || !g_tileCache) return 0;
  g_tileCache->Enter();
  TileEntry* solid = g_tileCache->NewSolidEntry(tile->rowBytes, tile->type, *color);
  if (solid) {
    g_tileCache->Release(tile->entry, 0);
    tile->entry = solid;
    tile->data = nullptr;
  }
  g_tileCache->Leave();
  return solid != nullptr;
}

const ColorRec* TileSolidColor(const TileRec* tile) {
  if (!tile || !tile->entry || !g_tileCache) return nullptr;
  return g_tileCache->SolidColor(tile->entry);
}

int TileInMemory(const TileRec* tile) {
  if (!tile) return 0;
  if (!tile->entry) return tile->data != nullptr;
  return g_tileCache && g_tileCache->MemoryBytes(tile->entry, 1) > 0;
}

int32_t TileEncodeBound(const TileRec* tile) {
  if (!tile) return 0;
  const int32_t page = g_tileCache ? g_tileCache->PageBytes() : TILE_MAX_BYTES;
  if (tile->entry) return page;
  const int64_t bytes = int64_t{tile->rowBytes} * (tile->rect.top - tile->rect.bottom + 1);
  return bytes > 0 && bytes <= page ? int32_t(bytes) : 0;
}

int TileEncode(TileRec* tile, uint8_t* out, int32_t outBytes, int32_t* outLength) {
  if (!tile || !out || !outLength) return 0;
  const int32_t bound = TileEncodeBound(tile);
  if (bound <= 0 || outBytes < bound) return 0;
  if (tile->entry) return g_tileCache && g_tileCache->Encode(tile->entry, out, outLength);
  // A strip is encoded whole as one tile.
  const int64_t bytes = bound;
  if (!tile->data) return 0;
  if (g_tileCache) {
    g_tileCache->EncodeBuffer(out, tile->data, tile->rowBytes, tile->type, nullptr, outLength,
                              static_cast<int32_t>(bytes));
    return 1;
  }
  TileCodecState* codec = TileCodecCreate();
  if (!codec) return 0;
  TileEncodeForm(codec, out, tile->data, tile->rowBytes, tile->type, nullptr, outLength,
                 static_cast<int32_t>(bytes));
  TileCodecFree(codec);
  return 1;
}

TileRec* ImgTileAt(const ImageHeader* image, int32_t x, int32_t y) {
  if (!image || !image->tileRows || image->tileWidth <= 0 || image->tileHeight <= 0) {
    return nullptr;
  }
  if (x < 0 || y < 0) return nullptr;
  const int32_t column = x / image->tileWidth;
  const int32_t row = y / image->tileHeight;
  if (column >= image->tilesAcross || row >= image->tilesDown) return nullptr;
  return &image->tileRows[row][column];
}

uint8_t* TilePixelAddress(const ImageHeader* image, const TileRec* tile, int32_t x, int32_t y) {
  if (!image || !tile || !tile->data) return nullptr;
  if (x < 0 || y < 0 || x >= image->tileWidth || y >= image->tileHeight) return nullptr;
  if (int64_t{tile->rect.x0} + x >= image->width ||
      int64_t{tile->rect.bottom} + y >= image->height) {
    return nullptr;
  }
  return tile->data + int64_t{y} * tile->rowBytes + int64_t{x} * image->bitsPerPixel / 8;
}

void TileAlignRect(RectL* out, const RectL* rect, const ImageHeader* image) {
  const int32_t w = image->tileWidth;
  const int32_t h = image->tileHeight;
  if (!ImgIsTiled(image) || w <= 0 || h <= 0) {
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
    const int32_t run = std::min(count - done, tile->rect.x1 - at + 1);
    std::memcpy(buffer + done * pixelBytes, src, static_cast<size_t>(run * pixelBytes));
    TileUnlock(tile);
    done += run;
  }
  return 1;
}
