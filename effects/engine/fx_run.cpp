#include "effects/engine/fx_run.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_jobs.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/fx_tile_rows.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/cache/write_ready.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/transfer.h"

namespace {

constexpr RectL NO_RECT = {0, -1, -1, 0};

struct RunContext {
  ImageHeader* dst;
  ImageHeader* src;
  RectL bounds;
  int32_t dx;  // source minus destination
  int32_t dy;
  bool masks;
  FxBlockList list;
};

bool IsAllZero(const RectL& r) { return !r.x0 && !r.top && !r.x1 && !r.bottom; }

uint8_t* PixelIn(const TileRec* tile, int32_t x, int32_t y, int32_t bpp) {
  return tile->data + int64_t{y - tile->rect.bottom} * tile->rowBytes +
         int64_t{x - tile->rect.x0} * bpp;
}

// The pointer at which pixel (x, y) of image coordinates lies, for rows of `stride` bytes whose
// first byte holds pixel (x0, bottom).
const uint8_t* Addressed(const uint8_t* first, const RectL& rect, int32_t stride, int32_t bpp) {
  return first - int64_t{rect.bottom} * stride - int64_t{rect.x0} * bpp;
}

void NeededRect(const EffectDesc* desc, const RectL& area, const RectL& bounds, RectL* needed) {
  if (desc->mapping)
    desc->mapping(desc, &area, &bounds, needed);
  else
    *needed = area;
}

// Reads the rect of the source image's attached mask that lies under `needed` (image
// coordinates) into the mask buffer; mask points outside the mask read as 0.
bool ReadMaskRows(EffectDesc* desc, const ImageHeader* src, const RectL& needed, int32_t stride) {
  const ImageHeader* mask = src->mask;
  RectL inMask = needed;
  RectOffset(&inMask, -src->maskRect.x0, -src->maskRect.bottom);
  const int32_t w = RectWidth(inMask);
  const int32_t h = RectHeight(inMask);
  if (inMask.x0 < 0 || inMask.bottom < 0 || inMask.x1 >= mask->width ||
      inMask.top >= mask->height) {
    std::memset(desc->maskBuffer, 0, size_t(stride) * h);
  }
  ImgReadRequest request = {const_cast<ImageHeader*>(mask), inMask.x0, inMask.bottom, w, h,
                            desc->maskBuffer};
  return ImgReadRect(&request) != 0;
}

// The source rows (and mask rows) the kernel reads: the image itself when it is a strip, else
// the needed rect read into the descriptor's buffers, once for a run of blocks that need it.
struct SourceRows {
  const uint8_t* src;
  int32_t stride;
  int32_t width;
  int32_t height;
  RectL needed;
  const uint8_t* mask;
  int32_t maskStride;
};

int GetSourceRows(EffectDesc* desc, const RunContext* ctx, const RectL& area, SourceRows* out) {
  const ImageHeader* src = ctx->src;
  const int32_t bpp = desc->bytesPerPixel;
  *out = {};
  if (ImgIsStrip(src)) {
    out->src = ImgPixelAddress(src, 0, 0);
    out->stride = src->rowBytes;
    out->width = src->width;
    out->height = src->height;
    RectOfImage(&out->needed, src);
    if (ctx->masks) {
      const ImageHeader* mask = src->mask;
      if (!ImgIsStrip(mask)) return FX_LOCK_FAILED;
      out->maskStride = mask->rowBytes;
      out->mask = Addressed(ImgPixelAddress(mask, 0, 0), src->maskRect, mask->rowBytes, 1);
    }
    return FX_DONE;
  }
  RectL needed;
  NeededRect(desc, area, ctx->bounds, &needed);
  if (IsAllZero(needed) || RectIsEmpty(&needed)) return FX_EMPTY_MAPPING;
  const int32_t w = RectWidth(needed);
  const int32_t h = RectHeight(needed);
  const int32_t stride = FxStride(w, bpp);
  const int32_t maskStride = FxStride(w, 1);
  if (!RectEqual(&needed, &desc->cachedRect)) {
    desc->cachedRect = NO_RECT;
    if (!FxReserveBuffers(desc, int64_t{stride} * h, ctx->masks ? int64_t{maskStride} * h : 0))
      return FX_NO_MEMORY;
    ImgReadRequest request = {const_cast<ImageHeader*>(src), needed.x0, needed.bottom, w, h,
                              desc->sourceBuffer};
    if (!ImgReadRect(&request)) return FX_LOCK_FAILED;
    if (ctx->masks && !ReadMaskRows(desc, src, needed, maskStride)) return FX_LOCK_FAILED;
    desc->cachedRect = needed;
  }
  out->src = Addressed(desc->sourceBuffer, needed, stride, bpp);
  out->stride = stride;
  out->width = w;
  out->height = h;
  out->needed = needed;
  if (ctx->masks) {
    out->mask = Addressed(desc->maskBuffer, needed, maskStride, 1);
    out->maskStride = maskStride;
  }
  return FX_DONE;
}

// The kernel of form D takes a tiled source's blocks without masks.
bool TakesTileRows(const EffectDesc* desc, const RunContext* ctx) {
  return desc->tileRowKernel && !ctx->masks && !ImgIsStrip(ctx->src);
}

// A kernel of form D on a tiled source, with the tiles under the needed rect locked while it
// runs; FX_TILE_ROWS_UNFIT when the rect does not fit the form (nothing is then done).
int DispatchTileRows(EffectDesc* desc, FxProgress* progress, const RunContext* ctx,
                     uint8_t* dst, int32_t dstStride, const RectL& area) {
  RectL needed;
  NeededRect(desc, area, ctx->bounds, &needed);
  if (IsAllZero(needed) || RectIsEmpty(&needed)) return FX_EMPTY_MAPPING;
  FxTileRows rows;
  const int locked = FxTileRowsLock(&rows, ctx->src, needed, desc->bytesPerPixel);
  if (locked == FX_TILE_ROWS_UNFIT) return FX_TILE_ROWS_UNFIT;
  if (locked == FX_TILE_ROWS_UNLOCKABLE) return FX_LOCK_FAILED;
  int result = desc->tileRowKernel(dst, dstStride, area.x0, area.bottom, RectWidth(area),
                                   RectHeight(area), &rows, &ctx->bounds, progress, desc);
  if (!FxTileRowsUnlock(&rows) && !result) result = FX_LOCK_FAILED;
  return result;
}

int Dispatch(EffectDesc* desc, FxProgress* progress, const RunContext* ctx, uint8_t* dst,
             int32_t dstStride, const RectL& area, uint8_t* dstMask, int32_t dstMaskStride) {
  if (TakesTileRows(desc, ctx)) {
    const int result = DispatchTileRows(desc, progress, ctx, dst, dstStride, area);
    if (result != FX_TILE_ROWS_UNFIT) return result;
  }
  SourceRows rows;
  if (const int result = GetSourceRows(desc, ctx, area, &rows)) return result;
  const int32_t w = RectWidth(area);
  const int32_t h = RectHeight(area);
  if (ctx->masks) {
    return desc->maskedKernel(dst, dstStride, area.x0, area.bottom, w, h, rows.src, rows.stride,
                              &rows.needed, dstMask, dstMaskStride, rows.mask, rows.maskStride,
                              &ctx->bounds, progress, desc);
  }
  if (desc->rowKernel) {
    return desc->rowKernel(dst, dstStride, area.x0, area.bottom, w, h, rows.src, rows.stride,
                           rows.width, rows.height, &ctx->bounds, progress, desc);
  }
  if (desc->callbackKernel) {
    return desc->callbackKernel(dst, dstStride, area.x0, area.bottom, w, h, rows.src,
                                rows.stride, rows.width, rows.height, &ctx->bounds,
                                progress ? progress->callback : nullptr,
                                progress ? progress->userData : nullptr, desc);
  }
  return FX_DONE;
}

int BlockJob(const FxJobRun* run, int32_t index, EffectDesc* desc, FxProgress* progress) {
  const auto* ctx = static_cast<const RunContext*>(run->data);
  const FxBlock& block = ctx->list.blocks[index];
  const int32_t bpp = desc->bytesPerPixel;
  if (!TileLockForWrite(block.tile)) return FX_LOCK_FAILED;
  if (block.maskTile && !TileLockForWrite(block.maskTile)) {
    TileUnlock(block.tile);
    return FX_LOCK_FAILED;
  }
  uint8_t* dst = PixelIn(block.tile, block.area.x0, block.area.bottom, bpp);
  uint8_t* dstMask = nullptr;
  int32_t dstMaskStride = 0;
  if (block.maskTile) {
    const RectL& at = ctx->dst->maskRect;
    dstMask = PixelIn(block.maskTile, block.area.x0 - at.x0, block.area.bottom - at.bottom, 1);
    dstMaskStride = block.maskTile->rowBytes;
  }
  RectL srcArea = block.area;
  RectOffset(&srcArea, ctx->dx, ctx->dy);
  int result = Dispatch(desc, progress, ctx, dst, block.tile->rowBytes, srcArea, dstMask,
                        dstMaskStride);
  if (block.maskTile && !TileUnlock(block.maskTile) && !result) result = FX_LOCK_FAILED;
  if (!TileUnlock(block.tile) && !result) result = FX_LOCK_FAILED;
  return result;
}

// Every thread's buffers are made large enough for the largest block before any block runs,
// so that a run short of memory fails with the destination as it was.
int ReserveForBlocks(const FxJobRun* run, EffectDesc* desc) {
  const auto* ctx = static_cast<const RunContext*>(run->data);
  if (ImgIsStrip(ctx->src)) return 1;
  int64_t most = 0;
  int64_t mostMask = 0;
  for (int32_t i = 0; i < ctx->list.count; ++i) {
    RectL area = ctx->list.blocks[i].area;
    RectOffset(&area, ctx->dx, ctx->dy);
    RectL needed;
    NeededRect(desc, area, ctx->bounds, &needed);
    if (RectIsEmpty(&needed)) continue;
    const int64_t h = RectHeight(needed);
    most = std::max(most, int64_t{FxStride(RectWidth(needed), desc->bytesPerPixel)} * h);
    if (ctx->masks) mostMask = std::max(mostMask, int64_t{FxStride(RectWidth(needed), 1)} * h);
  }
  return FxReserveBuffers(desc, most, mostMask);
}

void AddBlock(FxBlockList* list, int32_t* capacity, bool* failed, const FxBlock& block) {
  if (*failed) return;
  if (list->count == *capacity) {
    const int32_t grown = std::max(16, *capacity * 2);
    auto* blocks = static_cast<FxBlock*>(FxAlloc(sizeof(FxBlock) * size_t(grown)));
    if (!blocks) {
      *failed = true;
      return;
    }
    if (list->count) std::memcpy(blocks, list->blocks, sizeof(FxBlock) * size_t(list->count));
    FxFreeBlock(list->blocks);
    list->blocks = blocks;
    *capacity = grown;
  }
  list->blocks[list->count++] = block;
}

// Every destination pixel reads only the source pixel at its own place, which no other block
// writes.
bool InPlace(const EffectDesc* desc, const RectL& dstRect, const RectL& srcRect) {
  return desc->mapping == FxMappingSame && !desc->wholeImage && dstRect.x0 == srcRect.x0 &&
         dstRect.bottom == srcRect.bottom;
}

}  // namespace

