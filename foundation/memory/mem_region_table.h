// The allocator's table of its own address space, one byte per 64 KB granule: whether the
// allocator reserved it, whether a region or a tagged page starts there, and how many 4 KB
// pages of it are committed. Readers take no lock; a pointer is judged without touching it.
#pragma once
#include <cstddef>
#include <cstdint>

void MemTableReserve(const void* base, size_t reserved);
void MemTableRelease(const void* base);  // the whole region that starts at base
void MemTableCommitted(const void* base, size_t committed);
void MemTableSetPage(const void* base, bool page);
bool MemTableIsPage(const void* p);  // the granule of p starts a tagged page
bool MemTableProbe(const void* p, size_t bytes);
size_t MemTableCommittedSize(const void* base);  // of the region that starts at base
size_t MemTableReservedSize(const void* base);
