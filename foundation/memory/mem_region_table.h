// The allocator's table of its own address space, one word per 64 KB granule: whether the
// allocator reserved it, whether a region or a tagged page starts there, how many 4 KB pages of
// it are committed, and for a page its kind, the heap it belongs to and, for a small page, the
// one class of its blocks (the page key, which changes together with the tag in the page's
// region header). Readers take no lock; a pointer
// is judged without touching it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr int MEM_TABLE_GRANULE_SHIFT = 16;
constexpr int MEM_TABLE_LEAF_BITS = 16;  // one leaf covers 4 GB of address space
constexpr int MEM_TABLE_TOP_BITS = 48 - MEM_TABLE_GRANULE_SHIFT - MEM_TABLE_LEAF_BITS;
constexpr uint32_t MEM_TABLE_OURS = 0x80;
constexpr uint32_t MEM_TABLE_REGION_START = 0x40;
constexpr uint32_t MEM_TABLE_PAGE = 0x20;
constexpr uint32_t MEM_TABLE_COMMIT_MASK = 0x1F;
// A page's key: its kind in bits 8 to 10, a small page's class in bits 11 to 14, the serial
// number of its heap (0 for an arena's page) from bit 15 on.
constexpr int MEM_TABLE_KIND_SHIFT = 8;
constexpr int MEM_TABLE_CLASS_SHIFT = 11;
constexpr int MEM_TABLE_HEAP_SHIFT = 15;
constexpr uint32_t MEM_TABLE_KEY_MASK = ~uint32_t(0xFF);
constexpr uint32_t MEM_TABLE_HEAP_LIMIT = uint32_t(1) << (32 - MEM_TABLE_HEAP_SHIFT);
// The bits that tell a page of one heap, whatever its kind and committed size.
constexpr uint32_t MEM_TABLE_HEAP_MASK =
    ~((uint32_t(1) << MEM_TABLE_HEAP_SHIFT) - 1) | MEM_TABLE_OURS | MEM_TABLE_PAGE;

constexpr uint32_t MemTableKey(uint32_t heap, int kind, int smallClass = 0) {
  return heap << MEM_TABLE_HEAP_SHIFT | uint32_t(smallClass) << MEM_TABLE_CLASS_SHIFT |
         uint32_t(kind) << MEM_TABLE_KIND_SHIFT;
}
// What MEM_TABLE_HEAP_MASK leaves of the word of every page of heap `heap` (1 or more).
constexpr uint32_t MemTableHeapPage(uint32_t heap) {
  return heap << MEM_TABLE_HEAP_SHIFT | MEM_TABLE_OURS | MEM_TABLE_PAGE;
}
constexpr int MemTableKind(uint32_t word) { return int(word >> MEM_TABLE_KIND_SHIFT) & 7; }
constexpr int MemTableClass(uint32_t word) { return int(word >> MEM_TABLE_CLASS_SHIFT) & 15; }
// What MEM_TABLE_HEAP_MASK leaves of no word: a page bit without the allocator's own.
constexpr uint32_t MEM_TABLE_NO_PAGES = MEM_TABLE_PAGE;

using MemTableLeaf = std::atomic<uint32_t>;
// The leaves by the address bits above them; a leaf is made when its first granule is reserved.
extern std::atomic<MemTableLeaf*> g_memTable[size_t(1) << MEM_TABLE_TOP_BITS];

void MemTableReserve(const void* base, size_t reserved);
void MemTableRelease(const void* base);  // the whole region that starts at base
void MemTableCommitted(const void* base, size_t committed);
// Marks the region at base as a page with `key` (MemTableKey), or as no page.
void MemTableSetPage(const void* base, bool page, uint32_t key = 0);

// The word of the granule of p; 0 for an address the allocator never reserved.
inline uint32_t MemTableWord(const void* p) {
  uint64_t g = reinterpret_cast<uintptr_t>(p) >> MEM_TABLE_GRANULE_SHIFT;
  uint64_t top = g >> MEM_TABLE_LEAF_BITS;
  if (top >= (uint64_t(1) << MEM_TABLE_TOP_BITS)) [[unlikely]] return 0;
  MemTableLeaf* leaf = g_memTable[top].load(std::memory_order_acquire);
  if (!leaf) [[unlikely]] return 0;
  return leaf[g & ((uint64_t(1) << MEM_TABLE_LEAF_BITS) - 1)].load(std::memory_order_acquire);
}

// Whether the granule of p starts a tagged page.
inline bool MemTableIsPage(const void* p) {
  return (MemTableWord(p) & (MEM_TABLE_OURS | MEM_TABLE_PAGE)) == (MEM_TABLE_OURS | MEM_TABLE_PAGE);
}
bool MemTableProbe(const void* p, size_t bytes);
size_t MemTableCommittedSize(const void* base);  // of the region that starts at base
size_t MemTableReservedSize(const void* base);