bool FxBothMasked(const ImageHeader* dst, const ImageHeader* src) {
  return dst && src && dst->mask && src->mask;
}

int FxListBlocks(ImageHeader* dst, const RectL* rect, bool masks, FxBlockList* out) {
  *out = {};
  int32_t capacity = 0;
  bool failed = false;
  TileIter walk;
  TileIterInit(&walk);
  for (TileRec* tile = TileIterBegin(&walk, dst, rect, TILE_LOCK_MODE_NONE, TILE_WALK_TILES);
       tile; tile = TileIterAdvance(&walk)) {
    RectL area;
    TileIterGetRect(&walk, &area);
    if (!masks) {
      AddBlock(out, &capacity, &failed, {tile, nullptr, area});
      continue;
    }
    ImageHeader* mask = dst->mask;
    const RectL& at = dst->maskRect;
    RectL inMask = area;
    RectOffset(&inMask, -at.x0, -at.bottom);
    TileIter maskWalk;
    TileIterInit(&maskWalk);
    for (TileRec* m = TileIterBegin(&maskWalk, mask, &inMask, TILE_LOCK_MODE_NONE,
                                    TILE_WALK_TILES);
         m; m = TileIterAdvance(&maskWalk)) {
      RectL part;
      TileIterGetRect(&maskWalk, &part);
      RectOffset(&part, at.x0, at.bottom);
      AddBlock(out, &capacity, &failed, {tile, m, part});
    }
    TileIterFinish(&maskWalk);
  }
  TileIterFinish(&walk);
  if (failed) {
    FxFreeBlocks(out);
    return 0;
  }
  return 1;
}

