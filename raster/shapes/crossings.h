// The crossing store of the polygon rasteriser: for every pixel row of the polygons' bounds, the
// columns at which edges cross it with their winding, in arrays handed out from large pool
// blocks, sized ahead when the caller counts them and grown when a row fills up (a row that
// outgrows a block gets an allocation of its own, so a row holds any number of crossings).
// Sorted by column, a row's crossings become its spans under the fill rule. The pool owns every
// array it hands out and frees them all at once.
#pragma once
#include <cstdint>

struct EdgeCrossing {
  int32_t x;        // the column at which the edge crosses the row
  int32_t winding;  // +1 for an edge that goes up in point order, -1 for one that goes down
};

// Once made spans, a row's records hold its spans in column order: x the first column of a span
// and winding its last.
struct CrossingRow {
  int32_t count;
  int32_t capacity;
  EdgeCrossing* items;  // pool storage
  int32_t next;         // spans: the first one that painting has not yet passed
};

struct CrossingBlock {
  CrossingBlock* next;  // the next older block
  int32_t free;         // crossings still free, handed out from the end
  EdgeCrossing* storage;
};

struct CrossingPool {
  CrossingBlock* newest;
  int32_t blockSize;  // crossings a block holds
  int32_t rows;
};

inline constexpr int32_t CROSSING_BLOCK_SIZE = 8192;  // 64 KB of crossings

// Null when memory runs out.
CrossingPool* CrossingPoolCreate(int32_t blockSize);
CrossingBlock* CrossingBlockCreate(int32_t size);

// Storage for n crossings: the last n free ones of the newest block, a new block when it has too
// few, or a block of their own beyond the block size. Null when memory runs out.
EdgeCrossing* CrossingPoolAlloc(CrossingPool* pool, int32_t n);

// Frees every block and the pool; null accepted.
void CrossingPoolFree(CrossingPool* pool);

// Appends a crossing to row `row` (0 .. pool rows - 1; any other is ignored: 1), growing its
// array to 10 or twice its count. 0, with the row's capacity 0, when memory runs out.
int ImgEdgeRowAccumulate(CrossingRow* rows, CrossingPool* pool, int32_t x, int32_t row,
                         int32_t winding);

// Gives every row the capacity it holds on entry, counted ahead by the caller, from the pool:
// 1, or 0 when memory runs out.
int CrossingRowsReserve(CrossingRow* rows, CrossingPool* pool);

// -1, 0 or 1 by column alone.
int CrossingCompare(const void* a, const void* b);

// Sorts the crossings of every row by column, keeping the order of equal columns; columns lie
// in -1 .. `width`. 1, or 0 when memory for the sort runs out.
int CrossingRowsSort(CrossingRow* rows, int32_t count, int32_t width);

// Turns a sorted row into its spans and answers their count. Nonzero winding: a span runs from
// the crossing where the winding sum leaves 0 to the column before the one where it returns;
// even-odd: from each odd crossing to the column before the next. Empty spans are dropped.
int32_t PolySpansNonZero(CrossingRow* row);
int32_t PolySpansEvenOdd(CrossingRow* row);
