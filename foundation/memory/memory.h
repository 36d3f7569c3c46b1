// The program's allocator: arenas of 64 KB-aligned regions holding small, variable, fixed and
// large pages; the malloc-style front end on the default arena; error reports through a
// replaceable hook; the counted start and end; inspection of arenas. Every block is 16-byte
// aligned. Whoever allocates a block frees it with the matching call.
#pragma once
#include <cstddef>
#include <cstdint>

struct MemArena;
struct MemPageDesc;

constexpr uint16_t MEM_ARENA_TAG = 0xBEAD;
constexpr uint16_t MEM_REGION_TAG = 0xCAD0;

// Arena flags. The other bits are stored and passed on to region requests.
constexpr uint32_t ARENA_LOCKED = 2;         // every operation runs under the arena's lock
constexpr uint32_t ARENA_CLEAR_ALL = 8;      // the default arena zero-fills every block
constexpr uint32_t ARENA_CLEAR_PAGES = 0x100;  // every newly committed region is zero-filled

// Allocation flags.
constexpr uint32_t MEMF_CLEAR = 1;       // zero-fill the block (on resize, the part that is new)
constexpr uint32_t MEMF_KEEP_PLACE = 8;  // resize only in place

// Page kinds, in bits 12 to 14 of a descriptor's state and bits 0 to 2 of a region tag.
constexpr int MEMPAGE_VARIABLE = 0;
constexpr int MEMPAGE_FIXED = 1;
constexpr int MEMPAGE_LARGE = 3;
constexpr int MEMPAGE_SMALL = 4;
constexpr int MEMPAGE_SPARE = 5;

// Error codes passed to the error hook, each with its name and the text its report shows.
// Codes 6, 8, 9 and 13 are never raised and show the general text.
#define MEM_ERRORS(X)                                                                      \
  X(1, MEMERR_GENERAL, "Memory error")                                                     \
  X(2, MEMERR_NO_MEMORY,                                                                   \
    "There is not enough memory to complete the operation. Close other programs or "       \
    "documents and choose Retry, or choose Ignore to let the operation fail.")             \
  X(3, MEMERR_FIXED_SIZE, "Bad fixed block size")                                          \
  X(4, MEMERR_ZERO_REQUEST, "Zero-byte request")                                           \
  X(5, MEMERR_NOT_IN_PLACE, "Cannot resize in place")                                      \
  X(7, MEMERR_OVER_LIMIT, "Memory limit reached")                                          \
  X(10, MEMERR_ARENA_TAG, "Bad memory arena")                                              \
  X(11, MEMERR_PAGE_DAMAGED, "Memory page damaged")                                        \
  X(12, MEMERR_LIST_DAMAGED, "Free list damaged")                                          \
  X(14, MEMERR_FOREIGN_POINTER, "Not an allocated block")
#define MEM_ERROR_CODE(code, name, text) constexpr int name = code;
MEM_ERRORS(MEM_ERROR_CODE)
#undef MEM_ERROR_CODE

// Block types of a visit and of a reserve, and the bits of the page kinds an arena holds.
constexpr int MEMTYPE_FIXED = 1;     // fixed blocks (in a visit, small ones too)
constexpr int MEMTYPE_VARIABLE = 4;  // variable blocks (in a visit, large ones too)

// Layout figures that callers and tests see.
constexpr size_t MEM_REGION_HEADER = 64;      // bytes before the first block of a region
constexpr size_t MEM_SMALL_LIMIT = 255;       // requests below it are small blocks
constexpr size_t MEM_SPLIT_MIN = 64;          // a free rest shorter than this is not split off
constexpr uint64_t MEM_NO_LIMIT = 0xFFFFFFFFFFFFFFFEull;  // the ceiling of a fresh arena
constexpr uint64_t MEM_REFUSED = ~0ull;       // a refused floor or ceiling change
constexpr int MEM_VERSION = 0x3001;

using MemNewHandler = int (*)(size_t bytes);
using MemOutOfMemoryHook = void (*)();

struct MemErrorInfo {
  int code;
  MemArena* arena;  // may be null
};
using MemErrorHook = int (*)(const MemErrorInfo* info);

// Front end, on the default arena (made by the first call).
void* MemNew(size_t bytes);  // never null: raises the memory exception when nothing helps
void MemDelete(void* p);
void* MemAlloc(size_t bytes);
void* MemCalloc(size_t count, size_t size);
void* MemRealloc(void* p, size_t bytes);
void MemFree(void* p);
void* MemExpand(void* p, size_t bytes);  // resize in place only, else null
size_t MemSize(const void* p);
int MemCompactDefaultPool();
MemNewHandler MemSetNewHandler(MemNewHandler handler);
MemNewHandler MemGetNewHandler();
int MemSetNewMode(int mode);
int MemGetNewMode();
MemOutOfMemoryHook MemSetOutOfMemoryHook(MemOutOfMemoryHook hook);
MemArena* MemDefaultArena();
int MemDropDefaultArena();

