/*
 * Copies the source into the destination, then smears the destination in place, so a pixel reads
 * upwind neighbours that have already been smeared and a colour can travel many pixels in one
 * pass. The order of visits is therefore part of the result: pixels within a block, and blocks
 * within the rect, are taken from the upwind corner. FxSmearImage lays out the grid and starts the
 * jobs, and SmearJob picks the blocks for SmearOne, which reads a block with its upwind border,
 * smears it through FxSmearBlock and writes it back. The jobs share one SmearRun, whose wave
 * number changes only between batches of jobs.
 */
#include "effects/engine/smear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_run.h"
#include "raster/composite/composite.h"
#include "raster/image.h"
#include "raster/transfer.h"

namespace {

// Parameter words.
enum { STRENGTH = 1, THRESHOLD = 2, DIRECTION = 3 };

constexpr uint32_t DIRECT = 0xC0000;  // straight into the pixels, no mask or transparency
constexpr int32_t STRIP_BLOCK = 256;  // the block side of a strip image
constexpr double DEGREES = std::numbers::pi / 180;

// The walk: columns from the left, rows from the bottom, or the other way.
struct Walk {
  bool rightward;
  bool upward;
  bool acrossX;  // the upwind neighbours lie in other columns
  bool acrossY;  // ... in other rows
};

// Expects a direction in 0..359. Direction 30 walks rightward and upward with neighbours across
// both axes; direction 0 has neighbours only in the column to the left, so its rows are
// independent of each other.
Walk WalkOf(int32_t direction) {
  return {direction <= 90 || direction > 270, direction < 180,
          direction != 90 && direction != 270, direction != 0 && direction != 180};
}

// Draws by position are 15 bits, as many as a classic generator gives.
int32_t Draw(uint64_t seed, int32_t x, int32_t y) {
  return int32_t(FxPositionHash(seed, x, y) & 0x7FFF);
}

// Works for one pixel layout at a time. Neighbours are reached by fixed byte offsets without
// bounds tests, so the caller must supply the upwind row and column, and the loops must run away
// from them.
template <int type>
void SmearPixels(uint8_t* block, int32_t stride, int32_t x, int32_t y, int32_t width,
                 int32_t height, uint8_t* mask, int32_t maskStride, const EffectDesc* desc) {
  constexpr int32_t bpp = type == IMG_CMYK32 ? 4 : type == IMG_RGB24 || type == IMG_LAB24 ? 3 : 1;
  const int32_t direction = desc->param[DIRECTION];
  const Walk walk = WalkOf(direction);
  const FxSmearUpwind up = FxSmearUpwindOf(direction);
  const int32_t W = FxSmearWeight(desc->param[STRENGTH]), X = 256 - W;
  const int32_t T = FxSmearThreshold(type, desc->param[THRESHOLD]);
  // The two weights add up to 1024, which the shift by 10 divides out again. With w 591, a
  // straight sample of 100 and a diagonal one of 200 blend to 157.
  const int32_t w = up.w, v = 1024 - w;
  // Offsets are 64-bit and signed: the upwind neighbour may lie below or to the left of the pixel.
  const int64_t straight = int64_t{up.straightY} * stride + up.straightX * bpp;
  const int64_t diagonal = int64_t{up.diagonalY} * stride + up.diagonalX * bpp;
  const int64_t straightMask = int64_t{up.straightY} * maskStride + up.straightX;
  const int64_t diagonalMask = int64_t{up.diagonalY} * maskStride + up.diagonalX;
  const uint64_t seed = desc->runSeed;
  for (int32_t jj = 0; jj < height; ++jj) {
    const int32_t j = walk.upward ? jj : height - 1 - jj;
    for (int32_t ii = 0; ii < width; ++ii) {
      const int32_t i = walk.rightward ? ii : width - 1 - ii;
      uint8_t* p = block + int64_t{j} * stride + int64_t{i} * bpp;
      const uint8_t* s = p + straight;
      const uint8_t* d = p + diagonal;
      int32_t n[bpp];
      for (int32_t c = 0; c < bpp; ++c) n[c] = (w * d[c] + v * s[c]) >> 10;
      bool accepted;
      if constexpr (type == IMG_RGB24) {
        // The weights sum to 10, so D reaches at most 2550, the modulus of the draw. A neighbour
        // 20 higher in each component gives D = 200; with threshold 20, T is 510 and the pixel is
        // accepted when the reduced draw is below 710. A neighbour that is not brighter is refused
        // whatever the threshold.
        const int32_t D = (n[0] - p[0]) + 3 * (n[1] - p[1]) + 6 * (n[2] - p[2]);
        accepted = D >= 1 && Draw(seed, x + i, y + j) % 2550 - T < D;
      } else if constexpr (type == IMG_CMYK32) {
        // The differences are reversed because less ink is brighter. The weights sum to 20, hence
        // the range of 5100.
        const int32_t D = 3 * (p[0] - n[0]) + 6 * (p[1] - n[1]) + (p[2] - n[2]) +
                          10 * (p[3] - n[3]);
        accepted = D >= 1 && Draw(seed, x + i, y + j) % 5100 - T < D;
      } else {
        // Grey, mask and the lightness of Lab.
        accepted = n[0] > p[0] && (Draw(seed, x + i, y + j) & (255 - T)) < n[0] - p[0];
      }
      if (!accepted) continue;
      // X + W is 256, so the mix stays within a byte. At strength 50, W is 192, and a pixel of 100
      // beside a blend of 200 becomes 175. In Lab all three components move, though only the first
      // decided.
      for (int32_t c = 0; c < bpp; ++c) p[c] = uint8_t((X * p[c] + W * n[c]) >> 8);
      // The mask moves only where the colour did and with the same weights, so coverage travels
      // along with the pixel it belongs to.
      if (mask) {
        uint8_t* m = mask + int64_t{j} * maskStride + i;
        const int32_t nm = (w * m[diagonalMask] + v * m[straightMask]) >> 10;
        *m = uint8_t((X * *m + W * nm) >> 8);
      }
    }
  }
}

// One run: the destination's blocks in walking order, block (i, j) the i-th column and the
// j-th row of blocks from the upwind corner. A block needs the blocks before it in both, so a
// wave of blocks with the same i + j runs at once; when the neighbours lie only along rows (or
// columns), each row (column) of blocks is one job walked in order.
struct SmearRun {
  ImageHeader* dst;
  bool masks;
  // The destination rect clipped to the image.
  RectL rect;
  Walk walk;
  int32_t side[2];     // block width and height, on the destination's tile grid
  int32_t first[2];    // the grid's first column and row meeting the rect
  int32_t count[2];    // columns and rows of blocks
  // Read by the running jobs, so it may change only once a batch has finished.
  int32_t wave;        // i + j of the wave running; -1: rows or columns are the jobs
  bool chainsAreRows;  // with wave -1
};

// Scratch slots; the two buffers are in use at the same time and need one each.
enum { PIXELS, MASK };

// The block's rect: its grid cell within the rect, less the rect's upwind column and row.
bool BlockRect(const SmearRun& run, int32_t i, int32_t j, RectL* out) {
  // Block indices count from the upwind corner while grid columns count from the left, so a
  // leftward walk mirrors them. The rows below do the same.
  const int32_t column = run.first[0] + (run.walk.rightward ? i : run.count[0] - 1 - i);
  const int32_t row = run.first[1] + (run.walk.upward ? j : run.count[1] - 1 - j);
  RectL cell = {column * run.side[0], (row + 1) * run.side[1] - 1, (column + 1) * run.side[0] - 1,
                row * run.side[1]};
  RectL r;
  if (!RectIntersect(&r, &cell, &run.rect)) return false;
  // Pixels on the rect's upwind edge have no neighbour inside the rect and keep their copied
  // values. Trimming them here also means the border that SmearOne adds never reaches outside the
  // rect.
  if (run.walk.acrossX && run.walk.rightward && r.x0 == run.rect.x0) ++r.x0;
  if (run.walk.acrossX && !run.walk.rightward && r.x1 == run.rect.x1) --r.x1;
  if (run.walk.acrossY && run.walk.upward && r.bottom == run.rect.bottom) ++r.bottom;
  if (run.walk.acrossY && !run.walk.upward && r.top == run.rect.top) --r.top;
  *out = r;
  // A cell one pixel wide or high can be trimmed to nothing, which leaves no work for that block.
  return r.x0 <= r.x1 && r.bottom <= r.top;
}

// The border is read from the destination itself, so the upwind blocks must already have been
// written back.
int SmearOne(const SmearRun& run, int32_t i, int32_t j, EffectDesc* desc) {
  RectL b;
  if (!BlockRect(run, i, j, &b)) return FX_DONE;
  // The block with its upwind column and row.
  RectL a = b;
  if (run.walk.acrossX && run.walk.rightward) --a.x0;
  if (run.walk.acrossX && !run.walk.rightward) ++a.x1;
  if (run.walk.acrossY && run.walk.upward) --a.bottom;
  if (run.walk.acrossY && !run.walk.upward) ++a.top;
  const int32_t bpp = desc->bytesPerPixel, aw = RectWidth(a), ah = RectHeight(a);
  const int32_t stride = FxStride(aw, bpp), maskStride = FxStride(aw, 1);
  auto* pixels = static_cast<uint8_t*>(FxScratch(desc, PIXELS, int64_t{stride} * ah));
  if (!pixels) return FX_NO_MEMORY;
  ImgReadRequest read = {run.dst, a.x0, a.bottom, aw, ah, pixels};
  if (!ImgReadRect(&read)) return FX_NO_MEMORY;
  // 1 where the border was added on the left or below, otherwise 0; it steps from the buffer's
  // corner to the block's first pixel.
  const int32_t ox = b.x0 - a.x0, oy = b.bottom - a.bottom;
  uint8_t* block = pixels + int64_t{oy} * stride + int64_t{ox} * bpp;
  uint8_t* mask = nullptr;
  ImageHeader* dstMask = run.dst->mask;
  // The mask image has its own origin, so destination coordinates are shifted by the corner of
  // maskRect.
  const int32_t mx = run.masks ? run.dst->maskRect.x0 : 0;
  const int32_t my = run.masks ? run.dst->maskRect.bottom : 0;
  if (run.masks) {
    mask = static_cast<uint8_t*>(FxScratch(desc, MASK, int64_t{maskStride} * ah));
    if (!mask) return FX_NO_MEMORY;
    ImgReadRequest readMask = {dstMask, a.x0 - mx, a.bottom - my, aw, ah, mask};
    if (!ImgReadRect(&readMask)) return FX_NO_MEMORY;
    mask += int64_t{oy} * maskStride + ox;
  }
  const int32_t bw = RectWidth(b), bh = RectHeight(b);
  FxSmearBlock(block, stride, b.x0, b.bottom, bw, bh, mask, maskStride, desc);
  // Only the block goes back, not its border: those pixels belong to finished blocks, which other
  // blocks of the same wave may be reading.
  if (!ImgWriteRect(run.dst, b.x0, b.bottom, bw, bh, stride, block, DIRECT)) return FX_NO_MEMORY;
  if (mask && !ImgWriteRect(dstMask, b.x0 - mx, b.bottom - my, bw, bh, maskStride, mask, DIRECT))
    return FX_NO_MEMORY;
  return FX_DONE;
}

int SmearJob(const FxJobRun* job, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto& run = *static_cast<const SmearRun*>(job->data);
  FxKernelProgress k;
  if (run.wave >= 0) {
    // The first column index that has a row in this wave. With 4 columns and 3 rows, wave 4 starts
    // at i = 2 and holds blocks (2, 2) and (3, 1).
    const int32_t i = std::max(0, run.wave - (run.count[1] - 1)) + index;
    FxKernelBegin(&k, progress, 1);
    if (const int result = SmearOne(run, i, run.wave - i, desc)) return result;
    return FxKernelAt(&k, 1) ? FX_DONE : FX_CANCELLED;
  }
  const int32_t length = run.count[run.chainsAreRows ? 0 : 1];
  FxKernelBegin(&k, progress, uint32_t(length));
  // The blocks of a chain run in upwind order within one job, since each needs the border written
  // by the one before.
  for (int32_t t = 0; t < length; ++t) {
    const int result = run.chainsAreRows ? SmearOne(run, t, index, desc)
                                         : SmearOne(run, index, t, desc);
    if (result) return result;
    if (!FxKernelAt(&k, uint32_t(t + 1))) return FX_CANCELLED;
  }
  return FX_DONE;
}

// The types SmearPixels can handle; for others the image handler stops after the copy.
bool Smears(int32_t type) {
  return type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_GRAY8 || type == IMG_LAB24 ||
         type == IMG_MASK8;
}

}  // namespace

