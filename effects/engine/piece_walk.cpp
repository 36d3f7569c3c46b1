/*
 * Runs a pixel kernel over a rectangle of a tiled image, with the source read at a fixed offset,
 * and gives kernels the means to read that source. FxPieceWalk lists the destination's blocks,
 * WalkBlocks groups them into one job per tile, and each job locks its tile and hands the pieces
 * to the kernel through RunPiece. The jobs share one context, which is filled before they start
 * and outlives them. A kernel's reads go through a fetch that keeps its current tile held between
 * pixels: FxFetchBegin comes first, and FxFetchEnd must follow to release what is held.
 */
#include "effects/engine/piece_walk.h"

#include <algorithm>

#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_run.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"

namespace {

// The pieces of one destination tile are one job: blocks first[i] .. first[i + 1] - 1.
struct WalkContext {
  ImageHeader* dst;
  const ImageHeader* src;
  RectL area;
  int32_t dx;  // source minus destination
  int32_t dy;
  // When set, the kernel gets source positions counted from the area's bottom-left corner.
  bool relative;
  bool masked;
  FxPieceKernel kernel;
  const void* params;
  // Compared with a job's own progress to tell whether that job reports straight to the caller.
  FxProgress* caller;
  FxBlockList list;
  int32_t* first;
};

// Rows are stored from the tile's bottom upward, and the offset is taken in 64 bits. In a tile
// starting at (128, 64) with 200 bytes a row, pixel (130, 65) at 3 bytes lies at 200 + 6 = 206.
// The tile must be locked.
uint8_t* PixelIn(const TileRec* tile, int32_t x, int32_t y, int32_t bpp) {
  return tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes +
         int64_t{x - tile->rect.x0} * bpp;
}

int RunPiece(const WalkContext* ctx, const FxBlock& block, FxProgress* progress) {
  const int32_t bpp = ImgBytesPerPixel(ctx->dst->type);
  FxPieceArgs args;
  args.dst = PixelIn(block.tile, block.area.x0, block.area.bottom, bpp);
  args.width = RectWidth(block.area);
  args.height = RectHeight(block.area);
  args.dstStride = block.tile->rowBytes;
  args.type = ctx->dst->type;
  args.area = ctx->area;
  args.src = ctx->src;
  // With dx 30, a block starting at 12 reads the source from 42; if relative, with the area
  // starting at 10, from 32.
  args.x = block.area.x0 + ctx->dx - (ctx->relative ? ctx->area.x0 : 0);
  args.y = block.area.bottom + ctx->dy - (ctx->relative ? ctx->area.bottom : 0);
  args.mask = nullptr;
  args.maskStride = 0;
  args.progress = progress;
  if (!block.maskTile) return ctx->kernel(&args, ctx->params);
  if (!TileLockForWrite(block.maskTile)) return FX_NO_MEMORY;
  const RectL& at = ctx->dst->maskRect;
  // Mask tiles count from the mask's own corner, so the block's image position is shifted by
  // maskRect first.
  args.mask = PixelIn(block.maskTile, block.area.x0 - at.x0, block.area.bottom - at.bottom, 1);
  args.maskStride = block.maskTile->rowBytes;
  int result = ctx->kernel(&args, ctx->params);
  // An unlock that fails counts as an error, but does not replace one the kernel already returned.
  if (!TileUnlock(block.maskTile) && !result) result = FX_NO_MEMORY;
  return result;
}

int TileJob(const FxJobRun* run, int32_t index, EffectDesc*, FxProgress* progress) {
  const auto* ctx = static_cast<const WalkContext*>(run->data);
  const int32_t begin = ctx->first[index], end = ctx->first[index + 1];
  TileRec* tile = ctx->list.blocks[begin].tile;
  // One lock spans all the tile's pieces, and since a tile belongs to a single job, no two jobs
  // write the same one.
  if (!TileLockForWrite(tile)) return FX_NO_MEMORY;
  // The mask tiles of a tile have a bracket of their own while the caller hears of each step;
  // on other threads the kernels' rows are counted into the run.
  const bool nested = ctx->masked && progress && progress == ctx->caller;
  FxProgressBlock inner;
  if (nested) FxProgressBegin(&inner, progress, 1, end - begin);
  int result = FX_DONE;
  for (int32_t b = begin; b < end && !result; ++b) {
    result = RunPiece(ctx, ctx->list.blocks[b], progress);
    if (!result && nested && !FxProgressStep(&inner, 1)) result = FX_CANCELLED;
  }
  if (nested) FxProgressEnd(&inner, progress);
  if (!TileUnlock(tile) && !result) result = FX_NO_MEMORY;
  return result;
}

int WalkBlocks(WalkContext* ctx, EffectDesc* desc, FxProgress* progress) {
  const FxBlockList& list = ctx->list;
  // One slot per block covers the case where each has its own tile, plus one for the closing end
  // mark.
  ctx->first = static_cast<int32_t*>(FxAlloc(sizeof(int32_t) * size_t(list.count + 1)));
  if (!ctx->first) return FX_NO_MEMORY;
  int32_t jobs = 0;
  int64_t rows = 0;
  for (int32_t b = 0; b < list.count; ++b) {
    // Only the previous block is compared, so blocks of one tile must be adjacent in the list.
    // Tiles A, A, B give first = 0, 2, 3 and two jobs.
    if (!b || list.blocks[b].tile != list.blocks[b - 1].tile) ctx->first[jobs++] = b;
    rows += RectHeight(list.blocks[b].area);
  }
  ctx->first[jobs] = list.count;
  FxJobRun run = {desc, progress, jobs, rows, TileJob, nullptr, ctx};
  const int result = FxRunJobs(&run);
  FxFreeBlock(ctx->first);
  return result;
}

}  // namespace

