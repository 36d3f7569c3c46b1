/*
 * Hands out pages for tiles from nine pools of different page sizes. A record's index is its
 * position in its pool's `pages`, which lets one bit stand for a free page. AllocPage drives the
 * virtual steps: it takes the lowest free page, else asks CarvePage for room in the last block,
 * and calls AddBlock when that refuses. Compact moves pages forward, and CutFreeTail drops the
 * records behind the last used page if ReleaseTail agrees. The memory store adds a block allowance
 * that shrinks and grows with the strip bytes reported to it.
 */
#include "raster/cache/page_store.h"

#include <algorithm>
#include <bit>
#include <numeric>

#include "platform/kernel/memory.h"

namespace {

constexpr int64_t kReservedBytes = 10000000;  // physical memory left to the system
constexpr int64_t kSmallMachineBase = 2000000;
constexpr int64_t kLeastBudget = 1000000;
// Blocks of whole 64 KB pages fill whole large pages of 2 MB in at most 32 blocks.
constexpr int64_t kMostSpanBlocks = 32;

// The fewest blocks that end on a large page boundary, or 0 when there are no large pages or
// it would take more than kMostSpanBlocks.
int64_t SpanBlocks(int64_t blockBytes) {
  // Dividing by the common divisor gives the shortest run of blocks whose total is a multiple of
  // the large page, as VirtualAlloc requires. With 2 MB large pages, 192 KB blocks share 64 KB, so
  // 32 blocks fill 6 MB exactly; 100 KB blocks share 4 KB and would need 512, which gives 0.
  const int64_t largePage = static_cast<int64_t>(GetLargePageMinimum());
  if (largePage <= 0 || blockBytes <= 0) return 0;
  const int64_t blocks = largePage / std::gcd(blockBytes, largePage);
  return blocks <= kMostSpanBlocks ? blocks : 0;
}

}  // namespace

void TilePageFreeSet::insert(const TilePage* page) {
  const size_t word = size_t(page->index) / 64;
  const uint64_t bit = uint64_t{1} << (page->index % 64);
  if (word >= words_.size()) words_.resize(word + 1, 0);
  // A second insert must not raise the count, or empty() would answer false with no bit set and
  // Lowest would run past the words.
  if (words_[word] & bit) return;
  words_[word] |= bit;
  ++size_;
  firstWord_ = std::min(firstWord_, word);
}

// firstWord_ stays as it is: it is a lower bound, and Lowest moves it over emptied words later.
void TilePageFreeSet::erase(const TilePage* page) {
  const size_t word = size_t(page->index) / 64;
  const uint64_t bit = uint64_t{1} << (page->index % 64);
  if (word >= words_.size() || !(words_[word] & bit)) return;
  words_[word] &= ~bit;
  --size_;
}

size_t TilePageFreeSet::count(const TilePage* page) const {
  const size_t word = size_t(page->index) / 64;
  return word < words_.size() && (words_[word] >> (page->index % 64) & 1) ? 1 : 0;
}

int32_t TilePageFreeSet::Lowest() {
  while (!words_[firstWord_]) ++firstWord_;
  return int32_t(firstWord_ * 64 + size_t(std::countr_zero(words_[firstWord_])));
}

void TilePageFreeSet::clear() {
  words_.clear();
  size_ = 0;
  firstWord_ = 0;
}

int32_t TilePoolPageSize(int32_t pageBytes, int pool) {
  static constexpr int32_t kNum[TILE_POOLS] = {1, 10, 10, 1, 1, 1, 1, 1, 1};
  // The product is taken in 64 bits and the quotient rounds down: for 65536 bytes, pool 1 gets
  // 655360 / 13 = 50412 and pool 8 gets 2621.
  static constexpr int32_t kDen[TILE_POOLS] = {1, 13, 17, 2, 3, 4, 8, 16, 25};
  return std::max<int32_t>(1, static_cast<int32_t>(int64_t{pageBytes} * kNum[pool] / kDen[pool]));
}

