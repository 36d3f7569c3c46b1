// The record behind a multimedia file handle, shared by the transfer and the chunk code.
#pragma once
#include <vector>

#include "platform/mmio/mmio.h"

struct MmioFile {
  MMIOINFO info;
  std::vector<char> ownBuffer;  // the buffer when MMIO_ALLOCBUF made it
  bool buffered;                // transfers go through info's buffer
  bool bigEndian;               // chunk sizes are big-endian (inside a RIFX form)
  LONG procPos;                 // where the procedure stands, -1 when not known
};

// The handle's record, or null for a handle that is not a live multimedia file.
MmioFile* MmioGet(HMMIO h);
// The position that the next transfer starts at.
LONG MmioPosition(const MmioFile* f);
