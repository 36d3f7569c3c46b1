// The tile cache: the one owner of all tile memory and swap files. It keeps tile data in pages
// of the memory store under the budget, writes tiles that must leave memory to the swap store
// (coded when that is asked for, then by pool threads while the thread that evicted them goes
// on), reads them back on their next lock (the tiles that left memory after one read from the
// swap store read ahead by pool threads into pages of their own), keeps tiles of one colour as
// a colour alone, shares tiles between images copy on write and loads tiles of documents being
// opened from their source on first use. One re-entrant lock guards every call, since
// background jobs and the GUI thread work on the same tiles; the lock and unlock of a tile in
// memory, which threads of an effect run make by the thousand, take it shared instead, with a
// lock of the entry's own stripe and one of the idle list, so that they wait only for each other
// on the same entry or list, and for the calls that hold it whole.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "color/color_rec.h"
#include "framework/core/object.h"
#include "platform/kernel/sync.h"
#include "raster/rect.h"

class CTileMemoryStore;
class CTileSwapStore;
struct TileEntry;
struct TileFetch;
struct TileJobQueue;
struct TilePage;
struct TileStage;

// Lock modes.
enum : int {
  TILE_LOCK_WRITE = 0,
  TILE_LOCK_READ = 1,
  TILE_LOCK_PEEK = 2,  // a solid tile stays solid and gets no data pointer
};

// Fills one page with the pixels of the tile whose left and bottom are (x, y), at the tile's
// row bytes, or sets `*solid` and puts the stored colour record (12 bytes) at the page's start;
// nonzero on success.
using TileLoaderFn = int (*)(uint8_t* page, int32_t x, int32_t y, int* solid, void* source);

// A solid entry's page being filled with its colour with the cache unlocked (see Lock). Until
// the fill ends the entry stays solid, and the other locks of it wait for `done`.
struct TileFill {
  TileEntry* entry = nullptr;  // null when there is nothing to fill
  uint8_t* page = nullptr;
  std::atomic<bool> done{false};
};

// Calls that take a `takeLock` argument take the lock themselves only when it is nonzero.
class CTileCache : public CFwObject {
 public:
  CTileCache();
  ~CTileCache() override;
  CTileCache(const CTileCache&) = delete;
  CTileCache& operator=(const CTileCache&) = delete;

  // Creates and opens the memory store and then the swap store; 1/0.
  int Open(int memoryPercent, int32_t pageBytes, int32_t blockPages, int compress,
           const char* folder1, const char* folder2, TileLoaderFn loader);

  void Enter() {
    const uintptr_t self = SyncThreadSelf();
    if (owner_.load(std::memory_order_relaxed) == self) {
      ++recursion_;
      return;
    }
    pthread_rwlock_wrlock(&lock_);
    owner_.store(self, std::memory_order_relaxed);
    recursion_ = 1;
  }
  void Leave() {
    if (--recursion_) return;
    owner_.store(0, std::memory_order_relaxed);
    pthread_rwlock_unlock(&lock_);
  }

  // New entries, linked to nothing yet and so made without the lock: a zeroed entry, one that
  // holds only a colour, and one whose data its source gives on the first lock.
  TileEntry* NewEntry(int32_t rowBytes, int32_t type);
  TileEntry* NewSolidEntry(int32_t rowBytes, int32_t type, const ColorRec& color);
  TileEntry* NewSourceEntry(int32_t rowBytes, int32_t type, const RectL& rect, void* source);
  TileEntry* AddRef(TileEntry* entry, int takeLock);
  // Drops a reference; the last one frees the entry and its pages.
  void Release(TileEntry* entry, int takeLock);

  // Makes the entry's data resident (a solid entry stays solid under TILE_LOCK_PEEK): the entry
  // locked, which is a private copy when a write lock met a shared entry, or null with nothing
  // changed when no page can be had, a swap read or write fails or the loader fails.
  // `data` (optional) gets the data pointer of the entry locked. With `fill` given, by a caller
  // that holds the lock once, a read or write lock of a solid entry that is not copied leaves
  // the page unfilled, the entry locked and its page pinned, and says so in `*fill`: the caller
  // then leaves the lock, calls FillSolid, enters it again and calls EndFill, and uses the page
  // only after that.
  TileEntry* Lock(TileEntry* entry, int mode, uint8_t** data = nullptr, TileFill* fill = nullptr);
  // Fills the page with the entry's colour; called with the cache unlocked.
  void FillSolid(TileFill* fill);
  // The entry no longer solid, unless another lock of it has seen to that already.
  void EndFill(TileFill* fill);
  int Unlock(TileEntry* entry);

