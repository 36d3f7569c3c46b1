/*
 * Searches a byte buffer, tests a path and builds texts in new blocks; a failed allocation or join
 * comes back as null with nothing left to free.
 */
#include "io/filter/filter_text.h"

#include <cstring>

#include "foundation/memory/memory.h"
#include "platform/base/paths.h"
#include "platform/kernel/files.h"

const uint8_t* MemFindText(const uint8_t* buffer, const char* text, int64_t length) {
  if (buffer == nullptr || text == nullptr) return nullptr;
  const int64_t n = int64_t(std::strlen(text));
  // A text longer than the range never enters the loop; an empty text matches at the start, even
  // with length 0.
  for (int64_t i = 0; i + n <= length; ++i)
    if (std::memcmp(buffer + i, text, size_t(n)) == 0) return buffer + i;
  return nullptr;
}

bool FileIsPlainFile(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

char* PathJoinAlloc(const char* first, const char* second) {
  // Two more bytes for a separator and the terminator: "a" and "bc" ask for 5. The limit below
  // keeps the cast to int in range.
  const size_t bytes = std::strlen(first) + std::strlen(second) + 2;
  if (bytes > size_t(INT32_MAX)) return nullptr;
  char* joined = static_cast<char*>(MemAlloc(bytes));
  if (joined != nullptr && !PathJoin(joined, int(bytes), first, second)) {
    MemFree(joined);
    return nullptr;
  }
  return joined;
}

char* FltCopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t bytes = std::strlen(text) + 1;
  char* copy = static_cast<char*>(MemAlloc(bytes));
  if (copy != nullptr) std::memcpy(copy, text, bytes);
  return copy;
}
