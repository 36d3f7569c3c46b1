/*
 * Walks the tiles of an image that meet a rectangle, by single tile, row span or column span,
 * holding the current one through the walk's lock function; a null function walks without locking.
 * A start call clears the iterator and works out the tile range, a step unlocks what is held
 * before it locks the next, and an end call unlocks what is left. A failed lock and the normal end
 * of a walk look alike to the stepping caller; for tile walks TileIterEnd tells them apart.
 */
#include "raster/cache/tile_iter.h"

#include "foundation/memory/memory.h"
#include "raster/image_rec.h"

namespace {

constexpr int32_t kWalkColumns = 2;

// Clears the iterator and sets the range and its tile rows and columns; false for an empty
// walk, whose range then holds no tile row, so that nothing looks cut short.
bool BeginWalk(TileIter* iter, ImageHeader* image, const RectL* rect, TileLockFn lock,
               int32_t walkKind) {
  *iter = {};
  // The reset above forgets a tile or span still held without unlocking it, so a walk has to be
  // ended before its iterator starts another.
  iter->image = image;
  iter->lock = lock;
  iter->walkKind = walkKind;
  // Top -1 lies below bottom 0, so the row and column seeks refuse any coordinate of an empty
  // walk.
  iter->range = {0, -1, -1, 0};
  iter->lastRow = -1;
  iter->lastColumn = -1;
  iter->currentColumn = -1;
  iter->currentRow = -1;
  if (!image || !rect || !image->tileRows || image->tileWidth <= 0 || image->tileHeight <= 0) {
    return false;
  }
  RectL range;
  // Negative edges are refused because division rounds toward zero: -1 / 256 would give tile 0.
  if (!RectIntersect(&range, rect, &image->clipRect) || range.x0 < 0 || range.bottom < 0) {
    return false;
  }
  // Range edges are inclusive: with tiles 256 wide, x1 255 ends in column 0 and x1 256 in column
  // 1.
  const int32_t lastColumn = range.x1 / image->tileWidth;
  const int32_t lastRow = range.top / image->tileHeight;
  if (lastColumn >= image->tilesAcross || lastRow >= image->tilesDown) return false;
  iter->range = range;
  iter->firstColumn = range.x0 / image->tileWidth;
  iter->lastColumn = lastColumn;
  iter->firstRow = range.bottom / image->tileHeight;
  iter->lastRow = lastRow;
  return true;
}

// Makes the tile at the current row and column current, clipped to the range and locked.
TileRec* LoadTile(TileIter* iter) {
  TileRec* tile = &iter->image->tileRows[iter->currentRow][iter->currentColumn];
  RectIntersect(&iter->currentRect, &tile->rect, &iter->range);
  if (iter->lock && !iter->lock(tile)) {
    iter->currentTile = nullptr;
    return nullptr;
  }
  iter->currentTile = tile;
  return tile;
}

// Unlocks the current tile and lets it go; false when the unlock fails.
bool ReleaseTile(TileIter* iter) {
  TileRec* tile = iter->currentTile;
  // Cleared before the unlock, so a later end call does not try a failed unlock again.
  iter->currentTile = nullptr;
  return !tile || !iter->lock || TileUnlock(tile);
}

// The i-th tile of the current row span or column span.
TileRec* RowSpanTile(TileRec* span, int32_t i, int32_t) { return &span[i]; }
TileRec* ColumnSpanTile(TileRec** rows, int32_t i, int32_t column) { return &rows[i][column]; }

// Unlocks the first `count` tiles of a span; false when an unlock fails.
template <typename Span, typename At>
bool UnlockSpan(const TileIter* iter, Span span, int32_t count, int32_t column, At at) {
  bool ok = true;
  if (iter->lock) {
    // The unlock stands left of && so that one failure does not keep the remaining tiles locked.
    for (int32_t i = 0; i < count; ++i) ok = TileUnlock(at(span, i, column)) && ok;
  }
  return ok;
}

// Locks a span's tiles in order; a failure unlocks the ones locked before it.
template <typename Span, typename At>
bool LockSpan(const TileIter* iter, Span span, int32_t column, At at) {
  if (!iter->lock) return true;
  for (int32_t i = 0; i < iter->spanLength; ++i) {
    if (!iter->lock(at(span, i, column))) {
      // Tile i itself was not locked, so just tiles 0 to i - 1 are given back.
      UnlockSpan(iter, span, i, column, at);
      return false;
    }
  }
  return true;
}

bool RowInRange(const TileIter* iter, int32_t row) {
  return row >= iter->firstRow && row <= iter->lastRow;
}

bool ColumnInRange(const TileIter* iter, int32_t column) {
  return column >= iter->firstColumn && column <= iter->lastColumn;
}

// Null is a valid answer for walking without locks, so `known` tells it from an unrecognised mode.
TileLockFn LockOfMode(int32_t lockMode, bool* known) {
  *known = true;
  switch (lockMode) {
    case TILE_LOCK_MODE_READ:
      return TileLockForRead;
    case TILE_LOCK_MODE_WRITE:
      return TileLockForWrite;
    case TILE_LOCK_MODE_NONE:
      return nullptr;
    default:
      *known = false;
      return nullptr;
  }
}

}  // namespace

