// The worker pool: every job of a run once, slots, failures, nested runs, polling on the calling
// thread, posted jobs and draining. Waits are bounded by a generous deadline, never by sleeps.
#include "raster/workers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "raster_test_util.h"

namespace {

using Clock = std::chrono::steady_clock;
// Bounds the busy waits of jobs that need another thread to make progress. Jobs report through
// atomics in a struct handed over as `data`, and the test reads them once the run or the drain has
// returned. A wait that passes this limit lets its job end normally, so a pool that fails to share
// work shows up as a failed expectation and not as a hang.
constexpr auto DEADLINE = std::chrono::seconds(60);

// The thread count outlives a test, so it is read when the fixture is built, before the test body
// changes it, and put back afterwards.
class Workers : public ::testing::Test {
 protected:
  void TearDown() override { ImgWorkersSetCount(saved_); }
  int32_t saved_ = ImgWorkersCount();
};

// The vectors get their size in the constructor because atomics can be neither copied nor moved
// when a vector grows. `slots` must be set before the run, since Count checks the worker number
// against it.
struct Tally {
  std::vector<std::atomic<int>> runs;
  std::vector<std::atomic<int>> slotOf;
  std::atomic<int> badSlot{0};
  int32_t slots = 0;
  explicit Tally(size_t n) : runs(n), slotOf(n) {}
};

int Count(int32_t index, int32_t worker, void* data) {
  auto* tally = static_cast<Tally*>(data);
  tally->runs[index]++;
  tally->slotOf[index] = worker;
  if (worker < 0 || worker >= tally->slots) tally->badSlot++;
  return 0;
}

TEST_F(Workers, EveryJobRunsOnceOnASlotOfTheRun) {
  // One thread, fewer jobs than threads, and no jobs at all are among the combinations; a run of 0
  // jobs answers 0.
  for (int32_t threads : {1, 3, 8}) {
    for (int32_t jobs : {0, 1, 2, 1000}) {
      ImgWorkersSetCount(threads);
      Tally tally(jobs);
      tally.slots = threads;
      EXPECT_EQ(ImgWorkersRun(jobs, Count, &tally), 0);
      for (int32_t i = 0; i < jobs; ++i) EXPECT_EQ(tally.runs[i], 1) << threads << " " << i;
      EXPECT_EQ(tally.badSlot, 0);
      if (threads == 1) {
        for (int32_t i = 0; i < jobs; ++i) EXPECT_EQ(tally.slotOf[i], 0);
      }
    }
  }
}

TEST_F(Workers, CountsAreHeld) {
  const int32_t processors = static_cast<int32_t>(sysconf(_SC_NPROCESSORS_ONLN));
  // Zero and negative counts choose the number of online processors, held to the maximum. The
  // setter answers with the count actually in force.
  EXPECT_EQ(ImgWorkersSetCount(0), std::min(processors, IMG_WORKERS_MAX));
  EXPECT_EQ(ImgWorkersSetCount(1000), IMG_WORKERS_MAX);
  EXPECT_EQ(ImgWorkersSetCount(-3), std::min(processors, IMG_WORKERS_MAX));
  EXPECT_EQ(ImgWorkersSetCount(5), 5);
  EXPECT_EQ(ImgWorkersCount(), 5);
}

// Each job waits until all of them have begun, so the run only ends when every slot took one.
struct Meeting {
  int32_t size;
  std::atomic<int> arrived{0};
  std::atomic<uint32_t> slotsSeen{0};
};

int Meet(int32_t, int32_t worker, void* data) {
  auto* meeting = static_cast<Meeting*>(data);
  // The bit is set before the wait. A waiting job keeps its thread, so no slot can take a second
  // job until all four have arrived.
  meeting->slotsSeen |= 1u << worker;
  meeting->arrived++;
  const auto until = Clock::now() + DEADLINE;
  while (meeting->arrived < meeting->size && Clock::now() < until) std::this_thread::yield();
  return 0;
}

TEST_F(Workers, TheJobsOfARunShareTheThreads) {
  ImgWorkersSetCount(4);
  Meeting meeting;
  meeting.size = 4;
  EXPECT_EQ(ImgWorkersRun(4, Meet, &meeting), 0);
  EXPECT_EQ(meeting.arrived, 4);
  // Bits 0 to 3, one for each slot. This is the check that exposes too few threads: the jobs would
  // then time out one after another and `arrived` would still reach 4.
  EXPECT_EQ(meeting.slotsSeen, 0xFu);
}

struct Failing {
  std::atomic<int> begun{0};
  int32_t firstFailure;
};

// Any answer other than 0 is a failure, and adding the index tells which job gave it.
int FailFrom(int32_t index, int32_t, void* data) {
  auto* failing = static_cast<Failing*>(data);
  failing->begun++;
  return index >= failing->firstFailure ? 100 + index : 0;
}

TEST_F(Workers, AFailureStopsTheRunWithTheLowestFailingAnswer) {
  for (int32_t threads : {1, 2, 8}) {
    ImgWorkersSetCount(threads);
    Failing failing;
    failing.firstFailure = 10;
    // With several threads job 11 may fail before job 10 has finished, yet the answer must be 100
    // + 10, so a lower job already under way still counts. A single thread begins just jobs 0 to
    // 10, which makes 11.
    EXPECT_EQ(ImgWorkersRun(100000, FailFrom, &failing), 110) << threads;
    // Jobs already handed out when the failure came may still run, the rest are skipped.
    EXPECT_LT(failing.begun, 100000);
    if (threads == 1) {
      EXPECT_EQ(failing.begun, 11);
    }
  }
}

// The tally lives on this job's stack, which works because the inner run returns only after its
// jobs have ended. A wrong count is returned as a failure and so reaches the outer run's answer.
int Nested(int32_t, int32_t, void* data) {
  Tally tally(50);
  tally.slots = ImgWorkersCount();
  if (ImgWorkersRun(50, Count, &tally)) return 1;
  for (auto& runs : tally.runs)
    if (runs != 1) return 1;
  static_cast<std::atomic<int>*>(data)->fetch_add(1);
  return 0;
}

TEST_F(Workers, RunsNestInsideJobs) {
  ImgWorkersSetCount(4);
  std::atomic<int> finished{0};
  // Sixteen outer jobs can occupy all four threads at once, so an inner run has to finish even
  // when no other thread is free to help.
  EXPECT_EQ(ImgWorkersRun(16, Nested, &finished), 0);
  EXPECT_EQ(finished, 16);
}

TEST_F(Workers, RunsFromSeveralThreadsAtOnce) {
  ImgWorkersSetCount(4);
  std::vector<std::thread> callers;
  std::vector<std::unique_ptr<Tally>> tallies;
  // The tallies are all made before the first thread starts, because the threads index this vector
  // while they run and it must not grow under them.
  for (int i = 0; i < 4; ++i) {
    tallies.push_back(std::make_unique<Tally>(500));
    tallies.back()->slots = 4;
  }
  for (int i = 0; i < 4; ++i)
    callers.emplace_back([&, i] { ImgWorkersRun(500, Count, tallies[i].get()); });
  for (auto& caller : callers) caller.join();
  for (auto& tally : tallies)
    for (auto& runs : tally->runs) EXPECT_EQ(runs, 1);
}

// The poll comes on the calling thread only; it runs while a pool thread still works.
struct Polled {
  std::thread::id caller;
  std::atomic<int> polls{0};
  std::atomic<int> elsewhere{0};
};

void Poll(void* data) {
  auto* polled = static_cast<Polled*>(data);
  polled->polls++;
  if (std::this_thread::get_id() != polled->caller) polled->elsewhere++;
}

int WaitForPolls(int32_t index, int32_t worker, void* data) {
  auto* polled = static_cast<Polled*>(data);
  // Slot 0 stands for the calling thread, which cannot poll while it is inside a job; waiting
  // there would last until the deadline. Hence job 1 waits for polls only on the other slot.
  if (index == 1 && worker != 0) {
    const auto until = Clock::now() + DEADLINE;
    while (polled->polls < 3 && Clock::now() < until) std::this_thread::yield();
  }
  return 0;
}

TEST_F(Workers, ThePollRunsOnTheCallingThreadWhileItWaits) {
  ImgWorkersSetCount(2);
  Polled polled;
  polled.caller = std::this_thread::get_id();
  EXPECT_EQ(ImgWorkersRun(2, WaitForPolls, &polled, Poll, &polled), 0);
  EXPECT_GE(polled.polls, 1);
  EXPECT_EQ(polled.elsewhere, 0);
}

struct Posted {
  std::atomic<int> ran{0};
  std::atomic<int> again{0};
};

int Again(int32_t, int32_t, void* data) {
  static_cast<Posted*>(data)->ran++;
  return 0;
}

int PostAgain(int32_t, int32_t, void* data) {
  auto* posted = static_cast<Posted*>(data);
  posted->ran++;
  // The decrement yields the old value, so a start value of 20 leads to 20 further posts, and the
  // run that sees 0 ends the chain.
  if (posted->again-- > 0) ImgWorkersPost(PostAgain, posted);
  return 0;
}

TEST_F(Workers, DrainWaitsForPostedJobsAndThoseTheyPost) {
  for (int32_t threads : {1, 4}) {
    ImgWorkersSetCount(threads);
    Posted posted;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ImgWorkersPost(Again, &posted), 1);
    // Setting this after the first posts is fine because Again never reads it. The total is 100
    // plus the first PostAgain plus its 20 successors, 121.
    posted.again = 20;
    ASSERT_EQ(ImgWorkersPost(PostAgain, &posted), 1);
    // Drain has to come before `posted` goes out of scope, since jobs still waiting hold its
    // address.
    ImgWorkersDrain();
    EXPECT_EQ(posted.ran, 121) << threads;
  }
}

