/*
 * Builds the inputs of the metafile tests and reads their results back as plain strings. Memory
 * files are filled, rewound and handed to a test, which closes them through CloseMemory. Reading
 * back relies on the position: whatever lies before it counts as written, so a writer must leave
 * it at the end of its output. The bitmap makers work from a seed, so a failing picture comes out
 * the same on the next run.
 */
#include "metafile_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "io/metafile/bmc_convert.h"
#include "io/metafile/mem_file.h"
#include "platform/base/bytes.h"

std::string ScratchPath(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  // The process id keeps test processes running side by side apart; within one process the same
  // name gives the same path.
  return std::string(dir && *dir ? dir : "/tmp/") + "metafile-" + std::to_string(getpid()) + "-" +
         name;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

HMMIO MemoryWith(const std::string& bytes) {
  HMMIO file = MemFileCreate(bytes.size(), 0, 0);
  mmioWrite(file, bytes.data(), LONG(bytes.size()));
  // Writing leaves the position at the end, so it is rewound for the reader.
  mmioSeek(file, 0, SEEK_SET);
  return file;
}

HMMIO EmptyMemory() { return MemFileCreate(8192, GMEM_ZEROINIT, 8192); }

std::string Written(HMMIO file) {
  const LONG end = mmioSeek(file, 0, SEEK_CUR);
  // A failed seek answers -1 and gives an empty string. Reading the bytes back leaves the position
  // where it was.
  std::string bytes(size_t(end > 0 ? end : 0), '\0');
  mmioSeek(file, 0, SEEK_SET);
  if (end > 0) mmioRead(file, bytes.data(), end);
  return bytes;
}

// Closing hands back the memory block, which is then the caller's to free.
void CloseMemory(HMMIO file) { GlobalFree(MemFileClose(file)); }

std::string PixmapAsDib(const std::string& pm) {
  HMMIO src = MemoryWith(pm);
  HMMIO dst = EmptyMemory();
  const BmcEnd source{BMC_MARK_PM, src, int32_t(pm.size())};
  BmcEnd dest{BMC_MARK_BM, dst, 0};
  const int result = BmcConvert(&source, &dest, BMC_SOURCE_HEADER);
  std::string dib = result == 0 ? Written(dst) : "";
  CloseMemory(src);
  CloseMemory(dst);
  return dib;
}

std::string BmFile(int32_t width, int32_t height, int bits, const std::string& table,
                   const std::string& rows, uint32_t sizeImage, int32_t ppm, uint32_t used) {
  // The 14-byte file header and 40-byte info header make 54 bytes, zero wherever no field is set
  // below. The rows start behind the table: 16 entries of 4 bytes put them at 118.
  uint8_t h[54] = {'B', 'M'};
  LePutU32(h + 2, uint32_t(54 + table.size() + rows.size()));
  LePutU32(h + 10, uint32_t(54 + table.size()));
  LePutU32(h + 14, 40);
  LePutU32(h + 18, uint32_t(width));
  LePutU32(h + 22, uint32_t(height));
  LePutU16(h + 26, 1);
  LePutU16(h + 28, uint32_t(bits));
  LePutU32(h + 34, sizeImage);
  LePutU32(h + 38, uint32_t(ppm));
  LePutU32(h + 42, uint32_t(ppm));
  LePutU32(h + 46, used);
  return std::string(reinterpret_cast<char*>(h), 54) + table + rows;
}

std::string RandomRows(int32_t width, int32_t height, int bits, uint32_t seed) {
  std::mt19937 random(seed);
  // Rows are padded to 4 bytes: 5 pixels of 4 bits are 20 bits, so 3 bytes are used in a row of 4,
  // and the low 4 bits of the third are cleared below.
  const size_t used = (size_t(width) * bits + 7) / 8, row = (used + 3) / 4 * 4;
  std::string rows(row * size_t(height), '\0');
  for (int32_t y = 0; y < height; ++y)
    for (size_t x = 0; x < used; ++x) rows[size_t(y) * row + x] = char(random());
  // Bits past the last pixel of a row stay zero too.
  const int spare = int(used * 8 - size_t(width) * bits);
  for (int32_t y = 0; spare && y < height; ++y)
    rows[size_t(y) * row + used - 1] = char(uint8_t(rows[size_t(y) * row + used - 1]) >> spare << spare);
  return rows;
}

std::string RandomTable(int entries, uint32_t seed) {
  std::mt19937 random(seed);
  std::string table(size_t(entries) * 4, '\0');
  // Only three bytes of an entry are random; the fourth, reserved in a colour table, stays zero.
  for (int i = 0; i < entries; ++i)
    for (int k = 0; k < 3; ++k) table[size_t(i) * 4 + k] = char(random());
  return table;
}
