// Any screen preset file: its resolutions, rulings and lines are read within the file, and a
// line that is taken gives the plates finite screens.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/memory/mem_block.h"
#include "fuzz/scratch_file.h"
#include "print/plate_list.h"
#include "print/screen_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = FuzzScratchFile("presets");
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  PlateListData plates = {};
  plates.count = 1;
  for (const std::string& resolution : ScrPresetResolutions(path))
    for (const std::string& ruling : ScrPresetRulings(path, resolution))
      if (ApplyScreenPreset(path.c_str(), resolution.c_str(), ruling.c_str(), &plates, 0) &&
          !(std::isfinite(plates.entries[0].screenAngle) && std::isfinite(plates.entries[0].screenFrequency)))
        __builtin_trap();
  return 0;
}
