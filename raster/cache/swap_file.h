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

// A page of pixels coded for the swap store: the coding kind (TILE_CODE_SOLID for a page of one
// colour, which needs no swap page), the predictor mode, and the coded length that follows the
// header room in the work buffer (-1: the page goes raw).
struct TileSwapCode {
  int kind;
  int16_t mode;
  int32_t coded;
};

// Codes `pageBytes` bytes of pixels (rows of `rowBytes`; predicted in place and restored before
// it returns) into `work` (`workBytes`, 1.5 pages) with `codec`, as every swap page is coded.
TileSwapCode TileSwapCodePage(TileCodecState* codec, uint8_t* work, int32_t workBytes,
                              uint8_t* pixels, int32_t rowBytes, int32_t type, int32_t pageBytes);

// Where a page lies in its file, taken under the store's lock, so that the page can be read
// back without it.
struct TileSwapPlace {
  HANDLE file;
  int64_t offset;
  int32_t pool;
  int32_t size;
};

// One swap file: its handle and full path.
struct TileSwapFile {
  HANDLE file;
  char path[MAX_PATH];
};

// The bytes free to the program for swap files in the two folders (either may be empty for
// none): a file system that holds both is counted once, and a folder that cannot be asked adds
// nothing.
int64_t TileSwapFreeBytes(const char* folder1, const char* folder2);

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
  int ReleaseTail(int pool, TilePage* last) override;

  // A new empty file, uniquely named, in the first folder whose disk has more than
  // max(page size, 2,000,000) bytes free: 1, or 0 when neither has room.
  int NewFileName(char* name);

  // Writes a page of pixels, reusing `page` when it lies in the right pool: the page written,
  // or null on a file error (the page given or taken is then given back). A page found to be
  // one colour sets `*solid` and returns `page` unchanged with nothing written. The pixels are
  // left as they were. Coded when the store codes.
  TilePage* WritePage(TilePage* page, uint8_t* pixels, int32_t rowBytes, int32_t type, int* solid);
  // Writes the page that TileSwapCodePage made of `pixels` into `work` (the pixels themselves
  // when it goes raw), as WritePage does.
  TilePage* StorePage(TilePage* page, const uint8_t* pixels, const TileSwapCode& code,
                      uint8_t* work);
  // StorePage in two steps, for a writer that leaves the store's lock between them: a new page
  // for the code, pinned so that compaction leaves it where it is (null when none can be had),
  // and the write of the coded page into it, which changes nothing else of the store and may
  // run on another thread while the store goes on. The caller frees the page when the write
  // fails, or unpins it.
  // The write takes the page's place, found by PlaceOf under the lock with the reservation: the
  // store's list of files may grow meanwhile.
  TilePage* ReservePage(const TileSwapCode& code);
  bool WriteReserved(const TileSwapPlace& place, const uint8_t* pixels, const TileSwapCode& code,
                     uint8_t* work) const;
  // Reads a page back into one page of `destination`: 1, or 0 on a file or decoding error.
  int ReadPage(const TilePage* page, uint8_t* destination, int32_t rowBytes, int32_t type);
  // The same in two steps, for a reader that leaves the store's lock between them: where the
  // page lies, and the read from there with the reader's own work buffer (1.5 pages) and codec
  // state, which changes nothing of the store. The page must stay where it is meanwhile
  // (pinned) for the read to give its pixels.
  TileSwapPlace PlaceOf(const TilePage* page) const;
  int ReadPlaced(const TileSwapPlace& place, uint8_t* destination, int32_t rowBytes, int32_t type,
                 uint8_t* work, TileCodecState* codec) const;
  // The page's stored bytes in the encoded tile form, with the header for coded pools.
  int EncodePage(const TilePage* page, uint8_t* out, int32_t* outLength);

  TileCodecState* codec() const { return codec_; }
  // A buffer of 1.5 pages for whoever holds the cache's lock.
  uint8_t* work() const { return work_; }
  int32_t workBytes() const { return workBytes_; }
  int compress() const { return compress_; }

 private:
  bool HasRoom(const char* folder) const;
  bool ReadAt(const TilePage* page, uint8_t* buffer, int32_t bytes) const;
  bool ReadAt(const TileSwapPlace& place, uint8_t* buffer, int32_t bytes) const;
  bool WriteAt(const TileSwapPlace& place, const uint8_t* buffer, int32_t bytes) const;
  // Stored bytes of a page: its size, with the header for pools 1..8.
  int32_t StoredBytes(const TilePage* page) const;

  TileCodecState* codec_ = nullptr;
  int compress_;
  uint8_t* work_ = nullptr;
  int32_t workBytes_;
  std::string folder1_;
  std::string folder2_;
};
