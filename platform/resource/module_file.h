// The parsed form of a resource module file: its bytes and its checked directory. Parsing
// checks every offset and length, so lookups afterwards never leave the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ResEntry {
  uint32_t type = 0;
  uint32_t id = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
};

struct ResModuleFile {
  std::vector<uint8_t> bytes;
  std::vector<ResEntry> entries;  // sorted by (type, id), without duplicates
};

// Takes `bytes` as a module file; false (and `out` unchanged) when it is damaged: a wrong
// magic, version or length, a directory or a resource outside the data, a misaligned
// resource, a directory that is not strictly sorted, or a string without its terminator.
bool ResModuleFileParse(std::vector<uint8_t> bytes, ResModuleFile* out);

// The entry of (type, id), or null.
const ResEntry* ResModuleFileFind(const ResModuleFile& file, uint32_t type, uint32_t id);
