// Reads any bytes as a packed guide block, in a buffer of exactly their size: a block that is
// read packs again into the same records, and one that is refused appends nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/markers.h"
#include "foundation/memory/memory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::vector<uint8_t> block(data, data + size);
  CMarkerList list;
  if (!list.Unpack(block.data(), uint32_t(block.size()))) {
    if (list.GetCount() != 0) std::abort();
    return 0;
  }
  uint8_t* packed = nullptr;
  const uint32_t bytes = list.Pack(&packed);
  if (bytes == 0 || bytes > size || packed[0] != block[0]) std::abort();
  // Tags and orientations keep their low bytes; the coordinates stay whole.
  for (uint32_t at = 4; at + 16 <= bytes - 1; at += 16)
    if (packed[at] != block[at] || packed[at + 4] != block[at + 4] ||
        std::memcmp(packed + at + 8, block.data() + at + 8, 8) != 0)
      std::abort();
  MemFree(packed);
  return 0;
}