CTilePageStore::CTilePageStore(int32_t pageBytes) {
  for (int p = 0; p < TILE_POOLS; ++p) {
    pools_[p].fillOffset = 0;
    pools_[p].pageSize = TilePoolPageSize(pageBytes, p);
  }
}

// ReleaseBlock is pure virtual at this level, so a derived destructor has to call Close while its
// own override still applies.
CTilePageStore::~CTilePageStore() = default;

int CTilePageStore::Open() { return 1; }

void CTilePageStore::Close() {
  for (TilePagePool& pool : pools_) {
    for (void* block : pool.blocks) ReleaseBlock(block);
    pool.blocks.clear();
    pool.freePages.clear();
    for (TilePage* page : pool.pages) delete page;
    pool.pages.clear();
    pool.fillOffset = 0;
  }
}

int CTilePageStore::AddBlock(int pool) {
  // Offset 0 belongs to the block's first page, which AllocPage places itself; the next CarvePage
  // steps one page on from there.
  pools_[pool].fillOffset = 0;
  return 1;
}

int CTilePageStore::CarvePage(TilePage* page) {
  TilePagePool& pool = pools_[page->pool];
  pool.fillOffset += pool.pageSize;
  page->block = static_cast<int32_t>(pool.blocks.size()) - 1;
  page->offset = pool.fillOffset;
  return 1;
}

// Changes records only. An override that copies data must do so first, since the source loses its
// owner and size here. The free set is left to the caller, as Compact does.
int CTilePageStore::MovePage(TilePage* destination, TilePage* source) {
  destination->flags = (destination->flags & ~(PAGE_FREE | PAGE_PINNED | PAGE_VALID)) |
                       (source->flags & (PAGE_PINNED | PAGE_VALID));
  destination->size = source->size;
  destination->owner = source->owner;
  source->flags = PAGE_FREE;
  source->owner = nullptr;
  source->size = pools_[source->pool].pageSize;
  return 1;
}

void CTilePageStore::FreePage(TilePage* page) {
  page->flags = (page->flags | PAGE_FREE) & ~(PAGE_PINNED | PAGE_VALID);
  page->owner = nullptr;
  page->size = pools_[page->pool].pageSize;
  pools_[page->pool].freePages.insert(page);
}

TilePage* CTilePageStore::AllocPage(int poolIndex, bool* carved) {
  TilePagePool& pool = pools_[poolIndex];
  if (carved) *carved = false;
  if (!pool.freePages.empty()) {
    TilePage* page = pool.pages[size_t(pool.freePages.Lowest())];
    pool.freePages.erase(page);
    page->flags &= ~PAGE_FREE;
    return page;
  }
  // The index is the position the record takes when it is pushed below, so nothing may be added to
  // `pages` in between.
  auto* page = new TilePage{poolIndex, 0, 0, pool.pageSize, 0, nullptr,
                            static_cast<int32_t>(pool.pages.size())};
  // Carve behind the last page, or start a new block when the last one has no room.
  if (pool.blocks.empty() || !CarvePage(page)) {
    if (!AddBlock(poolIndex)) {
      delete page;
      return nullptr;
    }
    page->block = static_cast<int32_t>(pool.blocks.size()) - 1;
    page->offset = 0;
  }
  pool.pages.push_back(page);
  if (carved) *carved = true;
  return page;
}

void CTilePageStore::UncarvePage(int poolIndex) {
  TilePagePool& pool = pools_[poolIndex];
  if (pool.pages.empty()) return;
  TilePage* page = pool.pages.back();
  pool.pages.pop_back();
  // The bit must go before the record does: a leftover bit would make Lowest name a position past
  // the end of `pages`.
  pool.freePages.erase(page);
  // Undoing the first page of a block gives minus one page size, so the next carve lands on offset
  // 0 again.
  pool.fillOffset -= pool.pageSize;
  delete page;
}