  // A write lock's private copy of a shared entry, its bytes moved with the cache unlocked.
  // BeginCopy answers a new entry with a memory page of its own and keeps the shared entry's
  // page resident, when the shared entry holds data in memory (else null, and Lock copies as
  // ever); the caller moves PageBytes() bytes from `*from` to `*to` with the cache unlocked and
  // then calls EndCopy under it. EndCopy answers the copy, which has taken the place of the
  // shared entry's share, or null when `keep` is false or the entry is no longer shared: the
  // copy is then freed.
  TileEntry* BeginCopy(TileEntry* shared, const uint8_t** from, uint8_t** to);
  TileEntry* EndCopy(TileEntry* shared, TileEntry* copy, bool keep);
  // The zeroing of a page for an entry that has never held data, with the cache unlocked:
  // BeginFresh gives the entry, unlocked, unshared and holding no data yet, a memory page of its
  // own, kept resident, and answers its address (else null, and its lock zeroes a page as ever);
  // the caller zeroes PageBytes() bytes there with the cache unlocked and then calls EndFresh
  // under it, which lets the page go to the idle list.
  uint8_t* BeginFresh(TileEntry* entry);
  void EndFresh(TileEntry* entry);
  // Whether the calling thread, which holds the lock, has entered it once.
  bool HeldOnce() const { return recursion_ == 1; }

  // The lock shared with other threads, for the quick calls below; false, with nothing taken,
  // when the calling thread holds the lock whole already (its calls then take the full paths).
  bool EnterShared() {
    if (owner_.load(std::memory_order_relaxed) == SyncThreadSelf()) return false;
    if (pthread_rwlock_tryrdlock(&lock_) != 0) EnterSharedHeld();
    return true;
  }
  void LeaveShared() { pthread_rwlock_unlock(&lock_); }
  // The lock of the stripe of entries that `entry` belongs to, taken under the shared lock: it
  // guards the entry's count, data pointer and flags, and the lock counts of the tiles that
  // refer to it, against the quick calls of other threads.
  void EnterStripe(const TileEntry* entry);
  void LeaveStripe(const TileEntry* entry);
  // Lock and Unlock for an entry in memory, under the shared lock and the entry's stripe: true
  // when done as those calls do it; false, with nothing changed, when the entry needs more (it
  // is solid, not in memory or not yet loaded, shared under a write lock, or not locked for an
  // unlock), which the full call then does.
  bool LockInMemory(TileEntry* entry, int mode, uint8_t** data);
  bool UnlockInMemory(TileEntry* entry);

  // The entry's encoded form into `out`, which holds a page; nothing (length 0) for an entry
  // that holds no data. The entry, or null when it cannot be loaded or read.
  TileEntry* Encode(TileEntry* entry, uint8_t* out, int32_t* outLength);
  // Encodes `bytes` bytes of raw pixels (restored before it returns).
  void EncodeBuffer(uint8_t* out, uint8_t* pixels, int32_t rowBytes, int32_t type,
                    ColorRec* colorOut, int32_t* outLength, int32_t bytes);

  // Compacts every pool of the swap store.
  int Trim();
  void AddStripBytes(int64_t bytes);
  void RemoveStripBytes(int64_t bytes);

  // The colour of a solid entry, else null.
  const ColorRec* SolidColor(const TileEntry* entry);
  // A page when the entry's memory page holds data (not solid, loaded, and not shared unless
  // `countShared`), else 0.
  int64_t MemoryBytes(const TileEntry* entry, int countShared);
  bool IsLocked(const TileEntry* entry);
  // Bytes held in memory: memory blocks in use and the strip bytes counted.
  int64_t Usage();
  int32_t PageBytes() const { return pageBytes_; }

  CTileMemoryStore* memoryStore() const { return memory_; }
  CTileSwapStore* swapStore() const { return swap_; }

