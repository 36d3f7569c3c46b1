/*
 * Makes an 8-bit mask of the source pixels that fall inside, or outside, a set of colour ranges or
 * the colour engine's gamut. A range request settles its kind, checks it against the source's
 * type, builds ranges and then tables from them, and hands both to the scan for that kind. Gamut
 * requests leave this path early and walk the tiles with a row callback instead. The ranges and
 * tables belong to one call and are freed before it returns.
 */
#include "raster/masks/color_range.h"

#include "color/cms_device_rows.h"
#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/composite/composite.h"
#include "raster/image_rec.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/color_range_scan.h"
#include "raster/masks/color_range_tables.h"
#include "raster/masks/mask_tile_jobs.h"
#include "raster/palettes/palette_color.h"

namespace {

// Mask and source are walked pixel for pixel, so their sizes must agree exactly; either one being
// null fails as well.
bool MaskFits(const ImageHeader* mask, const ImageHeader* source) {
  return mask && source && mask->type == IMG_MASK8 && mask->width == source->width &&
         mask->height == source->height;
}

// Whether the kind compares pixels of the source's type.
bool Compares(int32_t kind, int32_t type) {
  // The hue, saturation, brightness and HSB kinds take any of the listed types. Any other kind
  // must be the type's own, so RANGE_KIND_RGB is refused for a Lab image.
  switch (kind) {
    case RANGE_KIND_HUE:
    case RANGE_KIND_SATURATION:
    case RANGE_KIND_BRIGHTNESS:
    case RANGE_KIND_HSB:
      return type == IMG_RGB24 || type == IMG_CMYK32 || type == IMG_GRAY8 || type == IMG_MASK8 ||
             type == IMG_LAB24 || type == IMG_PALETTED || type == IMG_PAL8_STD;
    default:
      // ImgColorRangeKindOf gives 0 for a type without a kind, so without the first test kind 0
      // would match such an image.
      return kind != 0 && ImgColorRangeKindOf(type) == kind;
  }
}

int Scan(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, const ColorRangeScan* scan) {
  switch (scan->ranges.kind) {
    case RANGE_KIND_HUE:
      return ImgColorRangeKind2(ctx, mask, source, scan);
    case RANGE_KIND_SATURATION:
      return ImgColorRangeKind3(ctx, mask, source, scan);
    case RANGE_KIND_BRIGHTNESS:
      return ImgColorRangeKind4(ctx, mask, source, scan);
    case RANGE_KIND_HSB:
      return ImgColorRangeKind5(ctx, mask, source, scan);
    case RANGE_KIND_RGB:
    case RANGE_KIND_LAB:
      return ImgColorRangeKind6(ctx, mask, source, scan);
    case RANGE_KIND_GRAY:
      return ImgColorRangeKind7(ctx, mask, source, scan);
    case RANGE_KIND_CMYK:
      return ImgColorRangeKind8(ctx, mask, source, scan);
    default:
      // Of the kinds that Compares lets through, only RANGE_KIND_PALETTE is left for this case.
      return ImgColorRangeKind9(ctx, mask, source, scan);
  }
}

// The ranges of the scan, from the caller's records or, for palette entries, from copies
// resolved through the source's palette.
int MakeRanges(ColorRanges* ranges, int32_t kind, const ImageHeader* source,
               const ColorRec* lowerTolerances, const ColorRec* centres,
               const ColorRec* upperTolerances, int32_t count) {
  // Missing records or a count below 1 skip the copying, which would read them, and leave the
  // decision to ImgColorRangesMake.
  if (kind != RANGE_KIND_PALETTE || count < 1 || !lowerTolerances || !centres || !upperTolerances) {
    return ImgColorRangesMake(ranges, kind, lowerTolerances, centres, upperTolerances, count);
  }
  auto* copies = static_cast<ColorRec*>(MemAlloc(3 * size_t(count) * sizeof(ColorRec)));
  if (!copies) return 0;
  const ColorRec* from[3] = {lowerTolerances, centres, upperTolerances};
  for (int32_t part = 0; part < 3; ++part) {
    for (int32_t r = 0; r < count; ++r) {
      // One block holds the three lists end to end: with `count` 2, the first centre is copy 2 and
      // the first upper tolerance copy 4.
      ColorRec& copy = copies[size_t(part) * count + r];
      // Copying the whole record first means that whatever ClrFromPaletteIndex leaves unwritten
      // keeps the caller's value, and the caller's records are never changed.
      copy = from[part][r];
      ClrFromPaletteIndex(&copy, source->palette, &from[part][r]);
    }
  }
  const int ok =
      ImgColorRangesMake(ranges, kind, copies, copies + count, copies + 2 * count, count);
  MemFree(copies);
  return ok;
}

// Checks one run as an image one row high. The step of 3 bytes a pixel holds because ImgGamutMask
// admits only 24-bit RGB and Lab; `first` 10 starts at byte 30.
int GamutRow(uint8_t* mask, const uint8_t* src, int32_t first, int32_t count, int32_t, void* data) {
  const int lab = *static_cast<const int*>(data);
  return CmsGamutCheck(mask, src + int64_t{first} * 3, lab, count, 1, count * 3) != 0;
}

}  // namespace

