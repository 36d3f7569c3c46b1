#include "raster/masks/mask_mean.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/image.h"
#include "raster/kernels/vector_clones.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_extremes.h"
#include "raster/masks/mask_lines.h"
#include "raster/workers.h"

namespace {

// Beyond this distance the grow's own passes, which read each line once whatever the distance,
// take less time than one pass whose windows read the distance again beyond every block.
constexpr int32_t ONE_PASS_GROW_MOST = 10;

// The mean over blocks of one tile row and one tile column each (256 lines each way in a
// strip), each level first grown flat by `grow` (0: the mean alone). A band of tile rows goes
// to one thread, which reads and writes each of its tiles once, from left to right, in a window
// of the block with the rows and columns it reaches beyond: small enough to stay in the
// thread's own cache, and written over tiles it covers whole, which are so never copied first.
struct MeanRun {
  ImageHeader* mask;
  RectL rect;
  MaskBands bands;    // of rows
  MaskBands columns;  // the blocks of a band
  int32_t grow;
  uint8_t pad;  // the level beyond the rect for the grow
  // For each band the grow + 1 rows just below it and as many just above it (each held to the
  // mask) as the pass began, read before any band is written: the rows a band needs that
  // another one writes.
  uint8_t* edges;
  MaskScratch scratch;
  MaskProgress progress;
};

int32_t Width(const MeanRun* run) { return RectWidth(run->rect); }
// How far a block's window reaches beyond it: the grow's distance and the mean's one level.
int32_t Reach(const MeanRun* run) { return run->grow + 1; }
// The levels beyond a block move between windows this many at a time, a size that compiles to
// one move: at least the reach. A window row has room for a move past its right side.
constexpr int32_t MARGIN_MOVE = 16;
static_assert(ONE_PASS_GROW_MOST + 1 <= MARGIN_MOVE);
// A window: rows of the block's columns and the reach on both sides, the band's rows and the
// reach below and above them.
int64_t Stride(const MeanRun* run) {
  return run->columns.size + 2 * int64_t{Reach(run)} + MARGIN_MOVE;
}
int64_t WindowBytes(const MeanRun* run) {
  return Stride(run) * (run->bands.size + 2 * int64_t{Reach(run)});
}

// A thread's scratch: the column sums of a row, then two windows, for a block and the next.
int64_t ColumnBytes(int32_t width) { return 2 * int64_t{width + 2}; }
int64_t ScratchBytes(const MeanRun* run) {
  return ColumnBytes(run->columns.size) + 2 * WindowBytes(run);
}

uint8_t* EdgesOf(const MeanRun* run, int32_t band) {
  return run->edges + int64_t{band} * 2 * Reach(run) * Width(run);
}

// `count` rows of the rect's columns from row y into rows `width` apart, each row held to the
// mask: the rows inside it read at once, the rows beyond it copies of its edge row.
int ReadHeld(const MeanRun* run, int32_t y, int32_t count, uint8_t* rows) {
  const int32_t height = run->mask->height, width = Width(run);
  int32_t lo = std::max(y, 0), hi = std::min(y + count - 1, height - 1);
  if (lo > hi) lo = hi = std::clamp(y, 0, height - 1);
  uint8_t* inside = rows + int64_t{std::clamp(lo - y, 0, count - 1)} * width;
  const int32_t read = std::min(hi - lo + 1, count);
  if (!MaskReadRows(run->mask, run->rect.x0, lo, width, read, inside, width)) return 0;
  const uint8_t* topRow = inside + int64_t{read - 1} * width;
  for (int32_t j = 0; j < count; ++j) {
    uint8_t* row = rows + int64_t{j} * width;
    if (row < inside) std::memcpy(row, inside, size_t(width));
    if (row > topRow) std::memcpy(row, topRow, size_t(width));
  }
  return 1;
}

int ReadEdges(int32_t index, int32_t, void* data) {
  auto* run = static_cast<MeanRun*>(data);
  int32_t first, last;
  MaskBandLines(run->bands, index, &first, &last);
  const int32_t rows = Reach(run);
  uint8_t* below = EdgesOf(run, index);
  uint8_t* above = below + int64_t{rows} * Width(run);
  return ReadHeld(run, first - rows, rows, below) && ReadHeld(run, last + 1, rows, above) ? 0 : 1;
}

// A block of a band and its window: window row k holds row first - reach + k, and its level p
// column x0 - reach + p.
struct Block {
  int32_t band;
  int32_t first, last;
  int32_t x0, x1;
  uint8_t* window;
};

int32_t Rows(const Block& b) { return b.last - b.first + 1; }
int32_t Columns(const Block& b) { return b.x1 - b.x0 + 1; }

// The block's own columns of every window row: a row of the band from its tiles, another row
// of the rect from the band's edges, a row beyond the rect all pad level.
int LoadBlock(const MeanRun* run, const Block& b) {
  const int32_t reach = Reach(run), columns = Columns(b);
  const int64_t stride = Stride(run);
  uint8_t* own = b.window + reach;
  if (!MaskReadRows(run->mask, b.x0, b.first, columns, Rows(b), own + reach * stride, stride)) {
    return 0;
  }
  const uint8_t* edges = EdgesOf(run, b.band) + (b.x0 - run->rect.x0);
  for (int32_t k = 0; k < reach; ++k) {
    const int32_t rows[2] = {b.first - reach + k, b.last + 1 + k};
    uint8_t* into[2] = {own + k * stride, own + (Rows(b) + reach + k) * stride};
    for (int side = 0; side < 2; ++side) {
      if (rows[side] < run->rect.bottom || rows[side] > run->rect.top) {
        std::memset(into[side], run->pad, size_t(columns));
      } else {
        std::memcpy(into[side], edges + int64_t{side * reach + k} * Width(run), size_t(columns));
      }
    }
  }
  return 1;
}

// The pad level in the window's columns left of the block.
void PadLeft(const MeanRun* run, const Block& b) {
  uint8_t pads[MARGIN_MOVE];
  std::memset(pads, run->pad, sizeof(pads));
  for (int64_t k = 0; k < Rows(b) + 2 * Reach(run); ++k) {
    std::memcpy(b.window + k * Stride(run), pads, MARGIN_MOVE);
  }
}

// Columns x1 - reach + 1 .. x1 of this window (the block's own or its left side) into the next
// window's left side, before the next block's own columns come over the rest of what moved.
void CarryLeft(const MeanRun* run, const Block& b, const Block& next) {
  for (int64_t k = 0; k < Rows(b) + 2 * Reach(run); ++k) {
    const int64_t at = k * Stride(run);
    std::memcpy(next.window + at, b.window + at + Columns(b), MARGIN_MOVE);
  }
}

// The window's columns right of the block from the next block's own (null: none), the pad
// level past the rect.
void FillRight(const MeanRun* run, const Block& b, const Block* next) {
  const int32_t reach = Reach(run);
  const int32_t taken = next ? std::min(reach, Columns(*next)) : 0;
  uint8_t pads[MARGIN_MOVE];
  std::memset(pads, run->pad, sizeof(pads));
  for (int64_t k = 0; k < Rows(b) + 2 * reach; ++k) {
    const int64_t at = k * Stride(run);
    uint8_t* right = b.window + at + reach + Columns(b);
    std::memcpy(right, taken > 0 ? next->window + at + reach : pads, MARGIN_MOVE);
    if (taken > 0 && taken < reach) std::memset(right + taken, run->pad, size_t(reach - taken));
  }
}

// Rows 0 .. rows - 1 of the window, each the mean of the levels 0 .. width + 1 of it and the
// two rows above it, left at level 1 on of the row itself: out[i] = ((sum + 1) x 455) >> 12 as
// the high half of (sum + 1) x 7280, exact for sums up to 9 x 255, the column sums of three
// rows first, each in 16 bits. Built for the wider vectors as well, taken where the processor
// has them.
LIMNER_VECTOR_CLONES
void MeanRows(uint8_t* window, int64_t stride, int32_t rows, int32_t width, uint16_t* columns) {
  for (int32_t j = 0; j < rows; ++j) {
    const uint8_t* below = window + j * stride;
    const uint8_t* centre = below + stride;
    const uint8_t* above = centre + stride;
    for (int32_t i = 0; i < width + 2; ++i) {
      columns[i] = uint16_t(below[i] + centre[i] + above[i]);
    }
    // The row below is done with once its sums are made.
    uint8_t* out = window + j * stride + 1;
    for (int32_t i = 0; i < width; ++i) {
      const uint16_t sum = uint16_t(columns[i] + columns[i + 1] + columns[i + 2] + 1);
      out[i] = uint8_t((uint32_t{sum} * 7280) >> 16);
    }
  }
}

// The levels the mean takes, in window rows 0 .. rows + 1 at levels 0 .. columns + 1 (the block
// with one row and column more on each side): the grow along the rows of the rect and down the
// rows; then the rows beyond the mask repeat its edge rows, the rows beyond the rect are as
// they were, and the columns beyond the rect repeat its first or last.
void Grow(const MeanRun* run, const Block& b) {
  const int32_t reach = Reach(run), n = run->grow, columns = Columns(b), rows = Rows(b);
  const int64_t stride = Stride(run);
  // Along the rows as one line: the levels each row keeps come from its own window, and the
  // rows beyond the rect, all pad level, stay so.
  const int64_t slots = rows + 2 * reach;
  MaskWindowExtremes(b.window, slots * stride, 1, 2 * n + 1, true);
  MaskWindowExtremes(b.window, slots, stride, 2 * n + 1, true);
  // Row first - 1 in window row 0, row last + 1 in window row rows + 1; level p is column
  // x0 - 1 + p.
  const int32_t from = std::max(b.x0 - 1, run->rect.x0), to = std::min(b.x1 + 1, run->rect.x1);
  const uint8_t* edges = EdgesOf(run, b.band) + (from - run->rect.x0);
  uint8_t* under = b.window + (from - (b.x0 - 1));
  uint8_t* over = under + (rows + 1) * stride;
  if (b.first == 0) {
    std::memcpy(b.window, b.window + stride, size_t(columns + 2));
  } else if (b.first == run->rect.bottom) {
    std::memcpy(under, edges + int64_t{reach - 1} * Width(run), size_t(to - from + 1));
  }
  if (b.last == run->mask->height - 1) {
    std::memcpy(b.window + (rows + 1) * stride, b.window + rows * stride, size_t(columns + 2));
  } else if (b.last == run->rect.top) {
    std::memcpy(over, edges + int64_t{reach} * Width(run), size_t(to - from + 1));
  }
  for (int32_t k = 0; k < rows + 2; ++k) {
    uint8_t* row = b.window + k * stride;
    if (b.x0 == run->rect.x0) row[0] = row[1];
    if (b.x1 == run->rect.x1) row[columns + 1] = row[columns];
  }
}

// The mean of each row of the block over the window, left where the row below it lay, and the
// block written.
int MeanBlock(const MeanRun* run, const Block& b, uint16_t* sums) {
  const int64_t stride = Stride(run);
  MeanRows(b.window, stride, Rows(b), Columns(b), sums);
  return MaskWriteRows(run->mask, b.x0, b.first, Columns(b), Rows(b), b.window + 1, stride);
}

int MeanBand(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<MeanRun*>(data);
  uint8_t* scratch = MaskScratchOf(&run->scratch, worker);
  if (!scratch) return 0;
  auto* sums = reinterpret_cast<uint16_t*>(scratch);
  uint8_t* windows[2] = {scratch + ColumnBytes(run->columns.size), nullptr};
  windows[1] = windows[0] + WindowBytes(run);
  Block b = {index, 0, 0, 0, 0, windows[0]};
  MaskBandLines(run->bands, index, &b.first, &b.last);
  MaskBandLines(run->columns, 0, &b.x0, &b.x1);
  // Left of the first block lies the rect's edge.
  PadLeft(run, b);
  if (!LoadBlock(run, b)) return 0;
  // The band's odd rows are its progress, counted over its blocks.
  const int32_t blocks = MaskBandCount(run->columns);
  const int64_t units = (b.last + 1) / 2 - b.first / 2;
  for (int32_t c = 0; c < blocks; ++c) {
    const auto ticks = uint32_t(units * (c + 1) / blocks - units * c / blocks);
    if (!MaskProgressLines(&run->progress, worker, ticks)) return 0;
    Block next = b;
    if (c + 1 < blocks) {
      next.window = windows[(c + 1) % 2];
      MaskBandLines(run->columns, c + 1, &next.x0, &next.x1);
      CarryLeft(run, b, next);
      if (!LoadBlock(run, next)) return 0;
    }
    FillRight(run, b, c + 1 < blocks ? &next : nullptr);
    Grow(run, b);
    if (!MeanBlock(run, b, sums)) return 0;
    b = next;
  }
  return 1;
}

int RunMean(DrawContext* ctx, ImageHeader* mask, int32_t grow, uint8_t pad, const RectL* rect) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  MeanRun run;
  run.mask = mask;
  RectOfImage(&run.rect, mask);
  if ((rect && !RectIntersect(&run.rect, &run.rect, rect)) || RectIsEmpty(&run.rect)) return 1;
  run.grow = grow;
  run.pad = pad;
  run.bands = MaskRowBands(mask, run.rect);
  run.columns = MaskColumnBands(mask, run.rect);
  const int32_t bands = MaskBandCount(run.bands);
  if (!MaskScratchInit(&run.scratch, bands, ScratchBytes(&run))) return 0;
  const int64_t edgeBytes = 2 * int64_t{bands} * Reach(&run) * Width(&run);
  run.edges = static_cast<uint8_t*>(MemAlloc(size_t(edgeBytes)));
  int ok = run.edges && ImgWorkersRun(bands, ReadEdges, &run) == 0;
  if (ok) {
    MaskProgressBegin(&run.progress, ctx, uint32_t(RectHeight(run.rect)) / 2);
    ok = MaskRunBands(&run.progress, bands, MeanBand, &run);
  }
  MemFree(run.edges);
  MaskScratchFree(&run.scratch);
  return ok;
}

}  // namespace

int ImgMaskMean3x3(DrawContext* ctx, ImageHeader* mask, const RectL* rect) {
  return RunMean(ctx, mask, 0, 0, rect);
}

int MaskFlatGrowMean3x3(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t edgeFlag,
                        int32_t edgeLevel, const RectL* rect) {
  const uint8_t pad = edgeFlag ? uint8_t(std::clamp(edgeLevel, 0, 255)) : 0;
  return RunMean(ctx, mask, std::max(count, 0), pad, rect);
}

bool MaskFlatGrowMeanSuits(const ImageHeader* mask, const RectL& rect, int32_t count) {
  const int32_t lines = std::min(MaskRowBands(mask, rect).size, MaskColumnBands(mask, rect).size);
  return count >= 0 && count <= ONE_PASS_GROW_MOST && count < lines;
}
