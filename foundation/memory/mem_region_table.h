// The allocator's table of its own address space, one byte per 64 KB granule: whether the
// allocator reserved it, whether a region or a tagged page starts there, and how many 4 KB
// pages of it are committed. Readers take no lock; a pointer is judged without touching it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr int MEM_TABLE_GRANULE_SHIFT = 16;
constexpr int MEM_TABLE_LEAF_BITS = 16;  // one leaf covers 4 GB of address space
constexpr int MEM_TABLE_TOP_BITS = 48 - MEM_TABLE_GRANULE_SHIFT - MEM_TABLE_LEAF_BITS;
constexpr uint8_t MEM_TABLE_OURS = 0x80;
constexpr uint8_t MEM_TABLE_REGION_START = 0x40;
constexpr uint8_t MEM_TABLE_PAGE = 0x20;
constexpr uint8_t MEM_TABLE_COMMIT_MASK = 0x1F;

using MemTableLeaf = std::atomic<uint8_t>;
// The leaves by the address bits above them; a leaf is made when its first granule is reserved.
extern std::atomic<MemTableLeaf*> g_memTable[size_t(1) << MEM_TABLE_TOP_BITS];

void MemTableReserve(const void* base, size_t reserved);
void MemTableRelease(const void* base);  // the whole region that starts at base
void MemTableCommitted(const void* base, size_t committed);
void MemTableSetPage(const void* base, bool page);

// Whether the granule of p starts a tagged page.
inline bool MemTableIsPage(const void* p) {
  uint64_t g = reinterpret_cast<uintptr_t>(p) >> MEM_TABLE_GRANULE_SHIFT;
  uint64_t top = g >> MEM_TABLE_LEAF_BITS;
  if (top >= (uint64_t(1) << MEM_TABLE_TOP_BITS)) return false;
  MemTableLeaf* leaf = g_memTable[top].load(std::memory_order_acquire);
  if (!leaf) return false;
  uint8_t v = leaf[g & ((uint64_t(1) << MEM_TABLE_LEAF_BITS) - 1)].load(std::memory_order_acquire);
  return (v & (MEM_TABLE_OURS | MEM_TABLE_PAGE)) == (MEM_TABLE_OURS | MEM_TABLE_PAGE);
}
bool MemTableProbe(const void* p, size_t bytes);
size_t MemTableCommittedSize(const void* base);  // of the region that starts at base
size_t MemTableReservedSize(const void* base);
