// Locks of the allocator: the recursive lock inside a locked arena, and process-wide locks
// that make themselves on first use, so they work before any static constructor has run.
#pragma once
#include <atomic>

#include "platform/kernel/sync.h"

// The lock of a locked arena: a critical section, which the holder may enter again.
struct MemLock {
  CRITICAL_SECTION cs;

  void Init() { InitializeCriticalSection(&cs); }
  void Delete() { Init(); }
  void Enter() { EnterCriticalSection(&cs); }
  void Leave() { LeaveCriticalSection(&cs); }
};

// The lock of a heap of the default arena. Only the heap's thread takes it in the normal
// course, so entering is one atomic compare-exchange and leaving one plain store. A thread
// that finds it held (inspection, a free into an orphaned heap) counts itself as waiting and
// yields until it is free; while any thread waits, newcomers wait too, so that a heap's busy
// thread lets the waiter in. The holder may enter it again.
struct MemHeapLock {
  std::atomic<uintptr_t> owner;  // the holding thread, 0 when free
  std::atomic<uint32_t> waiters;
  uint32_t recursion;

  void Enter() {
    uintptr_t self = SyncThreadSelf();
    if (owner.load(std::memory_order_relaxed) == self) {
      recursion++;
      return;
    }
    uintptr_t free = 0;
    if (waiters.load(std::memory_order_relaxed) ||
        !owner.compare_exchange_strong(free, self, std::memory_order_acquire,
                                       std::memory_order_relaxed)) {
      EnterHeld(self);
    }
    recursion = 1;
  }
  void Leave() {
    if (--recursion == 0) owner.store(0, std::memory_order_release);
  }
  void EnterHeld(uintptr_t self);
};

struct MemStaticLock {
  std::atomic<int> state;  // 0 not made, 1 being made, 2 ready
  MemLock lock;
  void Enter();
  void Leave() { lock.Leave(); }
  void Delete();  // back to "not made"; only when no other thread can be using it
};

struct MemStaticHold {
  MemStaticLock& l;
  explicit MemStaticHold(MemStaticLock& lock) : l(lock) { l.Enter(); }
  ~MemStaticHold() { l.Leave(); }
  MemStaticHold(const MemStaticHold&) = delete;
  MemStaticHold& operator=(const MemStaticHold&) = delete;
};
