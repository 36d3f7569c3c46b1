/*
 * Blurs along a line by averaging each pixel with a list of weighted offsets, the taps.
 * FxMakeDirectionalBlur draws the line once into taps, which the descriptor carries in its work
 * buffer along with the edge mode, total weight and fill colour in its parameter words. FxTapRows
 * applies them to plain images. When both images have masks, FxTapSelectKernel switches to
 * FxTapMaskedImage, which runs MaskedBlock over the destination's blocks and weights colours by
 * the mask. Both ways rely on FxTapMapping for the source area the taps can reach.
 */
#include "effects/engine/tap_blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_pixels.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "raster/cache/tile.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

// Parameter words.
enum { TAP_COUNT = 0, TOTAL_AND_EDGE = 1, FILL = 2, LENGTH = 3 };

// MaskedBlock holds all three buffers at once, so each needs a slot of its own.
enum Scratch { PIXELS = 0, MASK = 1, OUT_MASK = 2 };

// The edge mode takes the low four bits of the word and the total weight the bits above: a total
// of 10240 with mode 1 is stored as 163841.
inline int32_t EdgeMode(const EffectDesc* d) { return d->param[TOTAL_AND_EDGE] & 15; }
inline int32_t Total(const EffectDesc* d) { return d->param[TOTAL_AND_EDGE] >> 4; }
inline const uint8_t* FillBytes(const EffectDesc* d) {
  return reinterpret_cast<const uint8_t*>(&d->param[FILL]);
}

// Splats length + 1 points a pixel apart along the angle onto a grid, then turns the grid into
// taps with a rounding bit from a generator seeded by the length.
bool BuildTaps(EffectDesc* desc, int32_t angle, int32_t length) {
  // Brings any angle into 0..179, since a line looks the same turned by 180 degrees: -30 becomes
  // 150.
  const int32_t g = ((angle % 180) + 180) % 180;
  // The line starts two cells in and spans up to length cells, and a splat touches one cell
  // further, so the highest index is length + 3.
  const int32_t side = length + 4;
  auto* grid = static_cast<int32_t*>(FxAllocZero(sizeof(int32_t) * size_t(side) * side));
  if (!grid) return false;
  const double radians = g * M_PI / 180.0;
  // Past 90 degrees the cosine is negative, so the line starts at the right end and runs left; y
  // never falls. Positions carry ten fraction bits, and the 0.5 makes the later truncation round
  // to nearest.
  double px = 1024.0 * (g <= 90 ? 2 : length + 2) + 0.5;
  double py = 1024.0 * 2 + 0.5;
  int32_t centreX = 0, centreY = 0;
  for (int32_t i = 0; i <= length; ++i) {
    const int32_t fxp = static_cast<int32_t>(px);
    const int32_t fyp = static_cast<int32_t>(py);
    const int32_t x = fxp >> 10, y = fyp >> 10;
    const int32_t fx = fxp & 1023, fy = fyp & 1023;
    // Splits a point over four cells by its fractions. The point's own cell takes the remainder,
    // so each point adds exactly 1 << 20: fx 512 and fy 0 give 523776 to the right and 524800 to
    // the cell itself.
    const int32_t right = fx * (1023 - fy);
    const int32_t corner = fx * fy;
    const int32_t up = fy * (1023 - fx);
    grid[y * side + x + 1] += right;
    grid[(y + 1) * side + x + 1] += corner;
    grid[(y + 1) * side + x] += up;
    grid[y * side + x] += (1 << 20) - right - corner - up;
    // Offsets are taken from the cell of the middle point, so the blur spreads to both sides of a
    // pixel. With an odd length one more point lies after it than before it.
    if (i == length / 2) {
      centreX = x;
      centreY = y;
    }
    px += 1024.0 * std::cos(radians);
    py += 1024.0 * std::sin(radians);
  }
  int32_t count = 0;
  // An upper bound for the list: cells whose weight comes out as 0 are dropped below.
  for (int32_t i = 0; i < side * side; ++i) count += grid[i] != 0;
  auto* taps = static_cast<FxTap*>(FxAlloc(sizeof(FxTap) * size_t(std::max(count, 1))));
  if (!taps) {
    FxFreeBlock(grid);
    return false;
  }
  uint32_t s = uint32_t(length + 1);
  int32_t n = 0;
  int32_t total = 0;
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      const int32_t cell = grid[y * side + x];
      if (!cell) continue;
      // The seed depends on the length alone, so the same angle and length give the same taps each
      // time. Bit 26 is the top bit the mask leaves.
      s = (s * 29773421u + 12345u) & ((1u << 27) - 1);
      // Drops ten bits and adds the random bit: a cell of 524800 becomes 512 or 513, and one under
      // 1024 becomes 0 or 1.
      const int32_t weight = (cell + 1024 * int32_t((s >> 26) & 1)) >> 10;
      if (!weight) continue;
      taps[n++] = {x - centreX, y - centreY, weight};
      // Sums the weights as stored, not the ideal 1024 a point, so that dividing by the total
      // leaves a flat area unchanged.
      total += weight;
    }
  }
  FxFreeBlock(grid);
  desc->workBuffer = taps;
  desc->param[TAP_COUNT] = n;
  desc->param[TOTAL_AND_EDGE] = (total << 4) | (desc->param[TOTAL_AND_EDGE] & 15);
  return true;
}

