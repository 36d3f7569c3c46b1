// Page stores: pool sizes, the memory budget in 64 bits, carving blocks, the lowest free page
// first, and strip memory counted against the budget.
#include "raster/cache/page_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "cache_fixture.h"

namespace {

TEST(PageStore, PoolSizesAtTheStandardPage) {
  const int32_t sizes[TILE_POOLS] = {65536, 50412, 38550, 32768, 21845, 16384, 8192, 4096, 2621};
  for (int p = 0; p < TILE_POOLS; ++p) EXPECT_EQ(TilePoolPageSize(65536, p), sizes[p]) << p;
  EXPECT_EQ(TilePoolPageSize(20, 8), 1);
}

struct BudgetCase {
  uint64_t physical;
  int percent;
  int64_t budget;
  int64_t blocks;
};

TEST(MemoryStore, BudgetFromThePhysicalMemory) {
  const uint64_t gib64 = uint64_t{64} << 30;
  const BudgetCase cases[] = {
      {32u << 20, 60, 14132659, 11},  // base 23,554,432
      {5000000, 60, 1200000, 1},      // a small machine counts as 2,000,000
      {5000000, 20, 1000000, 1},      // never below 1,000,000
      {gib64, 95, static_cast<int64_t>((gib64 - 10000000) * 95 / 100),
       static_cast<int64_t>(((gib64 - 10000000) * 95 / 100 + 1310719) / 1310720)},
  };
  for (const auto& c : cases) {
    SetPhysicalMemory(c.physical);
    CTileMemoryStore store(c.percent, 65536, 20);
    EXPECT_EQ(store.blockBytes(), 1310720);
    EXPECT_EQ(store.budgetBytes(), c.budget) << c.physical;
    EXPECT_EQ(store.allowedBlocks(), c.blocks) << c.physical;
  }
  SetPhysicalMemory(0);
}

TEST(MemoryStore, CarvesBlocksUpToTheBudgetAndReusesTheLowestFreePage) {
  SetPhysicalMemory(5000000);  // one block of 20 pages
  CTileMemoryStore store(60, 65536, 20);
  std::vector<TilePage*> pages;
  for (int i = 0; i < 20; ++i) {
    bool carved = false;
    pages.push_back(store.AllocPage(0, &carved));
    ASSERT_NE(pages.back(), nullptr);
    EXPECT_TRUE(carved);
    EXPECT_EQ(pages.back()->block, 0);
    EXPECT_EQ(pages.back()->offset, int64_t{i} * 65536);
  }
  EXPECT_EQ(store.PageAddress(pages[19]), store.PageAddress(pages[0]) + 19 * 65536);
  EXPECT_EQ(store.AllocPage(0), nullptr) << "the budget allows one block";
  // Freed pages come back lowest first.
  store.FreePage(pages[7]);
  store.FreePage(pages[3]);
  EXPECT_EQ(pages[3]->flags, static_cast<uint32_t>(PAGE_FREE));
  bool carved = true;
  EXPECT_EQ(store.AllocPage(0, &carved), pages[3]);
  EXPECT_FALSE(carved);
  EXPECT_EQ(store.AllocPage(0), pages[7]);
  SetPhysicalMemory(0);
}

TEST(MemoryStore, StripBytesShrinkAndRestoreTheBlocksAllowed) {
  SetPhysicalMemory(32u << 20);
  CTileMemoryStore store(60, 65536, 20);
  store.AddStripBytes(3 * 1310720 + 5);
  EXPECT_EQ(store.allowedBlocks(), 8);
  store.RemoveStripBytes(3 * 1310720 + 5);
  EXPECT_EQ(store.allowedBlocks(), 11);
  EXPECT_EQ(store.stripBytes(), 0);
  // Less than a block changes nothing; more removed than counted is held at what was counted.
  store.AddStripBytes(1000);
  EXPECT_EQ(store.allowedBlocks(), 11);
  store.RemoveStripBytes(5000);
  EXPECT_EQ(store.stripBytes(), 0);
  EXPECT_EQ(store.allowedBlocks(), 11);
  SetPhysicalMemory(0);
}

}  // namespace
