/*
 * Runs threads as detached pthreads behind reference-counted objects in the handle table.
 * CreateThread makes the object, starts Trampoline on it and waits until the new thread has
 * published its id; Trampoline runs the start routine, and Finish records the exit code and wakes
 * the waiters. Calls that take a handle get a reference with Retain, work under the one SyncLock
 * and give it back with Release. Suspension is a count that the target itself checks, sleeping on
 * the shared condition until ResumeThread brings it to 0.
 */
#include "platform/kernel/threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <memory>

#include "platform/base/lasterror.h"
#include "platform/kernel/waitable.h"

namespace {

constexpr HANDLE CURRENT_THREAD = 0xFFFFFFFEu;

// A `tid` of 0 means the thread has not run yet. `suspendCount` is only the request to stop, while
// `stopped` says that the thread really sleeps in WaitWhileSuspended, so a thread can have a count
// above 0 and still be running.
struct ThreadObject : Waitable {
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID parameter = nullptr;
  pid_t tid = 0;
  int baseNice = 0;
  int priority = THREAD_PRIORITY_NORMAL;
  std::atomic<int> suspendCount{0};  // changed under the lock, read without it too
  bool stopped = false;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  bool foreign = false;
  bool Signalled() override { return ended; }
};

thread_local ThreadObject* t_self = nullptr;
// Threads the layer did not start get an object of their own on first need.
thread_local std::unique_ptr<ThreadObject> t_foreign;

pid_t CurrentTid() { return (pid_t)syscall(SYS_gettid); }

int NiceOf(pid_t tid) {
  // -1 is a valid nice value as well as getpriority's failure result, so errno is cleared first
  // and decides.
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, (id_t)tid);
  return errno ? 0 : nice;
}

ThreadObject* Self() {
  if (t_self) return t_self;
  if (!t_foreign) {
    t_foreign = std::make_unique<ThreadObject>();
    t_foreign->foreign = true;
    t_foreign->tid = CurrentTid();
    t_foreign->baseNice = NiceOf(t_foreign->tid);
  }
  return t_foreign.get();
}

