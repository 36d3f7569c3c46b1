#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/memory/mem_lock.h"
#include "foundation/memory/memory.h"

namespace {

// A block's size from its number: mostly small, some variable, a few large.
size_t SizeOf(uint64_t n) {
  uint64_t r = (n * 2654435761u) >> 7;
  switch (r % 16) {
    case 0:
    case 1:
    case 2:
      return 255 + r % 3000;
    case 3:
      return (r & 0x3F) == 0 ? 20000 + r % 30000 : 300 + r % 700;
    default:
      return 1 + r % 254;
  }
}

// A block's byte i from its number: the number's own bytes first, then a mark derived from it.
uint8_t ByteOf(uint64_t n, size_t i) {
  return i < sizeof n ? uint8_t(n >> (8 * i)) : uint8_t(n * 151 + 7);
}
void Fill(uint8_t* p, uint64_t n, size_t bytes) {
  for (size_t i = 0; i < bytes && i < sizeof n; i++) p[i] = ByteOf(n, i);
  if (bytes > sizeof n) memset(p + sizeof n, ByteOf(n, sizeof n), bytes - sizeof n);
}
// Reads the first 16 bytes of a block, then every 29th and the last one.
bool Intact(const uint8_t* p, uint64_t n, size_t bytes) {
  for (size_t i = 0; i < bytes; i += i < 16 ? 1 : 29) {
    if (p[i] != ByteOf(n, i)) return false;
  }
  return p[bytes - 1] == ByteOf(n, bytes - 1);
}

struct Block {
  uint8_t* p;
  uint64_t n;
  size_t bytes;
};

// Batches of blocks handed from the threads that allocate to the threads that free, at most
// 64 waiting. A wait gives up after ten seconds, so that a fault fails the test rather than
// hanging it.
class Handover {
 public:
  void Put(std::vector<Block> batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!room_.wait_for(lock, std::chrono::seconds(10), [&] { return batches_.size() < 64; })) {
      timedOut_ = true;
    }
    batches_.push_back(std::move(batch));
    ready_.notify_one();
  }
  // False when every producer is done and nothing is left, or after the time-out.
  bool Take(std::vector<Block>* batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.wait_for(lock, std::chrono::seconds(10),
                         [&] { return !batches_.empty() || producing_ == 0; })) {
      timedOut_ = true;
      return false;
    }
    if (batches_.empty()) return false;
    *batch = std::move(batches_.front());
    batches_.pop_front();
    room_.notify_one();
    return true;
  }
  void Producers(int n) { producing_ = n; }
  void ProducerDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    producing_--;
    ready_.notify_all();
  }
  bool timedOut() const { return timedOut_; }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<std::vector<Block>> batches_;
  int producing_ = 0;
  bool timedOut_ = false;
};

