// The swap store: pages of tiles that had to leave memory, in swap files of the first of two
// swap folders whose disk has room. Each page is coded with the tile codec and kept in the
// smallest of the nine page sizes that holds it with its 4-byte header; pages that do not code
// small enough go raw into full pages. A swap file has no header and lives only as long as its
// block: it is closed and deleted when the block is given back, and every one when the store
// closes. Used by the tile cache under its lock.
#pragma once
#include <cstdint>
#include <string>

#include "platform/base/types.h"
#include "raster/cache/page_store.h"

struct TileCodecState;

// One swap file: its handle and full path.
struct TileSwapFile {
  HANDLE file;
  char path[MAX_PATH];
};

class CTileSwapStore : public CTilePageStore {
 public:
  // `folder2` may be null or empty for none.
  CTileSwapStore(int32_t pageBytes, int compress, const char* folder1, const char* folder2);
  ~CTileSwapStore() override;

  // Makes the work buffer (1.5 pages) and the codec state.
  int Open() override;
  void ReleaseBlock(void* block) override;
  int AddBlock(int pool) override;
  int CarvePage(TilePage* page) override;
  int MovePage(TilePage* destination, TilePage* source) override;
  int ReleaseTail(TilePage* last) override;

  // A new empty file, uniquely named, in the first folder whose disk has more than
  // max(page size, 2,000,000) bytes free: 1, or 0 when neither has room.
  int NewFileName(char* name);

  // Writes a page of pixels, reusing `page` when it lies in the right pool: the page written,
  // or null on a file error (the page given or taken is then given back). A page found to be
  // one colour sets `*solid` and returns `page` unchanged with nothing written. The pixels are
  // left as they were.
  TilePage* WritePage(TilePage* page, uint8_t* pixels, int32_t rowBytes, int32_t type, int* solid);
  // Reads a page back into one page of `destination`: 1, or 0 on a file or decoding error.
  int ReadPage(const TilePage* page, uint8_t* destination, int32_t rowBytes, int32_t type);
  // The page's stored bytes in the encoded tile form, with the header for coded pools.
  int EncodePage(const TilePage* page, uint8_t* out, int32_t* outLength);

  TileCodecState* codec() const { return codec_; }
  // A buffer of 1.5 pages for whoever holds the cache's lock.
  uint8_t* work() const { return work_; }
  int compress() const { return compress_; }

 private:
  bool HasRoom(const char* folder) const;
  bool ReadAt(const TilePage* page, uint8_t* buffer, int32_t bytes) const;
  bool WriteAt(const TilePage* page, const uint8_t* buffer, int32_t bytes) const;
  // Stored bytes of a page: its size, with the header for pools 1..8.
  int32_t StoredBytes(const TilePage* page) const;

  TileCodecState* codec_ = nullptr;
  int compress_;
  uint8_t* work_ = nullptr;
  int32_t workBytes_;
  std::string folder1_;
  std::string folder2_;
};
