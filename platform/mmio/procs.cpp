// DOS-file and memory I/O procedures.
#include "platform/mmio/procs.h"

#include <algorithm>
#include <cstring>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"

namespace {

// Reads the thread's last error, so it has to run straight after the failed kernel call, before
// another call can replace the code. Errors without a case of their own become MMIOERR_CANNOTOPEN,
// for a delete or rename as well.
MMRESULT OpenError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND: return MMIOERR_FILENOTFOUND;
    case ERROR_PATH_NOT_FOUND: return MMIOERR_PATHNOTFOUND;
    case ERROR_ACCESS_DENIED: return MMIOERR_ACCESSDENIED;
    case ERROR_SHARING_VIOLATION: return MMIOERR_SHARINGVIOLATION;
    case ERROR_TOO_MANY_OPEN_FILES: return MMIOERR_TOOMANYOPENFILES;
    default: return MMIOERR_CANNOTOPEN;
  }
}

LRESULT DosOpen(MMIOINFO* info, LPCSTR name) {
  if (!name || !name[0]) return MMIOERR_CANNOTOPEN;
  DWORD flags = info->dwFlags;
  // Delete is tested before exist, so a call with both flags deletes the file. Neither branch
  // opens anything, and adwInfo[0] and lDiskOffset stay as they were.
  if (flags & MMIO_DELETE) return DeleteFileA(name) ? 0 : OpenError();
  if (flags & MMIO_EXIST)
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES ? 0 : MMIOERR_FILENOTFOUND;
  DWORD access = (flags & MMIO_RWMODE) == MMIO_WRITE       ? GENERIC_WRITE
                 : (flags & MMIO_RWMODE) == MMIO_READWRITE ? GENERIC_READ | GENERIC_WRITE
                                                           : GENERIC_READ;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  // The share bits form one field, not separate flags: MMIO_DENYREAD (0x30) contains the bits of
  // MMIO_EXCLUSIVE (0x10) and MMIO_DENYWRITE (0x20), so whole values have to be compared. Zero and
  // MMIO_DENYNONE both keep full sharing.
  switch (flags & MMIO_SHAREMODE) {
    case MMIO_EXCLUSIVE: share = 0; break;
    case MMIO_DENYWRITE: share = FILE_SHARE_READ; break;
    case MMIO_DENYREAD: share = FILE_SHARE_WRITE; break;
    default: break;
  }
  // CREATE_ALWAYS empties a file that already exists; without MMIO_CREATE a missing file is an
  // error.
  HANDLE file = CreateFileA(name, access, share, nullptr,
                            (flags & MMIO_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, 0);
  if (file == INVALID_HANDLE_VALUE) return OpenError();
  info->adwInfo[0] = file;
  info->lDiskOffset = 0;
  return 0;
}

LRESULT DosWrite(MMIOINFO* info, const char* buf, LONG count) {
  if (count < 0) return -1;
  DWORD written = 0;
  // A full disk ends the write short with what it wrote; only a write that failed for another
  // reason answers -1.
  BOOL ok = WriteFile(info->adwInfo[0], buf, DWORD(count), &written, nullptr);
  DWORD error = GetLastError();
  if (!ok && written == 0 && error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL)
    return -1;
  info->lDiskOffset += LONG(written);
  return LONG(written);
}

// Grows a memory file to hold `need` bytes in steps of adwInfo[0]; only a locked movable global
// block can grow.
bool MemGrow(MMIOINFO* info, int64_t need) {
  int64_t step = info->adwInfo[0];
  if (step <= 0) return false;
  // Rounds the shortfall up to whole steps, in 64 bits so that the sum cannot overflow. With 100
  // bytes, a need of 130 and a step of 64, the shortfall of 30 takes one step and the new size is
  // 164.
  int64_t size = info->cchBuffer + (need - info->cchBuffer + step - 1) / step * step;
  if (size > INT32_MAX) return false;
  HGLOBAL block = GlobalHandle(info->pchBuffer);
  if (!block) return false;
  // The lock is given up so that the block may move while it is resized. Its address can therefore
  // change, and a pointer into the old buffer must not be used after a call that grew it.
  GlobalUnlock(block);
  HGLOBAL grown = GlobalReAlloc(block, SIZE_T(size), GMEM_MOVEABLE);
  // A failed GlobalReAlloc leaves the old block valid but unlocked, so that one is locked again
  // and its possibly new address stored; the file goes on at its old size.
  char* address = static_cast<char*>(GlobalLock(grown ? grown : block));
  if (!grown || !address) {
    if (address) info->pchBuffer = address;
    return false;
  }
  info->pchBuffer = address;
  info->cchBuffer = LONG(size);
  return true;
}

}  // namespace