FxSmearUpwind FxSmearUpwindOf(int32_t direction) {
  // The direction the colour comes from, opposite to the smear: 30 gives 210. The remainder is
  // normalised first so that negative angles work too.
  const int32_t C = ((direction % 360 + 360) % 360 + 180) % 360;
  FxSmearUpwind u = {};
  int32_t delta = 0;
  const auto set = [&](int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t axis) {
    u.straightX = sx;
    u.straightY = sy;
    u.diagonalX = dx;
    u.diagonalY = dy;
    delta = C - axis;
  };
  // On an exact axis the diagonal repeats the straight neighbour. It is read even at weight 0, and
  // SmearOne supplies no border row or column across that axis.
  if (C == 0) set(1, 0, 1, 0, 0);
  else if (C <= 45) set(1, 0, 1, 1, 0);
  else if (C < 90) set(0, 1, 1, 1, 90);
  else if (C == 90) set(0, 1, 0, 1, 90);
  else if (C <= 135) set(0, 1, -1, 1, 90);
  else if (C < 180) set(-1, 0, -1, 1, 180);
  else if (C == 180) set(-1, 0, -1, 0, 180);
  else if (C <= 225) set(-1, 0, -1, -1, 180);
  else if (C < 270) set(0, -1, -1, -1, 270);
  else if (C == 270) set(0, -1, 0, -1, 270);
  else if (C <= 315) set(0, -1, 1, -1, 270);
  else set(1, 0, 1, -1, 360);
  // The tangent is how far the upwind line drifts sideways over one step. Direction 30 gives 210,
  // which is 30 from the axis at 180, so w is 591. The angle is negative when the axis lies ahead,
  // hence the absolute value.
  u.w = int32_t(1024 * std::fabs(std::tan(delta * DEGREES)));
  return u;
}

