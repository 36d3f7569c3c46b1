/*
 * Binds the engine's entry points into g_cmsEngine and keeps the one running engine. Each slot can
 * be called at any time without a null test: it starts on a fallback, takes the module's function
 * when loading finds one, and returns to the fallback when the engine is stopped. CmsLoadEngine
 * does the start under the lock and records the handle, the thread and a failure in g_state.
 * CmsEngineEnter and CmsEngineLeave bracket engine calls and use the recorded thread to decide
 * whether to attach.
 */
#include "color/cms_engine.h"

#include "foundation/install.h"
#include "foundation/res_module.h"
#include "foundation/res_string.h"
#include "platform/kernel/modules.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/threads.h"

namespace {

// The fallbacks, one for each kind of entry point.
int32_t FallbackInit(CmsHandle* engine, int32_t, int32_t, const CmsEngineParams*) {
  *engine = nullptr;
  // A nonzero answer makes CmsLoadEngine record a failed start; the cleared handle alone would do
  // so too.
  return CMS_ENGINE_NOT_STARTED;
}
int32_t FallbackSpareInit(CmsHandle* engine, int32_t, int32_t) {
  *engine = nullptr;
  return CMS_ENGINE_NOT_STARTED;
}
int32_t FallbackShutdown(CmsHandle*) { return 0; }
// CmsEngineEnter reads this 0 as attached, and the detach fallback that follows has nothing to
// undo.
int32_t FallbackAttach(CmsHandle, int32_t, int32_t) { return 0; }
int32_t FallbackDetach(CmsHandle) { return 0; }
int32_t FallbackOpenProfile(CmsHandle, const char*, int32_t, CmsHandle*) {
  return CMS_ENGINE_MISSING;
}
int32_t FallbackMakePiece(CmsHandle, int32_t, int32_t, CmsHandle*) { return CMS_ENGINE_MISSING; }
int32_t FallbackCloseProfile(CmsHandle*) { return 0; }
int32_t FallbackJoin(int32_t, CmsHandle*, CmsHandle*, int32_t*, int32_t, int32_t) {
  return CMS_ENGINE_MISSING;
}
int32_t FallbackFreeTransform(CmsHandle*) { return 0; }
int32_t FallbackPieceFromMemory(int32_t, const void*, CmsHandle*) { return CMS_ENGINE_MISSING; }
int32_t FallbackConvert(CmsHandle, const CmsBitmapDesc*, const CmsBitmapDesc*, int32_t, int32_t) {
  return CMS_ENGINE_MISSING;
}
int32_t FallbackSpare() { return 0; }

// Every entry point: its name string, where it is bound and its fallback. The spare ones are
// bound for completeness; the program never calls them.
constexpr int SPARE_COUNT = 16;
FARPROC g_spares[SPARE_COUNT];

struct Entry {
  UINT name;
  FARPROC* slot;
  FARPROC fallback;
};

// Proc is deduced from both the slot and the fallback, so a fallback with the wrong signature
// fails to compile here, before the casts erase the type.
template <typename Proc>
Entry Bind(UINT name, Proc* slot, Proc fallback) {
  return Entry{name, reinterpret_cast<FARPROC*>(slot), reinterpret_cast<FARPROC>(fallback)};
}

Entry Spare(UINT name, int index, FARPROC fallback) { return Entry{name, &g_spares[index], fallback}; }

// Eleven slots of g_cmsEngine and sixteen spares. The number must match the list below: a larger
// one would leave zeroed entries, and BindEntry would write through their null slot.
constexpr int ENTRY_COUNT = 27;

void ForEachEntry(void (*visit)(const Entry&, HMODULE), HMODULE module) {
  CmsEngineProcs& e = g_cmsEngine;
  const FARPROC spare = reinterpret_cast<FARPROC>(FallbackSpare);
  const Entry entries[ENTRY_COUNT] = {
      Bind(14742, &e.shutdown, FallbackShutdown),
      Bind(14743, &e.convert, FallbackConvert),
      Bind(14744, &e.makePiece, FallbackMakePiece),
      Bind(14745, &e.openProfile, FallbackOpenProfile),
      Bind(14746, &e.join, FallbackJoin),
      Bind(14747, &e.pieceFromMemory, FallbackPieceFromMemory),
      Spare(14748, 0, reinterpret_cast<FARPROC>(FallbackSpareInit)),
      Bind(14749, &e.init, FallbackInit),
      Bind(14750, &e.closeProfile, FallbackCloseProfile),
      Bind(14751, &e.attach, FallbackAttach),
      Bind(14752, &e.detach, FallbackDetach),
      Spare(14753, 1, spare), Spare(14754, 2, spare), Spare(14755, 3, spare),
      Spare(14756, 4, spare), Spare(14757, 5, spare),
      Bind(14759, &e.freeTransform, FallbackFreeTransform),
      Spare(14761, 6, spare), Spare(14762, 7, spare), Spare(14763, 8, spare),
      Spare(14764, 9, spare), Spare(14765, 10, spare), Spare(14766, 11, spare),
      Spare(14767, 12, spare), Spare(14768, 13, spare), Spare(14769, 14, spare),
      Spare(14770, 15, spare),
  };
  for (const Entry& entry : entries) visit(entry, module);
}

// A null module gives the fallback to every entry; with a module, a name it lacks falls back
// alone, so real functions and fallbacks can stand side by side.
void BindEntry(const Entry& entry, HMODULE module) {
  const FARPROC found = module ? GetProcAddress(module, ResLoadString(entry.name)) : nullptr;
  *entry.slot = found ? found : entry.fallback;
}

struct EngineState {
  HMODULE library = 0;
  CmsHandle handle = nullptr;
  DWORD thread = 0;
  bool failed = false;
};
EngineState g_state;

CRITICAL_SECTION g_lock;

}  // namespace

