/*
 * Runs a command's work as a job, on a low-priority worker thread or inline in the caller, and
 * reports to a window by messages. JobStart enters the job in its registry's list and in the
 * global list, then RunJob calls the run callback and announces the end. Finish calls the finish
 * callback and frees the job, reached through JobFinish, directly when there is no window, or from
 * ProgressRegistryDestroy. Each list has its own lock, while the job's lock keeps Finish from
 * overtaking the worker's last steps.
 */
#include "document/commands/background_job.h"

#include "document/commands/command_strings.h"
#include "document/commands/undo_settings.h"
#include "document/docclass/image_document.h"
#include "document/docclass/job_list_window.h"
#include "foundation/memory/mem_helpers.h"
#include "framework/thread/thread.h"
#include "platform/base/handles.h"
#include "platform/user/cursor.h"
#include "platform/user/queue.h"

IMPLEMENT_DYNAMIC(CBackgroundJob, CFwObject)

CPtrList* g_jobList = nullptr;
// Usable only while g_jobList is non-null: ProgressListStartup initialises it before creating the
// list, and ProgressListShutdown deletes it after clearing the pointer.
CRITICAL_SECTION g_jobListLock;
CProgressListDlg* g_jobListDialog = nullptr;

namespace {

constexpr DWORD kJoinPollMs = 10;

// A wait of 0 only polls. The events here are manual-reset, so looking does not clear them.
bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Removes the pointer from the list, under the lock.
void Unlist(CPtrList* list, CRITICAL_SECTION* lock, void* item) {
  EnterCriticalSection(lock);
  if (POSITION pos = list->Find(item)) list->RemoveAt(pos);
  LeaveCriticalSection(lock);
}

CBackgroundJob* Make(ProgressRegistry* registry, CCommand* command, int active) {
  auto* job = new (std::nothrow) CBackgroundJob;
  if (!job) return nullptr;
  // Created before the lock and the list entries, so that a failure here has only the job itself
  // to delete.
  job->cancelEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!job->cancelEvent) {
    delete job;
    return nullptr;
  }
  job->command = command;
  job->active = active;
  job->registry = registry;
  // These name the calling thread until StartThread puts the worker in their place, so
  // ProgressFindThread finds an inline job from the thread that runs it.
  job->thread = AfxGetThread();
  job->threadId = GetCurrentThreadId();
  InitializeCriticalSection(&job->lock);
  EnterCriticalSection(&registry->lock);
  registry->jobs->AddTail(job);
  LeaveCriticalSection(&registry->lock);
  // Must come before the global lock is entered, since the first job is what may create that lock
  // and list.
  ProgressListStartup();
  EnterCriticalSection(&g_jobListLock);
  g_jobList->AddTail(job);
  LeaveCriticalSection(&g_jobListLock);
  return job;
}

void Destroy(CBackgroundJob* job) {
  // Leaving both lists first means no lookup can return the job while it is being torn down.
  Unlist(job->registry->jobs, &job->registry->lock, job);
  Unlist(g_jobList, &g_jobListLock, job);
  // For an inline job, thread is the caller's own, which must be neither waited for nor deleted.
  if (job->threaded && job->thread) {
    // The worker is past its last step once its handle is signalled.
    WaitForSingleObject(job->thread->m_hThread, INFINITE);
    delete job->thread;
  }
  CloseHandle(job->cancelEvent);
  DeleteCriticalSection(&job->lock);
  delete job;
}

// The finish callback under the job's lock, any lack of memory for undo data met by the work
// first; then the job goes.
void Finish(CBackgroundJob* job) {
  // A worker holds this lock from setting workDone until its busy event is reset, so entering it
  // waits for those steps. The job is still in both lists while the finish callback runs.
  EnterCriticalSection(&job->lock);
  job->suspended = 1;
  if (job->undoNoMemory) UndoOutOfMemory(JobGetDocument(job)->record);
  job->registry->finishCallback(job);
  // Released before Destroy, which deletes this critical section.
  LeaveCriticalSection(&job->lock);
  Destroy(job);
}

