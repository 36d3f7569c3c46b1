// The mask-aware window filters: only window pixels whose source mask value m is above 0 count,
// weighted by m where the mode sums. Run as a whole-image handler over the blocks of the
// destination's tiles and the tiles of its attached mask inside them, like FxRun; each block
// reads its source rows and source mask rows, padded by the radius, edges repeated.
#include <algorithm>
#include <cstring>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_run.h"
#include "effects/engine/window_filter.h"
#include "effects/engine/window_rows.h"
#include "raster/cache/tile.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

// Slots of the descriptor's scratch memory. Each buffer needs its own, since the pixels, mask
// values, greys and sums of a block are in use together.
enum Scratch { READ = 0, READ_MASK = 1, PIXELS = 2, MASKS = 3, GREYS = 4, SUMS = 5 };

// Shared by the blocks of one run; dx and dy lead from a destination position to its source
// position.
struct Context {
  ImageHeader* dst;
  ImageHeader* src;
  int32_t dx;
  int32_t dy;
  FxBlockList list;
};

// One block's padded input. The window of output pixel (x, j) covers padded rows j to j + n - 1
// and columns x to x + n - 1, so its centre is at row j + R, column x + R. The row functions rely
// on this layout.
struct Block : FxWindowShape {
  int32_t pw;           // padded width: w + 2R
  const uint8_t* px;    // (h + 2R) rows of pw pixels
  const uint8_t* mk;    // their mask values
  const int32_t* grey;  // their grey values (mode 1)
  EffectDesc* desc;
  FxKernelProgress progress;
};

inline const uint8_t* PixelAt(const Block& b, int32_t row, int32_t col) {
  return b.px + (int64_t{row} * b.pw + col) * b.bpp;
}
inline int32_t MaskAt(const Block& b, int32_t row, int32_t col) {
  return b.mk[int64_t{row} * b.pw + col];
}

// Reads the block's padded rows and mask rows: source positions clamped to the source image,
// mask values 0 outside the source's mask.
bool ReadBlock(Block* b, const ImageHeader* src, const RectL& area) {
  const int32_t R = b->R;
  const int32_t bpp = b->bpp;
  const int32_t rows = b->h + 2 * R;
  RectL whole;
  RectOfImage(&whole, src);
  RectL need;
  // Cut only at the image's edges, so clamping to this rect further down repeats exactly the edge
  // pixels.
  FxGrowWithin(&area, &whole, R, R, &need);
  const int32_t nw = RectWidth(need);
  const int32_t nh = RectHeight(need);
  const int32_t stride = FxStride(nw, bpp);
  const int32_t maskStride = FxStride(nw, 1);
  auto* read = static_cast<uint8_t*>(FxScratch(b->desc, READ, int64_t{stride} * nh));
  auto* readMask = static_cast<uint8_t*>(FxScratch(b->desc, READ_MASK, int64_t{maskStride} * nh));
  auto* px = static_cast<uint8_t*>(FxScratch(b->desc, PIXELS, int64_t{rows} * b->pw * bpp));
  auto* mk = static_cast<uint8_t*>(FxScratch(b->desc, MASKS, int64_t{rows} * b->pw));
  if (!read || !readMask || !px || !mk) return false;
  ImgReadRequest request = {const_cast<ImageHeader*>(src), need.x0, need.bottom, nw, nh, read};
  if (!ImgReadRect(&request)) return false;
  // The source mask under the needed rect.
  const ImageHeader* mask = src->mask;
  RectL inMask = need;
  // The mask has its own origin: source column 40 under a mask rect starting at 30 is mask column
  // 10. The mask itself is taken for granted, since FxWindowMaskedImage checks for it before the
  // blocks run.
  RectOffset(&inMask, -src->maskRect.x0, -src->maskRect.bottom);
  // When the rect misses the mask altogether the read below is skipped, and these zeros mark the
  // pixels as not counted.
  std::memset(readMask, 0, size_t(maskStride) * nh);
  ImgReadRequest maskRequest = {const_cast<ImageHeader*>(mask), inMask.x0, inMask.bottom, nw,
                                nh, readMask};
  RectL maskWhole;
  RectOfImage(&maskWhole, mask);
  if (RectIntersect(nullptr, &inMask, &maskWhole) && !ImgReadRect(&maskRequest)) return false;
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t y = std::clamp(area.bottom - R + i, need.bottom, need.top) - need.bottom;
    for (int32_t c = 0; c < b->pw; ++c) {
      // At the left edge of an image starting at 0, with R = 2, the padded columns read source
      // columns 0, 0, 0, 1, 2 and so on.
      const int32_t x = std::clamp(area.x0 - R + c, need.x0, need.x1) - need.x0;
      std::memcpy(px + (int64_t{i} * b->pw + c) * bpp, read + int64_t{y} * stride + x * bpp, bpp);
      mk[int64_t{i} * b->pw + c] = readMask[int64_t{y} * maskStride + x];
    }
  }
  b->px = px;
  b->mk = mk;
  if (b->f->mode == FX_WINDOW_EXTREMES) {
    auto* grey = static_cast<int32_t*>(FxScratch(b->desc, GREYS, int64_t{rows} * b->pw * 4));
    if (!grey) return false;
    // The padded rows are packed without gaps, so one call converts them all as a single long row.
    FxRowToGrey(px, rows * b->pw, b->f->type, grey);
    b->grey = grey;
  }
  return true;
}

