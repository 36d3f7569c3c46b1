/*
 * Gathers edge crossings per pixel row and turns each row into spans. The caller creates a pool,
 * sets its row count, which creation leaves at 0, and can reserve capacities counted ahead.
 * Crossings are then added, sorted and folded into spans in the same arrays, in that order:
 * folding relies on sorted columns and overwrites the crossings. Arrays stay valid until the pool
 * is freed.
 */
#include "raster/shapes/crossings.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"

CrossingPool* CrossingPoolCreate(int32_t blockSize) {
  if (blockSize < 1) return nullptr;
  auto* pool = static_cast<CrossingPool*>(MemAlloc(sizeof(CrossingPool)));
  if (pool) *pool = {nullptr, blockSize, 0};
  return pool;
}

CrossingBlock* CrossingBlockCreate(int32_t size) {
  if (size < 1) return nullptr;
  auto* block = static_cast<CrossingBlock*>(MemAlloc(sizeof(CrossingBlock)));
  if (!block) return nullptr;
  block->storage = static_cast<EdgeCrossing*>(MemAlloc(size_t(size) * sizeof(EdgeCrossing)));
  if (!block->storage) {
    MemFree(block);
    return nullptr;
  }
  block->next = nullptr;
  // Doubles as the offset just past the free part: with 8192 free, a request for 10 leaves 8182
  // and gets the records from storage + 8182 on.
  block->free = size;
  return block;
}

EdgeCrossing* CrossingPoolAlloc(CrossingPool* pool, int32_t n) {
  if (!pool || n < 1) return nullptr;
  CrossingBlock* newest = pool->newest;
  if (newest && newest->free >= n) {
    newest->free -= n;
    return newest->storage + newest->free;
  }
  CrossingBlock* block = CrossingBlockCreate(std::max(n, pool->blockSize));
  if (!block) return nullptr;
  block->free -= n;
  if (n > pool->blockSize && newest) {
    // An array of its own goes behind the newest block, which keeps serving small requests.
    block->next = newest->next;
    newest->next = block;
  } else {
    // With no block yet, even an oversized one becomes the newest; it has nothing free, so the
    // next request starts another.
    block->next = newest;
    pool->newest = block;
  }
  return block->storage + block->free;
}

void CrossingPoolFree(CrossingPool* pool) {
  if (!pool) return;
  for (CrossingBlock* block = pool->newest; block;) {
    CrossingBlock* next = block->next;
    MemFree(block->storage);
    MemFree(block);
    block = next;
  }
  MemFree(pool);
}

int ImgEdgeRowAccumulate(CrossingRow* rows, CrossingPool* pool, int32_t x, int32_t row,
                         int32_t winding) {
  if (row < 0 || row >= pool->rows) return 1;
  CrossingRow& r = rows[row];
  if (r.count >= r.capacity) {
    if (r.count > INT32_MAX / 2) return 0;
    const int32_t capacity = r.count ? r.count * 2 : 10;
    EdgeCrossing* grown = CrossingPoolAlloc(pool, capacity);
    if (!grown) {
      // Capacity 0 sends the row's next crossing back here to allocate; those already stored stay
      // in items.
      r.capacity = 0;
      return 0;
    }
    if (r.count) std::memcpy(grown, r.items, size_t(r.count) * sizeof(EdgeCrossing));
    r.items = grown;
    r.capacity = capacity;
  }
  r.items[r.count++] = {x, winding};
  return 1;
}

int CrossingCompare(const void* a, const void* b) {
  const int32_t xa = static_cast<const EdgeCrossing*>(a)->x;
  const int32_t xb = static_cast<const EdgeCrossing*>(b)->x;
  return xa < xb ? -1 : xa > xb ? 1 : 0;
}

int CrossingRowsReserve(CrossingRow* rows, CrossingPool* pool) {
  for (int32_t i = 0; i < pool->rows; ++i) {
    CrossingRow& r = rows[i];
    r.count = 0;
    // A row of capacity 0 gets its array at its first crossing instead.
    if (r.capacity > 0) {
      r.items = CrossingPoolAlloc(pool, r.capacity);
      if (!r.items) return 0;
    }
  }
  return 1;
}

