#include "raster/composite/composite.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/cache/tile.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/alpha_composite.h"
#include "raster/composite/compositor.h"
#include "raster/composite/copy_walk.h"
#include "raster/composite/flip.h"
#include "raster/composite/mask_merge.h"
#include "raster/composite/region_walk.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/alpha_merge.h"
#include "raster/kernels/merge_tables.h"
#include "raster/progress.h"
#include "raster/runs/mask_rec.h"

namespace {

RectL Moved(RectL r, int32_t dx, int32_t dy) {
  RectOffset(&r, dx, dy);
  return r;
}

bool PalettedOtherThan8(const ImageHeader* image) {
  return image->type == IMG_PALETTED && image->bitsPerPixel != 8;
}

// What the walks of one composite share: the compositor, its callbacks and the items of both
// images that take part.
struct Walk {
  DrawContext* ctx;
  Compositor* comp;
  RegionOps ops;
  const MaskRec* dstRecord;
  RectL dstRecordRect;
  ImageHeader* dstMask;
  RectL dstMaskRect;
  const MaskRec* srcRecord;
  RectL srcRecordRect;
  ImageHeader* srcMask;
  RectL srcMaskRect;
};

int WalkRegion(Walk& w, const RectL& dstRegion, const RectL* srcRegion) {
  return ImgWalkRegion(w.ctx, &w.ops, &dstRegion, srcRegion, w.dstRecord, &w.dstRecordRect,
                       w.dstMask, &w.dstMaskRect, w.srcRecord, &w.srcRecordRect, w.srcMask,
                       &w.srcMaskRect);
}

// Calls `each` (tile, its part of the rect) for the tiles of the image inside the rect, each
// locked while it is current; one progress part a tile.
template <typename Each>
int ForEachTile(DrawContext* ctx, ImageHeader* image, const RectL& rect, TileLockFn lock,
                Each each) {
  TileIter iter;
  TileRec* tile = TileIterFirstFn(&iter, image, &rect, lock);
  ProgressRange range = {};
  ImgProgressPush(&range, ctx, 1, uint32_t(std::max(TileIterCount(&iter), 1)));
  int ok = 1;
  for (; ok && tile; tile = ok ? TileIterNext(&iter) : tile) {
    ok = each(tile, iter.currentRect);
    ImgProgressNextPart(&range, 1);
  }
  ok = TileIterEnd(&iter) && ok;
  ImgProgressPop(&range, ctx);
  return ok;
}

// The lock of source tiles: for writing when the source is the destination.
TileLockFn SourceLock(const Compositor* c) {
  if (c->sameImage) return TileLockForWrite;
  return c->srcMaySolid ? TileLockReadSolid : TileLockForRead;
}

// Same sizes: every destination tile, and under it every source tile, walked as one region.
int NormalWalk(Walk& w, const RectL& dstRect) {
  Compositor* c = w.comp;
  const int32_t ox = c->dstX0 - c->srcX0, oy = c->dstBottom - c->srcBottom;
  return ForEachTile(w.ctx, c->dstImage, dstRect, TileLockForWrite,
                     [&](TileRec* dstTile, const RectL& dstPart) {
    return ForEachTile(w.ctx, c->srcImage, Moved(dstPart, -ox, -oy), SourceLock(c),
                       [&](TileRec* srcTile, const RectL& srcPart) {
      c->srcTile = srcTile;
      c->dstTile = dstTile;
      c->srcRegion = srcPart;
      c->dstRegion = Moved(srcPart, ox, oy);
      return WalkRegion(w, c->dstRegion, &c->srcRegion);
    });
  });
}

// The tile grids line up: both images' tiles in the tile cache, of one size, and the offset
// from source to destination a whole number of tiles.
bool GridsAligned(const ImageHeader* dst, const ImageHeader* src, int32_t ox, int32_t oy) {
  return dst->storage == IMG_STORE_TILES && src->storage == IMG_STORE_TILES &&
         dst->tileWidth > 0 && dst->tileHeight > 0 && dst->tileWidth == src->tileWidth &&
         dst->tileHeight == src->tileHeight && ox % dst->tileWidth == 0 &&
         oy % dst->tileHeight == 0;
}

// Both images' tiles are of one size, so each destination tile takes from at most four source
// tiles.
bool GridsAlike(const ImageHeader* dst, const ImageHeader* src) {
  return dst->tileWidth > 0 && dst->tileHeight > 0 && dst->tileWidth == src->tileWidth &&
         dst->tileHeight == src->tileHeight;
}

// The value a solid destination tile takes from its level d and the source's s (bits as 0 or
// 1) under the codes that combine solid tiles.
uint8_t SolidResult(int32_t code, bool bits, uint8_t d, uint8_t s) {
  const uint8_t one = bits ? 1 : 255;
  switch (code) {
    case MERGE_AND: return d & s;
    case MERGE_XOR: return d ^ s;
    case MERGE_INVERT: return one - d;
    case MERGE_INVERTED_SOURCE: return one - s;
    case MERGE_ADD: return uint8_t(std::min(d + s, int(one)));
    default: return s < d ? uint8_t(d - s) : 0;  // MERGE_SUBTRACT_RAW
  }
}

bool SolidCode(int32_t code) {
  return code == MERGE_AND || code == MERGE_XOR || code == MERGE_INVERT ||
         code == MERGE_INVERTED_SOURCE || code == MERGE_ADD || code == MERGE_SUBTRACT_RAW;
}

// A solid tile's level: its grey byte, or for 1-bit pixels 0 or 1.
bool SolidLevel(const TileRec* tile, bool bits, uint8_t* level) {
  uint8_t pixel[4];
  if (!CompSolidPixel(tile, bits ? 1 : 8, pixel)) return false;
  *level = bits ? pixel[0] & 1 : pixel[0];
  return true;
}

// Aligned grids: a destination tile the rect covers whole takes the source tile's data (when
// sharing) or a colour computed from the two tiles' colours (when combining solid tiles); every
// other tile is locked and walked with its source tile.
int AlignedWalk(Walk& w, const RectL& dstRect, bool share, int32_t code) {
  Compositor* c = w.comp;
  const int32_t ox = c->dstX0 - c->srcX0, oy = c->dstBottom - c->srcBottom;
  const bool bits = c->dstImage->type == IMG_BITS1;
  return ForEachTile(w.ctx, c->dstImage, dstRect, nullptr, [&](TileRec* dstTile, const RectL& part) -> int {
    TileRec* srcTile = ImgTileAt(c->srcImage, part.x0 - ox, part.bottom - oy);
    if (!srcTile) return 0;
    const RectL moved = Moved(srcTile->rect, ox, oy);
    if (RectEqual(&part, &dstTile->rect) && RectEqual(&moved, &dstTile->rect)) {
      if (share) return dstTile == srcTile || TileShareData(dstTile, srcTile);
      uint8_t d = 0, s = 0;
      const bool dSolid = SolidLevel(dstTile, bits, &d), sSolid = SolidLevel(srcTile, bits, &s);
      if ((dSolid || code == MERGE_INVERTED_SOURCE) && (sSolid || code == MERGE_INVERT)) {
        ColorRec color = {int16_t(bits ? CLR_BW : CLR_GRAY), CLR_KIND_PLAIN, nullptr, {}};
        color.comp[0] = SolidResult(code, bits, d, s);
        return TileSetSolid(dstTile, &color);
      }
    }
    if (!TileLockForWrite(dstTile)) return 0;
    int ok = SourceLock(c)(srcTile);
    if (ok) {
      c->srcTile = srcTile;
      c->dstTile = dstTile;
      c->dstRegion = part;
      c->srcRegion = Moved(part, -ox, -oy);
      ok = WalkRegion(w, c->dstRegion, &c->srcRegion);
      ok = TileUnlock(srcTile) && ok;
    }
    return TileUnlock(dstTile) && ok;
  });
}

// Stretched: the source's items become items of the destination rect, then every destination
// tile is walked, its rows prepared by the resampling rows.
int ScaledWalk(Walk& w, const RectL& srcRect, const RectL& dstRect) {
  Compositor* c = w.comp;
  MaskRec* record = nullptr;
  ImageHeader* mask = nullptr;
  int ok = 1;
  if (w.srcRecord) {
    RectL part = Moved(srcRect, -w.srcRecordRect.x0, -w.srcRecordRect.bottom);
    const RectL whole = {0, RectHeight(dstRect) - 1, RectWidth(dstRect) - 1, 0};
    record = MaskRecAlloc(RectWidth(dstRect), RectHeight(dstRect));
    ok = record && MaskRecClipMerge(record, &whole, w.srcRecord, &part, 1);
  }
  if (ok && w.srcMask) {
    mask = ImgCreate(IMG_MASK8, RectWidth(dstRect), RectHeight(dstRect), 0, 0, IMG_STORE_TILES,
                     nullptr, nullptr);
    ok = mask && ImgComposite(nullptr, mask, 0, 0, mask->width, mask->height, nullptr, w.srcMask,
                              srcRect.x0 - w.srcMaskRect.x0, srcRect.bottom - w.srcMaskRect.bottom,
                              RectWidth(srcRect), RectHeight(srcRect), nullptr, 0);
  }
  if (ok) {
    w.srcRecord = record;
    w.srcRecordRect = dstRect;
    w.srcMask = mask;
    w.srcMaskRect = dstRect;
    ok = ForEachTile(w.ctx, c->dstImage, dstRect, TileLockForWrite,
                     [&](TileRec* dstTile, const RectL& dstPart) {
      c->dstTile = dstTile;
      c->srcTile = nullptr;
      c->dstRegion = dstPart;
      return WalkRegion(w, dstPart, nullptr);
    });
  }
  MaskRecFree(record);
  ImgFree(mask);
  return ok;
}

// The items of both images that a flag word makes take part, each cutting its image's rect;
// false when a rect becomes empty.
bool TakeItems(Walk& w, ImageHeader* dst, RectL* dstRect, ImageHeader* src, RectL* srcRect,
               uint32_t flags, bool sourceItems) {
  auto take = [](RectL* rect, const void* item, const RectL& at) {
    return !item || RectIntersect(rect, rect, &at);
  };
  if (sourceItems && (flags & COMP_SOURCE_TRANSPARENCY) && src->transparency) {
    w.srcRecord = src->transparency;
    w.srcRecordRect = src->transparencyRect;
  }
  if (sourceItems && (flags & COMP_SOURCE_MASK) && src->mask) {
    w.srcMask = src->mask;
    w.srcMaskRect = src->maskRect;
  }
  if (!(flags & COMP_IGNORE_TRANSPARENCY) && dst->transparency) {
    w.dstRecord = dst->transparency;
    w.dstRecordRect = dst->transparencyRect;
  }
  if (!(flags & COMP_IGNORE_MASK) && dst->mask) {
    w.dstMask = dst->mask;
    w.dstMaskRect = dst->maskRect;
  }
  return take(srcRect, w.srcRecord, w.srcRecordRect) && take(srcRect, w.srcMask, w.srcMaskRect) &&
         take(dstRect, w.dstRecord, w.dstRecordRect) && take(dstRect, w.dstMask, w.dstMaskRect);
}

// A kernel row that changes nothing wherever it runs.
bool ChangesNothing(const Compositor* c) {
  const MergeKernel* row = c->kernelRow;
  if (row[COV_NONE] != MergeKernelNoOp) return false;
  if (!c->needsCoverage) return true;
  for (int v = 0; v < COV_VARIANTS; ++v) {
    if (row[v] != MergeKernelNoOp) return false;
  }
  return true;
}

// What Composite answers for an image onto itself at an overlapping place that it cannot copy
// in place: the source must be read from a copy of the image.
constexpr int kReadFromCopy = -1;

// ImgComposite once the trivial cases are out and the compositor is allocated. `overlapping`:
// the source is the destination and the rects overlap.
int Composite(Compositor* c, DrawContext* ctx, ImageHeader* dst, RectL dstRect,
              const RectL* dstMap, ImageHeader* src, RectL srcRect, const RectL* srcMap,
              const RectL& srcBox, const RectL& dstBox, uint32_t flags, bool overlapping) {
  const int32_t code = int32_t(flags & 0xFFFF);
  const bool mapped = dstMap && srcMap;
  Walk w = {};
  w.ctx = ctx;
  w.comp = c;
  if (!TakeItems(w, dst, &dstRect, src, &srcRect, flags, !mapped)) return 1;

  c->scaling =
      mapped || RectWidth(srcBox) != RectWidth(dstBox) || RectHeight(srcBox) != RectHeight(dstBox);
  if (c->scaling) {
    // Paletted images are point sampled: their indices cannot be averaged.
    c->resampleMode = ctx && ctx->resampleMode == CTX_RESAMPLE_SMOOTH &&
                              src->type != IMG_PALETTED && dst->type != IMG_PALETTED
                          ? CTX_RESAMPLE_SMOOTH
                          : CTX_RESAMPLE_POINT;
    if (!mapped) {
      RectL s, d;
      if (!ImgCompositeClip(dstBox.x0, dstBox.bottom, RectWidth(dstBox), RectHeight(dstBox),
                            &dstRect, srcBox.x0, srcBox.bottom, RectWidth(srcBox),
                            RectHeight(srcBox), &srcRect, &s, &d)) {
        return 1;
      }
      srcRect = s;
      dstRect = d;
    }
    RectNormalize(&c->dstMap, mapped ? dstMap : &dstRect);
    RectNormalize(&c->srcMap, mapped ? srcMap : &srcRect);
    c->dstMapWidth = RectWidth(c->dstMap);
    c->dstMapHeight = RectHeight(c->dstMap);
    c->srcMapWidth = RectWidth(c->srcMap);
    c->srcMapHeight = RectHeight(c->srcMap);
    RectL reached;
    // A source mapping rect may reach beyond the source image: only the destination pixels
    // that the stretched image covers are drawn.
    if (mapped && !ImgCompositeClip(c->dstMap.x0, c->dstMap.bottom, c->dstMapWidth,
                                    c->dstMapHeight, &dstRect, c->srcMap.x0, c->srcMap.bottom,
                                    c->srcMapWidth, c->srcMapHeight, &srcRect, &reached,
                                    &dstRect)) {
      return 1;
    }
  } else {
    const int32_t ox = dstBox.x0 - srcBox.x0, oy = dstBox.bottom - srcBox.bottom;
    const RectL moved = Moved(srcRect, ox, oy);
    if (!RectIntersect(&dstRect, &dstRect, &moved)) return 1;
    srcRect = Moved(dstRect, -ox, -oy);
  }
  c->srcX0 = srcRect.x0;
  c->srcBottom = srcRect.bottom;
  c->dstX0 = dstRect.x0;
  c->dstBottom = dstRect.bottom;
  c->needsCoverage = w.srcMask || w.dstMask || c->opacity < 255;

  if (!ImgCompositorSetup(c, &w.ops, dst, src, code, flags & COMP_CHANNEL_BITS)) return 0;
  c->sameImage = src == dst;
  if (c->resampleMode == CTX_RESAMPLE_SMOOTH && w.srcMask) {
    c->resampleMask = 1;
    w.srcMask = nullptr;
  }
  if ((w.srcRecord || w.dstRecord) && w.ops.run != CompRunGeneral) {
    w.ops = {c, CompBeginGeneral, CompNextRow, CompRunGeneral, CompFinish};
  }
  if (ChangesNothing(c)) return 1;
  const int first = c->opacity == 255 ? COV_NONE : COV_CONST;
  c->kernelNoRow = c->kernelRow[first];
  c->kernelOneRow = c->kernelRow[c->opacity == 255 ? COV_ROW : COV_ROW_CONST];
  c->kernelTwoRows = c->kernelRow[c->opacity == 255 ? COV_TWO_ROWS : COV_TWO_ROWS_CONST];
  if (c->convert && !c->needsCoverage) {
    // The destination's old value is not needed by a copy, the source's not by an inversion.
    if (code == MERGE_NORMAL || code == MERGE_INVERTED_SOURCE) c->dstReader = nullptr;
    if (code == MERGE_INVERT && !c->scaling) c->srcReader = nullptr;
  }
  // Plain copies between tiles of one size move rows; only they are made within one image.
  const bool copy = w.ops.run == CompRunCopy;
  c->srcMaySolid = (copy || (w.ops.run == CompRunGeneral && c->srcReader)) &&
                   src->type != IMG_BITS1 && !src->palette;
  const int32_t ox = dstRect.x0 - srcRect.x0, oy = dstRect.bottom - srcRect.bottom;
  const bool aligned = GridsAligned(dst, src, ox, oy);
  const bool byRows = copy && !c->scaling && !aligned && GridsAlike(dst, src);
  if (overlapping && !byRows) return kReadFromCopy;
  if (c->scaling) return ScaledWalk(w, srcRect, dstRect);
  if (byRows) return CompCopyWalk(ctx, c, dstRect, overlapping);

  // Aligned whole tiles are shared, and whole solid tiles of masks and bits combined by colour.
  if (copy && aligned) {
    RectL srcWhole, dstWhole;
    RectOfImage(&srcWhole, src);
    RectOfImage(&dstWhole, dst);
    if (ox == 0 && oy == 0 && RectEqual(&srcRect, &srcWhole) && RectEqual(&dstRect, &dstWhole)) {
      return src == dst || ImgCopyStorage(dst, src);
    }
    return AlignedWalk(w, dstRect, true, code);
  }
  // Two 1-bit images combine through grey, where the solid rules hold all the same.
  const bool bitPair = src->type == IMG_BITS1 && dst->type == IMG_BITS1;
  if (aligned && SolidCode(code) && !w.srcRecord && !w.dstRecord && (!c->convert || bitPair) &&
      !c->needsCoverage && !src->palette &&
      (src->type == IMG_GRAY8 || src->type == IMG_MASK8 || src->type == IMG_BITS1)) {
    return AlignedWalk(w, dstRect, false, code);
  }
  return NormalWalk(w, dstRect);
}

// ImgCompositeMasked once the trivial cases are out; (ox, oy) moves source onto destination.
int CompositeMasked(Compositor* c, DrawContext* ctx, ImageHeader* dst, RectL dstRect,
                    ImageHeader* alpha, ImageHeader* src, RectL srcRect, int32_t ox, int32_t oy,
                    uint32_t flags) {
  const int32_t code = int32_t(flags & 0xFFFF);
  Walk w = {};
  w.ctx = ctx;
  w.comp = c;
  if (!TakeItems(w, dst, &dstRect, src, &srcRect, flags, true)) return 1;
  const RectL moved = Moved(srcRect, ox, oy);
  if (!RectIntersect(&dstRect, &dstRect, &moved)) return 1;
  // Partial alpha blends pixels, which palette indices cannot be: they go through B, G, R.
  c->needsCoverage = w.srcMask || w.dstMask || c->opacity < 255 || dst->type == IMG_PALETTED;
  if (!ImgCompositorSetup(c, &w.ops, dst, src, code, flags & COMP_CHANNEL_BITS)) return 0;
  c->sameImage = src == dst;
  c->maskKernel = AlphaMergeKernelFor(c->workType, code);
  if (!c->maskKernel) return 0;
  if (ChangesNothing(c)) return 1;
  c->kernelNoRow = code == MERGE_NORMAL ? nullptr : c->kernelRow[COV_NONE];
  ImgAlphaSetupOps(c, &w.ops, code, w.srcRecord || w.dstRecord);
  // The alpha tiles, under each the destination's, under those the source's.
  return ForEachTile(ctx, alpha, dstRect, TileLockForWrite,
                     [&](TileRec* maskTile, const RectL& maskPart) {
    return ForEachTile(ctx, dst, maskPart, TileLockForWrite,
                       [&](TileRec* dstTile, const RectL& dstPart) {
      return ForEachTile(ctx, src, Moved(dstPart, -ox, -oy), SourceLock(c),
                         [&](TileRec* srcTile, const RectL& srcPart) {
        c->maskTile = maskTile;
        c->dstTile = dstTile;
        c->srcTile = srcTile;
        c->srcRegion = srcPart;
        c->dstRegion = Moved(srcPart, ox, oy);
        return WalkRegion(w, c->dstRegion, &c->srcRegion);
      });
    });
  });
}

// An image composited onto itself at another place (or stretched) would read pixels the walk has
// already written where the two rects overlap.
bool ReadsOwnWrites(const ImageHeader* dst, const ImageHeader* src, const RectL& dstBox,
                    const RectL& srcBox, bool mapped) {
  if (src != dst) return false;
  if (mapped) return true;
  return !RectEqual(&dstBox, &srcBox) && RectIntersect(nullptr, &dstBox, &srcBox);
}

}  // namespace

