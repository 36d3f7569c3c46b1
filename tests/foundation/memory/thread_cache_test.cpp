#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "foundation/memory/mem_thread_cache.h"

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

TEST(ThreadCache, AFreedBlockServesTheThreadsNextRequestAndCountsAsFree) {
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  for (size_t bytes : {1, 40, 128, 250}) {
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

TEST(ThreadCache, AThreadKeepsABoundedNumberOfBlocksOfAClass) {
  MemArena* arena = MemDefaultArena();
  std::vector<void*> blocks(200);
  const int64_t before = MemArenaBlockCount(arena);
  for (void*& p : blocks) p = MemAlloc(100);
  for (void* p : blocks) MemFree(p);
  const int kept = t_memCache.counts[100 / MEM_SMALL_STEP];
  EXPECT_GE(kept, 1);
  EXPECT_LE(kept, MEM_CACHE_DEPTH);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
}

TEST(ThreadCache, BlocksGoBackWhenTheirThreadEndsWhoeverFreedThem) {
  MemArena* arena = MemDefaultArena();
  std::vector<void*> handed(500);
  const int64_t before = MemArenaBlockCount(arena);
  std::thread producer([&] {
    FreeAll(AllocMany(1000, 20));  // churn that leaves blocks in this thread's cache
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
