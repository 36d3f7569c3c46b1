/*
 * Builds and reshapes selection masks by chaining the raster kernels through temporary bit images,
 * records and drawing contexts. Failures mostly run down to a common cleanup at the end of a
 * function, so a step is attempted only if those before it succeeded. The operations that edit an
 * existing mask share one duty: its coverage runs describe its pixels, so they are refreshed after
 * the pixels change. The two colour-point calls differ only in the image type they pass to
 * GrownImage.
 */
#include "raster/masks/mask_region_utils.h"

#include <algorithm>

#include "raster/cache/image_fill.h"
#include "raster/cache/tile_iter.h"
#include "raster/composite/composite.h"
#include "raster/convert/threshold.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/bucket_fill.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/bit_morph.h"
#include "raster/masks/grow_region.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_feather.h"
#include "raster/painting/mask_stamp.h"
#include "raster/painting/paint_rect.h"
#include "raster/pixel.h"
#include "raster/progress.h"
#include "raster/progress_steps.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"

namespace {

ColorRec Gray(int32_t level) { return ClrPlain(CLR_GRAY, std::clamp(level, 0, 255), 0, 0, 0); }

// The thin ring just outside the selection, widened inwards by one for an even width, as a
// record; null when a step fails.
MaskRec* EdgeRing(const MaskRec* record, int32_t width) {
  // The duplicate only supplies an image of the same size: it is cleared before the outline of the
  // selection is written into it.
  ImageHeader* selection = ImgFromMaskRec1(record);
  ImageHeader* ring = selection ? ImgDuplicate(selection) : nullptr;
  bool ok =
      ring && ImgFill(ring, 0) && ImgBitMorph(selection, ring, nullptr, 0, 0, BIT_MORPH_OUTLINE);
  if (ok && width % 2 == 0) ok = ImgBitMorphMerge(ring, selection);
  ImgFree(selection);
  MaskRec* out = ok ? MaskRecFromBitImage(ring) : nullptr;
  ImgFree(ring);
  return out;
}

// An 8-bit or 1-bit image of the source's size grown from the point, or null.
ImageHeader* GrownImage(DrawContext* ctx, int32_t type, ImageHeader* source,
                        const FillRec* tolerance, int32_t x, int32_t y, int* cancelled) {
  // Callers may pass no flag; the local one lets the code below write and pass on the pointer
  // without testing it.
  int ignored = 0;
  if (!cancelled) cancelled = &ignored;
  *cancelled = 0;
  if (!source || !tolerance) return nullptr;
  ImageHeader* out =
      ImgCreate(type, source->width, source->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!out) return nullptr;
  const int grown =
      ImgFill(out, 0) &&
      (type == IMG_MASK8 ? ImgGrowRegion(ctx, out, source, tolerance, x, y, cancelled)
                         : ImgGrowRegionBits(ctx, out, source, tolerance, x, y, cancelled));
  if (grown) return out;
  ImgFree(out);
  return nullptr;
}

}  // namespace

int ImgMaskBorder(DrawContext* ctx, ImageHeader* mask, const MaskRec* record, int32_t width,
                  int32_t profile) {
  if (!mask || !record) return 0;
  if (width < 1) return 1;
  // The steps between do not keep the runs current; they are rebuilt once at the end.
  CoverageRuns* runs = ImgSwapCoverage(mask, nullptr);
  int result = 0;
  MaskRec* ring = EdgeRing(record, width);
  if (ring) {
    // EdgeRing has already added one pixel for an even width, so the feather gets the odd width
    // below it: 4 becomes a widened ring feathered by 3.
    if (width % 2 == 0) --width;
    result = ImgStampMaskRec(mask, ring, 0, 0, mask->width, mask->height, 255, 1) &&
             ImgFeatherMask(ctx, mask, width, MASK_FEATHER_GROW, profile, 0, nullptr);
    MaskRecFree(ring);
  }
  // Reached after a failed step too, so the mask gets its own runs back in either case; they are
  // rebuilt because the pixels may have changed, and a failed rebuild fails the call.
  if (runs) {
    ImgSwapCoverage(mask, runs);
    if (!ImgRefreshCoverage(mask, nullptr)) result = 0;
  }
  return result;
}

