// Locks of the allocator: the recursive lock inside a locked arena, and process-wide locks
// that make themselves on first use, so they work before any static constructor has run.
#pragma once
#include <atomic>

#include "platform/kernel/sync.h"

// A critical section held only for a few hundred instructions at a time. While one thread
// alone keeps coming back to it, the lock is biased to that thread, which then enters and
// leaves with plain loads and stores and no atomic read-modify-write. Any other thread takes
// the critical section and revokes the bias first: a process-wide memory barrier makes sure
// that the biased thread either sees the revocation or is seen inside, and the newcomer waits
// for it to leave.
struct MemLock {
  CRITICAL_SECTION cs;
  std::atomic<uintptr_t> bias;    // the thread the lock is biased to, 0 for none
  std::atomic<uintptr_t> inside;  // the biased thread while it holds the lock, else 0
  uint32_t insideAgain;           // how often the biased thread has entered again
  uint32_t run;                   // the entries in a row, none contended, by `last`
  uintptr_t last;

  void Init();
  void Delete() { Init(); }
  void Enter() {
    uintptr_t self = SyncThreadSelf();
    if (inside.load(std::memory_order_relaxed) == self) {
      insideAgain++;
      return;
    }
    if (bias.load(std::memory_order_relaxed) == self) {
      inside.store(self, std::memory_order_relaxed);
      // Only the compiler is held back here: the revoking thread's barrier orders the store
      // before the check that follows it.
      std::atomic_signal_fence(std::memory_order_seq_cst);
      if (bias.load(std::memory_order_acquire) == self) return;
      inside.store(0, std::memory_order_relaxed);
    }
    EnterShared(self);
  }
  void Leave() {
    if (inside.load(std::memory_order_relaxed) == SyncThreadSelf()) {
      if (insideAgain) {
        insideAgain--;
      } else {
        inside.store(0, std::memory_order_release);
      }
      return;
    }
    LeaveCriticalSection(&cs);
  }

  // The way through the critical section, for every thread but the biased one.
  void EnterShared(uintptr_t self);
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