// The final blend as a fraction of 256, and only where the centre counts.
inline uint8_t Blend(const FxWindowFilter* f, int64_t t, int32_t x, bool centre) {
  // Clamping comes first, so the blend runs between two byte values and its result stays in range.
  t = std::clamp<int64_t>(t, 0, 255);
  // The ids listed here have used their strength already, as a mix, a factor or a threshold;
  // blending again would apply it twice.
  if (!centre || f->strength >= 100 || f->id == FX_ID_RING || f->id == FX_ID_RELIEF ||
      f->id == FX_ID_DESPECKLE)
    return static_cast<uint8_t>(t);
  // Strength 50 becomes 128: a source value of 100 and a result of 200 give 150.
  const int64_t s = int64_t{f->strength} * 256 / 100;
  return static_cast<uint8_t>(x + (t - x) * s / 256);
}

// Mode 0: column sums of v x m and of m slide along the row.
void SumRow(const Block& b, int32_t j, int32_t c, uint8_t* out, int64_t* cols) {
  const int32_t n = b.n;
  for (int32_t col = 0; col < b.pw; ++col) {
    int64_t vm = 0, m = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t mv = MaskAt(b, j + i, col);
      vm += int64_t{PixelAt(b, j + i, col)[c]} * mv;
      m += mv;
    }
    // Two sums per column side by side, the weighted values and the weights; this is why
    // MaskedBlock asks for 16 bytes a column.
    cols[2 * col] = vm;
    cols[2 * col + 1] = m;
  }
  int64_t vm = 0, m = 0;
  for (int32_t k = 0; k < n; ++k) {
    vm += cols[2 * k];
    m += cols[2 * k + 1];
  }
  for (int32_t x = 0; x < b.w; ++x) {
    const int32_t X = PixelAt(b, j + b.R, x + b.R)[c];
    const bool centre = MaskAt(b, j + b.R, x + b.R) > 0;
    // Values 100 with mask 255 and 200 with mask 51 give 35700 / 306 = 116. With nothing counted
    // vm is 0 as well, so the mean is 0.
    const int64_t mean = m ? vm / m : vm;
    int64_t t = mean;
    // Adds the distance from the mean once more: 120 over a mean of 100 gives 140. An uncounted
    // centre gets the plain mean in this and the next filter.
    if (centre && b.f->id == FX_ID_SHARPEN) t = 2 * X - mean;
    // A flat area ends at 128: the middle term is then -X, which cancels the mean.
    if (centre && b.f->id == FX_ID_HIGH_PASS) t = mean + X * (X - mean - 128) / 128 + 128;
    out[x * b.bpp + c] = Blend(b.f, t, X, centre);
    // After the last pixel there is no further column to take in; sliding once more would read
    // past the padded row.
    if (x + 1 < b.w) {
      vm += cols[2 * (x + n)] - cols[2 * x];
      m += cols[2 * (x + n) + 1] - cols[2 * x + 1];
    }
  }
}

