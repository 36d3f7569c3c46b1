// Walks over the tiles that cover a rect of an image, with the tiles locked while they are
// current: tile by tile (left to right, tile rows from the bottom, or from the top), by rows of
// tiles all locked at once, and by columns of tiles. The walked range is the rect within the
// image's clip rect; a strip is one tile. A walk that locks holds its locks until it moves on
// or ends, so a caller that stops early still calls the walk's end.
#pragma once
#include <cstdint>

#include "raster/cache/tile.h"
#include "raster/rect.h"

struct ImageHeader;

struct TileIter {
  ImageHeader* image;
  RectL range;  // the rect within the clip rect
  int32_t firstColumn;
  int32_t lastRow;
  int32_t lastColumn;
  int32_t firstRow;
  int32_t currentColumn;  // -1 before a column walk has loaded one
  int32_t currentRow;     // -1 before a row walk has loaded one
  RectL currentRect;
  TileRec* currentTile;   // tile walk; null when over
  TileRec* rowSpan;       // row walk: the first tile of the current row in the range
  int32_t spanLength;     // tiles in a row span or a column span
  TileRec** columnSpan;   // column walk: the tile-row array entry of the first row
  int32_t spanColumn;     // column walk: the column of the column span
  TileLockFn lock;        // null: the walk does not lock
  int32_t walkKind;       // set by TileIterBegin
};

// Walk kinds and lock modes of TileIterBegin.
enum : int32_t {
  TILE_WALK_TILES = 0,
  TILE_WALK_ROWS = 1,
};
enum : int32_t {
  TILE_LOCK_MODE_READ = 0,
  TILE_LOCK_MODE_WRITE = 1,
  TILE_LOCK_MODE_NONE = 2,
};

// Tile walk. The first tile, locked for reading when `read` is nonzero and for writing
// otherwise, or null for an empty walk or a failed lock.
TileRec* TileIterFirst(TileIter* iter, ImageHeader* image, const RectL* rect, int read);
TileRec* TileIterFirstFn(TileIter* iter, ImageHeader* image, const RectL* rect, TileLockFn lock);
TileRec* TileIterNext(TileIter* iter);
// Unlocks the current tile: 1, or 0 when a lock failed during the walk or the unlock fails.
int TileIterEnd(TileIter* iter);

// Row walk. With `load` the first row span is locked at once and returned; without, none is
// current until the first TileRowIterNext or TileRowIterSeek.
TileRec* TileRowIterFirst(TileIter* iter, ImageHeader* image, const RectL* rect, int load,
                          int read);
TileRec* TileRowIterFirstFn(TileIter* iter, ImageHeader* image, const RectL* rect, int load,
                            TileLockFn lock);
TileRec* TileRowIterNext(TileIter* iter);
// Unlocks the previous span and locks the current row's: 1/0.
int TileRowIterLoad(TileIter* iter);
// The span of the tile row holding image row y; null outside the range.
TileRec* TileRowIterSeek(TileIter* iter, int32_t y);
int TileRowIterEnd(TileIter* iter);

// Column walk: 1 when the range is not empty (and, with `load`, the first column is locked).
int TileColIterFirst(TileIter* iter, ImageHeader* image, const RectL* rect, int load,
                     TileLockFn lock);
// Moves to the next column and locks it: 1/0 (0 past the last column).
int TileColIterNext(TileIter* iter);
int TileColIterLoad(TileIter* iter);
// Makes the tile column holding image column x current: 1/0.
int TileColIterSeek(TileIter* iter, int32_t x);
int TileColIterEnd(TileIter* iter);

// Iterators from the allocator, and the walks chosen by lock mode and walk kind.
TileIter* TileIterNew();
void TileIterDelete(TileIter* iter);
void TileIterInit(TileIter* iter);
TileRec* TileIterBegin(TileIter* iter, ImageHeader* image, const RectL* rect, int32_t lockMode,
                       int32_t walkKind);
TileRec* TileIterAdvance(TileIter* iter);
int TileIterFinish(TileIter* iter);

// Restarts a tile walk at the top tile row, and walks it left to right, then down.
TileRec* TileIterBeginTopDown(TileIter* iter);
TileRec* TileIterAdvanceTopDown(TileIter* iter);

// Copies the current rect out and answers its right edge.
int32_t TileIterGetRect(const TileIter* iter, RectL* out);

// Tiles covered by the range.
int32_t TileIterCount(const TileIter* iter);

// Ends the tile, row and column walks the iterator holds; 0 for null or when an end fails.
int TileIterEndAll(TileIter* iter);