// `producers` threads allocate `total` blocks between them and hand them over in batches;
// `consumers` threads check each block, resize one in eight (checking what it kept) and free
// it. Answers the number of blocks that failed a check.
int64_t HandOver(int producers, int consumers, uint64_t total) {
  constexpr size_t BATCH = 256;
  Handover queue;
  queue.Producers(producers);
  std::atomic<int64_t> bad{0};
  std::atomic<uint64_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < producers; t++) {
    threads.emplace_back([&] {
      for (;;) {
        uint64_t first = next.fetch_add(BATCH);
        if (first >= total) break;
        std::vector<Block> batch;
        for (uint64_t n = first; n < first + BATCH && n < total; n++) {
          size_t bytes = SizeOf(n);
          auto* p = static_cast<uint8_t*>(MemAlloc(bytes));
          if (!p) {
            bad++;
            continue;
          }
          Fill(p, n, bytes);
          batch.push_back({p, n, bytes});
        }
        queue.Put(std::move(batch));
      }
      queue.ProducerDone();
    });
  }
  for (int t = 0; t < consumers; t++) {
    threads.emplace_back([&] {
      std::vector<Block> batch;
      while (queue.Take(&batch)) {
        for (Block& b : batch) {
          if (!Intact(b.p, b.n, b.bytes)) bad++;
          if (b.n % 8 == 0) {
            size_t bytes = SizeOf(b.n + 1);
            auto* q = static_cast<uint8_t*>(MemRealloc(b.p, bytes));
            if (!q || !Intact(q, b.n, bytes < b.bytes ? bytes : b.bytes)) bad++;
            if (q) b.p = q;
          }
          MemFree(b.p);
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(queue.timedOut());
  return bad.load();
}

TEST(MemHeaps, BlocksAllocatedByOneThreadAndFreedByThreeLeaveASoundArena) {
  MemArena* arena = MemDefaultArena();
  const int64_t before = MemArenaBlockCount(arena);
  EXPECT_EQ(HandOver(1, 3, 5000000), 0);
  EXPECT_EQ(HandOver(3, 1, 5000000), 0);
  EXPECT_EQ(MemArenaVerify(arena), 1);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
}

// Blocks that another thread frees while their owner lives serve the owner's next requests of
// their size: small ones come back themselves, variable ones as room in the pages they left,
// so that the owner takes no new memory for them.
TEST(MemHeaps, BlocksAnotherThreadFreesServeTheirOwnersNextRequests) {
  constexpr size_t COUNT = 2000;
  constexpr int64_t PAGE = 65536;
  struct Case {
    size_t bytes;
    bool small;
  };
  const Case cases[] = {{40, true}, {200, true}, {1000, false}, {3000, false}};
  MemArena* arena = MemDefaultArena();
  std::thread owner([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.bytes);
      std::vector<Block> blocks;
      std::set<void*> freed;
      for (uint64_t n = 0; n < COUNT; n++) {
        auto* p = static_cast<uint8_t*>(MemAlloc(c.bytes));
        ASSERT_NE(p, nullptr);
        Fill(p, n, c.bytes);
        blocks.push_back({p, n, c.bytes});
        freed.insert(p);
      }
      int bad = 0;
      std::thread freer([&] {
        for (const Block& b : blocks) {
          if (!Intact(b.p, b.n, b.bytes)) bad++;
          MemFree(b.p);
        }
      });
      freer.join();
      EXPECT_EQ(bad, 0);

      std::vector<void*> again;
      again.reserve(2 * COUNT);
      const int64_t committed = MemArenaCommitted(arena);
      size_t back = 0;
      // Blocks of the size that the owner's cache still keeps come first.
      const size_t limit = c.small ? 2 * COUNT : COUNT;
      for (size_t i = 0; i < limit && back < COUNT; i++) {
        void* p = MemAlloc(c.bytes);
        back += freed.count(p);
        again.push_back(p);
      }
      EXPECT_LE(MemArenaCommitted(arena) - committed, PAGE);
      if (c.small) {
        EXPECT_EQ(back, COUNT);
      }
      for (void* p : again) MemFree(p);
    }
  });
  owner.join();
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

// Large blocks that another thread frees go back to their owner's heap at once, and serve its
// next requests of their reservations; so do those the owner frees itself, through its cache.
TEST(MemHeaps, LargeBlocksAnotherThreadFreesServeTheirOwnersNextRequests) {
  EXPECT_EXIT(
      {
        MemDropDefaultArena();  // heaps with nothing kept yet
        MemArena* arena = MemDefaultArena();
        constexpr uint64_t COUNT = 40;  // of one and of two 64 KB units
        auto bytesOf = [](uint64_t n) { return size_t(17000 + 2600 * n); };
        int failed = 0;
        std::thread owner([&] {
          std::vector<uint8_t*> blocks;
          std::set<uint8_t*> mine;
          auto allocAll = [&](uint64_t mark) {
            blocks.clear();
            for (uint64_t n = COUNT; n-- > 0;) {
              auto* p = static_cast<uint8_t*>(MemAlloc(bytesOf(n)));
              if (!p) return false;
              Fill(p, mark + n, bytesOf(n));
              blocks.push_back(p);
            }
            return true;
          };
          auto intactAll = [&](uint64_t mark) {
            for (uint64_t i = 0; i < COUNT; i++) {
              uint64_t n = COUNT - 1 - i;
              if (!Intact(blocks[i], mark + n, bytesOf(n))) return false;
            }
            return true;
          };
          auto allBack = [&] {
            for (uint8_t* p : blocks) {
              if (!mine.count(p)) return false;
            }
            return std::set<uint8_t*>(blocks.begin(), blocks.end()).size() == COUNT;
          };
          if (!allocAll(0)) {
            failed = 1;
            return;
          }
          mine.insert(blocks.begin(), blocks.end());
          bool sound = true;
          std::thread([&] {
            sound = intactAll(0);
            for (uint8_t* p : blocks) MemFree(p);
          }).join();
          if (!sound) {
            failed = 2;
          } else if (!allocAll(100) || !intactAll(100)) {
            failed = 3;
          } else if (!allBack()) {
            failed = 4;
          }
          if (failed) return;
          for (uint8_t* p : blocks) MemFree(p);
          if (!allocAll(200) || !intactAll(200)) {
            failed = 5;
          } else if (!allBack()) {
            failed = 6;
          }
          for (uint8_t* p : blocks) MemFree(p);
        });
        owner.join();
        if (failed) _exit(failed);
        _exit(MemArenaVerify(arena) == 1 && MemArenaBlockCount(arena) == 0 ? 0 : 7);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MemHeaps, AnEndedThreadsBlocksFreedByOthersLeaveASoundArena) {
  MemArena* arena = MemDefaultArena();
  std::vector<Block> blocks;
  blocks.reserve(30000);
  std::vector<std::thread> freers;
  freers.reserve(3);
  const int64_t before = MemArenaBlockCount(arena);
  std::thread owner([&] {
    for (uint64_t n = 0; n < 30000; n++) {
      size_t bytes = SizeOf(n);
      auto* p = static_cast<uint8_t*>(MemAlloc(bytes));
      Fill(p, n, bytes);
      blocks.push_back({p, n, bytes});
    }
    // Churn that leaves empty pages and cached blocks behind as the thread ends.
    for (uint64_t n = 0; n < 2000; n++) MemFree(MemAlloc(SizeOf(n)));
  });
  owner.join();
  EXPECT_EQ(MemArenaBlockCount(arena), before + 30000);
  EXPECT_EQ(MemArenaVerify(arena), 1);

  std::atomic<int> bad{0};
  for (int t = 0; t < 3; t++) {
    freers.emplace_back([&, t] {
      for (size_t i = t; i < blocks.size(); i += 3) {
        if (!Intact(blocks[i].p, blocks[i].n, blocks[i].bytes)) bad++;
        MemFree(blocks[i].p);
      }
    });
  }
  for (auto& t : freers) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(MemArenaVerify(arena), 1);
  EXPECT_EQ(MemArenaBlockCount(arena), before);

  // A new thread takes the ended one's heap and works on.
  std::thread next([&] {
    std::vector<void*> mine;
    for (uint64_t n = 0; n < 5000; n++) mine.push_back(MemAlloc(SizeOf(n)));
    if (MemArenaVerify(arena) != 1) bad++;
    for (void* p : mine) MemFree(p);
  });
  next.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_EQ(MemArenaBlockCount(arena), before);
}

TEST(MemHeaps, InspectionTakesBackBlocksOtherThreadsFreedIntoALiveHeap) {
  MemArena* arena = MemDefaultArena();
  std::vector<void*> blocks;
  blocks.reserve(300);
  std::mutex mutex;
  std::condition_variable cv;
  bool ready = false, freed = false;
  std::thread owner([&] {
    for (size_t i = 0; i < 300; i++) blocks.push_back(MemAlloc(SizeOf(i)));
    std::unique_lock<std::mutex> lock(mutex);
    ready = true;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(10), [&] { return freed; });  // stays alive
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return ready; }));
  }
  // The owner's count of blocks in use includes the blocks its cache keeps.
  const int64_t made = MemArenaBlockCount(arena);
  for (void* p : blocks) MemFree(p);
  EXPECT_EQ(MemArenaVerifyPtr(arena, blocks[2]), -1);  // a small block, now on its class list
  EXPECT_EQ(MemArenaBlockCount(arena), made - 300);
  EXPECT_EQ(MemArenaVerify(arena), 1);
  {
    std::lock_guard<std::mutex> lock(mutex);
    freed = true;
  }
  cv.notify_all();
  owner.join();
}

TEST(MemHeaps, InspectionOfABusyArenaFindsItSound) {
  MemArena* arena = MemDefaultArena();
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::atomic<int64_t> ops{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++) {
    threads.emplace_back([&, t] {
      std::vector<Block> live(64, Block{nullptr, 0, 0});
      for (uint64_t n = uint64_t(t) << 40; !stop.load(); n++) {
        Block& b = live[n % live.size()];
        if (b.p) {
          if (!Intact(b.p, b.n, b.bytes)) bad++;
          MemFree(b.p);
        }
        b = {static_cast<uint8_t*>(MemAlloc(SizeOf(n))), n, SizeOf(n)};
        Fill(b.p, n, b.bytes);
        ops++;
      }
      for (Block& b : live) MemFree(b.p);
    });
  }
  // Inspect only once every thread is at work, for at most ten seconds.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ops.load() < 4000 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  for (int i = 0; i < 25; i++) {
    if (MemArenaVerify(arena) != 1 || MemHeapCheck() != MEMHEAP_OK || MemArenaBlockCount(arena) < 0) {
      bad++;
    }
  }
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
}

// The error hook of the ceiling test: counts reports, and those of another code.
std::atomic<int> g_reports{0};
std::atomic<int> g_otherCodes{0};
int CountingHook(const MemErrorInfo* info) {
  g_reports++;
  if (info->code != MEMERR_OVER_LIMIT) g_otherCodes++;
  return 0;
}

TEST(MemHeaps, EightThreadsNeverPassTheCeiling) {
  MemArena* arena = MemDefaultArena();
  MemErrorHook old = MemSetErrorHook(CountingHook);
  g_reports = 0;
  g_otherCodes = 0;
  std::atomic<uint64_t> ceiling{0};
  std::atomic<uint64_t> inUse{0};
  std::atomic<int> refusals{0};
  std::atomic<int> passed{0};
  std::atomic<bool> go{false};
  std::atomic<bool> abandoned{false};
  // The threads and their lists are made before the ceiling is set: nothing but the blocks
  // counted here may need memory while it holds.
  std::vector<std::vector<void*>> lists(8);
  for (auto& list : lists) list.reserve(100000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++) {
    threads.emplace_back([&, t] {
      while (!go.load()) {
        if (abandoned.load()) return;
        std::this_thread::yield();
      }
      std::vector<void*>& mine = lists[t];
      int refused = 0;
      for (uint64_t n = uint64_t(t) << 32; refused < 50 && mine.size() < mine.capacity(); n++) {
        void* p = MemAlloc(SizeOf(n) * 4);
        if (!p) {
          refused++;
          continue;
        }
        uint64_t sum = inUse += MemSize(p);
        if (sum > ceiling || uint64_t(MemArenaCommitted(arena)) > ceiling) passed++;
        mine.push_back(p);
      }
      refusals += refused;
    });
  }
  ceiling = uint64_t(MemArenaCommitted(arena)) + (8u << 20);
  bool set = MemArenaSetLimit(arena, ceiling) != MEM_REFUSED;
  abandoned = !set;
  go = set;
  for (auto& t : threads) t.join();
  MemArenaSetLimit(arena, MEM_REFUSED);
  MemSetErrorHook(old);
  ASSERT_TRUE(set);
  for (auto& list : lists) {
    for (void* p : list) MemFree(p);
  }
  EXPECT_EQ(passed.load(), 0);
  EXPECT_EQ(refusals.load(), 8 * 50);
  EXPECT_GE(g_reports.load(), 8 * 50);
  EXPECT_EQ(g_otherCodes.load(), 0);
  EXPECT_EQ(MemArenaVerify(arena), 1);
}

TEST(MemHeaps, AThreadsPagesCountInTheDefaultArenaBeforeAndAfterACeilingIsSet) {
  MemArena* arena = MemDefaultArena();
  std::mutex mutex;
  std::condition_variable cv;
  int step = 0;  // 1 block made, 2 go on, 3 block freed, 4 done
  auto await = [&](std::unique_lock<std::mutex>& lock, int s) {
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return step >= s; });
  };
  auto reach = [&](int s) {
    std::lock_guard<std::mutex> lock(mutex);
    step = s;
    cv.notify_all();
  };
  std::thread owner([&] {
    void* p = MemAlloc(100000);  // a region of its own: 102400 committed bytes
    reach(1);
    {
      std::unique_lock<std::mutex> lock(mutex);
      await(lock, 2);
    }
    MemFree(p);
    reach(3);
    std::unique_lock<std::mutex> lock(mutex);
    await(lock, 4);  // stays alive
  });
  int64_t held, freed;
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(await(lock, 1));
  }
  held = MemArenaCommitted(arena);
  // The thread's pages count against a ceiling: one below the total is refused.
  EXPECT_EQ(MemArenaSetLimit(arena, uint64_t(held) - 1), MEM_REFUSED);
  EXPECT_EQ(MemArenaSetLimit(arena, uint64_t(held) + (1u << 20)), MEM_NO_LIMIT);
  EXPECT_EQ(MemArenaCommitted(arena), held);
  reach(2);
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(await(lock, 3));
  }
  freed = MemArenaCommitted(arena);
  reach(4);
  owner.join();
  MemArenaSetLimit(arena, MEM_REFUSED);
  EXPECT_EQ(held - freed, 102400);
}

