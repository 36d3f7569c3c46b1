// The temporary storage's I/O procedure: every request goes on to an unbuffered handle on the
// real file; a window sees only its byte range, and a temporary file whose disk fills during a
// write moves to another temporary folder with room.
#include <algorithm>
#include <string>

#include "foundation/mmio_copy.h"
#include "foundation/temp_storage_internal.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"

namespace {

struct BlockWord {
  uint32_t id;
  int kind;
  bool window;
};

BlockWord WordOf(const MMIOINFO* info) {
  DWORD w = info->adwInfo[0];
  return {w & 0xFFFF, int((w >> 16) & 0xFF), (w >> 24) != 0};
}

LONG WindowEnd(const MMIOINFO* info) { return LONG(info->adwInfo[2] + info->dwReserved1); }

// Moves the block's file to the first other folder with room for it and the bytes still to
// write, and writes them there; the bytes written in all (`written` when no folder takes it).
LONG MoveOnDiskFull(MMIOINFO* info, const char* buffer, LONG count, LONG written) {
  TempLock lock;
  HMMIO real = info->adwInfo[1];
  LONG rest = count - written;
  LONG length = mmioSeek(real, 0, SEEK_END);
  if (length < 0) return written;
  uint64_t need = uint64_t(length) + uint64_t(rest);
  int at = TempFindBlock(WordOf(info).id);
  if (at < 0) return written;
  TempBlock* block = TempBlockAt(at);
  // The rest belongs where the write stopped, which is the end of the file for an append.
  LONG restAt = info->lDiskOffset + written;
  for (uint32_t i = 0; i < TempFolderCount(); ++i) {
    if (i == block->folder || TempFolderFreeSpace(TempFolderAt(i)->path) < need) continue;
    std::string path = TempBlockFilePath(i, block->name.chars);
    HMMIO fresh = path.empty() ? 0 : TempOpenRealFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!fresh) continue;
    bool ok = (length == 0 || MmioCopyFile(fresh, real)) &&
              mmioSeek(fresh, restAt, SEEK_SET) == restAt &&
              mmioWrite(fresh, buffer + written, rest) == rest;
    if (!ok) {
      mmioClose(fresh, 0);
      mmioOpenA(path.c_str(), nullptr, MMIO_DELETE);
      continue;
    }
    std::string old = TempBlockFilePath(block->folder, block->name.chars);
    mmioClose(real, 0);
    if (!old.empty()) mmioOpenA(old.c_str(), nullptr, MMIO_DELETE);
    info->adwInfo[1] = fresh;
    block->folder = i;
    return count;
  }
  return written;
}

LRESULT Open(MMIOINFO* info, LPCSTR name) {
  BlockWord word = WordOf(info);
  if (word.window) {
    // The window's range comes from its record.
    TempLock lock;
    int at = TempFindBlock(word.id);
    if (at < 0) return MMIOERR_CANNOTOPEN;
    const TempBlock* b = TempBlockAt(at);
    info->adwInfo[2] = b->base;
    info->dwReserved1 = b->size;
    info->lDiskOffset = LONG(b->base);
  }
  if (word.kind == TEMP_KIND_HANDLE) return 0;
  HMMIO real = name ? TempOpenRealFile(name, info->dwFlags & ~MMIO_ALLOCBUF) : 0;
  if (!real) return MMIOERR_CANNOTOPEN;
  info->adwInfo[1] = real;
  return 0;
}

LRESULT Read(MMIOINFO* info, char* buffer, LONG count) {
  HMMIO real = info->adwInfo[1];
  if (count < 0 || mmioSeek(real, info->lDiskOffset, SEEK_SET) != info->lDiskOffset) return -1;
  if (WordOf(info).window) count = std::clamp<LONG>(WindowEnd(info) - info->lDiskOffset, 0, count);
  LONG got = mmioRead(real, buffer, count);
  if (got < 0) return -1;
  info->lDiskOffset += got;
  return got;
}

LRESULT Write(MMIOINFO* info, const char* buffer, LONG count) {
  HMMIO real = info->adwInfo[1];
  if (count < 0 || mmioSeek(real, info->lDiskOffset, SEEK_SET) != info->lDiskOffset) return -1;
  BlockWord word = WordOf(info);
  // A window writes only inside its range; its file belongs to another block and never moves.
  LONG asked =
      word.window ? std::clamp<LONG>(WindowEnd(info) - info->lDiskOffset, 0, count) : count;
  LONG put = mmioWrite(real, buffer, asked);
  if (put < 0) return -1;
  if (put < asked && word.kind == TEMP_KIND_FILE && !word.window)
    put = MoveOnDiskFull(info, buffer, asked, put);
  info->lDiskOffset += put;
  return put;
}

LRESULT Seek(MMIOINFO* info, LONG offset, int origin) {
  HMMIO real = info->adwInfo[1];
  if (!WordOf(info).window) {
    LONG pos = mmioSeek(real, offset, origin);
    if (pos >= 0) info->lDiskOffset = pos;
    return pos;
  }
  int64_t base = info->adwInfo[2];
  int64_t target;
  switch (origin) {
    case SEEK_SET:
      target = base + offset;
      break;
    case SEEK_CUR:
      target = int64_t(info->lDiskOffset) + offset;
      break;
    case SEEK_END:
      target = WindowEnd(info) + int64_t(offset);
      break;
    default:
      return -1;
  }
  if (target < base || target > INT32_MAX) return -1;
  LONG pos = mmioSeek(real, LONG(target), SEEK_SET);
  if (pos < 0) return -1;
  info->lDiskOffset = pos;
  return LONG(pos - base);
}

}  // namespace

HMMIO TempOpenRealFile(LPCSTR path, DWORD flags) {
  const bool create = (flags & MMIO_CREATE) != 0;
  if (create) {
    // Made here, exclusively: a file that is there already belongs to someone else. The handle
    // that makes it shares everything: its sharing can outlive its close for a moment (while
    // another process looks at the open files, the open stays), and must then not refuse the
    // open that follows.
    HANDLE made = CreateFileA(path, GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, 0);
    if (made == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(made);
    flags &= ~DWORD(MMIO_CREATE);
  }
  HMMIO real = mmioOpenA(path, nullptr, flags);
  // A file made here that does not open goes again: no block knows it.
  if (!real && create) DeleteFileA(path);
  return real;
}

LRESULT TempIoProc(MMIOINFO* info, UINT msg, LPARAM param1, LPARAM param2) {
  switch (msg) {
    case MMIOM_OPEN:
      return Open(info, reinterpret_cast<LPCSTR>(param1));
    case MMIOM_CLOSE:
      if (WordOf(info).kind == TEMP_KIND_HANDLE) return 0;
      return mmioClose(info->adwInfo[1], UINT(param1));
    case MMIOM_READ:
      return Read(info, reinterpret_cast<char*>(param1), LONG(param2));
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
      return Write(info, reinterpret_cast<const char*>(param1), LONG(param2));
    case MMIOM_SEEK:
      return Seek(info, LONG(param1), int(param2));
    case MMIOM_RENAME:
      return mmioRenameA(reinterpret_cast<LPCSTR>(param1), reinterpret_cast<LPCSTR>(param2),
                         nullptr, 0);
    default:
      return 0;
  }
}
