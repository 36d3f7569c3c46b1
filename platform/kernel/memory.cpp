/*
 * Serves page-level regions, one process heap, handle-based global blocks and memory figures on
 * top of mmap, mprotect and malloc. Regions are reserved without access and then committed page by
 * page; a byte per page records the state, and freeing, querying and pinning look it up in one
 * ordered map under one lock. Heap blocks carry a header in front of their data, while global
 * blocks keep their size and lock count apart from the storage, which can therefore move under an
 * unchanged handle. The status call reads system files or test figures.
 */
#include "platform/kernel/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"

namespace {

constexpr SIZE_T GRANULARITY = 65536;
// The last usable address, not the one after it, so code that needs an end or a length adds 1.
constexpr uintptr_t TOP_OF_USER_SPACE = 0x00007FFFFFFEFFFFull;

SIZE_T PageSize() {
  static const SIZE_T size = (SIZE_T)sysconf(_SC_PAGESIZE);
  return size;
}

// With a unit of 65536, 1 becomes 65536 and 65537 becomes 131072. A value within one unit of the
// type's maximum wraps to a small result, which Reserve detects by comparing it with the size
// asked for.
SIZE_T RoundUp(SIZE_T value, SIZE_T unit) { return (value + unit - 1) / unit * unit; }

// ---- Virtual regions ----

// A reserved region with the state of each page: 0 reserved, else the protection committed.
// `pinUnit` is the unit pinning works in: the page, or the large page of a large-page region.
struct Region {
  SIZE_T size;
  DWORD allocationProtect;
  // Indexed by (address - base) / page size. A page committed as PAGE_NOACCESS still has a nonzero
  // entry, which keeps it apart from a page that is only reserved.
  std::vector<uint8_t> pages;
  SIZE_T pinUnit;
};

// Guards the map and the page states inside it. Reserve and Commit change both without locking, so
// their caller must hold it, and it stays held across the system calls so that the records and the
// real mappings change together.
std::mutex g_regionLock;
// Keyed by base address; the regions do not overlap, which is what lets FindRegion look at a
// single candidate.
std::map<uintptr_t, Region> g_regions;

bool ValidProtect(DWORD protect) {
  // Compares whole values, so a protection combined with any further bit is refused. What passes
  // is later stored in one byte per page.
  return protect == PAGE_NOACCESS || protect == PAGE_READONLY || protect == PAGE_READWRITE ||
         protect == PAGE_EXECUTE_READ || protect == PAGE_EXECUTE_READWRITE;
}

// Execute rights are never granted: nothing runs code from these regions.
int HostProtect(DWORD protect) {
  switch (protect) {
    case PAGE_READONLY:
    case PAGE_EXECUTE_READ: return PROT_READ;
    case PAGE_READWRITE:
    case PAGE_EXECUTE_READWRITE: return PROT_READ | PROT_WRITE;
    default: return PROT_NONE;
  }
}

// The region holding `address`, or end; the region lock must be held.
std::map<uintptr_t, Region>::iterator FindRegion(uintptr_t address) {
  // The first region that starts above the address is one too far, so the candidate is the one
  // before it. The size check then rejects an address in the gap behind that region.
  auto it = g_regions.upper_bound(address);
  if (it == g_regions.begin()) return g_regions.end();
  --it;
  if (address >= it->first + it->second.size) return g_regions.end();
  return it;
}

// Reserves a region on a boundary of `alignment` (64 KB, or a large page for large-page
// regions, which pin in that unit).
LPVOID Reserve(SIZE_T size, DWORD protect, SIZE_T alignment) {
  SIZE_T reserved = RoundUp(size, GRANULARITY);
  // The first test catches a rounding that wrapped, the second a sum with the alignment that would
  // wrap below.
  if (reserved < size || reserved > SIZE_MAX - alignment) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Map one alignment unit more than asked and trim, so the base falls on its boundary.
  SIZE_T span = reserved + alignment;
  void* raw = mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (raw == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  uintptr_t start = (uintptr_t)raw;
  uintptr_t base = RoundUp(start, alignment);
  // For 64 KB at a 64 KB alignment, 128 KB are mapped. If they start at 0x7F0000011000, the base
  // becomes 0x7F0000020000: 0xF000 bytes go back in front and 0x1000 behind, leaving exactly the
  // region.
  if (base > start) munmap(raw, base - start);
  uintptr_t end = start + span;
  if (end > base + reserved) munmap((void*)(base + reserved), end - (base + reserved));
  const SIZE_T pinUnit = alignment > GRANULARITY ? alignment : PageSize();
  Region region{reserved, protect, std::vector<uint8_t>(reserved / PageSize(), 0), pinUnit};
  g_regions.emplace(base, std::move(region));
  return (LPVOID)base;
}

bool Commit(Region& region, uintptr_t base, uintptr_t address, SIZE_T size, DWORD protect) {
  // Every page the range touches is committed whole. With 4 KB pages, 0x1000 bytes at base +
  // 0x1800 cover base + 0x1000 up to base + 0x3000, two pages for one page's worth of bytes.
  uintptr_t first = address / PageSize() * PageSize();
  uintptr_t last = RoundUp(address + size, PageSize());
  if (last > base + region.size || last <= first) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return false;
  }
  if (mprotect((void*)first, last - first, HostProtect(protect)) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  // Recorded only after mprotect succeeded, so a refused commit leaves the old states standing.
  // Committing a page again just replaces its protection.
  for (uintptr_t p = first; p < last; p += PageSize()) region.pages[(p - base) / PageSize()] = (uint8_t)protect;
  return true;
}

// Memory the layer did not reserve (the C library's heap, stacks, program images) is
// answered from the system's list of the process's mappings.
bool QuerySystemMapping(uintptr_t page, MEMORY_BASIC_INFORMATION* info) {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (!maps) return false;
  bool found = false;
  char line[512];
  while (!found && fgets(line, sizeof(line), maps)) {
    unsigned long long start, end;
    char perms[8] = {};
    // Skips lines that do not parse and mappings that do not hold the page; the end address is
    // exclusive.
    if (sscanf(line, "%llx-%llx %7s", &start, &end, perms) != 3 || page < start || page >= end) continue;
    bool read = perms[0] == 'r', write = perms[1] == 'w', exec = perms[2] == 'x';
    DWORD protect = !read ? PAGE_NOACCESS
                          : exec ? (write ? PAGE_EXECUTE_READWRITE : PAGE_EXECUTE_READ)
                                 : (write ? PAGE_READWRITE : PAGE_READONLY);
    info->AllocationBase = (LPVOID)start;
    info->AllocationProtect = protect;
    info->RegionSize = end - page;
    // A mapping without read access is reported as reserved with no protection, even if its write
    // or execute bit is set.
    info->State = read ? MEM_COMMIT : MEM_RESERVE;
    info->Protect = read ? protect : 0;
    info->Type = MEM_PRIVATE;
    found = true;
  }
  fclose(maps);
  return found;
}

// ---- Process heap ----

// Each heap block starts with its requested size and a mark.
struct HeapHeader {
  SIZE_T size;
  uint64_t mark;
};
constexpr uint64_t HEAP_MARK = 0x50484541504C4D4Eull;

HANDLE ProcessHeapHandle() {
  // Only the address of this object matters: it gives the handle something unique to stand for,
  // and no heap state lives in it.
  static int heapObject;
  static const HANDLE heap = HandleAlloc(HK_HEAP, &heapObject);
  return heap;
}

HeapHeader* HeaderOf(LPCVOID block) {
  if (!block) return nullptr;
  // Steps back from the data to the header in front of it. The pointer must have readable memory
  // there, since the mark can only be checked by reading it.
  HeapHeader* header = (HeapHeader*)block - 1;
  return header->mark == HEAP_MARK ? header : nullptr;
}

bool CheckHeap(HANDLE heap) {
  if (heap != ProcessHeapHandle()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

// ---- Global blocks ----

struct GlobalBlock {
  void* data;
  SIZE_T size;
  bool movable;
  int locks;
};

// Guards the address map and the fields of every block, including the lock counts, so a block
// cannot be resized or freed while another call here is using it.
std::mutex g_globalLock;
// Leads from a block's storage back to its handle for GlobalHandle. It must be updated whenever
// the storage moves or is freed, or a later block at the same address would be confused with the
// old one.
std::unordered_map<const void*, HGLOBAL> g_globalByAddress;

// Storage is never empty, so every block has an address of its own.
void* AllocStorage(SIZE_T bytes, bool zero) {
  SIZE_T n = bytes ? bytes : 1;
  return zero ? calloc(1, n) : malloc(n);
}

// ---- Memory status ----

std::mutex g_statusLock;
bool g_statusHooked = false;
MEMORYSTATUS g_statusHook;

// Reads a "Name: value kB" line of /proc/meminfo, in bytes.
bool MemInfoValue(const char* text, const char* name, uint64_t* bytes) {
  const char* line = strstr(text, name);
  if (!line) return false;
  unsigned long long kb = 0;
  // The number must follow the name and a colon: "MemTotal:       16384 kB" gives 16384 * 1024 =
  // 16777216 bytes. On failure the caller's value is left untouched.
  if (sscanf(line + strlen(name), ": %llu", &kb) != 1) return false;
  *bytes = kb * 1024;
  return true;
}

// The memory limit of the process's control group, when it has one.
bool CgroupLimit(uint64_t* bytes) {
  FILE* f = fopen("/sys/fs/cgroup/memory.max", "r");
  if (!f) return false;
  unsigned long long limit = 0;
  // A group without a limit holds the word "max" here, which does not parse as a number and so
  // counts as no limit.
  bool ok = fscanf(f, "%llu", &limit) == 1;
  fclose(f);
  if (ok) *bytes = limit;
  return ok;
}

}  // namespace

// Answers 0 when the system file is missing or unreadable, and VirtualAlloc then refuses every
// large-page request.
SIZE_T GetLargePageMinimum() {
  // The system's large pages are its transparent huge pages, asked for region by region.
  static const SIZE_T size = [] {
    unsigned long long bytes = 0;
    if (FILE* f = fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
      if (fscanf(f, "%llu", &bytes) != 1) bytes = 0;
      fclose(f);
    }
    // Only a size the regions' 64 KB units divide can serve.
    return bytes % GRANULARITY == 0 ? (SIZE_T)bytes : 0;
  }();
  return size;
}

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protect) {
  const bool large = type & MEM_LARGE_PAGES;
  // The large-page wish is saved first because its bit is removed here; MEM_TOP_DOWN is accepted
  // without effect. What remains must be commit, reserve or both.
  type &= ~(DWORD)(MEM_TOP_DOWN | MEM_LARGE_PAGES);
  if (size == 0 || !ValidProtect(protect) || (type & ~(DWORD)(MEM_COMMIT | MEM_RESERVE)) ||
      !type) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const SIZE_T largePage = GetLargePageMinimum();
  // Large pages are given only to a new region that is reserved and committed in one call, with a
  // size that is a multiple of the large page.
  if (large && (address || type != (MEM_COMMIT | MEM_RESERVE) || largePage == 0 ||
                size % largePage != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_regionLock);
  if (!address) {
    // Reserve, and commit the start when asked (MEM_COMMIT alone reserves too).
    LPVOID base = Reserve(size, protect, large ? largePage : GRANULARITY);
    if (!base || !(type & MEM_COMMIT)) return base;
    auto it = g_regions.find((uintptr_t)base);
    if (!Commit(it->second, it->first, (uintptr_t)base, size, protect)) {
      // The caller gets no address on failure, so nobody could release the region later; mapping
      // and record are both undone here.
      munmap(base, it->second.size);
      g_regions.erase(it);
      return nullptr;
    }
    // A refusal leaves the region in small pages, which serve alike.
    if (large) madvise(base, size, MADV_HUGEPAGE);
    return base;
  }
  auto it = FindRegion((uintptr_t)address);
  // With an address given, only committing inside an existing region is served. A plain reserve at
  // a chosen address is refused.
  if (it == g_regions.end() || !(type & MEM_COMMIT)) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return nullptr;
  }
  if (!Commit(it->second, it->first, (uintptr_t)address, size, protect)) return nullptr;
  // The answer is the start of the first committed page, which may lie below the address passed
  // in.
  return (LPVOID)((uintptr_t)address / PageSize() * PageSize());
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD type) {
  std::lock_guard<std::mutex> guard(g_regionLock);
  auto it = FindRegion((uintptr_t)address);
  if (it == g_regions.end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  Region& region = it->second;
  if (type == MEM_RELEASE) {
    // A region is released only as a whole: the address must be its base and the size 0.
    if (size != 0 || (uintptr_t)address != it->first) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    munmap(address, region.size);
    g_regions.erase(it);
    return TRUE;
  }
  if (type != MEM_DECOMMIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uintptr_t end = it->first + region.size;
  uintptr_t first = (uintptr_t)address / PageSize() * PageSize();
  // Size 0 decommits from the address's page to the end of the region; otherwise every page the
  // range touches goes, as in Commit.
  uintptr_t last = size ? RoundUp((uintptr_t)address + size, PageSize()) : end;
  if (last > end) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Dropping the pages makes them read as zero when they are committed again.
  madvise((void*)first, last - first, MADV_DONTNEED);
  // The address range stays reserved, but an access faults until the pages are committed again.
  mprotect((void*)first, last - first, PROT_NONE);
  for (uintptr_t p = first; p < last; p += PageSize()) region.pages[(p - it->first) / PageSize()] = 0;
  return TRUE;
}

SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T length) {
  if (!info || length < sizeof(MEMORY_BASIC_INFORMATION)) {
    SetLastError(ERROR_BAD_LENGTH);
    return 0;
  }
  uintptr_t page = (uintptr_t)address / PageSize() * PageSize();
  std::lock_guard<std::mutex> guard(g_regionLock);
  auto it = FindRegion(page);
  memset(info, 0, sizeof(*info));
  info->BaseAddress = (LPVOID)page;
  if (it == g_regions.end()) {
    // Asked only for addresses outside the layer's own regions, whose reserved and committed
    // states the system's list could not tell apart from its protections alone.
    if (QuerySystemMapping(page, info)) return sizeof(*info);
    auto next = g_regions.upper_bound(page);
    uintptr_t end = next == g_regions.end() ? TOP_OF_USER_SPACE + 1 : next->first;
    // A free range runs up to the next reserved region, or to the end of user space. Beyond that
    // end a single page is reported, so the size never becomes zero or wraps.
    info->RegionSize = end > page ? end - page : PageSize();
    info->State = MEM_FREE;
    info->Protect = PAGE_NOACCESS;
    return sizeof(*info);
  }
  const Region& region = it->second;
  SIZE_T index = (page - it->first) / PageSize();
  uint8_t state = region.pages[index];
  // Counts the pages from the queried one onward that share its state, not those before it. In a
  // region with pages 0 to 3 committed alike and the rest reserved, a query for page 1 reports
  // three pages.
  SIZE_T run = index;
  while (run < region.pages.size() && region.pages[run] == state) run++;
  info->AllocationBase = (LPVOID)it->first;
  info->AllocationProtect = region.allocationProtect;
  info->RegionSize = (run - index) * PageSize();
  info->State = state ? MEM_COMMIT : MEM_RESERVE;
  info->Protect = state;
  info->Type = MEM_PRIVATE;
  return sizeof(*info);
}

namespace {
// The range to pin or unpin for [address, address + size): its pages widened to the region's
// pinning unit. False when a page of the range is not committed.
bool PinRange(LPVOID address, SIZE_T size, uintptr_t* pinFirst, uintptr_t* pinLast) {
  uintptr_t first = (uintptr_t)address / PageSize() * PageSize();
  uintptr_t last = RoundUp((uintptr_t)address + size, PageSize());
  std::lock_guard<std::mutex> guard(g_regionLock);
  auto it = FindRegion(first);
  // The last page must lie in the same region as the first; a range across two regions is refused
  // even if they touch.
  if (it == g_regions.end() || size == 0 || last > it->first + it->second.size) return false;
  for (uintptr_t p = first; p < last; p += PageSize())
    if (!it->second.pages[(p - it->first) / PageSize()]) return false;
  // Regions start on a boundary of their unit and span whole units.
  const SIZE_T unit = it->second.pinUnit;
  *pinFirst = first / unit * unit;
  *pinLast = RoundUp(last, unit);
  return true;
}
}  // namespace

BOOL VirtualLock(LPVOID address, SIZE_T size) {
  uintptr_t first, last;
  if (!PinRange(address, size, &first, &last)) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  mlock((void*)first, last - first);  // the locked-memory limit may refuse; the pages stay usable
  return TRUE;
}

// Pins each page when it is first touched instead of bringing the whole range into memory at once,
// as VirtualLock does.
BOOL VirtualLockWhenUsed(LPVOID address, SIZE_T size) {
  uintptr_t first, last;
  if (!PinRange(address, size, &first, &last)) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  // Systems without deferred pinning refuse the flag; the limit may refuse either.
  if (mlock2((void*)first, last - first, MLOCK_ONFAULT) != 0 && errno == EINVAL)
    mlock((void*)first, last - first);
  return TRUE;
}

BOOL VirtualUnlock(LPVOID address, SIZE_T size) {
  uintptr_t first, last;
  if (!PinRange(address, size, &first, &last)) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  // Memory locks do not nest, so one call undoes any number of earlier ones. The range is widened
  // as for locking: unpinning one small page of a large-page region unpins its whole large page.
  munlock((void*)first, last - first);
  return TRUE;
}

HANDLE GetProcessHeap() { return ProcessHeapHandle(); }

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!CheckHeap(heap)) return nullptr;
  if (bytes > SIZE_MAX - sizeof(HeapHeader)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  SIZE_T total = sizeof(HeapHeader) + bytes;
  HeapHeader* header = (HeapHeader*)((flags & HEAP_ZERO_MEMORY) ? calloc(1, total) : malloc(total));
  if (!header) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = bytes;
  header->mark = HEAP_MARK;
  // The caller's data begins right behind the 16-byte header, so the block must go back through
  // HeapFree and not straight to free.
  return header + 1;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
  if (!CheckHeap(heap)) return nullptr;
  HeapHeader* header = HeaderOf(block);
  if (!header || bytes > SIZE_MAX - sizeof(HeapHeader)) {
    SetLastError(header ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Read before realloc, which may move the header and free the old place.
  SIZE_T old = header->size;
  HeapHeader* grown = (HeapHeader*)realloc(header, sizeof(HeapHeader) + bytes);
  if (!grown) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Only the added tail is cleared: growing from 100 to 150 bytes zeroes 50 bytes from offset 100.
  // Without the flag their content is undefined.
  if ((flags & HEAP_ZERO_MEMORY) && bytes > old) memset((char*)(grown + 1) + old, 0, bytes - old);
  grown->size = bytes;
  return grown + 1;
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID block) {
  if (!CheckHeap(heap)) return FALSE;
  if (!block) return TRUE;
  HeapHeader* header = HeaderOf(block);
  if (!header) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  header->mark = 0;
  free(header);
  return TRUE;
}

SIZE_T HeapSize(HANDLE heap, DWORD, LPCVOID block) {
  HeapHeader* header = CheckHeap(heap) ? HeaderOf(block) : nullptr;
  // Failure is (SIZE_T)-1 because 0 is a valid size for a block.
  return header ? header->size : (SIZE_T)-1;
}

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  GlobalBlock* block = new GlobalBlock{AllocStorage(bytes, flags & GMEM_ZEROINIT), bytes,
                                       (flags & GMEM_MOVEABLE) != 0, 0};
  if (!block->data) {
    delete block;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  HGLOBAL handle = HandleAlloc(HK_GLOBAL, block);
  if (!handle) {
    // The block is not in the address map yet, so it can be dropped without the lock.
    free(block->data);
    delete block;
    return 0;
  }
  std::lock_guard<std::mutex> guard(g_globalLock);
  g_globalByAddress[block->data] = handle;
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  GlobalBlock* block = (GlobalBlock*)HandleGet(handle, HK_GLOBAL);
  if (!block) return 0;
  // Changes only whether the block is movable; the byte count is ignored.
  if (flags & GMEM_MODIFY) {
    block->movable = (flags & GMEM_MOVEABLE) != 0;
    return handle;
  }
  // A locked block stays where it is unless this call passes GMEM_MOVEABLE, because callers hold
  // its address. Without leave to move it can still shrink, but growing fails.
  bool mayMove = (block->movable && block->locks == 0) || (flags & GMEM_MOVEABLE);
  if (bytes <= block->size && !mayMove) {
    block->size = bytes;  // shrinks in place; the storage stays as large as before
    return handle;
  }
  if (!mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  void* data = realloc(block->data, bytes ? bytes : 1);
  // A failed realloc keeps the old storage, so the block, its size and its map entry all stay
  // valid.
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  if ((flags & GMEM_ZEROINIT) && bytes > block->size) memset((char*)data + block->size, 0, bytes - block->size);
  g_globalByAddress.erase(block->data);
  g_globalByAddress[data] = handle;
  block->data = data;
  block->size = bytes;
  return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  GlobalBlock* block = (GlobalBlock*)HandleGet(handle, HK_GLOBAL);
  if (!block) return nullptr;
  block->locks++;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  GlobalBlock* block = (GlobalBlock*)HandleGet(handle, HK_GLOBAL);
  if (!block) return FALSE;
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  block->locks--;
  // The last unlock also returns FALSE; the cleared error code tells it apart from unlocking a
  // block that was not locked.
  if (block->locks == 0) SetLastError(NO_ERROR);
  return block->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  GlobalBlock* block = (GlobalBlock*)HandleGet(handle, HK_GLOBAL);
  return block ? block->size : 0;
}

UINT GlobalFlags(HGLOBAL handle) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  GlobalBlock* block = (GlobalBlock*)HandleGet(handle, HK_GLOBAL);
  if (!block) return 0x8000;  // GMEM_INVALID_HANDLE
  UINT locks = block->locks > 255 ? 255 : (UINT)block->locks;
  return (block->movable ? GMEM_MOVEABLE : 0) | locks;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  GlobalBlock* block = (GlobalBlock*)HandleFree(handle, HK_GLOBAL);
  // Handing the handle back signals failure, while 0 means the block is gone. The lock count is
  // not consulted, so a locked block is freed too.
  if (!block) return handle;
  g_globalByAddress.erase(block->data);
  free(block->data);
  delete block;
  return 0;
}

HGLOBAL GlobalHandle(LPCVOID address) {
  std::lock_guard<std::mutex> guard(g_globalLock);
  auto it = g_globalByAddress.find(address);
  if (it == g_globalByAddress.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return it->second;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  MEMORYSTATUS s{};
  s.dwLength = sizeof(MEMORYSTATUS);
  std::unique_lock<std::mutex> guard(g_statusLock);
  if (g_statusHooked) {
    s.dwTotalPhys = g_statusHook.dwTotalPhys;
    s.dwAvailPhys = g_statusHook.dwAvailPhys;
    s.dwTotalPageFile = g_statusHook.dwTotalPageFile;
    s.dwAvailPageFile = g_statusHook.dwAvailPageFile;
  } else {
    // The figures below come from files, so the lock is dropped before reading them; in the hooked
    // case it is held to the end.
    guard.unlock();
    char text[8192] = {};
    if (FILE* f = fopen("/proc/meminfo", "r")) {
      size_t n = fread(text, 1, sizeof(text) - 1, f);
      text[n] = 0;
      fclose(f);
    }
    uint64_t total = 0, avail = 0, swapTotal = 0, swapFree = 0, limit = 0;
    MemInfoValue(text, "MemTotal", &total);
    // Falls back to the free memory alone on systems that do not report an available figure.
    if (!MemInfoValue(text, "MemAvailable", &avail)) MemInfoValue(text, "MemFree", &avail);
    MemInfoValue(text, "SwapTotal", &swapTotal);
    MemInfoValue(text, "SwapFree", &swapFree);
    // A control group's limit is the physical memory this process can have.
    if (CgroupLimit(&limit) && limit < total) {
      total = limit;
      if (avail > total) avail = total;
    }
    s.dwTotalPhys = total;
    s.dwAvailPhys = avail;
    s.dwTotalPageFile = total + swapTotal;
    s.dwAvailPageFile = avail + swapFree;
  }
  // Test figures may claim more available than total memory; capping them keeps the subtraction
  // below from wrapping.
  if (s.dwAvailPhys > s.dwTotalPhys) s.dwAvailPhys = s.dwTotalPhys;
  // With 16 GB in total and 4 GB available, the load is 12 * 100 / 16 = 75 percent. A total of 0,
  // as when nothing could be read, gives 0.
  s.dwMemoryLoad = s.dwTotalPhys ? (DWORD)((s.dwTotalPhys - s.dwAvailPhys) * 100 / s.dwTotalPhys) : 0;
  s.dwTotalVirtual = TOP_OF_USER_SPACE - GRANULARITY + 1;
  s.dwAvailVirtual = s.dwTotalVirtual;
  {
    std::lock_guard<std::mutex> regions(g_regionLock);
    // Whole regions count, committed or not, since reserving already takes the address space.
    // Mappings made outside this layer are not subtracted.
    for (const auto& r : g_regions) s.dwAvailVirtual -= r.second.size;
  }
  *status = s;
}

void MemStatusSetHook(const MEMORYSTATUS* figures) {
  std::lock_guard<std::mutex> guard(g_statusLock);
  g_statusHooked = figures != nullptr;
  // The figures are copied, so the caller's structure need not outlive the call. Null returns to
  // the system's own numbers.
  if (figures) g_statusHook = *figures;
}
