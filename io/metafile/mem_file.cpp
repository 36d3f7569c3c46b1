// Memory files over movable global blocks.
#include "io/metafile/mem_file.h"

// The lock taken here stays for the life of the file, which works directly on the locked address;
// MemFileClose undoes it.
HMMIO MemFileOpenBlock(HGLOBAL block, DWORD growth) {
  char* address = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  if (!address) return 0;
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = address;
  info.cchBuffer = LONG(GlobalSize(block));
  info.adwInfo[0] = growth;
  // cchBuffer is a signed 32-bit LONG, so a larger block is refused here.
  HMMIO file = GlobalSize(block) <= SIZE_T(INT32_MAX) ? mmioOpenA(nullptr, &info, MMIO_READWRITE)
                                                     : 0;
  if (!file) GlobalUnlock(block);
  return file;
}

HMMIO MemFileCreate(SIZE_T bytes, UINT flags, DWORD growth) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | flags, bytes);
  HMMIO file = block ? MemFileOpenBlock(block, growth) : 0;
  if (!file && block) GlobalFree(block);
  return file;
}

HGLOBAL MemFileClose(HMMIO file) {
  MMIOINFO info{};
  mmioFlush(file, 0);
  if (mmioGetInfo(file, &info, 0) != 0) return 0;
  // The buffer address must be asked for before mmioClose, since it leads back to the block the
  // file ended in.
  HGLOBAL block = GlobalHandle(info.pchBuffer);
  mmioClose(file, 0);
  if (block) GlobalUnlock(block);
  return block;
}