void FxFreeBlocks(FxBlockList* list) {
  if (!list) return;
  FxFreeBlock(list->blocks);
  *list = {};
}

int FxRunBlocks(FxBlockList* list, ImageHeader* dst, const RectL* rect, bool masks,
                EffectDesc* desc, FxProgress* progress, FxJobFn job, FxJobPrepareFn prepare,
                void* data) {
  if (!FxListBlocks(dst, rect, masks, list)) return FX_NO_MEMORY;
  int64_t rows = 0;
  for (int32_t i = 0; i < list->count; ++i) rows += RectHeight(list->blocks[i].area);
  FxJobRun run = {desc, progress, list->count, rows, job, prepare, data};
  const int result = FxRunJobs(&run);
  FxFreeBlocks(list);
  return result;
}

void FxGiveSeed(EffectDesc* desc, uint64_t seed) {
  desc->runSeed = seed;
  desc->seedGiven = 1;
}

int FxRun(ImageHeader* dst, ImageHeader* src, const RectL* dstRect, const RectL* srcRect,
          const RectL* bounds, EffectDesc* desc, FxProgress* progress) {
  if (!dst || !src || !dstRect || !srcRect || !bounds || !desc) return FX_DONE;
  if (progress && !progress->callback) progress = nullptr;
  FxProgressPrepare(progress);
  desc->cachedRect = NO_RECT;
  if (!desc->seedGiven) desc->runSeed = FxRandom64();

  // A run of an image onto itself reads a duplicate as the image was, so that no block sees
  // pixels another block has written; one whose pixels each come from the source pixel at
  // their own place runs in place.
  ImageHeader* copy = nullptr;
  if (dst == src && !InPlace(desc, *dstRect, *srcRect)) {
    copy = ImgDuplicate(src);
    if (!copy) return FX_NO_MEMORY;
    src = copy;
  }
  // The tiles the run writes are copied or zeroed at once where their write locks would have to,
  // rather than by each block's lock in turn; a run that writes every pixel leaves the new tiles'
  // pixels to its kernel, and zeroes those again when it stops short.
  std::vector<TileRec*> unset;
  ImgReadyTilesForWrite(dst, *dstRect,
                        desc->fillsBlocks && !FxBothMasked(dst, src) ? &unset : nullptr);
  int result;
  if (desc->wholeImage) {
    result = desc->wholeImage(dst, src, dstRect, srcRect, bounds, desc, progress);
  } else {
    RunContext ctx;
    ctx.dst = dst;
    ctx.src = src;
    ctx.bounds = *bounds;
    if (desc->ownedKind == FX_OWN_WINDOW || desc->ownedKind == FX_OWN_TABLES)
      RectOfImage(&ctx.bounds, src);
    ctx.dx = srcRect->x0 - dstRect->x0;
    ctx.dy = srcRect->bottom - dstRect->bottom;
    ctx.masks = FxBothMasked(dst, src) && desc->maskedKernel;
    result = FxRunBlocks(&ctx.list, dst, dstRect, ctx.masks, desc, progress, BlockJob,
                         ReserveForBlocks, &ctx);
  }
  if (result != FX_DONE && !ImgZeroTiles(unset)) result = FX_LOCK_FAILED;
  ImgFree(copy);
  return result;
}

int FxRunWhole(ImageHeader* dst, ImageHeader* src, EffectDesc* desc, FxProgress* progress) {
  if (!src) return FX_DONE;
  RectL whole;
  RectOfImage(&whole, src);
  return FxRun(dst, src, &whole, &whole, &whole, desc, progress);
}

int FxRunOnce(ImageHeader* dst, ImageHeader* src, EffectDesc* desc, FxProgress* progress) {
  if (!desc) return FX_NO_MEMORY;
  const int result = FxRunWhole(dst, src, desc, progress);
  FxFree(desc);
  return result;
}

int FxRunWholeProgress(ImageHeader* dst, ImageHeader* src, EffectDesc* desc,
                       FxProgressFn callback, void* data) {
  FxProgress record = {};
  record.callback = callback;
  record.userData = data;
  record.stepCount = 20;
  record.span = 100;
  record.start = 0;
  record.granularity = 5;
  return FxRunWhole(dst, src, desc, callback ? &record : nullptr);
}
