// Memory blocks: a handle to a run of bytes that can grow. The data lives in the default arena
// and moves only when the block is resized; locking answers the current data pointer and
// unlocking does nothing. The handle owns its data; MemBlockFree releases both. Every call
// accepts a null handle.
#pragma once
#include <cstddef>
#include <cstdint>

struct MemBlock {
  void* data;
  size_t size;  // the size asked for by the last successful allocation or resize
};

MemBlock* MemBlockAlloc(size_t size);  // zero-filled data
// Resizes the data; on failure the block is unchanged and the answer null. A size of 0 leaves
// a valid empty block.
MemBlock* MemBlockRealloc(MemBlock* block, size_t size);
MemBlock* MemBlockDup(const MemBlock* block);
void* MemBlockLock(MemBlock* block);
int MemBlockUnlock(MemBlock* block);
int MemBlockIsLocked(const MemBlock* block);
size_t MemBlockSize(const MemBlock* block);
int MemBlockFree(MemBlock* block);
int MemBlockAllocLock(MemBlock** block, void** data, size_t size);
int MemBlockReallocLock(MemBlock** block, void** data, size_t size);
int MemBlockRelease(MemBlock** block);

// The same operations as entries of the service table that format modules receive.
int MemBlockSvcStart();
int MemBlockSvcStop();
MemBlock* MemBlockSvcAlloc(uintptr_t, uintptr_t, size_t size);
MemBlock* MemBlockSvcRealloc(MemBlock* block, size_t size, uintptr_t);
void* MemBlockSvcLock(MemBlock* block, uintptr_t);
int MemBlockSvcUnlock(MemBlock* block);
int MemBlockSvcFree(MemBlock* block);
int MemBlockSvcAllocLock(MemBlock** block, void** data, size_t size);
int MemBlockSvcReallocLock(MemBlock** block, void** data, size_t size);
int MemBlockSvcRelease(MemBlock** block);
