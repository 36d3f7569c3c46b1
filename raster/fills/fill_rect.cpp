/*
 * Fills rects of an image by the kind of the context's fill, directly or through masks.
 * ImgFillRectKind is the central switch: one colour goes to the region painter, images and
 * textures are laid as tiles by TileOver, and other kinds go to the graded fill. The masked routes
 * first fill a scratch image in the target's format, then attach the record or mask to it and
 * merge it onto the target. Merge mode and opacity are changed in the shared context while the
 * scratch is filled and restored before the merge, so one context must not serve two fills at
 * once.
 */
#include "raster/fills/fill_rect.h"

#include <algorithm>

#include "raster/composite/composite.h"
#include "raster/convert/convert.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/graded.h"
#include "raster/image.h"
#include "raster/painting/paint_region.h"
#include "raster/progress.h"
#include "raster/runs/mask_runs.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/row_access.h"

namespace {

// Added to the merge code, which fills the low 16 bits, so that a source's own transparency record
// and mask take part in the merge.
constexpr uint32_t kSourceItems = COMP_SOURCE_TRANSPARENCY | COMP_SOURCE_MASK;

// The tile image in the target's type: itself, or a converted copy that carries its transparency
// record and mask image for the time it is used (the caller frees it with DropConverted).
ImageHeader* InTargetType(DrawContext* context, ImageHeader* image, ImageHeader* tile) {
  // The common case costs nothing; DropConverted recognises it by the equal pointers and frees
  // nothing.
  if (tile->type == image->type) return tile;
  ImageHeader* copy = ImgCreateLike(image, tile->width, tile->height);
  if (!copy) return nullptr;
  if (!ImgConvert(context, copy, 0, 0, tile, 0, 0, tile->width, tile->height)) {
    ImgFreeLike(copy);
    return nullptr;
  }
  // The conversion is given only pixels to fill, so the record and mask are attached separately,
  // each with its rect. They still belong to the tile.
  if (tile->transparency) {
    ImgSetTransparency(copy, tile->transparency);
    ImgSetTransparencyRect(nullptr, copy, &tile->transparencyRect);
  }
  if (tile->mask) ImgSetMask(nullptr, nullptr, copy, tile->mask, &tile->maskRect);
  return copy;
}

void DropConverted(ImageHeader* copy, const ImageHeader* tile) {
  if (copy == tile) return;
  // The borrowed record and mask are taken off before the copy is freed, because the tile goes on
  // using them.
  ImgSetTransparency(copy, nullptr);
  ImgSetMask(nullptr, nullptr, copy, nullptr, nullptr);
  ImgFreeLike(copy);
}

// The first and last of the tiles of `size` laid from `start` that meet low..high.
bool TileSpan(int64_t start, int64_t length, int64_t size, int64_t low, int64_t high,
              int64_t* first, int64_t* last) {
  // `high` is inclusive and `end` is not. With start 10, length 25, size 10 and a clip of 22..100,
  // end is 35, first is (22 - 10) / 10 = 1 and last is (34 - 10) / 10 = 2, so the tile at 10 is
  // skipped. The arithmetic is 64-bit, so sums near the 32-bit limit do not wrap.
  const int64_t end = std::min(start + length, high + 1);
  if (length <= 0 || end <= std::max(start, low)) return false;
  *first = low > start ? (low - start) / size : 0;
  *last = (end - 1 - start) / size;
  return true;
}

// Lays `tile` over the rect in whole tiles from its bottom-left corner, the last column and row
// cut to what is left; only the tiles that meet the clip rect are merged.
int TileOver(DrawContext* context, ImageHeader* image, ImageHeader* tile, int32_t x, int32_t y,
             int32_t width, int32_t height) {
  if (!tile || tile->width < 1 || tile->height < 1) return 0;
  const int64_t w = tile->width, h = tile->height;
  const RectL& clip = image->clipRect;
  int64_t c0, c1, r0, r1;
  // Nothing visible is success, and it is decided before the tile is converted, so a hidden fill
  // does not pay for a conversion.
  if (!TileSpan(x, width, w, clip.x0, clip.x1, &c0, &c1) ||
      !TileSpan(y, height, h, clip.bottom, clip.top, &r0, &r1)) {
    return 1;
  }
  ImageHeader* source = InTargetType(context, image, tile);
  if (!source) return 0;
  const bool converted = source != tile;
  const uint32_t flags = uint32_t(CtxGetMergeMode(context)) | kSourceItems;
  ProgressRange range = {};
  // A conversion counts as one part beside the tiles: 2 rows of 3 tiles make 7 parts. It is
  // already finished when the range opens, so its part is passed at once.
  ImgProgressPush(&range, context, 1, uint32_t((r1 - r0 + 1) * (c1 - c0 + 1) + converted));
  if (converted) ImgProgressNextPart(&range, 1);
  int ok = 1;
  for (int64_t r = r0; ok && r <= r1; ++r) {
    const int64_t ty = y + r * h, th = std::min(h, int64_t{y} + height - ty);
    for (int64_t c = c0; ok && c <= c1; ++c) {
      // With x 10, width 25 and tiles 10 wide, column 2 starts at 30 and is cut to 35 - 30 = 5
      // pixels.
      const int64_t tx = x + c * w, tw = std::min(w, int64_t{x} + width - tx);
      // Source and target sizes are equal, so a tile is cut and not scaled. The first failure ends
      // both loops, yet the progress range is still closed and the copy dropped.
      ok = ImgComposite(context, image, int32_t(tx), int32_t(ty), int32_t(tw), int32_t(th),
                        nullptr, source, 0, 0, int32_t(tw), int32_t(th), nullptr, flags);
      ImgProgressNextPart(&range, 1);
    }
  }
  ImgProgressPop(&range, context);
  DropConverted(source, tile);
  return ok;
}

// The fill painted through the items over the size rect placed at the point, by way of a
// scratch image of the given size whose pixel (0, 0) lies there.
int FillThroughScratch(DrawContext* context, ImageHeader* image, int32_t width, int32_t height,
                       MaskRec* record, ImageHeader* mask, const POINT* point,
                       const RectL* size) {
  if (!context || !image || !point || !size) return 0;
  ImageHeader* scratch = ImgCreateLike(image, width, height);
  if (!scratch) return 0;
  RectL bounds, scratchBounds, from, to;
  RectOfImage(&bounds, image);
  RectOfImage(&scratchBounds, scratch);
  int ok = 1;
  // The placed rect is cut to both the image and the scratch: `to` is the part on the image and
  // `from` the matching part of the scratch. When nothing remains the answer stays 1 and no fill
  // is run.
  if (RectClipBlit(&bounds, point->x, point->y, RectWidth(*size), RectHeight(*size),
                   &scratchBounds, 0, 0, &from, &to)) {
    ok = ImgFillScratchOnto(context, image, to, scratch, from, record, mask);
  }
  ImgFreeLike(scratch);
  return ok;
}

}  // namespace

