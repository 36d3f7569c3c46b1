// The malloc-style front end on the default arena.
#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_thread_cache.h"

constinit std::atomic<MemArena*> g_memDefault{nullptr};
constinit std::atomic<uint16_t> g_memDefaultLarge{0};
constinit std::atomic<uint16_t> g_memCacheLimit{0};

namespace {

// The default arena's creation settings: locked, no zero-filling (callers that need zeros ask
// for them), pages of 65535 bytes (so requests up to 16383 bytes share pages and only larger
// ones take regions of their own), fixed blocks of 16.
constexpr uint32_t DEFAULT_FLAGS = ARENA_LOCKED;
constexpr uint32_t DEFAULT_PAGE_SETTING = 65535;
constexpr uint16_t DEFAULT_FIXED_SETTING = 0xFFFF;

constinit MemStaticLock g_defaultLock{};
constinit std::atomic<MemNewHandler> g_newHandler{nullptr};
constinit std::atomic<int> g_newMode{0};
constinit std::atomic<MemOutOfMemoryHook> g_oomHook{nullptr};

constexpr uint32_t DefaultAllocFlags() { return (DEFAULT_FLAGS & ARENA_CLEAR_ALL) ? MEMF_CLEAR : 0; }

// A byte count rounded up to a multiple of 4, 0 taken as 4; 0 when it does not fit.
size_t FrontBytes(size_t n) {
  if (n == 0) return 4;
  return n > SIZE_MAX - 3 ? 0 : (n + 3) & ~size_t(3);
}

// The default arena, made by the first thread that gets here.
[[gnu::noinline]] MemArena* MakeDefaultArena() {
  MemStaticHold hold(g_defaultLock);
  MemArena* a = g_memDefault.load(std::memory_order_relaxed);
  if (!a) {
    a = MemArenaCreate(DEFAULT_FLAGS);
    if (a && DEFAULT_PAGE_SETTING) MemArenaSetPageBytes(a, DEFAULT_PAGE_SETTING);
    if (a && DEFAULT_FIXED_SETTING != 0xFFFF) MemArenaSetFixedBytes(a, DEFAULT_FIXED_SETTING);
    if (a) MemSetDefaultLarge(a->largeThreshold);
    g_memDefault.store(a, std::memory_order_release);
  }
  return a;
}

inline void* AllocWithHandler(size_t n, uint32_t flags) {
  MemArena* a = MemDefaultArena();
  if (!a || n == 0) return nullptr;
  for (;;) {
    if (void* p = MemAllocOn(a, n, flags)) return p;
    MemNewHandler handler = g_newHandler.load(std::memory_order_relaxed);
    if (!g_newMode.load(std::memory_order_relaxed) || !handler || !handler(n)) return nullptr;
  }
}

[[gnu::noinline]] void* AllocRest(size_t bytes) {
  return AllocWithHandler(FrontBytes(bytes), DefaultAllocFlags());
}

// MemRealloc of what the thread's cache does not resize.
[[gnu::noinline]] void* ReallocRest(void* p, size_t bytes) {
  if (!p) return MemAlloc(bytes);
  if (bytes == 0) {
    MemFree(p);
    return nullptr;
  }
  size_t n = FrontBytes(bytes);
  return n ? MemResizeHeld(p, n, DefaultAllocFlags()) : nullptr;
}

}  // namespace

MemArena* MemDefaultArena() {
  MemArena* a = g_memDefault.load(std::memory_order_acquire);
  return a ? a : MakeDefaultArena();
}

int MemDropDefaultArena() {
  MemStaticHold hold(g_defaultLock);
  MemArena* a = g_memDefault.exchange(nullptr);
  if (!a) return 0;
  MemCacheNewEpoch();
  return MemArenaDestroy(a);
}

void MemForgetDefaultArena() {
  MemCacheNewEpoch();
  g_memDefault.store(nullptr);
}

void* MemNew(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (void* p = MemCacheAlloc(bytes, DefaultAllocFlags())) return p;
  for (;;) {
    if (MemArena* a = MemDefaultArena()) {
      if (void* p = MemAllocOn(a, bytes, DefaultAllocFlags())) return p;
    }
    if (MemNewHandler handler = g_newHandler.load(std::memory_order_relaxed)) {
      if (!handler(bytes)) MemRaiseMemoryException();
    } else if (MemOutOfMemoryHook hook = g_oomHook.load(std::memory_order_relaxed)) {
      hook();
    } else {
      MemRaiseMemoryException();
    }
  }
}

// A null pointer passes the cache's test as no block of the thread's heap.
void MemFree(void* p) {
  // The block's line is seldom in the cache, and the free writes it: its fetch starts while the
  // table is read.
  __builtin_prefetch(static_cast<uint8_t*>(p) - 2, 1);
  uint32_t word = MemTableWord(p);
  if (!MemCacheKeepFast(p, word) && p) MemCacheFreeRest(p, word);
}

// MemFree itself, under its second name.
[[gnu::alias("_Z7MemFreePv")]] void MemDelete(void* p);

void* MemAlloc(size_t bytes) {
  // Rounded as FrontBytes rounds it, but a request of none, or of nearly all the address space,
  // comes to 0, which the cache refuses: the rest is out of line, so that the cache's hit needs
  // no stack frame.
  if (!DefaultAllocFlags()) {
    if (void* p = MemCacheTake((bytes + 3) & ~size_t(3))) return p;
  }
  return AllocRest(bytes);
}

void* MemCalloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) return nullptr;
  return AllocWithHandler(FrontBytes(count * size), MEMF_CLEAR);
}

void* MemRealloc(void* p, size_t bytes) {
  // Rounded as MemAlloc rounds it: the cache refuses a request that comes to 0.
  if (p) {
    if (void* q = MemCacheResize(p, (bytes + 3) & ~size_t(3), DefaultAllocFlags())) return q;
  }
  return ReallocRest(p, bytes);
}


void* MemExpand(void* p, size_t bytes) {
  size_t n = FrontBytes(bytes);
  return n ? MemArenaResize(p, n, MEMF_KEEP_PLACE) : nullptr;
}

size_t MemSize(const void* p) {
  int64_t usable = MemArenaUsable(p);
  return usable < 0 ? 0 : size_t(usable) & ~size_t(3);
}

int MemCompactDefaultPool() {
  if (MemArena* a = g_memDefault.load(std::memory_order_acquire)) MemArenaTrim(a);
  return 0;
}

MemNewHandler MemSetNewHandler(MemNewHandler handler) { return g_newHandler.exchange(handler); }
MemNewHandler MemGetNewHandler() { return g_newHandler.load(); }
int MemSetNewMode(int mode) { return g_newMode.exchange(mode); }
int MemGetNewMode() { return g_newMode.load(); }
MemOutOfMemoryHook MemSetOutOfMemoryHook(MemOutOfMemoryHook hook) { return g_oomHook.exchange(hook); }
