/*
 * Keeps one word for each 64 KB granule in a two-level table whose leaves are made on demand. No
 * region size is stored: the extent is found by walking granules from the base until one isn't the
 * allocator's or starts another region. MemTableReserve has to come first, as the other calls make
 * no leaf and pass over addresses without one. Making a leaf takes a lock; the words themselves
 * are read and written as atomics.
 */
#include "foundation/memory/mem_region_table.h"

#include <atomic>

#include "foundation/memory/mem_os.h"

constinit std::atomic<MemTableLeaf*> g_memTable[size_t(1) << MEM_TABLE_TOP_BITS] = {};

namespace {

constexpr size_t LEAF_GRANULES = size_t(1) << MEM_TABLE_LEAF_BITS;
constexpr unsigned PAGES_PER_GRANULE = 16;

constinit std::atomic_flag g_leafLock = ATOMIC_FLAG_INIT;

uint64_t GranuleOf(const void* p) {
  return reinterpret_cast<uintptr_t>(p) >> MEM_TABLE_GRANULE_SHIFT;
}

// Makes the leaf of granules whose address bits above them are `top`; null when none could be
// had.
[[gnu::noinline]] MemTableLeaf* MakeLeaf(uint64_t top) {
  while (g_leafLock.test_and_set(std::memory_order_acquire)) {
  }
  // Another thread may have made the leaf while this one waited for the lock.
  MemTableLeaf* leaf = g_memTable[top].load(std::memory_order_relaxed);
  if (!leaf) {
    leaf = static_cast<MemTableLeaf*>(MemOsMapTable(LEAF_GRANULES * sizeof(MemTableLeaf)));
    // Mapped memory is zero, so the new words read as not reserved; after a failed mapping the
    // entry stays null and the next call tries again.
    g_memTable[top].store(leaf, std::memory_order_release);
  }
  g_leafLock.clear(std::memory_order_release);
  return leaf;
}

// The byte of a granule; with `make`, its leaf is made when missing (null when the address
// lies outside the table or no leaf could be had).
inline MemTableLeaf* Slot(uint64_t g, bool make) {
  uint64_t top = g >> MEM_TABLE_LEAF_BITS;
  if (top >= (uint64_t(1) << MEM_TABLE_TOP_BITS)) return nullptr;
  MemTableLeaf* leaf = g_memTable[top].load(std::memory_order_acquire);
  if (!leaf && make) leaf = MakeLeaf(top);
  return leaf ? &leaf[g & (LEAF_GRANULES - 1)] : nullptr;
}

uint32_t Read(uint64_t g) {
  MemTableLeaf* s = Slot(g, false);
  return s ? s->load(std::memory_order_relaxed) : 0;
}

}  // namespace

void MemTableReserve(const void* base, size_t reserved) {
  uint64_t g = GranuleOf(base);
  uint64_t n = reserved >> MEM_TABLE_GRANULE_SHIFT;
  // A region of 128 KB yields 0xC0 and then 0x80; the whole word is overwritten, so no old count
  // or key survives.
  for (uint64_t i = 0; i < n; i++) {
    if (MemTableLeaf* s = Slot(g + i, true))
      s->store(i == 0 ? MEM_TABLE_OURS | MEM_TABLE_REGION_START : MEM_TABLE_OURS,
               std::memory_order_relaxed);
  }
}

// Needs to run before the addresses are unmapped, as in MemRegionGiveBack; otherwise another
// thread could be given them and lose its new entries.
void MemTableRelease(const void* base) {
  uint64_t g = GranuleOf(base);
  for (uint64_t i = 0;; i++) {
    MemTableLeaf* s = Slot(g + i, false);
    if (!s) break;
    uint32_t v = s->load(std::memory_order_relaxed);
    if (!(v & MEM_TABLE_OURS) || (i > 0 && (v & MEM_TABLE_REGION_START))) break;
    s->store(0, std::memory_order_relaxed);
  }
}

void MemTableCommitted(const void* base, size_t committed) {
  uint64_t g = GranuleOf(base);
  size_t pages = committed / 4096;
  for (uint64_t i = 0;; i++) {
    MemTableLeaf* s = Slot(g + i, false);
    if (!s) break;
    uint32_t v = s->load(std::memory_order_relaxed);
    if (!(v & MEM_TABLE_OURS) || (i > 0 && (v & MEM_TABLE_REGION_START))) break;
    // 100 KB is 25 pages: 16 for the first granule, 9 for the second, 0 for any that follow.
    unsigned here = pages > PAGES_PER_GRANULE ? PAGES_PER_GRANULE : unsigned(pages);
    pages -= here;
    // Only a change is written: every thread reads these lines.
    uint32_t now = (v & ~MEM_TABLE_COMMIT_MASK) | here;
    if (now != v) s->store(now, std::memory_order_relaxed);
  }
}

void MemTableSetPage(const void* base, bool page, uint32_t key) {
  if (MemTableLeaf* s = Slot(GranuleOf(base), false)) {
    uint32_t v = s->load(std::memory_order_relaxed);
    uint32_t now = v & ~(MEM_TABLE_KEY_MASK | MEM_TABLE_PAGE);
    if (page) now |= MEM_TABLE_PAGE | key;
    if (now != v) s->store(now, std::memory_order_release);
  }
}

bool MemTableProbe(const void* p, size_t bytes) {
  uintptr_t a = reinterpret_cast<uintptr_t>(p);
  // Nothing below 64 KB passes, nor a range that wraps; an empty range from 64 KB up does.
  if (a < 65536 || bytes == 0 || a + bytes < a) return a >= 65536 && bytes == 0;
  uintptr_t last = a + bytes - 1;
  for (uintptr_t page = a >> 12; page <= last >> 12; page++) {
    uint32_t v = Read(page >> 4);
    // Pages are committed from the granule's start, so with a count of 9, page 8 passes and page 9
    // fails.
    if (!(v & MEM_TABLE_OURS) || (page & 15) >= (v & MEM_TABLE_COMMIT_MASK)) return false;
  }
  return true;
}

size_t MemTableCommittedSize(const void* base) {
  uint64_t g = GranuleOf(base);
  size_t pages = 0;
  for (uint64_t i = 0;; i++) {
    uint32_t v = Read(g + i);
    if (!(v & MEM_TABLE_OURS) || (i > 0 && (v & MEM_TABLE_REGION_START))) break;
    pages += v & MEM_TABLE_COMMIT_MASK;
    // Commitment runs on from the base without gaps, so a granule that isn't full ends the count.
    if ((v & MEM_TABLE_COMMIT_MASK) < PAGES_PER_GRANULE) break;
  }
  return pages * 4096;
}

size_t MemTableReservedSize(const void* base) {
  uint64_t g = GranuleOf(base);
  size_t n = 0;
  for (;; n++) {
    uint32_t v = Read(g + n);
    if (!(v & MEM_TABLE_OURS) || (n > 0 && (v & MEM_TABLE_REGION_START))) break;
  }
  return n << MEM_TABLE_GRANULE_SHIFT;
}
