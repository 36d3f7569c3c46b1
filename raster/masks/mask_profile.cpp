/*
 * Turns a falloff curve into fixed-point weights, and the weights into a lookup of the level
 * pushed to each distance. ImgBlurWeights asks ImgFalloffProfile for weights at MASK_PROFILE_ONE,
 * scales each level by them for the two table modes, and frees them once the rows are filled.
 */
#include "raster/masks/mask_profile.h"

#include <algorithm>

#include "foundation/memory/memory.h"

namespace {

using Wide = unsigned __int128;

// scale x f(i) over distance n, truncated: each curve as an exact fraction, its squares wide
// enough for any count and scale.
uint32_t Weight(int32_t profile, int64_t i, int64_t n, uint32_t scale) {
  // A count of 0 has to leave here, before the divisions by n and nn.
  if (n == 0 || profile == MASK_PROFILE_FLAT) return scale;
  const Wide nn = Wide(n) * Wide(n);
  Wide value;
  switch (profile) {
    case MASK_PROFILE_S_CURVE:
      // 1 - 2 (i / n)^2 up to the middle, then 2 ((n - i) / n)^2.
      value = i < n / 2 ? Wide(scale) * (nn - 2 * Wide(i) * Wide(i)) / nn
                        : Wide(scale) * 2 * Wide(n - i) * Wide(n - i) / nn;
      break;
    case MASK_PROFILE_QUADRATIC:
      value = Wide(scale) * Wide(n - i) * Wide(n - i) / nn;
      break;
    default:
      value = Wide(scale) * Wide(n - i) / Wide(n);
      break;
  }
  return uint32_t(std::min<Wide>(value, scale));
}

}  // namespace

uint32_t* ImgFalloffProfile(int32_t profile, int32_t count, uint32_t scale, uint64_t* totalOut,
                            int32_t flat) {
  if (count < 0) return nullptr;
  auto* weights = static_cast<uint32_t*>(MemAlloc((size_t(count) + 1) * sizeof(uint32_t)));
  if (!weights) return nullptr;
  const int32_t full = std::clamp(flat, 0, count);
  std::fill(weights, weights + full, scale);
  // The curve starts after the flat part but is still measured over the whole count: linear with
  // count 4, flat 2 and scale 8192 gives 8192, 8192, 8192, 6144, 4096, so the last weight need not
  // reach 0.
  for (int32_t i = 0; i <= count - full; ++i) weights[full + i] = Weight(profile, i, count, scale);
  if (totalOut) {
    uint64_t total = weights[0];
    for (int32_t d = 1; d <= count; ++d) total += 2 * uint64_t{weights[d]};
    *totalOut = total;
  }
  return weights;
}

MaskSpreadTable* ImgBlurWeights(int32_t tableMode, int32_t count, int32_t profile,
                                int32_t flat) {
  uint32_t* weights = ImgFalloffProfile(profile, count, MASK_PROFILE_ONE, nullptr, flat);
  if (!weights) return nullptr;
  const size_t width = size_t(count) + 1;
  auto* table = static_cast<MaskSpreadTable*>(MemAlloc(sizeof(MaskSpreadTable)));
  uint8_t* levels = static_cast<uint8_t*>(MemAlloc(256 * width));
  if (!table || !levels) {
    MemFree(weights);
    MemFree(table);
    MemFree(levels);
    return nullptr;
  }
  table->levels = levels;
  table->count = count;
  for (int32_t v = 0; v < 256; ++v) {
    // The row pointers lead into the one block at `levels`, so freeing that block releases all the
    // rows.
    uint8_t* row = table->row[v] = levels + size_t(v) * width;
    for (size_t d = 0; d < width; ++d) {
      const int64_t p = weights[d];
      if (tableMode == MASK_TABLE_GROW) {
        row[d] = uint8_t((v * p) >> 13);
      } else if (tableMode == MASK_TABLE_SHRINK) {
        // As p is at most 8192 the sum stays within 0 .. 255 x 8192: v = 55 at p = 4096 gives
        // (-819200 + 2088960) >> 13 = 155, and p = 0 gives 255.
        row[d] = uint8_t((p * (v - 255) + 255 * int64_t{MASK_PROFILE_ONE}) >> 13);
      }
    }
  }
  MemFree(weights);
  return table;
}

void ImgFreeBlurWeights(MaskSpreadTable* table) {
  if (!table) return;
  MemFree(table->levels);
  MemFree(table);
}