// With pages used, free, pinned, used, the last moves into position 1; then the last movable page
// lies before the first free one, the loop ends, and the tail cut drops position 3. Pinned pages
// stay where they are, so a gap before one can remain.
int CTilePageStore::Compact(int repeat, int selected, int poolIndex) {
  int done = 1;
  for (int p = 0; p < TILE_POOLS; ++p) {
    if (selected && p != poolIndex) continue;
    TilePagePool& pool = pools_[p];
    done = 1;
    if (pool.pages.empty() || pool.freePages.empty()) continue;
    std::vector<TilePage*>& pages = pool.pages;
    // Move the last movable page into the first free one until the two meet.
    for (;;) {
      ptrdiff_t back = static_cast<ptrdiff_t>(pages.size()) - 1;
      while (back >= 0 && (pages[back]->flags & (PAGE_PINNED | PAGE_FREE))) --back;
      ptrdiff_t front = 0;
      while (front < static_cast<ptrdiff_t>(pages.size()) && !(pages[front]->flags & PAGE_FREE)) {
        ++front;
      }
      if (back < 0 || front >= back) break;
      TilePage* to = pages[front];
      TilePage* from = pages[back];
      if (!MovePage(to, from)) {
        done = 0;
        break;
      }
      pool.freePages.erase(to);
      pool.freePages.insert(from);
      // The answer 0 here means one page was moved and there may be more to do; a later call that
      // finds nothing to move cuts the tail.
      if (!repeat) {
        done = 0;
        break;
      }
    }
    if (done) CutFreeTail(p);
  }
  return done;
}

void CTilePageStore::CutFreeTail(int poolIndex) {
  TilePagePool& pool = pools_[poolIndex];
  std::vector<TilePage*>& pages = pool.pages;
  ptrdiff_t last = static_cast<ptrdiff_t>(pages.size()) - 1;
  while (last >= 0 && (pages[last]->flags & PAGE_FREE)) --last;
  // When the store keeps its space, the records must stay too, as free pages that AllocPage can
  // reuse.
  if (ReleaseTail(poolIndex, last >= 0 ? pages[last] : nullptr)) {
    for (size_t i = static_cast<size_t>(last) + 1; i < pages.size(); ++i) {
      pool.freePages.erase(pages[i]);
      delete pages[i];
    }
    pages.resize(static_cast<size_t>(last) + 1);
  }
}

CTileMemoryStore::CTileMemoryStore(int memoryPercent, int32_t pageBytes, int32_t blockPages)
    : CTilePageStore(pageBytes) {
  blockBytes_ = int64_t{blockPages} * pools_[0].pageSize;
  MEMORYSTATUS status = {};
  status.dwLength = sizeof(status);
  GlobalMemoryStatus(&status);
  const int64_t total = static_cast<int64_t>(status.dwTotalPhys);
  const int64_t base = total > kReservedBytes ? total - kReservedBytes : kSmallMachineBase;
  budgetBytes_ = std::max(kLeastBudget, base * memoryPercent / 100);
  // Rounded up, so a budget of 1,000,000 bytes in blocks of 262,144 allows 4 blocks.
  allowedBlocks_ = blockBytes_ > 0 ? (budgetBytes_ + blockBytes_ - 1) / blockBytes_ : 0;
  initialAllowedBlocks_ = allowedBlocks_;
  spanBlocks_ = SpanBlocks(blockBytes_);
}

CTileMemoryStore::~CTileMemoryStore() { Close(); }

void CTileMemoryStore::ReleaseBlock(void* block) {
  // The memory itself goes back in Close, because VirtualFree releases a whole reservation and a
  // block may lie inside a larger span.
  VirtualUnlock(block, static_cast<SIZE_T>(blockBytes_));
}

void CTileMemoryStore::Close() {
  CTilePageStore::Close();
  for (void* span : spans_) VirtualFree(span, 0, MEM_RELEASE);
  spans_.clear();
  spanNext_ = nullptr;
  spanLeft_ = 0;
}

