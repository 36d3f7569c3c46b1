// An EPS held in temporary storage, opened for reading: its length, and reads at an offset that
// never go past its end. A block that starts with the binary EPS header stands for the
// PostScript section that the header names.
#pragma once
#include <cstdint>

#include "platform/mmio/mmio.h"

struct EpsSource {
  uint32_t block;  // the block read: the caller's, or a window over its PostScript section
  int owned;       // the window was made here
  HMMIO handle;
  int32_t size;
};

// Opens the block; 0 when it cannot be opened, or when its binary header names a PostScript
// section that does not lie inside it.
int EpsSourceOpen(uint32_t block, EpsSource* out);
void EpsSourceClose(EpsSource* source);
// The length of the whole block, binary header and all; -1 when it cannot be opened.
int32_t EpsBlockLength(uint32_t block);
// Up to `count` bytes from `offset` (clamped to the length); the bytes read, 0 on failure.
int32_t EpsSourceRead(EpsSource* source, int32_t offset, char* buffer, int32_t count);
