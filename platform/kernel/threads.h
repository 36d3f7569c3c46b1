// Threads behind 32-bit handles: creation (also suspended), priorities as nice values, exit
// codes, and cooperative suspension: SuspendThread takes effect when the thread next calls
// ThreadSuspendPoint, never at an arbitrary point, so a suspended thread holds no lock it
// was not holding at that call. A thread handle is signalled when the thread ends.
#pragma once
#include "platform/base/types.h"

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

#define CREATE_SUSPENDED 0x4
#define STILL_ACTIVE 259

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                    LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD id);
// Suspend counts: both return the count before the call, or (DWORD)-1.
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
// Stops the calling thread here while its suspend count is above 0. Threads that may be
// suspended call it at their progress reports.
void ThreadSuspendPoint();
// Whether the thread is stopped in ThreadSuspendPoint (or has not started yet because it was
// created suspended).
BOOL ThreadIsStopped(HANDLE thread);

// Lowering a priority always works; raising it needs a privilege the process usually lacks:
// FALSE with ERROR_PRIVILEGE_NOT_HELD, and the priority in force stays.
BOOL SetThreadPriority(HANDLE thread, int priority);
// The priority in force.
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD code);
// Ends the calling thread, which must have been made by CreateThread.
[[noreturn]] void ExitThread(DWORD code);

// A pseudo handle for the calling thread, valid in the calls above.
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();

// Sleep(0) gives the rest of the time slice to another thread.
void Sleep(DWORD ms);