TileRec* TileIterFirst(TileIter* iter, ImageHeader* image, const RectL* rect, int read) {
  return TileIterFirstFn(iter, image, rect, read ? TileLockForRead : TileLockForWrite);
}

TileRec* TileIterFirstFn(TileIter* iter, ImageHeader* image, const RectL* rect, TileLockFn lock) {
  if (!BeginWalk(iter, image, rect, lock, TILE_WALK_TILES)) return nullptr;
  iter->currentRow = iter->firstRow;
  iter->currentColumn = iter->firstColumn;
  return LoadTile(iter);
}

TileRec* TileIterNext(TileIter* iter) {
  if (!iter->currentTile || !ReleaseTile(iter)) return nullptr;
  // Columns 1 to 2 over rows 0 to 1 are visited as (1,0), (2,0), (1,1), (2,1); the row then stands
  // at 2, out of range, which TileIterEnd takes as a complete walk.
  if (++iter->currentColumn > iter->lastColumn) {
    iter->currentColumn = iter->firstColumn;
    ++iter->currentRow;
  }
  if (iter->currentRow > iter->lastRow) return nullptr;
  return LoadTile(iter);
}

// The walk kind is tested because a row walk ended early leaves currentRow in range, which
// TileIterEndAll would otherwise report as a failure.
int TileIterEnd(TileIter* iter) {
  if (iter->currentTile) {
    if (!ReleaseTile(iter)) return 0;
    // No range contains row -1, so a second end call answers 1.
    iter->currentRow = -1;
    return 1;
  }
  // No tile while the walk was still inside the range: a lock or unlock failed on the way.
  const bool cutShort =
      iter->walkKind == TILE_WALK_TILES && iter->lock && RowInRange(iter, iter->currentRow);
  return cutShort ? 0 : 1;
}

TileRec* TileRowIterFirst(TileIter* iter, ImageHeader* image, const RectL* rect, int load,
                          int read) {
  return TileRowIterFirstFn(iter, image, rect, load, read ? TileLockForRead : TileLockForWrite);
}

// With `load` 0 the answer is null even for a good range; currentRow stays -1 and TileRowIterNext
// then begins at the first row.
TileRec* TileRowIterFirstFn(TileIter* iter, ImageHeader* image, const RectL* rect, int load,
                            TileLockFn lock) {
  if (!BeginWalk(iter, image, rect, lock, TILE_WALK_ROWS)) return nullptr;
  iter->spanLength = iter->lastColumn - iter->firstColumn + 1;
  if (!load) return nullptr;
  iter->currentRow = iter->firstRow;
  return TileRowIterLoad(iter) ? iter->rowSpan : nullptr;
}

