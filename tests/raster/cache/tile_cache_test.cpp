// The tile cache behind image tiles: start and stop, the tile grid, lock counting, the budget
// and eviction order, swapping out and back, copy on write, solid tiles, the tile loader,
// encoding and failures on the way to the swap files.
#include "raster/cache/tile_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "cache_fixture.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "platform/kernel/sync.h"
#include "raster/cache/image_fill.h"
#include "raster/cache/page_store.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_entry.h"
#include "raster/cache/tile_form.h"
#include "raster/cache/tile_iter.h"
#include "raster/image.h"
#include "raster/workers.h"

namespace {

constexpr int32_t kPage = 65536;

// A grey image of `tiles` tiles of 256 x 256 stacked upwards.
ImageHeader* GreyColumn(int tiles) {
  return ImgCreate(IMG_GRAY8, 256, 256 * tiles, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
}

TileRec* TileOf(ImageHeader* image, int column, int row) { return &image->tileRows[row][column]; }

// The seed of the ramp written into row r's tile: coded, never one colour.
uint32_t RampSeed(int r) { return uint32_t(3 * r + 1); }

// The read ahead of row r's tile of a one-column image, null when none is under way.
auto FetchOf(ImageHeader* image, int r) { return TileOf(image, 0, r)->entry->fetch; }

// Pixels of kind `seed % 3`: noise (stored raw), a ramp (coded) or one colour (solid).
void Pattern(uint8_t* page, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int32_t i = 0; i < kPage; ++i) {
    switch (seed % 3) {
      case 0: page[i] = static_cast<uint8_t>(rng()); break;
      case 1: page[i] = static_cast<uint8_t>(i % 256 + i / 256 + seed); break;
      default: page[i] = static_cast<uint8_t>(seed); break;
    }
  }
}

bool WriteTile(TileRec* tile, uint32_t seed) {
  if (!TileLockForWrite(tile)) return false;
  Pattern(tile->data, seed);
  return TileUnlock(tile) == 1;
}

bool TileHolds(TileRec* tile, uint32_t seed) {
  std::vector<uint8_t> want(kPage);
  Pattern(want.data(), seed);
  if (!TileLockForRead(tile)) return false;
  const bool same = std::memcmp(tile->data, want.data(), kPage) == 0;
  TileUnlock(tile);
  return same;
}

class TileCacheTest : public CacheTest {};

TEST_F(TileCacheTest, StartsAreCountedAndTheLastStopDeletesTheSwapFiles) {
  ASSERT_TRUE(Start(kOneBlock));
  EXPECT_EQ(TileCacheStart(95, 0, 1, 0, 0, nullptr, nullptr, nullptr), 1) << "arguments ignored";
  ImageHeader* image = GreyColumn(30);
  ASSERT_NE(image, nullptr);
  for (int r = 0; r < 30; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), 3 * r));
  ImgWorkersDrain();  // evicted tiles may still be on their way to the swap files
  EXPECT_GT(CountFiles(folder1_), 0);
  TileCacheStop();
  EXPECT_TRUE(TileCacheIsStarted());
  for (int r = 0; r < 30; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), 3 * r));
  ImgFree(image);
  TileCacheStop();
  started_ = false;
  EXPECT_FALSE(TileCacheIsStarted());
  EXPECT_EQ(TileCacheUsage(), 0);
  EXPECT_EQ(CountFiles(folder1_) + CountFiles(folder2_), 0);
  // A page that cannot hold a tile is refused.
  EXPECT_EQ(TileCacheStart(60, 0, 32768, 20, 1, folder1_.c_str(), nullptr, nullptr), 0);
}