namespace {

// Rows this long or shorter sort by insertion; longer ones by their columns' bytes, least
// significant first, each pass stable.
constexpr int32_t kShortRow = 48;

void InsertionSort(EdgeCrossing* items, int32_t n) {
  for (int32_t i = 1; i < n; ++i) {
    const EdgeCrossing c = items[i];
    int32_t j = i;
    for (; j > 0 && CrossingCompare(&items[j - 1], &c) > 0; --j) items[j] = items[j - 1];
    items[j] = c;
  }
}

// Keys are x + 1, so column -1 becomes 0 and no key is negative: column 299 gives key 300, which
// is byte 44 in the first pass and byte 1 in the second.
void RadixSort(EdgeCrossing* items, EdgeCrossing* scratch, int32_t n, int passes) {
  EdgeCrossing* from = items;
  EdgeCrossing* to = scratch;
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = 8 * pass;
    int32_t start[257] = {};
    // Counting one slot up makes the running sum below leave start[b] at the first place for byte
    // b.
    for (int32_t i = 0; i < n; ++i) ++start[((uint32_t(from[i].x) + 1) >> shift & 255) + 1];
    for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (int32_t i = 0; i < n; ++i) to[start[(uint32_t(from[i].x) + 1) >> shift & 255]++] = from[i];
    std::swap(from, to);
  }
  // After an odd number of passes the sorted records are in scratch.
  if (from != items) std::memcpy(items, from, size_t(n) * sizeof(EdgeCrossing));
}

}  // namespace

// One scratch array, sized for the longest row, serves every long row. Width 254 takes one pass;
// 255 takes two, as its key is 256.
int CrossingRowsSort(CrossingRow* rows, int32_t count, int32_t width) {
  int32_t longest = 0;
  for (int32_t i = 0; i < count; ++i) longest = std::max(longest, rows[i].count);
  EdgeCrossing* scratch = nullptr;
  if (longest > kShortRow) {
    scratch = static_cast<EdgeCrossing*>(MemAlloc(size_t(longest) * sizeof(EdgeCrossing)));
    if (!scratch) return 0;
  }
  // Columns from -1 to the width, as keys from 0, take this many bytes.
  int passes = 1;
  while (passes < 4 && (uint64_t{uint32_t(width) + 1} >> (8 * passes)) != 0) ++passes;
  for (int32_t i = 0; i < count; ++i) {
    CrossingRow& r = rows[i];
    if (r.count <= kShortRow) {
      InsertionSort(r.items, r.count);
    } else {
      RadixSort(r.items, scratch, r.count, passes);
    }
  }
  MemFree(scratch);
  return 1;
}

namespace {

// Appends span [first, closing - 1] at `at` unless it is empty; spans are written over crossings
// already read.
void PutSpan(EdgeCrossing* items, int32_t* at, int32_t first, int32_t closing) {
  if (closing > first) items[(*at)++] = {first, closing - 1};
}

}  // namespace

// Windings +1, +1, -1, -1 at columns 2, 5, 8, 12 sum to 1, 2, 1, 0 and give one span, 2 to 11. A
// sum that never returns to 0 adds no span.
int32_t PolySpansNonZero(CrossingRow* row) {
  int32_t spans = 0, sum = 0, open = 0;
  for (int32_t i = 0; i < row->count; ++i) {
    const EdgeCrossing c = row->items[i];
    const int32_t before = sum;
    sum += c.winding;
    if (before == 0 && sum != 0) open = c.x;
    if (before != 0 && sum == 0) PutSpan(row->items, &spans, open, c.x);
  }
  row->count = spans;
  row->next = 0;
  return spans;
}

// Columns 2, 5, 8, 12 give 2 to 4 and 8 to 11; windings are ignored and an unpaired last crossing
// is dropped.
int32_t PolySpansEvenOdd(CrossingRow* row) {
  int32_t spans = 0;
  for (int32_t i = 0; i + 1 < row->count; i += 2) {
    PutSpan(row->items, &spans, row->items[i].x, row->items[i + 1].x);
  }
  row->count = spans;
  row->next = 0;
  return spans;
}
