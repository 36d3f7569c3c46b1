// The worker thread object: started suspended at a priority, it runs once resumed.
#include <gtest/gtest.h>

#include <atomic>

#include "framework/thread/thread.h"
#include "platform/kernel/sync.h"

namespace {

std::atomic<int> g_runs{0};

UINT CountRun(LPVOID param) {
  ++g_runs;
  return (UINT)(UINT_PTR)param;
}

TEST(WorkerThread, StartedSuspendedItRunsOnlyOnceResumed) {
  g_runs = 0;
  CWinThread* thread =
      AfxBeginThread(CountRun, (LPVOID)5, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_LOWEST);
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 50), WAIT_TIMEOUT);
  EXPECT_EQ(g_runs, 0);

  EXPECT_EQ(thread->ResumeThread(), 1u);
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(g_runs, 1);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
  EXPECT_EQ(code, 5u);
  delete thread;
}

}  // namespace