TEST_F(TileCacheTest, TileGridWalksAndLockCounts) {
  ASSERT_TRUE(Start(8 * kOneBlock));
  ImageHeader* strip = ImgCreate(IMG_RGB24, 182, 1, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->storage, IMG_STORE_STRIP) << "548 bytes stay a strip";
  ImgFree(strip);

  ImageHeader* image = ImgCreate(IMG_RGB24, 200, 200, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->storage, IMG_STORE_TILES);
  EXPECT_EQ(image->tilesAcross, 2);
  EXPECT_EQ(image->tilesDown, 2);
  EXPECT_EQ(image->tileWidth, 144);
  EXPECT_EQ(image->tileHeight, 151);
  const RectL right = TileOf(image, 1, 0)->rect;
  const RectL top = TileOf(image, 0, 1)->rect;
  EXPECT_EQ(right.x1 - right.x0 + 1, 56);
  EXPECT_EQ(top.top - top.bottom + 1, 49);

  using Cell = std::pair<int32_t, int32_t>;
  auto cell = [&](const TileRec* t) { return Cell{t->rect.x0 / 144, t->rect.bottom / 151}; };
  std::vector<Cell> order;
  TileIter iter;
  TileIterInit(&iter);
  const RectL all = {0, 199, 199, 0};
  for (TileRec* t = TileIterBegin(&iter, image, &all, TILE_LOCK_MODE_WRITE, TILE_WALK_TILES); t;
       t = TileIterAdvance(&iter)) {
    EXPECT_TRUE(TileIsLocked(t));
    EXPECT_NE(t->data, nullptr);
    order.push_back(cell(t));
  }
  TileIterFinish(&iter);
  EXPECT_EQ(order, (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
  order.clear();
  TileIterBegin(&iter, image, &all, TILE_LOCK_MODE_READ, TILE_WALK_TILES);
  for (TileRec* t = TileIterBeginTopDown(&iter); t; t = TileIterAdvanceTopDown(&iter)) {
    order.push_back(cell(t));
  }
  TileIterFinish(&iter);
  EXPECT_EQ(order, (std::vector<Cell>{{0, 1}, {1, 1}, {0, 0}, {1, 0}}));

  // Locks nest: a write lock counts down, read locks away from zero, unlocks back.
  TileRec* tile = TileOf(image, 0, 0);
  EXPECT_FALSE(TileIsLocked(tile));
  ASSERT_TRUE(TileLockForWrite(tile));
  EXPECT_EQ(tile->lockCount, -1);
  ASSERT_TRUE(TileLockForRead(tile));
  EXPECT_EQ(tile->lockCount, -2);
  TileUnlock(tile);
  EXPECT_EQ(tile->lockCount, -1);
  EXPECT_TRUE(TileIsLocked(tile));
  TileUnlock(tile);
  EXPECT_EQ(tile->lockCount, 0);
  EXPECT_FALSE(TileIsLocked(tile));
  ASSERT_TRUE(TileLockForRead(tile));
  ASSERT_TRUE(TileLockForRead(tile));
  TileUnlock(tile);
  EXPECT_TRUE(TileIsLocked(tile)) << "locked twice, unlocked once";
  TileUnlock(tile);
  EXPECT_FALSE(TileIsLocked(tile));
  EXPECT_EQ(TileUnlock(tile), 0) << "nothing left to unlock";
  ImgFree(image);
}

TEST_F(TileCacheTest, OneBlockBudgetFailsWhenAllIsLockedAndEvictsLeastRecentlyUnlocked) {
  ASSERT_TRUE(Start(kOneBlock));
  ASSERT_EQ(g_tileCache->memoryStore()->allowedBlocks(), 1);
  ImageHeader* image = GreyColumn(24);
  ASSERT_NE(image, nullptr);
  for (int r = 0; r < 20; ++r) {
    ASSERT_TRUE(TileLockForWrite(TileOf(image, 0, r)));
    Pattern(TileOf(image, 0, r)->data, RampSeed(r));
  }
  TileRec* extra = TileOf(image, 0, 20);
  EXPECT_EQ(TileLockForWrite(extra), 0) << "every page is locked";
  EXPECT_EQ(extra->lockCount, 0);
  EXPECT_EQ(extra->data, nullptr);

  for (int r : {7, 3, 12}) TileUnlock(TileOf(image, 0, r));
  auto resident = [&](int r) { return TileOf(image, 0, r)->entry->memoryPage != nullptr; };
  ASSERT_TRUE(TileLockForWrite(extra));
  EXPECT_FALSE(resident(7));
  EXPECT_TRUE(resident(3));
  EXPECT_TRUE(resident(12));
  Pattern(extra->data, 61);
  ASSERT_TRUE(TileLockForWrite(TileOf(image, 0, 21)));
  EXPECT_FALSE(resident(3));
  EXPECT_TRUE(resident(12));
  Pattern(TileOf(image, 0, 21)->data, 64);

  for (int r = 0; r < 22; ++r) {
    if (r != 7 && r != 3 && r != 12) TileUnlock(TileOf(image, 0, r));
  }
  for (int r = 0; r < 20; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), RampSeed(r))) << r;
  EXPECT_TRUE(TileHolds(extra, 61));
  EXPECT_TRUE(TileHolds(TileOf(image, 0, 21), 64));
  ImgFree(image);
}

TEST_F(TileCacheTest, TilesSwapOutAndBackWithAndWithoutCoding) {
  for (int compress : {1, 0}) {
    ASSERT_TRUE(Start(kOneBlock, compress));
    ImageHeader* image = GreyColumn(60);
    ASSERT_NE(image, nullptr);
    for (int r = 0; r < 60; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), r));
    for (int r = 0; r < 60; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), r)) << r;
    int solids = 0;
    for (int r = 0; r < 60; ++r) solids += TileSolidColor(TileOf(image, 0, r)) != nullptr;
    EXPECT_EQ(solids > 0, compress == 1) << "only coding finds one-colour tiles";
    // Another image's swap pages given back and compacted away leave these intact.
    ImageHeader* other = GreyColumn(30);
    for (int r = 0; r < 30; ++r) ASSERT_TRUE(WriteTile(TileOf(other, 0, r), 3 * r));
    for (int r = 0; r < 60; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), r)) << r;
    ImgFree(other);
    EXPECT_EQ(TileCacheTrim(), 1);
    for (int r = 0; r < 60; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), r)) << r;
    ImgFree(image);
    TileCacheStop();
    started_ = false;
    EXPECT_EQ(CountFiles(folder1_), 0);
  }
}