int ImgComposite(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t dw,
                 int32_t dh, const RectL* dstMap, ImageHeader* src, int32_t sx, int32_t sy,
                 int32_t sw, int32_t sh, const RectL* srcMap, uint32_t flags) {
  const bool mapped = dstMap && srcMap;
  const int opacity = CtxGetOpacity(ctx);
  if (!dst || dw < 1 || dh < 1 || opacity == 0 || (flags & 0xFFFF) >= MERGE_CODES) return 1;
  if (!src) {
    src = dst;
    sx = dx, sy = dy, sw = dw, sh = dh;
  } else if (!mapped && (sw < 1 || sh < 1)) {
    return 1;
  }
  if (PalettedOtherThan8(dst) || PalettedOtherThan8(src)) return 0;
  if (mapped && (RectIsEmpty(dstMap) || RectIsEmpty(srcMap))) return 1;
  // An image onto itself at another place (or stretched) reads pixels the walk writes where the
  // two rects overlap: plain copies go in the shift's direction, anything else reads from a
  // copy (whose clip rect is the whole image).
  const bool overlapping =
      ReadsOwnWrites(dst, src, RectOfBox(dx, dy, dw, dh), RectOfBox(sx, sy, sw, sh), mapped);

  RectL srcRect, dstRect;
  if (mapped) {
    RectOfImage(&srcRect, src);
  } else {
    RectL srcClip = src->clipRect;
    if (overlapping) RectOfImage(&srcClip, src);
    const RectL box = RectOfBox(sx, sy, sw, sh);
    if (!RectIntersect(&srcRect, &box, &srcClip)) return 1;
  }
  const RectL dstBox = RectOfBox(dx, dy, dw, dh);
  if (!RectIntersect(&dstRect, &dstBox, &dst->clipRect)) return 1;
  if (mapped && !RectIntersect(&dstRect, &dstRect, dstMap)) return 1;

  auto* c = static_cast<Compositor*>(MemCalloc(1, sizeof(Compositor)));
  if (!c) return 0;
  c->opacity = uint8_t(opacity);
  int ok = Composite(c, ctx, dst, dstRect, dstMap, src, srcRect, srcMap,
                     RectOfBox(sx, sy, sw, sh), dstBox, flags, overlapping);
  MemFree(c);
  if (ok == kReadFromCopy) {
    // The source is read from a copy that shares the image's tiles until they are written.
    ImageHeader* copy = ImgDuplicate(src);
    if (!copy) return 0;
    ok = ImgComposite(ctx, dst, dx, dy, dw, dh, dstMap, copy, sx, sy, sw, sh, srcMap, flags);
    ImgFree(copy);
  }
  return ok;
}

