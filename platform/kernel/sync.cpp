#include "platform/kernel/sync.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/lasterror.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waitable.h"

namespace {

// Never destroyed: detached threads may still wait while the process exits.
std::mutex& g_syncLock = *new std::mutex;
std::condition_variable& g_syncChanged = *new std::condition_variable;

struct Event : Waitable {
  bool manualReset;
  bool state;
  std::string name;
  Event(bool manual, bool initial) : manualReset(manual), state(initial) {}
  bool Signalled() override { return state; }
  void Take() override {
    if (!manualReset) state = false;
  }
};

struct Semaphore : Waitable {
  LONG count;
  LONG maximum;
  std::string name;
  sem_t* shared = nullptr;  // named semaphores: the count is the system's
  Semaphore(LONG initial, LONG max) : count(initial), maximum(max) {}
  ~Semaphore() override {
    if (shared) sem_close(shared);
  }
  bool Signalled() override { return count > 0; }
  void Take() override { count--; }
  sem_t* Shared() override { return shared; }
};

// Named objects of this process, by kind and name; entries go with their object.
std::map<std::string, Waitable*>& g_named = *new std::map<std::string, Waitable*>;

HandleKind WaitableKinds[] = {HK_EVENT, HK_SEMAPHORE, HK_THREAD, HK_PROCESS};

void RetainObject(void* object) { ((Waitable*)object)->refs++; }

BOOL CloseWaitable(void* object) {
  WaitableRelease((Waitable*)object);
  return TRUE;
}

// A named object already made in this process, with a reference for the new handle.
Waitable* FindNamed(const std::string& key) {
  auto it = g_named.find(key);
  if (it == g_named.end()) return nullptr;
  it->second->refs++;
  return it->second;
}

std::string SharedSemaphoreName(LPCSTR name) {
  std::string shared = "/limner-" + std::to_string(getuid()) + "-";
  for (const char* p = name; *p; p++) shared += (*p == '/' || *p == '\\') ? '_' : *p;
  return shared;
}

}  // namespace

std::mutex& SyncLock() { return g_syncLock; }
std::condition_variable& SyncCondition() { return g_syncChanged; }
void SyncChanged() { g_syncChanged.notify_all(); }

HANDLE WaitableAlloc(HandleKind kind, Waitable* object) {
  static std::once_flag once;
  std::call_once(once, [] {
    for (HandleKind k : WaitableKinds) HandleSetCloser(k, CloseWaitable);
  });
  HANDLE handle = HandleAlloc(kind, object);
  if (!handle) WaitableRelease(object);
  return handle;
}

Waitable* WaitableRetain(HANDLE handle) {
  HandleKind kind = HandleKindOf(handle);
  for (HandleKind k : WaitableKinds)
    if (k == kind) return (Waitable*)HandleGet(handle, kind, RetainObject);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void WaitableRelease(Waitable* object) {
  if (object->refs.fetch_sub(1) != 1) return;
  {
    std::lock_guard<std::mutex> guard(g_syncLock);
    for (auto it = g_named.begin(); it != g_named.end(); ++it)
      if (it->second == object) {
        g_named.erase(it);
        break;
      }
  }
  delete object;
}

namespace {

// A holder stays for well under a microsecond as a rule: a thread that finds the section held
// looks again a few times, pausing longer each time, before it sleeps.
constexpr int SPIN_ROUNDS = 6;
constexpr uint32_t HELD = 1;
constexpr uint32_t AWAKE = 2;  // a waiter is spinning, or woken and not yet back
constexpr uint32_t SLEEPER = 4;

void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value) {
  return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, nullptr, nullptr, 0);
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->state.store(0, std::memory_order_relaxed);
  section->recursion = 0;
  section->owner.store(0, std::memory_order_relaxed);
  section->wakes.store(0, std::memory_order_relaxed);
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) { InitializeCriticalSection(section); }