 private:
  // Waits for a whole hold to end, spinning for the while one mostly lasts before sleeping.
  void EnterSharedHeld();
  void Unlist(TileEntry* entry);
  void AppendIdle(TileEntry* entry);
  uint8_t* PageOf(const TileEntry* entry) const;
  void FreePages(TileEntry* entry);
  bool MakeResident(TileEntry* entry, bool zeroFresh);
  bool Evict(TilePage** page);
  bool Stage(TileEntry* victim);
  void Unstage(TileEntry* entry);
  void FinishStage(TileStage* stage);
  void CodeStage(TileStage* stage);
  bool LoadFromSource(TileEntry* entry);
  bool ExpandSolid(TileEntry* entry, TileFill* fill);
  void AwaitFill(TileEntry* entry);
  TileEntry* MakePrivate(TileEntry* shared);
  TileEntry* LockLocked(TileEntry* entry, int mode);
  void ListOut(TileEntry* entry);
  void UnlistOut(TileEntry* entry);
  int FetchWindow() const;
  void FetchAhead(TileEntry* from);
  TilePage* PageForFetch();
  TilePage* TakeFetched(TileEntry* entry, bool* filled);
  void DropFetch(TileEntry* entry);
  TilePage* ReclaimFetchPage();
  void RunFetch(TileFetch* fetch);
  bool QueueJob(TileStage* stage, TileFetch* fetch);
  static int RunJobs(int32_t index, int32_t worker, void* cache);

  CTileMemoryStore* memory_ = nullptr;  // pages of tile data in memory, under the budget
  CTileSwapStore* swap_ = nullptr;      // pages of tiles that had to leave memory
  // The lock every call holds, whole (re-entrant, by its owner) or shared by the quick calls;
  // a waiting whole hold goes before new shared ones.
  pthread_rwlock_t lock_;
  std::atomic<uintptr_t> owner_{0};  // the thread holding it whole, 0 for none
  int32_t recursion_ = 0;            // how often the owner has entered it
  struct Stripe;
  static constexpr int kStripes = 64;
  Stripe* stripes_;  // the entries' stripes, each on a cache line of its own
  Stripe* idleLock_;  // the idle list's lock for the quick calls
  TileEntry* idleHead_ = nullptr;       // the idle list's least recently unlocked entry
  TileEntry* idleTail_ = nullptr;       // and its most recently unlocked one
  TileLoaderFn loader_ = nullptr;       // fills tiles from their source on the first lock
  int32_t pageBytes_ = 0;               // bytes of one page in both stores
  // Evicted tiles coded by pool threads while the thread that needed the page goes on; made
  // when first needed, up to one a pool thread and at most kMostStages.
  static constexpr int kMostStages = 16;
  TileStage* stages_[kMostStages] = {};
  int stageCount_ = -1;  // not yet decided
  bool stagingStopped_ = false;  // a staged write failed: evictions write for themselves
  // Tiles out of memory in the order they left it, which is mostly the order they are read
  // back in; a coded tile read from the swap store has the next few behind it read and decoded
  // ahead by pool threads, each into a memory page of its own that the tile takes when it is
  // locked: up to two a pool thread, at most kMostFetches and a quarter of the budget's pages.
  TileEntry* outHead_ = nullptr;
  TileEntry* outTail_ = nullptr;
  static constexpr int kMostFetches = 16;
  TileFetch* fetches_[kMostFetches] = {};
  // Stages to code and fetches to read, taken by pool threads in the order they were queued.
  TileJobQueue* jobs_ = nullptr;
};

extern CTileCache* g_tileCache;

// Starts the cache for one more user; a cache that runs already ignores the arguments. The
// memory percent is taken as given (the settings hold it to 20..95); `reserved` is not read.
// 1, or 0 when a store cannot be made or opened.
int TileCacheStart(int memoryPercent, int reserved, int32_t pageBytes, int32_t blockPages,
                   int compress, const char* folder1, const char* folder2, TileLoaderFn loader);
// One user less; the last one destroys the cache, deleting its swap files. 1.
int TileCacheStop();
int TileCacheTrim();
bool TileCacheIsStarted();
int64_t TileCacheUsage();
