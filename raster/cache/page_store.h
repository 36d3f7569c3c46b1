// Page stores of the tile cache: nine pools of pages of falling sizes carved from blocks, each
// page taken from the lowest free position first. The memory store holds whole pages in blocks
// of committed memory under a budget drawn from the physical memory (blocks laid side by side
// in large pages where the system has them and the block size allows); the swap store
// (raster/cache/swap_file.h) keeps pages in swap files. The stores have no lock: the tile cache
// uses them under its own. Page records belong to their store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/object.h"

struct TileEntry;

enum : uint32_t {
  PAGE_PINNED = 1,  // the memory page of a locked tile
  PAGE_VALID = 2,   // holds the tile's current data
  PAGE_FREE = 4,
};

inline constexpr int TILE_POOLS = 9;

struct TilePage {
  int32_t pool;
  int32_t block;
  int64_t offset;  // in its block
  int32_t size;    // the pool's page size when free or raw, the coded length when coded
  uint32_t flags;
  TileEntry* owner;
  int32_t index;  // its place in the pool's carving order, which is (block, offset) order
};

// The free pages of a pool, one bit a page by its place in the carving order: freeing and
// taking a page change a bit, and the lowest free page is found a word at a time.
class TilePageFreeSet {
 public:
  void insert(const TilePage* page);
  void erase(const TilePage* page);
  size_t count(const TilePage* page) const;
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  // The place of the lowest free page; the set must not be empty.
  int32_t Lowest();
  void clear();

 private:
  std::vector<uint64_t> words_;
  size_t size_ = 0;
  size_t firstWord_ = 0;  // no word before it has a bit set
};

struct TilePagePool {
  int64_t fillOffset;  // offset of the last page carved in the last block
  int32_t pageSize;
  TilePageFreeSet freePages;
  std::vector<TilePage*> pages;  // every page record, in carving order
  std::vector<void*> blocks;     // a memory block's address or a swap file's record
};

// Page size of `pool` for pages of `pageBytes`: a, 10a/13, 10a/17, a/2, a/3, a/4, a/8, a/16,
// a/25, at least 1.
int32_t TilePoolPageSize(int32_t pageBytes, int pool);

class CTilePageStore : public CFwObject {
 public:
  explicit CTilePageStore(int32_t pageBytes);
  ~CTilePageStore() override;

  virtual int Open();
  virtual void ReleaseBlock(void* block) = 0;
  // Gives back every block of every pool and deletes every page record.
  virtual void Close();
  // Adds a block to the pool: the base sets the fill offset to 0 and counts it.
  virtual int AddBlock(int pool);
  // Places the page after the last one of the pool's last block.
  virtual int CarvePage(TilePage* page);
  // Moves a page's data and owner to a free page and frees the source.
  virtual int MovePage(TilePage* destination, TilePage* source);
  // Gives back the pool's space behind the page, all of it for a null page; 0 when the store
  // keeps it.
  virtual int ReleaseTail(int pool, TilePage* last) = 0;
  // Marks the page free and puts it back into its pool's free set.
  virtual void FreePage(TilePage* page);

  // A page of the pool: the lowest free one, else a new one carved or in a new block; null
  // when no block can be added. `carved` (optional) tells whether the page is new.
  TilePage* AllocPage(int pool, bool* carved = nullptr);
  // Moves pages towards the front of every pool (selected 0) or of `pool`, then cuts the free
  // tail; with `repeat` 0 only one page is moved. Answers whether the last pool is done.
  int Compact(int repeat, int selected, int pool);
  // Cuts the free pages behind the pool's last page in use, every page when none is.
  void CutFreeTail(int pool);
  // Takes back the pool's last carved page.
  void UncarvePage(int pool);

  const TilePagePool& Pool(int pool) const { return pools_[pool]; }
  int32_t PageBytes() const { return pools_[0].pageSize; }

 protected:
  TilePagePool pools_[TILE_POOLS];
};

class CTileMemoryStore : public CTilePageStore {
 public:
  // The budget: `memoryPercent` of the physical memory beyond the first 10,000,000 bytes, at
  // least 1,000,000 bytes, in blocks of `blockPages` pages.
  CTileMemoryStore(int memoryPercent, int32_t pageBytes, int32_t blockPages);
  ~CTileMemoryStore() override;

  void ReleaseBlock(void* block) override;
  void Close() override;
  int AddBlock(int pool) override;
  int CarvePage(TilePage* page) override;
  int ReleaseTail(int pool, TilePage* last) override;

  uint8_t* PageAddress(const TilePage* page) const;
  void AddStripBytes(int64_t bytes);
  void RemoveStripBytes(int64_t bytes);

  int64_t budgetBytes() const { return budgetBytes_; }
  int64_t blockBytes() const { return blockBytes_; }
  int64_t allowedBlocks() const { return allowedBlocks_; }
  int64_t stripBytes() const { return stripBytes_; }
  int64_t BlocksInUse() const { return static_cast<int64_t>(pools_[0].blocks.size()); }
  // Blocks a span of large pages holds; 0 when blocks take small pages.
  int64_t spanBlocks() const { return spanBlocks_; }

 private:
  // The next block of the last span, a new span when it is used up; null when the system has
  // no memory to give.
  uint8_t* TakeBlock(int pool);

  int64_t blockBytes_;
  // Blocks are taken in turn from spans of committed memory, given back when the store closes:
  // `spanBlocks_` blocks that fill whole large pages, or one block in small pages.
  int64_t spanBlocks_;
  std::vector<void*> spans_;
  uint8_t* spanNext_ = nullptr;
  int64_t spanLeft_ = 0;  // blocks the last span has still to give
  int64_t budgetBytes_;
  int64_t allowedBlocks_;
  int64_t initialAllowedBlocks_;
  int64_t stripBytes_ = 0;
};