int ImgCompositeMasked(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t width,
                       int32_t height, ImageHeader* alpha, int32_t reserved, ImageHeader* src,
                       int32_t sx, int32_t sy, uint32_t flags) {
  const int32_t code = int32_t(flags & 0xFFFF);
  const int opacity = CtxGetOpacity(ctx);
  if (width < 1 || height < 1 || opacity == 0 || code >= MERGE_CODES || !dst || !alpha ||
      reserved != 0 || alpha->width != dst->width || alpha->height != dst->height) {
    return 1;
  }
  if (!src) {
    src = dst;
    sx = dx, sy = dy;
  }
  if (PalettedOtherThan8(dst) || PalettedOtherThan8(src) || alpha->bitsPerPixel != 8) return 0;
  if (ReadsOwnWrites(dst, src, RectOfBox(dx, dy, width, height), RectOfBox(sx, sy, width, height),
                     false)) {
    ImageHeader* copy = ImgDuplicate(src);
    if (!copy) return 0;
    const int ok = ImgCompositeMasked(ctx, dst, dx, dy, width, height, alpha, reserved, copy, sx,
                                      sy, flags);
    ImgFree(copy);
    return ok;
  }

  RectL srcRect, dstRect;
  const RectL srcBox = RectOfBox(sx, sy, width, height), dstBox = RectOfBox(dx, dy, width, height);
  if (!RectIntersect(&srcRect, &srcBox, &src->clipRect) ||
      !RectIntersect(&dstRect, &dstBox, &dst->clipRect)) {
    return 1;
  }
  auto* c = static_cast<Compositor*>(MemCalloc(1, sizeof(Compositor)));
  if (!c) return 0;
  c->opacity = uint8_t(opacity);
  const int ok = CompositeMasked(c, ctx, dst, dstRect, alpha, src, srcRect, dx - sx, dy - sy,
                                 flags);
  MemFree(c);
  return ok;
}