int32_t ImgColorRangeKindOf(int32_t type) {
  switch (type) {
    case IMG_RGB24:
      return RANGE_KIND_RGB;
    case IMG_CMYK32:
      return RANGE_KIND_CMYK;
    case IMG_GRAY8:
    case IMG_MASK8:
      return RANGE_KIND_GRAY;
    case IMG_PAL8_STD:
    case IMG_PALETTED:
      return RANGE_KIND_PALETTE;
    case IMG_LAB24:
      return RANGE_KIND_LAB;
    default:
      return 0;
  }
}

int ImgColorRangeMask(DrawContext* ctx, ImageHeader* mask, ImageHeader* source,
                      const ColorRec* lowerTolerances, const ColorRec* centres,
                      const ColorRec* upperTolerances, int32_t count, int32_t softness, int inside,
                      int32_t kind) {
  if (!MaskFits(mask, source)) return 0;
  // The gamut kind uses neither the colour records nor the softness, so it branches off before
  // they are looked at.
  if (kind == RANGE_KIND_GAMUT) return ImgGamutMask(ctx, mask, source, inside);
  // The kind must be resolved before Compares, which would otherwise test the placeholder; a type
  // without a kind becomes 0 and is refused there.
  if (kind == RANGE_KIND_BY_TYPE) kind = ImgColorRangeKindOf(source->type);
  if (!Compares(kind, source->type)) return 0;

  ColorRangeScan scan = {};
  if (!MakeRanges(&scan.ranges, kind, source, lowerTolerances, centres, upperTolerances, count)) {
    return 0;
  }
  scan.inside = inside != 0;
  // Pixels that the walk does not reach count as outside the ranges: 0 when the inside is marked,
  // 255 when the outside is.
  scan.start = inside ? 0 : 255;
  int ok = ImgColorRangeTables(&scan.tables, scan.ranges, softness, scan.inside);
  if (ok) {
    // The scan writes every pixel its walk reaches; only those beyond it take the start level
    // from a fill.
    if (!MaskTileWalkCoversAll(mask)) ImgFill(mask, scan.start);
    ok = Scan(ctx, mask, source, &scan);
  }
  // Both are released whether the tables or the scan failed or not, so a new early return after
  // MakeRanges must free them too.
  ImgColorRangeTablesFree(&scan.tables);
  ImgColorRangesFree(&scan.ranges);
  return ok;
}

int ImgGamutMask(DrawContext* ctx, ImageHeader* mask, ImageHeader* source, int inside) {
  if (!MaskFits(mask, source)) return 0;
  if (source->type != IMG_RGB24 && source->type != IMG_LAB24) return 0;
  // The walk carries the address of this local to GamutRow, so it must stay alive until
  // MaskTileWalkRun returns.
  int lab = source->type == IMG_LAB24;
  // One thread: the colour engine's gamut test is not asked from several at once.
  const MaskTileWalk walk = {mask, source, GamutRow, &lab, 1};
  if (!MaskTileWalkRun(ctx, &walk)) return 0;
  // GamutRow knows nothing of `inside`, so the opposite choice is made by inverting the finished
  // mask, after the walk has succeeded.
  if (!inside) {
    ImgComposite(nullptr, mask, 0, 0, mask->width, mask->height, nullptr, nullptr, 0, 0,
                 mask->width, mask->height, nullptr, MERGE_INVERT);
  }
  return 1;
}
