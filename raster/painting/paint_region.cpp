/*
 * Turns a paint request into a walk over locked tiles. Each region paint cuts its box to the clip
 * rect, picks the records and masks that take part, sets up a Painter and installs its callbacks
 * in a RegionOps, through which the region walk paints runs with their coverage. The order
 * matters: the coverage need is set before setup, and buffers are allocated before the walk and
 * freed after it. The masked and bit-mask entry points place an extra item and pass on to the
 * region paints.
 */
#include "raster/painting/paint_region.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/kernels/product_table.h"
#include "raster/painting/painter.h"
#include "raster/progress.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

namespace {

// (x, y, w, h) as a rect cut to `clip`; false when nothing is left.
bool BoxInClip(RectL* out, int32_t x, int32_t y, int32_t w, int32_t h, const RectL& clip) {
  if (w < 1 || h < 1) return false;
  out->x0 = std::max(x, clip.x0);
  out->bottom = std::max(y, clip.bottom);
  // The far edge is summed in 64 bits: x = 2147483000 with w = 1000 ends at 2147483999, past the
  // 32-bit range, and is then cut to the clip edge.
  out->x1 = int32_t(std::min<int64_t>(int64_t{x} + w - 1, clip.x1));
  out->top = int32_t(std::min<int64_t>(int64_t{y} + h - 1, clip.top));
  return !RectIsEmpty(out);
}

// The transparency records and mask images that take part in a paint.
struct PaintItems {
  const MaskRec* ownRecord;
  ImageHeader* ownMask;
  const MaskRec* extraRecord;
  const RectL* extraRecordRect;
  ImageHeader* extraMask;
  const RectL* extraMaskRect;
};

// False when an extra item the flags select has no rect.
bool TakeItems(PaintItems* items, const ImageHeader* image, uint32_t flags,
               const MaskRec* extraRecord, const RectL* extraRecordRect, ImageHeader* extraMask,
               const RectL* extraMaskRect) {
  *items = {};
  items->ownRecord = flags & PAINT_IGNORE_TRANSPARENCY ? nullptr : image->transparency;
  items->ownMask = flags & PAINT_IGNORE_MASK ? nullptr : image->mask;
  if (flags & PAINT_EXTRA_TRANSPARENCY && extraRecord) {
    if (!extraRecordRect) return false;
    items->extraRecord = extraRecord;
    items->extraRecordRect = extraRecordRect;
  }
  if (flags & PAINT_EXTRA_MASK && extraMask) {
    if (!extraMaskRect) return false;
    items->extraMask = extraMask;
    items->extraMaskRect = extraMaskRect;
  }
  return true;
}

// Transparency records are left out here since they only switch pixels on or off; masks and
// opacity give levels between, for which the setup must find coverage kernels.
bool NeedsCoverage(const PaintItems& items, const DrawContext* ctx) {
  return items.ownMask || items.extraMask || CtxGetOpacity(ctx) != 255;
}

// One region walk of a paint: the ops and the items over a part of the image.
struct ItemWalk {
  DrawContext* ctx;
  const RegionOps* ops;
  ImageHeader* image;
  const PaintItems* items;
};

// Runs once per locked tile part; the painter already points at those tiles, so the ops reached
// through this walk write to the right memory.
int WalkItems(void* context, const RectL& part) {
  const auto* w = static_cast<const ItemWalk*>(context);
  const PaintItems& items = *w->items;
  return ImgWalkRegion(w->ctx, w->ops, &part, nullptr, items.ownRecord,
                       &w->image->transparencyRect, items.ownMask, &w->image->maskRect,
                       items.extraRecord, items.extraRecordRect, items.extraMask,
                       items.extraMaskRect);
}

// Walks the items over every tile of the image inside the rect, each locked for writing while
// the painter holds it, as one progress sub-range when `range` is given.
int WalkImageTiles(DrawContext* ctx, const RegionOps* ops, Painter* painter, const RectL& rect,
                   const PaintItems& items, ProgressRange* range) {
  ItemWalk walk = {ctx, ops, painter->image, &items};
  return ImgPainterWalkTiles(ctx, painter, rect, range, WalkItems, &walk);
}

}  // namespace