// Mode 1: the whole pixel at which the extreme grey of the counted ones lies.
void ExtremeRow(const Block& b, int32_t j, uint8_t* out) {
  const bool most = b.f->id == FX_ID_MAXIMUM;
  for (int32_t x = 0; x < b.w; ++x) {
    // Stays null until a counted pixel turns up, so the first one is taken whatever its grey.
    const uint8_t* best = nullptr;
    int32_t bestGrey = 0;
    for (int32_t i = 0; i < b.n; ++i) {
      for (int32_t k = 0; k < b.n; ++k) {
        if (!MaskAt(b, j + i, x + k)) continue;
        const int32_t g = b.grey[int64_t{j + i} * b.pw + x + k];
        // The strict comparison keeps the first of several equal greys, in row order. Choosing by
        // grey and copying whole pixels avoids mixing channels of different pixels.
        if (!best || (most ? g > bestGrey : g < bestGrey)) {
          best = PixelAt(b, j + i, x + k);
          bestGrey = g;
        }
      }
    }
    const uint8_t* centre = PixelAt(b, j + b.R, x + b.R);
    const bool counted = MaskAt(b, j + b.R, x + b.R) > 0;
    // A window without any counted pixel leaves the source pixel as it is.
    for (int32_t c = 0; c < b.bpp; ++c)
      out[x * b.bpp + c] = best ? Blend(b.f, best[c], centre[c], counted) : centre[c];
  }
}

// Mode 2: weights times value times m, over the divisor scaled to the counted weight.
void KernelRow(const Block& b, int32_t j, uint8_t* out) {
  const FxWindowFilter* f = b.f;
  const int32_t side = 2 * f->radius + 1;
  // The block's radius may be smaller than the filter's, and then only the middle of the kernel is
  // used: radius 3 held to 1 gives side 7 and skip 2, so the first weight is kernel[16].
  const int32_t skip = f->radius - b.R;
  const int64_t divisor = f->kernel[side * side];
  const int64_t offset = f->kernel[side * side + 1];
  int64_t weights = 0;
  for (int32_t i = 0; i < b.n; ++i)
    for (int32_t k = 0; k < b.n; ++k) weights += f->kernel[(i + skip) * side + k + skip];
  // The divisor per unit of weight, in 256ths. Nine ones with divisor 9 give 256; with divisor 18
  // they give 512, which halves the result.
  const int64_t d = divisor && weights ? divisor * 256 / weights : 256;
  for (int32_t x = 0; x < b.w; ++x) {
    int64_t sum[4] = {0, 0, 0, 0};
    int64_t counted = 0;
    for (int32_t i = 0; i < b.n; ++i) {
      for (int32_t k = 0; k < b.n; ++k) {
        const int64_t w = f->kernel[(i + skip) * side + k + skip];
        const int32_t m = MaskAt(b, j + i, x + k);
        if (!w || !m) continue;
        const uint8_t* p = PixelAt(b, j + i, x + k);
        for (int32_t c = 0; c < b.bpp; ++c) sum[c] += w * p[c] * m;
        counted += w * m;
      }
    }
    // With nine ones, divisor 9 and just three pixels counted at 255, this is 765, and the result
    // is the mean of those three. The minimum of 1 prevents a division by 0 when nothing counts;
    // the sums are 0 then, and the offset remains.
    const int64_t scaled = std::max<int64_t>(d * counted / 256, 1);
    const uint8_t* centre = PixelAt(b, j + b.R, x + b.R);
    const bool isCounted = MaskAt(b, j + b.R, x + b.R) > 0;
    for (int32_t c = 0; c < b.bpp; ++c) {
      const int32_t X = centre[c];
      int64_t t;
      if (f->id == FX_ID_RELIEF) {
        // The coverage taken as a fraction: a relief's weights sum to 0.
        t = sum[c] / 255 * f->strength / 25600;
        const int64_t add = f->colourMode ? f->colour[c] : (isCounted ? X : 0);
        // In image type 11 only channel 0 receives the relief; the others take the base value
        // unchanged.
        t = f->type == 11 && c > 0 ? add : t + add;
      } else {
        t = offset + sum[c] / scaled;
        if (f->id == FX_ID_RING && isCounted) {
          // Clamped before the mix so that the step away from X starts from a byte value. With X =
          // 100, t = 120 and a stored strength of 51 the result is 110.
          t = std::clamp<int64_t>(t, 0, 255);
          t = X + (t - X) * f->strength / 100;
        }
      }
      out[x * b.bpp + c] = Blend(f, t, X, isCounted);
    }
  }
}

