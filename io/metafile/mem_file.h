// Multimedia-I/O memory files over movable global blocks: opened on a block (the caller's, or a
// new one), growing in a given step, and closed handing back the block the file ended in.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/mmio/mmio.h"

// A "MEM " file over the whole of `block`, locked here, growing by `growth` bytes (0: never);
// read/write access. 0 when the block cannot be locked or the file not opened (the lock is
// undone then).
HMMIO MemFileOpenBlock(HGLOBAL block, DWORD growth);
// A "MEM " file over a new movable block of `bytes` bytes with the extra GlobalAlloc `flags`;
// 0 when either cannot be had (nothing is left behind).
HMMIO MemFileCreate(SIZE_T bytes, UINT flags, DWORD growth);
// Flushes and closes the file and unlocks its block, which may have moved while it grew; the
// block, or 0 when the handle is not a live file. The caller frees the block.
HGLOBAL MemFileClose(HMMIO file);
