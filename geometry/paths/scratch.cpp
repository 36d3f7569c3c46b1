/*
 * Lends out one reusable block per buffer and falls back on separate allocations while that block
 * is taken. The inUse flag decides between the two on a get, the block's address on a release.
 */
#include "geometry/paths/scratch.h"

#include "foundation/memory/memory.h"

namespace {

// Owns one thread's buffer and frees it when the thread ends.
struct ThreadScratch {
  ScratchBuffer buf{nullptr, 0, 0};
  ~ThreadScratch() { ScratchBufferFree(&buf); }
};

thread_local ThreadScratch g_bezScratch;

}  // namespace

void ScratchBufferInit(ScratchBuffer* buf) { *buf = ScratchBuffer{nullptr, 0, 0}; }

void* ScratchBufferGet(ScratchBuffer* buf, uint32_t bytes) {
  if (buf->inUse) return MemAlloc(bytes);
  if (!buf->block || buf->size < bytes) {
    // The old block goes first and its contents are not carried over.
    MemFree(buf->block);
    buf->block = MemAlloc(bytes);
    // A size of 0 after a failed allocation keeps the record consistent with its null block.
    buf->size = buf->block ? bytes : 0;
    if (!buf->block) return nullptr;
  }
  buf->inUse = 1;
  return buf->block;
}

void ScratchBufferRelease(ScratchBuffer* buf, void* block) {
  if (block && block != buf->block) {
    MemFree(block);
  } else {
    buf->inUse = 0;
  }
}

void ScratchBufferFree(ScratchBuffer* buf) {
  MemFree(buf->block);
  ScratchBufferInit(buf);
}

void* BezScratchGet(uint32_t bytes) { return ScratchBufferGet(&g_bezScratch.buf, bytes); }

void BezScratchRelease(void* block) { ScratchBufferRelease(&g_bezScratch.buf, block); }
