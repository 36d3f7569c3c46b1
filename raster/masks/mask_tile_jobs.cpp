/*
 * Cuts a mask into numbered tile jobs and feeds the source rows under each tile to the walk's row
 * function. MaskTileWalkRun lays out the tile grid once, then runs TileJob for each index, through
 * MaskRunBands or in a plain loop when the walk is serial. TileJob turns its index back into a
 * tile and locks it, and Overlaps visits the source tiles beneath. The jobs share one Run, whose
 * grid they only read; each source iterator lives on its own job's stack.
 */
#include "raster/masks/mask_tile_jobs.h"

#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/image_rec.h"
#include "raster/masks/mask_bands.h"

namespace {

struct Run {
  const MaskTileWalk* walk;
  TileIter grid;  // the mask's tile range, walked by nobody
  int32_t across;
  MaskProgress progress;
};

// The source rows under one locked mask tile, source tile by source tile.
int Overlaps(const Run* run, TileRec* maskTile, const RectL& area, int32_t worker) {
  const MaskTileWalk* walk = run->walk;
  TileIter inner;
  int ok = 1;
  for (TileRec* src = TileIterFirst(&inner, walk->source, &area, 1); ok && src;
       src = TileIterNext(&inner)) {
    const RectL& part = inner.currentRect;
    const int32_t first = part.x0 - src->rect.x0;
    const int32_t count = RectWidth(part);
    // Rows that fill both tiles' rows lie one after another: one call takes them all.
    const bool flat = first == 0 && part.x0 == maskTile->rect.x0 && maskTile->rowBytes == count &&
                      int64_t{src->rowBytes} * 8 == int64_t{count} * walk->source->bitsPerPixel &&
                      walk->source->bitsPerPixel >= 8;
    // With 8-bit tiles 256 wide and 10 shared rows, the one call gets a count of 2560, starting at
    // the bottom row. A narrower overlap or padded rows would put other bytes between the rows, so
    // those go row by row.
    if (flat) {
      ok = walk->row(TileRowAddress(maskTile, part.bottom), TileRowAddress(src, part.bottom), 0,
                     count * RectHeight(part), worker, walk->data);
      continue;
    }
    for (int32_t y = part.bottom; ok && y <= part.top; ++y) {
      uint8_t* mask = TileRowAddress(maskTile, y) + (part.x0 - maskTile->rect.x0);
      ok = walk->row(mask, TileRowAddress(src, y), first, count, worker, walk->data);
    }
  }
  // The iterator is ended first, so that it is closed even when a row function answered 0.
  return TileIterEnd(&inner) && ok;
}

int TileJob(int32_t index, int32_t worker, void* data) {
  auto* run = static_cast<Run*>(data);
  if (!MaskProgressLine(&run->progress, worker)) return 0;
  const TileIter& grid = run->grid;
  // Tiles are numbered row by row: with 4 across, index 6 is row 1, column 2 of the grid.
  TileRec* tile =
      &run->walk->mask
           ->tileRows[grid.firstRow + index / run->across][grid.firstColumn + index % run->across];
  RectL area;
  RectIntersect(&area, &tile->rect, &grid.range);
  // A tile written whole need not have its old bytes copied first.
  const bool whole = RectEqual(&area, &tile->rect);
  if (!(whole ? TileLockForOverwrite(tile) : TileLockForWrite(tile))) return 0;
  const int ok = Overlaps(run, tile, area, worker);
  // Unlocking comes before the test of ok, so a failed job still releases its tile.
  return TileUnlock(tile) && ok;
}

bool Grid(TileIter* grid, ImageHeader* mask) {
  RectL whole;
  RectOfImage(&whole, mask);
  TileIterFirstFn(grid, mask, &whole, nullptr);
  return grid->lastRow >= grid->firstRow && grid->lastColumn >= grid->firstColumn;
}

}  // namespace

bool MaskTileWalkCoversAll(const ImageHeader* mask) {
  RectL whole, covered;
  RectOfImage(&whole, mask);
  RectIntersect(&covered, &whole, &mask->clipRect);
  return RectEqual(&covered, &whole);
}

int MaskTileWalkRun(DrawContext* ctx, const MaskTileWalk* walk) {
  Run run;
  run.walk = walk;
  // An empty grid counts as done, before any progress is begun.
  if (!Grid(&run.grid, walk->mask)) return 1;
  run.across = run.grid.lastColumn - run.grid.firstColumn + 1;
  const int32_t count = TileIterCount(&run.grid);
  MaskProgressBegin(&run.progress, ctx, uint32_t(count));
  if (!walk->serial) return MaskRunBands(&run.progress, count, TileJob, &run);
  for (int32_t i = 0; i < count; ++i) {
    if (!TileJob(i, 0, &run)) return 0;
  }
  return 1;
}
