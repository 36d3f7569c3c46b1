#include "raster/workers.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/base/handles.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/sysinfo.h"
#include "platform/kernel/threads.h"

namespace {

// One run: its jobs are claimed from `next`; the threads working on it are counted under the
// pool's lock, so that the caller knows when the last of them has let go of the record.
struct Batch {
  ImgWorkerJob job;
  void* data;
  int64_t count;
  int32_t slots;
  std::atomic<int64_t> next{0};
  std::atomic<bool> stop{false};
  int32_t helpers = 1;  // the caller
  bool unlisted = false;
  int64_t failedIndex;
  int failedResult = 0;
  HANDLE done;  // the caller's event, set by the last helper once the caller waits
  Batch* link = nullptr;
};

struct Post {
  ImgWorkerJob job;
  void* data;
  Post* link;
};

// A pool thread sleeps on its own word (a futex), so that waking it wakes no other thread and
// never waits for one.
struct Pool {
  CRITICAL_SECTION lock;
  std::atomic<uint32_t> wake[IMG_WORKERS_MAX] = {};  // by slot: 1 when there may be work
  bool idle[IMG_WORKERS_MAX] = {};  // the thread sleeps on its word
  Batch* batches = nullptr;  // oldest first
  Post* postHead = nullptr;
  Post* postTail = nullptr;
  std::atomic<int32_t> pending{0};  // posted jobs queued or running
  int32_t threads = 0;  // pool threads started, slots 1..threads
};

std::atomic<int32_t> g_count{0};

Pool& ThePool() {
  // Never destroyed: pool threads wait on it while the process exits.
  static Pool& pool = *[] {
    Pool* p = new Pool;
    InitializeCriticalSection(&p->lock);
    return p;
  }();
  return pool;
}

int32_t ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<int32_t>(info.dwNumberOfProcessors);
}

int32_t HoldCount(int64_t count) {
  if (count <= 0) count = ProcessorCount();
  return static_cast<int32_t>(std::clamp<int64_t>(count, 1, IMG_WORKERS_MAX));
}

// Claims jobs until none is left; a failure stops the jobs not yet begun.
void Help(Batch* batch, int32_t slot, ImgWorkerPoll poll, void* pollData) {
  Pool& pool = ThePool();
  for (;;) {
    const int64_t index = batch->next.fetch_add(1);
    if (index >= batch->count) return;
    if (batch->stop.load(std::memory_order_relaxed)) continue;
    const int result = batch->job(static_cast<int32_t>(index), slot, batch->data);
    if (result) {
      EnterCriticalSection(&pool.lock);
      if (index < batch->failedIndex) {
        batch->failedIndex = index;
        batch->failedResult = result;
      }
      LeaveCriticalSection(&pool.lock);
      batch->stop.store(true, std::memory_order_relaxed);
    }
    if (poll) poll(pollData);
  }
}

// The first listed run with jobs left that the slot may serve, counted as helped; else null.
// Under the lock.
Batch* TakeBatch(Pool& pool, int32_t slot) {
  for (Batch* b = pool.batches; b; b = b->link) {
    if (slot < b->slots && b->next.load() < b->count) {
      b->helpers++;
      return b;
    }
  }
  return nullptr;
}

void LeaveBatch(Pool& pool, Batch* batch) {
  EnterCriticalSection(&pool.lock);
  const HANDLE signal = --batch->helpers == 0 && batch->unlisted ? batch->done : 0;
  LeaveCriticalSection(&pool.lock);
  if (signal) SetEvent(signal);
}

DWORD PoolThread(LPVOID parameter) {
  const int32_t slot = static_cast<int32_t>(reinterpret_cast<intptr_t>(parameter));
  Pool& pool = ThePool();
  for (;;) {
    EnterCriticalSection(&pool.lock);
    if (Batch* batch = TakeBatch(pool, slot)) {
      LeaveCriticalSection(&pool.lock);
      Help(batch, slot, nullptr, nullptr);
      LeaveBatch(pool, batch);
      continue;
    }
    if (Post* post = pool.postHead) {
      pool.postHead = post->link;
      if (!pool.postHead) pool.postTail = nullptr;
      LeaveCriticalSection(&pool.lock);
      post->job(0, slot, post->data);
      delete post;
      if (pool.pending.fetch_sub(1) == 1) pool.pending.notify_all();
      continue;
    }
    pool.idle[slot] = true;
    LeaveCriticalSection(&pool.lock);
    while (pool.wake[slot].exchange(0) == 0) pool.wake[slot].wait(0);
  }
}

// Marks the thread of a slot awake when it sleeps; under the lock. Answers the slot, to be
// woken by Rouse once the lock is left, or 0.
int32_t Wake(Pool& pool, int32_t slot) {
  if (!pool.idle[slot]) return 0;
  pool.idle[slot] = false;
  return slot;
}