int FxPieceWalk(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, bool relative, FxPieceKernel kernel,
                const void* params) {
  if (!dst || !src || !dstRect || !srcRect || !area) return FX_DONE;
  // Done before the context stores it, so a progress without a callback counts as none throughout.
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  WalkContext ctx = {};
  ctx.dst = dst;
  ctx.area = *area;
  // Only the corner of srcRect matters; the extent of the walk comes from dstRect.
  ctx.dx = srcRect->x0 - dstRect->x0;
  ctx.dy = srcRect->bottom - dstRect->bottom;
  ctx.relative = relative;
  ctx.masked = FxBothMasked(dst, src);
  ctx.kernel = kernel;
  ctx.params = params;
  ctx.caller = progress;
  EffectDesc* desc = FxCreate(0, dst->type);
  if (!desc) return FX_NO_MEMORY;
  // Pieces read only the source, so that no piece sees what another wrote.
  ImageHeader* copy = nullptr;
  if (dst == src && !(copy = ImgDuplicate(src))) {
    FxFree(desc);
    return FX_NO_MEMORY;
  }
  ctx.src = copy ? copy : src;
  int result = FX_NO_MEMORY;
  if (FxListBlocks(dst, dstRect, ctx.masked, &ctx.list)) {
    result = WalkBlocks(&ctx, desc, progress);
    FxFreeBlocks(&ctx.list);
  }
  ImgFree(copy);
  FxFree(desc);
  return result;
}

void FxFetchBegin(FxSourceFetch* fetch, const ImageHeader* src, bool masked) {
  *fetch = {};
  // The reset above forgets held tiles without releasing them, so a fetch in use must be ended
  // before it is begun again.
  fetch->image = src;
  fetch->bpp = ImgBytesPerPixel(src->type);
  if (masked && src->mask) {
    fetch->mask = src->mask;
    fetch->maskX = src->maskRect.x0;
    fetch->maskY = src->maskRect.bottom;
  }
}

