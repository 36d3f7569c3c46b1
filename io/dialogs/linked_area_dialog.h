// The dialog that chooses the area of an image too large for memory: the whole image's
// thumbnail divided into tiles by a preset (halves, thirds, quarters, eighths) or a free area
// with handles, and the memory the area takes.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct LinkedImage;

// Presets and the string of each: 2, 3, 4 and 8 tiles a side, or the area as it is.
inline constexpr UINT AREA_PRESET_HALF = 5650, AREA_PRESET_THIRD = 5651, AREA_PRESET_QUARTER = 5652,
                      AREA_PRESET_EIGHTH = 5653, AREA_PRESET_CUSTOM = 5654;

// The preset whose tiles have exactly the linked image's wanted size, else the custom one.
UINT AreaDlgPresetOf(const LinkedImage* linked);
// The tile size of a divisor preset for the linked image's full size (both 0 for custom).
void AreaDlgPresetSize(const LinkedImage* linked, UINT preset, int32_t* width, int32_t* height);
// Runs the dialog over the main window; on OK the chosen area, wanted size and origin go into
// the record: 1, else 0. The signature of a LinkedAreaChooser.
int LinkedImageAreaDialog(LinkedImage* linked, const char* path, int64_t budget);
