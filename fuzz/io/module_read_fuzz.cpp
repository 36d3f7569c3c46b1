// Reads any bytes as a file of one format (FUZZ_FORMAT_ID) through the filter layer and the
// shipped module: the file is begun as that format without a test, and each of its first pages
// is imported, and for a module that can deliver the page tile by tile, a tile. Memory is reported small, so that the module refuses large images by their size
// before allocating them. For formats whose chunks carry a CRC (FUZZ_CHUNK_CRCS: 1 for the
// native container's little-endian chunks, 2 for PNG's big-endian ones) every whole chunk's CRC
// is set to match first, so that the fuzzer reaches what lies behind the check.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#ifdef FUZZ_CHUNK_CRCS
#include <zlib.h>
#endif

#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "platform/base/bytes.h"
#include "platform/kernel/memory.h"
#include "raster/image.h"
#include "tests/io/io_fixture.h"

namespace {

constexpr int32_t PAGES_READ = 4;

#ifdef FUZZ_CHUNK_CRCS
uint32_t Get32(const std::string& f, size_t at) {
  const auto* b = reinterpret_cast<const uint8_t*>(f.data() + at);
  if (FUZZ_CHUNK_CRCS == 1) return LeGetU32(b);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

void Put32(std::string* f, size_t at, uint32_t v) {
  auto* b = reinterpret_cast<uint8_t*>(f->data() + at);
  if (FUZZ_CHUNK_CRCS == 1) return LePutU32(b, v);
  for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (24 - 8 * i));
}

// Chunks follow an 8-byte signature: the native container's hold tag, length, data, CRC;
// PNG's length, tag, data, CRC. The CRC covers the tag and the data.
void MendCrcs(std::string* f) {
  for (size_t at = 8; f->size() - at >= 12;) {
    const size_t tag = FUZZ_CHUNK_CRCS == 1 ? at : at + 4;
    const uint32_t length = Get32(*f, FUZZ_CHUNK_CRCS == 1 ? at + 4 : at);
    if (length > f->size() - at - 12) break;
    const auto* bytes = reinterpret_cast<const Bytef*>(f->data());
    const uLong crc = crc32(crc32(0L, bytes + tag, 4), bytes + at + 8, length);
    Put32(f, at + 8 + length, uint32_t(crc));
    at += 12 + size_t(length);
  }
}
#endif

int SilentBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

// Starts the layer over the shipped filter list.
bool StartShipped() {
  std::ifstream in(std::string(LIMNER_SHARE_DIR) + "/filters.lst");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return !lines.empty() && IoRestartLayer(lines) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ReportSetMessageBox(SilentBox);
  if (!IoFixtureStart() || !IoStartTileCache() || !StartShipped()) std::abort();
  std::atexit(IoFixtureStop);
  static MEMORYSTATUS small{};
  small.dwTotalPhys = small.dwAvailPhys = SIZE_T{64} << 20;
  MemStatusSetHook(&small);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
#ifdef FUZZ_CHUNK_CRCS
  if (bytes.size() >= 8) MendCrcs(&bytes);
#endif
  std::string path = IoWriteFile("input", bytes);
  FilterRequest r = IoRequest();
  r.fileName = path.data();
  r.formatId = FUZZ_FORMAT_ID;
  if (FltBeginWithFormat(&r)) {
    const int32_t pages = std::min(r.pageCount, PAGES_READ);
    for (int32_t page = 1; page <= pages; ++page) {
      r.page = page;
      FltImport(&r);
      ImgFree(r.resultImage);
      r.resultImage = nullptr;
      MemFree(r.extraBlock);
      r.extraBlock = nullptr;
    }
    // A page the module can deliver tile by tile: its first tile, and one past its last.
    if (r.tiled && r.tileWidth > 0 && r.tileHeight > 0) {
      r.page = 1;
      r.flags2 |= FRQ2_TILE_CACHE | FRQ2_TILE_PIECE;
      for (int32_t x : {0, r.width}) {
        r.tileX = x;
        r.tileY = 0;
        FltImport(&r);
      }
    }
  }
  FltEnd(&r);
  IoFreeRequest(&r);
  return 0;
}
