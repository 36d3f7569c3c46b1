#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/memory/mem_lock.h"
#include "foundation/memory/mem_os.h"

namespace {

// Enters and leaves `times` times; inside, a counter is read and written back one higher a
// little later, so that two threads inside at once lose a count.
void Cycle(MemLock& lock, int times, volatile long* counter = nullptr) {
  for (int i = 0; i < times; i++) {
    lock.Enter();
    if (counter) {
      long seen = *counter;
      for (int j = 0; j < 20; j++) *counter = seen;
      *counter = seen + 1;
    }
    lock.Leave();
  }
}

TEST(MemLockBias, AThreadAloneGetsTheBiasAndAnotherTakesItAway) {
  if (!MemOsProcessBarrierReady()) GTEST_SKIP() << "no process-wide barrier";
  MemLock lock{};
  lock.Init();
  Cycle(lock, 10000);
  ASSERT_EQ(lock.bias.load(), SyncThreadSelf());
  lock.Enter();
  lock.Enter();
  std::atomic<bool> entered{false};
  std::thread other([&] {
    lock.Enter();
    entered = true;
    lock.Leave();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(entered);
  lock.Leave();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(entered);  // still held once
  lock.Leave();
  other.join();
  EXPECT_TRUE(entered);
  EXPECT_EQ(lock.bias.load(), 0u);
  Cycle(lock, 1);
  lock.Delete();
}

// In each round one thread has the lock to itself long enough to get the bias; then every
// thread enters at once, and the first other one takes the bias away.
TEST(MemLockBias, EntriesStayExclusiveWhileTheBiasMoves) {
  constexpr int THREADS = 4, ROUNDS = 8, ALONE = 6000, TOGETHER = 2000;
  MemLock lock{};
  lock.Init();
  volatile long counter = 0;
  std::atomic<int> biasedRounds{0};
  std::barrier sync(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; t++)
    threads.emplace_back([&, t] {
      for (int round = 0; round < ROUNDS; round++) {
        if (round % THREADS == t) {
          Cycle(lock, ALONE, &counter);
          if (lock.bias.load() == SyncThreadSelf()) biasedRounds++;
        }
        sync.arrive_and_wait();
        Cycle(lock, TOGETHER, &counter);
        sync.arrive_and_wait();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, long(ROUNDS) * (ALONE + THREADS * TOGETHER));
  if (MemOsProcessBarrierReady()) {
    EXPECT_EQ(biasedRounds.load(), ROUNDS);
  }
  lock.Delete();
}

}  // namespace