// Shared by the block jobs of one run; dx and dy lead from destination to source coordinates.
struct MaskedContext {
  ImageHeader* dst;
  ImageHeader* src;
  RectL bounds;
  int32_t dx, dy;
  FxBlockList list;
};

// Reads `rect` of the source's attached mask (image coordinates) into rows of `stride` bytes,
// 0 where the mask does not reach.
bool ReadSourceMask(const ImageHeader* src, const RectL& rect, uint8_t* out, int32_t stride) {
  const ImageHeader* mask = src->mask;
  RectL inMask = rect;
  RectOffset(&inMask, -src->maskRect.x0, -src->maskRect.bottom);
  // Cleared first, so a rectangle wholly outside the mask is a success that reads as 0.
  std::memset(out, 0, size_t(stride) * RectHeight(rect));
  RectL whole;
  RectOfImage(&whole, mask);
  if (!RectIntersect(nullptr, &inMask, &whole)) return true;
  ImgReadRequest request = {const_cast<ImageHeader*>(mask), inMask.x0, inMask.bottom,
                            RectWidth(inMask), RectHeight(inMask), out};
  return ImgReadRect(&request) != 0;
}

// Writes mask bytes of the destination area (image coordinates) into the destination's attached
// mask, where it reaches.
bool WriteDestMask(ImageHeader* dst, const RectL& area, const uint8_t* values, int32_t stride) {
  ImageHeader* mask = dst->mask;
  RectL inMask = area;
  RectOffset(&inMask, -dst->maskRect.x0, -dst->maskRect.bottom);
  RectL whole;
  RectOfImage(&whole, mask);
  RectL part;
  if (!RectIntersect(&part, &inMask, &whole)) return true;
  // Skips the rows and columns cut off by the clipping: if the area starts 3 rows below the mask,
  // the first value written comes from row 3.
  const uint8_t* first = values + int64_t{part.bottom - inMask.bottom} * stride +
                         (part.x0 - inMask.x0);
  return ImgWriteRect(mask, part.x0, part.bottom, RectWidth(part), RectHeight(part), stride,
                      first, 0xC0000) != 0;
}