// The work: the run callback, then the finish message (posted from a worker under the job's
// lock, so that the finish cannot overtake the worker's last steps; sent otherwise).
void RunJob(CBackgroundJob* job) {
  ProgressRegistry* registry = job->registry;
  HCURSOR previous = 0;
  if (!job->threaded) previous = SetCursor(LoadCursorA(0, IDC_WAIT));
  // Set for the whole run of an active job; JobStart refuses another active one meanwhile.
  if (job->active) SetEvent(registry->busyEvent);
  job->result = registry->runCallback(job);
  if (job->threaded) {
    EnterCriticalSection(&job->lock);
    // Set before the message goes out, because JobFinish ignores a job whose work is not marked
    // done.
    job->workDone = 1;
    PostMessageA(registry->window, WM_JOB_FINISHED, 0, LPARAM(job));
    if (job->active) ResetEvent(registry->busyEvent);
    LeaveCriticalSection(&job->lock);
    // Once the lock is released the job may be freed by the finishing thread, so nothing after it
    // touches the job.
    return;
  }
  // Cleared before the finish is announced, so the registry is no longer busy when the window or
  // the finish callback reacts.
  if (job->active) ResetEvent(registry->busyEvent);
  job->workDone = 1;
  if (registry->window) SendMessageA(registry->window, WM_JOB_FINISHED, 0, LPARAM(job));
  else Finish(job);
  // The job may be gone by now; only the local cursor handle is used.
  SetCursor(previous);
}

UINT WorkerProc(LPVOID param) {
  RunJob(static_cast<CBackgroundJob*>(param));
  return 0;
}

// Starts the worker; false when it cannot be had.
bool StartThread(CBackgroundJob* job) {
  ResetEvent(job->cancelEvent);
  // Starts suspended so that threaded, thread and threadId are in place, and automatic deletion is
  // off, before the worker can run or end.
  CWinThread* worker =
      AfxBeginThread(WorkerProc, job, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
  // The job's fields are still those of the calling thread here, so JobStart can go on to run it
  // inline.
  if (!worker) return false;
  worker->m_bAutoDelete = FALSE;  // the job deletes it once the thread has ended
  job->threaded = 1;
  job->suspended = 0;
  job->thread = worker;
  job->threadId = worker->m_nThreadID;
  worker->ResumeThread();
  return true;
}

// Waits for a worker to end while serving what it sends the calling thread (its cancel
// question).
void Join(CBackgroundJob* job) {
  MSG msg;
  while (WaitForSingleObject(job->thread->m_hThread, kJoinPollMs) == WAIT_TIMEOUT) {
    // Peeking delivers messages sent from other threads and leaves posted ones queued. Without it,
    // a worker blocked in the SendMessageA of ProgressReport would wait on this thread while this
    // thread waits on it.
    PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
  }
}

// The first registered job the test accepts, under the registry's lock.
template <class Test>
CBackgroundJob* FindJob(ProgressRegistry* registry, Test test) {
  if (!registry) return nullptr;
  CBackgroundJob* found = nullptr;
  EnterCriticalSection(&registry->lock);
  for (POSITION pos = registry->jobs->GetHeadPosition(); pos && !found;) {
    auto* job = static_cast<CBackgroundJob*>(registry->jobs->GetNext(pos));
    if (!job) break;
    if (test(job)) found = job;
  }
  LeaveCriticalSection(&registry->lock);
  return found;
}

}  // namespace

void ProgressListStartup() {
  if (g_jobList) return;
  InitializeCriticalSection(&g_jobListLock);
  g_jobList = new CPtrList(10);
  g_jobListDialog = JobListWindowNew();
}

void ProgressListShutdown() {
  if (!g_jobList) return;
  // The window goes first, as ProgressListShow gave it the list and the lock deleted below.
  JobListWindowDelete(g_jobListDialog);
  g_jobListDialog = nullptr;
  delete g_jobList;
  g_jobList = nullptr;
  DeleteCriticalSection(&g_jobListLock);
}