int ImgPaintRegion(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w,
                   int32_t h, const MaskRec* extraRecord, const RectL* extraRecordRect,
                   ImageHeader* extraMask, const RectL* extraMaskRect, const ColorRec* color,
                   uint32_t flags) {
  RectL rect;
  if (!image || !color || !BoxInClip(&rect, x, y, w, h, image->clipRect)) return 1;
  if (image->type == IMG_PALETTED && image->bitsPerPixel != 8) return 1;
  PaintItems items;
  if (!TakeItems(&items, image, flags, extraRecord, extraRecordRect, extraMask, extraMaskRect)) {
    return 1;
  }
  Painter painter = {};
  // Setup reads this field to decide whether the format's own kernels suffice, so it must be
  // filled in first.
  painter.needsCoverage = NeedsCoverage(items, ctx);
  int noOp;
  if (!ImgPainterSetup(&painter, image, color, flags, &noOp) || noOp) return 1;
  if (!ImgPainterAllocBuffer(&painter, RectWidth(rect))) return 0;
  // Must follow setup, which fills kernelRow, and come before the walk, which calls the kernels
  // chosen here.
  ImgPainterSetOpacity(&painter, CtxGetOpacity(ctx));
  RegionOps ops;
  // A record breaks up rows even at full opacity, so the painter cannot use its block fill then.
  ImgPainterInstall(&painter, &ops, items.ownRecord || items.extraRecord);
  ProgressRange range;
  const int ok = WalkImageTiles(ctx, &ops, &painter, rect, items, &range);
  ImgPainterFreeBuffers(&painter);
  return ok;
}

int ImgPaintAlphaRegion(DrawContext* ctx, ImageHeader* image, ImageHeader* alpha, int32_t,
                        int32_t x, int32_t y, int32_t w, int32_t h, const MaskRec* extraRecord,
                        const RectL* extraRecordRect, ImageHeader* extraMask,
                        const RectL* extraMaskRect, const ColorRec* color, uint32_t flags) {
  RectL rect;
  if (!image || !alpha || !color || !BoxInClip(&rect, x, y, w, h, image->clipRect)) return 1;
  // The alpha tiles are addressed with the image's own coordinates, a byte a pixel, hence the
  // equal sizes and the 8 bits.
  if (alpha->width != image->width || alpha->height != image->height ||
      alpha->bitsPerPixel != 8 || (image->type == IMG_PALETTED && image->bitsPerPixel != 8)) {
    return 1;
  }
  PaintItems items;
  if (!TakeItems(&items, image, flags, extraRecord, extraRecordRect, extraMask, extraMaskRect)) {
    return 1;
  }
  const int32_t code = int32_t(flags & 0xFFFF);
  Painter painter = {};
  // Set before setup because a paletted image with an alpha image is painted through the working
  // type.
  painter.alphaImage = alpha;
  painter.needsCoverage = NeedsCoverage(items, ctx);
  int noOp;
  if (!ImgPainterSetup(&painter, image, color, flags, &noOp) || noOp) return 1;
  painter.alphaKernel = AlphaPaintKernelFor(painter.workType, code);
  if (!painter.alphaKernel) return 1;
  // The alpha kernel weighs the coverage itself: the merge, when there is one, paints fully.
  painter.kernelNoRow = code != MERGE_NORMAL ? painter.kernelRow[COV_NONE] : nullptr;
  // PaintAlphaRun hands coverage to the alpha kernel and never asks for a coverage variant of the
  // merge.
  painter.kernelOneRow = nullptr;
  painter.kernelTwoRows = nullptr;
  if (!ImgPainterAllocBuffer(&painter, RectWidth(rect))) return 0;
  if (code != MERGE_NORMAL) {
    // Holds one merged run. PaintAlphaRun copies workBits / 8 bytes a pixel into it, so four bytes
    // serve working types of up to 32 bits.
    painter.scratchLine = static_cast<uint8_t*>(MemAlloc(size_t(RectWidth(rect)) * 4));
    if (!painter.scratchLine) {
      ImgPainterFreeBuffers(&painter);
      return 0;
    }
  }
  RegionOps ops;
  ImgPainterInstallAlpha(&painter, &ops);

  // The alpha image's tiles over the rect, and under each the image's tiles.
  ProgressRange range;
  TileIter walk;
  int ok = 1;
  TileRec* tile = TileIterFirst(&walk, alpha, &rect, 0);
  if (tile) ImgProgressPush(&range, ctx, 1, uint32_t(TileIterCount(&walk)));
  for (; tile; tile = TileIterNext(&walk)) {
    // The alpha tile stays in the painter while the image tiles below it are walked, and the rect
    // passed on is this tile's share, so no run leaves it.
    painter.alphaTile = tile;
    painter.alphaRect = walk.currentRect;
    // No range is passed because progress is counted by alpha tiles here.
    if (!WalkImageTiles(ctx, &ops, &painter, walk.currentRect, items, nullptr)) {
      ok = 0;
      break;
    }
    ImgProgressNextPart(&range, 1);
  }
  // The iterator is ended first in the test so that this happens even after a failed walk.
  ok = TileIterEnd(&walk) && ok;
  ImgProgressPop(&range, ctx);
  ImgPainterFreeBuffers(&painter);
  return ok;
}