int ImgCompositeOp(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, int32_t dw,
                   int32_t dh, ImageHeader* src, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                   uint32_t code) {
  const RectL rect = RectOfBox(dx, dy, dw, dh);
  switch (code & 0xFFFF) {
    case COMP_OP_FLIP: return ImgFlipVertical(ctx, dst, &rect);
    case COMP_OP_MIRROR: return ImgMirrorHorizontal(ctx, dst, &rect);
    default: return ImgComposite(ctx, dst, dx, dy, dw, dh, nullptr, src, sx, sy, sw, sh, nullptr,
                                 code);
  }
}

bool ImgCompositeClip(int32_t dx, int32_t dy, int32_t dw, int32_t dh, const RectL* dstClip,
                      int32_t sx, int32_t sy, int32_t sw, int32_t sh, const RectL* srcClip,
                      RectL* srcOut, RectL* dstOut) {
  RectL s = RectOfBox(sx, sy, sw, sh), d = RectOfBox(dx, dy, dw, dh);
  // An edge moved on one side moves the other side's edge in proportion: a low edge to the
  // first pixel it reaches, a high edge to the last.
  auto low = [](int64_t edge, int64_t from, int64_t to, int64_t fromSize, int64_t toSize) {
    return int32_t(to + (edge - from) * toSize / fromSize);
  };
  auto high = [](int64_t edge, int64_t from, int64_t to, int64_t fromSize, int64_t toSize) {
    return int32_t(to + ((edge - from + 1) * toSize - 1) / fromSize);
  };
  if (srcClip->x0 > s.x0) d.x0 = low(s.x0 = srcClip->x0, sx, dx, sw, dw);
  if (srcClip->x1 < s.x1) d.x1 = high(s.x1 = srcClip->x1, sx, dx, sw, dw);
  if (srcClip->bottom > s.bottom) d.bottom = low(s.bottom = srcClip->bottom, sy, dy, sh, dh);
  if (srcClip->top < s.top) d.top = high(s.top = srcClip->top, sy, dy, sh, dh);
  if (dstClip->x0 > d.x0) s.x0 = low(d.x0 = dstClip->x0, dx, sx, dw, sw);
  if (dstClip->x1 < d.x1) s.x1 = high(d.x1 = dstClip->x1, dx, sx, dw, sw);
  if (dstClip->bottom > d.bottom) s.bottom = low(d.bottom = dstClip->bottom, dy, sy, dh, sh);
  if (dstClip->top < d.top) s.top = high(d.top = dstClip->top, dy, sy, dh, sh);
  *srcOut = s;
  *dstOut = d;
  return !RectIsEmpty(&s) && !RectIsEmpty(&d);
}

CoverageRuns* ImgSwapCoverage(ImageHeader* image, CoverageRuns* runs) {
  if (!image) return nullptr;
  CoverageRuns* previous = image->coverage;
  image->coverage = runs;
  return previous;
}

int ImgRegionsOverlap(ImageHeader* a, const RectL* aRect, ImageHeader* b, const RectL* bRect,
                      const RectL* area) {
  int found = 0;
  RegionOps ops = {&found, nullptr, nullptr,
                   [](void* answer, int32_t, int32_t, int32_t, const KernelCoverage*) {
                     *static_cast<int*>(answer) = 1;
                     return 0;
                   },
                   nullptr};
  ImgWalkRegion(nullptr, &ops, area, nullptr, nullptr, nullptr, a, aRect, nullptr, nullptr, b,
                bRect);
  return found;
}