int ImgFillRectKind(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                    int32_t width, int32_t height) {
  const FillRec* fill = CtxGetFill(context);
  if (!fill || !image) return 0;
  switch (fill->kind) {
    case FILL_UNIFORM: return ImgFillUniformRect(context, image, x, y, width, height);
    case FILL_IMAGE: return ImgFillTiledRect(context, image, x, y, width, height);
    case FILL_TEXTURE: return ImgFillTextureRect(context, image, x, y, width, height);
    // The rect serves as both the ramp's box and the area to paint, so the whole ramp fits into
    // it. FILL_NONE would land here as well; callers that give it another meaning must handle it
    // first.
    default: {
      const RectL rect = RectOfBox(x, y, width, height);
      return ImgFillGraded(context, image, &rect, &rect, nullptr, nullptr);
    }
  }
}

int ImgFillWhole(DrawContext* context, ImageHeader* image) {
  if (!image) return 0;
  return ImgFillRectKind(context, image, 0, 0, image->width, image->height);
}

// The box sets the ramp's geometry and the paint rect what is written, so part of a larger ramp
// can be painted. A missing box means the whole image, a missing paint rect the box.
int ImgFillGradedRect(DrawContext* context, ImageHeader* image, const RectL* box,
                      const RectL* paintRect, const POINT* center, const double* radius1,
                      const double* radius2, const double* rotation) {
  const FillRec* fill = CtxGetFill(context);
  if (!image || !fill) return 0;
  RectL whole;
  RectOfImage(&whole, image);
  const RectL boxRect = box ? *box : whole;
  const RectL paint = paintRect ? *paintRect : boxRect;
  // These kinds have no ramp: box, centre, radii and rotation are ignored, and tiles start at the
  // paint rect's corner.
  switch (fill->kind) {
    case FILL_UNIFORM:
    case FILL_IMAGE:
    case FILL_TEXTURE:
      return ImgFillRectKind(context, image, paint.x0, paint.bottom, RectWidth(paint),
                             RectHeight(paint));
  }
  // Radii come as a pair, with rotation optional and 0 by default; a single radius is refused
  // below.
  if (radius1 && radius2) {
    double geometry[3] = {*radius1, *radius2, rotation ? *rotation : 0.0};
    return ImgFillGraded(context, image, &boxRect, &paint, center, geometry);
  }
  if (radius1 || radius2) return 0;
  return ImgFillGraded(context, image, &boxRect, &paint, center, nullptr);
}

