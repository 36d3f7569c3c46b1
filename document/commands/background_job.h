// Background jobs: a command's Do on a worker thread of the lowest priority while its document
// is busy. Each document owns a progress registry; a job ties one command to the registry, a
// worker and a cancel event. The worker reports progress and its end by messages posted to the
// registry's window (the main window), which finishes the job on the GUI thread (JobFinish).
// Suspending is cooperative: a suspended worker stops at its next progress report, never while
// it holds a lock. Every job is also on the global job list that the job list window shows.
// Jobs are made, finished and destroyed on the GUI thread; the registry and the list guard
// their lists with their locks.
#pragma once
#include <atomic>
#include <cstdint>

#include "framework/core/fw_string.h"
#include "framework/core/list.h"
#include "platform/base/types.h"
#include "platform/kernel/sync.h"

class CBackgroundJob;
class CCommand;
class CImageDocument;
class CProgressListDlg;
class CWinThread;

// Messages to the registry's window: wParam the report's parameter (0 for a finish), lParam the
// job. Progress and finish are posted from a worker and sent otherwise; the cancel question is
// always sent, and its answer (0: stop) decides.
inline constexpr UINT WM_JOB_PROGRESS = 0x5300;
inline constexpr UINT WM_JOB_CANCEL_QUERY = 0x5301;
inline constexpr UINT WM_JOB_FINISHED = 0x5302;

struct ProgressRegistry {
  HWND window;
  CImageDocument* document;
  HANDLE busyEvent;  // manual reset: set while an active job runs its work
  int (*runCallback)(CBackgroundJob* job);
  void (*finishCallback)(CBackgroundJob* job);
  CPtrList* jobs;  // the jobs registered with the document
  CRITICAL_SECTION lock;
};

class CBackgroundJob : public CFwObject {
  DECLARE_DYNAMIC(CBackgroundJob)
 public:
  CCommand* command = nullptr;
  int32_t active = 0;  // the document's active job: sets busyEvent while it works
  int32_t threaded = 0;
  std::atomic<int32_t> lastValue = 0;  // written by the worker, read by the GUI thread
  int32_t result = 0;  // what the run callback answered
  CWinThread* thread = nullptr;  // the creating thread's object, or the worker (owned)
  DWORD threadId = 0;
  ProgressRegistry* registry = nullptr;
  HANDLE cancelEvent = 0;  // manual reset: asks the worker to stop
  CRITICAL_SECTION lock;   // the end of the work against the finish on the GUI thread
  int32_t suspended = 1;   // not running: before its thread starts, while suspended, finished
  CString text;
  int32_t workDone = 0;     // the run callback has returned
  int32_t undoNoMemory = 0;  // the work ran out of memory for undo data (handled at the finish)
};

// The global job list, its lock and the job list window's object.
extern CPtrList* g_jobList;
extern CRITICAL_SECTION g_jobListLock;
extern CProgressListDlg* g_jobListDialog;

// Makes the global list, its lock and the window object unless they exist; ProgressListShutdown
// closes the window and frees them.
void ProgressListStartup();
void ProgressListShutdown();
// Hands the list and its lock to the window object and shows the window (modeless); false
// when it cannot be made.
int ProgressListShow();
// The job list window is up.
int ProgressListIsOpen();

// The document's registry: the busy event, the job list and its lock are made; null when out
// of memory.
ProgressRegistry* ProgressRegistryCreate(CImageDocument* document, HWND window,
                                         int (*run)(CBackgroundJob*),
                                         void (*finish)(CBackgroundJob*));
// Every job still registered is asked to stop, waited for and finished on the calling (GUI)
// thread first, so no worker or finish message outlives the document; then the registry goes.
void ProgressRegistryDestroy(ProgressRegistry* registry);
// The busy event is set (tested without waiting).
int ProgressIsBusy(ProgressRegistry* registry);
// The first registered job that is active, or registered for the calling thread; null.
CBackgroundJob* ProgressFindActive(ProgressRegistry* registry);
CBackgroundJob* ProgressFindThread(ProgressRegistry* registry);

// Starts a job for the command: false when an active job would meet a busy registry, or when
// memory runs out. Not threaded, or when the registry has no window to finish it or no worker
// can be started: the work runs at once on the calling thread and the job is finished before
// the call returns. Threaded: a worker at the lowest priority runs it.
int JobStart(ProgressRegistry* registry, CCommand* command, const char* text, int active,
             int threaded);
// Reports a progress value: sent on only when it differs from the last one. Suspends a
// threaded worker here while it is suspended. False when the job was asked to stop and the
// window answers the cancel question with 0.
int ProgressReport(CBackgroundJob* job, int value, WPARAM parameter);
// The GUI thread's end of a job (the window's handler of WM_JOB_FINISHED): the finish callback
// runs under the job's lock and the job is destroyed. A job that no longer exists, or whose
// work has not returned, is left alone (a stale message).
void JobFinish(CBackgroundJob* job);
// Whether the job still exists (is on the global list).
int JobExists(const CBackgroundJob* job);
// Resumes a suspended threaded job, then sets its cancel event.
void JobRequestCancel(CBackgroundJob* job);
int JobCancelRequested(const CBackgroundJob* job);
// A threaded job's worker stops at its next progress report, and goes on.
void JobSuspend(CBackgroundJob* job);
void JobResume(CBackgroundJob* job);
// The worker's priority one step down (0 and other values to -1, -1 to -2, -2 to -15, -15
// stays) or up (-15 to -2, -2 to -1, other values to 0); false when refused or not threaded.
int JobLowerPriority(CBackgroundJob* job);
int JobRaisePriority(CBackgroundJob* job);
// The worker's priority in force; normal for a job that runs on the calling thread.
int JobGetPriority(const CBackgroundJob* job);
// The label of the priority in force: 21956 normal, 21958 lowest, 21959 idle, 21957 others.
UINT JobPriorityLabel(CBackgroundJob* job);
// What the job list shows: 21955 once a suspended worker has stopped, else the priority label.
UINT JobStatusLabel(CBackgroundJob* job);
CImageDocument* JobGetDocument(const CBackgroundJob* job);