int ProgressListShow() {
  ProgressListStartup();
  // ProgressListStartup returns early once the list exists, so a missing window is made here.
  if (!g_jobListDialog) g_jobListDialog = JobListWindowNew();
  return JobListWindowShow(g_jobListDialog, g_jobList, &g_jobListLock) ? 1 : 0;
}

int ProgressListIsOpen() { return JobListWindowIsOpen(g_jobListDialog) ? 1 : 0; }

ProgressRegistry* ProgressRegistryCreate(CImageDocument* document, HWND window,
                                         int (*run)(CBackgroundJob*),
                                         void (*finish)(CBackgroundJob*)) {
  auto* registry = static_cast<ProgressRegistry*>(MemAllocZero(sizeof(ProgressRegistry)));
  if (!registry) return nullptr;
  registry->busyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!registry->busyEvent) {
    MemRelease(registry);
    return nullptr;
  }
  registry->window = window;
  registry->document = document;
  registry->runCallback = run;
  registry->finishCallback = finish;
  registry->jobs = new CPtrList(10);
  InitializeCriticalSection(&registry->lock);
  return registry;
}

void ProgressRegistryDestroy(ProgressRegistry* registry) {
  if (!registry) return;
  // The test accepts every job, so this takes the head until the list is empty. It ends because
  // Finish unlists the job each time.
  while (CBackgroundJob* job = FindJob(registry, [](CBackgroundJob*) { return true; })) {
    JobRequestCancel(job);
    if (job->threaded) Join(job);
    // Does not wait for the worker's posted finish message; if that arrives later, JobFinish no
    // longer finds the job in the list.
    Finish(job);
  }
  EnterCriticalSection(&registry->lock);
  delete registry->jobs;
  LeaveCriticalSection(&registry->lock);
  CloseHandle(registry->busyEvent);
  DeleteCriticalSection(&registry->lock);
  MemRelease(registry);
}

int ProgressIsBusy(ProgressRegistry* registry) {
  return registry && IsSet(registry->busyEvent) ? 1 : 0;
}

CBackgroundJob* ProgressFindActive(ProgressRegistry* registry) {
  return FindJob(registry, [](CBackgroundJob* job) { return job->active != 0; });
}

CBackgroundJob* ProgressFindThread(ProgressRegistry* registry) {
  const DWORD self = GetCurrentThreadId();
  return FindJob(registry, [self](CBackgroundJob* job) { return job->threadId == self; });
}

int JobStart(ProgressRegistry* registry, CCommand* command, const char* text, int active,
             int threaded) {
  // Only active jobs exclude each other; a job with active 0 starts even while the registry is
  // busy.
  if (active && ProgressIsBusy(registry)) return 0;
  CBackgroundJob* job = Make(registry, command, active);
  if (!job) return 0;
  job->text = text;
  // A worker's finish needs a window to come back through.
  if (!threaded || !registry->window || !StartThread(job)) RunJob(job);
  // An inline job has already run by this point and may be freed, so 1 means it was started, not
  // that it succeeded.
  return 1;
}

int ProgressReport(CBackgroundJob* job, int value, WPARAM parameter) {
  ProgressRegistry* registry = job->registry;
  if (job->threaded) ThreadSuspendPoint();
  // A repeated value sends nothing: after 41, another 41 is silent and 42 sends again.
  if (value != job->lastValue) {
    job->lastValue = value;
    if (job->threaded) PostMessageA(registry->window, WM_JOB_PROGRESS, parameter, LPARAM(job));
    else SendMessageA(registry->window, WM_JOB_PROGRESS, parameter, LPARAM(job));
  }
  // A stop request is answered even while the value stands still.
  if (IsSet(job->cancelEvent)) {
    // The window decides: 0 is returned only when it answers 0. The event stays set, so a refused
    // cancel is asked about again at the next report.
    return SendMessageA(registry->window, WM_JOB_CANCEL_QUERY, parameter, LPARAM(job)) != 0;
  }
  return 1;
}

