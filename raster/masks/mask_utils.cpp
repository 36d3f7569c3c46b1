/*
 * Gives callers checked entry points to the mask record, compositor and pixel access code. The
 * functions share no state and do not call each other. Each first turns away missing images or
 * records, and then leaves the actual work to the module that owns it.
 */
#include "raster/masks/mask_utils.h"

#include "raster/composite/composite.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/pixel.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

MaskRec* MaskRecFromGray(ImageHeader* mask, const RectL* rect, int threshold) {
  if (!mask || mask->type != IMG_MASK8) return nullptr;
  RectL area;
  RectOfImage(&area, mask);
  if (rect && !RectIntersect(&area, &area, rect)) return nullptr;
  if (RectIsEmpty(&area)) return nullptr;
  // The record takes the size of the cut area: columns 90 to 109 asked of a 100-wide image give a
  // record 10 wide.
  MaskRec* record = MaskRecCreate(RectWidth(area), RectHeight(area));
  if (!record || !MaskRecFromLevels(record, mask, threshold, &area)) {
    MaskRecFree(record);
    return nullptr;
  }
  return record;
}

int ImgMergeRect(DrawContext* ctx, ImageHeader* dst, int32_t dx, int32_t dy, ImageHeader* src,
                 int32_t sx, int32_t sy, int32_t width, int32_t height, int inverse) {
  if (!dst || !src) return 0;
  RectL dstWhole, srcWhole, srcPart, dstPart;
  RectOfImage(&dstWhole, dst);
  RectOfImage(&srcWhole, src);
  if (!RectClipBlit(&dstWhole, dx, dy, width, height, &srcWhole, sx, sy, &srcPart, &dstPart)) {
    return 0;
  }
  // The compositor reads an image merged into itself from a copy where the blocks overlap.
  const uint32_t code = inverse ? MERGE_MULTIPLY_INVERSE : MERGE_MULTIPLY;
  if (!ImgComposite(ctx, dst, dstPart.x0, dstPart.bottom, RectWidth(dstPart), RectHeight(dstPart),
                    nullptr, src, srcPart.x0, srcPart.bottom, RectWidth(srcPart),
                    RectHeight(srcPart), nullptr, code)) {
    return 0;
  }
  // The runs follow from the levels, so they are rebuilt after the merge has changed them, and
  // over the cut block alone.
  if (dst->coverage) ImgUpdateCoverageRect(dst, &dstPart);
  return 1;
}

int ImgMaskTest(ImageHeader* mask, int32_t x, int32_t y, int level) {
  if (!mask || x < 0 || y < 0 || x >= mask->width || y >= mask->height) return 0;
  // Strictly above: with level 128 a pixel of 128 fails and one of 129 passes.
  return ImgGetByte(mask, x, y) > level ? 1 : 0;
}

int MaskRecToImageRect(MaskRec* record, const RectL* rect, const ImageHeader* bits, int32_t x,
                       int32_t y) {
  if (!record || !rect || !bits) return 0;
  // The source block takes its size from the record's rect, so pixels map one to one, without
  // scaling.
  const RectL from = RectOfBox(x, y, RectWidth(*rect), RectHeight(*rect));
  return MaskRecFromBitsRect(record, bits, rect, &from);
}
