#include "raster/cache/tile_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "foundation/memory/memory.h"
#include "raster/cache/page_store.h"
#include "raster/cache/swap_file.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_entry.h"
#include "raster/cache/tile_form.h"
#include "raster/cache/tile_size.h"
#include "raster/workers.h"

CTileCache* g_tileCache = nullptr;

namespace {

int g_tileUseCount = 0;
std::mutex g_tileStartLock;

// The work of the cache's jobs for pool threads, in reads of one coded page: coding a page
// costs about three. A pool thread more goes through the jobs once more than kWorkPerThread
// waits for each.
constexpr int32_t kReadWork = 1;
constexpr int32_t kCodeWork = 3;
constexpr int32_t kWorkPerThread = 3;

// Holds the cache's lock for a scope when asked to.
class CacheScope {
 public:
  CacheScope(CTileCache* cache, int take) : cache_(take ? cache : nullptr) {
    if (cache_) cache_->Enter();
  }
  ~CacheScope() {
    if (cache_) cache_->Leave();
  }
  CacheScope(const CacheScope&) = delete;
  CacheScope& operator=(const CacheScope&) = delete;

 private:
  CTileCache* cache_;
};

}  // namespace

// A lock held for a few loads and stores at a time: spun for briefly, then waited for by
// giving the processor up, since its holder may have lost its own.
struct alignas(64) CTileCache::Stripe {
  std::atomic<bool> held{false};