ImageHeader* ImgMaskFromColorPoint(DrawContext* ctx, ImageHeader* source, const FillRec* tolerance,
                                   int32_t x, int32_t y, int* cancelled) {
  return GrownImage(ctx, IMG_MASK8, source, tolerance, x, y, cancelled);
}

ImageHeader* ImgMaskFromColorPoint1(DrawContext* ctx, ImageHeader* source, const FillRec* tolerance,
                                    int32_t x, int32_t y, int* cancelled) {
  return GrownImage(ctx, IMG_BITS1, source, tolerance, x, y, cancelled);
}

MaskRec* MaskRecFromImage(ImageHeader* image) {
  if (!image) return nullptr;
  if (image->type == IMG_BITS1) return MaskRecFromBitImage(image);
  DrawContext* ctx = CtxCreate();
  ImageHeader* bits =
      ImgCreate(IMG_BITS1, image->width, image->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  MaskRec* record = nullptr;
  if (ctx && bits &&
      ImgComposite(ctx, bits, 0, 0, image->width, image->height, nullptr, image, 0, 0, image->width,
                   image->height, nullptr, MERGE_NORMAL)) {
    record = MaskRecFromBitImage(bits);
  }
  ImgFree(bits);
  CtxFree(ctx);
  return record;
}

// Holes are found by exclusion: a white image is flooded with 0 from the border through the pixels
// below the threshold, and whatever stays white is selected. For a 3 x 3 ring of 255 around a 0 in
// the middle of a 5 x 5 mask, the flood clears the 16 outer pixels but cannot reach the centre, so
// the result is a solid 3 x 3 block.
int ImgMaskFillHoles(DrawContext* ctx, ImageHeader* mask, int32_t threshold) {
  if (!mask) return 0;
  const int32_t w = mask->width, h = mask->height;
  // The fill context paints level 0 with zero tolerance; the progress context reports into
  // the caller's callback.
  DrawContext* fillCtx = CtxCreate();
  DrawContext* progressCtx = CtxCreate();
  const ColorRec zero = Gray(0);
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 1, 1, &zero, nullptr, &zero, &zero, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  if (!fillCtx || !progressCtx || !fill) {
    ImgFillFree(fill);
    CtxFree(fillCtx);
    CtxFree(progressCtx);
    return 0;
  }
  // From here the context holds the fill, which is why only the early exit above frees it
  // directly; the fill that the context held before is freed now.
  ImgFillFree(CtxSetFill(fillCtx, fill));
  if (ctx) {
    // The range below is pushed on a private context, so the caller's own progress fields are not
    // altered.
    progressCtx->progress = ctx->progress;
    progressCtx->progressData = ctx->progressData;
  }
  ProgressRange range;
  ImgProgressPush(&range, progressCtx, 1, 2);
  // Copied after the push, so the bucket fills report through the fields as the range has set
  // them.
  fillCtx->progress = progressCtx->progress;
  fillCtx->progressData = progressCtx->progressData;

  // The unselected pixels as bits, then as the record that keeps the fills inside them.
  int result = 0;
  ImageHeader* bits = ImgCreate(IMG_BITS1, w, h, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  MaskRec* open = nullptr;
  ImageHeader* gray = nullptr;
  const uint8_t level = uint8_t(std::clamp(threshold, 0, 255));
  if (bits && ImgThresholdToBits(bits, 0, 0, mask, 0, 0, w, h, level) &&
      ImgComposite(nullptr, bits, 0, 0, w, h, nullptr, nullptr, 0, 0, w, h, nullptr,
                   MERGE_INVERTED_SOURCE)) {
    open = MaskRecFromBitImage(bits);
  }
  ImgProgressLastPart(&range);
  const ColorRec white = Gray(255);
  if (open) gray = ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_TILES, &white, nullptr);
  if (gray) {
    // `gray` refers to `open` from here until the transparency is cleared below, which has to
    // happen before either of them is freed.
    ImgSetTransparency(gray, open);
    // Every unselected pixel on the border seeds a fill of 0 over the area joined to it.
    result = 1;
    ProgressSteps steps;
    ProgressStepsBegin(&steps, progressCtx, uint32_t(h), ImgProgressLoopSteps(progressCtx));
    for (int32_t y = 0; y < h && result; ++y) {
      const bool edgeRow = y == 0 || y == h - 1;
      // The first and last rows are visited pixel by pixel, the others only at x = 0 and x = w -
      // 1: with w = 5 an inner row goes 0, 4, 5 and ends. A width of 1 ends after its single
      // pixel.
      for (int32_t x = 0; x < w && result; x = edgeRow || x == w - 1 ? x + 1 : w - 1) {
        // Skips selected pixels and those an earlier fill already brought to 0, so a connected
        // stretch of border is filled once and not from each of its pixels.
        if (!ImgGetBit(bits, x, y) || !ImgGetByte(gray, x, y)) continue;
        const POINT seed = {x, y};
        result = ImgBucketFill(fillCtx, gray, &seed);
      }
      if (result && !ProgressStepsAt(&steps, uint32_t(y + 1))) result = 0;
    }
    if (result) {
      // The first write to the mask; a failure or a stop before this point leaves its pixels as
      // they were.
      result = ImgComposite(fillCtx, mask, 0, 0, w, h, nullptr, gray, 0, 0, w, h, nullptr,
                            COMP_PLAIN | MERGE_NORMAL);
    }
    ImgSetTransparency(gray, nullptr);
  }
  ImgProgressPop(&range, progressCtx);
  if (result && mask->coverage) result = ImgRefreshCoverage(mask, nullptr);
  ImgFree(gray);
  MaskRecFree(open);
  ImgFree(bits);
  CtxFree(fillCtx);
  CtxFree(progressCtx);
  return result;
}

int ImgMaskFillRect(ImageHeader* mask, int32_t x, int32_t y, int32_t w, int32_t h, int32_t level) {
  DrawContext* ctx = CtxCreate();
  if (!ctx || !mask) {
    CtxFree(ctx);
    return 0;
  }
  // Moves the start to 0 and keeps the far edge in place: x = -3 with w = 10 becomes x = 0 with w
  // = 7. The size can drop to 0 or below, hence the test before the coverage rect is made.
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  const ColorRec gray = Gray(level);
  int result = ImgPaintBox(ctx, mask, x, y, w, h, &gray);
  if (result && mask->coverage && w > 0 && h > 0) {
    const RectL rect = RectOfBox(x, y, w, h);
    result = ImgRefreshCoverage(mask, &rect);
  }
  CtxFree(ctx);
  return result;
}

int ImgMaskThresholdRect(DrawContext* ctx, ImageHeader* mask, int32_t x, int32_t y, int32_t w,
                         int32_t h, int32_t threshold) {
  if (!mask) return 0;
  if (w <= 0 || h <= 0) return 1;
  const RectL rect = RectOfBox(x, y, w, h);
  TileIter iter;
  TileRec* tile = TileIterFirst(&iter, mask, &rect, 0);
  ProgressSteps steps;
  // One progress unit is one pixel row within one tile, so a box 100 rows high across 3 tile
  // columns counts 300. The minimum of 1 keeps the total above zero when the iterator spans no
  // column.
  const uint32_t columns = uint32_t(std::max(iter.lastColumn - iter.firstColumn + 1, 1));
  ProgressStepsBegin(&steps, ctx, uint32_t(h) * columns, ImgProgressLoopSteps(ctx));
  uint32_t done = 0;
  bool ok = true;
  for (; tile && ok; tile = TileIterNext(&iter)) {
    RectL area;
    TileIterGetRect(&iter, &area);
    for (int32_t row = area.bottom; row <= area.top && ok; ++row) {
      // Progress is asked before the row is written, so a stop leaves this row and the later ones
      // untouched while earlier rows stay thresholded.
      ok = ProgressStepsAt(&steps, ++done);
      uint8_t* p = TileRowAddress(tile, row) + (area.x0 - tile->rect.x0);
      // The level is compared as an int, so thresholds outside 0 .. 255 need no clamping; x1 is
      // inclusive.
      for (int32_t i = 0; i <= area.x1 - area.x0; ++i) p[i] = p[i] >= threshold ? 255 : 0;
    }
  }
  // The iterator is closed after a stop as well, and its own failure turns the result into 0.
  if (!TileIterEnd(&iter)) ok = false;
  if (ok && mask->coverage) ok = ImgRefreshCoverage(mask, &rect);
  return ok ? 1 : 0;
}