// Compaction moves the swap pages of tiles that are out of memory into the holes that freed pages
// leave: every tile still finds its pixels, coded or raw.
TEST_F(TileCacheTest, CompactionKeepsTheTilesWhosePagesMove) {
  for (int compress : {0, 1}) {
    ASSERT_TRUE(Start(kOneBlock, compress));
    ImageHeader* first = GreyColumn(30);
    ImageHeader* second = GreyColumn(30);
    // Ramps (coded) and noise (raw), never one colour, all swapped out by the second image.
    for (int r = 0; r < 30; ++r) ASSERT_TRUE(WriteTile(TileOf(first, 0, r), RampSeed(r)));
    for (int r = 0; r < 30; ++r) ASSERT_TRUE(WriteTile(TileOf(second, 0, r), RampSeed(r + 30)));
    ImgFree(first);  // holes at the front of the swap files
    EXPECT_EQ(TileCacheTrim(), 1);
    for (int r = 0; r < 30; ++r) EXPECT_TRUE(TileHolds(TileOf(second, 0, r), RampSeed(r + 30))) << r;
    ImgFree(second);
    TileCacheStop();
    started_ = false;
  }
}

TEST_F(TileCacheTest, DuplicatesShareTilesUntilOneIsWritten) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  ImageHeader* a = ImgCreate(IMG_RGB24, 300, 300, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  for (int r = 0; r < a->tilesDown; ++r) {
    for (int c = 0; c < a->tilesAcross; ++c) ASSERT_TRUE(WriteTile(TileOf(a, c, r), 10 + r * 3 + c));
  }
  ImageHeader* b = ImgCloneHeader(a);
  ASSERT_TRUE(ImgCopyStorage(b, a));
  EXPECT_EQ(b->storage, IMG_STORE_TILES);
  const int tiles = a->tilesAcross * a->tilesDown;
  EXPECT_EQ(TileStorageBytes(b, 0), 0);
  EXPECT_EQ(TileStorageBytes(b, 1), int64_t{tiles} * kPage);

  // A read lock shares the entry; a write lock gets a private copy.
  TileRec* tb = TileOf(b, 1, 1);
  TileEntry* shared = tb->entry;
  ASSERT_TRUE(TileLockForRead(tb));
  EXPECT_EQ(tb->entry, shared);
  ASSERT_TRUE(TileLockForWrite(tb));  // while the read lock is held
  EXPECT_NE(tb->entry, shared);
  EXPECT_TRUE(tb->entry->flags & TILE_CHANGED);
  tb->data[0] ^= 0xFF;
  TileUnlock(tb);
  TileUnlock(tb);
  EXPECT_FALSE(TileIsLocked(TileOf(a, 1, 1))) << "the shared entry's locks moved to the copy";
  EXPECT_EQ(TileStorageBytes(b, 0), kPage);
  EXPECT_TRUE(TileHolds(TileOf(a, 1, 1), 10 + 3 + 1)) << "the original is unchanged";
  EXPECT_FALSE(TileHolds(tb, 10 + 3 + 1));
  // Writing the original leaves the duplicate as it was.
  ASSERT_TRUE(WriteTile(TileOf(a, 0, 0), 99));
  EXPECT_TRUE(TileHolds(TileOf(b, 0, 0), 10));
  ImgFree(a);
  EXPECT_TRUE(TileHolds(TileOf(b, 0, 1), 13)) << "the duplicate outlives its source";
  ImgFree(b);

  // A strip is copied.
  ImageHeader* s = ImgCreate(IMG_GRAY8, 10, 10, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ImgPixelAddress(s, 3, 4)[0] = 42;
  ImageHeader* t = ImgCloneHeader(s);
  ASSERT_TRUE(ImgCopyStorage(t, s));
  EXPECT_EQ(t->storage, IMG_STORE_STRIP);
  EXPECT_NE(ImgPixelAddress(t, 0, 0), ImgPixelAddress(s, 0, 0));
  EXPECT_EQ(ImgPixelAddress(t, 3, 4)[0], 42);
  ImgFree(t);
  ImgFree(s);
}

TEST_F(TileCacheTest, SharingStorageAgainRefersToTheSourcesTilesAndRefusesOtherGrids) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  const auto written = [](int32_t type, int32_t width, int32_t height, uint32_t seed) {
    ImageHeader* image = ImgCreate(type, width, height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    for (int r = 0; image && r < image->tilesDown; ++r) {
      for (int c = 0; c < image->tilesAcross; ++c) {
        if (!WriteTile(TileOf(image, c, r), seed + uint32_t(r * 3 + c))) return image;
      }
    }
    return image;
  };
  ImageHeader* a = written(IMG_RGB24, 300, 300, 10);
  // b shares a's tiles but for one, which holds pixels of its own.
  ImageHeader* b = ImgCloneHeader(a);
  ASSERT_TRUE(ImgCopyStorage(b, a));
  ASSERT_TRUE(WriteTile(TileOf(b, 1, 1), 77));
  ImageHeader* c = written(IMG_RGB24, 300, 300, 40);
  const int tiles = a->tilesAcross * a->tilesDown;

  ASSERT_EQ(ImgShareStorage(c, b), 1);
  EXPECT_EQ(TileStorageBytes(c, 0), 0) << "every tile shared, the old ones let go";
  EXPECT_EQ(TileStorageBytes(c, 1), int64_t{tiles} * kPage);
  EXPECT_TRUE(TileHolds(TileOf(c, 1, 1), 77));
  EXPECT_TRUE(TileHolds(TileOf(c, 0, 1), 13));
  // Sharing what is shared already changes nothing; a write still copies first.
  ASSERT_EQ(ImgShareStorage(c, b), 1);
  ASSERT_TRUE(WriteTile(TileOf(c, 0, 0), 99));
  EXPECT_TRUE(TileHolds(TileOf(b, 0, 0), 10));
  EXPECT_TRUE(TileHolds(TileOf(a, 0, 0), 10));
  ImgFree(b);
  EXPECT_TRUE(TileHolds(TileOf(c, 1, 1), 77)) << "the tiles outlive their source";

  struct Case {
    const char* what;
    ImageHeader* source;
  };
  ImageHeader* grey = written(IMG_GRAY8, 300, 300, 50);
  ImageHeader* narrower = written(IMG_RGB24, 290, 300, 50);
  ImageHeader* strip = ImgCreate(IMG_RGB24, 300, 300, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const Case refused[] = {{"another type", grey}, {"another width", narrower}, {"a strip", strip},
                          {"none", nullptr}};
  for (const Case& k : refused) {
    EXPECT_EQ(ImgShareStorage(c, k.source), 0) << k.what;
    EXPECT_TRUE(TileHolds(TileOf(c, 0, 0), 99)) << k.what;
  }
  // A locked tile stops it before any tile changes.
  ASSERT_TRUE(TileLockForRead(TileOf(c, 2, 1)));
  EXPECT_EQ(ImgShareStorage(c, a), 0);
  EXPECT_TRUE(TileHolds(TileOf(c, 0, 0), 99));
  TileUnlock(TileOf(c, 2, 1));
  for (ImageHeader* image : {a, c, grey, narrower, strip}) ImgFree(image);
}

// An overwrite lock gives a shared tile a page of its own, the original left as it was; a tile
// whose pixels do not fill the page (at the image's edge) still gets the old bytes.
TEST_F(TileCacheTest, AnOverwriteLockLeavesTheSharedTileAsItWas) {
  ASSERT_TRUE(Start(16 * kOneBlock));
  ImageHeader* a = ImgCreate(IMG_GRAY8, 300, 256, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->tilesAcross, 2);
  ASSERT_TRUE(WriteTile(TileOf(a, 0, 0), 30));
  ASSERT_TRUE(WriteTile(TileOf(a, 1, 0), 31));
  ImageHeader* b = ImgCloneHeader(a);
  ASSERT_TRUE(ImgCopyStorage(b, a));

  TileRec* whole = TileOf(b, 0, 0);
  ASSERT_TRUE(TileLockForOverwrite(whole));
  EXPECT_NE(whole->entry, TileOf(a, 0, 0)->entry);
  Pattern(whole->data, 50);
  TileUnlock(whole);
  EXPECT_TRUE(TileHolds(TileOf(a, 0, 0), 30));
  EXPECT_TRUE(TileHolds(whole, 50));

  TileRec* edge = TileOf(b, 1, 0);
  ASSERT_TRUE(TileLockForOverwrite(edge));
  EXPECT_NE(edge->entry, TileOf(a, 1, 0)->entry);
  TileUnlock(edge);
  EXPECT_TRUE(TileHolds(edge, 31));
  // A read lock held on the record keeps seeing the old bytes through an overwrite lock.
  ImageHeader* c = ImgCloneHeader(a);
  ASSERT_TRUE(ImgCopyStorage(c, a));
  TileRec* held = TileOf(c, 0, 0);
  ASSERT_TRUE(TileLockForRead(held));
  ASSERT_TRUE(TileLockForOverwrite(held));
  EXPECT_NE(held->entry, TileOf(a, 0, 0)->entry);
  TileUnlock(held);
  EXPECT_TRUE(TileHolds(held, 30));
  TileUnlock(held);
  ImgFree(c);
  EXPECT_FALSE(TileIsLocked(TileOf(a, 0, 0)));
  EXPECT_FALSE(TileIsLocked(TileOf(a, 1, 0)));
  ImgFree(b);
  EXPECT_TRUE(TileHolds(TileOf(a, 1, 0), 31));
  ImgFree(a);
}

TEST_F(TileCacheTest, FilledTilesAreSolidAndAnEvictedSolidTileIsRebuilt) {
  ASSERT_TRUE(Start(kOneBlock));
  ImageHeader* image = ImgCreate(IMG_RGB24, 1000, 1000, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  const int64_t usage = TileCacheUsage();
  ASSERT_EQ(ImgFill(image, 200), 1);
  for (int r = 0; r < image->tilesDown; ++r) {
    for (int c = 0; c < image->tilesAcross; ++c) {
      const ColorRec* color = TileSolidColor(TileOf(image, c, r));
      ASSERT_NE(color, nullptr);
      EXPECT_EQ(color->comp[1], 200);
    }
  }
  EXPECT_EQ(TileStorageBytes(image, 1), 0);
  EXPECT_EQ(TileCacheUsage(), usage);
  TileRec* tile = TileOf(image, 6, 6);
  ASSERT_TRUE(TileLockReadSolid(tile));
  EXPECT_EQ(tile->data, nullptr);
  TileUnlock(tile);
  std::vector<uint8_t> form(kPage);
  int32_t length = 0;
  EXPECT_EQ(TileEncode(tile, form.data(), kPage - 1, &length), 0) << "less than a page";
  ASSERT_EQ(TileEncode(tile, form.data(), int32_t(form.size()), &length), 1);
  ASSERT_EQ(length, 16);
  EXPECT_EQ(TileFormKind(form.data()), TILE_CODE_SOLID);
  EXPECT_EQ(TileFormMode(form.data()), 0);
  EXPECT_EQ(ClrRecordRead(form.data() + 4).comp[0], 200);
  ASSERT_TRUE(TileLockForRead(tile));
  EXPECT_EQ(tile->data[0], 200);
  EXPECT_EQ(tile->data[151 * 432 - 1], 200);
  TileUnlock(tile);
  ImgFree(image);

  // A tile written with one colour and then evicted keeps only the colour, and a read rebuilds
  // its page.
  ImageHeader* grey = GreyColumn(24);
  ASSERT_TRUE(WriteTile(TileOf(grey, 0, 0), 2 * 3 + 2));  // one colour: 8
  for (int r = 1; r < 24; ++r) ASSERT_TRUE(WriteTile(TileOf(grey, 0, r), 3 * r));
  ImgWorkersDrain();  // a pool thread may still be coding the evicted tile
  const TileEntry* entry = TileOf(grey, 0, 0)->entry;
  EXPECT_TRUE(entry->flags & TILE_SOLID);
  EXPECT_EQ(entry->memoryPage, nullptr);
  EXPECT_EQ(entry->swapPage, nullptr);
  EXPECT_TRUE(TileHolds(TileOf(grey, 0, 0), 8));
  ImgFree(grey);

  // A fill colour given at creation makes solid tiles too.
  const ColorRec blue = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {255, 0, 0, 0}};
  ImageHeader* filled = ImgCreate(IMG_RGB24, 400, 400, 0, 0, IMG_STORE_TILES, &blue, nullptr);
  ASSERT_NE(filled, nullptr);
  EXPECT_NE(TileSolidColor(TileOf(filled, 2, 2)), nullptr);
  ImgFree(filled);
}

// A loader that fills each tile with its column's number and reports the first tile solid.
struct LoadLog {
  int calls = 0;
  int fail = 0;
  int32_t x = -1, y = -1;
};
LoadLog g_load;

int TestLoader(uint8_t* page, int32_t x, int32_t y, int* solid, void* source) {
  ++g_load.calls;
  if (g_load.fail || source != &g_load) return 0;
  g_load.x = x;
  g_load.y = y;
  if (x == 0 && y == 0) {
    const ColorRec grey = {CLR_GRAY, CLR_KIND_PLAIN, nullptr, {33, 0, 0, 0}};
    ClrRecordWrite(grey, page);
    *solid = 1;
    return 1;
  }
  std::memset(page, x / 256 + 1, kPage);
  return 1;
}

TEST_F(TileCacheTest, TilesLoadFromTheirSourceOnFirstUse) {
  g_load = {};
  ASSERT_TRUE(Start(4 * kOneBlock, 1, TestLoader));
  ImageHeader* image = ImgCreate(IMG_GRAY8, 512, 512, 0, 0, IMG_STORE_TILES, nullptr, &g_load);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(g_load.calls, 0);
  EXPECT_EQ(TileStorageBytes(image, 1), 0) << "tiles not yet loaded hold nothing";

  g_load.fail = 1;
  EXPECT_EQ(TileLockForRead(TileOf(image, 1, 1)), 0) << "a failing loader fails the lock";
  g_load.fail = 0;
  ASSERT_TRUE(TileLockForRead(TileOf(image, 1, 1)));
  EXPECT_EQ(g_load.x, 256);
  EXPECT_EQ(g_load.y, 256);
  EXPECT_EQ(TileOf(image, 1, 1)->data[kPage - 1], 2);
  TileUnlock(TileOf(image, 1, 1));

  TileRec* first = TileOf(image, 0, 0);
  ASSERT_TRUE(TileLockReadSolid(first));
  EXPECT_EQ(first->data, nullptr);
  ASSERT_NE(TileSolidColor(first), nullptr);
  EXPECT_EQ(TileSolidColor(first)->comp[0], 33);
  TileUnlock(first);

  // Encoding a tile not yet loaded loads it first.
  const int calls = g_load.calls;
  std::vector<uint8_t> form(kPage);
  int32_t length = 0;
  ASSERT_EQ(TileEncode(TileOf(image, 1, 0), form.data(), int32_t(form.size()), &length), 1);
  EXPECT_EQ(g_load.calls, calls + 1);
  EXPECT_EQ(length, 16) << "a tile of one value codes as a solid tile";
  ImgFree(image);
}

TEST_F(TileCacheTest, EncodedFormsRestoreTheTileFromMemoryAndFromSwap) {
  ASSERT_TRUE(Start(kOneBlock));
  ImageHeader* image = GreyColumn(24);
  ASSERT_TRUE(WriteTile(TileOf(image, 0, 0), 4));  // a ramp
  std::vector<uint8_t> inMemory(kPage), fromSwap(kPage);
  int32_t memoryLength = 0, swapLength = 0;
  ASSERT_EQ(TileEncode(TileOf(image, 0, 0), inMemory.data(), kPage, &memoryLength), 1);
  for (int r = 1; r < 24; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), 3 * r));
  ASSERT_EQ(TileOf(image, 0, 0)->entry->memoryPage, nullptr);
  ASSERT_EQ(TileEncode(TileOf(image, 0, 0), fromSwap.data(), kPage, &swapLength), 1);
  ASSERT_LT(memoryLength, kPage);
  EXPECT_EQ(swapLength, memoryLength);
  EXPECT_EQ(std::memcmp(inMemory.data(), fromSwap.data(), memoryLength), 0);

  TileCodecState* codec = TileCodecCreate();
  std::vector<uint8_t> back(kPage);
  ASSERT_NE(TileDecode(codec, back.data(), inMemory.data() + 4, memoryLength - 4, kPage,
                       IMG_GRAY8, 256, TileFormKind(inMemory.data())),
            0);
  TilePredict(back.data(), 256, IMG_GRAY8, kPage, TileFormMode(inMemory.data()));
  std::vector<uint8_t> want(kPage);
  Pattern(want.data(), 4);
  EXPECT_EQ(back, want);
  TileCodecFree(codec);
  ImgFree(image);
}

