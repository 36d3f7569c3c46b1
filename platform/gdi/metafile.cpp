/*
 * Keeps each metafile as a private copy of its bytes behind a handle whose kind tells Windows and
 * enhanced files apart. Bytes enter from a file through Load or from memory through SetBits, and
 * both run the kind's accept test before Wrap copies them; the readers rely on what that test
 * established about the header. The public functions mostly bind a kind to a shared helper.
 * Enumeration checks record bounds as it goes, since the accept tests look no further than the
 * header. Playing goes through two process-wide player pointers, so MetaFileSetPlayers must run
 * first.
 */
#include "platform/gdi/metafile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/handles.h"
#include "platform/base/lasterror.h"
#include "platform/gdi/gdi_types.h"

namespace {

// Owned by its handle: Wrap allocates the struct and the bytes separately, and Delete frees both.
struct MetaFileBlock {
  BYTE* bytes;
  UINT size;
};

MetaFilePlayer g_windowsPlayer = nullptr;
MetaFilePlayer g_enhancedPlayer = nullptr;

// Copying avoids an unaligned load: Windows metafile records lie on 2-byte bounds, so their 32-bit
// size may not be 4-byte aligned. The value is taken in the host's byte order.
uint32_t Read32(const BYTE* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t Read16(const BYTE* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

bool IsWindowsMetaFile(const BYTE* bytes, UINT size) {
  if (size < sizeof(METAHEADER)) return false;
  const uint16_t type = Read16(bytes), headerWords = Read16(bytes + 2);
  // Nine words are the 18 bytes of METAHEADER, so the first record offset that EnumMetaFile
  // computes cannot lie past the block.
  return (type == 1 || type == 2) && headerWords == 9;
}

// The header record, its size within the block and at least the base header, and the signature.
bool IsEnhancedMetaFile(const BYTE* bytes, UINT size) {
  // 88 bytes reach through szlMillimeters, which covers the fixed offsets read later: 40 for the
  // signature, 60 and 64 for the description.
  if (size < 88) return false;
  const uint32_t headerSize = Read32(bytes + 4);
  return Read32(bytes) == EMR_HEADER && headerSize >= 88 && headerSize <= size &&
         Read32(bytes + 40) == ENHMETA_SIGNATURE;
}

// The data stays the caller's. The result is 0 when memory or a handle cannot be had, and nothing
// stays allocated then.
HANDLE Wrap(HandleKind kind, const BYTE* data, UINT size) {
  auto* block = static_cast<MetaFileBlock*>(std::malloc(sizeof(MetaFileBlock)));
  // At least one byte is requested, so a null result can only mean failure.
  BYTE* copy = static_cast<BYTE*>(std::malloc(size ? size : 1));
  if (block == nullptr || copy == nullptr) {
    std::free(block);
    std::free(copy);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  std::memcpy(copy, data, size);
  *block = {copy, size};
  const HANDLE handle = HandleAlloc(kind, block);
  if (handle == 0) {
    std::free(copy);
    std::free(block);
  }
  return handle;
}

// The whole file, or false with the error set.
bool ReadFile(LPCSTR path, BYTE** bytes, UINT* size) {
  *bytes = nullptr;
  *size = 0;
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // On success the caller owns the buffer and must free it. Once the file is open, a failure at
  // any step is reported as ERROR_INVALID_DATA.
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    SetLastErrorFromErrno();
    return false;
  }
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(file) : -1;
  ok = ok && length >= 0 && length <= 0x7FFFFFFF && std::fseek(file, 0, SEEK_SET) == 0;
  BYTE* data = ok ? static_cast<BYTE*>(std::malloc(length ? length : 1)) : nullptr;
  // An empty file passes, with zero bytes read as expected; the accept test in Load then refuses
  // it for its size.
  ok = data != nullptr && std::fread(data, 1, length, file) == static_cast<size_t>(length);
  std::fclose(file);
  if (!ok) {
    std::free(data);
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  *bytes = data;
  *size = static_cast<UINT>(length);
  return true;
}

HANDLE Load(LPCSTR path, HandleKind kind, bool (*accept)(const BYTE*, UINT)) {
  BYTE* bytes;
  UINT size;
  if (!ReadFile(path, &bytes, &size)) return 0;
  HANDLE handle = 0;
  if (accept(bytes, size)) handle = Wrap(kind, bytes, size);
  else SetLastError(ERROR_INVALID_DATA);
  // Wrap made its own copy, so the file buffer goes whether or not the bytes were accepted.
  std::free(bytes);
  return handle;
}

MetaFileBlock* Block(HANDLE handle, HandleKind kind) {
  return static_cast<MetaFileBlock*>(HandleGet(handle, kind));
}

BOOL Delete(HANDLE handle, HandleKind kind) {
  // HandleFree gives back the block, or null when there is none to free, so the memory is released
  // only after the handle is given up.
  auto* block = static_cast<MetaFileBlock*>(HandleFree(handle, kind));
  if (block == nullptr) return FALSE;
  std::free(block->bytes);
  std::free(block);
  return TRUE;
}

UINT GetBits(HANDLE handle, HandleKind kind, UINT size, void* buffer) {
  const MetaFileBlock* block = Block(handle, kind);
  if (block == nullptr) return 0;
  // A null buffer asks for the size, whatever `size` says. A buffer that is too small gets nothing
  // rather than a cut copy.
  if (buffer == nullptr) return block->size;
  if (size < block->size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, block->bytes, block->size);
  return block->size;
}

HANDLE SetBits(HandleKind kind, UINT size, const BYTE* data, bool (*accept)(const BYTE*, UINT)) {
  if (data == nullptr || !accept(data, size)) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  return Wrap(kind, data, size);
}

HANDLE Copy(HANDLE handle, HandleKind kind, LPCSTR path) {
  const MetaFileBlock* block = Block(handle, kind);
  if (block == nullptr) return 0;
  if (path != nullptr) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
      SetLastErrorFromErrno();
      return 0;
    }
    const bool written = std::fwrite(block->bytes, 1, block->size, file) == block->size;
    // Buffered data may fail to reach the disk until the close, so its result counts too. fclose
    // stands first so that the file is closed even after a short write, before the partial file is
    // removed.
    if (std::fclose(file) != 0 || !written) {
      std::remove(path);
      SetLastError(ERROR_DISK_FULL);
      return 0;
    }
  }
  // Even with a path, the new handle owns a copy in memory and does not depend on the file
  // written.
  return Wrap(kind, block->bytes, block->size);
}

}  // namespace

HMETAFILE GetMetaFileA(LPCSTR path) { return Load(path, HK_METAFILE, IsWindowsMetaFile); }
HENHMETAFILE GetEnhMetaFileA(LPCSTR path) { return Load(path, HK_ENHMETAFILE, IsEnhancedMetaFile); }
BOOL DeleteMetaFile(HMETAFILE metafile) { return Delete(metafile, HK_METAFILE); }
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return Delete(metafile, HK_ENHMETAFILE); }

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  const MetaFileBlock* block = Block(metafile, HK_ENHMETAFILE);
  if (block == nullptr) return 0;
  UINT available = Read32(block->bytes + 4);
  // Files may carry the 88-byte base header or a longer one. With 88 bytes and a 108-byte buffer,
  // 88 are copied, the last 20 stay zero and 88 is returned.
  if (available > sizeof(ENHMETAHEADER)) available = sizeof(ENHMETAHEADER);
  if (header == nullptr) return available;
  const UINT count = size < available ? size : available;
  std::memset(header, 0, size < sizeof(ENHMETAHEADER) ? size : sizeof(ENHMETAHEADER));
  std::memcpy(header, block->bytes, count);
  return count;
}

