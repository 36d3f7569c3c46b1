#include "raster/masks/mask_feather.h"

#include <algorithm>
#include <array>

#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/kernels/blend_pixels.h"
#include "raster/kernels/merge_codes.h"
#include "raster/masks/mask_bands.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_mean.h"
#include "raster/masks/mask_profile.h"
#include "raster/masks/mask_smooth.h"
#include "raster/masks/mask_spread.h"
#include "raster/progress.h"
#include "raster/workers.h"

namespace {

// The rect grown by `by` on every side and cut to the mask; false when nothing is left.
bool WorkRect(RectL* out, const RectL& rect, int64_t by, const ImageHeader* mask) {
  const auto held = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const RectL grown = {held(int64_t{rect.x0} - by), held(int64_t{rect.top} + by),
                       held(int64_t{rect.x1} + by), held(int64_t{rect.bottom} - by)};
  RectL whole;
  RectOfImage(&whole, mask);
  return RectIntersect(out, &grown, &whole);
}

// The copy laid over the mask across the rect with the flag word.
int Overlay(ImageHeader* mask, ImageHeader* copy, const RectL& r, uint32_t flags) {
  const int32_t w = RectWidth(r), h = RectHeight(r);
  return ImgComposite(nullptr, mask, r.x0, r.bottom, w, h, nullptr, copy, r.x0, r.bottom, w, h,
                      nullptr, flags);
}

struct BandedOverlay {
  ImageHeader* mask;
  ImageHeader* copy;
  RectL rect;
  MaskBands bands;
  uint32_t flags;
  MaskProgress progress;
};

int OverlayBand(int32_t index, int32_t worker, void* data) {
  auto* o = static_cast<BandedOverlay*>(data);
  RectL r = o->rect;
  MaskBandLines(o->bands, index, &r.bottom, &r.top);
  return Overlay(o->mask, o->copy, r, o->flags) && MaskProgressLines(&o->progress, worker, uint32_t(RectHeight(r)));
}

// The overlay a band of tile rows at a time on the workers, so that each tile of the mask is
// written by one of them.
int OverlayOnWorkers(ImageHeader* mask, ImageHeader* copy, const RectL& r, uint32_t flags) {
  BandedOverlay o = {mask, copy, r, MaskRowBands(mask, r), flags, {}};
  const int32_t bands = MaskBandCount(o.bands);
  if (ImgWorkersCount() < 2 || bands < 2) return Overlay(mask, copy, r, flags);
  MaskProgressBegin(&o.progress, nullptr, uint32_t(RectHeight(r)));
  return MaskRunBands(&o.progress, bands, OverlayBand, &o);
}

// Shrink: the spread and the mean on the mask, then the copy laid back where it is darker, so
// that the mean raises no pixel above its level before the shrink.
int Shrink(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile, int32_t edgeFlag,
           const RectL& w) {
  ImageHeader* copy = ImgDuplicate(mask);
  if (!copy) return 0;
  ProgressRange range = {};
  ImgProgressPush(&range, ctx, 1, 2);
  int ok = ImgMaskShrinkPass(ctx, mask, count, profile, edgeFlag, 0, 0, &w);
  ImgProgressLastPart(&range);
  ok = ok && ImgMaskMean3x3(ctx, mask, &w);
  ok = ok && OverlayOnWorkers(mask, copy, w, COMP_PLAIN | MERGE_IF_DARKER);
  ImgFree(copy);
  ImgProgressPop(&range, ctx);
  return ok;
}

int Spread(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t mode, int32_t profile,
           int32_t edgeFlag, const RectL& w) {
  // A flat grow by a short distance and the mean go in one pass, each tile read and written once.
  if (mode == MASK_FEATHER_GROW && MaskFlatGrowMeanSuits(mask, w, count) &&
      MaskGrowIsFlat(count, profile, 0)) {
    return MaskFlatGrowMean3x3(ctx, mask, count, edgeFlag, 255, &w);
  }
  ProgressRange range = {};
  int ok;
  if (mode == MASK_FEATHER_SOFT) {
    ImgProgressPush(&range, ctx, 3, 4);
    ok = ImgFeatherSoft(ctx, mask, count, profile, edgeFlag, 127, 0, &w);
  } else {
    ImgProgressPush(&range, ctx, 1, 2);
    ok = ImgMaskGrowPass(ctx, mask, count, profile, edgeFlag, 255, 0, &w);
  }
  ImgProgressLastPart(&range);
  ok = ok && ImgMaskMean3x3(ctx, mask, &w);
  ImgProgressPop(&range, ctx);
  return ok;
}

// The copy laid over the mask at opacity 128, as the composite lays it.
void HalfOver(uint8_t* into, const uint8_t* from, int64_t bytes) {
  static const auto half = [] {
    std::array<uint8_t, 4096> levels;
    levels.fill(128);
    return levels;
  }();
  for (int64_t at = 0; at < bytes; at += int64_t{half.size()}) {
    const auto n = uint32_t(std::min<int64_t>(bytes - at, int64_t{half.size()}));
    KrnBlendPixelsExact(into + at, from + at, half.data(), n, 1);
  }
}

}  // namespace

