/*
 * Copies data between multimedia I/O handles through one small heap buffer. The copy by name opens
 * both files and passes them to the whole-file copy, which measures and rewinds them before the
 * byte loop does the work.
 */
#include "foundation/mmio_copy.h"

#include "foundation/sys_util.h"
#include "platform/kernel/locale.h"
#include "platform/kernel/memory.h"

namespace {

constexpr LONG COPY_BUFFER_BYTES = 8192;

}  // namespace

int MmioCopyBytes(HMMIO destination, HMMIO source, LONG count) {
  if (count <= 0) return 0;
  SIZE_T size = count < COPY_BUFFER_BYTES ? SIZE_T(count) : SIZE_T(COPY_BUFFER_BYTES);
  // `size` goes in by address and is read back for the piece length, so the loop follows what the
  // allocator leaves there.
  HGLOBAL block = MemGlobalAllocShrink(GMEM_FIXED, &size);
  char* buffer = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
  bool ok = buffer != nullptr;
  LONG piece = LONG(size);
  while (ok && count > 0) {
    // With an 8192-byte buffer, 20000 bytes move as 8192, 8192 and 3616.
    if (count < piece) piece = count;
    ok = mmioRead(source, buffer, piece) == piece && mmioWrite(destination, buffer, piece) == piece;
    count -= piece;
  }
  if (block) {
    GlobalUnlock(block);
    GlobalFree(block);
  }
  return ok ? 1 : 0;
}

int MmioCopyFile(HMMIO destination, HMMIO source) {
  LONG length = mmioSeek(source, 0, SEEK_END);
  if (length <= 0 || mmioSeek(source, 0, SEEK_SET) != 0 || mmioSeek(destination, 0, SEEK_SET) != 0)
    return 0;
  return MmioCopyBytes(destination, source, length);
}

int FileCopyByName(LPCSTR destination, LPCSTR source) {
  // Opening with MMIO_CREATE empties the destination, so a file copied onto itself would be lost
  // before its first read.
  if (!destination || !source ||
      CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, destination, -1, source, -1) ==
          CSTR_EQUAL)
    return 0;
  HMMIO from = mmioOpenA(source, nullptr, MMIO_READ);
  if (!from) return 0;
  HMMIO to = mmioOpenA(destination, nullptr, MMIO_CREATE | MMIO_READWRITE);
  int ok = to ? MmioCopyFile(to, from) : 0;
  // Closing can still flush buffered data, so a failed close makes the copy fail.
  if (to && mmioClose(to, 0) != 0) ok = 0;
  mmioClose(from, 0);
  return ok;
}

LONG FileSizeByName(LPCSTR name) {
  HMMIO h = mmioOpenA(name, nullptr, MMIO_READ);
  if (!h) return -1;
  LONG length = mmioSeek(h, 0, SEEK_END);
  mmioClose(h, 0);
  return length;
}
