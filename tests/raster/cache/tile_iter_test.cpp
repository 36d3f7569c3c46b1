// Tile walks: ranges within the clip, walk orders, spans, failed locks and the wrappers, on a
// strip and on grids of tiles.
#include "raster/cache/tile_iter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "raster/image.h"
#include "tests/raster/grid_image.h"

namespace {

using Cell = std::pair<int32_t, int32_t>;  // column, row

// Dividing by the nominal tile size works for cut-off edge tiles too, since just the left and
// bottom edges are used. Rows count upwards from the bottom: with 128 x 100 tiles, x0 = 128 and
// bottom = 100 give {1, 1}.
Cell CellOf(const ImageHeader* image, const TileRec* tile) {
  return {tile->rect.x0 / image->tileWidth, tile->rect.bottom / image->tileHeight};
}

// A lock that counts its calls and fails from call `failAt` on.
int g_locks = 0;
// 0 means that no call fails.
int g_failAt = 0;
// The call is counted before it is judged, so failing calls count too: with g_failAt = 3, calls 1
// and 2 succeed and call 3 fails.
int CountingLock(TileRec*) {
  ++g_locks;
  return g_failAt == 0 || g_locks < g_failAt;
}
// Both values are global and carry over from walk to walk, and from test to test, so a test that
// checks counts or wants a failure sets them first.
void ResetLocks(int failAt) {
  g_locks = 0;
  g_failAt = failAt;
}

TEST(TileIter, StripIsOneTileClippedToTheImage) {
  ImageHeader* image = ImgCreate(IMG_GRAY8, 100, 50, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  TileIter iter;
  // Rects are left, top, right, bottom with inclusive edges and y upwards. This one overshoots the
  // 100 x 50 image on the right and below, so 250 becomes 99 and -10 becomes 0.
  const RectL rect = {5, 30, 250, -10};
  TileRec* tile = TileIterFirst(&iter, image, &rect, 1);
  ASSERT_EQ(tile, image->tileRows[0]);
  const RectL expected = {5, 30, 99, 0};
  RectL current;
  // The 99 matches the right edge of the clipped rect; its inclusive width would be 95.
  EXPECT_EQ(TileIterGetRect(&iter, &current), 99);
  EXPECT_TRUE(RectEqual(&current, &expected));
  EXPECT_EQ(TileIterCount(&iter), 1);
  EXPECT_EQ(TileIterNext(&iter), nullptr);
  EXPECT_EQ(TileIterEnd(&iter), 1);

  // With inclusive edges, equal corners are one pixel and not an empty rect.
  const RectL pixel = {7, 7, 7, 7};
  ASSERT_NE(TileIterFirst(&iter, image, &pixel, 0), nullptr);
  EXPECT_EQ(TileIterCount(&iter), 1);
  EXPECT_EQ(TileIterEnd(&iter), 1);  // stopped while a tile was current
  ImgFree(image);
}

TEST(TileIter, OutsideTheClipGivesNoTile) {
  ImageHeader* image = ImgCreate(IMG_GRAY8, 100, 50, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  const RectL clip = {0, 20, 40, 0};
  ImgSetClipRect(nullptr, image, &clip);
  // In order: clear of the clip both ways, one column right of it (41 against 40), one row above
  // it (21 against 20), and a rect with its edges swapped, which counts as empty although its
  // corners lie inside the clip.
  const RectL rects[] = {{50, 30, 60, 25}, {41, 20, 99, 0}, {0, 49, 40, 21}, {10, 5, 5, 10}};
  for (const RectL& rect : rects) {
    TileIter iter;
    ResetLocks(0);
    EXPECT_EQ(TileIterFirstFn(&iter, image, &rect, CountingLock), nullptr);
    EXPECT_EQ(g_locks, 0);
    EXPECT_EQ(TileIterCount(&iter), 0);
    // An empty range is not a failure: the end still gives 1, while a walk stopped by a failed
    // lock gives 0.
    EXPECT_EQ(TileIterEnd(&iter), 1);
    EXPECT_EQ(TileRowIterFirst(&iter, image, &rect, 1, 1), nullptr);
    EXPECT_EQ(TileRowIterSeek(&iter, 0), nullptr);
    EXPECT_EQ(TileRowIterEnd(&iter), 1);
    EXPECT_EQ(TileColIterFirst(&iter, image, &rect, 1, nullptr), 0);
    EXPECT_EQ(TileIterEndAll(&iter), 1);
  }
  // An image without pixels has nothing to walk.
  ImageHeader* empty = ImgWrapBuffer(IMG_GRAY8, 10, 10, 0, 0, nullptr);
  TileIter iter;
  const RectL all = {0, 9, 9, 0};
  EXPECT_EQ(TileIterFirst(&iter, empty, &all, 1), nullptr);
  EXPECT_EQ(TileIterEnd(&iter), 1);
  ImgFree(empty);
  ImgFree(image);
}

TEST(TileIter, GridWalkOrders) {
  // Tiles of 128 x 100 over 200 x 150 pixels make a 2 x 2 grid whose right column is 72 wide and
  // whose upper row is 50 high.
  GridImage grid(ImgWrapBuffer(IMG_GRAY8, 200, 150, 0, 0, nullptr), 128, 100);
  ImageHeader* image = grid.image();
  const RectL all = {0, 149, 199, 0};
  TileIter iter;
  std::vector<Cell> order;
  ResetLocks(0);
  for (TileRec* t = TileIterFirstFn(&iter, image, &all, CountingLock); t; t = TileIterNext(&iter)) {
    order.push_back(CellOf(image, t));
  }
  EXPECT_EQ(TileIterEnd(&iter), 1);
  EXPECT_EQ(order, (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  EXPECT_EQ(g_locks, 4);
  EXPECT_EQ(TileIterCount(&iter), 4);

  order.clear();
  // The ordinary start sets up the range and the lock; TileIterBeginTopDown then restarts that
  // same walk at the upper row. Columns still run left to right, so only the order of the rows
  // changes.
  ASSERT_NE(TileIterFirstFn(&iter, image, &all, CountingLock), nullptr);
  for (TileRec* t = TileIterBeginTopDown(&iter); t; t = TileIterAdvanceTopDown(&iter)) {
    order.push_back(CellOf(image, t));
  }
  EXPECT_EQ(TileIterEnd(&iter), 1);
  EXPECT_EQ(order, (std::vector<Cell>{{0, 1}, {1, 1}, {0, 0}, {1, 0}}));

  // Each tile's current rect is its part of the range.
  const RectL rect = {100, 120, 150, 90};
  // The rect crosses both tile borders, x 127/128 and y 99/100, so it falls into four parts. The
  // first, for example, keeps x 100..127 and y 90..99.
  std::vector<RectL> parts;
  for (TileRec* t = TileIterFirst(&iter, image, &rect, 1); t; t = TileIterNext(&iter)) {
    parts.push_back(iter.currentRect);
  }
  const RectL expected[] = {{100, 99, 127, 90}, {128, 99, 150, 90}, {100, 120, 127, 100},
                            {128, 120, 150, 100}};
  ASSERT_EQ(parts.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(RectEqual(&parts[i], &expected[i])) << i;

  // A range within one tile row and column walks that tile alone.
  const RectL inner = {130, 140, 199, 110};
  ASSERT_EQ(TileIterFirst(&iter, image, &inner, 1), grid.tile(1, 1));
  EXPECT_EQ(TileIterNext(&iter), nullptr);
  EXPECT_EQ(TileIterEnd(&iter), 1);
}

TEST(TileIter, FailedLockEndsTheWalk) {
  GridImage grid(ImgWrapBuffer(IMG_GRAY8, 200, 150, 0, 0, nullptr), 128, 100);
  const RectL all = {0, 149, 199, 0};
  TileIter iter;
  ResetLocks(3);
  ASSERT_NE(TileIterFirstFn(&iter, grid.image(), &all, CountingLock), nullptr);
  ASSERT_NE(TileIterNext(&iter), nullptr);
  EXPECT_EQ(TileIterNext(&iter), nullptr);  // the third lock fails
  EXPECT_EQ(TileIterEnd(&iter), 0);

  // When the very first lock fails, the start gives null just as it does for an empty range. Only
  // the result of TileIterEnd, 0 here, tells the two apart.
  ResetLocks(1);
  EXPECT_EQ(TileIterFirstFn(&iter, grid.image(), &all, CountingLock), nullptr);
  EXPECT_EQ(TileIterEnd(&iter), 0);

  // Without a lock function nothing can fail.
  ASSERT_NE(TileIterFirstFn(&iter, grid.image(), &all, nullptr), nullptr);
  EXPECT_EQ(TileIterEnd(&iter), 1);

  // A row span whose second tile fails to lock is not loaded.
  ResetLocks(2);
  EXPECT_EQ(TileRowIterFirstFn(&iter, grid.image(), &all, 1, CountingLock), nullptr);
  EXPECT_EQ(iter.rowSpan, nullptr);
  // Unlike the tile walk above, the row walk ends with 1 after a failed lock, so the failure shows
  // only in the null span.
  EXPECT_EQ(TileRowIterEnd(&iter), 1);
}

TEST(TileIter, RowWalk) {
  GridImage grid(ImgWrapBuffer(IMG_GRAY8, 300, 250, 0, 0, nullptr), 128, 100);
  ImageHeader* image = grid.image();
  const RectL rect = {130, 220, 280, 50};  // columns 1..2, rows 0..2
  TileIter iter;
  ResetLocks(0);
  TileRec* span = TileRowIterFirstFn(&iter, image, &rect, 1, CountingLock);
  ASSERT_EQ(span, grid.tile(1, 0));
  // A span is the run of tiles in one tile row that the range touches, and all of them are locked
  // when it loads. Each newly loaded row therefore adds two to g_locks.
  EXPECT_EQ(iter.spanLength, 2);
  EXPECT_EQ(g_locks, 2);
  const RectL first = {130, 99, 280, 0};  // the range's width, the tile row's own height
  EXPECT_TRUE(RectEqual(&iter.currentRect, &first));
  ASSERT_EQ(TileRowIterNext(&iter), grid.tile(1, 1));
  EXPECT_EQ(g_locks, 4);
  EXPECT_EQ(TileRowIterSeek(&iter, 150), grid.tile(1, 1));  // current: nothing to load
  EXPECT_EQ(g_locks, 4);
  EXPECT_EQ(TileRowIterSeek(&iter, 60), grid.tile(1, 0));
  // Row 221 lies in tile row 2 (200..249), but the range stops at 220: a seek is held to the
  // range's own edges, not to those of its tiles. A refused seek leaves the walk usable, as the
  // seek to 220 shows.
  EXPECT_EQ(TileRowIterSeek(&iter, 221), nullptr);  // above the range
  EXPECT_EQ(TileRowIterSeek(&iter, 49), nullptr);
  EXPECT_EQ(TileRowIterSeek(&iter, 220), grid.tile(1, 2));
  const RectL last = {130, 249, 280, 200};
  EXPECT_TRUE(RectEqual(&iter.currentRect, &last));
  EXPECT_EQ(TileRowIterNext(&iter), nullptr);
  EXPECT_EQ(iter.rowSpan, nullptr);
  EXPECT_EQ(TileRowIterEnd(&iter), 1);

  // Begun without loading, the first step loads the first row.
  EXPECT_EQ(TileRowIterFirst(&iter, image, &rect, 0, 1), nullptr);
  EXPECT_EQ(iter.currentRow, -1);
  EXPECT_EQ(TileRowIterNext(&iter), grid.tile(1, 0));
  EXPECT_EQ(TileIterEndAll(&iter), 1);
  EXPECT_EQ(iter.rowSpan, nullptr);
}

TEST(TileIter, ColumnWalk) {
  GridImage grid(ImgWrapBuffer(IMG_GRAY8, 300, 250, 0, 0, nullptr), 128, 100);
  ImageHeader* image = grid.image();
  const RectL rect = {130, 220, 280, 50};  // columns 1..2, rows 0..2
  TileIter iter;
  ResetLocks(0);
  // A column start answers 1 or 0 instead of a tile; the loaded tiles are reached through
  // columnSpan, here one for each of the three tile rows.
  ASSERT_EQ(TileColIterFirst(&iter, image, &rect, 1, CountingLock), 1);
  EXPECT_EQ(iter.spanLength, 3);
  EXPECT_EQ(g_locks, 3);
  EXPECT_EQ(iter.spanColumn, 1);
  const RectL first = {128, 220, 255, 50};  // the tile column's own width, the range's height
  EXPECT_TRUE(RectEqual(&iter.currentRect, &first));
  EXPECT_EQ(TileColIterNext(&iter), 1);
  EXPECT_EQ(iter.spanColumn, 2);
  const RectL second = {256, 220, 299, 50};
  EXPECT_TRUE(RectEqual(&iter.currentRect, &second));
  EXPECT_EQ(TileColIterSeek(&iter, 140), 1);
  EXPECT_EQ(iter.spanColumn, 1);
  EXPECT_EQ(TileColIterSeek(&iter, 129), 0);  // left of the range
  // 280 is the range's inclusive right edge, in tile column 2 (256..299), so it is still accepted.
  EXPECT_EQ(TileColIterSeek(&iter, 280), 1);
  EXPECT_EQ(TileColIterNext(&iter), 0);  // past the last column
  EXPECT_EQ(iter.columnSpan, nullptr);
  EXPECT_EQ(TileColIterEnd(&iter), 1);

  // Begun without loading, this gives 1 although no span is there yet, where the row walk gives
  // null. The first step then lands on column 1, the first of the range, without skipping it.
  ASSERT_EQ(TileColIterFirst(&iter, image, &rect, 0, nullptr), 1);
  EXPECT_EQ(iter.columnSpan, nullptr);
  EXPECT_EQ(TileColIterNext(&iter), 1);
  EXPECT_EQ(iter.spanColumn, 1);
  EXPECT_EQ(TileIterEndAll(&iter), 1);
}

TEST(TileIter, BeginByModeAndKind) {
  GridImage grid(ImgWrapBuffer(IMG_GRAY8, 200, 150, 0, 0, nullptr), 128, 100);
  const RectL all = {0, 149, 199, 0};
  TileIter* iter = TileIterNew();
  ASSERT_NE(iter, nullptr);
  EXPECT_EQ(iter->currentTile, nullptr);
  EXPECT_EQ(iter->lock, nullptr);

  ASSERT_EQ(TileIterBegin(iter, grid.image(), &all, TILE_LOCK_MODE_WRITE, TILE_WALK_TILES),
            grid.tile(0, 0));
  EXPECT_EQ(iter->lock, &TileLockForWrite);
  // Starts at 1 because TileIterBegin has already delivered the first tile.
  int tiles = 1;
  while (TileIterAdvance(iter)) ++tiles;
  EXPECT_EQ(tiles, 4);
  EXPECT_EQ(TileIterFinish(iter), 1);

  ASSERT_EQ(TileIterBegin(iter, grid.image(), &all, TILE_LOCK_MODE_READ, TILE_WALK_ROWS),
            grid.tile(0, 0));
  EXPECT_EQ(iter->lock, &TileLockForRead);
  EXPECT_EQ(TileIterBeginTopDown(iter), nullptr);  // row walks have no top-down order
  // In a row walk each step moves up one tile row, so (0, 0) is followed by (0, 1) and not by (1,
  // 0), which belongs to the first span.
  EXPECT_EQ(TileIterAdvance(iter), grid.tile(0, 1));
  EXPECT_EQ(TileIterAdvance(iter), nullptr);
  EXPECT_EQ(TileIterFinish(iter), 1);

  ASSERT_NE(TileIterBegin(iter, grid.image(), &all, TILE_LOCK_MODE_NONE, TILE_WALK_TILES),
            nullptr);
  EXPECT_EQ(iter->lock, nullptr);
  EXPECT_EQ(TileIterFinish(iter), 1);
  // A lock mode of 3 starts no walk, so the iterator is deleted without a finish.
  EXPECT_EQ(TileIterBegin(iter, grid.image(), &all, 3, TILE_WALK_TILES), nullptr);
  TileIterDelete(iter);
  TileIterDelete(nullptr);
  EXPECT_EQ(TileIterEndAll(nullptr), 0);
}

}  // namespace