int TileRowIterLoad(TileIter* iter) {
  // The old span goes before the new one is locked, so a walk holds at most one row; if that
  // unlock fails, no new row is locked.
  if (iter->rowSpan) {
    TileRec* previous = iter->rowSpan;
    iter->rowSpan = nullptr;
    if (!UnlockSpan(iter, previous, iter->spanLength, 0, RowSpanTile)) return 0;
  }
  if (!RowInRange(iter, iter->currentRow)) return 0;
  TileRec* span = &iter->image->tileRows[iter->currentRow][iter->firstColumn];
  if (!LockSpan(iter, span, 0, RowSpanTile)) return 0;
  iter->rowSpan = span;
  // Only x is clipped to the range; top and bottom are those of the whole tile row, unlike the
  // rectangle of a tile walk.
  iter->currentRect = {iter->range.x0, span->rect.top, iter->range.x1, span->rect.bottom};
  return 1;
}

TileRec* TileRowIterNext(TileIter* iter) {
  iter->currentRow = iter->currentRow < iter->firstRow ? iter->firstRow : iter->currentRow + 1;
  if (iter->currentRow > iter->lastRow) {
    TileRowIterEnd(iter);
    return nullptr;
  }
  return TileRowIterLoad(iter) ? iter->rowSpan : nullptr;
}

TileRec* TileRowIterSeek(TileIter* iter, int32_t y) {
  if (y < iter->range.bottom || y > iter->range.top) return nullptr;
  const int32_t row = y / iter->image->tileHeight;
  // A held row is reused without locking again: with tiles 256 high, y 300 and y 400 both fall in
  // row 1.
  if (row == iter->currentRow && iter->rowSpan) return iter->rowSpan;
  iter->currentRow = row;
  return TileRowIterLoad(iter) ? iter->rowSpan : nullptr;
}

int TileRowIterEnd(TileIter* iter) {
  if (!iter->rowSpan) return 1;
  TileRec* span = iter->rowSpan;
  iter->rowSpan = nullptr;
  return UnlockSpan(iter, span, iter->spanLength, 0, RowSpanTile) ? 1 : 0;
}

// Unlike the row start, this answers 1 for a usable range that is not loaded yet.
int TileColIterFirst(TileIter* iter, ImageHeader* image, const RectL* rect, int load,
                     TileLockFn lock) {
  if (!BeginWalk(iter, image, rect, lock, kWalkColumns)) return 0;
  iter->spanLength = iter->lastRow - iter->firstRow + 1;
  if (!load) return 1;
  iter->currentColumn = iter->firstColumn;
  return TileColIterLoad(iter);
}

int TileColIterLoad(TileIter* iter) {
  if (iter->columnSpan) {
    TileRec** previous = iter->columnSpan;
    iter->columnSpan = nullptr;
    // `columnSpan` points into the row table and is the same for each column, while a step or seek
    // has already moved currentColumn, so spanColumn tells which tiles to unlock.
    if (!UnlockSpan(iter, previous, iter->spanLength, iter->spanColumn, ColumnSpanTile)) {
      return 0;
    }
  }
  if (!ColumnInRange(iter, iter->currentColumn)) return 0;
  TileRec** rows = &iter->image->tileRows[iter->firstRow];
  if (!LockSpan(iter, rows, iter->currentColumn, ColumnSpanTile)) return 0;
  iter->columnSpan = rows;
  iter->spanColumn = iter->currentColumn;
  const TileRec& first = rows[0][iter->currentColumn];
  iter->currentRect = {first.rect.x0, iter->range.top, first.rect.x1, iter->range.bottom};
  return 1;
}

int TileColIterNext(TileIter* iter) {
  iter->currentColumn =
      iter->currentColumn < iter->firstColumn ? iter->firstColumn : iter->currentColumn + 1;
  if (iter->currentColumn > iter->lastColumn) {
    TileColIterEnd(iter);
    return 0;
  }
  return TileColIterLoad(iter);
}

int TileColIterSeek(TileIter* iter, int32_t x) {
  if (x < iter->range.x0 || x > iter->range.x1) return 0;
  const int32_t column = x / iter->image->tileWidth;
  if (column == iter->currentColumn && iter->columnSpan) return 1;
  iter->currentColumn = column;
  return TileColIterLoad(iter);
}

