// Recognises any bytes as a bitmap container and converts them from each kind to each kind,
// with the flags of the second byte.
#include <cstdint>
#include <cstring>

#include "io/metafile/bmc_convert.h"
#include "io/metafile/mem_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 1 << 18) return 0;
  const uint32_t flags = data[0] & (BMC_NO_HEADER | BMC_SOURCE_HEADER | BMC_ROWS_ALIGN_2);
  HMMIO source = MemFileCreate(size - 1, 0, 0);
  if (!source) return 0;
  mmioWrite(source, reinterpret_cast<const char*>(data + 1), LONG(size - 1));
  mmioSeek(source, 0, SEEK_SET);
  int32_t dataSize = 0;
  BmcDetect(source, &dataSize);
  const uint16_t marks[] = {BMC_MARK_BM, BMC_MARK_RI, BMC_MARK_PM};
  for (uint16_t from : marks)
    for (uint16_t to : marks) {
      HMMIO dest = MemFileCreate(8192, 0, 8192);
      if (!dest) continue;
      mmioSeek(source, 0, SEEK_SET);
      const BmcEnd src{from, source, int32_t(size - 1)};
      BmcEnd dst{to, dest, 0};
      BmcConvert(&src, &dst, flags);
      GlobalFree(MemFileClose(dest));
    }
  GlobalFree(MemFileClose(source));
  return 0;
}