int JobExists(const CBackgroundJob* job) {
  // Only the pointer's value is compared, so a job already freed can be asked about. Without the
  // list there is no lock to enter either.
  if (!g_jobList || !job) return 0;
  EnterCriticalSection(&g_jobListLock);
  const bool found = g_jobList->Find(const_cast<CBackgroundJob*>(job)) != nullptr;
  LeaveCriticalSection(&g_jobListLock);
  return found ? 1 : 0;
}

void JobFinish(CBackgroundJob* job) {
  // The list check must come first, as workDone can be read only from a job that still exists.
  if (JobExists(job) && job->workDone) Finish(job);
}

void JobRequestCancel(CBackgroundJob* job) {
  // A suspended worker would never reach the cancel check in ProgressReport, and a Join on it
  // would not end.
  if (job->threaded && job->suspended) JobResume(job);
  SetEvent(job->cancelEvent);
}

int JobCancelRequested(const CBackgroundJob* job) { return IsSet(job->cancelEvent) ? 1 : 0; }

void JobSuspend(CBackgroundJob* job) {
  if (!job->threaded) return;
  job->thread->SuspendThread();
  job->suspended = 1;
}

void JobResume(CBackgroundJob* job) {
  if (!job->threaded) return;
  job->thread->ResumeThread();
  job->suspended = 0;
}

int JobLowerPriority(CBackgroundJob* job) {
  if (!job->threaded) return 0;
  const int now = job->thread->GetThreadPriority();
  // Steps down from normal through below normal and lowest to idle, where it stays. A worker
  // starts at lowest, so its first step gives idle.
  const int lower = now == THREAD_PRIORITY_BELOW_NORMAL ? THREAD_PRIORITY_LOWEST
                    : now == THREAD_PRIORITY_LOWEST || now == THREAD_PRIORITY_IDLE
                        ? THREAD_PRIORITY_IDLE
                        : THREAD_PRIORITY_BELOW_NORMAL;
  return job->thread->SetThreadPriority(lower);
}

int JobRaisePriority(CBackgroundJob* job) {
  if (!job->threaded) return 0;
  const int now = job->thread->GetThreadPriority();
  // The same steps upwards, ending at normal; below normal and everything above it give normal.
  const int higher = now == THREAD_PRIORITY_IDLE     ? THREAD_PRIORITY_LOWEST
                     : now == THREAD_PRIORITY_LOWEST ? THREAD_PRIORITY_BELOW_NORMAL
                                                     : THREAD_PRIORITY_NORMAL;
  return job->thread->SetThreadPriority(higher);
}

int JobGetPriority(const CBackgroundJob* job) {
  return job->threaded ? job->thread->GetThreadPriority() : THREAD_PRIORITY_NORMAL;
}

UINT JobPriorityLabel(CBackgroundJob* job) {
  switch (JobGetPriority(job)) {
    case THREAD_PRIORITY_NORMAL:
      return CMD_STR_PRIORITY_NORMAL;
    case THREAD_PRIORITY_LOWEST:
      return CMD_STR_PRIORITY_LOWEST;
    case THREAD_PRIORITY_IDLE:
      return CMD_STR_PRIORITY_IDLE;
    // Below normal, which both priority steps can set, has no case of its own and lands here.
    default:
      return CMD_STR_PRIORITY_OTHER;
  }
}

UINT JobStatusLabel(CBackgroundJob* job) {
  // For a worker the flag alone is not enough: its thread must also be found stopped. Otherwise
  // the priority is shown.
  const bool stopped = job->suspended && (!job->threaded || ThreadIsStopped(job->thread->m_hThread));
  return stopped ? CMD_STR_JOB_SUSPENDED : JobPriorityLabel(job);
}

CImageDocument* JobGetDocument(const CBackgroundJob* job) { return job->registry->document; }
