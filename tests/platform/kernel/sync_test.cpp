/*
 * Checks events, semaphores, critical sections and interlocked counters, mostly by letting several
 * threads, and once a forked process, compete for one object. Waits that should succeed get a long
 * time-out, so a slow machine does not fail them, while waits that should fail get a short one or
 * zero. Results cross threads in atomics, or are read after a join or a signal that orders them.
 * Many successful waits also change the object, so the order of the checks matters.
 */
#include "platform/kernel/sync.h"

#include <gtest/gtest.h>
#include <semaphore.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"

namespace {

TEST(Events, CrossThreadWaitsWithTimeOuts) {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(ready, 0u);
  // 99 is neither of the results expected below, so a wait that never stored its answer shows up.
  std::atomic<DWORD> early{99}, late{99};
  std::thread waiter([&] {
    early = WaitForSingleObject(go, 20);  // nobody signals within the time-out
    SetEvent(ready);
    late = WaitForSingleObject(go, 10000);
  });
  EXPECT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  // `early` was stored before `ready` was set, so it is final here, while `go` is still
  // unsignalled.
  EXPECT_EQ(early.load(), WAIT_TIMEOUT);
  SetEvent(go);
  waiter.join();
  EXPECT_EQ(late.load(), WAIT_OBJECT_0);
  // A manual-reset event stays signalled until reset.
  EXPECT_EQ(WaitForSingleObject(go, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(go));
  EXPECT_EQ(WaitForSingleObject(go, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(ready));
  EXPECT_TRUE(CloseHandle(go));
  // The handle is closed by now, so both calls must fail rather than act on the old event.
  EXPECT_FALSE(SetEvent(go));
  EXPECT_EQ(WaitForSingleObject(go, 0), WAIT_FAILED);
}

// Two threads wait on one event, which is set once: an auto-reset event lets one through, a
// manual-reset one both. A second waiter let through wrongly passes at once, so it is looked
// for only briefly; setting the event again then frees a waiter the auto-reset event held.
int PassedAfterOneSet(BOOL manualReset) {
  HANDLE event = CreateEventA(nullptr, manualReset, FALSE, nullptr);
  HANDLE started = CreateSemaphoreA(nullptr, 0, 2, nullptr);
  HANDLE through = CreateSemaphoreA(nullptr, 0, 2, nullptr);
  std::atomic<int> passed{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 2; i++)
    waiters.emplace_back([&] {
      ReleaseSemaphore(started, 1, nullptr);
      if (WaitForSingleObject(event, 10000) != WAIT_OBJECT_0) return;
      passed++;
      ReleaseSemaphore(through, 1, nullptr);
    });
  // Both threads are running now, though one may not have reached its wait yet. That does no harm:
  // a set event stays signalled until a wait takes it or it is reset.
  for (int i = 0; i < 2; i++) WaitForSingleObject(started, INFINITE);
  SetEvent(event);
  WaitForSingleObject(through, 10000);
  // With manual reset the second thread must come through, so it gets the full time. With auto
  // reset this wait is expected to run out, and costs 100 ms.
  WaitForSingleObject(through, manualReset ? 10000 : 100);
  // The count is taken before the second SetEvent, which lets the held waiter raise it to 2.
  int result = passed;
  SetEvent(event);
  for (auto& t : waiters) t.join();
  CloseHandle(event);
  CloseHandle(started);
  CloseHandle(through);
  return result;
}

TEST(Events, AutoResetReleasesOneWaiterManualResetAll) {
  EXPECT_EQ(PassedAfterOneSet(FALSE), 1);
  EXPECT_EQ(PassedAfterOneSet(TRUE), 2);
}

TEST(Waits, AnyGivesTheFirstSignalledAndAllTakesAllOrNothing) {
  HANDLE events[3];
  for (HANDLE& e : events) e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // Event 2 is set before event 1, yet index 1 is answered first: the lowest signalled index wins,
  // not the earliest set. Each wait resets only the event it reports, so the answers run 1, 2,
  // then time-out.
  SetEvent(events[2]);
  SetEvent(events[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);

  HANDLE semaphore = CreateSemaphoreA(nullptr, 0, 5, nullptr);
  HANDLE pair[2] = {events[0], semaphore};
  SetEvent(events[0]);
  // The event is set but the semaphore's count is 0, so waiting for both runs out.
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 10), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);  // the event was not taken
  SetEvent(events[0]);
  std::thread later([&] { ReleaseSemaphore(semaphore, 1, nullptr); });
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 10000), WAIT_OBJECT_0);
  later.join();
  // The wait for both took from each object: the count is back at 0 and the event is reset.
  EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_TIMEOUT);

  // One unknown handle fails the whole call, even beside a valid one.
  HANDLE bad[2] = {events[0], 0x12345678u};
  EXPECT_EQ(WaitForMultipleObjects(2, bad, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  for (HANDLE e : events) CloseHandle(e);
  CloseHandle(semaphore);
}

TEST(Semaphores, CountsAndMaximum) {
  HANDLE s = CreateSemaphoreA(nullptr, 1, 3, nullptr);
  LONG previous = -1;
  // The count goes from 1 to 3, the maximum, and `previous` gets the 1. One more release would
  // make 4, so it is refused and the count stays 3, which the three successful waits and the
  // time-out after them confirm.
  EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_TOO_MANY_POSTS);
  for (int i = 0; i < 3; i++) EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  CloseHandle(s);
  // A starting count of 4 above a maximum of 3 yields no semaphore.
  EXPECT_EQ(CreateSemaphoreA(nullptr, 4, 3, nullptr), 0u);
}

