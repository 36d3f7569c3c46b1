/*
 * Tests the block allocator at the sizes where a request changes its class or kind, and at the
 * limits of resizing in place. ArenaTest gives each test an arena of its own, so block counts
 * there start at zero. The MemFrontEnd tests work on the shared default arena and compare counts
 * with one taken beforehand. The page kind and usable size of a block show which path a request
 * took, and MemErrorLog holds the code of a refused one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/foundation/memory/mem_test_util.h"

namespace {

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override { arena = MemArenaCreate(ARENA_LOCKED); }
  void TearDown() override { MemArenaDestroy(arena); }
  MemArena* arena = nullptr;
};

struct SizeCase {
  size_t request;
  int kind;
  int64_t usable;
};

// The boundaries of the size-class table and of the kinds, with pages of 16384 bytes (large
// threshold 4096).
TEST_F(ArenaTest, RequestsFallIntoTheirKindAndClass) {
  // Usable sizes are a rounded block less its overhead: small 16n - 1, variable 16n - 2, large
  // 4096n - 64. So 4096 + 2 rounds up to 4112 and leaves 4110, while 4097 + 64 rounds up to 8192
  // and leaves 8128. A request of 255 is already variable, although the largest small block has
  // 255 usable bytes.
  const SizeCase cases[] = {
      {1, MEMPAGE_SMALL, 15},       {15, MEMPAGE_SMALL, 15},     {16, MEMPAGE_SMALL, 31},
      {47, MEMPAGE_SMALL, 47},      {48, MEMPAGE_SMALL, 63},     {143, MEMPAGE_SMALL, 143},
      {144, MEMPAGE_SMALL, 159},    {240, MEMPAGE_SMALL, 255},   {254, MEMPAGE_SMALL, 255},
      {255, MEMPAGE_VARIABLE, 270}, {270, MEMPAGE_VARIABLE, 270}, {271, MEMPAGE_VARIABLE, 286},
      {4096, MEMPAGE_VARIABLE, 4110}, {4097, MEMPAGE_LARGE, 8128}, {8128, MEMPAGE_LARGE, 8128},
      {8129, MEMPAGE_LARGE, 12224},
  };
  for (const auto& c : cases) {
    void* p = MemArenaAlloc(arena, c.request, 0);
    ASSERT_NE(p, nullptr) << c.request;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << c.request;
    EXPECT_EQ(PageKindOf(p), c.kind) << c.request;
    EXPECT_EQ(MemArenaUsable(p), c.usable) << c.request;
    // Writes to the last usable byte, so the reported size has to be really there.
    memset(p, 0xA5, size_t(c.usable));
    EXPECT_EQ(MemArenaRelease(p), 1);
  }
  EXPECT_EQ(MemArenaBlockCount(arena), 0);
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

TEST(MemFrontEnd, ZeroAndBoundaryRequests) {
  void* a = MemNew(0);
  void* b = MemAlloc(0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(MemArenaUsable(a), 15);
  EXPECT_EQ(MemSize(b), 12u);
  // MemNew passes the size on as it is, so 254 and 255 lie on the two sides of the small limit.
  void* c = MemNew(254);
  void* d = MemNew(255);
  void* e = MemAlloc(253);  // taken as 256
  // The default arena's pages hold 65535 bytes: large blocks begin above 16383 (16381 is
  // taken as 16384).
  void* f = MemAlloc(16380);
  void* g = MemAlloc(16381);
  EXPECT_EQ(PageKindOf(c), MEMPAGE_SMALL);
  EXPECT_EQ(MemArenaUsable(c), 255);
  EXPECT_EQ(PageKindOf(d), MEMPAGE_VARIABLE);
  EXPECT_EQ(PageKindOf(e), MEMPAGE_VARIABLE);
  EXPECT_EQ(PageKindOf(f), MEMPAGE_VARIABLE);
  EXPECT_EQ(PageKindOf(g), MEMPAGE_LARGE);
  // 16384 + 64 rounds up to five units of 4096, which is 20480.
  EXPECT_EQ(MemSize(g), 20480u - 64);
  for (void* p : {a, b, c, d, e, f, g}) MemFree(p);
}

TEST(MemFrontEnd, ReallocEdgesAndCalloc) {
  int64_t before = MemArenaBlockCount(MemDefaultArena());
  void* p = MemRealloc(nullptr, 100);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MemArenaBlockCount(MemDefaultArena()), before + 1);
  // A size of zero frees the block, so the null result is no failure and p must not be used again.
  EXPECT_EQ(MemRealloc(p, 0), nullptr);
  EXPECT_EQ(MemArenaBlockCount(MemDefaultArena()), before);

  // The product does not fit in size_t; a wrapped size would give a block far smaller than asked
  // for.
  EXPECT_EQ(MemCalloc(SIZE_MAX / 2, 3), nullptr);
  // A block that comes back from a free list is zero-filled by calloc.
  auto* dirty = static_cast<uint8_t*>(MemAlloc(600));
  memset(dirty, 0xFF, 600);
  MemFree(dirty);
  // 150 * 4 is the size just freed, which invites reuse of the bytes filled with 0xFF.
  auto* clean = static_cast<uint8_t*>(MemCalloc(150, 4));
  for (int i = 0; i < 600; i++) ASSERT_EQ(clean[i], 0) << i;
  MemFree(clean);
}

TEST_F(ArenaTest, SmallBlockResizeStaysWithinItsClass) {
  void* p = MemArenaAlloc(arena, 40, 0);  // class 2, 47 usable
  // Class 2 serves 32 to 47 bytes, so these sizes keep the address. 31 fits the class below and 48
  // needs the one above, and both move the block with its contents.
  for (size_t n : {32, 40, 47}) EXPECT_EQ(MemArenaResize(p, n, 0), p) << n;
  memcpy(p, "abcdefgh", 8);
  void* smaller = MemArenaResize(p, 31, 0);
  EXPECT_NE(smaller, p);
  EXPECT_EQ(MemArenaUsable(smaller), 31);
  EXPECT_EQ(memcmp(smaller, "abcdefgh", 8), 0);
  void* larger = MemArenaResize(smaller, 48, 0);
  EXPECT_NE(larger, smaller);
  EXPECT_EQ(MemArenaUsable(larger), 63);
  EXPECT_EQ(memcmp(larger, "abcdefgh", 8), 0);
  MemArenaRelease(larger);
  EXPECT_EQ(MemArenaBlockCount(arena), 0);
}

TEST_F(ArenaTest, VariableBlockResizesInPlace) {
  auto* p = static_cast<uint8_t*>(MemArenaAlloc(arena, 1000, 0));  // block 1008, 1006 usable
  EXPECT_EQ(MemArenaResize(p, 950, 0), p);  // 960 would free only 48 bytes
  EXPECT_EQ(MemArenaUsable(p), 1006);
  // Splitting off 96 bytes is worthwhile where 48 was not, so now the usable size falls to 912 - 2
  // = 910.
  EXPECT_EQ(MemArenaResize(p, 900, 0), p);  // 912 frees 96
  EXPECT_EQ(MemArenaUsable(p), 910);

  // Growing takes from the free block after it; MEMF_CLEAR zeroes what is new.
  auto* q = static_cast<uint8_t*>(MemArenaAlloc(arena, 1000, 0));  // carved just before p
  ASSERT_EQ(q + MemArenaUsable(q) + 2, p);
  memset(q, 0xEE, 1006);
  // The released 912 bytes join the 96 split off before, so 1008 free bytes follow q's own 1008.
  MemArenaRelease(p);
  EXPECT_EQ(MemArenaResize(q, 1900, MEMF_CLEAR), q);  // 1904 of the 2016 bytes
  EXPECT_EQ(MemArenaUsable(q), 1902);
  // The last old byte is kept; clearing starts at 1006, the old usable size.
  EXPECT_EQ(q[1005], 0xEE);
  for (int i = 1006; i < 1902; i++) ASSERT_EQ(q[i], 0) << i;
  EXPECT_EQ(MemArenaVerify(arena), 1);
  MemArenaRelease(q);
}

TEST_F(ArenaTest, LargeBlockGrowsInItsReservationAndShrinksIntoAVariableBlock) {
  auto* p = static_cast<uint8_t*>(MemArenaAlloc(arena, 5000, 0));
  memset(p, 7, 5000);
  EXPECT_EQ(MemArenaResize(p, 20000, 0), p);
  // 20000 + 64 rounds up to 20480, and the address stays the same.
  EXPECT_EQ(MemArenaUsable(p), 20480 - 64);
  EXPECT_EQ(MemArenaCommitted(arena), 4096 + 20480);
  auto* moved = static_cast<uint8_t*>(MemArenaResize(p, 100000, 0));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved[4999], 7);
  // 4000 is under the large threshold of 4096, so the contents move to a variable block; byte 3999
  // is the last one that has to survive.
  auto* variable = static_cast<uint8_t*>(MemArenaResize(moved, 4000, 0));
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(PageKindOf(variable), MEMPAGE_VARIABLE);
  EXPECT_EQ(variable[3999], 7);
  MemArenaRelease(variable);
  EXPECT_EQ(MemArenaBlockCount(arena), 0);
}

TEST_F(ArenaTest, ResizeInPlaceOnlyReportsWhenTheBlockMustMove) {
  MemErrorLog log;
  void* p = MemArenaAlloc(arena, 40, 0);
  EXPECT_EQ(MemArenaResize(p, 44, MEMF_KEEP_PLACE), p);
  // 100 bytes do not fit the 47 usable ones. With MEMF_KEEP_PLACE the answer is null and the block
  // stays as it was, still owned by the caller.
  EXPECT_EQ(MemArenaResize(p, 100, MEMF_KEEP_PLACE), nullptr);
  EXPECT_EQ(log.last(), MEMERR_NOT_IN_PLACE);
  EXPECT_EQ(MemArenaUsable(p), 47);
  // Unlike MemRealloc, the arena call refuses a size of zero and does not free, so p is still
  // released below.
  EXPECT_EQ(MemArenaResize(p, 0, 0), nullptr);
  EXPECT_EQ(log.last(), MEMERR_ZERO_REQUEST);
  MemArenaRelease(p);

  void* q = MemAlloc(40);
  EXPECT_EQ(MemExpand(q, 400), nullptr);
  EXPECT_EQ(log.last(), MEMERR_NOT_IN_PLACE);
  MemFree(q);
}

}  // namespace