int32_t FxSmearWeight(int32_t strength) { return (strength * 128 + 64) / 100 + 128; }

int32_t FxSmearThreshold(int32_t type, int32_t threshold) {
  // Each scale matches the largest difference SmearPixels can compute for the type, so threshold
  // 100 accepts any brighter neighbour.
  if (type == IMG_RGB24) return threshold * 2550 / 100;
  if (type == IMG_CMYK32) return threshold * 5100 / 100;
  return threshold * 255 / 100;
}

EffectDesc* FxCreateSmear(int32_t type, int32_t strength, int32_t threshold, int32_t direction) {
  EffectDesc* desc = FxCreate(FX_ID_SMEAR, type);
  if (!desc) return nullptr;
  desc->param[STRENGTH] = std::clamp(strength, 1, 100);
  desc->param[THRESHOLD] = std::clamp(threshold, 0, 100);
  desc->param[DIRECTION] = ((direction % 360) + 360) % 360;
  desc->wholeImage = FxSmearImage;
  return desc;
}

void FxSmearBlock(uint8_t* block, int32_t stride, int32_t x, int32_t y, int32_t width,
                  int32_t height, uint8_t* mask, int32_t maskStride, const EffectDesc* desc) {
  switch (desc->type) {
    case IMG_RGB24:
      return SmearPixels<IMG_RGB24>(block, stride, x, y, width, height, mask, maskStride, desc);
    case IMG_CMYK32:
      return SmearPixels<IMG_CMYK32>(block, stride, x, y, width, height, mask, maskStride, desc);
    case IMG_LAB24:
      return SmearPixels<IMG_LAB24>(block, stride, x, y, width, height, mask, maskStride, desc);
    case IMG_GRAY8:
    // Masks share the grey code: one byte per pixel and the same threshold scale.
    case IMG_MASK8:
      return SmearPixels<IMG_GRAY8>(block, stride, x, y, width, height, mask, maskStride, desc);
    default:
      return;
  }
}