LRESULT MmioDosProc(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2) {
  HANDLE file = info->adwInfo[0];
  switch (msg) {
    case MMIOM_OPEN:
      return DosOpen(info, reinterpret_cast<LPCSTR>(param1));
    case MMIOM_CLOSE:
      info->adwInfo[0] = 0;
      return CloseHandle(file) ? 0 : MMIOERR_CANNOTCLOSE;
    case MMIOM_READ: {
      DWORD got = 0;
      if (param2 < 0 || !ReadFile(file, reinterpret_cast<char*>(param1), DWORD(param2), &got,
                                  nullptr))
        return -1;
      info->lDiskOffset += LONG(got);
      return LONG(got);
    }
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
      return DosWrite(info, reinterpret_cast<const char*>(param1), LONG(param2));
    case MMIOM_SEEK: {
      DWORD pos = SetFilePointer(file, LONG(param1), nullptr, DWORD(param2));
      // Positions are handed back as a LONG, with -1 for failure, so a position above INT32_MAX is
      // refused rather than turned negative.
      if (pos == INVALID_SET_FILE_POINTER || pos > DWORD(INT32_MAX)) return -1;
      info->lDiskOffset = LONG(pos);
      return LONG(pos);
    }
    case MMIOM_RENAME:
      return MoveFileA(reinterpret_cast<LPCSTR>(param1), reinterpret_cast<LPCSTR>(param2))
                 ? 0
                 : OpenError();
    default:
      return 0;
  }
}

// A memory file is its block: its length is the block's size, and dwReserved2 tells that the
// block was made here (and is freed at close).
LRESULT MmioMemProc(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2) {
  switch (msg) {
    case MMIOM_OPEN: {
      info->lDiskOffset = 0;
      // A block supplied by the caller is used in place, and dwReserved2 is not set for it, so
      // closing leaves it to the caller.
      if (info->pchBuffer) return info->cchBuffer >= 0 ? 0 : MMIOERR_CANNOTOPEN;
      // Without a buffer, adwInfo[0] serves as the first size when cchBuffer gives none, and later
      // as the growth step. If both are zero there is nothing to allocate and the open fails with
      // MMIOERR_OUTOFMEMORY.
      LONG size = info->cchBuffer > 0 ? info->cchBuffer : LONG(info->adwInfo[0]);
      HGLOBAL block = size > 0 ? GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size)) : 0;
      char* address = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
      if (!address) {
        if (block) GlobalFree(block);
        return MMIOERR_OUTOFMEMORY;
      }
      info->pchBuffer = address;
      info->cchBuffer = size;
      info->dwReserved2 = 1;
      return 0;
    }
    case MMIOM_CLOSE:
      if (info->dwReserved2) {
        // The handle is looked up from the current address, since only the address is kept and
        // MemGrow may have changed it.
        HGLOBAL block = GlobalHandle(info->pchBuffer);
        GlobalUnlock(block);
        GlobalFree(block);
        info->pchBuffer = nullptr;
        info->dwReserved2 = 0;
      }
      return 0;
    case MMIOM_READ: {
      LONG count = LONG(param2);
      if (count < 0) return -1;
      LONG n = std::min(count, info->cchBuffer - info->lDiskOffset);
      if (n <= 0) return 0;
      memcpy(reinterpret_cast<char*>(param1), info->pchBuffer + info->lDiskOffset, size_t(n));
      info->lDiskOffset += n;
      return n;
    }
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH: {
      LONG count = LONG(param2);
      if (count < 0) return -1;
      int64_t need = int64_t(info->lDiskOffset) + count;
      // The result of MemGrow is not needed: the count below is cut to whatever room there is now.
      // At offset 90 of a 100-byte block that cannot grow, a write of 30 bytes stores 10 and
      // answers 10.
      if (need > info->cchBuffer) MemGrow(info, need);
      LONG n = std::min(count, info->cchBuffer - info->lDiskOffset);
      if (n <= 0) return 0;
      memcpy(info->pchBuffer + info->lDiskOffset, reinterpret_cast<const char*>(param1),
             size_t(n));
      info->lDiskOffset += n;
      return n;
    }
    case MMIOM_SEEK: {
      int64_t base = param2 == SEEK_SET   ? 0
                     : param2 == SEEK_CUR ? info->lDiskOffset
                     : param2 == SEEK_END ? info->cchBuffer
                                          : -1;
      int64_t pos = base + LONG(param1);
      // An unknown origin arrives here as base -1. A position equal to cchBuffer is allowed,
      // because that is where an appending write starts and makes the block grow.
      if (base < 0 || pos < 0 || pos > info->cchBuffer) return -1;
      info->lDiskOffset = LONG(pos);
      return LONG(pos);
    }
    case MMIOM_RENAME:
      return MMSYSERR_NOTSUPPORTED;
    default:
      return 0;
  }
}
