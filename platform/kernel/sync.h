// Synchronisation: re-entrant critical sections, events (manual and auto reset), semaphores
// (named ones are shared by every process of the user), waits on them and on threads and
// processes with time-outs, and interlocked counters.
#pragma once
#include <atomic>

#include "platform/base/types.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64

// Critical sections. A thread may enter one it holds again; it leaves it as often. Entering a
// free section takes one atomic compare-exchange and leaving it one atomic subtraction. A
// thread that finds the section held spins briefly, then sleeps. A leaving holder wakes one
// sleeper unless a waiter is awake already (spinning, or woken and not yet back): the woken
// one competes with newcomers rather than being handed the section, so a holder that comes
// back at once goes on, and no queue of sleepers forms behind it.
struct CRITICAL_SECTION {
  std::atomic<uint32_t> state;    // bit 0 held, bit 1 a waiter is awake; the rest count sleepers
  uint32_t recursion;             // how often the holder has entered
  std::atomic<uintptr_t> owner;   // the holding thread, 0 when free
  std::atomic<uint32_t> wakes;    // sleepers wait for this to change
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
// What waits for a held section or wakes a sleeper is out of line.
void SyncEnterHeld(LPCRITICAL_SECTION section);
void SyncWakeSleeper(LPCRITICAL_SECTION section);

// A value no other running thread shares: the calling thread's thread pointer.
inline uintptr_t SyncThreadSelf() { return reinterpret_cast<uintptr_t>(__builtin_thread_pointer()); }

inline void EnterCriticalSection(LPCRITICAL_SECTION section) {
  uintptr_t self = SyncThreadSelf();
  if (section->owner.load(std::memory_order_relaxed) == self) {
    section->recursion++;
    return;
  }
  uint32_t free = 0;
  if (!section->state.compare_exchange_strong(free, 1, std::memory_order_acquire,
                                              std::memory_order_relaxed))
    SyncEnterHeld(section);
  section->owner.store(self, std::memory_order_relaxed);
  section->recursion = 1;
}

inline BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  uintptr_t self = SyncThreadSelf();
  if (section->owner.load(std::memory_order_relaxed) == self) {
    section->recursion++;
    return TRUE;
  }
  uint32_t state = section->state.load(std::memory_order_relaxed);
  while (!(state & 1)) {
    if (section->state.compare_exchange_weak(state, state | 1, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
      section->owner.store(self, std::memory_order_relaxed);
      section->recursion = 1;
      return TRUE;
    }
  }
  return FALSE;
}

inline void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (--section->recursion) return;
  section->owner.store(0, std::memory_order_relaxed);
  uint32_t state = section->state.fetch_sub(1, std::memory_order_release) - 1;
  if (state >= 4 && !(state & 2)) SyncWakeSleeper(section);  // sleepers, and none awake
}

// Events. A manual-reset event stays signalled until reset and releases every waiter; an
// auto-reset one releases one waiter and resets itself. Names are not supported.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState,
                    LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Semaphores. A named semaphore that exists already (in this or another process) is opened
// with its count as it stands, and the call sets ERROR_ALREADY_EXISTS.
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES security, LONG initialCount, LONG maximumCount,
                        LPCSTR name);
// FALSE with ERROR_TOO_MANY_POSTS when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LPLONG previousCount);

// Waits on events, semaphores, threads and processes. A wait that is satisfied takes what it
// waited for (an auto-reset event's signal, one semaphore count).
DWORD WaitForSingleObject(HANDLE object, DWORD ms);
// With `waitAll` every object is taken at once or none is.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD ms);

// Interlocked operations on 32-bit counters: each returns the value as stated.
inline LONG InterlockedIncrement(volatile LONG* value) {  // the new value
  return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* value) {  // the new value
  return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(volatile LONG* target, LONG value) {  // the old value
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {  // the old value
  return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG value, LONG comparand) {
  __atomic_compare_exchange_n(target, &comparand, value, false, __ATOMIC_SEQ_CST,
                              __ATOMIC_SEQ_CST);
  return comparand;  // the old value
}
