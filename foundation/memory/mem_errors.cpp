// Error reports of the allocator through the replaceable error hook, the standard hook's
// box, the registry of arenas, and the counted start and end.
#include <dlfcn.h>

#include <cstdlib>

#include "foundation/memory/mem_internal.h"
#include "foundation/memory/mem_region_table.h"
#include "foundation/report.h"
#include "platform/kernel/threads.h"

constinit MemRegistry g_memRegistry{MemStdErrorHandler, nullptr, 0, 0, {}, 0};
constinit MemStaticLock g_memRegistryLock{};
constinit MemStaticLock g_memCreateLock{};

namespace {

constinit MemStaticLock g_holdLock{};
constinit int g_holdCount = -1;
thread_local MemNewHandler t_fwNewHandler = nullptr;

const char CAPTION[] = "Limner memory manager";
const char TOO_MANY_THREADS_TEXT[] = "Too many threads are handling memory errors at once.";
const char REENTRY_TEXT[] = "A memory error occurred while a memory error was being handled.";

struct CodeText {
  int code;
  const char* text;
};
#define MEM_CODE_TEXT(code, name, text) {name, text},
constexpr CodeText CODE_TEXTS[] = {MEM_ERRORS(MEM_CODE_TEXT)};
#undef MEM_CODE_TEXT

// True for an address inside a loaded module's mapped image.
bool ValidCode(MemErrorHook hook) {
  if (reinterpret_cast<uintptr_t>(hook) < 65536) return false;
  Dl_info info;
  return dladdr(reinterpret_cast<void*>(hook), &info) != 0;
}

// This thread's slot in the table of threads inside the hook; null when the table is full.
MemThreadSlot* EnterSlot(uint32_t id) {
  MemRegistry& reg = g_memRegistry;
  for (int i = 0; i < reg.threadCount; i++) {
    if (reg.threads[i].threadId == id) return &reg.threads[i];
  }
  if (reg.threadCount == MEM_THREAD_SLOTS) return nullptr;
  MemThreadSlot* s = &reg.threads[reg.threadCount++];
  *s = {id, 0};
  return s;
}

void LeaveSlot(uint32_t id) {
  MemStaticHold hold(g_memRegistryLock);
  MemRegistry& reg = g_memRegistry;
  for (int i = 0; i < reg.threadCount; i++) {
    if (reg.threads[i].threadId != id) continue;
    if (--reg.threads[i].depth == 0) reg.threads[i] = reg.threads[--reg.threadCount];
    return;
  }
}

int ShowBox(const char* text, UINT style) { return ReportMessageBox(0, text, CAPTION, style); }


// Gives back every hold this thread has of a locked arena's or heap's lock; answers how many
// there were, counting the one taken to know.
uint32_t LetGo(MemArena* a) {
  if (!(a->flags & ARENA_LOCKED)) return 0;
  MemArenaLock(a);
  uint32_t held = a->depth;
  for (uint32_t i = 0; i < held; i++) MemArenaUnlock(a);
  return held;
}

// Takes the lock again as often as LetGo found it held, unless the record is gone meanwhile.
void Retake(MemArena* a, uint32_t held, uint16_t tag) {
  for (uint32_t i = 1; i < held && MemTableProbe(a, sizeof *a) && a->tag == tag; i++) {
    MemArenaLock(a);
  }
}
}  // namespace

void MemStaticLock::Enter() {
  int s = state.load(std::memory_order_acquire);
  while (s != 2) {
    if (s == 0 && state.compare_exchange_weak(s, 1, std::memory_order_acquire)) {
      lock.Init();
      state.store(2, std::memory_order_release);
      break;
    }
    s = state.load(std::memory_order_acquire);
  }
  lock.Enter();
}

void MemStaticLock::Delete() {
  if (state.load() == 2) {
    lock.Delete();
    state.store(0);
  }
}

namespace {
thread_local uint32_t t_overLimitReports = 0;
}  // namespace

uint32_t MemOverLimitReports() { return t_overLimitReports; }

int MemReport(MemArena* arena, int code) {
  if (code == MEMERR_OVER_LIMIT) ++t_overLimitReports;
  if (!arena || !MemIsHeap(arena)) return MemRaiseError(arena, code);
  // A heap's lock is given back while the hook runs, as an arena's is; the report names the
  // heap's arena.
  uint32_t held = LetGo(arena);
  int answer = MemRaiseError(arena->owner, code);
  Retake(arena, held, MEM_HEAP_TAG);
  return answer;
}