uint8_t* CTileMemoryStore::TakeBlock(int pool) {
  if (spanLeft_ == 0) {
    // Large pages only for a span the budget lets fill: the part of a large page that no
    // block uses would hold memory the budget does not count.
    const int64_t room = allowedBlocks_ - static_cast<int64_t>(pools_[pool].blocks.size());
    const bool large = spanBlocks_ > 0 && room >= spanBlocks_;
    int64_t blocks = large ? spanBlocks_ : 1;
    void* span = nullptr;
    if (large) {
      span = VirtualAlloc(nullptr, static_cast<SIZE_T>(blocks * blockBytes_),
                          MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN | MEM_LARGE_PAGES,
                          PAGE_READWRITE);
    }
    // Large pages can be refused, for instance when the process lacks the privilege to lock
    // memory, so one ordinary block is tried next.
    if (!span) {
      blocks = 1;
      span = VirtualAlloc(nullptr, static_cast<SIZE_T>(blockBytes_),
                          MEM_COMMIT | MEM_RESERVE | MEM_TOP_DOWN, PAGE_READWRITE);
    }
    if (!span) return nullptr;
    spans_.push_back(span);
    spanNext_ = static_cast<uint8_t*>(span);
    spanLeft_ = blocks;
  }
  uint8_t* block = spanNext_;
  spanNext_ += blockBytes_;
  --spanLeft_;
  return block;
}

int CTileMemoryStore::AddBlock(int pool) {
  if (static_cast<int64_t>(pools_[pool].blocks.size()) >= allowedBlocks_) return 0;
  uint8_t* block = TakeBlock(pool);
  if (!block) return 0;
  // Pinning is best effort: the system may refuse it, and the pages still serve. A page is
  // brought in when a tile first uses it, not with its block.
  VirtualLockWhenUsed(block, static_cast<SIZE_T>(blockBytes_));
  pools_[pool].blocks.push_back(block);
  return CTilePageStore::AddBlock(pool);
}

int CTileMemoryStore::CarvePage(TilePage* page) {
  const TilePagePool& pool = pools_[page->pool];
  // The new page would end two page sizes past the last page's offset. With blocks of 262144 and
  // pages of 65536, an offset of 131072 still fits one more page and 196608 does not.
  if (pool.fillOffset + 2 * int64_t{pool.pageSize} > blockBytes_) return 0;
  return CTilePageStore::CarvePage(page);
}

int CTileMemoryStore::ReleaseTail(int, TilePage*) { return 0; }

uint8_t* CTileMemoryStore::PageAddress(const TilePage* page) const {
  return static_cast<uint8_t*>(pools_[page->pool].blocks[page->block]) + page->offset;
}

void CTileMemoryStore::AddStripBytes(int64_t bytes) {
  stripBytes_ += bytes;
  const int64_t inUse = BlocksInUse();
  const int64_t quotient = blockBytes_ > 0 ? stripBytes_ / blockBytes_ : 0;
  // The allowance drops by whole blocks of strip memory but not below the blocks pool 0 holds.
  // From 10 blocks of 262144 bytes, 600000 strip bytes leave 8, or 9 when 9 are in use.
  if (allowedBlocks_ > inUse && quotient != 0) {
    allowedBlocks_ = std::max(inUse, initialAllowedBlocks_ - quotient);
  }
}

void CTileMemoryStore::RemoveStripBytes(int64_t bytes) {
  bytes = std::min(bytes, stripBytes_);
  if (allowedBlocks_ != initialAllowedBlocks_ && blockBytes_ > 0) {
    // Gives back the whole blocks the removal frees, worked out before the total changes. An
    // allowance held at 9 by blocks in use would reach 11 when 600000 bytes go, hence the cap at
    // the initial 10.
    allowedBlocks_ += stripBytes_ / blockBytes_ - (stripBytes_ - bytes) / blockBytes_;
    allowedBlocks_ = std::min(allowedBlocks_, initialAllowedBlocks_);
  }
  stripBytes_ -= bytes;
}
