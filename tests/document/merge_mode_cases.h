// The merge modes and opacities the tests of objects laid at partial opacity go through, each
// mode with a name for the trace.
#pragma once
#include "raster/kernels/merge_codes.h"

struct MergeModeCase {
  const char* mode;
  int code;
};

inline constexpr MergeModeCase kPartialOpacityModes[] = {{"normal", MERGE_NORMAL},
                                                         {"difference", MERGE_DIFFERENCE},
                                                         {"add", MERGE_ADD},
                                                         {"multiply", MERGE_MULTIPLY}};
inline constexpr int kPartialOpacities[] = {47, 100};
