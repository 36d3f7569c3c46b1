#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "foundation/memory/memory.h"

namespace {

// Each thread keeps up to 256 blocks of mixed sizes (mostly small, some variable, a few large)
// filled with a byte of its own, and checks that byte before every resize and free.
void Churn(MemArena* arena, unsigned seed, int ops, int* failures) {
  struct Slot {
    uint8_t* p = nullptr;
    size_t n = 0;
  };
  std::vector<Slot> slots(256);
  std::mt19937 rng(seed);
  const uint8_t mark = uint8_t(seed);
  auto size = [&] {
    unsigned r = rng() % 100;
    if (r < 70) return size_t(1 + rng() % 254);
    if (r < 97) return size_t(255 + rng() % 3842);
    return size_t(4097 + rng() % 60000);
  };
  auto intact = [&](const Slot& s) {
    size_t edge = s.n < 16 ? s.n : 16;
    return s.p[0] == mark && s.p[edge - 1] == mark && s.p[s.n - 1] == mark;
  };
  for (int i = 0; i < ops; i++) {
    Slot& s = slots[rng() % slots.size()];
    if (s.p && !intact(s)) ++*failures;
    unsigned what = rng() % 3;
    if (!s.p) {
      s.n = size();
      s.p = static_cast<uint8_t*>(MemArenaAlloc(arena, s.n, 0));
    } else if (what == 0) {
      size_t n = size();
      auto* q = static_cast<uint8_t*>(MemArenaResize(s.p, n, 0));
      if (!q) {
        ++*failures;
        continue;
      }
      s.p = q;
      s.n = n;
    } else {
      MemArenaRelease(s.p);
      s.p = nullptr;
      continue;
    }
    if (!s.p) {
      ++*failures;
      continue;
    }
    memset(s.p, mark, s.n < 16 ? s.n : 16);
    s.p[s.n - 1] = mark;
  }
  for (Slot& s : slots) {
    if (s.p && !intact(s)) ++*failures;
    if (s.p) MemArenaRelease(s.p);
  }
}

void EightThreads(MemArena* arena) {
  const int threads = 8;
  const int ops = 1000000;
  std::vector<int> failures(threads, 0);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; t++) {
    pool.emplace_back(Churn, arena, 1234u + t, ops, &failures[t]);
  }
  for (auto& t : pool) t.join();
  for (int t = 0; t < threads; t++) EXPECT_EQ(failures[t], 0) << t;
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

TEST(MemStress, EightThreadsLeaveASoundEmptyArena) {
  MemArena* arena = MemArenaCreate(ARENA_LOCKED);
  EightThreads(arena);
  EXPECT_EQ(MemArenaBlockCount(arena), 0);
  MemArenaTrim(arena);
  MemArenaDestroy(arena);
}

// On the default arena small blocks pass through the threads' own caches, which every thread
// gives back as it ends.
TEST(MemStress, EightThreadsLeaveTheDefaultArenaAsTheyFoundIt) {
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  EightThreads(arena);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
}

}  // namespace
