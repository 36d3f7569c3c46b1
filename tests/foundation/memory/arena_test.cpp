/*
 * Exercises arenas made by MemArenaCreate and MemArenaCreateEx: page sizes, the limit, the floor,
 * tags, foreign pointers and fixed blocks. Many expectations follow the committed total, which
 * starts at 4096 bytes and by default grows by 16384 for a variable or fixed page, so the order of
 * requests and releases within a test matters. The fixture gives each ArenaLimits test a fresh
 * arena and destroys it afterwards. MemErrorLog records the reports raised while it is in scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/foundation/memory/mem_test_util.h"

namespace {

class ArenaLimits : public ::testing::Test {
 protected:
  void SetUp() override { arena = MemArenaCreate(ARENA_LOCKED); }
  void TearDown() override {
    // Null here means that the test destroyed the arena itself and cleared the member.
    if (arena) MemArenaDestroy(arena);
  }
  MemArena* arena = nullptr;
};

struct PageCase {
  uint32_t asked;
  uint32_t pageBytes;
};

TEST_F(ArenaLimits, PageSizesAreNormalised) {
  // Sizes round up to a power of two between 4096 and 65535: 5000 becomes 8192, 100 is raised to
  // 4096, and 32769, whose next power would be 65536, is cut to 65535.
  const PageCase cases[] = {{20000, 32768}, {70000, 65535}, {4096, 4096}, {100, 4096},
                            {5000, 8192},   {16384, 16384}, {32769, 65535}};
  // The setter answers the size it replaces, so each pass expects the normalised size of the case
  // before it, and the first expects a new arena's 16384.
  uint32_t previous = 16384;
  for (const auto& c : cases) {
    EXPECT_EQ(MemArenaSetPageBytes(arena, c.asked), previous) << c.asked;
    MemArenaInfo info;
    ASSERT_EQ(MemArenaDescribe(arena, nullptr, &info), 1);
    EXPECT_EQ(info.pageBytes, c.pageBytes) << c.asked;
    previous = c.pageBytes;
  }
}

TEST_F(ArenaLimits, TheLargeThresholdIsAQuarterOfThePage) {
  // 20000 becomes a page of 32768, whose quarter is 8192; 70000 becomes 65535, whose quarter is
  // cut to 16383. A request of exactly the quarter is still variable, and one byte more is large.
  const struct { uint32_t page; size_t variable; } cases[] = {{20000, 8192}, {70000, 16383}};
  for (const auto& c : cases) {
    MemArenaSetPageBytes(arena, c.page);
    void* v = MemArenaAlloc(arena, c.variable, 0);
    void* l = MemArenaAlloc(arena, c.variable + 1, 0);
    EXPECT_EQ(PageKindOf(v), MEMPAGE_VARIABLE) << c.page;
    EXPECT_EQ(PageKindOf(l), MEMPAGE_LARGE) << c.page;
    MemArenaRelease(v);
    MemArenaRelease(l);
  }
  // A page must hold one fixed block with the region header.
  ASSERT_EQ(MemArenaSetFixedBytes(arena, 4040), 1);
  // A refusal answers 0, not the previous page size.
  EXPECT_EQ(MemArenaSetPageBytes(arena, 4096), 0u);
}

TEST_F(ArenaLimits, TheCeilingStopsNewPages) {
  MemErrorLog log;
  int64_t committed = MemArenaCommitted(arena);
  // A limit below what is already committed is refused. The next call still answers MEM_NO_LIMIT,
  // so the refused value was not stored.
  EXPECT_EQ(MemArenaSetLimit(arena, uint64_t(committed) - 1), MEM_REFUSED);
  EXPECT_EQ(MemArenaSetLimit(arena, uint64_t(committed) + 1), MEM_NO_LIMIT);
  // No page exists yet and the ceiling leaves one byte, so the variable request here and the small
  // and large ones below each need memory that they cannot get.
  EXPECT_EQ(MemArenaAlloc(arena, 1000, 0), nullptr);
  EXPECT_EQ(log.last(), MEMERR_OVER_LIMIT);
  EXPECT_EQ(log.lastArena(), arena);
  EXPECT_EQ(MemArenaAlloc(arena, 10, 0), nullptr);
  EXPECT_EQ(MemArenaAlloc(arena, 100000, 0), nullptr);
  EXPECT_EQ(MemArenaCommitted(arena), committed);
  // -1 lifts the limit.
  EXPECT_EQ(MemArenaSetLimit(arena, ~0ull), uint64_t(committed) + 1);
  void* p = MemArenaAlloc(arena, 1000, 0);
  EXPECT_NE(p, nullptr);
  MemArenaRelease(p);
}

TEST_F(ArenaLimits, TheFloorKeepsEmptyPagesUntilATrimMayGiveThemBack) {
  void* p = MemArenaAlloc(arena, 1000, 0);
  int64_t withPage = MemArenaCommitted(arena);
  EXPECT_EQ(withPage, 4096 + 16384);
  EXPECT_EQ(MemArenaSetKeep(arena, uint64_t(withPage)), 0u);
  // 20479 is one byte below both the floor and the committed total.
  EXPECT_EQ(MemArenaSetLimit(arena, uint64_t(withPage) - 1), MEM_REFUSED);
  MemArenaRelease(p);
  // Giving the empty page back would take the total from 20480 to 4096, below the floor, so both
  // the release and the trim leave it in place.
  EXPECT_EQ(MemArenaCommitted(arena), withPage);
  EXPECT_EQ(MemArenaTrim(arena), 0);
  // Lowering the floor gives nothing back by itself; the trim that follows returns the page and
  // answers its 16384 bytes.
  EXPECT_EQ(MemArenaSetKeep(arena, 0), uint64_t(withPage));
  EXPECT_EQ(MemArenaTrim(arena), 16384);
  EXPECT_EQ(MemArenaCommitted(arena), 4096);

  // Without a floor the last release gives the page back at once.
  p = MemArenaAlloc(arena, 1000, 0);
  MemArenaRelease(p);
  EXPECT_EQ(MemArenaCommitted(arena), 4096);
  MemArenaSetLimit(arena, 8192);
  // The floor may not lie above the ceiling: 10000 is more than 8192.
  EXPECT_EQ(MemArenaSetKeep(arena, 10000), MEM_REFUSED);
}

TEST_F(ArenaLimits, RegionsAndArenasCarryTheirTags) {
  EXPECT_EQ(arena->tag, MEM_ARENA_TAG);
  // With pages of 16384 the large threshold is 4096, so 10, 300 and 10000 bytes fall into three
  // different kinds of region. Fixed blocks come only through their own call.
  void* small = MemArenaAlloc(arena, 10, 0);
  void* variable = MemArenaAlloc(arena, 300, 0);
  void* large = MemArenaAlloc(arena, 10000, 0);
  void* fixed = MemArenaAllocFixed(arena);
  EXPECT_EQ(MemRegionOf(small)->tag, 0xCAD4);
  EXPECT_EQ(MemRegionOf(variable)->tag, 0xCAD0);
  EXPECT_EQ(MemRegionOf(large)->tag, 0xCAD3);
  EXPECT_EQ(MemRegionOf(fixed)->tag, 0xCAD1);
  EXPECT_EQ(MemRegionOf(small)->arena, arena);
  EXPECT_EQ(MemArenaBlockCount(arena), 4);
  for (void* p : {small, variable, large, fixed}) MemArenaRelease(p);
  EXPECT_EQ(MemArenaBlockCount(arena), 0);
  EXPECT_EQ(MemArenaVersion(), 0x3001);

  MemErrorLog log;
  MemArenaDestroy(arena);
  EXPECT_EQ(MemArenaAlloc(arena, 10, 0), nullptr);
  EXPECT_EQ(log.last(), MEMERR_ARENA_TAG);
  // The report carries a null arena, since the pointer no longer passes as one.
  EXPECT_EQ(log.lastArena(), nullptr);
  EXPECT_EQ(MemArenaCommitted(arena), -1);
  // Keeps TearDown from destroying the arena a second time.
  arena = nullptr;
}

TEST_F(ArenaLimits, ForeignAddressesAreReportedAndChangeNothing) {
  void* mine = MemArenaAlloc(arena, 70000, 0);
  // From malloc and not new, because new may be served by the default arena and its block would
  // then not be foreign.
  void* heap = malloc(64);
  int onStack = 0;
  MemErrorLog log;
  int64_t blocks = MemArenaBlockCount(arena);
  int64_t committed = MemArenaCommitted(arena);
  // A pointer into a large block is no block either, in its first 64 KB as beyond them.
  void* foreign[] = {heap, &onStack, static_cast<uint8_t*>(mine) + 65536,
                     static_cast<uint8_t*>(mine) + 16, reinterpret_cast<void*>(uintptr_t(0x1000))};
  for (void* p : foreign) {
    // Read anew in each pass and compared straight after MemFree, so that reports from the two
    // later calls do not disturb the check for exactly one.
    int before = log.count();
    MemFree(p);
    EXPECT_EQ(log.count(), before + 1);
    EXPECT_EQ(log.last(), MEMERR_FOREIGN_POINTER);
    EXPECT_EQ(MemArenaResize(p, 10, 0), nullptr);
    EXPECT_EQ(MemArenaUsable(p), -1);
  }
  void* small = MemArenaAlloc(arena, 10, 0);
  // The fixed release refuses a block of another kind and leaves it allocated, which is why the
  // count below is one higher.
  EXPECT_EQ(MemArenaFreeFixed(small), 0);
  EXPECT_EQ(log.last(), MEMERR_FOREIGN_POINTER);
  EXPECT_EQ(MemArenaBlockCount(arena), blocks + 1);
  // Not an exact match, since the small block may have needed a new page.
  EXPECT_GE(MemArenaCommitted(arena), committed);
  free(heap);
  MemArenaRelease(small);
  MemArenaRelease(mine);
}

TEST(ArenaLarge, APointerIntoALargeBlockOfTheDefaultArenaIsRefused) {
  auto* block = static_cast<uint8_t*>(MemAlloc(70000));
  ASSERT_NE(block, nullptr);
  MemErrorLog log;
  MemFree(block + 4096);
  EXPECT_EQ(log.last(), MEMERR_FOREIGN_POINTER);
  EXPECT_GE(MemSize(block), 70000u);
  block[69999] = 1;  // still the caller's
  MemFree(block);
  // The one report is from the refused free; the size query and the real free add none.
  EXPECT_EQ(log.count(), 1);
}

TEST_F(ArenaLimits, DescriptorsMadeForNewPagesStayWithinTheCeiling) {
  // Large blocks of one 8 KB page each, until the descriptors behind the arena record run out
  // and their store grows: the block before which the committed total grows by more.
  std::vector<void*> blocks;
  int64_t before = MemArenaCommitted(arena);
  for (;;) {
    void* p = MemArenaAlloc(arena, 5000, 0);
    ASSERT_NE(p, nullptr);
    blocks.push_back(p);
    int64_t now = MemArenaCommitted(arena);
    // A growth of exactly 8192 is the block's own page; more means that the descriptor store grew
    // too. Leaving before the update keeps in before the total from just ahead of that block.
    if (now - before > 8192) break;
    before = now;
  }
  // Leaves out the last block, the one that made the store grow.
  const size_t fit = blocks.size() - 1;
  // A second arena, held to the first one's total before that growth plus one more page: the
  // page fits, the store's growth does not.
  MemArena* other = MemArenaCreate(ARENA_LOCKED);
  MemErrorLog log;
  std::vector<void*> others;
  for (size_t i = 0; i < fit; i++) others.push_back(MemArenaAlloc(other, 5000, 0));
  // The same requests must lead to the same total, or the ceiling below would not fall between the
  // page and the store's growth.
  ASSERT_EQ(MemArenaCommitted(other), before);
  uint64_t ceiling = uint64_t(before) + 8192;
  ASSERT_EQ(MemArenaSetLimit(other, ceiling), MEM_NO_LIMIT);
  EXPECT_EQ(MemArenaAlloc(other, 5000, 0), nullptr);
  EXPECT_LE(uint64_t(MemArenaCommitted(other)), ceiling);
  // The failed request must also give back a page it had already taken.
  EXPECT_EQ(MemArenaCommitted(other), before);
  // Frees the blocks in others along with the arena, so they are not released one by one.
  MemArenaDestroy(other);
  for (void* p : blocks) MemArenaRelease(p);
}

TEST(ArenaFixed, FixedBlocksComeFromFixedPages) {
  MemErrorLog log;
  MemArena* a = MemArenaCreateEx(40, 10, ARENA_LOCKED);  // blocks of 48
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(MemArenaCommitted(a), 4096 + 16384);
  void* blocks[400];
  for (void*& b : blocks) {
    b = MemArenaAllocFixed(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(MemArenaUsable(b), 48);
  }
  // 340 blocks of 48 take 16320 of 16384 bytes, so 400 blocks fill one page and put 60 in a
  // second.
  EXPECT_EQ(MemArenaCommitted(a), 4096 + 2 * 16384);  // 340 blocks a page
  // With fixed blocks in use the size cannot change; the call answers 0 without raising an error.
  EXPECT_EQ(MemArenaSetFixedBytes(a, 64), 0);
  EXPECT_EQ(log.count(), 0);
  // A fixed block keeps its place up to the fixed size and moves beyond it.
  EXPECT_EQ(MemArenaResize(blocks[0], 48, 0), blocks[0]);
  void* moved = MemArenaResize(blocks[0], 49, 0);
  EXPECT_EQ(PageKindOf(moved), MEMPAGE_SMALL);
  // The move gave up the fixed block, so the slot is filled again for the loop that frees 400
  // fixed blocks.
  blocks[0] = MemArenaAllocFixed(a);
  MemArenaRelease(moved);
  for (void* b : blocks) EXPECT_EQ(MemArenaFreeFixed(b), 1);
  // Both fixed pages have left the total; the 65536 bytes are the page that the moved block
  // needed.
  EXPECT_EQ(MemArenaCommitted(a), 4096 + 65536);  // the small page stays
  MemArenaDestroy(a);

  EXPECT_EQ(MemArenaCreateEx(65530, 0, 0), nullptr);
  EXPECT_EQ(log.last(), MEMERR_FIXED_SIZE);
  // A fixed size of 0 is accepted at creation, but each fixed request then fails.
  MemArena* none = MemArenaCreateEx(0, 0, 0);
  EXPECT_EQ(MemArenaAllocFixed(none), nullptr);
  EXPECT_EQ(log.last(), MEMERR_ZERO_REQUEST);
  // 40000 bytes need three pages of 16384, and the answer is the 49152 bytes reserved, not the
  // bytes asked for.
  EXPECT_EQ(MemArenaReserve(none, 40000, 4), 3 * 16384);
  EXPECT_EQ(MemArenaCommitted(none), 4096 + 3 * 16384);
  // A leave without a matching enter answers 0.
  EXPECT_EQ(MemArenaLeave(none), 0);
  EXPECT_EQ(MemArenaEnter(none), 1);
  EXPECT_EQ(MemArenaLeave(none), 1);
  MemArenaDestroy(none);
}

}  // namespace