int TileColIterEnd(TileIter* iter) {
  if (!iter->columnSpan) return 1;
  TileRec** rows = iter->columnSpan;
  iter->columnSpan = nullptr;
  return UnlockSpan(iter, rows, iter->spanLength, iter->spanColumn, ColumnSpanTile) ? 1 : 0;
}

TileIter* TileIterNew() {
  auto* iter = static_cast<TileIter*>(MemCalloc(1, sizeof(TileIter)));
  if (iter) TileIterInit(iter);
  return iter;
}

// Frees the iterator alone; tiles it still holds stay locked, so the walk has to be ended first.
void TileIterDelete(TileIter* iter) { MemFree(iter); }

void TileIterInit(TileIter* iter) {
  iter->currentTile = nullptr;
  iter->rowSpan = nullptr;
  iter->columnSpan = nullptr;
  iter->lock = nullptr;
}

TileRec* TileIterBegin(TileIter* iter, ImageHeader* image, const RectL* rect, int32_t lockMode,
                       int32_t walkKind) {
  bool known;
  const TileLockFn lock = LockOfMode(lockMode, &known);
  // An unknown lock mode or walk kind returns before the iterator is touched.
  if (!known) return nullptr;
  switch (walkKind) {
    case TILE_WALK_TILES:
      return TileIterFirstFn(iter, image, rect, lock);
    case TILE_WALK_ROWS:
      return TileRowIterFirstFn(iter, image, rect, 1, lock);
    default:
      return nullptr;
  }
}

TileRec* TileIterAdvance(TileIter* iter) {
  switch (iter->walkKind) {
    case TILE_WALK_TILES:
      return TileIterNext(iter);
    case TILE_WALK_ROWS:
      return TileRowIterNext(iter);
    default:
      return nullptr;
  }
}

int TileIterFinish(TileIter* iter) {
  switch (iter->walkKind) {
    case TILE_WALK_TILES:
      return TileIterEnd(iter);
    case TILE_WALK_ROWS:
      return TileRowIterEnd(iter);
    default:
      return TileColIterEnd(iter);
  }
}

// Takes an iterator already started as a tile walk, gives up its current tile and restarts at the
// left of the last row, the topmost since y grows upward. TileIterAdvanceTopDown makes the further
// steps.
TileRec* TileIterBeginTopDown(TileIter* iter) {
  if (iter->walkKind != TILE_WALK_TILES || !ReleaseTile(iter)) return nullptr;
  if (iter->lastRow < iter->firstRow) return nullptr;
  iter->currentRow = iter->lastRow;
  iter->currentColumn = iter->firstColumn;
  return LoadTile(iter);
}

TileRec* TileIterAdvanceTopDown(TileIter* iter) {
  if (!iter->currentTile || !ReleaseTile(iter)) return nullptr;
  if (++iter->currentColumn > iter->lastColumn) {
    iter->currentColumn = iter->firstColumn;
    --iter->currentRow;
  }
  // Past the lowest row currentRow is firstRow - 1, out of range, so TileIterEnd counts the walk
  // as complete.
  if (iter->currentRow < iter->firstRow) return nullptr;
  return LoadTile(iter);
}

int32_t TileIterGetRect(const TileIter* iter, RectL* out) {
  *out = iter->currentRect;
  return out->x1;
}

// Rows 1 to 3 and columns 0 to 1 give 3 * 2 = 6; an empty walk gives 0.
int32_t TileIterCount(const TileIter* iter) {
  return (iter->lastRow - iter->firstRow + 1) * (iter->lastColumn - iter->firstColumn + 1);
}

int TileIterEndAll(TileIter* iter) {
  if (!iter) return 0;
  // The results are stored first and joined afterwards, so a failure in one end call does not skip
  // the others.
  const int tiles = TileIterEnd(iter);
  const int rows = TileRowIterEnd(iter);
  const int columns = TileColIterEnd(iter);
  return tiles && rows && columns;
}