int FxFetchEnd(FxSourceFetch* fetch, int result) {
  // The single & makes both releases run even when the first fails; && would leave the mask tile
  // held.
  const bool released = TileReleaseHeld(&fetch->tile) & TileReleaseHeld(&fetch->maskTile);
  return released || result ? result : FX_NO_MEMORY;
}

// Returns the mask byte 0..255, 0 without a mask or outside it, and -1 when the tile can't be
// held, so callers must test for a negative value before using it as a level.
int FxFetchMask(FxSourceFetch* f, int32_t x, int32_t y) {
  const ImageHeader* mask = f->mask;
  if (!mask) return 0;
  x -= f->maskX;
  y -= f->maskY;
  if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) return 0;
  TileRec* t = f->maskTile;
  // Tile rectangles include x1 and top, hence > here, while width and height above are exclusive.
  if (!t || x < t->rect.x0 || x > t->rect.x1 || y < t->rect.bottom || y > t->rect.top) {
    t = TileHoldAt(&f->maskTile, mask, x, y, TileLockForRead);
    if (!t) return -1;
  }
  return t->data[int64_t{y - t->rect.bottom} * t->rowBytes + (x - t->rect.x0)];
}

bool FxReadPixel(const ImageHeader* image, int32_t x, int32_t y, int32_t bpp, uint8_t* out) {
  TileRec* tile = ImgTileAt(image, x, y);
  if (!tile || !TileLockForRead(tile)) return false;
  std::memcpy(out, PixelIn(tile, x, y, bpp), size_t(bpp));
  return TileUnlock(tile) != 0;
}

// Blends the pixel with its right, upper and upper right neighbours; fx and fy are thousandths of
// a pixel. The buffers hold at most 4 bytes a pixel.
bool FxSampleFour(FxSourceFetch* f, int32_t x, int32_t y, int32_t fx, int32_t fy, uint8_t* out) {
  const int32_t bpp = f->bpp;
  const uint8_t* at = FxFetchPixel(f, x, y);
  if (!at) return false;
  uint8_t p[4], right[4], up[4], upRight[4];
  std::memcpy(p, at, size_t(bpp));
  const TileRec* t = f->tile;
  const bool lastColumn = x >= f->image->width - 1;
  const bool lastRow = y >= f->image->height - 1;
  // A neighbour in the held tile is read there, one in another tile under a lock of its own.
  auto read = [&](int32_t nx, int32_t ny, uint8_t* into) {
    // Neighbours lie only to the right or above, so the other two edges need no test.
    if (nx <= t->rect.x1 && ny <= t->rect.top) {
      std::memcpy(into, PixelIn(t, nx, ny, bpp), size_t(bpp));
      return true;
    }
    return FxReadPixel(f->image, nx, ny, bpp, into);
  };
  // Past the image's last column or row the edge pixel is repeated, so no position outside the
  // image is read.
  if (lastColumn) {
    std::memcpy(right, p, size_t(bpp));
  } else if (!read(x + 1, y, right)) {
    return false;
  }
  if (lastRow) {
    std::memcpy(up, p, size_t(bpp));
    std::memcpy(upRight, right, size_t(bpp));
  } else {
    if (!read(x, y + 1, up)) return false;
    if (lastColumn) {
      std::memcpy(upRight, up, size_t(bpp));
    } else if (!read(x + 1, y + 1, upRight)) {
      return false;
    }
  }
  const int64_t wx = 1000 - fx, wy = 1000 - fy;
  for (int32_t c = 0; c < bpp; ++c) {
    // The weights add up to 1000 x 1000, hence the divisor. With 100 on the left, 200 on the
    // right, fx 250 and fy 0: (100 x 1000 x 750 + 200 x 1000 x 250) / 1000000 = 125.
    const int64_t v = ((p[c] * wy + up[c] * int64_t{fy}) * wx +
                       (right[c] * wy + upRight[c] * int64_t{fy}) * fx) /
                      1000000;
    out[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  return true;
}