// Threads of one run lock the same tiles: every lock and unlock is counted, so the tiles end
// unlocked, and the pixels written under write locks of one tile from several threads stay.
struct SharedTiles {
  ImageHeader* image;
  std::atomic<int> failed{0};
};

// Failures are counted and the job still answers 0, because another answer would make the run skip
// the remaining jobs. Each job writes the first byte of its own row, so no two jobs touch the same
// byte even where they hold write locks on one tile.
int LockTheSameTiles(int32_t index, int32_t, void* data) {
  auto* shared = static_cast<SharedTiles*>(data);
  TileRec* tile = ImgTileAt(shared->image, 0, 0);
  for (int i = 0; i < 200; ++i) {
    if (!TileLockForRead(tile) || !TileUnlock(tile)) shared->failed++;
  }
  TileRec* own = ImgTileAt(shared->image, 0, index);
  if (!TileLockForWrite(own)) {
    shared->failed++;
    return 0;
  }
  TileRowAddress(own, index)[0] = static_cast<uint8_t>(index);
  if (!TileUnlock(own)) shared->failed++;
  return 0;
}

TEST_F(Workers, TileLocksFromTheThreadsOfARunAreCounted) {
  // Declared before the image so that it is destroyed after it.
  ScratchTileCache cache;
  ASSERT_TRUE(cache.Start("workers"));
  ImagePtr image(ImgCreate(IMG_GRAY8, 1024, 256, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_TRUE(image && ImgIsTiled(image.get()));
  ImgWorkersSetCount(8);
  SharedTiles shared;
  shared.image = image.get();
  ASSERT_EQ(ImgWorkersRun(64, LockTheSameTiles, &shared), 0);
  EXPECT_EQ(shared.failed, 0);
  TileRec* tile = ImgTileAt(image.get(), 0, 0);
  EXPECT_EQ(tile->lockCount, 0);
  EXPECT_FALSE(TileIsLocked(tile));
  // Locks the tile afresh to read what the jobs stored: row y must hold y for all 64 jobs.
  ASSERT_TRUE(TileLockForRead(tile));
  for (int32_t y = 0; y < 64; ++y) EXPECT_EQ(TileRowAddress(tile, y)[0], y);
  TileUnlock(tile);
}

}  // namespace
