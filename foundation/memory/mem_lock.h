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

// The lock of a heap of the default arena, biased towards the heap's own thread (its resident),
// which takes it around nearly every request while other threads take it seldom (inspection, a
// free into an orphaned heap, a large block or a resize from another thread). The resident
// enters with two plain stores and a load, no atomic read-modify-write: it marks itself inside,
// then looks for a guest. A guest first claims the guest slot, which makes the resident step
// aside at its next entry, then waits until the resident is out. The resident's store and its
// load are ordered against the guest's by a barrier that the guest forces on every thread of
// the process (a system call), so the resident pays for none; where the system has no such
// call, the resident orders them with a fence of its own. A heap without a resident (an
// orphan) needs no barrier. Either holder may enter again.
struct MemHeapLock {
  std::atomic<uintptr_t> resident;  // the heap's thread, 0 for an orphan; set under a guest hold
  std::atomic<uint32_t> residentIn;  // 1 while the resident holds or is about to
  std::atomic<uintptr_t> guest;      // the other thread that holds it or waits for it, 0 none
  uint32_t residentDepth;            // the resident's own
  uint32_t guestDepth;               // the guest's own
  bool forced;  // guests force the barrier: set once when the heap is made, before anyone uses it

  void Enter() {
    uintptr_t self = SyncThreadSelf();
    if (guest.load(std::memory_order_relaxed) == self) {
      guestDepth++;
    } else if (resident.load(std::memory_order_relaxed) == self) {
      if (residentDepth++ == 0) EnterResident();
    } else {
      EnterGuest(self);
    }
  }
  void Leave() {
    if (guest.load(std::memory_order_relaxed) == SyncThreadSelf()) {
      if (--guestDepth == 0) guest.store(0, std::memory_order_release);
    } else if (--residentDepth == 0) {
      residentIn.store(0, std::memory_order_release);
    }
  }
  // The resident marks itself inside before it looks for a guest.
  void MarkResidentIn() {
    residentIn.store(1, std::memory_order_relaxed);
    if (forced) {
      std::atomic_signal_fence(std::memory_order_seq_cst);
    } else {
      std::atomic_thread_fence(std::memory_order_seq_cst);
    }
  }
  void EnterResident() {
    MarkResidentIn();
    if (guest.load(std::memory_order_acquire)) StepAside();
  }
  void StepAside();  // the resident lets a guest in, then enters
  void EnterGuest(uintptr_t self);
};

// Makes guests of heaps made from now on force the barrier, where the system can; once, before
// the first heap.
bool MemHeapLockForcedBarrier();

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