  void Enter() {
    for (int round = 0; held.exchange(true, std::memory_order_acquire); ++round) {
      while (held.load(std::memory_order_relaxed)) {
        if (round < 64) {
#if defined(__x86_64__) || defined(__i386__)
          __builtin_ia32_pause();
#endif
          ++round;
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  void Leave() { held.store(false, std::memory_order_release); }
};

// A tile on its way to the swap store: its pixels as they were evicted, the copy a pool thread
// codes in place, the coded form and the thread's own codec state.
struct TileStage {
  TileEntry* entry;  // null once the entry was made resident again or released
  bool inUse;
  bool running;      // the pool thread has not finished with it
  uint8_t* pixels;
  uint8_t* scratch;
  uint8_t* work;     // 1.5 pages, as the swap store's own work buffer
  TileCodecState* codec;
  TileSwapCode code;
  int32_t rowBytes;
  int32_t type;
};

// A coded swap page read ahead and decoded by a pool thread into a memory page reserved for it.
// The cache's lock guards `entry`, `page` and the swap page's pin; `state` passes the pixels
// from the pool thread to whoever takes them. A page whose read was dropped while it ran stays
// with the fetch until the read is done.
enum : int { FETCH_IDLE, FETCH_QUEUED, FETCH_RUNNING, FETCH_DONE };
struct TileFetch {
  TileEntry* entry;  // null once taken or dropped
  std::atomic<int> state;
  bool ok;           // the read gave the pixels, once done
  TileSwapPlace place;
  int32_t rowBytes;
  int32_t type;
  TilePage* page;    // the memory page read into
  uint8_t* pixels;   // its address
  uint8_t* work;
  TileCodecState* codec;
};

// A stage to code or a fetch to read.
struct TileJob {
  TileStage* stage;
  TileFetch* fetch;
};

// Jobs for pool threads in the order they were queued, gone through by as few pool threads as
// keep up with them: a thread woken finds several jobs rather than one, and waking threads is
// much of what handing work over costs.
struct TileJobQueue {
  std::mutex lock;
  std::deque<TileJob> jobs;
  int32_t work = 0;     // of the jobs queued
  int32_t runners = 0;  // pool threads posted to go through the queue, not yet done
};

namespace {

void FreeFetch(TileFetch* fetch) {
  if (!fetch) return;
  MemFree(fetch->work);
  TileCodecFree(fetch->codec);
  fetch->~TileFetch();
  MemFree(fetch);
}

TileFetch* NewFetch(int32_t workBytes) {
  void* block = MemCalloc(1, sizeof(TileFetch));
  if (!block) return nullptr;
  auto* fetch = new (block) TileFetch();
  fetch->work = static_cast<uint8_t*>(MemAlloc(size_t(workBytes)));
  fetch->codec = TileCodecCreate();
  if (fetch->work && fetch->codec) return fetch;
  FreeFetch(fetch);
  return nullptr;
}

void FreeStage(TileStage* stage) {
  if (!stage) return;
  MemFree(stage->pixels);
  MemFree(stage->scratch);
  MemFree(stage->work);
  TileCodecFree(stage->codec);
  MemFree(stage);
}

// A stage with its buffers, or null when memory runs out.
TileStage* NewStage(int32_t pageBytes, int32_t workBytes) {
  auto* stage = static_cast<TileStage*>(MemCalloc(1, sizeof(TileStage)));
  if (!stage) return nullptr;
  stage->pixels = static_cast<uint8_t*>(MemAlloc(size_t(pageBytes)));
  stage->scratch = static_cast<uint8_t*>(MemAlloc(size_t(pageBytes)));
  stage->work = static_cast<uint8_t*>(MemAlloc(size_t(workBytes)));
  stage->codec = TileCodecCreate();
  if (stage->pixels && stage->scratch && stage->work && stage->codec) return stage;
  FreeStage(stage);
  return nullptr;
}

// The entry at the end of a list of entries linked through one pair of their links, marked in
// its flags by `Listed`, and taken off it again.
template <TileEntry* TileEntry::*Previous, TileEntry* TileEntry::*Next, uint32_t Listed>
void ListAppend(TileEntry*& head, TileEntry*& tail, TileEntry* entry) {
  if (entry->flags & Listed) return;
  entry->*Previous = tail;
  entry->*Next = nullptr;
  (tail ? tail->*Next : head) = entry;
  tail = entry;
  entry->flags |= Listed;
}

template <TileEntry* TileEntry::*Previous, TileEntry* TileEntry::*Next, uint32_t Listed>
void ListRemove(TileEntry*& head, TileEntry*& tail, TileEntry* entry) {
  if (!(entry->flags & Listed)) return;
  (entry->*Previous ? entry->*Previous->*Next : head) = entry->*Next;
  (entry->*Next ? entry->*Next->*Previous : tail) = entry->*Previous;
  entry->*Previous = entry->*Next = nullptr;
  entry->flags &= ~Listed;
}

TileEntry* AllocEntry(int32_t rowBytes, int32_t type) {
  auto* entry = static_cast<TileEntry*>(MemCalloc(1, sizeof(TileEntry)));
  if (!entry) return nullptr;
  entry->rowBytes = rowBytes;
  entry->type = type;
  return entry;
}

}  // namespace

CTileCache::CTileCache()
    : stripes_(new Stripe[kStripes]), idleLock_(new Stripe), jobs_(new TileJobQueue) {
  pthread_rwlockattr_t attributes;
  pthread_rwlockattr_init(&attributes);
  pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
  pthread_rwlock_init(&lock_, &attributes);
  pthread_rwlockattr_destroy(&attributes);
}

CTileCache::~CTileCache() {
  for (TileStage* stage : stages_) FreeStage(stage);
  for (TileFetch* fetch : fetches_) FreeFetch(fetch);
  delete jobs_;
  delete swap_;
  delete memory_;
  delete idleLock_;
  delete[] stripes_;
  pthread_rwlock_destroy(&lock_);
}

int CTileCache::Open(int memoryPercent, int32_t pageBytes, int32_t blockPages, int compress,
                     const char* folder1, const char* folder2, TileLoaderFn loader) {
  CacheScope scope(this, 1);
  pageBytes_ = pageBytes;
  memory_ = new CTileMemoryStore(memoryPercent, pageBytes, blockPages);
  if (!memory_->Open()) return 0;
  swap_ = new CTileSwapStore(pageBytes, compress, folder1, folder2);
  if (!swap_->Open()) return 0;
  loader_ = loader;
  return 1;
}

TileEntry* CTileCache::NewEntry(int32_t rowBytes, int32_t type) {
  return AllocEntry(rowBytes, type);
}

TileEntry* CTileCache::NewSolidEntry(int32_t rowBytes, int32_t type, const ColorRec& color) {
  TileEntry* entry = AllocEntry(rowBytes, type);
  if (!entry) return nullptr;
  entry->color = color;
  entry->color.name = nullptr;
  entry->flags = TILE_SOLID;
  return entry;
}

TileEntry* CTileCache::NewSourceEntry(int32_t rowBytes, int32_t type, const RectL& rect,
                                      void* source) {
  TileEntry* entry = AllocEntry(rowBytes, type);
  if (!entry) return nullptr;
  entry->flags = TILE_FROM_SOURCE;
  entry->sourceRect = rect;
  entry->source = source;
  return entry;
}

TileEntry* CTileCache::AddRef(TileEntry* entry, int takeLock) {
  CacheScope scope(this, takeLock);
  ++entry->shareCount;
  return entry;
}

void CTileCache::Release(TileEntry* entry, int takeLock) {
  if (!entry) return;
  CacheScope scope(this, takeLock);
  if (entry->shareCount > 0) {
    --entry->shareCount;
  } else {
    if (entry->stage) Unstage(entry);
    FreePages(entry);
    Unlist(entry);
    MemFree(entry);
  }
}

void CTileCache::Unlist(TileEntry* entry) {
  ListRemove<&TileEntry::previous, &TileEntry::next, TILE_LISTED>(idleHead_, idleTail_, entry);
}

void CTileCache::AppendIdle(TileEntry* entry) {
  ListAppend<&TileEntry::previous, &TileEntry::next, TILE_LISTED>(idleHead_, idleTail_, entry);
}

uint8_t* CTileCache::PageOf(const TileEntry* entry) const {
  return memory_->PageAddress(entry->memoryPage);
}

void CTileCache::FreePages(TileEntry* entry) {
  DropFetch(entry);
  UnlistOut(entry);
  if (entry->swapPage) swap_->FreePage(entry->swapPage);
  if (entry->memoryPage) memory_->FreePage(entry->memoryPage);
  entry->swapPage = nullptr;
  entry->memoryPage = nullptr;
  entry->data = nullptr;
}

bool CTileCache::Evict(TilePage** page) {
  TileEntry* victim = idleHead_;
  if (!victim) return false;
  // Write the page out unless the swap copy is current; a page of one colour needs none. A
  // coded page is written by a pool thread from a copy when one is free.
  if ((!victim->swapPage || (victim->flags & TILE_CHANGED)) && !Stage(victim)) {
    int solid = 0;
    TilePage* written =
        swap_->WritePage(victim->swapPage, PageOf(victim), victim->rowBytes, victim->type, &solid);
    if (solid) {
      victim->color = TilePixelColor(PageOf(victim), victim->type);
      victim->flags |= TILE_SOLID;
      if (victim->swapPage) swap_->FreePage(victim->swapPage);
      victim->swapPage = nullptr;
    } else if (!written) {
      // The swap page given is gone; the memory copy stays the only one, first in line still.
      victim->swapPage = nullptr;
      return false;
    } else {
      // The page knows its entry, so that compaction can move it.
      written->owner = victim;
      victim->swapPage = written;
      stagingStopped_ = false;
    }
  }
  Unlist(victim);
  victim->flags &= ~TILE_CHANGED;
  *page = victim->memoryPage;
  victim->memoryPage = nullptr;
  victim->data = nullptr;
  if (victim->swapPage && !victim->stage) victim->swapPage->flags |= PAGE_VALID;
  if (!(victim->flags & TILE_SOLID)) ListOut(victim);
  (*page)->flags &= ~(PAGE_VALID | PAGE_PINNED);
  return true;
}

void CTileCache::ListOut(TileEntry* entry) {
  ListAppend<&TileEntry::outPrevious, &TileEntry::outNext, TILE_OUT_LISTED>(outHead_, outTail_,
                                                                            entry);
}

void CTileCache::UnlistOut(TileEntry* entry) {
  ListRemove<&TileEntry::outPrevious, &TileEntry::outNext, TILE_OUT_LISTED>(outHead_, outTail_,
                                                                            entry);
}

int CTileCache::FetchWindow() const {
  const int64_t budgetPages = memory_->allowedBlocks() * memory_->blockBytes() / pageBytes_;
  const int64_t byThreads = std::clamp(2 * (ImgWorkersCount() - 1), 1, kMostFetches);
  return static_cast<int>(std::max<int64_t>(1, std::min(byThreads, budgetPages / 4)));
}

TilePage* CTileCache::PageForFetch() {
  TilePage* page = memory_->AllocPage(0);
  if (!page && !Evict(&page)) return nullptr;
  page->owner = nullptr;
  page->flags |= PAGE_PINNED;
  return page;
}

void CTileCache::FetchAhead(TileEntry* from) {
  const int window = FetchWindow();
  TileFetch* free[kMostFetches];
  int freeCount = 0;
  for (int slot = 0; slot < window; ++slot) {
    if (!fetches_[slot] && !(fetches_[slot] = NewFetch(swap_->workBytes()))) break;
    TileFetch* f = fetches_[slot];
    const int state = f->state.load(std::memory_order_acquire);
    if (!f->entry && (state == FETCH_IDLE || state == FETCH_DONE)) free[freeCount++] = f;
  }
  // Reads are queued half a window at a time, so that a pool thread woken for them has several.
  if (freeCount < std::max(1, window / 2)) return;
  int used = 0;
  for (TileEntry* e = from; e && used < freeCount; e = e->outNext) {
    // Only a coded page that holds the tile's pixels alone is read ahead: a raw page costs its
    // read only, and a staged tile is still in memory.
    const TilePage* swapped = e->swapPage;
    if (e->fetch) continue;
    if (e->memoryPage || e->stage || (e->flags & (TILE_SOLID | TILE_FROM_SOURCE)) || !swapped ||
        !(swapped->flags & PAGE_VALID) || swapped->pool == 0) {
      break;
    }
    TileFetch* fetch = free[used++];
    if (!fetch->page && !(fetch->page = PageForFetch())) return;
    fetch->pixels = memory_->PageAddress(fetch->page);
    fetch->entry = e;
    fetch->ok = false;
    fetch->place = swap_->PlaceOf(e->swapPage);
    fetch->rowBytes = e->rowBytes;
    fetch->type = e->type;
    // Released: the job of this fetch's earlier use, still queued, may be the one that reads it.
    fetch->state.store(FETCH_QUEUED, std::memory_order_release);
    // Compaction leaves a pinned page where it is while it is read.
    e->swapPage->flags |= PAGE_PINNED;
    e->fetch = fetch;
    if (!QueueJob(nullptr, fetch)) {
      fetch->state.store(FETCH_IDLE, std::memory_order_relaxed);
      DropFetch(e);
      return;
    }
  }
}

void CTileCache::RunFetch(TileFetch* fetch) {
  int queued = FETCH_QUEUED;
  // A fetch dropped before it began is not read.
  if (fetch->state.compare_exchange_strong(queued, FETCH_RUNNING, std::memory_order_acquire)) {
    fetch->ok = swap_->ReadPlaced(fetch->place, fetch->pixels, fetch->rowBytes, fetch->type,
                                  fetch->work, fetch->codec) != 0;
    fetch->state.store(FETCH_DONE, std::memory_order_release);
  }
}

TilePage* CTileCache::TakeFetched(TileEntry* entry, bool* filled) {
  TileFetch* fetch = entry->fetch;
  int state = FETCH_QUEUED;
  *filled = false;
  // One not begun yet is dropped (the reader reads into its page itself); one running is waited
  // for: it needs nothing of the cache.
  if (!fetch->state.compare_exchange_strong(state, FETCH_DONE, std::memory_order_acquire)) {
    while (fetch->state.load(std::memory_order_acquire) == FETCH_RUNNING) {
      std::this_thread::yield();
    }
    *filled = fetch->ok;
  }
  TilePage* page = fetch->page;
  fetch->page = nullptr;
  DropFetch(entry);
  page->flags &= ~PAGE_PINNED;
  return page;
}

void CTileCache::DropFetch(TileEntry* entry) {
  TileFetch* fetch = entry->fetch;
  if (!fetch) return;
  // A fetch not begun yet will not be; one running is waited for (it needs nothing of the
  // cache), so that its page goes back now and not whenever the slot is used again.
  int queued = FETCH_QUEUED;
  fetch->state.compare_exchange_strong(queued, FETCH_DONE, std::memory_order_relaxed);
  while (fetch->state.load(std::memory_order_acquire) == FETCH_RUNNING) {
    std::this_thread::yield();
  }
  fetch->entry = nullptr;
  entry->fetch = nullptr;
  if (entry->swapPage) entry->swapPage->flags &= ~PAGE_PINNED;
  if (fetch->page) {
    memory_->FreePage(fetch->page);
    fetch->page = nullptr;
  }
}

TilePage* CTileCache::ReclaimFetchPage() {
  for (TileFetch* fetch : fetches_) {
    if (!fetch || !fetch->page) continue;
    if (fetch->entry) DropFetch(fetch->entry);
    // A read still running is waited for: it needs nothing of the cache.
    while (fetch->state.load(std::memory_order_acquire) == FETCH_RUNNING) {
      std::this_thread::yield();
    }
    TilePage* page = fetch->page;
    fetch->page = nullptr;
    if (!page) return memory_->AllocPage(0);
    page->flags &= ~PAGE_PINNED;
    return page;
  }
  return nullptr;
}

bool CTileCache::QueueJob(TileStage* stage, TileFetch* fetch) {
  const int32_t most = std::clamp(ImgWorkersCount() - 1, 1, kMostStages);
  bool post;
  {
    std::lock_guard<std::mutex> hold(jobs_->lock);
    jobs_->jobs.push_back({stage, fetch});
    jobs_->work += stage ? kCodeWork : kReadWork;
    post = jobs_->runners < most &&
           (jobs_->runners == 0 || jobs_->work > jobs_->runners * kWorkPerThread);
    if (post) ++jobs_->runners;
  }
  if (!post || ImgWorkersPost(RunJobs, this)) return true;
  std::lock_guard<std::mutex> hold(jobs_->lock);
  // Another thread going through the queue takes the job; else nobody does, and the queue
  // (emptied by the last thread before it went) holds this job alone: it is taken back.
  if (--jobs_->runners > 0 || jobs_->jobs.empty()) return true;
  jobs_->jobs.pop_back();
  jobs_->work = 0;
  return false;
}

int CTileCache::RunJobs(int32_t, int32_t, void* data) {
  auto* cache = static_cast<CTileCache*>(data);
  TileJobQueue* queue = cache->jobs_;
  for (;;) {
    TileJob job;
    {
      std::lock_guard<std::mutex> hold(queue->lock);
      if (queue->jobs.empty()) {
        --queue->runners;
        return 0;
      }
      job = queue->jobs.front();
      queue->jobs.pop_front();
      queue->work -= job.stage ? kCodeWork : kReadWork;
    }
    if (job.stage) {
      cache->CodeStage(job.stage);
    } else {
      cache->RunFetch(job.fetch);
    }
  }
}

bool CTileCache::Stage(TileEntry* victim) {
  if (!swap_->compress() || stagingStopped_) return false;
  if (stageCount_ < 0) stageCount_ = std::clamp(ImgWorkersCount() - 1, 1, kMostStages);
  TileStage* stage = nullptr;
  for (int i = 0; i < stageCount_ && !stage; ++i) {
    if (!stages_[i] && !(stages_[i] = NewStage(pageBytes_, swap_->workBytes()))) {
      return false;
    }
    if (!stages_[i]->inUse) stage = stages_[i];
  }
  if (!stage) return false;
  std::memcpy(stage->pixels, PageOf(victim), static_cast<size_t>(pageBytes_));
  stage->entry = victim;
  stage->inUse = true;
  stage->running = true;
  stage->rowBytes = victim->rowBytes;
  stage->type = victim->type;
  victim->stage = stage;
  if (QueueJob(stage, nullptr)) return true;
  victim->stage = nullptr;
  stage->entry = nullptr;
  stage->inUse = stage->running = false;
  return false;
}

void CTileCache::Unstage(TileEntry* entry) {
  TileStage* stage = entry->stage;
  entry->stage = nullptr;
  stage->entry = nullptr;
  if (!stage->running) stage->inUse = false;
}

void CTileCache::CodeStage(TileStage* stage) {
  std::memcpy(stage->scratch, stage->pixels, static_cast<size_t>(pageBytes_));
  stage->code = TileSwapCodePage(stage->codec, stage->work, swap_->workBytes(), stage->scratch,
                                 stage->rowBytes, stage->type, pageBytes_);
  FinishStage(stage);
}

void CTileCache::FinishStage(TileStage* stage) {
  // A coded page is written into a page of its own outside the cache's lock, so that the thread
  // that locks tiles meanwhile does not wait for the file; what the entry went through in the
  // meantime is looked at once the write is done.
  TilePage* written = nullptr;
  if (stage->code.kind != TILE_CODE_SOLID) {
    TileSwapPlace place{};
    {
      CacheScope scope(this, 1);
      if (stage->entry) written = swap_->ReservePage(stage->code);
      if (written) place = swap_->PlaceOf(written);
    }
    if (written && !swap_->WriteReserved(place, stage->pixels, stage->code, stage->work)) {
      CacheScope scope(this, 1);
      swap_->FreePage(written);
      written = nullptr;
    }
  }
  CacheScope scope(this, 1);
  stage->running = false;
  TileEntry* entry = stage->entry;
  if (!entry) {
    // The tile went while its page was written: the page goes, and with it the room behind
    // the last page in use, which a trim of the store during the write could not give back.
    if (written) {
      const int pool = written->pool;
      swap_->FreePage(written);
      swap_->CutFreeTail(pool);
    }
    stage->inUse = false;
    return;
  }
  if (entry->swapPage) swap_->FreePage(entry->swapPage);
  entry->swapPage = nullptr;
  if (stage->code.kind == TILE_CODE_SOLID) {
    entry->color = TilePixelColor(stage->pixels, entry->type);
    entry->flags |= TILE_SOLID;
  } else if (!written) {
    // The pixels stay staged, their only copy, until the tile is locked again or freed.
    // Evictions write for themselves again, so that the next failure fails the lock that needs
    // the page, until a write succeeds.
    stagingStopped_ = true;
    return;
  } else {
    written->owner = entry;
    written->flags = (written->flags & ~PAGE_PINNED) | PAGE_VALID;
    entry->swapPage = written;
  }
  Unstage(entry);
}

bool CTileCache::MakeResident(TileEntry* entry, bool zeroFresh) {
  if (entry->memoryPage) {
    entry->data = PageOf(entry);
    return true;
  }
  // A tile read ahead brings the page it was read into, its pixels in it once the read is done.
  bool fetched = false, carved = false;
  TilePage* page = entry->fetch ? TakeFetched(entry, &fetched) : nullptr;
  if (!page) page = memory_->AllocPage(0, &carved);
  if (!page && !Evict(&page) && !(page = ReclaimFetchPage())) return false;
  TileEntry* after = entry->outNext;
  UnlistOut(entry);
  page->owner = entry;
  entry->memoryPage = page;
  uint8_t* at = PageOf(entry);
  if (entry->stage) {
    // Evicted but not written yet: the pixels come back from beside the swap store, and only
    // the memory copy holds them.
    std::memcpy(at, entry->stage->pixels, static_cast<size_t>(pageBytes_));
    Unstage(entry);
    entry->flags |= TILE_CHANGED;
  } else if (entry->swapPage && (entry->swapPage->flags & PAGE_VALID)) {
    if (!fetched && !swap_->ReadPage(entry->swapPage, at, entry->rowBytes, entry->type)) {
      entry->memoryPage = nullptr;
      memory_->FreePage(page);
      ListOut(entry);
      return false;
    }
    entry->swapPage->flags &= ~PAGE_VALID;
    if (swap_->compress()) FetchAhead(after);
  } else if (zeroFresh && !carved) {
    // A tile that never held data reads as zero, never as another tile's old pixels. A page
    // carved new from the store's committed memory has held nothing and reads as zero already.
    std::memset(at, 0, static_cast<size_t>(pageBytes_));
  }
  page->flags |= PAGE_VALID;
  entry->data = at;
  return true;
}

bool CTileCache::LoadFromSource(TileEntry* entry) {
  if (!loader_) return false;
  if (entry->swapPage) entry->swapPage->flags &= ~PAGE_VALID;
  if (!MakeResident(entry, false)) return false;
  int solid = 0;
  if (!loader_(PageOf(entry), entry->sourceRect.x0, entry->sourceRect.bottom, &solid,
               entry->source)) {
    return false;
  }
  if (solid) {
    entry->color = ClrRecordRead(PageOf(entry));
    entry->flags |= TILE_SOLID;
    FreePages(entry);
    Unlist(entry);
  }
  entry->source = nullptr;
  entry->flags = (entry->flags & ~TILE_FROM_SOURCE) | TILE_CHANGED;
  return true;
}

bool CTileCache::ExpandSolid(TileEntry* entry, TileFill* fill) {
  if (entry->swapPage) entry->swapPage->flags &= ~PAGE_VALID;
  if (!MakeResident(entry, false)) return false;
  if (fill) {
    fill->entry = entry;
    fill->page = PageOf(entry);
    entry->filling = fill;
    return true;
  }
  TileFillSolid(entry->type, PageOf(entry), entry->rowBytes, pageBytes_, entry->color);
  entry->flags &= ~TILE_SOLID;
  return true;
}

void CTileCache::FillSolid(TileFill* fill) {
  // Nothing else writes the entry's colour, type or row bytes while it is being filled: every
  // lock of it waits for the fill first.
  const TileEntry* entry = fill->entry;
  TileFillSolid(entry->type, fill->page, entry->rowBytes, pageBytes_, entry->color);
  fill->done.store(true, std::memory_order_release);
}

void CTileCache::AwaitFill(TileEntry* entry) {
  // The filler needs nothing of the cache until the page is full, so this waits holding the lock.
  const TileFill* fill = entry->filling;
  for (int round = 0; !fill->done.load(std::memory_order_acquire); ++round) {
    if (round < 64) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    } else {
      std::this_thread::yield();
    }
  }
  entry->flags &= ~TILE_SOLID;
  entry->filling = nullptr;
}

void CTileCache::EndFill(TileFill* fill) {
  CacheScope scope(this, 1);
  if (fill->entry->filling == fill) AwaitFill(fill->entry);
}

TileEntry* CTileCache::MakePrivate(TileEntry* shared) {
  if (shared->flags & TILE_FROM_SOURCE) {
    if (!LoadFromSource(shared)) return nullptr;
    if (!(shared->flags & TILE_SOLID)) AppendIdle(shared);
  }
  const bool solid = shared->flags & TILE_SOLID;
  TileEntry* copy = solid ? NewSolidEntry(shared->rowBytes, shared->type, shared->color)
                          : NewEntry(shared->rowBytes, shared->type);
  if (!copy) return nullptr;
  if (!solid) {
    bool ok = true;
    if (shared->memoryPage) {
      // The shared page must not be evicted while the copy gets its own.
      const bool listed = shared->flags & TILE_LISTED;
      Unlist(shared);
      ok = MakeResident(copy, false);
      if (listed) AppendIdle(shared);
      if (ok) std::memcpy(PageOf(copy), PageOf(shared), static_cast<size_t>(pageBytes_));
    } else if (shared->stage) {
      ok = MakeResident(copy, false);
      if (ok) std::memcpy(PageOf(copy), shared->stage->pixels, static_cast<size_t>(pageBytes_));
    } else if (shared->swapPage) {
      ok = MakeResident(copy, false) &&
           swap_->ReadPage(shared->swapPage, PageOf(copy), copy->rowBytes, copy->type);
    }
    if (!ok) {
      Release(copy, 0);
      return nullptr;
    }
  }
  --shared->shareCount;
  return copy;
}

TileEntry* CTileCache::Lock(TileEntry* entry, int mode, uint8_t** data, TileFill* fill) {
  CacheScope scope(this, 1);
  if (entry->filling) AwaitFill(entry);
  TileEntry* e = entry;
  const bool copied = mode == TILE_LOCK_WRITE && entry->shareCount > 0;
  if (copied) {
    e = MakePrivate(entry);
    if (!e) return nullptr;
    e->flags |= TILE_CHANGED;
    fill = nullptr;
  }
  bool ok;
  if (e->lockCount > 0) {
    ok = !(e->flags & TILE_SOLID) || mode == TILE_LOCK_PEEK || ExpandSolid(e, fill);
  } else {
    ok = !(e->flags & TILE_FROM_SOURCE) || LoadFromSource(e);
    if (ok) {
      ok = (e->flags & TILE_SOLID) ? mode == TILE_LOCK_PEEK || ExpandSolid(e, fill)
                                   : MakeResident(e, true);
    }
    if (ok) Unlist(e);
  }
  if (!ok) {
    if (copied) {
      Release(e, 0);
      ++entry->shareCount;
    }
    return nullptr;
  }
  if (e->memoryPage) e->memoryPage->flags |= PAGE_PINNED;
  if (mode == TILE_LOCK_WRITE) e->flags |= TILE_CHANGED;
  ++e->lockCount;
  e->data = e->memoryPage ? PageOf(e) : nullptr;
  if (data) *data = e->data;
  return e;
}

void CTileCache::EnterSharedHeld() {
  for (int round = 0; round < 12; ++round) {
    for (int i = 0; i < 1 << round; ++i) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (pthread_rwlock_tryrdlock(&lock_) == 0) return;
  }
  pthread_rwlock_rdlock(&lock_);
}

void CTileCache::EnterStripe(const TileEntry* entry) {
  // Entries are blocks of the allocator at least 16 bytes apart.
  stripes_[(reinterpret_cast<uintptr_t>(entry) >> 4) % kStripes].Enter();
}

void CTileCache::LeaveStripe(const TileEntry* entry) {
  stripes_[(reinterpret_cast<uintptr_t>(entry) >> 4) % kStripes].Leave();
}

bool CTileCache::LockInMemory(TileEntry* entry, int mode, uint8_t** data) {
  if (!entry->memoryPage || (entry->flags & (TILE_SOLID | TILE_FROM_SOURCE)) ||
      (mode == TILE_LOCK_WRITE && entry->shareCount > 0)) {
    return false;
  }
  if (entry->lockCount == 0) {
    idleLock_->Enter();
    Unlist(entry);
    idleLock_->Leave();
    entry->memoryPage->flags |= PAGE_PINNED;
  }
  if (mode == TILE_LOCK_WRITE) entry->flags |= TILE_CHANGED;
  ++entry->lockCount;
  entry->data = PageOf(entry);
  *data = entry->data;
  return true;
}

bool CTileCache::UnlockInMemory(TileEntry* entry) {
  if (entry->lockCount <= 0) return false;
  if (--entry->lockCount == 0) {
    entry->data = nullptr;
    if (!(entry->flags & TILE_SOLID)) {
      idleLock_->Enter();
      AppendIdle(entry);
      idleLock_->Leave();
    }
    if (entry->memoryPage) entry->memoryPage->flags &= ~PAGE_PINNED;
  }
  return true;
}

TileEntry* CTileCache::BeginCopy(TileEntry* shared, const uint8_t** from, uint8_t** to) {
  CacheScope scope(this, 1);
  if (shared->shareCount <= 0 || (shared->flags & (TILE_SOLID | TILE_FROM_SOURCE)) ||
      !shared->memoryPage) {
    return nullptr;
  }
  TileEntry* copy = NewEntry(shared->rowBytes, shared->type);
  if (!copy) return nullptr;
  // The shared page stays put while it is read: locked, it is off the idle list and pinned.
  if (!Lock(shared, TILE_LOCK_READ)) {
    Release(copy, 0);
    return nullptr;
  }
  if (!MakeResident(copy, false)) {
    Unlock(shared);
    Release(copy, 0);
    return nullptr;
  }
  copy->memoryPage->flags |= PAGE_PINNED;
  *from = PageOf(shared);
  *to = PageOf(copy);
  return copy;
}

TileEntry* CTileCache::EndCopy(TileEntry* shared, TileEntry* copy, bool keep) {
  CacheScope scope(this, 1);
  Unlock(shared);
  copy->memoryPage->flags &= ~PAGE_PINNED;
  if (!keep || shared->shareCount <= 0) {
    Release(copy, 0);
    return nullptr;
  }
  --shared->shareCount;
  return copy;
}

uint8_t* CTileCache::BeginFresh(TileEntry* entry) {
  CacheScope scope(this, 1);
  if (entry->memoryPage || entry->swapPage || entry->stage || entry->fetch || entry->filling ||
      entry->lockCount || entry->shareCount > 0 ||
      (entry->flags & (TILE_SOLID | TILE_FROM_SOURCE))) {
    return nullptr;
  }
  if (!MakeResident(entry, false)) return nullptr;
  entry->memoryPage->flags |= PAGE_PINNED;
  entry->data = nullptr;
  return PageOf(entry);
}

void CTileCache::EndFresh(TileEntry* entry) {
  CacheScope scope(this, 1);
  entry->memoryPage->flags &= ~PAGE_PINNED;
  AppendIdle(entry);
}

int CTileCache::Unlock(TileEntry* entry) {
  CacheScope scope(this, 1);
  if (entry->lockCount <= 0) return 0;
  if (--entry->lockCount == 0) {
    entry->data = nullptr;
    if (!(entry->flags & TILE_SOLID)) AppendIdle(entry);
    if (entry->memoryPage) entry->memoryPage->flags &= ~PAGE_PINNED;
  }
  return 1;
}

TileEntry* CTileCache::Encode(TileEntry* entry, uint8_t* out, int32_t* outLength) {
  CacheScope scope(this, 1);
  const bool loaded = entry->flags & TILE_FROM_SOURCE;
  if (loaded && !Lock(entry, TILE_LOCK_PEEK)) return nullptr;
  *outLength = 0;
  TileEntry* result = entry;
  if (entry->flags & TILE_SOLID) {
    TileSolidForm(out, entry->color);
    *outLength = TILE_SOLID_FORM_BYTES;
  } else if ((entry->memoryPage && (entry->memoryPage->flags & PAGE_VALID)) || entry->stage) {
    // Coded from a copy: other images may be reading the page while it is encoded.
    uint8_t* work = swap_->work();
    std::memcpy(work, entry->stage ? entry->stage->pixels : PageOf(entry),
                static_cast<size_t>(pageBytes_));
    TileEncodeForm(swap_->codec(), out, work, entry->rowBytes, entry->type, nullptr, outLength,
                   pageBytes_);
  } else if (entry->swapPage && (entry->swapPage->flags & PAGE_VALID)) {
    if (!swap_->EncodePage(entry->swapPage, out, outLength)) result = nullptr;
  }
  if (loaded) Unlock(entry);
  return result;
}

void CTileCache::EncodeBuffer(uint8_t* out, uint8_t* pixels, int32_t rowBytes, int32_t type,
                              ColorRec* colorOut, int32_t* outLength, int32_t bytes) {
  CacheScope scope(this, 1);
  TileEncodeForm(swap_->codec(), out, pixels, rowBytes, type, colorOut, outLength, bytes);
}

int CTileCache::Trim() {
  CacheScope scope(this, 1);
  return swap_->Compact(1, 0, 0);
}

void CTileCache::AddStripBytes(int64_t bytes) {
  CacheScope scope(this, 1);
  memory_->AddStripBytes(bytes);
}

void CTileCache::RemoveStripBytes(int64_t bytes) {
  CacheScope scope(this, 1);
  memory_->RemoveStripBytes(bytes);
}

const ColorRec* CTileCache::SolidColor(const TileEntry* entry) {
  CacheScope scope(this, 1);
  return (entry->flags & TILE_SOLID) ? &entry->color : nullptr;
}

int64_t CTileCache::MemoryBytes(const TileEntry* entry, int countShared) {
  CacheScope scope(this, 1);
  if (entry->flags & (TILE_SOLID | TILE_FROM_SOURCE)) return 0;
  if (!entry->memoryPage || !(entry->memoryPage->flags & PAGE_VALID)) return 0;
  if (!countShared && entry->shareCount > 0) return 0;
  return pageBytes_;
}

bool CTileCache::IsLocked(const TileEntry* entry) {
  CacheScope scope(this, 1);
  return entry->lockCount > 0;
}

int64_t CTileCache::Usage() {
  CacheScope scope(this, 1);
  return memory_->BlocksInUse() * memory_->blockBytes() + memory_->stripBytes();
}

int TileCacheStart(int memoryPercent, int, int32_t pageBytes, int32_t blockPages, int compress,
                   const char* folder1, const char* folder2, TileLoaderFn loader) {
  std::lock_guard<std::mutex> hold(g_tileStartLock);
  if (g_tileCache) {
    ++g_tileUseCount;
    return 1;
  }
  // Every tile must fit in one page.
  if (pageBytes < TILE_MAX_BYTES || blockPages < 1) return 0;
  auto* cache = new CTileCache;
  if (!cache->Open(memoryPercent, pageBytes, blockPages, compress, folder1, folder2, loader)) {
    delete cache;
    return 0;
  }
  g_tileCache = cache;
  g_tileUseCount = 1;
  return 1;
}

int TileCacheStop() {
  std::lock_guard<std::mutex> hold(g_tileStartLock);
  if (g_tileUseCount > 0 && --g_tileUseCount == 0) {
    // Tiles still being coded by pool threads finish before the stores go.
    ImgWorkersDrain();
    delete g_tileCache;
    g_tileCache = nullptr;
  }
  return 1;
}

int TileCacheTrim() { return g_tileCache ? g_tileCache->Trim() : 1; }

bool TileCacheIsStarted() { return g_tileCache != nullptr; }

int64_t TileCacheUsage() { return g_tileCache ? g_tileCache->Usage() : 0; }
