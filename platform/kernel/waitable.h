// The shared part of the objects a thread can wait on (events, semaphores, threads,
// processes), for the kernel level's own modules. Their state changes under one lock, and
// every change wakes the waiters, who look again.
#pragma once
#include <semaphore.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/base/handles.h"

struct Waitable {
  std::atomic<int> refs{1};
  virtual ~Waitable() = default;
  // Whether a wait on the object would be satisfied now; called under the lock.
  virtual bool Signalled() = 0;
  // What a satisfied wait takes (an auto-reset event's signal, a semaphore count).
  virtual void Take() {}
  // A semaphore shared between processes, whose count lives outside the lock.
  virtual sem_t* Shared() { return nullptr; }
};

std::mutex& SyncLock();
// Wakes every waiter after a state change (the lock need not be held).
void SyncChanged();
std::condition_variable& SyncCondition();

// Enters a waitable object in the table of `kind` with its close procedure; the handle owns
// the object's first reference.
HANDLE WaitableAlloc(HandleKind kind, Waitable* object);
// The object of a waitable handle of any kind with one more reference, or null.
Waitable* WaitableRetain(HANDLE handle);
void WaitableRelease(Waitable* object);
