/*
 * Keeps tile pages in temporary files, one file to a block, either raw in pool 0 or coded behind a
 * small header in the smallest pool that holds them. WritePage codes the pixels, and StorePage
 * picks the pool, finds a page and writes it; ReadPage reverses this. A page can also be reserved
 * first and then written or read by its TileSwapPlace, with buffers the caller supplies. Open must
 * succeed before pages are moved, coded or read through the store's own work buffer and codec,
 * which those calls share.
 */
#include "raster/cache/swap_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/base/handles.h"
#include "platform/kernel/files.h"
#include "raster/cache/tile_codec.h"
#include "raster/cache/tile_entry.h"
#include "raster/cache/tile_form.h"

namespace {

constexpr int64_t kLeastFolderRoom = 2000000;
constexpr char kSwapPrefix[] = "lsw";

OVERLAPPED At(int64_t offset) {
  OVERLAPPED ov = {};
  // The offset is split into two halves: 4295032832 becomes OffsetHigh 1 and Offset 65536.
  ov.Offset = static_cast<DWORD>(offset);
  ov.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return ov;
}

// Free bytes of the disk holding `path`; false when they cannot be read.
bool FreeBytes(const char* path, int64_t* bytes) {
  ULARGE_INTEGER free = {};
  if (!GetDiskFreeSpaceExA(path, &free, nullptr, nullptr)) return false;
  *bytes = static_cast<int64_t>(std::min<uint64_t>(free.QuadPart, INT64_MAX));
  return true;
}

// Whether two folders lie on one file system: the same name, or the same device.
bool OneFileSystem(const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return true;
  // If either folder cannot be examined they count as different, and TileSwapFreeBytes then adds
  // both.
  struct stat first, second;
  return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev;
}

TileSwapFile* FileOf(void* block) { return static_cast<TileSwapFile*>(block); }

}  // namespace

int64_t TileSwapFreeBytes(const char* folder1, const char* folder2) {
  int64_t total = 0, free;
  if (folder1[0] && FreeBytes(folder1, &free)) total = free;
  if (folder2[0] && !OneFileSystem(folder1, folder2) && FreeBytes(folder2, &free))
    total = free > INT64_MAX - total ? INT64_MAX : total + free;
  return total;
}

CTileSwapStore::CTileSwapStore(int32_t pageBytes, int compress, const char* folder1,
                               const char* folder2)
    : CTilePageStore(pageBytes),
      compress_(compress),
      workBytes_(static_cast<int32_t>(int64_t{pageBytes} * 15 / 10)),
      folder1_(folder1 ? folder1 : ""),
      folder2_(folder2 ? folder2 : "") {}

CTileSwapStore::~CTileSwapStore() {
  Close();
  TileCodecFree(codec_);
  MemFree(work_);
}

// Creates just what is still missing, so a call after a failure tries again without losing what
// was made.
int CTileSwapStore::Open() {
  if (!work_) work_ = static_cast<uint8_t*>(MemCalloc(1, static_cast<size_t>(workBytes_)));
  if (!codec_) codec_ = TileCodecCreate();
  return work_ && codec_ ? 1 : 0;
}

// Unreadable free space counts as no room here, and so does an empty folder name.
bool CTileSwapStore::HasRoom(const char* folder) const {
  int64_t free;
  return folder[0] && FreeBytes(folder, &free) &&
         free > std::max<int64_t>(pools_[0].pageSize, kLeastFolderRoom);
}

int CTileSwapStore::NewFileName(char* name) {
  for (const std::string* folder : {&folder1_, &folder2_}) {
    // GetTempFileNameA with 0 also creates the file, so a caller that gives up on the name has to
    // delete it. The second folder is tried when the first is short of room or yields no name.
    if (HasRoom(folder->c_str()) && GetTempFileNameA(folder->c_str(), kSwapPrefix, 0, name)) {
      return 1;
    }
  }
  return 0;
}

void CTileSwapStore::ReleaseBlock(void* block) {
  TileSwapFile* swap = FileOf(block);
  // The file was opened without sharing, so it has to be closed before it can be deleted.
  CloseHandle(swap->file);
  DeleteFileA(swap->path);
  MemFree(swap);
}

int CTileSwapStore::AddBlock(int pool) {
  auto* swap = static_cast<TileSwapFile*>(MemCalloc(1, sizeof(TileSwapFile)));
  if (!swap) return 0;
  if (!NewFileName(swap->path)) {
    MemFree(swap);
    return 0;
  }
  // CREATE_ALWAYS is needed because the file already exists from the moment it was named.
  swap->file = CreateFileA(swap->path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY, 0);
  if (swap->file == INVALID_HANDLE_VALUE) {
    DeleteFileA(swap->path);
    MemFree(swap);
    return 0;
  }
  pools_[pool].blocks.push_back(swap);
  return CTilePageStore::AddBlock(pool);
}