// Holds every pool thread (as many as there may be) until Release, so that jobs posted
// meanwhile wait behind the holding ones.
class HeldPool {
 public:
  HeldPool() : go_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    for (int i = 0; i < IMG_WORKERS_MAX; ++i) {
      EXPECT_EQ(ImgWorkersPost(
                    [](int32_t, int32_t, void* event) {
                      WaitForSingleObject(*static_cast<HANDLE*>(event), INFINITE);
                      return 0;
                    },
                    &go_),
                1);
    }
  }
  ~HeldPool() { Release(); }
  HeldPool(const HeldPool&) = delete;
  HeldPool& operator=(const HeldPool&) = delete;
  void Release() {
    if (!go_) return;
    SetEvent(go_);
    ImgWorkersDrain();
    CloseHandle(go_);
    go_ = 0;
  }

 private:
  HANDLE go_;
};

// With the one pool thread held, an evicted tile waits beside the swap store: the next eviction
// writes for itself, and the waiting tile is encoded, locked again or freed from where it waits;
// once the thread goes on, every tile holds its pixels.
TEST_F(TileCacheTest, EvictedTilesWaitForAPoolThreadAndLoseNothing) {
  ImgWorkersSetCount(2);
  ASSERT_TRUE(Start(kOneBlock));
  ImageHeader* image = GreyColumn(24);
  {
    // Freed while it waits: the tile is simply gone.
    HeldPool held;
    ImageHeader* first = GreyColumn(1);
    ASSERT_TRUE(WriteTile(TileOf(first, 0, 0), 5));
    for (int r = 0; r < 20; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), RampSeed(r)));
    ASSERT_NE(TileOf(first, 0, 0)->entry->stage, nullptr);
    ImgFree(first);
  }
  HeldPool held;
  ASSERT_TRUE(WriteTile(TileOf(image, 0, 20), RampSeed(20)));
  TileEntry* waiting = TileOf(image, 0, 0)->entry;
  ASSERT_EQ(waiting->memoryPage, nullptr);
  ASSERT_NE(waiting->stage, nullptr);
  ASSERT_TRUE(WriteTile(TileOf(image, 0, 21), RampSeed(21)));
  EXPECT_EQ(TileOf(image, 0, 1)->entry->stage, nullptr) << "the one stage was taken";
  EXPECT_NE(TileOf(image, 0, 1)->entry->swapPage, nullptr);

  // Encoded while it waits: the form of its pixels.
  std::vector<uint8_t> form(kPage);
  int32_t length = 0;
  ASSERT_EQ(TileEncode(TileOf(image, 0, 0), form.data(), int32_t(form.size()), &length), 1);
  TileCodecState* codec = TileCodecCreate();
  std::vector<uint8_t> back(kPage), want(kPage);
  ASSERT_NE(TileDecode(codec, back.data(), form.data() + 4, length - 4, kPage, IMG_GRAY8, 256,
                       TileFormKind(form.data())),
            0);
  TilePredict(back.data(), 256, IMG_GRAY8, kPage, TileFormMode(form.data()));
  Pattern(want.data(), RampSeed(0));
  EXPECT_EQ(back, want);
  TileCodecFree(codec);
  // Locked again, it takes its pixels back from beside the swap store.
  EXPECT_TRUE(TileHolds(TileOf(image, 0, 0), RampSeed(0)));
  EXPECT_EQ(waiting->stage, nullptr);

  held.Release();
  for (int r = 0; r < 22; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), RampSeed(r))) << r;
  ImgFree(image);
  ImgWorkersSetCount(0);
}

