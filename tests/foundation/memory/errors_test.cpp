/*
 * Follows a failure from the allocator or MemRaiseError through the installed hook to the message
 * box. BoxScript supplies the answers to the boxes in order and records their style and text. A
 * hook's nonzero answer asks for a retry and zero gives up. The hook and g_memRegistry belong to
 * the whole process, so tests must restore the hook and leave no thread registered; outcomes that
 * end the program run in death tests.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/core/exceptions.h"
#include "tests/foundation/memory/mem_test_util.h"

namespace {

constexpr size_t NO_SUCH_MEMORY = size_t(1) << 47;  // more than the address space holds

class ErrorHook : public ::testing::Test {
 protected:
  void SetUp() override {
    // A hook left by an earlier test would change what these tests see, so the standard one is set
    // both before and after.
    MemSetErrorHook(MemStdErrorHandler);
    arena = MemArenaCreate(ARENA_LOCKED);
  }
  void TearDown() override {
    MemSetErrorHook(MemStdErrorHandler);
    MemArenaDestroy(arena);
  }
  MemArena* arena = nullptr;
};

TEST_F(ErrorHook, NoMemoryAsksRetryOrIgnore) {
  // Retry repeats the allocation, which fails and asks a second time; Ignore then lets it answer
  // null.
  BoxScript box{IDRETRY, IDIGNORE};
  EXPECT_EQ(MemArenaAlloc(arena, NO_SUCH_MEMORY, 0), nullptr);
  ASSERT_EQ(box.shown(), 2);  // the retry failed too
  EXPECT_EQ(box.style(0), UINT(MB_ICONHAND | MB_DEFBUTTON2 | MB_TASKMODAL | MB_ABORTRETRYIGNORE));
  EXPECT_STREQ(box.text(0), MemErrorText(MEMERR_NO_MEMORY));
}

TEST_F(ErrorHook, IgnoredNoMemoryMakesNewRaiseTheMemoryException) {
  BoxScript box{IDIGNORE};
  EXPECT_THROW(MemNew(NO_SUCH_MEMORY), CMemoryException);
  // A new-handler that gives up ends the same way; one that helps is asked again.
  static int calls;
  calls = 0;
  // The handler answers 1 on its first two calls, so the allocation is tried again, and 0 on the
  // third, which ends in the exception. The lambda reaches calls without a capture because it is
  // static.
  MemSetNewHandler([](size_t) { return ++calls < 3 ? 1 : 0; });
  EXPECT_THROW(MemNew(NO_SUCH_MEMORY), std::bad_alloc);
  EXPECT_EQ(calls, 3);
  MemSetNewHandler(nullptr);
}

TEST_F(ErrorHook, AbortOnNoMemoryEndsTheProgram) {
  // The statement runs in a child process, so the abort does not end the test run.
  EXPECT_DEATH(
      {
        BoxScript box{IDABORT};
        MemArenaAlloc(arena, NO_SUCH_MEMORY, 0);
      },
      "");
}

TEST_F(ErrorHook, OtherCodesAskOkOrCancel) {
  // A limit equal to the current total makes a request for new memory fail with MEMERR_OVER_LIMIT,
  // not MEMERR_NO_MEMORY.
  MemArenaSetLimit(arena, uint64_t(MemArenaCommitted(arena)));
  {
    BoxScript box{IDOK};
    EXPECT_EQ(MemArenaAlloc(arena, 100000, 0), nullptr);
    // OK does not retry: one box, then null.
    ASSERT_EQ(box.shown(), 1);
    EXPECT_EQ(box.style(0), UINT(MB_ICONHAND | MB_DEFBUTTON2 | MB_TASKMODAL | MB_OKCANCEL));
    EXPECT_STREQ(box.text(0), MemErrorText(MEMERR_OVER_LIMIT));
  }
  EXPECT_DEATH(
      {
        BoxScript box{IDCANCEL};
        MemArenaAlloc(arena, 100000, 0);
      },
      "");
}

TEST_F(ErrorHook, AFailedBoxIsShownAgainSystemModal) {
  // The 0 stands for a box that could not be shown. The second try swaps task modal for system
  // modal, and its OK gives the answer 0.
  BoxScript box{0, IDOK};
  EXPECT_EQ(MemErrorBox("text", 0), 0);
  ASSERT_EQ(box.shown(), 2);
  EXPECT_EQ(box.style(1), UINT(MB_ICONHAND | MB_DEFBUTTON2 | MB_SYSTEMMODAL | MB_OKCANCEL));
}

MemArena* g_hookArena;
int g_innerResult;

int AllocatingHook(const MemErrorInfo*) {
  // Fails while the thread is already inside the hook. Were the hook called again for it, the
  // recursion would not end.
  g_innerResult = MemArenaAlloc(g_hookArena, NO_SUCH_MEMORY, 0) ? 1 : 0;
  return 1;  // asks for a retry the first time only
}

TEST_F(ErrorHook, AFailureInsideTheHookAnswersZeroWithOneWarning) {
  BoxScript box{IDOK};
  g_hookArena = arena;
  MemSetErrorHook(AllocatingHook);
  // The outer call still answers the hook's own 1, although the inner failure was answered with 0.
  EXPECT_EQ(MemRaiseError(arena, MEMERR_NO_MEMORY), 1);
  EXPECT_EQ(g_innerResult, 0);
  ASSERT_EQ(box.shown(), 1);
  // The low four bits of a message box style hold the button set.
  EXPECT_EQ(box.style(0) & 0xF, UINT(MB_OKCANCEL));
  // The hook ran with the arena's lock given back, and the thread's slot is gone again.
  EXPECT_EQ(arena->depth, 0u);
  EXPECT_EQ(g_memRegistry.threadCount, 0);
}

std::atomic<int> g_inside;
std::atomic<bool> g_release;

// Holds its thread inside the error call until g_release is set, so that the test can keep 25 of
// them there at once.
int WaitingHook(const MemErrorInfo*) {
  g_inside++;
  while (!g_release) std::this_thread::yield();
  return 7;
}

TEST_F(ErrorHook, TheTwentySixthThreadInsideGetsAWarning) {
  BoxScript box{IDOK};
  g_inside = 0;
  g_release = false;
  MemSetErrorHook(WaitingHook);
  std::vector<std::thread> threads;
  std::atomic<int> answers{0};
  for (int i = 0; i < 25; i++) {
    threads.emplace_back([&] { answers += MemRaiseError(nullptr, MEMERR_OVER_LIMIT); });
  }
  while (g_inside < 25) std::this_thread::yield();
  // This thread is one too many and gets a warning box and 0. Its call must not reach the hook,
  // which would wait for a release that comes only afterwards.
  EXPECT_EQ(MemRaiseError(nullptr, MEMERR_OVER_LIMIT), 0);
  EXPECT_EQ(box.shown(), 1);
  // Must come before the joins, or the waiting threads would never end.
  g_release = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(answers, 25 * 7);
  EXPECT_EQ(g_memRegistry.threadCount, 0);
}

TEST_F(ErrorHook, HooksAreInstalledOnlyAtCodeAddresses) {
  // The refused address answers null, where a successful call answers the hook it replaces.
  EXPECT_EQ(MemSetErrorHook(reinterpret_cast<MemErrorHook>(uintptr_t(0x1234))), nullptr);
  {
    BoxScript box{IDOK};
    MemRaiseError(nullptr, MEMERR_OVER_LIMIT);
    EXPECT_EQ(box.shown(), 1);  // the standard hook is still there
  }
  EXPECT_EQ(MemSetErrorHook(nullptr), MemStdErrorHandler);
  // Cancel would end the program if a box appeared; with no hook installed, errors are answered
  // without one.
  BoxScript box{IDCANCEL};
  EXPECT_EQ(MemRaiseError(nullptr, MEMERR_OVER_LIMIT), 0);
  EXPECT_EQ(MemArenaAlloc(arena, NO_SUCH_MEMORY, 0), nullptr);
  EXPECT_EQ(box.shown(), 0);
}

// The counted start and end: in a child process, since the last end destroys every arena.
TEST(MemLifetime, StartsAndEndsAreCounted) {
  // Each check sets its own bit in the exit code, so a code of 20 means that the checks for 4 and
  // 16 failed. The child first shuts down until no arena is listed, so that the counting starts
  // from nothing.
  EXPECT_EXIT(
      {
        MemSetErrorHook(nullptr);
        MemArenaInfo info;
        while (MemArenaEnumFirst(&info) == 1) MemShutdown();
        int failed = 0;
        if (MemHeapCheck() != MEMHEAP_EMPTY) failed |= 1;
        // Two starts before any arena need two ends.
        MemStartup();
        MemStartup();
        MemArena* a = MemArenaCreate(0);
        MemShutdown();
        if (MemArenaEnumFirst(&info) != 1 || info.arena != a) failed |= 2;
        MemShutdown();
        if (MemArenaEnumFirst(&info) != 0) failed |= 4;
        // A first start after the first arena counts twice.
        a = MemArenaCreate(0);
        MemStartup();
        MemShutdown();
        if (MemArenaEnumFirst(&info) != 1) failed |= 8;
        MemShutdown();
        if (MemArenaEnumFirst(&info) != 0) failed |= 16;
        _exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
