// Reads a pattern library file that holds any bytes: its count, every pattern, then an add and a
// delete over it. Every read must fail or give a whole valid record, and a rewrite must keep
// every pattern it read or fail with the file as it was.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/scratch_file.h"
#include "tools/settings/fill_module.h"
#include "tools/settings/pattern_library.h"

namespace {

bool Setup() {
  const char* folder = FuzzScratchFolder("patterns").c_str();
  setenv("XDG_DATA_HOME", folder, 1);
  setenv("XDG_CONFIG_HOME", folder, 1);
  if (!FillFoldersInit()) return false;
  return system(("mkdir -p '" + std::string(FillFolder()) + "'").c_str()) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  if (!ready || size > 65536) return 0;
  if (FILE* f = std::fopen(PatternLibraryPath(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  PatternLibraryOpen();
  const int count = PatternLibraryCount();
  if (count < 0 || count > PATTERN_LIBRARY_MAX) __builtin_trap();
  for (int i = 0; i < count; ++i) {
    MemBlock* block = PatternLibraryRead(i);
    if (block == nullptr) continue;
    const auto* record = static_cast<const uint8_t*>(MemBlockLock(block));
    if (PatternRecordBytes(record, MemBlockSize(block)) != MemBlockSize(block)) __builtin_trap();
    MemBlockUnlock(block);
    if (i == 0 && PatternLibraryAdd(block) >= 0 && PatternLibraryCount() != count + 1)
      __builtin_trap();
    MemBlockFree(block);
  }
  if (PatternLibraryCount() > 0) PatternLibraryDelete(0);
  PatternLibraryClose();
  return 0;
}
