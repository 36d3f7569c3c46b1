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