void Rouse(Pool& pool, int32_t slot) {
  if (!slot) return;
  pool.wake[slot].store(1);
  pool.wake[slot].notify_one();
}

// Starts pool threads until there are `wanted`; answers how many there are.
int32_t StartThreads(Pool& pool, int32_t wanted) {
  EnterCriticalSection(&pool.lock);
  while (pool.threads < wanted && pool.threads < IMG_WORKERS_MAX - 1) {
    const intptr_t slot = pool.threads + 1;
    const HANDLE thread =
        CreateThread(nullptr, 0, PoolThread, reinterpret_cast<LPVOID>(slot), 0, nullptr);
    if (!thread) break;
    CloseHandle(thread);
    pool.threads++;
  }
  const int32_t threads = pool.threads;
  LeaveCriticalSection(&pool.lock);
  return threads;
}

// The event a calling thread waits on for the end of its runs.
struct CallerEvent {
  HANDLE handle = 0;
  ~CallerEvent() {
    if (handle) CloseHandle(handle);
  }
};
thread_local CallerEvent t_doneEvent;

HANDLE DoneEvent() {
  if (!t_doneEvent.handle) t_doneEvent.handle = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  return t_doneEvent.handle;
}

int RunHere(int32_t count, ImgWorkerJob job, void* data, ImgWorkerPoll poll, void* pollData) {
  for (int32_t i = 0; i < count; ++i) {
    if (const int result = job(i, 0, data)) return result;
    if (poll) poll(pollData);
  }
  return 0;
}

}  // namespace

int32_t ImgWorkersSetCount(int32_t count) {
  const int32_t held = HoldCount(count);
  g_count.store(held);
  return held;
}

int32_t ImgWorkersCount() {
  int32_t count = g_count.load();
  if (count) return count;
  const char* text = std::getenv("LIMNER_THREADS");
  char* end = nullptr;
  const long value = text && *text ? std::strtol(text, &end, 10) : 0;
  count = HoldCount(end && *end == 0 ? value : 0);
  int32_t unset = 0;
  return g_count.compare_exchange_strong(unset, count) ? count : unset;
}

int ImgWorkersRun(int32_t count, ImgWorkerJob job, void* data, ImgWorkerPoll poll,
                  void* pollData) {
  if (count <= 0 || !job) return 0;
  int32_t slots = std::min(ImgWorkersCount(), count);
  Pool& pool = ThePool();
  const HANDLE done = slots > 1 ? DoneEvent() : 0;
  if (done) slots = std::min(slots, StartThreads(pool, slots - 1) + 1);
  if (!done || slots <= 1) return RunHere(count, job, data, poll, pollData);

  Batch batch;
  batch.job = job;
  batch.data = data;
  batch.count = count;
  batch.slots = slots;
  batch.failedIndex = count;
  batch.done = done;
  EnterCriticalSection(&pool.lock);
  Batch** tail = &pool.batches;
  while (*tail) tail = &(*tail)->link;
  *tail = &batch;
  int32_t wake[IMG_WORKERS_MAX];
  for (int32_t slot = 1; slot < slots; ++slot) wake[slot] = Wake(pool, slot);
  LeaveCriticalSection(&pool.lock);
  for (int32_t slot = 1; slot < slots; ++slot) Rouse(pool, wake[slot]);

  Help(&batch, 0, poll, pollData);

  // Unlist the run; the last pool thread still on it sets the event.
  EnterCriticalSection(&pool.lock);
  for (Batch** b = &pool.batches; *b; b = &(*b)->link) {
    if (*b == &batch) {
      *b = batch.link;
      break;
    }
  }
  batch.unlisted = true;
  const bool wait = --batch.helpers > 0;
  LeaveCriticalSection(&pool.lock);
  if (wait) {
    while (WaitForSingleObject(done, poll ? IMG_WORKERS_POLL_MS : INFINITE) == WAIT_TIMEOUT)
      poll(pollData);
  }
  return batch.failedResult;
}

int ImgWorkersPost(ImgWorkerJob job, void* data) {
  if (!job) return 0;
  Pool& pool = ThePool();
  if (StartThreads(pool, std::max(1, ImgWorkersCount() - 1)) < 1) return 0;
  Post* post = new Post{job, data, nullptr};
  EnterCriticalSection(&pool.lock);
  if (pool.postTail)
    pool.postTail->link = post;
  else
    pool.postHead = post;
  pool.postTail = post;
  pool.pending.fetch_add(1);
  int32_t wake = 0;
  for (int32_t slot = 1; slot <= pool.threads && !wake; ++slot) wake = Wake(pool, slot);
  LeaveCriticalSection(&pool.lock);
  Rouse(pool, wake);
  return 1;
}

void ImgWorkersDrain() {
  Pool& pool = ThePool();
  for (int32_t pending; (pending = pool.pending.load()) != 0;) pool.pending.wait(pending);
}