int MemRaiseError(MemArena* arena, int code) {
  MemErrorHook hook;
  {
    MemStaticHold hold(g_memRegistryLock);
    hook = g_memRegistry.errorHook;
    if (hook && !ValidCode(hook)) hook = g_memRegistry.errorHook = MemStdErrorHandler;
  }
  if (!hook) return 0;

  // Give the arena's lock back completely while the hook runs.
  uint32_t held = arena && MemArenaValid(arena) ? LetGo(arena) : 0;

  uint32_t id = GetCurrentThreadId();
  uint32_t depth;
  bool full = false;
  {
    MemStaticHold hold(g_memRegistryLock);
    MemThreadSlot* slot = EnterSlot(id);
    full = !slot;
    depth = slot ? slot->depth++ : 0;
  }
  int answer = 0;
  {
    struct Restore {
      MemArena* arena;
      uint32_t held, id;
      bool entered;
      ~Restore() {
        if (entered) LeaveSlot(id);
        if (held) Retake(arena, held, MEM_ARENA_TAG);
      }
    } restore{arena, held, id, !full};
    if (full) {
      MemErrorBox(TOO_MANY_THREADS_TEXT, 0);
    } else if (depth == 0) {
      MemErrorInfo info{code, arena};
      answer = hook(&info);
    } else if (depth == 1) {
      MemErrorBox(REENTRY_TEXT, 0);
    }
  }
  return answer;
}

MemErrorHook MemSetErrorHook(MemErrorHook hook) {
  if (hook && !ValidCode(hook)) return nullptr;
  MemStaticHold hold(g_memRegistryLock);
  MemErrorHook old = g_memRegistry.errorHook;
  g_memRegistry.errorHook = hook;
  return old;
}

const char* MemErrorText(int code) {
  for (const CodeText& c : CODE_TEXTS) {
    if (c.code == code) return c.text;
  }
  return MemErrorText(MEMERR_GENERAL);
}

int MemStdErrorHandler(const MemErrorInfo* info) {
  int code = info ? info->code : MEMERR_GENERAL;
  return MemErrorBox(MemErrorText(code), code == MEMERR_NO_MEMORY);
}

int MemErrorBox(const char* text, int retry) {
  UINT style = MB_ICONHAND | MB_DEFBUTTON2 | MB_TASKMODAL |
               (retry ? MB_ABORTRETRYIGNORE : MB_OKCANCEL);
  int answer = ShowBox(text, style);
  if (answer == 0) answer = ShowBox(text, (style & ~MB_TASKMODAL) | MB_SYSTEMMODAL);
  switch (answer) {
    case IDRETRY:
      return 1;
    case IDCANCEL:
    case IDABORT:
      std::abort();
    default:
      return 0;
  }
}

int MemStartup() {
  MemStaticHold hold(g_memRegistryLock);
  if (g_memRegistry.startCount == 0 && g_memRegistry.arenas) g_memRegistry.startCount++;
  g_memRegistry.startCount++;
  return 1;
}

int MemShutdown() {
  bool last;
  {
    // The creation lock keeps the list to this thread; each arena is destroyed without the
    // registry lock, which comes after an arena's own lock.
    MemStaticHold create(g_memCreateLock);
    {
      MemStaticHold hold(g_memRegistryLock);
      last = g_memRegistry.startCount == 0 || --g_memRegistry.startCount == 0;
    }
    if (last) {
      MemForgetDefaultArena();
      for (;;) {
        MemArena* a;
        {
          MemStaticHold hold(g_memRegistryLock);
          a = g_memRegistry.arenas;
          if (a && !MemArenaValid(a)) {
            g_memRegistry.arenas = MemProbe(a, sizeof(MemArena), 0) ? a->next : nullptr;
            continue;
          }
        }
        if (!a) break;
        MemArenaDestroy(a);
      }
    }
  }
  if (last) {
    g_memRegistryLock.Delete();
    g_memCreateLock.Delete();
  }
  return 1;
}

int MemHoldArenaList() {
  {
    MemStaticHold hold(g_memRegistryLock);
    if (g_holdCount == -1) g_holdCount = 0;
  }
  MemStaticHold hold(g_holdLock);
  if (++g_holdCount == 1) g_memCreateLock.Enter();
  return 1;
}

void MemReleaseArenaList() {
  MemStaticHold hold(g_holdLock);
  if (g_holdCount > 0 && --g_holdCount == 0) g_memCreateLock.Leave();
}

int MemFwNewHandler(size_t) { MemRaiseMemoryException(); }
MemNewHandler MemFwGetNewHandler() { return t_fwNewHandler; }
MemNewHandler MemFwSetNewHandler(MemNewHandler handler) {
  MemNewHandler old = t_fwNewHandler;
  t_fwNewHandler = handler;
  return old;
}
