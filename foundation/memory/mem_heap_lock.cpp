// The slow paths of a heap's lock: a guest claiming it, the resident stepping aside for one, and
// the process-wide barrier that lets the resident enter without a fence.
#include <linux/membarrier.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "foundation/memory/mem_lock.h"

namespace {

// Holds by other threads are short but for inspection of the whole arena: yield a while, then
// sleep in short steps.
void Pause(unsigned tries) {
  if (tries < 100) {
    sched_yield();
  } else {
    timespec pause{0, 20000};
    nanosleep(&pause, nullptr);
  }
}

// A full barrier on every running thread of the process: a resident's mark that it is inside
// is seen by the guest, or the guest's claim by the resident.
void ForceBarrier() { syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0); }

}  // namespace

bool MemHeapLockForcedBarrier() {
  static const bool registered =
      syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
  return registered;
}

void MemHeapLock::StepAside() {
  for (;;) {
    residentIn.store(0, std::memory_order_release);
    for (unsigned tries = 0; guest.load(std::memory_order_relaxed); tries++) Pause(tries);
    MarkResidentIn();
    if (!guest.load(std::memory_order_acquire)) return;
  }
}

void MemHeapLock::EnterGuest(uintptr_t self) {
  for (unsigned tries = 0;; tries++) {
    uintptr_t none = 0;
    if (guest.load(std::memory_order_relaxed) == 0 &&
        guest.compare_exchange_weak(none, self, std::memory_order_seq_cst,
                                    std::memory_order_relaxed)) {
      break;
    }
    Pause(tries);
  }
  // A resident is set only under a guest's hold or before the heap is shared, and cleared by
  // the resident itself, which never enters as one again: seen absent, it stays absent.
  if (!forced) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
  } else if (resident.load(std::memory_order_acquire)) {
    ForceBarrier();
  }
  for (unsigned tries = 0; residentIn.load(std::memory_order_acquire); tries++) Pause(tries);
  guestDepth = 1;
}