// A coded tile read back from the swap store has the tiles that left memory after it read and
// decoded ahead by pool threads, each into a memory page of its own. With the pool held, those
// reads wait: a tile written, an image freed and the swap files compacted meanwhile lose
// nothing, and a tile whose read has not begun reads into its page for itself. Once the pool
// goes on, a tile read ahead takes the page read into, and every tile holds its pixels.
TEST_F(TileCacheTest, TilesAreReadAheadInTheOrderTheyLeftAndLoseNothing) {
  ImgWorkersSetCount(2);  // two reads ahead
  ASSERT_TRUE(Start(kOneBlock));
  ImageHeader* kept = GreyColumn(30);
  ImageHeader* freed = GreyColumn(30);
  for (int r = 0; r < 30; ++r) {
    ASSERT_TRUE(WriteTile(TileOf(kept, 0, r), RampSeed(r)));
    ASSERT_TRUE(WriteTile(TileOf(freed, 0, r), RampSeed(r + 30)));
  }
  ImgWorkersDrain();
  {
    HeldPool held;
    EXPECT_TRUE(TileHolds(TileOf(kept, 0, 0), RampSeed(0)));
    EXPECT_NE(FetchOf(freed, 0), nullptr);
    EXPECT_NE(FetchOf(kept, 1), nullptr);
    EXPECT_EQ(FetchOf(freed, 1), nullptr);
    ASSERT_TRUE(WriteTile(TileOf(kept, 0, 1), RampSeed(100)));
    EXPECT_EQ(FetchOf(kept, 1), nullptr);
    ImgFree(freed);
    // The pages read ahead stay where they are while the others move into the holes.
    EXPECT_TRUE(TileHolds(TileOf(kept, 0, 2), RampSeed(2)));
    EXPECT_NE(FetchOf(kept, 3), nullptr);
    EXPECT_NE(FetchOf(kept, 4), nullptr);
    EXPECT_EQ(TileCacheTrim(), 1);
  }
  EXPECT_NE(FetchOf(kept, 3), nullptr);
  EXPECT_TRUE(TileHolds(TileOf(kept, 0, 3), RampSeed(3)));
  EXPECT_EQ(FetchOf(kept, 3), nullptr);
  for (int r = 0; r < 30; ++r) {
    EXPECT_TRUE(TileHolds(TileOf(kept, 0, r), r == 1 ? RampSeed(100) : RampSeed(r))) << r;
  }
  ImgFree(kept);
  ImgWorkersSetCount(0);
}