// Mode 3: a histogram of the counted values slides along the row.
void RankRow(const Block& b, int32_t j, int32_t c, uint8_t* out) {
  int32_t hist[256] = {};
  int32_t count = 0;
  auto add = [&](int32_t row, int32_t col, int32_t step) {
    // The mask test applies to entering and leaving pixels alike, so whatever is taken out was put
    // in before and no count goes negative.
    if (MaskAt(b, row, col)) {
      hist[PixelAt(b, row, col)[c]] += step;
      count += step;
    }
  };
  for (int32_t i = 0; i < b.n; ++i)
    for (int32_t k = 0; k < b.n; ++k) add(j + i, k, 1);
  for (int32_t x = 0; x < b.w; ++x) {
    const int32_t X = PixelAt(b, j + b.R, x + b.R)[c];
    const bool centre = MaskAt(b, j + b.R, x + b.R) > 0;
    int32_t t = X;
    if (count) {
      // Walks up until more than half the counted values are at or below v. An even count gives
      // the upper of the two middle values: 10 and 20 give 20.
      int32_t v = 0, below = 0;
      while (below + hist[v] <= count / 2) below += hist[v++];
      t = v;
      // Smaller differences keep the source value; a threshold of 0 always takes the median.
      if (centre && b.f->id == FX_ID_DESPECKLE && std::abs(v - X) < b.f->strength) t = X;
    }
    out[x * b.bpp + c] = static_cast<uint8_t>(t);
    if (x + 1 < b.w) {
      for (int32_t i = 0; i < b.n; ++i) {
        add(j + i, x, -1);
        add(j + i, x + b.n, 1);
      }
    }
  }
}

// Handles one block from start to end. Reading and scratch requests come before the tile is
// locked, so their failures can return directly; after the lock each path has to reach the unlock.
int MaskedBlock(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto* ctx = static_cast<const Context*>(run->data);
  const FxBlock& block = ctx->list.blocks[index];
  const auto* f = static_cast<const FxWindowFilter*>(desc->owned);
  Block b = {};
  // The radius is held by the source's height alone.
  static_cast<FxWindowShape&>(b) =
      FxWindowShapeFor(f, ctx->src->height, RectWidth(block.area), RectHeight(block.area));
  b.pw = b.w + 2 * b.R;
  b.desc = desc;
  // Block areas are destination positions; the shift turns them into the source positions
  // ReadBlock expects.
  RectL srcArea = block.area;
  RectOffset(&srcArea, ctx->dx, ctx->dy);
  if (!ReadBlock(&b, ctx->src, srcArea)) return FX_NO_MEMORY;
  auto* sums = static_cast<int64_t*>(FxScratch(desc, SUMS, int64_t{b.pw} * 16));
  if (!sums) return FX_NO_MEMORY;
  FxKernelBegin(&b.progress, progress, uint32_t(b.h));
  if (!TileLockForWrite(block.tile)) return FX_LOCK_FAILED;
  TileRec* tile = block.tile;
  int result = FX_DONE;
  // A non-zero result ends the loop instead of returning, so a cancelled block still unlocks its
  // tile.
  for (int32_t j = 0; j < b.h && !result; ++j) {
    // Tile rows count up from the rect's bottom: an area starting 8 rows above it begins at 8 *
    // rowBytes.
    uint8_t* out = tile->data + int64_t{block.area.bottom + j - tile->rect.bottom} * tile->rowBytes +
                   int64_t{block.area.x0 - tile->rect.x0} * b.bpp;
    switch (f->mode) {
      case FX_WINDOW_SUMS:
        for (int32_t c = 0; c < b.bpp; ++c) SumRow(b, j, c, out, sums);
        break;
      case FX_WINDOW_EXTREMES:
        ExtremeRow(b, j, out);
        break;
      case FX_WINDOW_KERNEL:
        KernelRow(b, j, out);
        break;
      default:
        for (int32_t c = 0; c < b.bpp; ++c) RankRow(b, j, c, out);
        break;
    }
    if (!FxKernelAt(&b.progress, uint32_t(j + 1))) result = FX_CANCELLED;
  }
  // A failed unlock is reported only if nothing went wrong earlier, so a cancellation keeps its
  // own code.
  if (!TileUnlock(tile) && !result) result = FX_LOCK_FAILED;
  return result;
}

}  // namespace

int FxWindowMaskedImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect,
                        const RectL* srcRect, const RectL*, EffectDesc* desc,
                        FxProgress* progress) {
  if (!FxBothMasked(dst, src)) return FX_NO_MASKS;
  // Lives on this stack frame and is read by each block through run->data. With a source rect
  // starting at column 100 and a destination rect at 40, dx is 60.
  Context ctx = {dst, src, srcRect->x0 - dstRect->x0, srcRect->bottom - dstRect->bottom, {}};
  return FxRunBlocks(&ctx.list, dst, dstRect, true, desc, progress, MaskedBlock, nullptr, &ctx);
}
