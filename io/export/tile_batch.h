// The tiles of a tiled image coded ahead of their writing on the engine's workers, a batch at a
// time: while the caller hands one batch over, the next is coded in the background into the
// other half of the buffers. A tile whose page is in memory is coded from a copy by the worker
// with a coder of its own, any other (one colour, swapped out, not yet read) by the tile cache,
// whose swapped pages are coded already. The coded forms are those TileEncode gives.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImageHeader;
struct TileCodecState;

struct TileBatch {
  // A run of tiles in one half of the buffers.
  struct Part {
    int64_t first = 0;  // index of the run's first tile, rows from the bottom
    int32_t count = 0;
  };
  const ImageHeader* image = nullptr;
  int32_t capacity = 0;  // bytes of each tile's coded form buffer
  int32_t size = 0;      // tiles a batch holds
  int64_t first = 0;     // index of the batch handed over
  int32_t count = 0;     // its tiles, all coded
  int32_t shown = 0;     // the half it lies in; the other is coded
  Part parts[2];
  std::atomic<int> ahead{0};  // the state of the batch coded in the background
  std::vector<uint8_t> forms;     // 2 x size x capacity
  std::vector<int32_t> lengths;   // 2 x size
  std::vector<TileCodecState*> codecs;  // one a worker slot
  std::vector<uint8_t> work;      // a page a worker slot
  int32_t pageBytes = 0;
};

// A batch for the image's tiles with coded buffers of `capacity` bytes (at least the tiles'
// TileEncodeBound); false when memory runs out (the batch then holds nothing).
bool TileBatchStart(TileBatch* batch, const ImageHeader* image, int32_t capacity);
// Waits for the coding still going on, then frees what the batch holds.
void TileBatchEnd(TileBatch* batch);
// Makes the batch after the one handed over (from the first tile at the start) the one handed
// over, its `first` and `count` set, coded whole, and starts coding the one after it; false
// when no tile is left or one could not be read.
bool TileBatchNext(TileBatch* batch);
// The coded form of the handed-over batch's tile `i` and its length.
inline const uint8_t* TileBatchForm(const TileBatch* batch, int32_t i) {
  return batch->forms.data() + (size_t(batch->shown) * size_t(batch->size) + size_t(i)) * size_t(batch->capacity);
}
inline int32_t TileBatchLength(const TileBatch* batch, int32_t i) {
  return batch->lengths[size_t(batch->shown) * size_t(batch->size) + size_t(i)];
}
