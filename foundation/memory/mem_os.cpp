#include "foundation/memory/mem_os.h"

#include <linux/membarrier.h>
#include <sched.h>
#include <time.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace {

constexpr size_t GRANULE = 65536;

}  // namespace

void* MemOsReserve(size_t bytes) {
  // One granule more than asked, trimmed so that the base falls on a 64 KB boundary.
  size_t span = bytes + GRANULE;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  uintptr_t base = (start + GRANULE - 1) & ~uintptr_t(GRANULE - 1);
  if (base > start) munmap(raw, base - start);
  uintptr_t end = start + span;
  if (end > base + bytes) munmap(reinterpret_cast<void*>(base + bytes), end - (base + bytes));
  return reinterpret_cast<void*>(base);
}

void MemOsDecommit(void* p, size_t bytes) {
  if (bytes) madvise(p, bytes, MADV_DONTNEED);
}

void MemOsRelease(void* base, size_t reserved) { munmap(base, reserved); }

void* MemOsMapTable(size_t bytes) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

bool MemOsProcessBarrierReady() {
  static std::atomic<int> ready{-1};  // -1 unknown, 0 not available, 1 registered
  int r = ready.load(std::memory_order_acquire);
  if (r < 0) {
    r = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    ready.store(r, std::memory_order_release);
  }
  return r == 1;
}

void MemOsProcessBarrier() { syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0); }

void MemOsWait(int round) {
  if (round < 64) {
    sched_yield();
  } else {
    timespec pause{0, 50000};
    nanosleep(&pause, nullptr);
  }
}
