// Reading the Lab spot catalogue's file into its block (the layouts of color/spot_lab.h): every
// record and name length is checked against the file and the block, and a file that ends early
// or does not fit is refused whole.
#include <cstring>

#include "color/spot_lab.h"
#include "platform/base/bytes.h"

namespace {

bool ReadBytes(FILE* stream, void* out, size_t n) { return std::fread(out, 1, n, stream) == n; }

}  // namespace

size_t ClrSpotLabReadStream(FILE* stream, MemBlock* block, int* count) {
  *count = 0;
  uint8_t header[4];
  if (!ReadBytes(stream, header, sizeof header)) return 0;
  if (LeGetU16(header) != CLR_SPOT_LAB_MAGIC || LeGetU16(header + 2) != CLR_SPOT_LAB_ENTRIES) {
    return 0;
  }
  const size_t capacity = MemBlockSize(block);
  if (capacity < CLR_SPOT_LAB_FIRST_ENTRY) return 0;
  auto* data = static_cast<uint8_t*>(MemBlockLock(block));
  std::memset(data, 0, CLR_SPOT_LAB_FIRST_ENTRY);

  size_t next = CLR_SPOT_LAB_FIRST_ENTRY;
  for (int i = 0; i < CLR_SPOT_LAB_ENTRIES; ++i) {
    uint8_t record[CLR_SPOT_LAB_RECORD_BYTES + 1];
    uint8_t name[256];
    if (!ReadBytes(stream, record, sizeof record) || !ReadBytes(stream, name, record[40])) {
      MemBlockUnlock(block);
      return 0;
    }
    const size_t nameLength = record[40];
    // The block has room for names of about 32 characters on average; a file whose entries do
    // not fit is refused whole.
    if (next + CLR_SPOT_LAB_ENTRY_NAME + nameLength + 1 > capacity) {
      MemBlockUnlock(block);
      return 0;
    }
    uint8_t* entry = data + next;
    const auto number = static_cast<int16_t>(LeGetU32(record));
    LePutU16(entry, static_cast<uint16_t>(number));
    LePutU16(entry + 2, CLR_SIX_INK);
    LePutU16(entry + 4, CLR_KIND_PLAIN);
    for (int k = 0; k < 9; ++k) entry[CLR_SPOT_LAB_ENTRY_INKS + k] = record[4 + 4 * k];
    std::memcpy(entry + CLR_SPOT_LAB_ENTRY_NAME, name, nameLength);
    entry[CLR_SPOT_LAB_ENTRY_NAME + nameLength] = 0;

    LePutU32(data + CLR_SPOT_LAB_ORDER_TABLE + 4 * i, static_cast<uint32_t>(next));
    if (number >= 0 && number <= CLR_SPOT_LAB_LAST_NUMBER) {
      LePutU32(data + CLR_SPOT_LAB_NUMBER_TABLE + 4 * number, static_cast<uint32_t>(next));
    }
    next += CLR_SPOT_LAB_ENTRY_NAME + nameLength + 1;
  }
  MemBlockUnlock(block);
  *count = CLR_SPOT_LAB_ENTRIES;
  return next;
}