TEST(Semaphores, NamedOnesCountInstancesAcrossProcesses) {
  // The process id keeps test runs at the same time from sharing a semaphore.
  std::string name = "instances-test-" + std::to_string(getpid());
  // The first instance makes it with count 1; a later one finds it, releases once and takes
  // the count before as its number.
  HANDLE first = CreateSemaphoreA(nullptr, 1, 100000, name.c_str());
  ASSERT_NE(first, 0u);
  EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
  // The starting count given here is ignored, since the semaphore exists. Closing this handle
  // leaves it alive for `first`.
  HANDLE again = CreateSemaphoreA(nullptr, 1, 100000, name.c_str());
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
  CloseHandle(again);

  // A failed expectation in the child would be recorded only in its own copy of memory, so it
  // sends its number through a pipe for the parent to check.
  int answer[2];
  ASSERT_EQ(pipe(answer), 0);
  pid_t child = fork();
  if (child == 0) {
    HANDLE mine = CreateSemaphoreA(nullptr, 1, 100000, name.c_str());
    LONG number = -1;
    // If the child does not find the existing semaphore, `number` stays -1 and the parent's check
    // for 1 fails.
    if (mine && GetLastError() == ERROR_ALREADY_EXISTS) ReleaseSemaphore(mine, 1, &number);
    (void)!write(answer[1], &number, sizeof(number));
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(0);
  }
  LONG number = -1;
  ASSERT_EQ(read(answer[0], &number, sizeof(number)), (ssize_t)sizeof(number));
  waitpid(child, nullptr, 0);
  EXPECT_EQ(number, 1);
  // The count the other process left is seen here.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
  // The starting count of 1 and the child's release made 2, and both are taken by now.
  EXPECT_EQ(WaitForSingleObject(first, 20), WAIT_TIMEOUT);
  CloseHandle(first);
  close(answer[0]);
  close(answer[1]);
  // A named POSIX semaphore outlives its processes until it is unlinked.
  sem_unlink(("/limner-" + std::to_string(getuid()) + "-" + name).c_str());
}

TEST(CriticalSections, AreReentrantAndExclusive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));  // the holder enters again
  // The holder could always enter again, so only another thread can tell whether the section is
  // free. The join comes before `entered` is read.
  auto othersMayEnter = [&] {
    BOOL entered = FALSE;
    std::thread([&] {
      entered = TryEnterCriticalSection(&section);
      if (entered) LeaveCriticalSection(&section);
    }).join();
    return entered;
  };
  EXPECT_FALSE(othersMayEnter());
  LeaveCriticalSection(&section);
  EXPECT_FALSE(othersMayEnter());  // still held once
  LeaveCriticalSection(&section);
  EXPECT_TRUE(othersMayEnter());
  DeleteCriticalSection(&section);
}

// Threads that enter, sometimes twice, and sometimes only try: every entry is exclusive, and
// the section ends free.
TEST(CriticalSections, ContendedEntriesStayExclusive) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  // A plain long on purpose: two threads inside at once could lose an update and leave the sum
  // short.
  long counter = 0;  // changed only inside the section
  std::atomic<long> tried{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100000; i++) {
        if (i % 7 == 3) {
          if (!TryEnterCriticalSection(&section)) continue;
          tried++;
        } else {
          EnterCriticalSection(&section);
        }
        long seen = counter;
        // Some steps enter a second time between reading and writing the counter. Adding `t` makes
        // the threads do so at different values of i.
        if ((i + t) % 16 == 0) {
          EnterCriticalSection(&section);
          counter = seen + 1;
          LeaveCriticalSection(&section);
        } else {
          counter = seen + 1;
        }
        LeaveCriticalSection(&section);
      }
    });
  for (auto& t : threads) t.join();
  // Steps with i % 7 == 3 only try to enter. From 0 to 99999 there are 100000 / 7 + 1 = 14286 of
  // them, so each thread surely counts 85714 times; tries that succeeded are added from `tried`.
  EXPECT_EQ(counter, 8 * (100000 - 100000 / 7 - 1) + tried.load());
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
}

// Waiters that find the section held for long go to sleep; leaving it lets each of them in.
TEST(CriticalSections, SleepingWaitersAllGetIn) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  std::atomic<int> inside{0}, most{0}, done{0};
  std::vector<std::thread> waiters;
  for (int t = 0; t < 4; t++)
    waiters.emplace_back([&] {
      EnterCriticalSection(&section);
      most = std::max(most.load(), ++inside);
      // Staying inside for a while gives a wrongly admitted thread time to overlap, which would
      // raise `most` to 2.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      inside--;
      done++;
      LeaveCriticalSection(&section);
    });
  // Long enough for the waiters to give up spinning; none can be done while this thread holds the
  // section.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(done.load(), 0);
  LeaveCriticalSection(&section);
  for (auto& t : waiters) t.join();
  EXPECT_EQ(done.load(), 4);
  EXPECT_EQ(most.load(), 1);
  DeleteCriticalSection(&section);
}

TEST(Interlocked, CountersAreAtomic) {
  volatile LONG counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; i++) InterlockedIncrement(&counter);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
  // Decrement answers the new value, the exchange and add calls the old one. The counter goes
  // 40000, 39999, 5, 9, 12.
  EXPECT_EQ(InterlockedDecrement(&counter), 39999);
  EXPECT_EQ(InterlockedExchange(&counter, 5), 39999);
  EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 4), 5);  // no match: unchanged
  EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 5), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&counter, 3), 9);
  EXPECT_EQ(counter, 12);
}

}  // namespace