// The pool must already have a file, which AllocPage checks; a 0 from here makes it call AddBlock.
int CTileSwapStore::CarvePage(TilePage* page) {
  // A disk short of room for two more pages sends the page to a new file, in a folder with room;
  // a disk whose free space cannot be read does not.
  const TileSwapFile* last = FileOf(pools_[page->pool].blocks.back());
  int64_t free;
  if (FreeBytes(last->path, &free) && free < 2 * int64_t{pools_[0].pageSize}) return 0;
  return CTilePageStore::CarvePage(page);
}

int32_t CTileSwapStore::StoredBytes(const TilePage* page) const {
  // Raw pages carry no header; in the other pools `size` is the coded length alone.
  return page->pool == 0 ? page->size : page->size + TILE_CODE_HEADER_BYTES;
}

bool CTileSwapStore::ReadAt(const TilePage* page, uint8_t* buffer, int32_t bytes) const {
  return ReadAt(PlaceOf(page), buffer, bytes);
}

bool CTileSwapStore::ReadAt(const TileSwapPlace& place, uint8_t* buffer, int32_t bytes) const {
  OVERLAPPED ov = At(place.offset);
  DWORD done = 0;
  // A short transfer counts as a failure, so a page cut off by the end of the file is not taken as
  // read.
  return ReadFile(place.file, buffer, static_cast<DWORD>(bytes), &done, &ov) &&
         done == static_cast<DWORD>(bytes);
}

bool CTileSwapStore::WriteAt(const TileSwapPlace& place, const uint8_t* buffer,
                             int32_t bytes) const {
  OVERLAPPED ov = At(place.offset);
  DWORD done = 0;
  return WriteFile(place.file, buffer, static_cast<DWORD>(bytes), &done, &ov) &&
         done == static_cast<DWORD>(bytes);
}

int CTileSwapStore::MovePage(TilePage* destination, TilePage* source) {
  const int32_t bytes = StoredBytes(source);
  // The bytes are copied before any record changes, so a failed read or write leaves the source
  // page and its owner as they were. Both pages must be of one pool, or the bytes might not fit.
  if (!ReadAt(source, work_, bytes) || !WriteAt(PlaceOf(destination), work_, bytes)) return 0;
  // This has to come before the base call, which clears the source's owner.
  if (source->owner) source->owner->swapPage = destination;
  return CTilePageStore::MovePage(destination, source);
}

int CTileSwapStore::ReleaseTail(int poolIndex, TilePage* last) {
  TilePagePool& pool = pools_[poolIndex];
  const size_t keep = last ? static_cast<size_t>(last->block) + 1 : 0;
  for (size_t b = keep; b < pool.blocks.size(); ++b) ReleaseBlock(pool.blocks[b]);
  pool.blocks.resize(keep);
  if (!last) {
    pool.fillOffset = 0;
    return 1;
  }
  // The next carve continues right behind the kept page. With pages of 65536 and the last at
  // 131072, the file is cut to 196608 and the next page starts there.
  pool.fillOffset = last->offset;
  LARGE_INTEGER end;
  end.QuadPart = last->offset + pool.pageSize;
  HANDLE file = FileOf(pool.blocks.back())->file;
  // A failed cut is ignored: the file merely stays longer, and later pages overwrite that part.
  if (SetFilePointerEx(file, end, nullptr, FILE_BEGIN)) SetEndOfFile(file);
  return 1;
}

TileSwapCode TileSwapCodePage(TileCodecState* codec, uint8_t* work, int32_t workBytes,
                              uint8_t* pixels, int32_t rowBytes, int32_t type, int32_t pageBytes) {
  TileSwapCode code = {TILE_CODE_STORED, TILE_PREDICT_COMBINED, -1};
  code.kind = TileCompress(pixels, rowBytes, type, pageBytes, &code.mode);
  if (code.kind != TILE_CODE_SOLID && code.kind != TILE_CODE_STORED) {
    code.coded = TileEncodeKind(codec, work + TILE_CODE_HEADER_BYTES,
                                workBytes - TILE_CODE_HEADER_BYTES, pixels, pageBytes, code.kind);
  }
  // ReadPlaced makes the same call to turn decoded bytes back into pixels. It must follow the
  // encoding, which reads the bytes as TileCompress left them, and precede StorePage, which may
  // write the pixels raw.
  TilePredict(pixels, rowBytes, type, pageBytes, code.mode);
  return code;
}