// Reads the source pixels and mask the block needs, writes the colours straight into the locked
// tile and collects the new mask in scratch. Colour is averaged by tap weight times mask, the mask
// by tap weight alone. Two equal taps, one of 200 with mask 255 and one of 0 with mask 0, give
// colour 200 and mask 127.
int MaskedBlock(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto* ctx = static_cast<const MaskedContext*>(run->data);
  const FxBlock& block = ctx->list.blocks[index];
  const int32_t bpp = desc->bytesPerPixel;
  const int32_t mode = EdgeMode(desc);
  int32_t count;
  const FxTap* taps = FxTapList(desc, &count);
  RectL srcArea = block.area;
  RectOffset(&srcArea, ctx->dx, ctx->dy);
  RectL need;
  FxTapMapping(desc, &srcArea, &ctx->bounds, &need);
  if (RectIsEmpty(&need)) return FX_EMPTY_MAPPING;
  const int32_t nw = RectWidth(need), nh = RectHeight(need);
  const int32_t stride = FxStride(nw, bpp), maskStride = FxStride(nw, 1);
  const int32_t w = RectWidth(block.area), h = RectHeight(block.area);
  const int32_t outStride = FxStride(w, 1);
  auto* pixels = static_cast<uint8_t*>(FxScratch(desc, PIXELS, int64_t{stride} * nh));
  auto* mask = static_cast<uint8_t*>(FxScratch(desc, MASK, int64_t{maskStride} * nh));
  auto* outMask = static_cast<uint8_t*>(FxScratch(desc, OUT_MASK, int64_t{outStride} * h));
  if (!pixels || !mask || !outMask) return FX_NO_MEMORY;
  ImgReadRequest request = {ctx->src, need.x0, need.bottom, nw, nh, pixels};
  if (!ImgReadRect(&request) || !ReadSourceMask(ctx->src, need, mask, maskStride))
    return FX_LOCK_FAILED;
  // Once the tile is locked there must be no early return: errors go into result, so that the
  // unlock below is reached.
  if (!TileLockForWrite(block.tile)) return FX_LOCK_FAILED;
  const TileRec* tile = block.tile;
  FxKernelProgress k;
  FxKernelBegin(&k, progress, uint32_t(h));
  int result = FX_DONE;
  const RectL& b = ctx->bounds;
  for (int32_t j = 0; j < h && !result; ++j) {
    const int32_t y = srcArea.bottom + j;
    uint8_t* out = tile->data + int64_t{block.area.bottom + j - tile->rect.bottom} * tile->rowBytes +
                   int64_t{block.area.x0 - tile->rect.x0} * bpp;
    for (int32_t i = 0; i < w; ++i) {
      const int32_t x = srcArea.x0 + i;
      double acc[4] = {0, 0, 0, 0};
      double colourWeight = 0;
      int64_t maskSum = 0, weightSum = 0;
      for (int32_t t = 0; t < count; ++t) {
        int32_t sx = x + taps[t].dx, sy = y + taps[t].dy;
        if (sx < b.x0 || sx > b.x1 || sy < b.bottom || sy > b.top) {
          // Only clamp mode moves an outside tap to the border; the other two modes skip it, so
          // the fill colour plays no part here.
          if (mode != FX_TAP_CLAMP) continue;
          sx = std::clamp(sx, b.x0, b.x1);
          sy = std::clamp(sy, b.bottom, b.top);
        }
        const int64_t at = int64_t{sy - need.bottom};
        const int32_t m = mask[at * maskStride + (sx - need.x0)];
        // Counted before the mask test, since a tap with mask 0 must still thin out the mask
        // though it adds no colour.
        weightSum += taps[t].weight;
        if (!m) continue;
        const uint8_t* p = pixels + at * stride + int64_t{sx - need.x0} * bpp;
        const double mw = double(m) * taps[t].weight;
        for (int32_t c = 0; c < bpp; ++c) acc[c] += mw * p[c];
        colourWeight += mw;
        maskSum += int64_t{m} * taps[t].weight;
      }
      // Where no tap has any mask the destination's colour stays as it was, and its mask becomes
      // 0.
      if (colourWeight > 0) {
        for (int32_t c = 0; c < bpp; ++c)
          out[i * bpp + c] = FxClampByte(int32_t(std::floor(acc[c] / colourWeight + 0.5)));
      }
      outMask[int64_t{j} * outStride + i] = uint8_t(weightSum ? maskSum / weightSum : 0);
    }
    if (!FxKernelAt(&k, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  // The unlock runs after a cancel too, and an earlier result is kept over an unlock failure. The
  // mask is written only if the colours succeeded.
  if (!TileUnlock(block.tile) && !result) result = FX_LOCK_FAILED;
  if (!result && !WriteDestMask(ctx->dst, block.area, outMask, outStride)) result = FX_LOCK_FAILED;
  return result;
}

}  // namespace

EffectDesc* FxMakeDirectionalBlur(int32_t type, int32_t angle, int32_t length, int32_t edgeMode,
                                  const ColorRec* colour) {
  EffectDesc* desc = FxCreate(FX_ID_TAP_BLUR, type);
  if (!desc) return nullptr;
  const int32_t len = std::clamp(length, 0, FX_TAP_MAX_LENGTH);
  desc->param[LENGTH] = len;
  // Sets the whole word, so it must come before BuildTaps, which adds the total above these bits.
  desc->param[TOTAL_AND_EDGE] = std::clamp(edgeMode, 0, 2);
  if (desc->param[TOTAL_AND_EDGE] == FX_TAP_FILL && colour) {
    FxColorToPixel(*colour, reinterpret_cast<uint8_t*>(&desc->param[FILL]), desc->bytesPerPixel,
                   FxColorForm(type));
  }
  desc->rowKernel = FxTapRows;
  desc->mapping = FxTapMapping;
  // Length 0 builds no taps, which both kernels take as a plain copy.
  if (len > 0 && !BuildTaps(desc, angle, len)) {
    FxFree(desc);
    return nullptr;
  }
  return desc;
}

// Without a work buffer the count is 0 and the list null, so callers must test the count before
// using it. The list stays the descriptor's.
const FxTap* FxTapList(const EffectDesc* desc, int32_t* count) {
  *count = desc->workBuffer ? desc->param[TAP_COUNT] : 0;
  return static_cast<const FxTap*>(desc->workBuffer);
}

// Sets both fields each time, so a descriptor can be used again for another pair of images. If
// only one image has a mask, the row kernel runs.
EffectDesc* FxTapSelectKernel(EffectDesc* desc, const ImageHeader* dst, const ImageHeader* src) {
  if (!desc) return nullptr;
  if (FxBothMasked(dst, src)) {
    desc->rowKernel = nullptr;
    desc->wholeImage = FxTapMaskedImage;
  } else {
    desc->rowKernel = FxTapRows;
    desc->wholeImage = nullptr;
  }
  return desc;
}

// Taps lie at most half the length, rounded up, plus one from the pixel: 12 for length 21. At
// lengths 1 and 2 that can exceed the length itself, which the minimum of 3 covers.
void FxTapMapping(const EffectDesc* desc, const RectL* area, const RectL* bounds, RectL* out) {
  const int32_t grow = std::max(desc->param[LENGTH], 3);
  FxGrowWithin(area, bounds, grow, grow, out);
}

int FxTapRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
              int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
              const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  const int32_t bpp = desc->bytesPerPixel;
  int32_t count;
  const FxTap* taps = FxTapList(desc, &count);
  const int32_t mode = EdgeMode(desc);
  const int32_t total = Total(desc);
  const uint8_t* fill = FillBytes(desc);
  const RectL& b = *bounds;
  return FxEachPixel(dst, dstStride, x, y, width, height, bpp, progress,
                     [&](int32_t cx, int32_t cy, uint8_t* out) {
    if (!count) {
      std::memcpy(out, src + int64_t{cy} * srcStride + int64_t{cx} * bpp, bpp);
      return;
    }
    // The sums have 32 bits, so 255 times the total must stay under 2^31; a total above 8421504
    // would need wider ones.
    int32_t sum[4] = {0, 0, 0, 0};
    int32_t divisor = total;
    for (int32_t t = 0; t < count; ++t) {
      int32_t sx = cx + taps[t].dx, sy = cy + taps[t].dy;
      const int32_t weight = taps[t].weight;
      if (sx < b.x0 || sx > b.x1 || sy < b.bottom || sy > b.top) {
        if (mode == FX_TAP_LEAVE_OUT) {
          // Averages over the remaining taps: with a total of 10240 and 1024 outside, the divisor
          // is 9216. Fill and clamp keep the full divisor, as their outside taps still add a
          // colour.
          divisor -= weight;
          continue;
        }
        if (mode == FX_TAP_FILL) {
          for (int32_t c = 0; c < bpp; ++c) sum[c] += weight * fill[c];
          continue;
        }
        sx = std::clamp(sx, b.x0, b.x1);
        sy = std::clamp(sy, b.bottom, b.top);
      }
      const uint8_t* p = src + int64_t{sy} * srcStride + int64_t{sx} * bpp;
      for (int32_t c = 0; c < bpp; ++c) sum[c] += weight * p[c];
    }
    for (int32_t c = 0; c < bpp; ++c) out[c] = uint8_t(divisor > 0 ? sum[c] / divisor : 0);
  });
}

int FxTapMaskedImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                     const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                     FxProgress* progress) {
  // Must come first, as both masks are dereferenced below.
  if (!FxBothMasked(dst, src)) return FX_NO_MASKS;
  int32_t count;
  FxTapList(desc, &count);
  if (!count) {
    // No taps: the source's colour and mask as they are.
    const int32_t w = RectWidth(*dstRect), h = RectHeight(*dstRect);
    // Each mask has its own position in its image, so the rectangles are shifted separately.
    RectL dm = *dstRect, sm = *srcRect;
    RectOffset(&dm, -dst->maskRect.x0, -dst->maskRect.bottom);
    RectOffset(&sm, -src->maskRect.x0, -src->maskRect.bottom);
    const bool copied = ImgComposite(nullptr, dst, dstRect->x0, dstRect->bottom, w, h, nullptr,
                                     src, srcRect->x0, srcRect->bottom, w, h, nullptr, 0xC0000) &&
                        ImgComposite(nullptr, dst->mask, dm.x0, dm.bottom, w, h, nullptr,
                                     src->mask, sm.x0, sm.bottom, w, h, nullptr, 0);
    return copied ? FX_DONE : FX_LOCK_FAILED;
  }
  // With the source rectangle at 30 and the destination at 10, dx is 20 and destination column 12
  // reads around source column 32.
  MaskedContext ctx = {dst, src, *bounds, srcRect->x0 - dstRect->x0,
                       srcRect->bottom - dstRect->bottom, {}};
  return FxRunBlocks(&ctx.list, dst, dstRect, false, desc, progress, MaskedBlock, nullptr, &ctx);
}
