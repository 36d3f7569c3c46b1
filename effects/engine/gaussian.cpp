/*
 * Blurs a rectangle of an image block by block. FxMakeGaussianBlur puts the clamped radius and the
 * weights in a descriptor; FxGaussianImage then clips the destination rect, lays out the blocks
 * and hands one Context to the job runner, which comes back through BlockJob. That job reads the
 * block's source grown by the radius, has PlainBlock or MaskedBlock convolve rows into the MIDDLE
 * area and columns into the output, and writes the result to the destination. Jobs only read the
 * Context and the weights; their pixels stay in the descriptor's scratch areas, which are released
 * after the run.
 */
#include "effects/engine/gaussian.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

// Parameter words.
enum { RADIUS = 0, SIDE = 1 };

// The spread: exp(-k^2 c / r^2) with c = 2, so sigma is r / 2.
constexpr double SPREAD = 2.0;

// Slots given to FxScratch. A block's areas are in use together, so each needs its own number.
enum Scratch { SOURCE = 0, SOURCE_MASK = 1, MIDDLE = 2, MIDDLE_MASK = 3, OUT = 4, OUT_MASK = 5,
               PADDED = 6, POINTERS = 7 };

// Filled by FxGaussianImage before the run and read through a const pointer by the jobs, so block
// order does not matter.
struct Context {
  ImageHeader* dst;
  ImageHeader* src;
  RectL dstRect;
  RectL bounds;
  // Added to destination coordinates, these give source coordinates.
  int32_t dx, dy;
  int32_t blockWidth, blockHeight;
  int32_t across;
  int32_t count;
  bool masks;
};

// Skips the 256 product rows to the weights behind them: with radius 1 a row has 3 words and the
// weights start at word 768. SIDE must therefore match the radius the table was built for.
inline const int32_t* Weights(const EffectDesc* desc) {
  return static_cast<const int32_t*>(desc->workBuffer) + 256 * desc->param[SIDE];
}

// The destination rect of block i: bottom to top, left to right.
RectL BlockRect(const Context& ctx, int32_t i) {
  const int32_t col = i % ctx.across, row = i / ctx.across;
  RectL rect = RectOfBox(ctx.dstRect.x0 + col * ctx.blockWidth,
                         ctx.dstRect.bottom + row * ctx.blockHeight, ctx.blockWidth,
                         ctx.blockHeight);
  // The last column and the top row of blocks may stick out of the rect and are cut here, so a
  // block can be smaller than blockWidth by blockHeight.
  RectIntersect(&rect, &rect, &ctx.dstRect);
  return rect;
}

// Reads `rect` of an image (image coordinates, moved by `at` first) into rows of `stride`,
// 0 where the image does not reach.
bool ReadRows(const ImageHeader* image, const RectL& rect, int32_t atX, int32_t atY,
              uint8_t* out, int32_t stride) {
  RectL in = rect;
  RectOffset(&in, -atX, -atY);
  RectL whole;
  RectOfImage(&whole, image);
  if (!(in.x0 >= 0 && in.bottom >= 0 && in.x1 < image->width && in.top < image->height))
    std::memset(out, 0, size_t(stride) * RectHeight(rect));
  // This only tests for overlap and leaves `in` as it is. No overlap is a success, with the rows
  // already zeroed above.
  if (!RectIntersect(nullptr, &in, &whole)) return true;
  ImgReadRequest request = {const_cast<ImageHeader*>(image), in.x0, in.bottom, RectWidth(in),
                            RectHeight(in), out};
  return ImgReadRect(&request) != 0;
}