// The heap lock's resident and guests each count under it; a plain counter loses nothing only
// when no two of them ever hold it together.
TEST(MemHeapLock, TheResidentAndItsGuestsNeverHoldItTogether) {
  MemHeapLock lock{};
  lock.forced = MemHeapLockForcedBarrier();
  volatile uint64_t count = 0;
  // A read and a later write, so that two holders at once lose a count.
  auto bump = [&count] {
    uint64_t v = count;
    for (int k = 0; k < 16; k++) std::atomic_signal_fence(std::memory_order_seq_cst);
    count = v + 1;
  };
  // One turn of a holder: now and then it enters again, as a holder may.
  auto turn = [&](uint64_t i) {
    lock.Enter();
    if (i % 16 == 0) lock.Enter();
    bump();
    if (i % 16 == 0) lock.Leave();
    lock.Leave();
  };
  std::atomic<bool> resident{false};
  std::atomic<int> guestsDone{0};
  uint64_t residentTurns = 0;
  constexpr int GUEST_TURNS = 20000;
  // The resident keeps taking the lock for as long as the guests do.
  std::thread owner([&] {
    lock.resident.store(SyncThreadSelf());
    resident = true;
    for (uint64_t i = 0; guestsDone.load(std::memory_order_relaxed) < 3; i++) {
      turn(i);
      residentTurns++;
    }
  });
  while (!resident.load()) std::this_thread::yield();
  std::vector<std::thread> guests;
  for (int t = 0; t < 3; t++) {
    guests.emplace_back([&] {
      for (int i = 0; i < GUEST_TURNS; i++) turn(uint64_t(i));
      guestsDone++;
    });
  }
  for (auto& g : guests) g.join();
  owner.join();
  EXPECT_EQ(count, residentTurns + 3 * GUEST_TURNS);
  EXPECT_EQ(lock.guest.load(), 0u);
  EXPECT_EQ(lock.residentIn.load(), 0u);
}

}  // namespace