TilePage* CTileSwapStore::WritePage(TilePage* page, uint8_t* pixels, int32_t rowBytes,
                                    int32_t type, int* solid) {
  *solid = 0;
  // Code the page when that is asked for; a page of one colour needs no page at all.
  TileSwapCode code = {TILE_CODE_STORED, TILE_PREDICT_NONE, -1};
  if (compress_) {
    code = TileSwapCodePage(codec_, work_, workBytes_, pixels, rowBytes, type, pools_[0].pageSize);
    if (code.kind == TILE_CODE_SOLID) {
      *solid = 1;
      // The page comes back as it was passed, possibly null, so the caller must look at `solid`
      // before taking null for a failure.
      return page;
    }
  }
  return StorePage(page, pixels, code, work_);
}

namespace {

// The smallest pool whose pages hold the coded bytes with their header; 0 for raw pages.
int PoolFor(const TilePagePool* pools, const TileSwapCode& code) {
  if (code.coded >= 0) {
    for (int p = TILE_POOLS - 1; p >= 1; --p) {
      // The smallest pages are tried first and must be strictly larger. With 65536-byte pages,
      // 3000 bytes including the header skip pool 8 (2621) and go to pool 7 (4096); exactly 4096
      // goes to pool 6.
      if (pools[p].pageSize > code.coded + TILE_CODE_HEADER_BYTES) return p;
    }
  }
  return 0;
}

}  // namespace

bool CTileSwapStore::WriteReserved(const TileSwapPlace& place, const uint8_t* pixels,
                                   const TileSwapCode& code, uint8_t* work) const {
  if (place.pool == 0) return WriteAt(place, pixels, pools_[0].pageSize);
  // Fills the gap TileSwapCodePage left in front of the code, so header and code go out in one
  // write.
  TileFormHeader(work, code.kind, code.mode);
  return WriteAt(place, work, code.coded + TILE_CODE_HEADER_BYTES);
}

TilePage* CTileSwapStore::ReservePage(const TileSwapCode& code) {
  const int pool = PoolFor(pools_, code);
  TilePage* page = AllocPage(pool);
  if (!page) return nullptr;
  page->size = pool == 0 ? pools_[0].pageSize : code.coded;
  // The pin keeps Compact from moving the page before its data is written; it is still set on
  // return.
  page->flags |= PAGE_PINNED;
  return page;
}

// A null answer also means the page passed in is no longer the caller's: it was freed for lying in
// another pool or because its write failed.
TilePage* CTileSwapStore::StorePage(TilePage* page, const uint8_t* pixels,
                                    const TileSwapCode& code, uint8_t* work) {
  const int pool = PoolFor(pools_, code);
  if (page && page->pool != pool) {
    FreePage(page);
    page = nullptr;
  }
  bool carved = false;
  if (!page && !(page = AllocPage(pool, &carved))) return nullptr;
  page->size = pool == 0 ? pools_[0].pageSize : code.coded;
  if (!WriteReserved(PlaceOf(page), pixels, code, work)) {
    if (carved) {
      // Nothing else was carved since AllocPage, so the pool's last page is this one, and its
      // unwritten place does not enter the free set.
      UncarvePage(pool);
    } else {
      FreePage(page);
    }
    return nullptr;
  }
  return page;
}

int CTileSwapStore::ReadPage(const TilePage* page, uint8_t* destination, int32_t rowBytes,
                             int32_t type) {
  return ReadPlaced(PlaceOf(page), destination, rowBytes, type, work_, codec_);
}

TileSwapPlace CTileSwapStore::PlaceOf(const TilePage* page) const {
  // This is a snapshot: it does not follow a later move of the page, and its handle is good until
  // ReleaseBlock closes the file.
  return {FileOf(pools_[page->pool].blocks[page->block])->file, page->offset, page->pool,
          page->size};
}

int CTileSwapStore::ReadPlaced(const TileSwapPlace& place, uint8_t* destination, int32_t rowBytes,
                               int32_t type, uint8_t* work, TileCodecState* codec) const {
  const int32_t pageBytes = pools_[0].pageSize;
  if (place.pool == 0) return ReadAt(place, destination, pageBytes) ? 1 : 0;
  // The length is checked before reading, since `work` is taken to hold workBytes_ bytes, header
  // included.
  if (place.size > workBytes_ - TILE_CODE_HEADER_BYTES ||
      !ReadAt(place, work, place.size + TILE_CODE_HEADER_BYTES)) {
    return 0;
  }
  const int16_t mode = TileFormMode(work);
  if (TileDecode(codec, destination, work + TILE_CODE_HEADER_BYTES, place.size, pageBytes, type,
                 rowBytes, TileFormKind(work)) == 0) {
    return 0;
  }
  return TilePredict(destination, rowBytes, type, pageBytes, mode);
}

// Copies the page as it lies in the file, without coding or decoding; `out` must have room for
// StoredBytes, and the length is set on success alone.
int CTileSwapStore::EncodePage(const TilePage* page, uint8_t* out, int32_t* outLength) {
  const int32_t bytes = StoredBytes(page);
  if (!ReadAt(page, out, bytes)) return 0;
  *outLength = bytes;
  return 1;
}
