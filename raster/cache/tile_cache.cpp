#include "raster/cache/tile_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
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

// A tile on its way to the swap store: its pixels as they were evicted, the copy a pool thread
// codes in place, the coded form and the thread's own codec state.
struct TileStage {
  CTileCache* cache;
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

// A coded swap page read ahead and decoded by a pool thread. The cache's lock guards `entry`
// and the page's pin; `state` passes the pixels from the pool thread to whoever takes them.
enum : int { FETCH_IDLE, FETCH_QUEUED, FETCH_RUNNING, FETCH_DONE };
struct TileFetch {
  CTileCache* cache;
  TileEntry* entry;  // null once taken or dropped
  std::atomic<int> state;
  bool ok;           // the read gave the pixels, once done
  TileSwapPlace place;
  int32_t rowBytes;
  int32_t type;
  uint8_t* pixels;
  uint8_t* work;
  TileCodecState* codec;
};

namespace {

void FreeFetch(TileFetch* fetch) {
  if (!fetch) return;
  MemFree(fetch->pixels);
  MemFree(fetch->work);
  TileCodecFree(fetch->codec);
  fetch->~TileFetch();
  MemFree(fetch);
}

TileFetch* NewFetch(CTileCache* cache, int32_t pageBytes, int32_t workBytes) {
  void* block = MemCalloc(1, sizeof(TileFetch));
  if (!block) return nullptr;
  auto* fetch = new (block) TileFetch();
  fetch->cache = cache;
  fetch->pixels = static_cast<uint8_t*>(MemAlloc(size_t(pageBytes)));
  fetch->work = static_cast<uint8_t*>(MemCalloc(1, size_t(workBytes)));
  fetch->codec = TileCodecCreate();
  if (fetch->pixels && fetch->work && fetch->codec) return fetch;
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
TileStage* NewStage(CTileCache* cache, int32_t pageBytes, int32_t workBytes) {
  auto* stage = static_cast<TileStage*>(MemCalloc(1, sizeof(TileStage)));
  if (!stage) return nullptr;
  stage->cache = cache;
  stage->pixels = static_cast<uint8_t*>(MemAlloc(size_t(pageBytes)));
  stage->scratch = static_cast<uint8_t*>(MemAlloc(size_t(pageBytes)));
  stage->work = static_cast<uint8_t*>(MemCalloc(1, size_t(workBytes)));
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

CTileCache::CTileCache() { InitializeCriticalSection(&lock_); }

CTileCache::~CTileCache() {
  for (TileStage* stage : stages_) FreeStage(stage);
  for (TileFetch* fetch : fetches_) FreeFetch(fetch);
  delete swap_;
  delete memory_;
  DeleteCriticalSection(&lock_);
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

void CTileCache::FetchAhead(TileEntry* from) {
  const int count = std::clamp(ImgWorkersCount() - 1, 1, kMostFetches);
  int slot = 0;
  for (TileEntry* e = from; e && slot < count; e = e->outNext) {
    // Only a coded page that holds the tile's pixels alone is read ahead: a raw page costs its
    // read only, and a staged tile is still in memory.
    const TilePage* swapped = e->swapPage;
    if (e->fetch) continue;
    if (e->memoryPage || e->stage || (e->flags & (TILE_SOLID | TILE_FROM_SOURCE)) || !swapped ||
        !(swapped->flags & PAGE_VALID) || swapped->pool == 0) {
      break;
    }
    TileFetch* fetch = nullptr;
    for (; slot < count && !fetch; ++slot) {
      if (!fetches_[slot] &&
          !(fetches_[slot] = NewFetch(this, pageBytes_, swap_->workBytes()))) {
        return;
      }
      TileFetch* f = fetches_[slot];
      const int state = f->state.load(std::memory_order_acquire);
      if (!f->entry && (state == FETCH_IDLE || state == FETCH_DONE)) fetch = f;
    }
    if (!fetch) return;
    fetch->entry = e;
    fetch->ok = false;
    fetch->place = swap_->PlaceOf(e->swapPage);
    fetch->rowBytes = e->rowBytes;
    fetch->type = e->type;
    // Released: a run of this fetch's earlier use still queued may be the one that reads it.
    fetch->state.store(FETCH_QUEUED, std::memory_order_release);
    // Compaction leaves a pinned page where it is while it is read.
    e->swapPage->flags |= PAGE_PINNED;
    e->fetch = fetch;
    if (!ImgWorkersPost(RunFetch, fetch)) {
      fetch->state.store(FETCH_IDLE, std::memory_order_relaxed);
      DropFetch(e);
      return;
    }
  }
}

int CTileCache::RunFetch(int32_t, int32_t, void* data) {
  auto* fetch = static_cast<TileFetch*>(data);
  int queued = FETCH_QUEUED;
  // A fetch dropped before it began is not read.
  if (fetch->state.compare_exchange_strong(queued, FETCH_RUNNING, std::memory_order_acquire)) {
    fetch->ok = fetch->cache->swap_->ReadPlaced(fetch->place, fetch->pixels, fetch->rowBytes,
                                                fetch->type, fetch->work, fetch->codec) != 0;
    fetch->state.store(FETCH_DONE, std::memory_order_release);
  }
  return 0;
}

bool CTileCache::TakeFetched(TileEntry* entry, uint8_t* at) {
  TileFetch* fetch = entry->fetch;
  int state = FETCH_QUEUED;
  bool taken = false;
  // One not begun yet is dropped (the reader reads for itself); one running is waited for: it
  // needs nothing of the cache.
  if (!fetch->state.compare_exchange_strong(state, FETCH_DONE, std::memory_order_acquire)) {
    while ((state = fetch->state.load(std::memory_order_acquire)) == FETCH_RUNNING) {
      std::this_thread::yield();
    }
    if (fetch->ok) {
      std::memcpy(at, fetch->pixels, static_cast<size_t>(pageBytes_));
      taken = true;
    }
  }
  DropFetch(entry);
  return taken;
}

void CTileCache::DropFetch(TileEntry* entry) {
  TileFetch* fetch = entry->fetch;
  if (!fetch) return;
  // A fetch not begun yet will not be; one running ends on its own and is then free.
  int queued = FETCH_QUEUED;
  fetch->state.compare_exchange_strong(queued, FETCH_DONE, std::memory_order_relaxed);
  fetch->entry = nullptr;
  entry->fetch = nullptr;
  if (entry->swapPage) entry->swapPage->flags &= ~PAGE_PINNED;
}

bool CTileCache::Stage(TileEntry* victim) {
  if (!swap_->compress() || stagingStopped_) return false;
  if (stageCount_ < 0) stageCount_ = std::clamp(ImgWorkersCount() - 1, 1, kMostStages);
  TileStage* stage = nullptr;
  for (int i = 0; i < stageCount_ && !stage; ++i) {
    if (!stages_[i] && !(stages_[i] = NewStage(this, pageBytes_, swap_->workBytes()))) {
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
  if (ImgWorkersPost(CodeStage, stage)) return true;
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

int CTileCache::CodeStage(int32_t, int32_t, void* data) {
  auto* stage = static_cast<TileStage*>(data);
  CTileCache* cache = stage->cache;
  const int32_t pageBytes = cache->pageBytes_;
  std::memcpy(stage->scratch, stage->pixels, static_cast<size_t>(pageBytes));
  stage->code = TileSwapCodePage(stage->codec, stage->work, cache->swap_->workBytes(),
                                 stage->scratch, stage->rowBytes, stage->type, pageBytes);
  cache->FinishStage(stage);
  return 0;
}

void CTileCache::FinishStage(TileStage* stage) {
  // A coded page is written into a page of its own outside the cache's lock, so that the thread
  // that locks tiles meanwhile does not wait for the file; what the entry went through in the
  // meantime is looked at once the write is done.
  TilePage* written = nullptr;
  if (stage->code.kind != TILE_CODE_SOLID) {
    {
      CacheScope scope(this, 1);
      if (stage->entry) written = swap_->ReservePage(stage->code);
    }
    if (written && !swap_->WriteReserved(written, stage->pixels, stage->code, stage->work)) {
      CacheScope scope(this, 1);
      swap_->FreePage(written);
      written = nullptr;
    }
  }
  CacheScope scope(this, 1);
  stage->running = false;
  TileEntry* entry = stage->entry;
  if (!entry) {
    if (written) swap_->FreePage(written);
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
  TilePage* page = memory_->AllocPage(0);
  if (!page && !Evict(&page)) {
    if (entry->fetch) DropFetch(entry);
    return false;
  }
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
    const bool fetched = entry->fetch && TakeFetched(entry, at);
    if (!fetched && !swap_->ReadPage(entry->swapPage, at, entry->rowBytes, entry->type)) {
      entry->memoryPage = nullptr;
      memory_->FreePage(page);
      ListOut(entry);
      return false;
    }
    entry->swapPage->flags &= ~PAGE_VALID;
    if (swap_->compress()) FetchAhead(after);
  } else if (zeroFresh) {
    // A tile that never held data reads as zero, never as another tile's old pixels.
    std::memset(at, 0, static_cast<size_t>(pageBytes_));
  }
  DropFetch(entry);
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

bool CTileCache::ExpandSolid(TileEntry* entry) {
  if (entry->swapPage) entry->swapPage->flags &= ~PAGE_VALID;
  if (!MakeResident(entry, false)) return false;
  TileFillSolid(entry->type, PageOf(entry), entry->rowBytes, pageBytes_, entry->color);
  entry->flags &= ~TILE_SOLID;
  return true;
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

TileEntry* CTileCache::Lock(TileEntry* entry, int mode, uint8_t** data) {
  CacheScope scope(this, 1);
  TileEntry* e = entry;
  const bool copied = mode == TILE_LOCK_WRITE && entry->shareCount > 0;
  if (copied) {
    e = MakePrivate(entry);
    if (!e) return nullptr;
    e->flags |= TILE_CHANGED;
  }
  bool ok;
  if (e->lockCount > 0) {
    ok = !(e->flags & TILE_SOLID) || mode == TILE_LOCK_PEEK || ExpandSolid(e);
  } else {
    ok = !(e->flags & TILE_FROM_SOURCE) || LoadFromSource(e);
    if (ok) {
      ok = (e->flags & TILE_SOLID) ? mode == TILE_LOCK_PEEK || ExpandSolid(e)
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