// Arena interface. Calls on a record that is not a live arena report MEMERR_ARENA_TAG and
// answer their failure value.
MemArena* MemArenaCreate(uint32_t flags);
MemArena* MemArenaCreateEx(uint16_t fixedBytes, uint32_t fixedCount, uint32_t flags);
int MemArenaDestroy(MemArena* arena);
void* MemArenaAlloc(MemArena* arena, size_t bytes, uint32_t flags);
int MemArenaRelease(void* p);
void* MemArenaResize(void* p, size_t bytes, uint32_t flags);
int64_t MemArenaUsable(const void* p);                 // -1 for a foreign pointer
int64_t MemArenaTrim(MemArena* arena);                 // bytes given back, or -1
// `type` MEMTYPE_FIXED or MEMTYPE_VARIABLE.
int64_t MemArenaReserve(MemArena* arena, size_t bytes, int type);
void* MemArenaAllocFixed(MemArena* arena);
int MemArenaFreeFixed(void* p);
uint32_t MemArenaSetPageBytes(MemArena* arena, uint32_t bytes);  // previous size, 0 refused
int MemArenaSetFixedBytes(MemArena* arena, uint16_t bytes);
uint64_t MemArenaSetKeep(MemArena* arena, uint64_t bytes);   // MEM_REFUSED when refused
uint64_t MemArenaSetLimit(MemArena* arena, uint64_t bytes);  // ~0 stands for MEM_NO_LIMIT
int MemArenaEnter(MemArena* arena);
int MemArenaLeave(MemArena* arena);
int64_t MemArenaCommitted(MemArena* arena);
int64_t MemArenaBlockCount(MemArena* arena);
int MemArenaVersion();

// Errors and lifetime.
int MemRaiseError(MemArena* arena, int code);
MemErrorHook MemSetErrorHook(MemErrorHook hook);
int MemStdErrorHandler(const MemErrorInfo* info);
const char* MemErrorText(int code);
int MemErrorBox(const char* text, int retry);
int MemStartup();
int MemShutdown();
int MemHoldArenaList();
void MemReleaseArenaList();
[[noreturn]] int MemFwNewHandler(size_t bytes);
MemNewHandler MemFwGetNewHandler();
MemNewHandler MemFwSetNewHandler(MemNewHandler handler);

// Inspection.
struct MemVisitEntry {
  void* block;  // null to start a visit
  MemArena* arena;
  int32_t type;   // MEMTYPE_FIXED or MEMTYPE_VARIABLE
  int32_t inUse;
  int64_t size;   // usable bytes
  int32_t reserved[3];
  MemPageDesc* page;
};

struct MemArenaInfo {
  MemArena* arena;
  uint32_t kinds;  // MEMTYPE_FIXED: fixed pages exist; MEMTYPE_VARIABLE: any other pages
  uint32_t fixedBytes;
  uint32_t pageBytes;
  uint64_t floor;
  uint64_t ceiling;
  uint32_t flags;
  MemErrorHook errorHook;
};

// The heap-walk record: the block, its usable size and whether it is in use.
struct MemHeapEntry {
  void* entry;
  size_t size;
  int inUse;
};

// Heap status codes of the heap calls.
constexpr int MEMHEAP_EMPTY = -1;
constexpr int MEMHEAP_OK = -2;
constexpr int MEMHEAP_BAD_NODE = -4;
constexpr int MEMHEAP_END = -5;
constexpr int MEMHEAP_BAD_POINTER = -6;

int MemArenaVisit(MemArena* arena, MemVisitEntry* entry);  // 1 entry, 0 done, -2 damaged
int MemArenaVerify(MemArena* arena);
int MemArenaVerifyEntry(MemVisitEntry* entry);
int MemArenaVerifyPtr(MemArena* arena, const void* p);  // 1 in use, -1 free, 0 not a block
int MemArenaDescribe(MemArena* arena, const void* p, MemArenaInfo* info);
int MemArenaEnumFirst(MemArenaInfo* info);
int MemArenaEnumNext(MemArenaInfo* info);
int MemHeapCheck();
int MemHeapSet(unsigned fill);
int MemHeapWalk(MemHeapEntry* record);
size_t MemHeapUsed(size_t* used, size_t* committed);
int MemHeapAdd(const void* p, size_t bytes);
// 1 when [p, p + bytes) lies in memory the allocator has committed read-write.
int MemProbe(const void* p, size_t bytes, int access);
