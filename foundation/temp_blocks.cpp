// Temporary storage blocks: creation, references, opening, names and sizes, and the handle calls.
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/memory/memory.h"
#include "foundation/mmio_copy.h"
#include "foundation/temp_storage_internal.h"
#include "platform/base/codepage.h"
#include "platform/kernel/files.h"
#include "platform/kernel/process.h"

namespace {

// Candidate names of a temporary file tried in turn when a file of the name is there already.
constexpr int NAME_TRIES = 16;

// The block with the id, or null (also while the manager is stopped).
TempBlock* Find(TEMPID id, int* position = nullptr) {
  if (!TempRunning()) return nullptr;
  int at = TempFindBlock(id);
  if (position) *position = at;
  return at < 0 ? nullptr : TempBlockAt(at);
}

void NameChars(uint32_t value, char chars[4]) {
  char text[8];
  snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  memcpy(chars, text, 4);
}

// A copy of a file name that a named block owns; null when memory runs out.
char* CopyName(const char* name) {
  size_t n = strlen(name) + 1;
  char* copy = static_cast<char*>(MemAlloc(n));
  if (copy) memcpy(copy, name, n);
  return copy;
}

// A new record of the kind; null when the table is full or cannot grow.
TempBlock* NewRecord(uint8_t kind) {
  int at = TempBlockNew(kind, 0);
  return at < 0 ? nullptr : TempBlockAt(at);
}

HMMIO OpenRecord(const TempBlock& b, int mode) {
  MMIOINFO info;
  TempBlockInitInfo(&info, b);
  HMMIO h = 0;
  switch (b.kind) {
    case TEMP_KIND_FILE: {
      std::string path = TempBlockFilePath(b.folder, b.name.chars);
      if (!path.empty())
        h = mmioOpenA(path.c_str(), &info, MMIO_ALLOCBUF | (mode ? MMIO_READWRITE : MMIO_READ));
      break;
    }
    case TEMP_KIND_NAMED:
      if (mode == 0) h = mmioOpenA(b.name.fileName, &info, MMIO_ALLOCBUF | MMIO_READ);
      break;
    case TEMP_KIND_HANDLE:
      info.adwInfo[1] = b.name.handle;
      if (mode == 0) h = mmioOpenA(nullptr, &info, MMIO_ALLOCBUF | MMIO_READ);
      break;
    default:
      break;
  }
  if (h && b.window) mmioSeek(h, 0, SEEK_SET);
  return h;
}

std::string FileName(const TempBlock& b) {
  if (b.kind == TEMP_KIND_FILE) return TempBlockFilePath(b.folder, b.name.chars);
  if (b.kind == TEMP_KIND_NAMED) return b.name.fileName;
  return {};
}

}  // namespace

void TempBlockInitInfo(MMIOINFO* info, const TempBlock& block) {
  *info = MMIOINFO{};
  info->fccIOProc = TEMP_PROC_CODE;
  info->adwInfo[0] =
      (block.id & 0xFFFF) | DWORD(block.kind) << 16 | DWORD(block.window ? 1 : 0) << 24;
  if (block.window) {
    info->lDiskOffset = LONG(block.base);
    info->adwInfo[2] = block.base;
    info->dwReserved1 = block.size;
  }
}

HMMIO TempFileCreate(TEMPID* outId, uint64_t minimumFree) {
  TempLock lock;
  *outId = 0;
  int at = TempBlockNew(TEMP_KIND_FILE, 0);
  if (at < 0) return 0;
  TempBlock* b = TempBlockAt(at);
  uint32_t value = TempInstanceNumber() << 12 | b->id;
  // The first folder with room that takes a file under one of the block's names.
  for (uint32_t i = 0; i < TempFolderCount(); ++i) {
    uint64_t free = TempFolderFreeSpace(TempFolderAt(i)->path);
    if (free == 0 || free < minimumFree) continue;
    for (int k = 0; k < NAME_TRIES; ++k) {
      NameChars(value + uint32_t(k) * 0x1000, b->name.chars);
      b->folder = i;
      std::string path = TempBlockFilePath(i, b->name.chars);
      MMIOINFO info;
      TempBlockInitInfo(&info, *b);
      HMMIO h = mmioOpenA(path.c_str(), &info, MMIO_ALLOCBUF | MMIO_CREATE | MMIO_READWRITE);
      if (h) {
        *outId = b->id;
        return h;
      }
      if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) break;  // not a name clash
    }
  }
  b->folder = UINT32_MAX;  // no file to delete
  TempBlockRelease(at);
  return 0;
}

TEMPID TempBlockFromFileName(LPCSTR name) {
  if (!name) return 0;
  TempLock lock;
  char* copy = CopyName(name);
  TempBlock* b = copy ? NewRecord(TEMP_KIND_NAMED) : nullptr;
  if (!b) {
    MemFree(copy);
    return 0;
  }
  b->name.fileName = copy;
  return b->id;
}

TEMPID TempBlockFromHandle(HMMIO handle) {
  TempLock lock;
  TempBlock* b = NewRecord(TEMP_KIND_HANDLE);
  if (!b) return 0;
  b->name.handle = handle;
  return b->id;
}

TEMPID TempBlockFromMemory(DWORD base, void* pointer, DWORD size) {
  if (!pointer) return 0;
  TempLock lock;
  TempBlock* b = NewRecord(TEMP_KIND_MEMORY);
  if (!b) return 0;
  b->name.memory = pointer;
  b->base = base;
  b->size = size;
  return b->id;
}

