// Passes over the lines of an 8-bit mask on the shared worker pool. A pass hands out bands of
// lines (the rows of one tile row, or the columns of one tile column, so that each tile is
// written by one thread at a time); every thread of the pass has a scratch block of its own.
// One progress runs over all passes of an operation: lines are counted as they begin, and the
// calling thread alone reports them, so with one thread the reports fall before the very lines
// a single loop would report before.
#pragma once
#include <atomic>
#include <cstdint>

#include "raster/progress_steps.h"
#include "raster/rect.h"
#include "raster/workers.h"

struct DrawContext;
struct ImageHeader;

struct MaskProgress {
  ProgressSteps steps;
  std::atomic<uint32_t> lines{0};  // lines begun in every pass so far
  std::atomic<int> stop{0};        // the callback asked to stop
};

// Starts the progress of `units` lines in the steps the context's callback asks for.
void MaskProgressBegin(MaskProgress* progress, DrawContext* ctx, uint32_t units);

// Before each line, on worker slot `worker`: 0 when the pass is to stop.
int MaskProgressLine(MaskProgress* progress, int32_t worker);
// The same for `count` lines at once.
int MaskProgressLines(MaskProgress* progress, int32_t worker, uint32_t count);

// The lines of a pass cut into bands at multiples of `size` (counted from line 0), over lines
// `first` .. `last`.
struct MaskBands {
  int32_t first;
  int32_t last;
  int32_t size;
};
int32_t MaskBandCount(const MaskBands& bands);
// The first and last line of band `index`.
void MaskBandLines(const MaskBands& bands, int32_t index, int32_t* first, int32_t* last);

// Row bands aligned to the image's tile rows over rows bottom .. top of the rect, and column
// bands aligned to its tile columns over x0 .. x1; a strip is cut every 256 lines.
MaskBands MaskRowBands(const ImageHeader* image, const RectL& rect);
MaskBands MaskColumnBands(const ImageHeader* image, const RectL& rect);

// A scratch block for each worker slot, made before the pass for the slots it expects and on
// first use for any other.
struct MaskScratch {
  uint8_t* block[IMG_WORKERS_MAX];
  int64_t bytes;
};
// Makes the blocks for a pass of `bands` bands: 1, or 0 (with nothing kept) when memory runs
// out.
int MaskScratchInit(MaskScratch* scratch, int32_t bands, int64_t bytes);
// The slot's block; null when it cannot be made.
uint8_t* MaskScratchOf(MaskScratch* scratch, int32_t worker);
void MaskScratchFree(MaskScratch* scratch);

// Band `index` of a pass on worker slot `worker`: 1 when done, 0 when it failed or stopped.
using MaskBandFn = int (*)(int32_t index, int32_t worker, void* data);

// Runs every band of a pass: 1, or 0 when a band failed or the progress asked to stop (the
// bands not yet begun are then left out).
int MaskRunBands(MaskProgress* progress, int32_t count, MaskBandFn band, void* data);

// A block of lines as the mask holds them: pixel j of line i at at[i * across + j * along] (rows:
// along 1, across the row length and the room; columns: across 1, along the block's width).
// With the pass's margin, each line has room for `margin` levels before and after it; a lines
// function then leaves each line's result `margin` levels early, at at[i * across + (j - margin)
// * along]. Readable for 16 bytes past its end.
struct MaskLines {
  uint8_t* at;
  int32_t count;
  int32_t length;
  int64_t across;
  int64_t along;
};

// Changes the lines of a block in place, each from what it held as the pass began. `scratch`
// is the thread's own, the pass's scratch bytes.
using MaskLinesFn = void (*)(const MaskLines& lines, uint8_t* scratch, const void* data);

struct MaskLinePass {
  ImageHeader* mask;
  RectL rect;            // inside the mask, not empty
  MaskLinesFn rows;      // null: no row pass
  MaskLinesFn columns;   // null: no column pass
  const void* data;
  int64_t scratchBytes;  // a thread's scratch for the lines function
  MaskProgress* progress;
  int32_t margin;        // room before and after each line of a block
};

// Every row of the rect (each from x0 to x1), then every column (each from the bottom up), read
// a block of lines at a time and written back; the blocks of both passes are made first. 1, or
// 0 when memory runs out before the first line, a tile cannot be locked or the progress asks to
// stop; the lines begun are written back.
int MaskRunLines(const MaskLinePass* pass);

// Makes the result of a column block of the first pass of a pair from its own and the second's:
// `bytes` levels at `into` and at `from`, laid alike.
using MaskJoinFn = void (*)(uint8_t* into, const uint8_t* from, int64_t bytes);

// Two passes over the same rect as one, each line counted as two units of the first's progress:
// the rows read once from the first's mask, each pass's results written to its own mask (a
// first without a row function leaves its rows as they are); then the columns of both masks
// read side by side, `join` laying the second's results into the first's, which alone are
// written. The second's mask so holds its rows' results only. 1, or 0 as MaskRunLines.
int MaskRunLinePair(const MaskLinePass* first, const MaskLinePass* second, MaskJoinFn join);

// Calls line(levels, length, scratch) for each line of the block: on the line itself when its
// pixels are adjacent, else on a copy in the scratch, written back after; the rest of the
// scratch (past `length` bytes) is the call's own. A pass of line functions that take a line's
// length of scratch so needs twice its longest line.
template <class Fn>
void MaskEachLine(const MaskLines& lines, uint8_t* scratch, Fn line) {
  for (int32_t i = 0; i < lines.count; ++i) {
    uint8_t* first = lines.at + i * lines.across;
    if (lines.along == 1) {
      line(first, lines.length, scratch);
      continue;
    }
    for (int32_t j = 0; j < lines.length; ++j) scratch[j] = first[j * lines.along];
    line(scratch, lines.length, scratch + lines.length);
    for (int32_t j = 0; j < lines.length; ++j) first[j * lines.along] = scratch[j];
  }
}

// A pass's function that changes one line at a time: Line(levels, length, scratch, data).
template <void (*Line)(uint8_t*, int32_t, uint8_t*, const void*)>
void MaskByLine(const MaskLines& lines, uint8_t* scratch, const void* data) {
  MaskEachLine(lines, scratch,
               [data](uint8_t* line, int32_t length, uint8_t* own) { Line(line, length, own, data); });
}