// Pages read ahead into are the budget's: a lock that finds every other page locked takes one
// whose read has not begun, and fails only once none is left; nothing is lost.
TEST_F(TileCacheTest, ALockShortOfPagesTakesThePagesOfReadsAhead) {
  ImgWorkersSetCount(2);  // two reads ahead
  ASSERT_TRUE(Start(kOneBlock));
  ImageHeader* image = GreyColumn(30);
  for (int r = 0; r < 30; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), RampSeed(r)));
  ImgWorkersDrain();
  {
    HeldPool held;
    ASSERT_TRUE(TileHolds(TileOf(image, 0, 0), RampSeed(0)));
    ASSERT_NE(FetchOf(image, 1), nullptr);
    ASSERT_NE(FetchOf(image, 2), nullptr);
    // Tile 0 and the 17 tiles still in memory take every page but the two read into.
    std::vector<TileRec*> locked;
    for (int r = 0; r < 30; ++r) {
      TileRec* tile = TileOf(image, 0, r);
      if (r == 0 || tile->entry->memoryPage) {
        ASSERT_TRUE(TileLockForRead(tile)) << r;
        locked.push_back(tile);
      }
    }
    ASSERT_EQ(locked.size(), 18u);
    for (int r : {5, 6}) {
      ASSERT_TRUE(TileLockForRead(TileOf(image, 0, r))) << r;
      locked.push_back(TileOf(image, 0, r));
    }
    EXPECT_EQ(FetchOf(image, 1), nullptr);
    EXPECT_EQ(FetchOf(image, 2), nullptr);
    EXPECT_EQ(TileLockForRead(TileOf(image, 0, 7)), 0) << "no page is left";
    for (TileRec* tile : locked) TileUnlock(tile);
  }
  for (int r = 0; r < 30; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), RampSeed(r))) << r;
  ImgFree(image);
  ImgWorkersSetCount(0);
}

