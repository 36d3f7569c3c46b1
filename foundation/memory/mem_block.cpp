/*
 * Allocates the handle and its data separately, so a resize can swap the data pointer while the
 * handle keeps its address. The plain calls do the work, the combined lock calls also hand out the
 * data pointer, and the Svc entries forward to these or just answer 1. A data pointer goes stale
 * at a successful resize or a free.
 */
#include "foundation/memory/mem_block.h"

#include <cstring>

#include "foundation/memory/memory.h"

MemBlock* MemBlockAlloc(size_t size) {
  auto* block = static_cast<MemBlock*>(MemAlloc(sizeof(MemBlock)));
  if (!block) return nullptr;
  // A size of 0 still gets data, since MemCalloc rounds 0 up to 4 bytes, so null here means
  // failure.
  block->data = MemCalloc(size, 1);
  if (!block->data) {
    MemFree(block);
    return nullptr;
  }
  block->size = size;
  return block;
}

MemBlock* MemBlockRealloc(MemBlock* block, size_t size) {
  if (!block) return nullptr;
  if (size == 0) {
    // Freeing through a resize to 0 would leave the handle without data: it gets an empty
    // block of its own first.
    void* empty = MemAlloc(0);
    if (!empty) return nullptr;
    MemFree(block->data);
    block->data = empty;
  } else {
    // No clearing is requested for the bytes gained: after growing from 8 to 20, callers can't
    // count on zeros in bytes 8 to 19.
    void* data = MemRealloc(block->data, size);
    if (!data) return nullptr;
    block->data = data;
  }
  block->size = size;
  return block;
}

MemBlock* MemBlockDup(const MemBlock* block) {
  if (!block) return nullptr;
  MemBlock* copy = MemBlockAlloc(block->size);
  if (copy && block->size) memcpy(copy->data, block->data, block->size);
  return copy;
}

void* MemBlockLock(MemBlock* block) { return block ? block->data : nullptr; }
int MemBlockUnlock(MemBlock*) { return 1; }
int MemBlockIsLocked(const MemBlock*) { return 0; }
size_t MemBlockSize(const MemBlock* block) { return block ? block->size : 0; }

int MemBlockFree(MemBlock* block) {
  if (!block) return 0;
  MemFree(block->data);
  MemFree(block);
  return 1;
}

// When the allocation fails, *block becomes null and *data keeps its old value.
int MemBlockAllocLock(MemBlock** block, void** data, size_t size) {
  if (!block || !data) return 0;
  *block = MemBlockAlloc(size);
  if (!*block) return 0;
  *data = (*block)->data;
  return 1;
}

int MemBlockReallocLock(MemBlock** block, void** data, size_t size) {
  // After a failed resize *data is not written, and the block's earlier data pointer still holds.
  if (!block || !data || !MemBlockRealloc(*block, size)) return 0;
  *data = (*block)->data;
  return 1;
}

int MemBlockRelease(MemBlock** block) {
  if (!block) return 0;
  MemBlockUnlock(*block);
  // A null *block still answers 1, because the result of MemBlockFree is dropped.
  MemBlockFree(*block);
  *block = nullptr;
  return 1;
}

int MemBlockSvcStart() { return 1; }
int MemBlockSvcStop() { return 1; }
// The two uintptr_t arguments have no effect on the block.
MemBlock* MemBlockSvcAlloc(uintptr_t, uintptr_t, size_t size) { return MemBlockAlloc(size); }
MemBlock* MemBlockSvcRealloc(MemBlock* block, size_t size, uintptr_t) {
  return MemBlockRealloc(block, size);
}
void* MemBlockSvcLock(MemBlock* block, uintptr_t) { return MemBlockLock(block); }
int MemBlockSvcUnlock(MemBlock*) { return 1; }
int MemBlockSvcFree(MemBlock* block) { return MemBlockFree(block); }
int MemBlockSvcAllocLock(MemBlock** block, void** data, size_t size) {
  return MemBlockAllocLock(block, data, size);
}
int MemBlockSvcReallocLock(MemBlock** block, void** data, size_t size) {
  return MemBlockReallocLock(block, data, size);
}
int MemBlockSvcRelease(MemBlock** block) { return MemBlockRelease(block); }
