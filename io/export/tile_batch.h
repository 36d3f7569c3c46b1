// The tiles of a tiled image coded ahead of their writing, a batch at a time on the engine's
// workers: a tile whose page is in memory is coded from a copy by the worker with a coder of
// its own, any other (one colour, swapped out, not yet read) by the tile cache, whose swapped
// pages are coded already. The coded forms are those TileEncode gives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImageHeader;
struct TileCodecState;

struct TileBatch {
  const ImageHeader* image = nullptr;
  int32_t capacity = 0;              // bytes of each tile's coded form buffer
  int32_t size = 0;                  // tiles a batch holds
  int64_t first = 0;                 // index of the batch's first tile, rows from the bottom
  int32_t count = 0;                 // tiles of the batch coded
  std::vector<uint8_t> forms;        // size x capacity
  std::vector<int32_t> lengths;      // per tile of the batch
  std::vector<TileCodecState*> codecs;  // one a worker slot
  std::vector<uint8_t> work;         // a page a worker slot
  int32_t pageBytes = 0;
};

// A batch for the image's tiles with coded buffers of `capacity` bytes (at least the tiles'
// TileEncodeBound); false when memory runs out (the batch then holds nothing).
bool TileBatchStart(TileBatch* batch, const ImageHeader* image, int32_t capacity);
void TileBatchEnd(TileBatch* batch);
// Codes the tiles from index `first` on (as many as the batch holds, up to the last tile);
// false when one could not be read.
bool TileBatchCode(TileBatch* batch, int64_t first);
// The coded form of the batch's tile `i`.
inline const uint8_t* TileBatchForm(const TileBatch* batch, int32_t i) {
  return batch->forms.data() + size_t(i) * size_t(batch->capacity);
}
