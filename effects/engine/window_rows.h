// What the window filters' row kernel shares with its median: padded source rows (each row of
// the block's pixels with the radius more on either side, edges repeated) and where the median
// of each window goes.
#pragma once
#include <cstdint>

#include "effects/engine/effect_desc.h"
#include "effects/engine/fx_progress.h"

struct FxMedianRows {
  uint8_t** rows;  // height + 2 radius padded rows, from the row `radius` below the block
  int32_t radius;
  int32_t bytesPerPixel;
  int32_t width;
  int32_t height;
  uint8_t* dst;
  int32_t dstStride;
  int32_t threshold;  // with `despeckle`: the median only where it differs by at least this
  bool despeckle;
  FxKernelProgress* progress;
  EffectDesc* desc;  // for work areas
};

// Writes the median of every window, channel by channel; engine result.
int FxMedianRowsRun(const FxMedianRows* rows);