// The unmasked passes: rows padded by r at the bounds' edge, then the same convolution along
// the rows and along the columns.
int PlainBlock(const Context& ctx, EffectDesc* desc, const RectL& srcBlock, const RectL& need,
               uint8_t* source, int32_t stride, uint8_t* output, int32_t outStride,
               FxKernelProgress* k) {
  const int32_t r = desc->param[RADIUS];
  const int32_t n = 2 * r + 1;
  const int32_t bpp = desc->bytesPerPixel;
  const int32_t w = RectWidth(srcBlock), h = RectHeight(srcBlock);
  const int32_t rows = RectHeight(need);
  const int32_t lineBytes = w * bpp;
  const int32_t* weights = Weights(desc);
  // Rows lie here without padding, lineBytes apart, and there is one for each row of `need`, not
  // just the block's h, since the column pass reaches r rows beyond the block.
  auto* middle = static_cast<uint8_t*>(FxScratch(desc, MIDDLE, int64_t{lineBytes} * rows));
  auto* padded = static_cast<uint8_t*>(FxScratch(desc, PADDED, int64_t{w + 2 * r} * bpp + 32));
  auto* taps = static_cast<const uint8_t**>(FxScratch(desc, POINTERS, int64_t{n} * 8));
  if (!middle || !padded || !taps) return FX_NO_MEMORY;
  const RectL& b = ctx.bounds;
  // Along the rows: each needed row padded, its window positions past the bounds the edge.
  const int32_t in0 = std::max(srcBlock.x0 - r, b.x0);
  // With a block of columns 0 to 9, bounds 0 to 99 and r = 3, in0 is 0 and in1 is 12: three copies
  // of column 0, then 13 real columns, make the 16 = w + 2r pixels of the padded row.
  const int32_t in1 = std::min(srcBlock.x1 + r, b.x1);
  for (int32_t i = 0; i < rows; ++i) {
    const uint8_t* row = source + int64_t{i} * stride;
    auto at = [&](int32_t x) { return row + int64_t{x - need.x0} * bpp; };
    uint8_t* p = padded;
    for (int32_t x = srcBlock.x0 - r; x < in0; ++x, p += bpp) std::memcpy(p, at(b.x0), bpp);
    std::memcpy(p, at(in0), size_t(in1 - in0 + 1) * bpp);
    p += (in1 - in0 + 1) * bpp;
    for (int32_t x = in1 + 1; x <= srcBlock.x1 + r; ++x, p += bpp) std::memcpy(p, at(b.x1), bpp);
    // Tap t is the same padded row moved on by t pixels, so byte b of every tap is the same
    // channel of neighbouring pixels. That lets the routine that sums down columns also sum along
    // a row, all channels in one call.
    for (int32_t t = 0; t < n; ++t) taps[t] = padded + t * bpp;
    FxGaussianTaps(taps, r, weights, lineBytes, middle + int64_t{i} * lineBytes);
    // Steps run from 1 to rows in this pass and on to rows + h in the next, matching the total
    // BlockJob announces.
    if (!FxKernelAt(k, uint32_t(i + 1))) return FX_CANCELLED;
  }
  // Along the columns: window rows past the bounds take the nearest row.
  for (int32_t j = 0; j < h; ++j) {
    const int32_t y = srcBlock.bottom + j;
    for (int32_t t = 0; t < n; ++t) {
      // Clamping to the bounds also keeps the index inside `middle`, as `need` is the block grown
      // by r within those bounds. At y = 0 with a bottom of 0 and r = 2 the taps are rows 0, 0, 0,
      // 1, 2.
      const int32_t yy = std::clamp(y + t - r, b.bottom, b.top);
      taps[t] = middle + int64_t{yy - need.bottom} * lineBytes;
    }
    FxGaussianTaps(taps, r, weights, lineBytes, output + int64_t{j} * outStride);
    if (!FxKernelAt(k, uint32_t(rows + j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// One masked sample pass over `n` samples reached through `at`: colour and mask sums of the
// covered ones; answers false when none was covered.
template <class At>
bool MaskedSum(const int32_t* weights, int32_t n, int32_t bpp, At at, uint8_t* colour,
               uint8_t* mask) {
  // For colour a mask value only decides whether a sample counts: 1 weighs as much as 255. The
  // mask sum uses the value itself and is not renormalised, so the mask fades towards uncovered
  // areas while the colour does not darken.
  int64_t acc[4] = {0, 0, 0, 0};
  int64_t maskAcc = 0, uncovered = 0;
  for (int32_t t = 0; t < n; ++t) {
    const uint8_t* p;
    int32_t m;
    at(t, &p, &m);
    if (!m) {
      uncovered += weights[t];
      continue;
    }
    for (int32_t c = 0; c < bpp; ++c) acc[c] += int64_t{p[c]} * weights[t];
    maskAcc += int64_t{m} * weights[t];
  }
  *mask = static_cast<uint8_t>(maskAcc >> 16);
  // The weights sum to 65536, so this means no covered weight is left, and it keeps the division
  // below from dividing by zero. `colour` is then untouched and the caller decides what stands
  // there.
  if (uncovered >= 65536) return false;
  // If covered samples of value 200 hold 49152 of the weight, the sum is 9830400; dividing by
  // 49152 gives 200 again, where the plain shift would give 150.
  for (int32_t c = 0; c < bpp; ++c)
    colour[c] = static_cast<uint8_t>(uncovered ? acc[c] / (65536 - uncovered) : acc[c] >> 16);
  return true;
}

int MaskedBlock(const Context& ctx, EffectDesc* desc, const RectL& srcBlock, const RectL& need,
                const uint8_t* source, int32_t stride, const uint8_t* sourceMask,
                int32_t maskStride, uint8_t* output, int32_t outStride, uint8_t* outMask,
                int32_t outMaskStride, FxKernelProgress* k) {
  const int32_t r = desc->param[RADIUS];
  const int32_t n = 2 * r + 1;
  const int32_t bpp = desc->bytesPerPixel;
  const int32_t w = RectWidth(srcBlock), h = RectHeight(srcBlock);
  const int32_t rows = RectHeight(need);
  const int32_t* weights = Weights(desc);
  auto* middle = static_cast<uint8_t*>(FxScratch(desc, MIDDLE, int64_t{w} * bpp * rows));
  // The row pass writes its blurred mask here and the column pass reads it as coverage, so a mask
  // that truncated to 0 counts as uncovered there.
  auto* middleMask = static_cast<uint8_t*>(FxScratch(desc, MIDDLE_MASK, int64_t{w} * rows));
  if (!middle || !middleMask) return FX_NO_MEMORY;
  const RectL& b = ctx.bounds;
  for (int32_t i = 0; i < rows; ++i) {
    const uint8_t* row = source + int64_t{i} * stride;
    const uint8_t* mrow = sourceMask + int64_t{i} * maskStride;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = srcBlock.x0 + x;
      uint8_t* colour = middle + (int64_t{i} * w + x) * bpp;
      if (!MaskedSum(weights, n, bpp,
                     [&](int32_t t, const uint8_t** p, int32_t* m) {
                       // Relative to need.x0, one index serves both rows: times bpp for the
                       // colour, as it is for the mask.
                       const int32_t xx = std::clamp(sx + t - r, b.x0, b.x1) - need.x0;
                       *p = row + int64_t{xx} * bpp;
                       *m = mrow[xx];
                     },
                     colour, middleMask + int64_t{i} * w + x))
        std::memset(colour, 0, bpp);
    }
    if (!FxKernelAt(k, uint32_t(i + 1))) return FX_CANCELLED;
  }
  for (int32_t j = 0; j < h; ++j) {
    const int32_t y = srcBlock.bottom + j;
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* colour = output + int64_t{j} * outStride + x * bpp;
      uint8_t* mask = outMask + int64_t{j} * outMaskStride + x;
      uint8_t mixed[4];
      // No covered sample: the pixel keeps the destination's colour, its mask 0.
      if (MaskedSum(weights, n, bpp,
                    [&](int32_t t, const uint8_t** p, int32_t* m) {
                      const int32_t yy = std::clamp(y + t - r, b.bottom, b.top) - need.bottom;
                      *p = middle + (int64_t{yy} * w + x) * bpp;
                      *m = middleMask[int64_t{yy} * w + x];
                    },
                    mixed, mask))
        std::memcpy(colour, mixed, bpp);
      else
        *mask = 0;
    }
    if (!FxKernelAt(k, uint32_t(rows + j + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// Runs one block from reading to writing. The destination is written only after both passes have
// finished, so a block cancelled in its passes leaves its pixels as they were.
int BlockJob(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto* ctx = static_cast<const Context*>(run->data);
  const int32_t r = desc->param[RADIUS];
  const int32_t bpp = desc->bytesPerPixel;
  const RectL dstBlock = BlockRect(*ctx, index);
  RectL srcBlock = dstBlock;
  RectOffset(&srcBlock, ctx->dx, ctx->dy);
  RectL need;
  // The passes need r more pixels on each side; what falls outside the bounds is not read but
  // replaced by the edge within the passes.
  FxGrowWithin(&srcBlock, &ctx->bounds, r, r, &need);
  if (RectIsEmpty(&need)) return FX_EMPTY_MAPPING;
  const int32_t w = RectWidth(srcBlock), h = RectHeight(srcBlock);
  const int32_t nw = RectWidth(need), nh = RectHeight(need);
  const int32_t stride = FxStride(nw, bpp), maskStride = FxStride(nw, 1);
  const int32_t outStride = FxStride(w, bpp), outMaskStride = FxStride(w, 1);
  auto* source = static_cast<uint8_t*>(FxScratch(desc, SOURCE, int64_t{stride} * nh));
  auto* output = static_cast<uint8_t*>(FxScratch(desc, OUT, int64_t{outStride} * h));
  if (!source || !output) return FX_NO_MEMORY;
  if (!ReadRows(ctx->src, need, 0, 0, source, stride)) return FX_LOCK_FAILED;
  FxKernelProgress k;
  // One step for each source row of the first pass and each output row of the second;
  // FxGaussianImage adds up the same sums for the whole run.
  FxKernelBegin(&k, progress, uint32_t(nh + h));
  int result;
  if (!ctx->masks) {
    result = PlainBlock(*ctx, desc, srcBlock, need, source, stride, output, outStride, &k);
    if (!result && !ImgWriteRect(ctx->dst, dstBlock.x0, dstBlock.bottom, w, h, outStride, output,
                                 0x80000))
      result = FX_LOCK_FAILED;
    return result;
  }
  auto* sourceMask = static_cast<uint8_t*>(FxScratch(desc, SOURCE_MASK, int64_t{maskStride} * nh));
  auto* outMask = static_cast<uint8_t*>(FxScratch(desc, OUT_MASK, int64_t{outMaskStride} * h));
  if (!sourceMask || !outMask) return FX_NO_MEMORY;
  const ImageHeader* dst = ctx->dst;
  // The destination's own colours stand where no sample is covered.
  if (!ReadRows(ctx->src->mask, need, ctx->src->maskRect.x0, ctx->src->maskRect.bottom,
                sourceMask, maskStride) ||
      !ReadRows(dst, dstBlock, 0, 0, output, outStride))
    return FX_LOCK_FAILED;
  result = MaskedBlock(*ctx, desc, srcBlock, need, source, stride, sourceMask, maskStride, output,
                       outStride, outMask, outMaskStride, &k);
  if (result) return result;
  if (!ImgWriteRect(ctx->dst, dstBlock.x0, dstBlock.bottom, w, h, outStride, output, 0x80000))
    return FX_LOCK_FAILED;
  // The blurred mask where the destination's mask reaches.
  RectL inMask = dstBlock;
  // From image coordinates to those of the mask, whose corner may lie elsewhere. Corners can turn
  // negative here, and the intersection below cuts them off.
  RectOffset(&inMask, -dst->maskRect.x0, -dst->maskRect.bottom);
  RectL whole, part;
  RectOfImage(&whole, dst->mask);
  // The colours are already written, so a block beside the mask is complete.
  if (!RectIntersect(&part, &inMask, &whole)) return FX_DONE;
  // Skips the rows and columns cut off: if inMask.x0 is -5 and part.x0 is 0, reading starts 5
  // bytes into the row.
  const uint8_t* first = outMask + int64_t{part.bottom - inMask.bottom} * outMaskStride +
                         (part.x0 - inMask.x0);
  return ImgWriteRect(dst->mask, part.x0, part.bottom, RectWidth(part), RectHeight(part),
                      outMaskStride, first, 0xC0000)
             ? FX_DONE
             : FX_LOCK_FAILED;
}

}  // namespace

// `out` must hold 257 rows of 2 * radius + 1 words. The radius must be 1 to FX_GAUSS_MAX_RADIUS: 0
// would divide by zero and a larger one would overrun `bell`.
void FxGaussianTable(int32_t radius, int32_t* out) {
  const int32_t n = 2 * radius + 1;
  int32_t* weights = out + 256 * n;
  double bell[2 * FX_GAUSS_MAX_RADIUS + 1];
  double sum = 0;
  for (int32_t k = -radius; k <= radius; ++k) {
    bell[k + radius] = std::exp(-double(k) * k * SPREAD / (double(radius) * radius));
    sum += bell[k + radius];
  }
  int32_t rest = 65536;
  for (int32_t k = -radius; k <= radius; ++k) {
    if (!k) continue;
    weights[k + radius] = static_cast<int32_t>(std::lround(65536.0 * bell[k + radius] / sum));
    rest -= weights[k + radius];
  }
  // The middle weight takes what rounding left over, so the sum is exactly 65536. For radius 1 the
  // sides are 6980 each and the middle is 51576. One unit short, a flat area of 200 would come out
  // as 199.
  weights[radius] = rest;
  for (int32_t v = 0; v < 256; ++v)
    for (int32_t k = 0; k < n; ++k) out[v * n + k] = v * weights[k];
}

EffectDesc* FxMakeGaussianBlur(int32_t type, int32_t radius) {
  EffectDesc* desc = FxCreate(FX_ID_GAUSSIAN, type);
  if (!desc) return nullptr;
  const int32_t r = std::clamp(radius, 1, FX_GAUSS_MAX_RADIUS);
  desc->param[RADIUS] = r;
  desc->param[SIDE] = 2 * r + 1;
  desc->wholeImage = FxGaussianImage;
  desc->fillsBlocks = 1;
  desc->workBuffer = FxAlloc(sizeof(int32_t) * size_t(2 * r + 1) * 257);
  // Without the table the descriptor is of no use, so it is freed and the caller gets null.
  if (!desc->workBuffer) {
    FxFree(desc);
    return nullptr;
  }
  FxGaussianTable(r, static_cast<int32_t*>(desc->workBuffer));
  return desc;
}

// The lower limit of 1 keeps the block counts in FxGaussianImage from dividing by zero.
void FxGaussianBlockSize(const ImageHeader* dst, int32_t* width, int32_t* height) {
  *width = std::clamp(dst->tileWidth, 1, FX_GAUSS_MAX_BLOCK);
  *height = std::clamp(2 * dst->tileHeight, 1, FX_GAUSS_MAX_BLOCK);
}

int FxGaussianImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                    const RectL* srcRect, const RectL* bounds, EffectDesc* desc,
                    FxProgress* progress) {
  Context ctx = {};
  ctx.dst = dst;
  ctx.src = src;
  ctx.bounds = *bounds;
  ctx.masks = dst->mask && src->mask;
  // Taken from the rects as given, before clipping: the clipped corner would shift the source
  // against the destination.
  ctx.dx = srcRect->x0 - dstRect->x0;
  ctx.dy = srcRect->bottom - dstRect->bottom;
  RectL whole;
  RectOfImage(&whole, dst);
  if (!RectIntersect(&ctx.dstRect, dstRect, &whole)) return FX_DONE;
  FxGaussianBlockSize(dst, &ctx.blockWidth, &ctx.blockHeight);
  // Rounds up so that a partial block counts: 300 columns in blocks of 128 make 3.
  ctx.across = (RectWidth(ctx.dstRect) + ctx.blockWidth - 1) / ctx.blockWidth;
  const int32_t down = (RectHeight(ctx.dstRect) + ctx.blockHeight - 1) / ctx.blockHeight;
  ctx.count = ctx.across * down;
  int64_t rows = 0;
  const int32_t r = desc->param[RADIUS];
  for (int32_t i = 0; i < ctx.count; ++i) {
    RectL block = BlockRect(ctx, i);
    RectOffset(&block, ctx.dx, ctx.dy);
    RectL need;
    FxGrowWithin(&block, &ctx.bounds, r, r, &need);
    // A block of 256 rows well inside the bounds with r = 10 adds 276 + 256 = 532 steps.
    rows += RectHeight(need) + RectHeight(block);
  }
  FxJobRun run = {desc, progress, ctx.count, rows, BlockJob, nullptr, &ctx};
  const int result = FxRunJobs(&run);
  // The work areas go with the run.
  FxReleaseBuffers(desc);
  return result;
}
