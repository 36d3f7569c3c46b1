// Work over an 8-bit mask one mask tile at a time, each tile a job of the shared worker pool (or
// of the calling thread alone): a job locks its mask tile for writing and walks the tiles of a
// source of the mask's size under it for reading, handing each row of each overlap to a row
// function. The calling thread alone reports progress, one step a tile begun, so one thread
// reports as a single tile walk would.
#pragma once
#include <cstdint>

struct DrawContext;
struct ImageHeader;

// One row of an overlap: `count` mask levels at `mask` over the source pixels from pixel `first`
// of the source tile row `src` (the row's first pixel), on worker slot `worker`. Rows that fill
// the rows of both tiles come as one row of them all. 0 fails the walk.
using MaskTileRowFn = int (*)(uint8_t* mask, const uint8_t* src, int32_t first, int32_t count,
                              int32_t worker, void* data);

struct MaskTileWalk {
  ImageHeader* mask;
  ImageHeader* source;  // of the mask's size
  MaskTileRowFn row;
  void* data;
  int serial;  // nonzero: every tile on the calling thread, in walk order
};

// Whether the walk reaches every pixel of the mask (its clip rect holds the whole image).
bool MaskTileWalkCoversAll(const ImageHeader* mask);

// Runs the walk: 1, or 0 when a tile cannot be locked, a row function answers 0 or the progress
// asks to stop (the tiles not yet begun are then left as they were).
int MaskTileWalkRun(DrawContext* ctx, const MaskTileWalk* walk);