// Memory pages that hold tiles' data (or reads ahead into them).
size_t MemoryPagesInUse() {
  size_t used = 0;
  for (int pool = 0; pool < TILE_POOLS; ++pool) {
    const auto& p = g_tileCache->memoryStore()->Pool(pool);
    used += p.pages.size() - p.freePages.size();
  }
  return used;
}

// An image freed while pool threads read its tiles ahead gives back at once every page, those
// read into among them, whether their reads are queued, running or done.
TEST_F(TileCacheTest, AnImageFreedWhileItsTilesAreReadAheadGivesEveryPageBack) {
  ImgWorkersSetCount(2);  // two reads ahead
  ASSERT_TRUE(Start(kOneBlock));
  for (int round = 0; round < 40; ++round) {
    ImageHeader* image = GreyColumn(30);
    for (int r = 0; r < 30; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), RampSeed(r)));
    ImgWorkersDrain();
    ASSERT_TRUE(TileHolds(TileOf(image, 0, 0), RampSeed(0)));
    ImgFree(image);
    ASSERT_EQ(MemoryPagesInUse(), 0u) << "round " << round;
  }
  ImgWorkersSetCount(0);
}

TEST_F(TileCacheTest, AFailedSwapWriteFailsTheLockAndLosesNothing) {
  ASSERT_TRUE(Start(kOneBlock));
  ImageHeader* image = GreyColumn(22);
  for (int r = 0; r < 20; ++r) ASSERT_TRUE(WriteTile(TileOf(image, 0, r), 3 * r));
  FileSetWriteLimit(0);
  // The first tile evicted may wait beside the swap store for a pool thread, whose write fails
  // and keeps it there; from then on each eviction writes for itself and fails its lock.
  if (TileLockForWrite(TileOf(image, 0, 20))) TileUnlock(TileOf(image, 0, 20));
  ImgWorkersDrain();
  EXPECT_EQ(TileLockForWrite(TileOf(image, 0, 21)), 0);
  EXPECT_EQ(TileLockForWrite(TileOf(image, 0, 21)), 0);
  FileSetWriteLimit(-1);
  ASSERT_TRUE(WriteTile(TileOf(image, 0, 20), 60));
  ASSERT_TRUE(WriteTile(TileOf(image, 0, 21), 63));
  for (int r = 0; r < 20; ++r) EXPECT_TRUE(TileHolds(TileOf(image, 0, r), 3 * r)) << r;
  EXPECT_TRUE(TileHolds(TileOf(image, 0, 20), 60));
  ImgFree(image);
}