// Until a module is bound every call is answered by its fallback.
CmsEngineProcs g_cmsEngine = {
    FallbackInit,         FallbackShutdown,     FallbackAttach,
    FallbackDetach,       FallbackOpenProfile,  FallbackMakePiece,
    FallbackCloseProfile, FallbackJoin,         FallbackFreeTransform,
    FallbackPieceFromMemory, FallbackConvert,
};

int CmsLoadEngineLibrary() {
  if (g_state.library) return 1;
  char folder[MAX_PATH];
  char path[MAX_PATH];
  // The full path makes the module load from the program folder. If either step fails, library
  // stays 0 and the binding below still runs, with fallbacks throughout.
  if (InstGetProgramDir(folder, sizeof folder) != 0 &&
      InstMakePath(folder, ResLoadString(CMS_STR_ENGINE_LIBRARY), path, sizeof path) != 0) {
    g_state.library = LoadLibraryA(path);
  }
  ForEachEntry(BindEntry, g_state.library);
  return g_state.library != 0;
}

int CmsLoadEngine() {
  // The lock is taken before the state is tested, so two threads cannot both find no handle and
  // start the engine twice.
  CmsLock();
  if (!g_state.handle && !g_state.failed) {
    CmsLoadEngineLibrary();
    const CmsEngineParams params = {8, g_resModule};
    // A start counts only with a zero answer and a handle; anything else is remembered as failed,
    // so later calls return 0 without trying again.
    if (g_cmsEngine.init(&g_state.handle, 0, 0, &params) != 0 || !g_state.handle) {
      g_state.handle = nullptr;
      g_state.failed = true;
    }
    g_state.thread = GetCurrentThreadId();
  }
  const int running = g_state.handle != nullptr;
  CmsUnlock();
  return running;
}

// The order matters: shutdown is called through its slot while the module is still loaded, and the
// slots go back to the fallbacks before the lock is released, so none is left pointing into freed
// code. The failure mark is not touched, so it still blocks a new start after a stop.
void CmsStopEngine() {
  CmsLock();
  if (g_state.handle) g_cmsEngine.shutdown(&g_state.handle);
  g_state.handle = nullptr;
  if (g_state.library) FreeLibrary(g_state.library);
  g_state.library = 0;
  ForEachEntry(BindEntry, 0);
  CmsUnlock();
}

void CmsClearEngineFailure() { g_state.failed = false; }
int CmsEngineRunning() { return g_state.handle != nullptr; }
int CmsEngineFailed() { return g_state.failed; }
CmsHandle CmsEngineHandle() { return g_state.handle; }

// 0 means there is nothing to undo: either this is the engine's own thread or attaching failed.
// Only a successful attach gives 1 and is later matched by a detach.
int CmsEngineEnter() {
  if (GetCurrentThreadId() == g_state.thread) return 0;
  return g_cmsEngine.attach(g_state.handle, 0, 0) == 0;
}

void CmsEngineLeave(int attached) {
  if (attached) g_cmsEngine.detach(g_state.handle);
}

void CmsLock() { EnterCriticalSection(&g_lock); }
void CmsUnlock() { LeaveCriticalSection(&g_lock); }
