/*
 * Wraps private anonymous mmap for the allocator: reservations are cut to their alignment here,
 * pages can be dropped while their addresses stay reserved, and a failed mapping comes back as
 * null instead of MAP_FAILED.
 */
#include "foundation/memory/mem_os.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void* MemOsReserve(size_t bytes, size_t align) {
  // An alignment more than asked, trimmed so that the base falls on its boundary.
  if (bytes > SIZE_MAX - align) return nullptr;
  size_t span = bytes + align;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  // With an align of 0x10000, a start of 0x7f0000012000 rounds up to 0x7f0000020000; what lies
  // outside the block on either side is unmapped below.
  uintptr_t base = (start + align - 1) & ~uintptr_t(align - 1);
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

