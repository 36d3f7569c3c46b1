// Address space for the allocator, straight from the system: reservations in 64 KB units and
// commits in 4 KB pages (committed pages read as zero). The kernel layer's VirtualAlloc keeps
// its region table in allocated memory, so the allocator beneath every new cannot use it.
#pragma once
#include <cstddef>

void* MemOsReserve(size_t bytes);  // 64 KB aligned, or null
bool MemOsCommit(void* p, size_t bytes);
void MemOsDecommit(void* p, size_t bytes);
void MemOsRelease(void* base, size_t reserved);
// Zero-filled memory for the allocator's own tables; never given back.
void* MemOsMapTable(size_t bytes);
