// Reads a fountain presets file and a stored fountain record that hold any bytes. A read must
// fail or give a list whose every item is a sound preset and which writes out as the very bytes
// it was read from; a record read must take exactly the bytes its stop count says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/memory/tag_list.h"
#include "tools/settings/fountain_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  FountainDesc fountain;
  if (FountainUnstore(data, int32_t(size), &fountain) &&
      size_t(FountainStoredBytes(fountain)) != size)
    __builtin_trap();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  MemBlock* list = FountainPresetsParse(bytes);
  if (list == nullptr) return 0;
  const int32_t count = TagListLength(list);
  FountainPreset preset;
  for (int32_t i = 0; i < count; ++i)
    if (!FountainPresetAt(list, i, &preset)) __builtin_trap();
  if (FountainPresetsBytes(list) != bytes) __builtin_trap();
  TagListRelease(list);
  return 0;
}
