#include "foundation/memory/mem_lock.h"

#include "foundation/memory/mem_os.h"

namespace {

// Uncontended entries in a row by one thread before the lock is biased to it: a revocation
// costs a few microseconds, so it must be rare against the entries it saves.
constexpr uint32_t BIAS_RUN = 4096;

}  // namespace

void MemLock::Init() {
  InitializeCriticalSection(&cs);
  bias.store(0, std::memory_order_relaxed);
  inside.store(0, std::memory_order_relaxed);
  insideAgain = 0;
  run = 0;
  last = 0;
}

void MemLock::EnterShared(uintptr_t self) {
  bool quick = TryEnterCriticalSection(&cs);
  if (!quick) EnterCriticalSection(&cs);
  if (cs.recursion > 1) return;
  if (bias.load(std::memory_order_relaxed)) {
    // Past the barrier the biased thread finds the bias gone when it next enters, or it is
    // inside already and seen to be.
    bias.store(0, std::memory_order_relaxed);
    MemOsProcessBarrier();
    for (int round = 0; inside.load(std::memory_order_acquire); round++) MemOsWait(round);
    run = 0;
    return;
  }
  // Counted under the critical section, which this thread holds.
  if (!quick || last != self) {
    last = self;
    run = 0;
  } else if (++run == BIAS_RUN && MemOsProcessBarrierReady()) {
    bias.store(self, std::memory_order_relaxed);
  }
}