// Fills the scratch image, merges its `from` part onto `to` and takes the items off again. The
// scratch stays the caller's to free, and so do the record and mask.
int ImgFillScratchOnto(DrawContext* context, ImageHeader* image, const RectL& to,
                       ImageHeader* scratch, const RectL& from, MaskRec* record,
                       ImageHeader* mask) {
  const int32_t code = CtxGetMergeMode(context);
  const int opacity = CtxGetOpacity(context);
  // The scratch must receive the plain fill. If the context's merge mode and opacity stayed in
  // force, they would act on the scratch and again in the merge.
  CtxSetMergeMode(context, 0);
  CtxSetOpacity(context, 255);
  // A graded fill keeps its ramp over the whole scratch image but computes only the part that
  // is merged: a shape far larger than the image would otherwise grade millions of pixels that
  // are never seen. The other kinds fill the whole of it as they always did.
  const FillRec* fill = CtxGetFill(context);
  int filled;
  if (fill && fill->kind != FILL_UNIFORM && fill->kind != FILL_IMAGE &&
      fill->kind != FILL_TEXTURE) {
    RectL whole;
    RectOfImage(&whole, scratch);
    filled = ImgFillGraded(context, scratch, &whole, &from, nullptr, nullptr);
  } else {
    filled = ImgFillWhole(context, scratch);
  }
  // Restored before the result is tested, so a failed fill leaves the context as it was.
  CtxSetMergeMode(context, code);
  CtxSetOpacity(context, uint8_t(opacity));
  if (!filled) return 0;
  // Attached only after the fill, so that the items act in the merge and not while the scratch is
  // being filled.
  if (record) ImgSetTransparency(scratch, record);
  if (mask) ImgSetMask(nullptr, nullptr, scratch, mask, nullptr);
  const int ok = ImgComposite(context, image, to.x0, to.bottom, RectWidth(to), RectHeight(to),
                              nullptr, scratch, from.x0, from.bottom, RectWidth(from),
                              RectHeight(from), nullptr, uint32_t(code) | kSourceItems);
  // The caller frees the items and the scratch separately, so the scratch gives them up first,
  // even when the merge failed.
  ImgSetTransparency(scratch, nullptr);
  ImgSetMask(nullptr, nullptr, scratch, nullptr, nullptr);
  return ok;
}

int ImgFillThroughMasks(DrawContext* context, ImageHeader* image, MaskRec* record,
                        ImageHeader* mask, const POINT* point, const RectL* size) {
  if (!image || (!record && !mask)) return 0;
  // A scratch image no larger than the target or any mask.
  int32_t width = image->width, height = image->height;
  // Each axis takes its own minimum: an 800 x 600 image with a 100 x 50 record and an 80 x 80 mask
  // gives a scratch of 80 x 50.
  if (record) {
    width = std::min(width, record->width);
    height = std::min(height, record->height);
  }
  if (mask) {
    width = std::min(width, mask->width);
    height = std::min(height, mask->height);
  }
  return FillThroughScratch(context, image, width, height, record, mask, point, size);
}

// The one-bit image becomes a temporary record that confines the fill. The scratch takes the full
// size of `bits`, even where that exceeds the target; the clipping in FillThroughScratch cuts the
// excess.
int ImgFillThroughImage(DrawContext* context, ImageHeader* image, ImageHeader* bits,
                        const POINT* point, const RectL* size) {
  if (!bits) return 0;
  MaskRec* record = MaskRecFromBitImage(bits);
  if (!record) return 0;
  const int ok =
      FillThroughScratch(context, image, bits->width, bits->height, record, nullptr, point, size);
  MaskRecFree(record);
  return ok;
}

int ImgFillUniformRect(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                       int32_t width, int32_t height) {
  const FillRec* fill = CtxGetFill(context);
  // Only stop 0 is painted, so a fill without stops has no colour to give and fails.
  if (!fill || fill->stopCount == 0) return 0;
  return ImgPaintRegion(context, image, x, y, width, height, nullptr, nullptr, nullptr, nullptr,
                        &fill->stops[0], uint32_t(CtxGetMergeMode(context)));
}

int ImgFillTiledRect(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                     int32_t width, int32_t height) {
  const FillRec* fill = CtxGetFill(context);
  if (!fill || !image) return 0;
  // The tiles are counted from (x, y) and not from the image's origin, so the pattern moves with
  // the rect. A fill without an image fails inside TileOver.
  return TileOver(context, image, fill->image, x, y, width, height);
}

int ImgFillTextureRect(DrawContext* context, ImageHeader* image, int32_t x, int32_t y,
                       int32_t width, int32_t height) {
  const FillRec* fill = CtxGetFill(context);
  if (!fill || !image || !fill->textureProc) return 0;
  ImageHeader* texture = fill->textureProc(fill->textureData, context, image, width, height);
  if (!texture) return 0;
  // The procedure drew into the target itself. Going on would tile the image over itself and then
  // free the caller's image.
  if (texture == image) return 1;
  const int ok = TileOver(context, image, texture, x, y, width, height);
  // Any other image it answered is new and is freed here, also when the tiling failed.
  ImgFree(texture);
  return ok;
}
