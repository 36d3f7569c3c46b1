/*
 * Runs commands as document jobs, on the calling thread or on a worker, and checks what the worker
 * and the GUI thread each see. A command's Do reports values through ProgressReport and keeps the
 * answers, while the window procedure logs the job messages in g_window, answers cancel queries
 * and passes finished jobs to JobFinish. A worker's job is completed when that finish message is
 * dispatched, or earlier if its document is closed, so tests pump the queue before they look at
 * the undo list. The last test leaves jobs aside and races plain threads to the shared bit tables.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "document/commands/background_job.h"
#include "document/commands/command_strings.h"
#include "document/image_like.h"
#include "foundation/res_module.h"
#include "framework/core/module_state.h"
#include "framework/thread/thread.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/queue.h"
#include "platform/user/window.h"
#include "raster/cache/image_fill.h"
#include "raster/kernels/bit_tables.h"
#include "raster/runs/coverage.h"
#include "tests/document/docclass/command_fixture.h"
#include "ui/controls/progress_list_dlg.h"

namespace cmd_test {
namespace {

// What the main window of the jobs got.
struct WindowLog {
  std::vector<UINT> messages;
  // The reply to a cancel query. With 0, a report made after JobRequestCancel answers 0, which
  // ends the loop in Do.
  int cancelAnswer = 0;
  // Raised after JobFinish returns, so a pump that waits for it finds the undo list already up to
  // date.
  int finished = 0;
};
// Written by the window procedure, which runs on the thread that made the window, so the log needs
// no lock.
WindowLog g_window;

LRESULT JobWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_JOB_PROGRESS:
      g_window.messages.push_back(message);
      return 0;
    case WM_JOB_CANCEL_QUERY:
      g_window.messages.push_back(message);
      return g_window.cancelAnswer;
    case WM_JOB_FINISHED:
      g_window.messages.push_back(message);
      // After a document is closed its job may be gone before this message arrives, so the pointer
      // is handed on without being read here.
      JobFinish(reinterpret_cast<CBackgroundJob*>(lParam));
      ++g_window.finished;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Reports the values (or counts on until asked to stop) through its document's job.
class CReportCommand : public CDocCommand {
 public:
  CReportCommand(CImageDocument* doc, std::vector<int> v) : CDocCommand(doc), values(v) {}
  int Do() override {
    CBackgroundJob* job = ProgressFindThread(document->jobBlock);
    workerThread = GetCurrentThreadId();
    // The listed values are all reported whatever the answers are; a 0 stops the loop below, not
    // this one.
    for (int v : values) answers.push_back(ProgressReport(job, v, 0));
    // The value cycles through 0 to 99, so each pass reports a change. With untilCancelled false
    // nothing is reported here.
    for (int i = 0; untilCancelled && ProgressReport(job, i % 100, 0); ++i) {
      if (alsoTiles) {
        // Making and freeing tiles all the time lets a suspension land in the middle of tile work.
        ImageHeader* image = ImageNewFilled(IMG_RGB24, 300, 300, i & 0xFF);
        ImgFree(image);
      }
      // Set after a report has been answered, so a thread that sees it knows the job is registered
      // and Do is under way.
      running = 1;
    }
    return 1;
  }
  void Done(int value) override {
    doneThread = GetCurrentThreadId();
    ++doneCount;
    CDocCommand::Done(value);
  }
  // Static so that it can be read after the command is destroyed. It carries over from test to
  // test, so a test that checks it sets it to 0 first.
  static inline int doneCount = 0;
  std::vector<int> values;
  std::vector<int> answers;
  // This and alsoTiles must be set before Run, because the worker reads them without a lock.
  bool untilCancelled = false;
  bool alsoTiles = false;
  std::atomic<int> running{0};
  // A plain field, but written before running is set, so it may be read once running is seen to be
  // nonzero.
  DWORD workerThread = 0;
  DWORD doneThread = 0;
};

class Jobs : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    g_window = WindowLog{};
    WNDCLASSA wc = {};
    wc.lpfnWndProc = JobWindowProc;
    wc.lpszClassName = "LimnerJobTestMain";
    // TearDown destroys the window but leaves its class registered, so the class of an earlier
    // test is removed before it is registered again.
    UnregisterClassA(wc.lpszClassName, 0);
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, 0, 0, 0, 0);
    Shell().background = 1;
  }
  void TearDown() override {
    CommandTest::TearDown();
    // The window goes last, so it still exists while the base class tears down.
    DestroyWindow(window_);
  }
  CImageDocument* JobDocument() {
    CImageDocument* doc = NewDocument();
    // Job messages go to this window; it must be set before a job starts.
    doc->jobBlock->window = window_;
    return doc;
  }
  // Serves the queue until the count of finishes reaches `count`.
  void PumpUntilFinished(int count) {
    // GetMessageA blocks, so a job that never finishes hangs the test instead of failing it. The
    // count runs from SetUp.
    MSG msg;
    while (g_window.finished < count && GetMessageA(&msg, 0, 0, 0) > 0) DispatchMessageA(&msg);
  }
  void PumpAll() {
    // Takes what is queued now and does not wait for more.
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Needs a command with untilCancelled set: otherwise running stays 0 and this never returns.
  // Such a job goes on until it is cancelled, so the returned pointer stays good until then.
  static CBackgroundJob* WaitForWork(CImageDocument* doc, CReportCommand* command) {
    while (!command->running) Sleep(1);
    return ProgressFindActive(doc->jobBlock);
  }
  // Asking a thread to suspend and its being stopped are separate moments; waiting here keeps
  // later checks from racing a worker that still runs.
  static void WaitStopped(CBackgroundJob* job) {
    while (!ThreadIsStopped(job->thread->m_hThread)) Sleep(1);
  }

  HWND window_ = 0;
};

TEST_F(Jobs, AJobOnTheCallingThreadReportsChangesOnlyAndFinishesBeforeStartReturns) {
  CImageDocument* doc = JobDocument();
  auto* command = new CReportCommand(doc, {5, 5, 7, 7, 7, 9});
  command->runFlags = RUN_COMMIT;  // as if run committed: the document keeps it
  command->committed = 1;
  ASSERT_TRUE(JobStart(doc->jobBlock, command, "report", 1, 0));
  // Six reports give three progress messages, for the changes to 5, 7 and 9. No queue is pumped,
  // so the finish message too was handled inside JobStart.
  EXPECT_EQ(g_window.messages, (std::vector<UINT>{WM_JOB_PROGRESS, WM_JOB_PROGRESS,
                                                  WM_JOB_PROGRESS, WM_JOB_FINISHED}));
  EXPECT_EQ(command->answers, (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(doc->GetUndoTop(), command);  // done and finished already
  EXPECT_EQ(ProgressFindActive(doc->jobBlock), nullptr);
}

TEST_F(Jobs, AJobAskedToStopIsToldSoByItsNextReport) {
  CImageDocument* doc = JobDocument();
  struct CCancelling : public CReportCommand {
    using CReportCommand::CReportCommand;
    int Do() override {
      CBackgroundJob* job = ProgressFindThread(document->jobBlock);
      answers.push_back(ProgressReport(job, 1, 0));
      JobRequestCancel(job);
      // A repeated value would send no progress message, but the pending request turns this report
      // into a cancel query, and its answer of 0 comes back.
      answers.push_back(ProgressReport(job, 1, 0));  // the same value: asked all the same
      return 1;
    }
  };
  auto* command = new CCancelling(doc, {});
  command->runFlags = RUN_COMMIT;
  command->committed = 1;
  ASSERT_TRUE(JobStart(doc->jobBlock, command, "cancel", 1, 0));
  EXPECT_EQ(command->answers, (std::vector<int>{1, 0}));
  EXPECT_EQ(g_window.messages,
            (std::vector<UINT>{WM_JOB_PROGRESS, WM_JOB_CANCEL_QUERY, WM_JOB_FINISHED}));
}

TEST_F(Jobs, AThreadedJobFinishesOnTheGuiThreadAfterEveryReport) {
  CImageDocument* doc = JobDocument();
  std::vector<int> values;
  for (int i = 1; i <= 200; ++i) values.push_back(i);
  auto* command = new CReportCommand(doc, values);
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  // These checks hold however fast the worker is, since the job cannot be completed until this
  // thread handles its message.
  EXPECT_TRUE(doc->IsBusy());
  EXPECT_FALSE(CCommand::CanEditDocument(doc));
  EXPECT_EQ(doc->GetUndoTop(), nullptr);  // not done before the finish message is handled
  PumpUntilFinished(1);
  // Drains anything queued behind the finish message, so a late report would spoil the count or
  // the last entry below.
  PumpAll();
  // The values 1 to 200 all differ, giving 200 progress messages and one finish.
  ASSERT_EQ(g_window.messages.size(), 201u);
  EXPECT_EQ(g_window.messages.back(), WM_JOB_FINISHED);
  EXPECT_NE(command->workerThread, GetCurrentThreadId());
  EXPECT_EQ(command->doneThread, GetCurrentThreadId());
  EXPECT_EQ(doc->GetUndoTop(), command);
  EXPECT_FALSE(doc->IsBusy());
}

// Linux keeps a nice value for each thread, so a thread id given as the process id reads that
// thread alone.
int NiceOf(DWORD thread) { return getpriority(PRIO_PROCESS, id_t(thread)); }

// Takes the privilege to raise priorities away from the calling thread for a while.
class NoNicePrivilege {
 public:
  // Version 3 passes 64 capability bits as two 32-bit structs; CAP_SYS_NICE is 23, so its bit is
  // in the first. Clearing the effective bit alone leaves the permitted one, which lets the
  // destructor put it back.
  NoNicePrivilege() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    syscall(SYS_capget, &header_, saved_);
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~(1u << CAP_SYS_NICE);
    syscall(SYS_capset, &header_, reduced);
  }
  ~NoNicePrivilege() { syscall(SYS_capset, &header_, saved_); }

 private:
  // A pid of 0 means the calling thread, so the object must be made and destroyed on the same
  // thread.
  __user_cap_header_struct header_ = {};
  __user_cap_data_struct saved_[2] = {};
};

TEST_F(Jobs, SuspendingAndPrioritiesShowInTheJobsLabel) {
  CImageDocument* doc = JobDocument();
  auto* command = new CReportCommand(doc, {});
  command->untilCancelled = true;
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  CBackgroundJob* job = WaitForWork(doc, command);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(JobStatusLabel(job), CMD_STR_PRIORITY_LOWEST);
  // Read before the priority is changed; the refusal check below compares it with the nice value
  // at idle.
  const int lowestNice = NiceOf(command->workerThread);
  JobSuspend(job);
  WaitStopped(job);
  EXPECT_EQ(JobStatusLabel(job), CMD_STR_JOB_SUSPENDED);
  JobResume(job);
  EXPECT_EQ(JobStatusLabel(job), CMD_STR_PRIORITY_LOWEST);

  // From normal (when raising is allowed here), three steps down reach idle and stay.
  if (JobRaisePriority(job) && JobRaisePriority(job)) {
    EXPECT_EQ(JobPriorityLabel(job), CMD_STR_PRIORITY_NORMAL);
    const UINT steps[] = {CMD_STR_PRIORITY_OTHER, CMD_STR_PRIORITY_LOWEST,
                          CMD_STR_PRIORITY_IDLE, CMD_STR_PRIORITY_IDLE};
    for (UINT label : steps) {
      EXPECT_TRUE(JobLowerPriority(job));
      EXPECT_EQ(JobPriorityLabel(job), label);
    }
  } else {
    // With the first raise refused the job still stands at lowest, so a single step down is idle.
    EXPECT_TRUE(JobLowerPriority(job));
    EXPECT_EQ(JobPriorityLabel(job), CMD_STR_PRIORITY_IDLE);
  }
  const int idleNice = NiceOf(command->workerThread);
  EXPECT_EQ(idleNice, 19);
  {
    // Without the privilege a raise that would take the worker's nice value down is refused
    // and the priority in force stays. In a process niced so far that lowest is at the ceiling
    // of nice values too, the step up from idle changes no nice value and is allowed.
    NoNicePrivilege refused;
    // If lowest is at nice 15, going up from 19 lowers the value and needs the privilege; if
    // lowest is at 19 too, nothing has to change.
    const bool needsPrivilege = lowestNice < idleNice;
    EXPECT_EQ(JobRaisePriority(job) != 0, !needsPrivilege) << "lowest at nice " << lowestNice;
    EXPECT_EQ(NiceOf(command->workerThread), idleNice);
    EXPECT_EQ(JobPriorityLabel(job),
              needsPrivilege ? CMD_STR_PRIORITY_IDLE : CMD_STR_PRIORITY_LOWEST);
  }

  // Cancelling a suspended job resumes it first.
  JobSuspend(job);
  WaitStopped(job);
  JobRequestCancel(job);
  PumpUntilFinished(1);
  // A cancelled command still reaches the undo list here, because its Do returns 1 after the loop
  // stops.
  EXPECT_EQ(doc->GetUndoTop(), command);
}

// The job list window's buttons on the selected job, the row refreshed as the timer would.
class JobListWindow {
 public:
  HWND Item(int id) const { return GetDlgItem(g_jobListDialog->m_hWnd, id); }
  void Click(int id) const {
    // The message is sent, not posted, so the dialog has handled the click when this returns. The
    // worker may still take a moment to stop.
    SendMessageA(g_jobListDialog->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 LPARAM(Item(id)));
  }
  std::string Row() const {
    // Refreshing by hand keeps the test independent of the timer. Button states are therefore read
    // after a call to Row.
    g_jobListDialog->Refresh();
    if (g_jobListDialog->m_rows.GetCount() < 1) return "";
    CString text;
    g_jobListDialog->m_rows.GetText(0, text);
    return text.GetString();
  }
  std::string SuspendText() const {
    char text[32] = "";
    GetWindowTextA(Item(JOB_LIST_SUSPEND), text, sizeof text);
    return text;
  }
  bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != 0; }
};

TEST_F(Jobs, TheJobListWindowSuspendsResumesAndStopsAJobWhichThenEnds) {
  ASSERT_TRUE(ControlsRegisterClasses());
  AfxSetResourceHandle(g_resModule);
  CImageDocument* doc = JobDocument();
  doc->SetTitle("spin.png");
  auto* command = new CReportCommand(doc, {});
  command->untilCancelled = true;
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  CBackgroundJob* job = WaitForWork(doc, command);
  job->text = "Spin";
  ASSERT_TRUE(ProgressListShow());
  EXPECT_TRUE(ProgressListIsOpen());
  const JobListWindow window;
  // Searching backwards from position 0 makes this a prefix test; the text after the third tab is
  // left unchecked.
  EXPECT_EQ(window.Row().rfind("spin.png\tSpin\tLowest\t", 0), 0u) << window.Row();

  window.Click(JOB_LIST_SUSPEND);
  WaitStopped(job);
  EXPECT_EQ(window.Row().rfind("spin.png\tSpin\tSuspended\t", 0), 0u) << window.Row();
  EXPECT_EQ(window.SuspendText(), "&Resume");
  EXPECT_FALSE(window.Enabled(JOB_LIST_RAISE));
  EXPECT_FALSE(window.Enabled(JOB_LIST_LOWER));
  // The same button now resumes, as its changed caption says.
  window.Click(JOB_LIST_SUSPEND);
  EXPECT_EQ(job->suspended, 0);
  EXPECT_EQ(window.Row().rfind("spin.png\tSpin\tLowest\t", 0), 0u) << window.Row();
  EXPECT_EQ(window.SuspendText(), "&Suspend");

  // Stopping a suspended job resumes it first, so that it sees the request and ends.
  window.Click(JOB_LIST_SUSPEND);
  WaitStopped(job);
  window.Click(JOB_LIST_STOP);
  PumpUntilFinished(1);
  EXPECT_EQ(doc->GetUndoTop(), command);
  EXPECT_EQ(window.Row(), "");
  EXPECT_FALSE(window.Enabled(JOB_LIST_STOP));
  SendMessageA(g_jobListDialog->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(ProgressListIsOpen());
  AfxSetResourceHandle(0);
}

TEST_F(Jobs, ClosingABusyDocumentCancelsAndJoinsItsJobFirst) {
  CImageDocument* doc = JobDocument();
  auto* command = new CReportCommand(doc, {});
  command->untilCancelled = true;
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  CBackgroundJob* job = WaitForWork(doc, command);
  CReportCommand::doneCount = 0;
  Close(doc);  // Done and Finish run here; the command goes with the document's lists
  EXPECT_EQ(CReportCommand::doneCount, 1);
  // The pointer is only passed on as a value here; neither it nor command may be read through
  // after Close.
  EXPECT_FALSE(JobExists(job));
  PumpAll();  // a finish message posted before the join finds its job gone
  EXPECT_EQ(g_window.messages.back(), WM_JOB_FINISHED);
}

TEST_F(Jobs, AWorkerSuspendedBesideTheGuiThreadsTileWorkNeverBlocksIt) {
  CImageDocument* doc = JobDocument();
  auto* command = new CReportCommand(doc, {});
  command->untilCancelled = true;
  command->alsoTiles = true;
  ASSERT_EQ(command->Run(RUN_COMMIT | RUN_BACKGROUND), 1);
  CBackgroundJob* job = WaitForWork(doc, command);
  for (int round = 0; round < 20; ++round) {
    JobSuspend(job);
    WaitStopped(job);
    // If the worker were stopped while holding a lock that this work needs, the loop would hang,
    // so a failure shows as a test that never ends.
    for (int i = 0; i < 5; ++i) ImgFree(ImageNewFilled(IMG_RGB24, 300, 300, round * 10 + i));
    JobResume(job);
  }
  JobRequestCancel(job);
  PumpUntilFinished(1);
}

TEST_F(Jobs, ThreadsMakingTheirFirstCoverageRowsAtOnceBuildOneSetOfBitTables) {
  constexpr int kThreads = 8;
  std::vector<ImageHeader*> images;
  for (int t = 0; t < kThreads; ++t) {
    ImageHeader* image = ImgCreate(IMG_BITS1, 64, 2, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    ImgFill(image, 255);
    TileRec* tile = ImgTileAt(image, 0, 0);
    ASSERT_TRUE(TileLockForWrite(tile));
    // The row's 64 one-bit pixels fill 8 bytes, so it holds eight set and eight clear stretches:
    // the 16 expected below.
    for (int b = 0; b < 8; ++b) TileRowAddress(tile, 0)[b] = 0xF0;  // four set, four clear
    TileUnlock(tile);
    images.push_back(image);
  }
  // Freed after the images are made, in case that work built the tables, so that the threads start
  // with none.
  ImgFreeBitTables();
  std::barrier start(kThreads);
  std::vector<int32_t*> tables(kThreads);
  std::vector<int32_t> runCounts(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      CoverageRuns* runs = nullptr;
      CovCreate(&runs, 64, 2, nullptr, 1);
      // The runs are created before the barrier, so all eight threads reach the rebuild, and with
      // it the tables, as close together as possible.
      start.arrive_and_wait();
      const RectL all = {0, 1, 63, 0};
      CovRebuildRows(runs, 0, 0, images[t], all, 0, false);
      // Each thread writes its own element of a vector sized beforehand, so no lock is needed; the
      // joins make the results visible to the checks.
      tables[t] = g_highBitTable;
      runCounts[t] = runs->row[0].count;
      CovFree(runs);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_NE(tables[t], nullptr);
    // A second build would show up as a different address in one of the threads.
    EXPECT_EQ(tables[t], tables[0]);
    EXPECT_EQ(runCounts[t], 16);
    ImgFree(images[t]);
  }
}

}  // namespace
}  // namespace cmd_test