// A waiter that is awake (it set AWAKE while spinning, or was woken) clears the bit with its
// next change of the state, when it takes the section or goes to sleep; until then holders
// that leave wake nobody. A waiter goes to sleep only while the section is held, so the
// holder's leaving looks at the sleepers again.
void SyncEnterHeld(LPCRITICAL_SECTION section) {
  bool awake = false;
  int round = 0;
  uint32_t state = section->state.load(std::memory_order_relaxed);
  for (;;) {
    uint32_t keep = awake ? ~AWAKE : ~0u;
    if (!(state & HELD)) {
      if (section->state.compare_exchange_weak(state, (state | HELD) & keep,
                                               std::memory_order_acquire,
                                               std::memory_order_relaxed))
        return;
      continue;
    }
    if (round < SPIN_ROUNDS) {
      if (!awake && !(state & AWAKE) && state >= SLEEPER) {
        awake = section->state.compare_exchange_weak(state, state | AWAKE,
                                                     std::memory_order_relaxed);
        if (!awake) continue;
      }
      for (int i = 0; i < 1 << round; i++) CpuPause();
      round++;
      state = section->state.load(std::memory_order_relaxed);
      continue;
    }
    uint32_t wakes = section->wakes.load(std::memory_order_seq_cst);
    if (!section->state.compare_exchange_weak(state, (state + SLEEPER) & keep,
                                              std::memory_order_seq_cst,
                                              std::memory_order_relaxed))
      continue;
    Futex(&section->wakes, FUTEX_WAIT_PRIVATE, wakes);
    state = section->state.fetch_sub(SLEEPER, std::memory_order_relaxed) - SLEEPER;
    awake = true;
    round = 0;
  }
}

void SyncWakeSleeper(LPCRITICAL_SECTION section) {
  uint32_t state = section->state.load(std::memory_order_relaxed);
  do {
    // Held again: that holder's leaving sees to the sleepers. Awake: so does the awake waiter.
    if (state < SLEEPER || (state & (HELD | AWAKE))) return;
  } while (!section->state.compare_exchange_weak(state, state | AWAKE, std::memory_order_seq_cst,
                                                 std::memory_order_relaxed));
  section->wakes.fetch_add(1, std::memory_order_seq_cst);
  Futex(&section->wakes, FUTEX_WAKE_PRIVATE, 1);
}

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
  Waitable* object = nullptr;
  bool existed = false;
  if (name && *name) {
    std::lock_guard<std::mutex> guard(g_syncLock);
    std::string key = std::string("event:") + name;
    object = FindNamed(key);
    existed = object != nullptr;
    if (!object) {
      object = new Event(manualReset, initialState);
      g_named[key] = object;
    }
  } else {
    object = new Event(manualReset, initialState);
  }
  HANDLE handle = WaitableAlloc(HK_EVENT, object);
  if (handle) SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

namespace {
BOOL SetEventState(HANDLE handle, bool state) {
  Event* event = (Event*)HandleGet(handle, HK_EVENT, RetainObject);
  if (!event) return FALSE;
  {
    std::lock_guard<std::mutex> guard(g_syncLock);
    event->state = state;
  }
  if (state) SyncChanged();
  WaitableRelease(event);
  return TRUE;
}
}  // namespace

BOOL SetEvent(HANDLE event) { return SetEventState(event, true); }
BOOL ResetEvent(HANDLE event) { return SetEventState(event, false); }

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!name || !*name) return WaitableAlloc(HK_SEMAPHORE, new Semaphore(initialCount, maximumCount));
  Waitable* object;
  bool existed = true;
  {
    std::lock_guard<std::mutex> guard(g_syncLock);
    std::string key = std::string("semaphore:") + name;
    object = FindNamed(key);
    if (!object) {
      // Shared with other processes through a system semaphore of the same name.
      std::string shared = SharedSemaphoreName(name);
      sem_t* sem = sem_open(shared.c_str(), O_CREAT | O_EXCL, 0600, (unsigned)initialCount);
      existed = sem == SEM_FAILED && errno == EEXIST;
      if (existed) sem = sem_open(shared.c_str(), 0);
      if (sem == SEM_FAILED) {
        SetLastErrorFromErrno();
        return 0;
      }
      Semaphore* semaphore = new Semaphore(0, maximumCount);
      semaphore->shared = sem;
      object = semaphore;
      g_named[key] = object;
    }
  }
  HANDLE handle = WaitableAlloc(HK_SEMAPHORE, object);
  if (handle) SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return handle;
}

