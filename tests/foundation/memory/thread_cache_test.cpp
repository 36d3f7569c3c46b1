#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/memory/mem_thread_cache.h"
#include "tests/foundation/memory/mem_test_util.h"

namespace {

// Blocks of `bytes` and up, small ones mixed with larger ones the caches do not keep.
std::vector<void*> AllocMany(int count, size_t bytes) {
  std::vector<void*> blocks;
  for (int i = 0; i < count; i++) blocks.push_back(MemAlloc(bytes + size_t(i % 9) * 110));
  return blocks;
}

void FreeAll(const std::vector<void*>& blocks) {
  for (void* p : blocks) MemFree(p);
}

TEST(ThreadCache, VariableClassesRoundUpByAnEighthOfADoubling) {
  struct Case {
    size_t block, rounded;
    int k;  // the class a block of `block` bytes covers
  };
  const Case cases[] = {
      {32, 32, 0},        {240, 240, 13},     {256, 256, 14},     {272, 288, 14},
      {480, 480, 21},     {496, 512, 21},     {528, 576, 22},     {1040, 1152, 30},
      {8208, 9216, 54},   {15376, 16384, 61}, {16384, 16384, 62}, {16400, 16400, 62},
      {18432, 18432, -1}, {32768, 32768, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MemVarClassRound(c.block), c.rounded) << c.block;
    EXPECT_EQ(MemVarClass(c.block), c.k) << c.block;
  }
  // A request's class, found in one step, is the class of its rounded block.
  for (size_t b = 32; b <= MEM_VAR_CLASS_LARGEST; b += MEM_ALIGN) {
    ASSERT_EQ(MemVarClassAbove(b), MemVarClass(MemVarClassRound(b))) << b;
  }
}

TEST(ThreadCache, AFreedBlockServesTheThreadsNextRequestAndCountsAsFree) {
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  // Small blocks, variable ones up to the largest class, and a large one.
  for (size_t bytes : {1, 40, 128, 250, 300, 1000, 5000, 16000, 40000}) {
    auto* p = static_cast<uint8_t*>(MemAlloc(bytes));
    memset(p, 0xAB, MemSize(p));
    MemFree(p);
    EXPECT_EQ(MemAlloc(bytes), p) << bytes;  // kept by this thread, last in first out
    MemFree(p);
    auto* q = static_cast<uint8_t*>(MemCalloc(1, bytes));
    EXPECT_EQ(q, p) << bytes;
    const size_t usable = size_t(MemArenaUsable(q));
    for (size_t i = 0; i < usable; i++) ASSERT_EQ(q[i], 0) << bytes << " " << i;
    EXPECT_EQ(MemArenaVerify(arena), 1) << bytes;  // nothing past the block was cleared
    MemFree(q);
    // Inspection first gives this thread's blocks back, so they count as free.
    EXPECT_EQ(MemArenaBlockCount(arena), before) << bytes;
  }
  void* p = MemAlloc(40);
  MemFree(p);
  EXPECT_EQ(MemArenaVerifyPtr(arena, p), -1);
}

// Each small class has pages of its own, whose table word carries the class: a free files the
// block under it without reading the block, and the next request of the class takes it back.
TEST(ThreadCache, ASmallPageHoldsOneClassThatItsFreesAreFiledUnder) {
  void* blocks[MEM_SMALL_CLASSES];
  for (int k = 0; k < MEM_SMALL_CLASSES; k++) {
    blocks[k] = MemAlloc(MEM_SMALL_STEP * size_t(k) + 8);
    ASSERT_EQ(PageKindOf(blocks[k]), MEMPAGE_SMALL) << k;
    EXPECT_EQ(MemSmallClass(blocks[k]), k);
    EXPECT_EQ(MemRegionOf(blocks[k])->smallClass, k);
    EXPECT_EQ(MemTableClass(MemTableWord(blocks[k])), k);
    for (int j = 0; j < k; j++) EXPECT_NE(MemRegionOf(blocks[j]), MemRegionOf(blocks[k])) << j;
  }
  for (void* p : blocks) MemFree(p);
  for (int k = MEM_SMALL_CLASSES - 1; k >= 0; k--) {
    EXPECT_EQ(MemAlloc(MEM_SMALL_STEP * size_t(k) + 8), blocks[k]) << k;
  }
  for (void* p : blocks) MemFree(p);
  EXPECT_EQ(MemArenaVerify(MemDefaultArena()), 1);
}

// A resize on the default arena keeps a block that the new size fills at least half of, takes a
// kept block of the new size's class for the rest, and reshapes the block in place when the
// thread keeps none.
TEST(ThreadCache, AVariableBlockResizedStaysOrMovesIntoAKeptBlock) {
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  ASSERT_EQ(MemArenaVerify(arena), 1);  // gives this thread's kept blocks back
  auto* p = static_cast<uint8_t*>(MemAlloc(4000));
  const int64_t usable = MemArenaUsable(p);
  memset(p, 0x5A, 4000);
  EXPECT_EQ(MemRealloc(p, 2100), p);
  EXPECT_EQ(MemArenaUsable(p), usable);

  void* kept = MemAlloc(1000);
  MemFree(kept);
  auto* moved = static_cast<uint8_t*>(MemRealloc(p, 1000));
  EXPECT_EQ(moved, kept);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(moved[i], 0x5A) << i;

  // Nothing kept of 300 bytes' class or the next ones: the block shrinks where it lies.
  ASSERT_EQ(MemArenaVerify(arena), 1);
  EXPECT_EQ(MemRealloc(moved, 300), moved);
  EXPECT_LT(MemArenaUsable(moved), 400);
  for (int i = 0; i < 300; i++) ASSERT_EQ(moved[i], 0x5A) << i;
  auto* grown = static_cast<uint8_t*>(MemRealloc(moved, 3000));
  ASSERT_NE(grown, nullptr);
  for (int i = 0; i < 300; i++) ASSERT_EQ(grown[i], 0x5A) << i;
  MemFree(grown);
  EXPECT_EQ(MemArenaVerify(arena), 1);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
}

TEST(ThreadCache, AThreadKeepsABoundedNumberOfBlocksOfAClass) {
  MemArena* arena = MemDefaultArena();
  std::vector<void*> blocks(200);
  const int64_t before = MemArenaBlockCount(arena);
  for (size_t bytes : {100, 1000, 4000}) {
    for (void*& p : blocks) p = MemAlloc(bytes);
    for (void* p : blocks) MemFree(p);
    const bool small = bytes < MEM_SMALL_LIMIT;
    const size_t block = MemVarClassRound(MemVarBlockBytes(bytes));
    const int kept = small ? t_memCache.counts[bytes / MEM_SMALL_STEP]
                           : t_memCache.counts[MEM_CACHE_VAR_FIRST + MemVarClass(block)];
    EXPECT_GE(kept, 1) << bytes;
    // Of variable blocks, about MEM_VAR_CLASS_BYTES of a class, at most 16.
    EXPECT_LE(size_t(kept), small ? MEM_CACHE_DEPTH : std::min<size_t>(MEM_VAR_CLASS_BYTES / block, 16))
        << bytes;
    EXPECT_EQ(MemArenaBlockCount(arena), before) << bytes;
  }
}

// The variable blocks a thread keeps go back to their pages when its heap needs room that a
// ceiling would refuse as a new page.
TEST(ThreadCache, KeptVariableBlocksMakeRoomBeforeTheCeilingRefuses) {
  EXPECT_EXIT(
      {
        MemSetErrorHook(nullptr);
        MemDropDefaultArena();
        MemArena* a = MemDefaultArena();
        // One page full of blocks of one class, and no room for another page.
        std::vector<void*> blocks;
        blocks.reserve(31);
        for (int i = 0; i < 31; i++) blocks.push_back(MemAlloc(2000));
        for (void* p : blocks) {
          if (MemRegionOf(p) != MemRegionOf(blocks[0])) _exit(3);
        }
        if (MemArenaSetLimit(a, uint64_t(MemArenaCommitted(a))) == MEM_REFUSED) _exit(4);
        // Eight neighbours are kept, not merged; a larger block fits only where they lie.
        for (int i = 10; i < 18; i++) MemFree(blocks[size_t(i)]);
        void* q = MemAlloc(7000);
        _exit(q && MemRegionOf(q) == MemRegionOf(blocks[0]) && MemArenaVerify(a) == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// A large block that a thread keeps no longer counts in the committed total, nor as a block in
// use: freeing it again is refused. It serves a request again only when the ceiling leaves room.
TEST(ThreadCache, AKeptLargeBlockCountsAsGivenBackUntilItServesAgain) {
  EXPECT_EXIT(
      {
        static int foreign = 0;
        MemSetErrorHook([](const MemErrorInfo* info) {
          foreign += info->code == MEMERR_FOREIGN_POINTER;
          return 0;
        });
        MemDropDefaultArena();
        MemArena* a = MemDefaultArena();
        void* p = MemAlloc(40000);
        int64_t held = MemArenaCommitted(a);
        MemFree(p);
        if (MemArenaCommitted(a) != held - 40960) _exit(1);
        MemFree(p);
        if (foreign != 1 || MemArenaCommitted(a) != held - 40960) _exit(8);
        if (MemAlloc(40000) != p || MemArenaCommitted(a) != held) _exit(2);
        MemFree(p);
        std::thread([p] { MemFree(p); }).join();  // the thread's heap counts from here on
        if (foreign != 2) _exit(9);
        if (MemAlloc(40000) != p) _exit(10);
        MemFree(p);
        held = MemArenaCommitted(a) + 40960;
        if (MemArenaSetLimit(a, uint64_t(held) - 1) == MEM_REFUSED) _exit(3);
        if (MemAlloc(40000) != nullptr) _exit(4);
        if (MemArenaSetLimit(a, uint64_t(held)) == MEM_REFUSED) _exit(5);
        void* q = MemAlloc(40000);
        if (!q || MemArenaCommitted(a) != held) _exit(6);
        MemFree(q);
        _exit(MemArenaVerify(a) == 1 && MemArenaBlockCount(a) == 0 ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), "");
}

// A request takes the kept large block nearest its size that can take its size in place, and
// then commits exactly what a new block of the request would.
TEST(ThreadCache, AKeptLargeBlockServesTheNearestRequestItsReservationHolds) {
  struct Kept {
    size_t bytes;
    size_t resized;  // 0: as allocated
  };
  struct Case {
    std::vector<Kept> kept;
    size_t request;
    int served;  // the kept block that serves it, -1 for none
  };
  const Case cases[] = {
      {{{40000, 0}}, 30000, 0},              // shrinks
      {{{40000, 0}}, 60000, 0},              // grows within its one 64 KB unit
      {{{40000, 0}}, 70000, -1},             // one unit holds no more
      {{{65472, 0}}, 30000, 0},              // its one unit filled: shrinks
      {{{100000, 0}}, 20000, 0},             // two units serve a small one
      {{{20000, 0}, {60000, 0}}, 56000, 1},  // the nearer one
      {{{20000, 0}, {60000, 0}}, 24000, 0},
      {{{100000, 65472}}, 60000, 0},         // two units, the first one filled: shrinks
      {{{100000, 65472}}, 70000, -1},        // but grows no further in place
  };
  MemArena* arena = MemDefaultArena();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // A thread of its own starts with nothing kept.
    std::thread([&] {
      std::vector<uint8_t*> kept;
      for (const Kept& k : c.kept) {
        auto* p = static_cast<uint8_t*>(MemAlloc(k.bytes));
        if (k.resized) {
          ASSERT_EQ(MemRealloc(p, k.resized), p);
        }
        kept.push_back(p);
      }
      for (uint8_t* p : kept) MemFree(p);
      auto* q = static_cast<uint8_t*>(MemAlloc(c.request));
      ASSERT_NE(q, nullptr);
      const auto at = std::find(kept.begin(), kept.end(), q);
      EXPECT_EQ(at == kept.end() ? -1 : int(at - kept.begin()), c.served);
      const int64_t usable = int64_t(MemRoundUp(c.request + 64, 4096) - 64);
      EXPECT_EQ(MemArenaUsable(q), usable);
      memset(q, 0x5A, size_t(usable));
      MemFree(q);
    }).join();
  }
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

TEST(ThreadCache, BlocksGoBackWhenTheirThreadEndsWhoeverFreedThem) {
  MemArena* arena = MemDefaultArena();
  std::vector<void*> handed(500);
  const int64_t before = MemArenaBlockCount(arena);
  std::thread producer([&] {
    FreeAll(AllocMany(1000, 20));  // churn that leaves small and variable blocks in its cache
    for (size_t i = 0; i < handed.size(); i++) handed[i] = MemAlloc(50 + i * 2);
  });
  producer.join();
  EXPECT_EQ(MemArenaBlockCount(arena), before + 500);
  std::thread consumer([&] { FreeAll(handed); });
  consumer.join();
  EXPECT_EQ(MemArenaBlockCount(arena), before);
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

TEST(ThreadCache, BlocksCachedBeforeTheDefaultArenaIsDroppedAreNeverHandedOut) {
  EXPECT_EXIT(
      {
        FreeAll(AllocMany(50, 30));
        MemDropDefaultArena();
        void* p = MemAlloc(30);
        MemArena* arena = MemDefaultArena();
        if (MemArenaVerifyPtr(arena, p) != 1 || MemArenaBlockCount(arena) != 1) _exit(1);
        MemFree(p);
        _exit(MemArenaVerify(arena) == 1 && MemArenaBlockCount(arena) == 0 ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
