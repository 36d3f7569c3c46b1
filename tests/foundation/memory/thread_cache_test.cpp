#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "foundation/memory/mem_thread_cache.h"

namespace {

std::vector<void*> AllocMany(int count, size_t bytes) {
  std::vector<void*> blocks;
  for (int i = 0; i < count; i++) blocks.push_back(MemAlloc(bytes + size_t(i % 7) * 16));
  return blocks;
}

void FreeAll(const std::vector<void*>& blocks) {
  for (void* p : blocks) MemFree(p);
}

TEST(ThreadCache, AFreedSmallBlockServesTheThreadsNextRequestAndReadsAsFree) {
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  auto* p = static_cast<uint8_t*>(MemAlloc(40));
  memset(p, 0xAB, 40);
  MemFree(p);
  EXPECT_EQ(MemAlloc(40), p);  // kept by this thread, last in first out
  MemFree(p);
  auto* q = static_cast<uint8_t*>(MemCalloc(1, 40));
  EXPECT_EQ(q, p);
  for (int i = 0; i < 47; i++) EXPECT_EQ(q[i], 0) << i;  // the whole usable size is cleared
  MemFree(q);
  // Inspection first gives this thread's blocks back, so they read as free.
  EXPECT_EQ(MemArenaVerifyPtr(arena, q), -1);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
  EXPECT_EQ(MemArenaVerify(arena), 1);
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
    for (void*& p : handed) p = MemAlloc(50);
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