TEMPID TempBlockWindow(TEMPID id, DWORD offset, DWORD size) {
  TempLock lock;
  TempBlock* source = Find(id);
  if (!source || source->kind == TEMP_KIND_MEMORY) return 0;
  uint8_t kind = source->kind;
  char* name = nullptr;
  if (kind == TEMP_KIND_NAMED && !(name = CopyName(source->name.fileName))) return 0;
  int at = TempBlockNew(kind, 1);
  if (at < 0) {
    MemFree(name);
    return 0;
  }
  // The insertion may have moved the source.
  TempBlock* window = TempBlockAt(at);
  source = Find(id);
  window->name = source->name;
  if (name) window->name.fileName = name;
  window->folder = source->folder;
  window->base = source->base + offset;
  window->size = size;
  window->user = source->user;
  return window->id;
}

TEMPID TempBlockAddRef(TEMPID id) {
  TempLock lock;
  TempBlock* b = Find(id);
  if (!b || b->refs >= TEMP_MAX_REFS) return 0;
  ++b->refs;
  return id;
}

void TempBlockFree(TEMPID id) {
  TempLock lock;
  int at;
  if (Find(id, &at)) TempBlockRelease(at);
}

HMMIO TempBlockOpen(TEMPID id, int mode) {
  TempLock lock;
  TempBlock* b = Find(id);
  return b ? OpenRecord(*b, mode) : 0;
}

uintptr_t TempBlockOpenEx(TEMPID id, int mode, DWORD* outBase, BOOL* outIsFile) {
  TempLock lock;
  TempBlock* b = Find(id);
  *outIsFile = b && b->kind != TEMP_KIND_MEMORY;
  if (!b) return 0;
  if (*outIsFile) return OpenRecord(*b, mode);
  if (outBase) *outBase = b->base;
  return reinterpret_cast<uintptr_t>(b->name.memory);
}

int TempBlockGetName(TEMPID id, LPSTR buffer, int size) {
  TempLock lock;
  TempBlock* b = Find(id);
  if (!b || (b->kind != TEMP_KIND_FILE && b->kind != TEMP_KIND_NAMED)) return 0;
  std::string name = FileName(*b);
  int n = int(name.size()) + 1;
  lstrcpynA(buffer, name.c_str(), n < size ? n : size);
  return 1;
}

LONG TempBlockSize(TEMPID id) {
  TempLock lock;
  TempBlock* b = Find(id);
  if (!b) return 0;
  switch (b->kind) {
    case TEMP_KIND_FILE:
    case TEMP_KIND_NAMED:
      return FileSizeByName(FileName(*b).c_str());
    case TEMP_KIND_HANDLE:
      return b->window ? LONG(b->size) : TempFileLength(b->name.handle);
    default:
      return LONG(b->size);
  }
}

int TempBlockSetUserValue(TEMPID id, DWORD value) {
  TempLock lock;
  TempBlock* b = Find(id);
  if (!b) return 0;
  b->user = value;
  return 1;
}

int TempBlockGetUserValue(TEMPID id, DWORD* value) {
  TempLock lock;
  TempBlock* b = Find(id);
  if (!b) return 0;
  *value = b->user;
  return 1;
}

int TempBlockSaveAs(LPCSTR destination, TEMPID* id) {
  TempLock lock;
  TempBlock* b = Find(*id);
  if (!b || b->kind != TEMP_KIND_FILE || !destination) return 0;
  std::string path = FileName(*b);
  // A rename replaces the destination in one step; across file systems a copy is made beside
  // the destination and renamed over it, so a failure leaves the destination as it was.
  bool saved = MoveFileExA(path.c_str(), destination, MOVEFILE_REPLACE_EXISTING);
  if (!saved) {
    std::string fresh =
        std::string(destination) + "." + std::to_string(GetCurrentProcessId()) + ".new";
    saved = FileCopyByName(fresh.c_str(), path.c_str()) &&
            MoveFileExA(fresh.c_str(), destination, MOVEFILE_REPLACE_EXISTING);
    if (!saved) DeleteFileA(fresh.c_str());
  }
  if (!saved) return 0;
  TempBlockFree(*id);
  *id = 0;
  return 1;
}

LONG TempFileSeek(HMMIO handle, LONG offset, int origin) {
  TempLock lock;
  mmioFlush(handle, 0);
  return mmioSeek(handle, offset, origin);
}

LONG TempFileWrite(HMMIO handle, const char* buffer, LONG count) {
  TempLock lock;
  return mmioWrite(handle, buffer, count);
}

LONG TempFileRead(HMMIO handle, char* buffer, LONG count) {
  TempLock lock;
  return mmioRead(handle, buffer, count);
}

int TempFileClose(HMMIO handle) {
  TempLock lock;
  return mmioClose(handle, 0) == 0;
}

LONG TempFileLength(HMMIO handle) {
  LONG at = mmioSeek(handle, 0, SEEK_CUR);
  LONG end = mmioSeek(handle, 0, SEEK_END);
  if (at >= 0) mmioSeek(handle, at, SEEK_SET);
  return end;
}

int TempFileExists(LPCSTR name) {
  if (!name || !name[0]) return 0;
  return mmioOpenA(name, nullptr, MMIO_EXIST) != 0;
}