// The thread object of a handle with a reference, the calling thread's for the pseudo handle.
ThreadObject* Retain(HANDLE handle) {
  if (handle == CURRENT_THREAD) {
    ThreadObject* self = Self();
    self->refs++;
    return self;
  }
  if (HandleKindOf(handle) != HK_THREAD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return (ThreadObject*)WaitableRetain(handle);
}

void Release(ThreadObject* thread) {
  if (thread->foreign)
    thread->refs--;  // owned by its thread
  else
    WaitableRelease(thread);
}

// Calls use(thread) under the lock for the thread of a handle; false when it is none.
template <typename Use>
bool WithThread(HANDLE handle, Use&& use) {
  ThreadObject* thread = Retain(handle);
  if (!thread) return false;
  {
    std::lock_guard<std::mutex> guard(SyncLock());
    use(*thread);
  }
  Release(thread);
  return true;
}

// Blocks while the thread's suspend count is above 0; the lock must be held.
void WaitWhileSuspended(ThreadObject* self, std::unique_lock<std::mutex>& guard) {
  if (self->suspendCount == 0) return;
  // The wait below gives up the lock while asleep, which lets ResumeThread change the count. The
  // condition is shared with other waits, so a wake-up may concern something else and the count is
  // looked at again.
  self->stopped = true;
  SyncChanged();
  while (self->suspendCount > 0) SyncCondition().wait(guard);
  self->stopped = false;
}

void Finish(ThreadObject* self, DWORD code) {
  {
    // The code and the flag change under one lock, so whoever sees the thread as ended under it
    // reads the final code.
    std::lock_guard<std::mutex> guard(SyncLock());
    self->exitCode = code;
    self->ended = true;
  }
  SyncChanged();
  t_self = nullptr;
  WaitableRelease(self);
}

void* Trampoline(void* argument) {
  ThreadObject* self = (ThreadObject*)argument;
  t_self = self;
  {
    std::unique_lock<std::mutex> guard(SyncLock());
    // The id and base nice are set before any suspension, since CreateThread waits for a non-zero
    // `tid` even when the thread starts suspended.
    self->tid = CurrentTid();
    self->baseNice = NiceOf(self->tid);
    SyncChanged();
    WaitWhileSuspended(self, guard);
  }
  DWORD code = self->start(self->parameter);
  Finish(self, code);
  return nullptr;
}

// Nice value of a priority relative to the thread's nice at its start.
bool NiceOfPriority(int priority, int base, int* nice) {
  int offset;
  switch (priority) {
    case THREAD_PRIORITY_IDLE: *nice = 19; return true;
    case THREAD_PRIORITY_TIME_CRITICAL: *nice = -20; return true;
    case THREAD_PRIORITY_LOWEST: offset = 10; break;
    case THREAD_PRIORITY_BELOW_NORMAL: offset = 5; break;
    case THREAD_PRIORITY_NORMAL: offset = 0; break;
    case THREAD_PRIORITY_ABOVE_NORMAL: offset = -5; break;
    case THREAD_PRIORITY_HIGHEST: offset = -10; break;
    default: return false;
  }
  // With a base of 5, LOWEST gives 15; with a base of 12 it would be 22 and is held at 19. IDLE
  // and TIME_CRITICAL ignore the base.
  int value = base + offset;
  *nice = value < -20 ? -20 : value > 19 ? 19 : value;
  return true;
}

}  // namespace

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD id) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ThreadObject* thread = new ThreadObject;
  thread->start = start;
  thread->parameter = parameter;
  thread->suspendCount = (flags & CREATE_SUSPENDED) ? 1 : 0;
  thread->refs = 2;  // the handle's and the running thread's
  HANDLE handle = WaitableAlloc(HK_THREAD, thread);
  if (!handle) {
    delete thread;
    return 0;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  if (stackSize) pthread_attr_setstacksize(&attributes, stackSize < 65536 ? 65536 : stackSize);
  pthread_t pthread;
  int error = pthread_create(&pthread, &attributes, Trampoline, thread);
  pthread_attr_destroy(&attributes);
  if (error) {
    // Trampoline never ran, so its reference is dropped by hand and CloseHandle gives up the
    // handle's. The error is set after that, so it is the one the caller sees.
    thread->refs--;
    CloseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  // The thread's id is known once it runs (a suspended thread waits after that point).
  std::unique_lock<std::mutex> guard(SyncLock());
  while (thread->tid == 0) SyncCondition().wait(guard);
  if (id) *id = (DWORD)thread->tid;
  return handle;
}

DWORD ResumeThread(HANDLE handle) {
  ThreadObject* thread = Retain(handle);
  if (!thread) return (DWORD)-1;
  DWORD before;
  {
    std::lock_guard<std::mutex> guard(SyncLock());
    before = (DWORD)thread->suspendCount;
    // A count of 0 stays 0, so resuming a thread that is not suspended returns 0 and changes
    // nothing.
    if (thread->suspendCount > 0) thread->suspendCount--;
  }
  SyncChanged();
  Release(thread);
  return before;
}

DWORD SuspendThread(HANDLE handle) {
  ThreadObject* thread = Retain(handle);
  if (!thread) return (DWORD)-1;
  DWORD before;
  {
    std::unique_lock<std::mutex> guard(SyncLock());
    before = (DWORD)thread->suspendCount++;
    // A thread that suspends itself stops at once.
    if (thread == Self()) WaitWhileSuspended(thread, guard);
  }
  Release(thread);
  return before;
}

void ThreadSuspendPoint() {
  ThreadObject* self = Self();
  // This read without the lock keeps frequent calls cheap. A request it does not see yet is caught
  // at a later call, and WaitWhileSuspended reads the count again under the lock.
  if (self->suspendCount.load(std::memory_order_relaxed) == 0) return;
  std::unique_lock<std::mutex> guard(SyncLock());
  WaitWhileSuspended(self, guard);
}

BOOL ThreadIsStopped(HANDLE handle) {
  BOOL stopped = FALSE;
  WithThread(handle, [&](ThreadObject& thread) { stopped = thread.stopped; });
  return stopped;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
  BOOL ok = FALSE;
  WithThread(handle, [&](ThreadObject& thread) {
    int nice;
    // The nice value is worked out from the base and not from the present one, so setting
    // BELOW_NORMAL twice adds 5 once.
    if (!NiceOfPriority(priority, thread.baseNice, &nice)) {
      SetLastError(ERROR_INVALID_PARAMETER);
    } else if (thread.ended) {
      // The system may have given the id to another thread by now. Finish needs the same lock to
      // set `ended`, so the flag cannot change between this test and setpriority.
      SetLastError(ERROR_INVALID_HANDLE);
    } else if (setpriority(PRIO_PROCESS, (id_t)thread.tid, nice) != 0) {
      SetLastError(errno == EACCES || errno == EPERM ? ERROR_PRIVILEGE_NOT_HELD : LastErrorFromErrno(errno));
    } else {
      thread.priority = priority;
      ok = TRUE;
    }
  });
  return ok;
}

int GetThreadPriority(HANDLE handle) {
  int priority = THREAD_PRIORITY_ERROR_RETURN;
  WithThread(handle, [&](ThreadObject& thread) { priority = thread.priority; });
  return priority;
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD code) {
  return WithThread(handle, [&](ThreadObject& thread) { *code = thread.exitCode; });
}

void ExitThread(DWORD code) {
  // pthread_exit does not return into Trampoline, so Finish has to run here, or the waiters would
  // never see the thread end.
  if (ThreadObject* self = t_self) Finish(self, code);
  pthread_exit(nullptr);
}

HANDLE GetCurrentThread() { return CURRENT_THREAD; }

DWORD GetCurrentThreadId() { return (DWORD)CurrentTid(); }

void Sleep(DWORD ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  if (ms == 0xFFFFFFFFu) {
    for (;;) pause();
  }
  // 1500 ms become 1 s and 500000000 ns. nanosleep writes the time left back into `ts`, so after a
  // signal the loop sleeps only the rest.
  timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}
