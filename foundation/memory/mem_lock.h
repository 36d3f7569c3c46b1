// Locks of the allocator: the recursive lock inside a locked arena, and process-wide locks
// that make themselves on first use, so they work before any static constructor has run.
#pragma once
#include <atomic>

#include "platform/kernel/sync.h"

// Held only for a few hundred instructions at a time, so a thread that finds it taken tries
// again for a while before it sleeps.
struct MemLock {
  CRITICAL_SECTION cs;
  void Init() { InitializeCriticalSection(&cs); }
  void Delete() { DeleteCriticalSection(&cs); }
  void Enter() {
    for (int i = 0; i < 12; i++) {
      if (TryEnterCriticalSection(&cs)) return;
      for (int j = 0; j < 1 << (i < 7 ? i : 7); j++) Pause();
    }
    EnterCriticalSection(&cs);
  }
  void Leave() { LeaveCriticalSection(&cs); }
  static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }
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