TEST_F(TileCacheTest, NewTilesReadAsZeroAndStripsCountAgainstTheBudget) {
  ASSERT_TRUE(Start(8 * kOneBlock));
  ImageHeader* old = GreyColumn(8);
  for (int r = 0; r < 8; ++r) ASSERT_TRUE(WriteTile(TileOf(old, 0, r), 1 + 3 * r));
  ImgFree(old);
  ImageHeader* fresh = GreyColumn(8);
  TileRec* tile = TileOf(fresh, 0, 3);
  ASSERT_TRUE(TileLockForRead(tile));
  EXPECT_EQ(tile->data[0] | tile->data[kPage - 1] | tile->data[777], 0);
  TileUnlock(tile);
  ImgFree(fresh);

  const int64_t allowed = g_tileCache->memoryStore()->allowedBlocks();
  const int64_t before = TileCacheUsage();
  ImageHeader* strip =
      ImgCreate(IMG_GRAY8, 1024, 3 * 1280, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(TileCacheUsage(), before + strip->totalBytes);
  EXPECT_EQ(g_tileCache->memoryStore()->allowedBlocks(), allowed - 3);
  ImgFree(strip);
  EXPECT_EQ(TileCacheUsage(), before);
  EXPECT_EQ(g_tileCache->memoryStore()->allowedBlocks(), allowed);
}

}  // namespace
