#include "io/export/tile_batch.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "raster/cache/tile.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_form.h"
#include "raster/image.h"
#include "raster/workers.h"

namespace {

// Tiles a worker slot codes in one batch: enough to keep the slots busy between the writes.
constexpr int32_t TILES_PER_SLOT = 8;

TileRec* TileOf(const TileBatch* b, int64_t index) {
  const ImageHeader* image = b->image;
  return &image->tileRows[index / image->tilesAcross][index % image->tilesAcross];
}

int CodeJob(int32_t index, int32_t worker, void* data) {
  TileBatch* b = static_cast<TileBatch*>(data);
  TileRec* tile = TileOf(b, b->first + index);
  uint8_t* out = b->forms.data() + size_t(index) * size_t(b->capacity);
  int32_t* length = &b->lengths[size_t(index)];
  // A page in memory is copied under a read lock and coded with the lock let go: the coder
  // predicts in place, and other readers may share the page.
  if (tile->entry && TileEncodeBound(tile) == b->pageBytes && TileInMemory(tile) &&
      TileLockReadSolid(tile)) {
    uint8_t* work = b->work.data() + size_t(worker) * size_t(b->pageBytes);
    const bool held = tile->data != nullptr;
    if (held) std::memcpy(work, tile->data, size_t(b->pageBytes));
    if (!TileUnlock(tile)) return 1;
    if (held) {
      TileEncodeForm(b->codecs[size_t(worker)], out, work, tile->rowBytes, tile->type, nullptr,
                     length, b->pageBytes);
      return 0;
    }
  }
  return TileEncode(tile, out, b->capacity, length) ? 0 : 1;
}

// Gives every worker slot of a run a coder and a work page.
bool HoldSlots(TileBatch* b, int32_t slots) {
  try {
    b->work.resize(std::max(b->work.size(), size_t(slots) * size_t(b->pageBytes)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  while (int32_t(b->codecs.size()) < slots) {
    TileCodecState* codec = TileCodecCreate();
    if (codec == nullptr) return false;
    b->codecs.push_back(codec);
  }
  return true;
}

}  // namespace

bool TileBatchStart(TileBatch* b, const ImageHeader* image, int32_t capacity) {
  const int32_t slots = ImgWorkersCount();
  b->image = image;
  b->capacity = capacity;
  b->size = slots * TILES_PER_SLOT;
  b->pageBytes = TileEncodeBound(&image->tileRows[0][0]);
  try {
    b->forms.resize(size_t(b->size) * size_t(capacity));
    b->lengths.resize(size_t(b->size));
  } catch (const std::bad_alloc&) {
    TileBatchEnd(b);
    return false;
  }
  if (HoldSlots(b, slots)) return true;
  TileBatchEnd(b);
  return false;
}

void TileBatchEnd(TileBatch* b) {
  for (TileCodecState* codec : b->codecs) TileCodecFree(codec);
  *b = TileBatch{};
}

bool TileBatchCode(TileBatch* b, int64_t first) {
  const int64_t tiles = int64_t{b->image->tilesAcross} * b->image->tilesDown;
  b->first = first;
  b->count = int32_t(std::min<int64_t>(b->size, tiles - first));
  if (b->count <= 0) return false;
  // A run has the slots counted when it begins.
  if (!HoldSlots(b, ImgWorkersCount())) return false;
  return ImgWorkersRun(b->count, CodeJob, b) == 0;
}
