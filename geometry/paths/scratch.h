// The Bezier scratch buffer: a grow-only block that curve flattening and hit testing reuse so that
// repeated calls allocate nothing once it is large enough. Every thread has its own buffer, freed
// when the thread ends. A get while the buffer is in use (a nested user) receives a block of its
// own, which the matching release frees, so no user ever loses the block it holds.
#pragma once
#include <cstdint>

struct ScratchBuffer {
  void* block;
  uint32_t size;
  int32_t inUse;
};

void ScratchBufferInit(ScratchBuffer* buf);
// Returns a block of at least `bytes`, or null when memory runs out (the buffer is then not in
// use). Pass the block back to ScratchBufferRelease.
void* ScratchBufferGet(ScratchBuffer* buf, uint32_t bytes);
void ScratchBufferRelease(ScratchBuffer* buf, void* block);
// Frees the block and empties the record; the buffer must not be in use.
void ScratchBufferFree(ScratchBuffer* buf);

// The calling thread's Bezier scratch buffer.
void* BezScratchGet(uint32_t bytes);
void BezScratchRelease(void* block);
