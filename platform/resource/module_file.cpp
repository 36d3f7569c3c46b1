/*
 * Checks a module file's header and directory in one pass over the bytes, then answers look-ups in
 * the directory by binary search. The search depends on the strict key order that the parse
 * enforces, and the parse hands over bytes and entries together, after the last check.
 */
#include "platform/resource/module_file.h"

#include <algorithm>
#include <cstring>

#include "platform/base/bytes.h"
#include "platform/resource/format.h"

namespace {

bool Before(const ResEntry& a, uint32_t type, uint32_t id) {
  return a.type != type ? a.type < type : a.id < id;
}

}  // namespace

bool ResModuleFileParse(std::vector<uint8_t> bytes, ResModuleFile* out) {
  // Header.
  const uint64_t size = bytes.size();
  if (size < RES_HEADER_BYTES) return false;
  const uint8_t* p = bytes.data();
  if (std::memcmp(p, RES_MAGIC, sizeof RES_MAGIC) != 0) return false;
  if (LeGetU16(p + 4) != RES_VERSION || LeGetU16(p + 6) != RES_HEADER_BYTES) return false;
  if (LeGetU32(p + 8) != size) return false;
  const uint64_t count = LeGetU32(p + 12);
  const uint64_t directory = LeGetU32(p + 16);
  if (directory < RES_HEADER_BYTES || directory % RES_ALIGN != 0) return false;
  const uint64_t directoryEnd = directory + count * RES_ENTRY_BYTES;
  if (directoryEnd > size) return false;

  // Directory: every resource after it and inside the data, aligned, keys strictly rising.
  std::vector<ResEntry> entries;
  // The directory was found to fit in the file first, so a damaged count cannot ask for a huge
  // allocation here.
  entries.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = p + directory + i * RES_ENTRY_BYTES;
    const ResEntry entry{LeGetU32(e), LeGetU32(e + 4), LeGetU32(e + 8), LeGetU32(e + 12)};
    if (entry.offset < directoryEnd || entry.offset % RES_ALIGN != 0) return false;
    // The sum needs 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits and
    // pass.
    if (uint64_t{entry.offset} + entry.size > size) return false;
    if (!entries.empty() && !Before(entries.back(), entry.type, entry.id)) return false;
    // The size is tested before the last byte is read, since `size - 1` would wrap for an empty
    // string; the range check above keeps the index inside the data.
    if (entry.type == RT_STRING && (entry.size == 0 || p[entry.offset + entry.size - 1] != 0)) {
      return false;
    }
    entries.push_back(entry);
  }
  out->bytes = std::move(bytes);
  out->entries = std::move(entries);
  return true;
}

const ResEntry* ResModuleFileFind(const ResModuleFile& file, uint32_t type, uint32_t id) {
  const auto it = std::lower_bound(
      file.entries.begin(), file.entries.end(), std::make_pair(type, id),
      [](const ResEntry& e, const std::pair<uint32_t, uint32_t>& key) {
        return Before(e, key.first, key.second);
      });
  // The search gives the first entry not before the key, which for a missing key is its successor
  // or the end.
  if (it == file.entries.end() || it->type != type || it->id != id) return nullptr;
  return &*it;
}
