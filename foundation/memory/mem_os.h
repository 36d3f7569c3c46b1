// Address space for the allocator, straight from the system: reservations in 64 KB units that
// are readable and writable as a whole, with pages given back (and reading as zero again) by
// decommitting them. The kernel layer's VirtualAlloc keeps its region table in allocated
// memory, so the allocator beneath every new cannot use it; the allocator keeps its own table
// of what is committed.
#pragma once
#include <cstddef>

// `align` (a power of two, at least 64 KB) aligned and reading as zero, or null.
void* MemOsReserve(size_t bytes, size_t align = 65536);
void MemOsDecommit(void* p, size_t bytes);
void MemOsRelease(void* base, size_t reserved);
// Zero-filled memory for the allocator's own tables; never given back.
void* MemOsMapTable(size_t bytes);

