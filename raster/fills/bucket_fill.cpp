/*
 * Fills the area of similar colours around a point. The area is grown into a one-bit image, turned
 * into a mask record and set as the image's transparency record while an ordinary rect fill runs
 * over its bounds. The image's former record and rect are then put back, so the image must not be
 * used elsewhere during the fill.
 */
#include "raster/fills/bucket_fill.h"

#include "raster/composite/mask_merge.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/grow_region.h"
#include "raster/masks/mask_bounds.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "raster/view_map.h"

MaskRec* ImgGrowFillRegion(ImageHeader* image, const FillRec* fill, int32_t x, int32_t y,
                           RectL* bounds) {
  // Set first, so that each failure below leaves empty bounds.
  if (bounds) *bounds = RectL{0, 0, -1, 0};
  if (!image || !fill) return nullptr;
  ImageHeader* bits =
      ImgCreate(IMG_BITS1, image->width, image->height, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  if (!bits) return nullptr;
  MaskRec* region = nullptr;
  int cancelled = 0;
  if (ImgGrowRegionBits(nullptr, bits, image, fill, x, y, &cancelled)) {
    region = MaskRecFromBitImage(bits);
    if (region && bounds) MaskRecBounds(bounds, region);
  }
  // The bit image is only a step towards the record and is freed whether or not the growth
  // succeeded.
  ImgFree(bits);
  return region;
}

int ImgFillFromPoint(DrawContext* ctx, ImageHeader* image, const POINT* point) {
  if (!ctx || !image || !point) return 0;
  RectL bounds;
  MaskRec* region = ImgGrowFillRegion(image, CtxGetFill(ctx), point->x, point->y, &bounds);
  if (!region) return 0;
  if (RectIsEmpty(&bounds)) {
    MaskRecFree(region);
    return 1;
  }
  // The growth stays inside the image's record; intersecting the two keeps the fill there
  // whatever the record's rect.
  MaskRec* current = image->transparency;
  // Copied by value before the swap, since it is needed again when the old record returns.
  const RectL currentRect = image->transparencyRect;
  if (current && current->runs &&
      !MaskRecCombine(region, currentRect.x0, currentRect.bottom, RectWidth(currentRect),
                      RectHeight(currentRect), current, 0, 0, MERGE_AND)) {
    MaskRecFree(region);
    return 0;
  }
  ImgSetTransparency(image, region);
  // The bounds were taken before the intersection, so they may be larger than what is left of the
  // region; the record now set on the image does the limiting.
  const int result =
      ImgFillRectKind(ctx, image, bounds.x0, bounds.bottom, RectWidth(bounds), RectHeight(bounds));
  // The old record goes back whatever the fill answered, and before the region is freed, so the
  // image does not keep a pointer to it.
  ImgSetTransparency(image, current);
  if (current) ImgSetTransparencyRect(nullptr, image, &currentRect);
  MaskRecFree(region);
  return result;
}

int ImgBucketFill(DrawContext* ctx, ImageHeader* image, const POINT* devicePoint) {
  if (!ctx || !image || !devicePoint) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  // ImgFillRectKind would send this kind on to the graded fill, so it has to be stopped here.
  if (fill && fill->kind == FILL_NONE) return 1;
  POINT at;
  CtxDeviceToImage(&at, ctx, devicePoint);
  return ImgFillFromPoint(ctx, image, &at);
}
