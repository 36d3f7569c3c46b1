// Page stores: pool sizes, the memory budget in 64 bits, carving blocks, the lowest free page
// first, strip memory counted against the budget, and blocks in large pages.
#include "raster/cache/page_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cache_fixture.h"
#include "platform/kernel/memory.h"

namespace {

bool SystemGivesLargePages() {
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return GetLargePageMinimum() != 0 && !text.empty() && text.find("[never]") == std::string::npos;
}

// What the process's mappings that overlap [start, start + bytes) hold: the bytes of large pages
// behind them, and whether every one of them was asked to be backed by large pages.
struct LargePageUse {
  int64_t bytes = 0;
  bool asked = true;
};

LargePageUse LargePagesIn(const uint8_t* start, int64_t bytes) {
  const auto from = reinterpret_cast<uintptr_t>(start);
  const auto to = from + static_cast<uintptr_t>(bytes);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  LargePageUse use;
  while (std::getline(smaps, line)) {
    unsigned long long first = 0, last = 0;
    long long kb = 0;
    if (sscanf(line.c_str(), "%llx-%llx ", &first, &last) == 2 && line.find(':') > line.find(' ')) {
      inside = first < to && last > from;
    } else if (inside && sscanf(line.c_str(), "AnonHugePages: %lld kB", &kb) == 1) {
      use.bytes += kb * 1024;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      use.asked = use.asked && line.find(" hg") != std::string::npos;
    }
  }
  return use;
}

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

TEST(MemoryStore, TheLowestFreePageComesFirstAcrossBlocks) {
  SetPhysicalMemory(40000000);
  CTileMemoryStore store(60, 4096, 40);
  std::vector<TilePage*> pages;
  for (int i = 0; i < 200; ++i) {
    pages.push_back(store.AllocPage(0));
    ASSERT_NE(pages.back(), nullptr);
  }
  ASSERT_EQ(pages[199]->block, 4);
  for (int i : {150, 5, 70, 69, 130, 63, 64}) store.FreePage(pages[size_t(i)]);
  store.FreePage(pages[70]);  // freed twice, given once
  std::vector<TilePage*> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(store.AllocPage(0));
  EXPECT_EQ(taken, (std::vector<TilePage*>{pages[5], pages[63], pages[64]}));
  // A page below those taken already comes before the rest.
  store.FreePage(pages[2]);
  for (int i : {2, 69, 70, 130, 150}) {
    bool carved = true;
    EXPECT_EQ(store.AllocPage(0, &carved), pages[size_t(i)]) << i;
    EXPECT_FALSE(carved);
  }
  bool carved = false;
  TilePage* next = store.AllocPage(0, &carved);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(carved) << "no free page is left";
  EXPECT_EQ(next->block, 5);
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

// Blocks of 1,310,720 bytes fill five large pages of 2 MB in spans of eight; blocks that the
// budget would leave a span short of take small pages, so no large page holds memory that no
// block uses.
TEST(MemoryStore, BlocksLieSideBySideInLargePagesThatTheyFill) {
  if (!SystemGivesLargePages()) GTEST_SKIP() << "the system gives no large pages";
  const int64_t largePage = static_cast<int64_t>(GetLargePageMinimum());
  SetPhysicalMemory(32u << 20);  // 11 blocks
  CTileMemoryStore store(60, 65536, 20);
  ASSERT_EQ(store.spanBlocks(), 5 * largePage / store.blockBytes());
  std::vector<uint8_t*> blocks;
  for (int i = 0; i < 11 * 20; ++i) {
    TilePage* page = store.AllocPage(0);
    ASSERT_NE(page, nullptr) << i;
    memset(store.PageAddress(page), i + 1, 65536);
    if (page->offset == 0) blocks.push_back(store.PageAddress(page));
  }
  EXPECT_EQ(store.AllocPage(0), nullptr) << "the budget allows 11 blocks";
  ASSERT_EQ(store.BlocksInUse(), 11);
  ASSERT_EQ(blocks.size(), 11u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[0]) % largePage, 0u);
  for (int b = 1; b < 8; ++b) EXPECT_EQ(blocks[b], blocks[0] + b * store.blockBytes()) << b;
  // Whether the kernel finds free large pages for the span is its own affair (a loaded machine
  // may have none to give); the span must have asked for them, and the blocks outside it not.
  const LargePageUse span = LargePagesIn(blocks[0], 8 * store.blockBytes());
  RecordProperty("large_page_bytes", std::to_string(span.bytes));
  EXPECT_TRUE(span.asked);
  for (int b = 8; b < 11; ++b) {
    const LargePageUse small = LargePagesIn(blocks[b], store.blockBytes());
    EXPECT_FALSE(small.asked) << b;
    EXPECT_EQ(small.bytes, 0) << b;
  }
  for (int i = 0; i < 11 * 20; ++i) {
    EXPECT_EQ(blocks[i / 20][i % 20 * 65536 + 65535], static_cast<uint8_t>(i + 1)) << i;
  }
  SetPhysicalMemory(0);
}

}  // namespace
