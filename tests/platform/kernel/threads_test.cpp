/*
 * Runs small thread procedures and checks suspension, priorities and exit codes from outside
 * through the thread's handle. Suspension is cooperative: a running thread halts only where it
 * calls ThreadSuspendPoint, so the tests wait for the halt before relying on it. The procedures
 * get pointers to locals of the test, which must therefore wait for the thread before it returns.
 */
#include "platform/kernel/threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/sync.h"

namespace {

DWORD SetAndReturn(LPVOID parameter) {
  SetEvent(*(HANDLE*)parameter);
  return 42;
}

TEST(Threads, CreatedSuspendedRunsOnlyWhenResumed) {
  HANDLE ran = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, SetAndReturn, &ran, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, 0u);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(WaitForSingleObject(ran, 20), WAIT_TIMEOUT);
  EXPECT_TRUE(ThreadIsStopped(thread));
  // A thread that has not ended reports STILL_ACTIVE, even if it has not begun to run.
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
  // ResumeThread answers the suspension count before the call: 1 here, which sets the thread
  // going, and 0 below, once it has ended.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ran, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(ResumeThread(thread), 0u);
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_EQ(ResumeThread(thread), (DWORD)-1);
  CloseHandle(ran);
}

struct Worker {
  std::atomic<long> progress{0};
  std::atomic<bool> stop{false};
};

DWORD ReportProgress(LPVOID parameter) {
  Worker* worker = (Worker*)parameter;
  while (!worker->stop) {
    worker->progress++;
    // Without this call the loop would never halt, however often the thread is suspended.
    ThreadSuspendPoint();
  }
  return 0;
}

// SuspendThread can return while the thread still runs, so this polls for the halt, giving up
// after 10000 sleeps of 1 ms.
bool WaitUntilStopped(HANDLE thread) {
  for (int i = 0; i < 10000 && !ThreadIsStopped(thread); i++) Sleep(1);
  return ThreadIsStopped(thread);
}

TEST(Threads, SuspensionStopsAtTheNextSuspensionPoint) {
  Worker worker;
  HANDLE thread = CreateThread(nullptr, 0, ReportProgress, &worker, 0, nullptr);
  while (worker.progress < 10) Sleep(0);
  // Suspensions add up: the answers 0 and 1 leave a count of 2, and it takes two resumes,
  // answering 2 and 1, to let the thread run.
  EXPECT_EQ(SuspendThread(thread), 0u);
  EXPECT_EQ(SuspendThread(thread), 1u);
  ASSERT_TRUE(WaitUntilStopped(thread));
  // Read only after the halt; before it the worker could still add to the figure.
  long held = worker.progress;
  Sleep(20);
  EXPECT_EQ(worker.progress, held);
  EXPECT_EQ(ResumeThread(thread), 2u);
  Sleep(5);
  EXPECT_EQ(worker.progress, held);  // one suspension left
  EXPECT_TRUE(ThreadIsStopped(thread));
  EXPECT_EQ(ResumeThread(thread), 1u);
  while (worker.progress < held + 10) Sleep(0);
  EXPECT_FALSE(ThreadIsStopped(thread));
  worker.stop = true;
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
}

// Keeps a thread alive but idle while its priority is changed.
DWORD WaitForEvent(LPVOID parameter) {
  WaitForSingleObject(*(HANDLE*)parameter, INFINITE);
  return 0;
}

TEST(Threads, LoweringPriorityWorksRaisingIsRefusedOrDone) {
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, WaitForEvent, &done, 0, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_LOWEST));
  // Raising needs a privilege; without it the call fails and the lower priority stays.
  if (SetThreadPriority(thread, THREAD_PRIORITY_NORMAL)) {
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
  } else {
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_LOWEST);
  }
  EXPECT_FALSE(SetThreadPriority(thread, 7));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  SetEvent(done);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(done);
  // The changes above were to the other thread alone.
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
}

DWORD LeaveEarly(LPVOID) {
  // ExitThread does not come back, so no return value is needed and 7 becomes the exit code.
  ExitThread(7);
}

TEST(Threads, ExitThreadSetsTheCode) {
  HANDLE thread = CreateThread(nullptr, 0, LeaveEarly, nullptr, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  CloseHandle(thread);
}

}  // namespace