int FxSmearImage(ImageHeader* dst, ImageHeader* src, const RectL* dstRect, const RectL* srcRect,
                 const RectL*, EffectDesc* desc, FxProgress* progress) {
  const int32_t w = RectWidth(*dstRect), h = RectHeight(*dstRect);
  const bool masks = FxBothMasked(dst, src);
  // The copy comes before the type test, so a type that cannot be smeared still arrives in the
  // destination unchanged.
  if (!ImgComposite(nullptr, dst, dstRect->x0, dstRect->bottom, w, h, nullptr, src, srcRect->x0,
                    srcRect->bottom, w, h, nullptr, DIRECT))
    return FX_NO_MEMORY;
  if (masks &&
      !ImgComposite(nullptr, dst->mask, dstRect->x0 - dst->maskRect.x0,
                    dstRect->bottom - dst->maskRect.bottom, w, h, nullptr, src->mask,
                    srcRect->x0 - src->maskRect.x0, srcRect->bottom - src->maskRect.bottom, w,
                    h, nullptr, DIRECT))
    return FX_NO_MEMORY;
  if (!Smears(desc->type)) return FX_DONE;
  SmearRun run = {};
  run.dst = dst;
  run.masks = masks;
  RectL clip;
  RectOfImage(&clip, dst);
  if (!RectIntersect(&run.rect, dstRect, &clip)) return FX_DONE;
  run.walk = WalkOf(desc->param[DIRECTION]);
  const bool tiled = ImgIsTiled(dst) && dst->tileWidth > 0 && dst->tileHeight > 0;
  run.side[0] = tiled ? dst->tileWidth : STRIP_BLOCK;
  run.side[1] = tiled ? dst->tileHeight : STRIP_BLOCK;
  // The grid starts at the image's origin, not the rect's. With tiles 128 wide, a rect from x 100
  // to 300 meets columns 0 to 2, three in all.
  run.first[0] = run.rect.x0 / run.side[0];
  run.first[1] = run.rect.bottom / run.side[1];
  run.count[0] = run.rect.x1 / run.side[0] - run.first[0] + 1;
  run.count[1] = run.rect.top / run.side[1] - run.first[1] + 1;
  const int64_t blocks = int64_t{run.count[0]} * run.count[1];
  if (!run.walk.acrossX || !run.walk.acrossY) {
    // Rows of blocks alone when the neighbours lie along rows, columns when along columns.
    run.wave = -1;
    // Neighbours in the same row make the rows independent, so each row of blocks becomes a job;
    // otherwise each column does.
    run.chainsAreRows = !run.walk.acrossY;
    FxJobRun job = {desc, progress, run.count[run.chainsAreRows ? 1 : 0], blocks, SmearJob,
                    nullptr, &run};
    return FxRunJobs(&job);
  }
  // The number of distinct sums i + j: 4 columns and 3 rows give 6 waves, numbered 0 to 5.
  const int32_t waves = run.count[0] + run.count[1] - 1;
  FxProgressBlock bracket;
  FxProgressBegin(&bracket, progress, 1, waves);
  int result = FX_DONE;
  for (run.wave = 0; run.wave < waves && !result; ++run.wave) {
    // The range of i whose row, wave - i, lies within the grid. SmearJob derives the same lower
    // bound, so the two must be changed together.
    const int32_t lo = std::max(0, run.wave - (run.count[1] - 1));
    const int32_t hi = std::min(run.wave, run.count[0] - 1);
    FxJobRun job = {desc, progress, hi - lo + 1, hi - lo + 1, SmearJob, nullptr, &run};
    // The next wave reads borders this one writes, so the waves run one after another and a
    // failure or cancellation ends the loop.
    result = FxRunJobs(&job);
    if (!result && !FxProgressStep(&bracket, 1)) result = FX_CANCELLED;
  }
  // Reached after a failure or cancellation as well, so the progress bracket is closed on those
  // paths too.
  FxProgressEnd(&bracket, progress);
  return result;
}
