// Memory from the system: virtual regions (reserved in 64 KB units, committed and decommitted
// in pages or taken whole in large pages, answered by VirtualQuery from the layer's own region
// table), the process heap, global blocks behind 32-bit handles (movable ones keep their handle
// when they move), and the memory status with a test hook for the figures it reports.
#pragma once
#include "platform/base/types.h"

// VirtualAlloc, VirtualFree, VirtualQuery
#define MEM_COMMIT 0x1000
#define MEM_RESERVE 0x2000
#define MEM_DECOMMIT 0x4000
#define MEM_RELEASE 0x8000
#define MEM_FREE 0x10000
#define MEM_PRIVATE 0x20000
#define MEM_TOP_DOWN 0x100000
#define MEM_LARGE_PAGES 0x20000000

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_EXECUTE_READ 0x20
#define PAGE_EXECUTE_READWRITE 0x40

struct MEMORY_BASIC_INFORMATION {
  LPVOID BaseAddress;
  LPVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;
  DWORD Protect;
  DWORD Type;
};

// Reserving (address null) rounds the size up to 64 KB and returns a base on a 64 KB boundary;
// committing needs an address inside a reserved region (or MEM_RESERVE with it) and works on
// whole pages; newly committed pages read as zero. MEM_TOP_DOWN is accepted and ignored.
// MEM_LARGE_PAGES reserves and commits at once (both flags, address null) a size that is a
// multiple of GetLargePageMinimum(), on a boundary of it, and asks the system to back it with
// large pages as they are first touched; where the system has none to give, the pages are
// small, silently.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect);
// The size of a large page, 0 when the system offers none.
SIZE_T GetLargePageMinimum();
// MEM_DECOMMIT of whole pages (size 0: to the end of the region), or MEM_RELEASE of a whole
// region given by its base with size 0.
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type);
// The run of pages with equal state and protection from the page of `address`. Memory the
// layer did not reserve is answered from the system's mappings of the process (to the end of
// the mapping), unmapped addresses as MEM_FREE. Returns the bytes written, 0 on error.
SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T length);
// Pins committed pages in memory as far as the system allows; a refusal of the system (the
// locked-memory limit) still answers TRUE. FALSE only for pages that are not committed. In a
// region of large pages the whole large pages the range touches are pinned and unpinned, so
// that pinning part of one does not break it into small pages.
BOOL VirtualLock(LPVOID address, SIZE_T size);
// VirtualLock for pages not yet used: each page of the range is pinned once it is first touched,
// none is brought in now (where the system cannot defer, as VirtualLock). VirtualUnlock undoes it.
BOOL VirtualLockWhenUsed(LPVOID address, SIZE_T size);
BOOL VirtualUnlock(LPVOID address, SIZE_T size);

// Process heap (the C library's allocator).
#define HEAP_ZERO_MEMORY 0x08
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);
// The size asked for, or (SIZE_T)-1 for a block not of this heap.
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);

// Global blocks. Every block, fixed ones too, is a handle: GlobalLock gives its address.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Moves the block when it is not locked (or GMEM_MOVEABLE is given); a locked block that
// cannot move only shrinks in place. GMEM_ZEROINIT clears the bytes added. GMEM_MODIFY
// changes the GMEM_MOVEABLE attribute only. Returns the handle (unchanged) or 0.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Address of the block with one more lock; null for a stale handle.
LPVOID GlobalLock(HGLOBAL block);
// One lock less; TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// GMEM_MOVEABLE when the block is movable, and its lock count in the low byte.
UINT GlobalFlags(HGLOBAL block);
// 0 on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
// The handle of a block from its address (as GlobalLock gave it), or 0.
HGLOBAL GlobalHandle(LPCVOID address);

// Memory status: physical memory and page file (physical plus swap) in bytes.
struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

// Test hook: GlobalMemoryStatus reports these physical and page-file figures (the memory load
// follows from them) until the hook is cleared with null.
void MemStatusSetHook(const MEMORYSTATUS* figures);