BOOL ReleaseSemaphore(HANDLE handle, LONG count, LPLONG previousCount) {
  Semaphore* semaphore = (Semaphore*)HandleGet(handle, HK_SEMAPHORE, RetainObject);
  if (!semaphore) return FALSE;
  BOOL ok = TRUE;
  {
    std::lock_guard<std::mutex> guard(g_syncLock);
    LONG before = semaphore->count;
    if (semaphore->shared) {
      int value = 0;
      sem_getvalue(semaphore->shared, &value);
      before = value;
    }
    if (count <= 0 || before > semaphore->maximum - count) {
      SetLastError(count <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
      ok = FALSE;
    } else {
      if (previousCount) *previousCount = before;
      if (semaphore->shared)
        for (LONG i = 0; i < count; i++) sem_post(semaphore->shared);
      else
        semaphore->count += count;
    }
  }
  if (ok) SyncChanged();
  WaitableRelease(semaphore);
  return ok;
}

namespace {

// Takes one count of each shared semaphore of `objects`, or none; the lock must be held.
bool TakeShared(const std::vector<Waitable*>& objects) {
  for (size_t i = 0; i < objects.size(); i++) {
    if (sem_trywait(objects[i]->Shared()) != 0) {
      for (size_t j = 0; j < i; j++) sem_post(objects[j]->Shared());
      return false;
    }
  }
  return true;
}

// The index of the first object that satisfies a wait for any, taken; -1 when none does.
int TakeAny(const std::vector<Waitable*>& objects) {
  for (size_t i = 0; i < objects.size(); i++) {
    Waitable* object = objects[i];
    if (object->Shared() ? sem_trywait(object->Shared()) == 0 : object->Signalled()) {
      if (!object->Shared()) object->Take();
      return (int)i;
    }
  }
  return -1;
}

bool TakeAll(const std::vector<Waitable*>& objects) {
  std::vector<Waitable*> shared;
  for (Waitable* object : objects) {
    if (object->Shared())
      shared.push_back(object);
    else if (!object->Signalled())
      return false;
  }
  if (!TakeShared(shared)) return false;
  for (Waitable* object : objects)
    if (!object->Shared()) object->Take();
  return true;
}

}  // namespace

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<Waitable*> objects;
  bool anyShared = false;
  for (DWORD i = 0; i < count; i++) {
    Waitable* object = WaitableRetain(handles[i]);
    if (!object) {
      for (Waitable* o : objects) WaitableRelease(o);
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    anyShared |= object->Shared() != nullptr;
    objects.push_back(object);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  DWORD result = WAIT_TIMEOUT;
  {
    std::unique_lock<std::mutex> guard(g_syncLock);
    for (;;) {
      if (waitAll) {
        if (TakeAll(objects)) {
          result = WAIT_OBJECT_0;
          break;
        }
      } else {
        int index = TakeAny(objects);
        if (index >= 0) {
          result = WAIT_OBJECT_0 + (DWORD)index;
          break;
        }
      }
      if (ms == 0) break;
      // Shared semaphores change outside the lock: look again every millisecond.
      if (anyShared) {
        if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline) break;
        g_syncChanged.wait_for(guard, std::chrono::milliseconds(1));
      } else if (ms == INFINITE) {
        g_syncChanged.wait(guard);
      } else if (g_syncChanged.wait_until(guard, deadline) == std::cv_status::timeout) {
        // One last look: the state may have changed just as the time ran out.
        ms = 0;
      }
    }
  }
  for (Waitable* object : objects) WaitableRelease(object);
  return result;
}

DWORD WaitForSingleObject(HANDLE object, DWORD ms) { return WaitForMultipleObjects(1, &object, FALSE, ms); }
