// The built-in I/O procedures: DOS files over the kernel's file calls (the file handle in
// adwInfo[0]) and "MEM " files over a block of memory (the block is the buffer).
#pragma once
#include "platform/mmio/mmio.h"

LRESULT MmioDosProc(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2);
LRESULT MmioMemProc(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2);
