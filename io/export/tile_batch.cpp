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

// Tiles a worker slot codes in one batch: enough to keep the slots busy between the writes. The
// buffers hold two batches.
constexpr int32_t TILES_PER_SLOT = 4;

// States of the batch coded in the background.
enum : int { AHEAD_NONE = 0, AHEAD_RUNNING, AHEAD_DONE, AHEAD_FAILED };

TileRec* TileOf(const TileBatch* b, int64_t index) {
  const ImageHeader* image = b->image;
  return &image->tileRows[index / image->tilesAcross][index % image->tilesAcross];
}

// The half of the buffers not handed over, which is coded.
int32_t CodingHalf(const TileBatch* b) { return 1 - b->shown; }

int CodeJob(int32_t index, int32_t worker, void* data) {
  TileBatch* b = static_cast<TileBatch*>(data);
  const int32_t half = CodingHalf(b);
  TileRec* tile = TileOf(b, b->parts[half].first + index);
  const size_t at = size_t(half) * size_t(b->size) + size_t(index);
  uint8_t* out = b->forms.data() + at * size_t(b->capacity);
  int32_t* length = &b->lengths[at];
  // A page in memory is copied under a read lock and coded with the lock let go: the coder
  // predicts in place, and other readers may share the page. A slot the batch holds no coder
  // for (the count went up since) leaves the coding to the cache.
  if (size_t(worker) < b->codecs.size() && tile->entry && TileEncodeBound(tile) == b->pageBytes &&
      TileInMemory(tile) && TileLockReadSolid(tile)) {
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

// Gives every worker slot of a run a coder and a work page; not while a half is being coded.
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

// Codes the tiles of the half being coded.
bool CodePart(TileBatch* b) { return ImgWorkersRun(b->parts[CodingHalf(b)].count, CodeJob, b) == 0; }

int AheadJob(int32_t, int32_t, void* data) {
  TileBatch* b = static_cast<TileBatch*>(data);
  const bool ok = CodePart(b);
  b->ahead.store(ok ? AHEAD_DONE : AHEAD_FAILED, std::memory_order_release);
  b->ahead.notify_all();
  return 0;
}

// Waits for the half coded in the background, if any: false when a tile of it failed.
bool WaitAhead(TileBatch* b) {
  int state;
  while ((state = b->ahead.load(std::memory_order_acquire)) == AHEAD_RUNNING)
    b->ahead.wait(AHEAD_RUNNING, std::memory_order_acquire);
  b->ahead.store(AHEAD_NONE, std::memory_order_relaxed);
  return state != AHEAD_FAILED;
}

// Sets the half that is not handed over to be coded from tile `first` on (as many as a batch
// holds, up to the last tile), with a coder for every slot a run has when it begins.
bool PrepareCoding(TileBatch* b, int64_t first) {
  const int64_t tiles = int64_t{b->image->tilesAcross} * b->image->tilesDown;
  TileBatch::Part& part = b->parts[CodingHalf(b)];
  part = {first, int32_t(std::min<int64_t>(b->size, tiles - first))};
  return part.count > 0 && HoldSlots(b, ImgWorkersCount());
}

}  // namespace

bool TileBatchStart(TileBatch* b, const ImageHeader* image, int32_t capacity) {
  const int32_t slots = ImgWorkersCount();
  b->image = image;
  b->capacity = capacity;
  b->size = slots * TILES_PER_SLOT;
  b->pageBytes = TileEncodeBound(&image->tileRows[0][0]);
  try {
    b->forms.resize(2 * size_t(b->size) * size_t(capacity));
    b->lengths.resize(2 * size_t(b->size));
  } catch (const std::bad_alloc&) {
    TileBatchEnd(b);
    return false;
  }
  if (HoldSlots(b, slots)) return true;
  TileBatchEnd(b);
  return false;
}

void TileBatchEnd(TileBatch* b) {
  WaitAhead(b);
  for (TileCodecState* codec : b->codecs) TileCodecFree(codec);
  b->codecs = {};
  b->forms = {};
  b->lengths = {};
  b->work = {};
  b->image = nullptr;
  b->first = b->count = b->size = 0;
}

bool TileBatchNext(TileBatch* b) {
  // The next batch: the one coded in the background, else one coded now.
  const bool ahead = b->ahead.load(std::memory_order_relaxed) != AHEAD_NONE;
  if (ahead ? !WaitAhead(b) : !PrepareCoding(b, b->first + b->count) || !CodePart(b)) return false;
  b->shown = CodingHalf(b);
  b->first = b->parts[b->shown].first;
  b->count = b->parts[b->shown].count;
  // The one after it is coded while this one is handed over; where no pool thread takes the
  // job, it is coded on the next call.
  if (PrepareCoding(b, b->first + b->count)) {
    b->ahead.store(AHEAD_RUNNING, std::memory_order_relaxed);
    if (!ImgWorkersPost(AheadJob, b)) b->ahead.store(AHEAD_NONE, std::memory_order_relaxed);
  }
  return true;
}
