/*
 * Averages mask lines in place with a sliding sum, so the work per pixel does not grow with the
 * radius; ImgMaskSmoothEdges settles area and radius, then has MaskRunLines apply SmoothLine to
 * rows and columns.
 */
#include "raster/masks/mask_smooth.h"

#include <algorithm>
#include <cstring>

#include "raster/image_rec.h"
#include "raster/masks/mask_bands.h"

namespace {

// out[i] = the mean of line[max(0, i - r) .. min(length - 1, i + r)], from a running sum.
void SmoothLine(uint8_t* line, int32_t length, uint8_t* read, const void* data) {
  const int32_t r = *static_cast<const int32_t*>(data);
  // The window still needs original levels behind i, which the loop has already overwritten in
  // `line`.
  std::memcpy(read, line, size_t(length));
  uint64_t sum = 0;
  int32_t lo = 0, hi = -1;  // the window read[lo .. hi]
  for (int32_t i = 0; i < length; ++i) {
    const int32_t want = int32_t(std::min<int64_t>(length - 1, int64_t{i} + r));
    while (hi < want) sum += read[++hi];
    while (lo < i - r) sum -= read[lo++];
    // The window always contains i, so the divisor is at least 1: r = 1 over 0, 90, 0, 0 gives 45,
    // 30, 30, 0.
    line[i] = uint8_t(std::min<uint64_t>(255, sum / uint64_t(hi - lo + 1)));
  }
}

}  // namespace

int ImgMaskSmoothEdges(DrawContext* ctx, ImageHeader* mask, int32_t radius, const RectL* rect) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  RectL area;
  RectOfImage(&area, mask);
  if ((rect && !RectIntersect(&area, &area, rect)) || RectIsEmpty(&area) || radius < 1) return 1;
  // A radius this long already covers every whole line, so the cap changes no result.
  radius = std::min(radius, std::max(mask->width, mask->height));
  MaskProgress progress;
  MaskProgressBegin(&progress, ctx, uint32_t(mask->width) + uint32_t(mask->height));
  const MaskLinePass pass = {mask,    area,
                             MaskByLine<SmoothLine>, MaskByLine<SmoothLine>,
                             &radius, 2 * int64_t{std::max(RectWidth(area), RectHeight(area))},
                             &progress, 0};
  return MaskRunLines(&pass);
}
