// The worker thread object: started suspended at a priority, it runs once resumed and knows the
// application's main window. The thread's loop gives a dialog of the window layer its keys.
#include <gtest/gtest.h>

#include <atomic>

#include "framework/thread/thread.h"
#include "framework/wnd/wnd.h"
#include "platform/backend/headless/headless.h"
#include "platform/kernel/sync.h"
#include "platform/user/dialog.h"
#include "tests/framework/framework_fixture.h"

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

// A worker finds the application's main window as its own, as the frame's thread does, so
// that what it sends the frame gets there.
CWnd* g_workerMain = nullptr;
UINT NoteMainWindow(LPVOID) {
  g_workerMain = AfxGetMainWnd();
  return 0;
}

class WorkerOfTheApp : public FrameworkTest {};

TEST_F(WorkerOfTheApp, FindsTheApplicationsMainWindowAsItsOwn) {
  CWnd main;
  app_->m_pMainWnd = &main;
  g_workerMain = nullptr;
  // Suspended until it may no longer delete itself at its end.
  CWinThread* thread =
      AfxBeginThread(NoteMainWindow, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(g_workerMain, &main);
  delete thread;
  app_->m_pMainWnd = nullptr;
}

// A dialog the window layer runs itself, an edit and a default button. While its loop runs,
// work pumps one message through the application's loop (as a long drawing does between its
// bands); the key it takes still reaches the dialog's manager.
constexpr char PLAIN_DIALOG[] = R"(
dialog 410 {
  rect 0 0 160 60
  caption "Plain"
  font 8 "DejaVu Sans"
  control 10 "Edit" "" rect 8 8 100 12 style 0x50810080
  control 1 "Button" "OK" rect 8 30 50 14 style 0x50010001
  control 2 "Button" "Cancel" rect 70 30 50 14 style 0x50010000
}
)";

constexpr UINT WM_PUMP_ONE = WM_APP + 1;
constexpr int UNANSWERED = 99;  // the dialog's answer when the key was passed over
UINT g_key = 0;

INT_PTR CALLBACK PlainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      PostMessageA(dialog, WM_PUMP_ONE, 0, 0);
      return TRUE;  // the edit takes the focus
    case WM_PUMP_ONE:
      HeadlessPress(g_key);
      AfxGetApp()->PumpMessage();
      // Ends the dialog when the key did not.
      PostMessageA(dialog, WM_COMMAND, UNANSWERED, 0);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != 10) EndDialog(dialog, LOWORD(wParam));  // not the edit's news
      return TRUE;
    default: return FALSE;
  }
}

class PumpInDialog : public FrameworkTest {
 protected:
  PumpInDialog() : FrameworkTest(PLAIN_DIALOG) {}
};

TEST_F(PumpInDialog, TheKeyTakenByTheApplicationsLoopReachesThePlainDialog) {
  const struct {
    UINT key;
    INT_PTR answer;
  } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
  for (const auto& c : cases) {
    g_key = c.key;
    EXPECT_EQ(DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(410), 0, PlainProc, 0),
              c.answer)
        << "key " << c.key;
    Pump();
  }
}

}  // namespace