UINT GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, UINT count, LPSTR buffer) {
  const MetaFileBlock* block = Block(metafile, HK_ENHMETAFILE);
  if (block == nullptr) return GDI_ERROR;
  const uint32_t headerSize = Read32(block->bytes + 4);
  if (headerSize < 88) return 0;
  // The sums are done in 64 bits: a length of 0x80000000 doubled would wrap to 0 in 32 bits and
  // pass the bounds test.
  const uint64_t length = Read32(block->bytes + 60), offset = Read32(block->bytes + 64);
  // The description lies within the header record.
  if (length == 0 || offset + 2 * length > headerSize) return 0;
  if (buffer == nullptr) return static_cast<UINT>(length);
  // No terminator is added, so a cut description ends without one.
  const UINT copied = count < length ? count : static_cast<UINT>(length);
  for (UINT i = 0; i < copied; ++i) {
    const uint16_t c = Read16(block->bytes + offset + 2 * i);
    buffer[i] = c < 0x80 ? static_cast<char>(c) : '?';
  }
  return copied;
}

BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC procedure, LPARAM data) {
  const MetaFileBlock* block = Block(metafile, HK_METAFILE);
  if (block == nullptr || procedure == nullptr) return FALSE;
  HANDLETABLE table = {};
  const uint64_t end = block->size;
  // The header size is in words, so the walk starts at byte 18, behind the header, which is not
  // handed over.
  uint64_t at = 2u * Read16(block->bytes + 2);
  while (at < end) {
    if (end - at < 6) return FALSE;
    const uint64_t bytes = 2ull * Read32(block->bytes + at);
    // Six bytes hold the size and the function, the smallest record being 3 words. The minimum
    // also keeps the walk moving, as a size of 0 would repeat the same record for ever.
    if (bytes < 6 || bytes > end - at) return FALSE;
    auto* record = reinterpret_cast<METARECORD*>(block->bytes + at);
    // Size and function are read before the call because the procedure gets a writable record
    // inside the block. It must not delete the metafile, since the walk goes on reading these
    // bytes.
    const uint16_t function = Read16(block->bytes + at + 4);
    if (!procedure(dc, &table, record, 0, data)) return FALSE;
    if (function == 0) return TRUE;
    at += bytes;
  }
  // A block that ends exactly on a record boundary counts as complete even without an end record.
  return TRUE;
}

BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE metafile, ENHMFENUMPROC procedure, LPVOID data,
                     const RECT*) {
  const MetaFileBlock* block = Block(metafile, HK_ENHMETAFILE);
  if (block == nullptr || procedure == nullptr) return FALSE;
  HANDLETABLE table = {};
  const uint64_t end = block->size;
  // The enhanced header is itself a record, so this walk begins at 0 and hands it over first.
  // Sizes here are in bytes, with 8 for type and size as the minimum. The rectangle is ignored.
  uint64_t at = 0;
  while (at < end) {
    if (end - at < 8) return FALSE;
    const uint32_t type = Read32(block->bytes + at);
    const uint64_t bytes = Read32(block->bytes + at + 4);
    if (bytes < 8 || bytes > end - at) return FALSE;
    auto* record = reinterpret_cast<const ENHMETARECORD*>(block->bytes + at);
    if (!procedure(dc, &table, record, 0, reinterpret_cast<LPARAM>(data))) return FALSE;
    if (type == EMR_EOF) return TRUE;
    at += bytes;
  }
  return TRUE;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer) {
  return GetBits(metafile, HK_METAFILE, size, buffer);
}
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer) {
  return GetBits(metafile, HK_ENHMETAFILE, size, buffer);
}
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
  return SetBits(HK_METAFILE, size, data, IsWindowsMetaFile);
}
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  return SetBits(HK_ENHMETAFILE, size, data, IsEnhancedMetaFile);
}
HMETAFILE CopyMetaFileA(HMETAFILE metafile, LPCSTR path) { return Copy(metafile, HK_METAFILE, path); }
HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR path) {
  return Copy(metafile, HK_ENHMETAFILE, path);
}

// This and the next three functions ignore their arguments and leave any output buffer untouched.
HENHMETAFILE SetWinMetaFileBits(UINT, const BYTE*, HDC, const METAFILEPICT*) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}
UINT GetWinMetaFileBits(HENHMETAFILE, UINT, LPBYTE, INT, HDC) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}
HDC CreateMetaFileA(LPCSTR) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}
HDC CreateEnhMetaFileA(HDC, LPCSTR, const RECT*, LPCSTR) {
  SetLastError(ERROR_NOT_SUPPORTED);
  return 0;
}

// Each call replaces both players; passing null removes one, and playing that kind then answers
// FALSE.
void MetaFileSetPlayers(MetaFilePlayer windowsPlayer, MetaFilePlayer enhancedPlayer) {
  g_windowsPlayer = windowsPlayer;
  g_enhancedPlayer = enhancedPlayer;
}

BOOL PlayMetaFile(HDC dc, HMETAFILE metafile) {
  const MetaFileBlock* block = Block(metafile, HK_METAFILE);
  if (block == nullptr || g_windowsPlayer == nullptr) return FALSE;
  // The player works on the block's own bytes, not a copy, so the metafile must not be deleted
  // before it returns. A Windows metafile has no target rectangle, hence the null.
  return g_windowsPlayer(dc, block->bytes, block->size, nullptr);
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  const MetaFileBlock* block = Block(metafile, HK_ENHMETAFILE);
  if (block == nullptr || g_enhancedPlayer == nullptr) return FALSE;
  return g_enhancedPlayer(dc, block->bytes, block->size, rect);
}