int ImgFeatherMask(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t mode,
                   int32_t profile, int32_t edgeFlag, const RectL* rect) {
  if (!mask || mask->type != IMG_MASK8 || mode < MASK_FEATHER_SHRINK ||
      mode > MASK_FEATHER_SMOOTH) {
    return 0;
  }
  if (count <= 0) return 1;
  count = std::min(count, std::max(mask->width, mask->height));
  RectL whole, w;
  RectOfImage(&whole, mask);
  const RectL& given = rect && !(edgeFlag && (mode == MASK_FEATHER_SOFT || mode == MASK_FEATHER_GROW))
                           ? *rect
                           : whole;
  int ok;
  switch (mode) {
    case MASK_FEATHER_SHRINK:
      if (!WorkRect(&w, given, 2, mask)) return 1;
      ok = Shrink(ctx, mask, count, profile, edgeFlag, w);
      break;
    case MASK_FEATHER_SMOOTH: {
      const int32_t r = (count + 1) / 2;
      if (!WorkRect(&w, given, r, mask)) return 1;
      ok = ImgMaskSmoothEdges(ctx, mask, r, &w);
      break;
    }
    default:
      if (!WorkRect(&w, given, int64_t{count} + 2, mask)) return 1;
      ok = Spread(ctx, mask, count, mode, profile, edgeFlag, w);
      break;
  }
  if (ok && mask->coverage) ImgRefreshCoverage(mask, nullptr);
  return ok;
}

int ImgFeatherSoft(DrawContext* ctx, ImageHeader* mask, int32_t count, int32_t profile,
                   int32_t edgeFlag, int32_t edgeLevel, int32_t flat, const RectL* rect) {
  if (!mask || mask->type != IMG_MASK8) return 0;
  RectL w;
  RectOfImage(&w, mask);
  if ((rect && !RectIntersect(&w, &w, rect)) || RectIsEmpty(&w) || count <= 0) return 1;
  if (profile == MASK_PROFILE_S_CURVE) profile = MASK_PROFILE_QUADRATIC;
  // The copy shrunk and the mask grown side by side, the copy's columns laid over the mask's as
  // they are done, so that the copy's are never stored.
  MaskProgress progress;
  MaskSpreadPass shrink, grow;
  ImageHeader* copy = ImgDuplicate(mask);
  int ok = copy && MaskSpreadBegin(&shrink, copy, count / 2 + 1, profile, edgeFlag, edgeLevel,
                                   flat, w, false, &progress);
  if (ok) {
    ok = MaskSpreadBegin(&grow, mask, count / 2, profile, edgeFlag, edgeLevel,
                         std::min(flat, INT32_MAX - 1) + 1, w, true, &progress);
    if (ok) {
      MaskProgressBegin(&progress, ctx, 2 * (uint32_t(RectWidth(w)) + uint32_t(RectHeight(w))));
      ok = MaskRunLinePair(&grow.pass, &shrink.pass, HalfOver);
      MaskSpreadEnd(&grow);
    }
    MaskSpreadEnd(&shrink);
  }
  ImgFree(copy);
  return ok;
}
