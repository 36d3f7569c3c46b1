#include <cstring>

#include "color/spot_lab.h"

namespace {

int32_t LittleInt32(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void PutInt32(uint8_t* at, size_t value) {
  const int32_t v = static_cast<int32_t>(value);
  std::memcpy(at, &v, sizeof v);
}

bool ReadBytes(FILE* stream, void* out, size_t n) { return std::fread(out, 1, n, stream) == n; }

}  // namespace

size_t ClrSpotLabReadStream(FILE* stream, MemBlock* block, int* count) {
  *count = 0;
  uint8_t header[4];
  if (!ReadBytes(stream, header, sizeof header)) return 0;
  if ((header[0] | header[1] << 8) != CLR_SPOT_LAB_MAGIC ||
      (header[2] | header[3] << 8) != CLR_SPOT_LAB_ENTRIES) {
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
    const auto number = static_cast<int16_t>(LittleInt32(record));
    entry[0] = static_cast<uint8_t>(number);
    entry[1] = static_cast<uint8_t>(number >> 8);
    entry[2] = CLR_SIX_INK;
    entry[3] = 0;
    entry[4] = CLR_KIND_PLAIN;
    entry[5] = 0;
    for (int k = 0; k < 9; ++k) entry[CLR_SPOT_LAB_ENTRY_INKS + k] = record[4 + 4 * k];
    std::memcpy(entry + CLR_SPOT_LAB_ENTRY_NAME, name, nameLength);
    entry[CLR_SPOT_LAB_ENTRY_NAME + nameLength] = 0;

    PutInt32(data + CLR_SPOT_LAB_ORDER_TABLE + 4 * i, next);
    if (number >= 0 && number <= CLR_SPOT_LAB_LAST_NUMBER) {
      PutInt32(data + CLR_SPOT_LAB_NUMBER_TABLE + 4 * number, next);
    }
    next += CLR_SPOT_LAB_ENTRY_NAME + nameLength + 1;
  }
  MemBlockUnlock(block);
  *count = CLR_SPOT_LAB_ENTRIES;
  return next;
}
