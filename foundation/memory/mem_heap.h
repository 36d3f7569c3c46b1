// The default arena's heaps, one for each thread that allocates. A heap is a record of its own
// with the pages of its thread's small, fixed, variable and large blocks; its thread serves
// requests from it under the heap's own lock, which no other thread takes in the normal course.
// A block that another thread frees goes onto its heap's list of remote frees with one atomic
// push, and the heap's thread takes the list back at its next request that the thread cache
// does not serve; a large block goes back at once under the heap's lock. A heap whose thread ended is an orphan: frees into it take its lock, and the
// next thread that needs a heap adopts it. Inspection holds the arena and then every heap, and
// takes their remote frees back first, so it sees them as one arena.
#pragma once
#include "foundation/memory/mem_internal.h"

// A heap for the calling thread from the default arena `a`: an orphan adopted, else a new one;
// null when the ceiling leaves no room for one.
MemArena* MemHeapTake(MemArena* a);
// The thread of heap `h` ends: its remote frees and empty pages go back, and it waits for a
// thread to adopt it, keeping the untouched rest of its run of address space for that thread.
void MemHeapOrphan(MemArena* h);
// Releases block p of heap `h`, from whatever thread, when the thread's cache does not keep it.
void MemHeapRelease(MemArena* h, MemRegionHead* r, void* p);

// Under h's lock: releases the blocks other threads freed into it (an arena has none).
void MemHeapTakeRemoteSlow(MemArena* h);
inline void MemHeapTakeRemote(MemArena* h) {
  if (h->remote.load(std::memory_order_relaxed)) MemHeapTakeRemoteSlow(h);
}

// Holds an arena's lock and then its heaps' locks, taking their remote frees back, so that the
// arena and its heaps read as one arena that does not change while the hold lasts. The arena and
// its heaps form one chain: `for (MemArena* h = a; h; h = h->nextHeap)`.
struct MemArenaHoldAll {
  MemArena* a;
  explicit MemArenaHoldAll(MemArena* arena);
  ~MemArenaHoldAll();
  MemArenaHoldAll(const MemArenaHoldAll&) = delete;
  MemArenaHoldAll& operator=(const MemArenaHoldAll&) = delete;
};