int ImgPaintColorMasked(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w,
                        int32_t h, ImageHeader* mask, int32_t mx, int32_t my,
                        const ColorRec* color) {
  if (!ctx || !image || !mask) return 0;
  // With x = 100 and mx = 10 the mask starts at column 90, which puts its pixel 10 on column 100.
  const RectL placed = RectOfBox(x - mx, y - my, mask->width, mask->height);
  // No ignore bits are set, so the image's own record and mask still apply on top of the placed
  // mask.
  const uint32_t flags = uint32_t(CtxGetMergeMode(ctx)) | PAINT_EXTRA_MASK;
  return ImgPaintRegion(ctx, image, x, y, w, h, nullptr, nullptr, mask, &placed, color, flags);
}

int ImgPaintImageMasked(DrawContext* ctx, ImageHeader* image, ImageHeader* alpha, int32_t x,
                        int32_t y, int32_t w, int32_t h, ImageHeader* mask, int32_t mx,
                        int32_t my, const ColorRec* color) {
  if (!ctx || !image || !alpha || !mask) return 0;
  const RectL placed = RectOfBox(x - mx, y - my, w, h);
  const uint32_t flags = uint32_t(CtxGetMergeMode(ctx)) | PAINT_EXTRA_MASK;
  return ImgPaintAlphaRegion(ctx, image, alpha, 0, x, y, w, h, nullptr, nullptr, mask, &placed,
                             color, flags);
}

int ImgPaintBitMask(DrawContext* ctx, ImageHeader* image, int32_t x, int32_t y, int32_t w,
                    int32_t h, ImageHeader* bits, int32_t bx, int32_t by, const ColorRec* color,
                    int32_t percent) {
  if (!image || !bits || bits->type != IMG_BITS1 || percent < 0 || percent >= 100) return 0;
  const uint32_t code = ctx ? uint32_t(CtxGetMergeMode(ctx)) : uint32_t(MERGE_NORMAL);
  // A percent of 25 keeps 75 * 255 / 100 = 191, rounded down; even 99 keeps 2, though the product
  // with a low opacity can still be 0.
  const uint32_t kept = uint32_t(100 - percent) * 255 / 100;
  const uint8_t opacity = g_productTable[kept * 256 + uint32_t(CtxGetOpacity(ctx))];
  if (opacity == 0 || w < 1 || h < 1) return 1;
  // Bits outside the bit image are clear: the bit rect is cut to the image and the placement
  // moves with it.
  const int64_t left = std::max<int64_t>(bx, 0), bottom = std::max<int64_t>(by, 0);
  // For bx = -5 and w = 20 in a wide enough bit image, the columns kept are 0 to 14, right being
  // one past the last; x then moves up by 5 and w becomes 15.
  const int64_t right = std::min<int64_t>(int64_t{bx} + w, bits->width);
  const int64_t top = std::min<int64_t>(int64_t{by} + h, bits->height);
  if (right <= left || top <= bottom) return 1;
  x = int32_t(x + (left - bx));
  y = int32_t(y + (bottom - by));
  w = int32_t(right - left);
  h = int32_t(top - bottom);
  bx = int32_t(left);
  by = int32_t(bottom);
  DrawContext* use = ctx ? ctx : CtxCreate();
  if (!use) return 0;
  // The lowered opacity goes in through the context because ImgPaintRegion reads it there.
  const int previous = CtxSetOpacity(use, opacity);
  int ok = 0;
  MaskRec* record = MaskRecAlloc(w, h);
  const RectL part = RectOfBox(bx, by, w, h);
  // A failed allocation or conversion leaves ok at 0 and still passes through the cleanup below.
  if (record && MaskRecFromBits(record, bits, &part)) {
    const RectL placed = RectOfBox(x, y, w, h);
    ok = ImgPaintRegion(use, image, x, y, w, h, record, &placed, nullptr, nullptr, color,
                        code | PAINT_EXTRA_TRANSPARENCY);
  }
  MaskRecFree(record);
  if (use == ctx) {
    CtxSetOpacity(ctx, uint8_t(previous));
  } else {
    CtxFree(use);
  }
  return ok;
}

void MaskRecFromImageRect(MaskRec* record, const RectL* rect, const ImageHeader* bits, int32_t x,
                          int32_t y) {
  if (!record || !record->runs || !bits || bits->type != IMG_BITS1 || x < 0 || y < 0) return;
  const RectL whole = {0, record->height - 1, record->width - 1, 0};
  const RectL& part = rect ? *rect : whole;
  const int64_t w = int64_t{part.x1} - part.x0 + 1, h = int64_t{part.top} - part.bottom + 1;
  if (w < 1 || h < 1 || x + w > bits->width || y + h > bits->height) return;
  // The source rect has the size of the record's part, with y as its lowest row.
  const RectL from = {x, int32_t(y + h - 1), int32_t(x + w - 1), y};
  MaskRecFromBitsRect(record, bits, &part, &from);
}
