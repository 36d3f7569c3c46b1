#include <gtest/gtest.h>

#include <atomic>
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

// Six threads share 64 slots of mostly large blocks: each takes a slot's block, checks it, and
// frees it, resizes it (checking what it kept) or puts it back, so that blocks are freed and
// resized by threads other than their owners. A block carries its size, then at every 4 KB and
// at its end a stamp of its address and size: two blocks that overlapped would find each
// other's.
TEST(MemStress, ThreadsFreeingEachOthersLargeBlocksLeaveTheDefaultArenaAsTheyFoundIt) {
  constexpr int SLOTS = 64;
  constexpr size_t STEP = 4096;
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  std::atomic<uint8_t*> slots[SLOTS] = {};
  std::atomic<int> failures{0};
  auto stamp = [](const uint8_t* p, size_t n) { return uint64_t(uintptr_t(p)) * 31 + n; };
  auto mark = [&](uint8_t* p, size_t n) {
    memcpy(p, &n, sizeof n);
    const uint64_t v = stamp(p, n);
    for (size_t at = sizeof n; at + 2 * sizeof v <= n; at += STEP) memcpy(p + at, &v, sizeof v);
    memcpy(p + n - sizeof v, &v, sizeof v);
  };
  // The block's size when every stamp is in place, else 0.
  auto check = [&](const uint8_t* p) {
    size_t n;
    memcpy(&n, p, sizeof n);
    if (n < 2 * sizeof n || size_t(MemArenaUsable(p)) < n) return size_t(0);
    const uint64_t v = stamp(p, n);
    uint64_t w;
    for (size_t at = sizeof n; at + 2 * sizeof v <= n; at += STEP) {
      memcpy(&w, p + at, sizeof w);
      if (w != v) return size_t(0);
    }
    memcpy(&w, p + n - sizeof w, sizeof w);
    return w == v ? n : 0;
  };
  std::thread pool[6];
  for (unsigned t = 0; t < 6; t++) {
    pool[t] = std::thread([&, t] {
      std::mt19937 rng(77 + t);
      // Blocks of one and of two 64 KB units, some smaller ones between them.
      auto size = [&] { return rng() % 4 ? 16384 + rng() % 114688 : 16 + rng() % 16000; };
      for (int i = 0; i < 20000; i++) {
        uint8_t* p = slots[rng() % SLOTS].exchange(nullptr);
        if (p) {
          const size_t had = check(p);
          if (!had) failures++;
          unsigned what = rng() % 3;
          if (what == 0) {
            MemFree(p);
            continue;
          }
          if (what == 1) {
            size_t n = size();
            auto* q = static_cast<uint8_t*>(MemRealloc(p, n));
            if (!q) {
              failures++;
              continue;
            }
            // What the block held up to the smaller size moved with it: its size first.
            size_t kept;
            memcpy(&kept, q, sizeof kept);
            if (kept != had) failures++;
            p = q;
            mark(p, n);
          }
        } else {
          size_t n = size();
          p = static_cast<uint8_t*>(MemAlloc(n));
          if (!p) {
            failures++;
            continue;
          }
          mark(p, n);
        }
        // Back into a slot that is empty; a full one frees the block.
        uint8_t* none = nullptr;
        if (!slots[rng() % SLOTS].compare_exchange_strong(none, p)) MemFree(p);
      }
    });
  }
  for (auto& t : pool) t.join();
  for (auto& slot : slots) {
    if (uint8_t* p = slot.exchange(nullptr)) {
      if (!check(p)) failures++;
      MemFree(p);
    }
  }
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

}  // namespace
