/*
 * Swaps out the rows of one parity and copies the rest. The factory stores the mode in the
 * descriptor and hooks in a mapping and a row kernel. The mapping widens a band's source by one
 * row on both sides, and the kernel relies on that when it reads the rows next to the one it is
 * writing.
 */
#include "effects/engine/field_lines.h"

#include <algorithm>
#include <cstring>

#include "effects/engine/fx_progress.h"

namespace {

// Parameter words.
enum { MODE = 0 };

}  // namespace

EffectDesc* FxCreateFieldLines(int32_t type, int32_t mode) {
  EffectDesc* desc = FxCreate(FX_ID_FIELD_LINES, type);
  if (!desc) return nullptr;
  desc->param[MODE] = mode;
  desc->rowKernel = FxFieldLineRows;
  desc->mapping = FxFieldLineSourceRect;
  return desc;
}

void FxFieldLineSourceRect(const EffectDesc*, const RectL* band, const RectL* area,
                           RectL* out) {
  *out = *band;
  // With area rows 0 to 99, a band of rows 16 to 31 needs 15 to 32, and a band of 0 to 15 needs 0
  // to 16.
  out->bottom = std::max(band->bottom - 1, area->bottom);
  out->top = std::min(band->top + 1, area->top);
}

int FxFieldLineRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                    int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
                    const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const int32_t mode = desc->param[MODE];
  const int32_t parity = mode <= 1 ? 0 : 1;
  const bool average = mode != 0;
  const size_t bytes = size_t(width) * desc->bytesPerPixel;
  // src is addressed by absolute row and column, while dst starts at the block's own first pixel.
  const auto row = [&](int32_t at) {
    return src + int64_t{at} * srcStride + int64_t{x} * desc->bytesPerPixel;
  };
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(height));
  for (int32_t j = 0; j < height; ++j) {
    const int32_t at = y + j;
    uint8_t* out = dst + int64_t{j} * dstStride;
    if (at >= bounds->bottom && at <= bounds->top) {
      const uint8_t* own = row(at);
      if (at % 2 != parity) {
        std::memcpy(out, own, bytes);
      } else {
        // The neighbours inside the area; the one there is stands for both.
        const uint8_t* below = at > bounds->bottom ? row(at - 1) : nullptr;
        const uint8_t* above = at < bounds->top ? row(at + 1) : nullptr;
        const uint8_t* a = below ? below : above ? above : own;
        // In mode 0 b equals a, so the average gives that row back unchanged; otherwise 10 and 13
        // give 11, rounded down.
        const uint8_t* b = average && above ? above : a;
        for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t((a[i] + b[i]) / 2);
      }
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}
