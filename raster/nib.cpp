#include "raster/nib.h"

#include <algorithm>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/image_duplicate.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/image_box.h"
#include "raster/transforms/rotate.h"

namespace {

// The rendering constants.
// k1: aspect is the height in percent of the width, so 100 gives a round or square shape.
constexpr double kAspectScale = 0.01;
// k2 x k3: hardness and density are percentages, 100 being level 255 (k2 = 255, k3 = 1 / 100,
// taken in integers so that 100 gives 255 exactly).
int32_t PercentLevel(int32_t percent) { return std::clamp(percent * 255 / 100, 0, 255); }
// k4: the shape's height rounds to the nearest pixel.
constexpr double kHeightRound = 0.5;
// k5: profile 2's quadratic runs twice as steep as profile 3's, reaching the high level half way
// along t^2 and falling back to the linear profile beyond.
constexpr double kSteepQuadratic = 2.0;

bool KnownProfile(int32_t profile) { return profile >= NIB_LINEAR && profile <= NIB_QUADRATIC; }

// Paints ring i of the nib into the image with the context's fill.
int PaintRing(DrawContext* ctx, ImageHeader* image, const NibRec& nib, int32_t i, int32_t w,
              double r) {
  const int32_t size = nib.size;
  const int32_t u = size - 2 * i;
  const int32_t h = w - int32_t(2 * i * r);
  if (u < 1 || h < 1) return 1;
  if (nib.shape == NIB_ROUND) return ImgFillEllipse(ctx, image, u, h);
  return ImgFillImageBox(ctx, image, i, int32_t(i * r) + (size - w) / 2, u, h);
}

}  // namespace

int ImgNibProfile(int32_t profile, int32_t high, int32_t low, int32_t i, int32_t n, int32_t* last) {
  const double t = n > 0 ? double(i) / n : 0;
  const int32_t span = high - low;
  const int32_t linear = low + uint8_t(int32_t(t * span));
  switch (profile) {
    case NIB_LINEAR: return linear;
    case NIB_QUADRATIC: return low + uint8_t(int32_t(span * t * t));
    case NIB_QUADRATIC_FALLBACK: {
      int32_t v = low + int32_t(span * t * t * kSteepQuadratic);
      if (v > high) v = std::max(linear, last ? *last : 0);
      if (last) *last = v;
      return v;
    }
    default: return low;
  }
}

int ImgNibRender(NibRec* nib) {
  if (!nib) return 0;
  ImgFree(nib->nibImage);
  nib->nibImage = nullptr;
  const int32_t size = nib->size;
  if (size < 1 || (nib->shape != NIB_ROUND && nib->shape != NIB_SQUARE) ||
      !KnownProfile(nib->profile)) {
    return 0;
  }
  const int32_t high = PercentLevel(nib->density);
  const int32_t low = std::max(PercentLevel(nib->hardness) + high - 255, 0);
  const int32_t n = std::max(size / 2, 1);
  const int32_t w = std::max(int32_t(size * nib->aspect * kAspectScale + kHeightRound), 1);
  const double r = double(w) / size;

  ImageHeader* image =
      ImgCreate(IMG_MASK8, size, size, 0, 0, IMG_STORE_TILES, nullptr, nullptr);
  DrawContext* ctx = CtxCreate();
  const ColorRec gray = ClrPlain(CLR_GRAY, uint8_t(low), 0, 0, 0);
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &gray, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  int ok = image && ctx && fill && ImgFillLevel(image, 0);
  if (fill && ctx) {
    CtxSetFill(ctx, fill);
    fill = nullptr;
  }
  if (ok) ctx->currentPoint = {size / 2, size / 2};
  int32_t last = 0;
  for (int32_t i = 0; ok && i < n; ++i) {
    ok = PaintRing(ctx, image, *nib, i, w, r);
    const int32_t level = ImgNibProfile(nib->profile, high, low, i, n, &last);
    CtxGetFill(ctx)->stops[0] = ClrPlain(CLR_GRAY, uint8_t(std::clamp(level, 0, 255)), 0, 0, 0);
  }
  if (ok && nib->angle != 0) {
    // Turned: the image grows to the turned shape's bounds.
    ImageHeader* turned = ImgRotate(ctx, image, nib->angle, 0);
    ImgFree(image);
    image = turned;
    ok = image != nullptr;
  }
  ImgFillFree(fill);
  CtxFree(ctx);
  if (!ok) {
    ImgFree(image);
    return 0;
  }
  nib->nibImage = image;
  return 1;
}

NibRec* ImgNibCreate(int32_t size, int32_t shape, int32_t aspect, int32_t angle, int32_t hardness,
                     int32_t density, int32_t profile, const ColorRec* color,
                     const ImageHeader* image) {
  if (size < 1 || size > INT16_MAX || shape < NIB_ROUND || shape > NIB_IMAGE ||
      (shape == NIB_IMAGE && !image) || !KnownProfile(profile)) {
    return nullptr;
  }
  auto* nib = static_cast<NibRec*>(MemAlloc(sizeof(NibRec)));
  if (!nib) return nullptr;
  *nib = {};
  nib->size = int16_t(size);
  nib->shape = int16_t(shape);
  nib->aspect = int16_t(aspect);
  nib->angle = int16_t(angle);
  nib->hardness = int16_t(hardness);
  nib->density = int16_t(density);
  nib->profile = profile;
  if (color) nib->color = *color;
  const bool made = shape == NIB_IMAGE ? (nib->nibImage = ImgDuplicate(image)) != nullptr
                                       : ImgNibRender(nib) != 0;
  if (!made) {
    ImgNibFree(nib);
    return nullptr;
  }
  return nib;
}

void ImgNibGetInfo(ColorRec* out, const NibRec* nib) {
  if (!out) return;
  out->model = 0;
  if (nib) *out = nib->color;
}

void ImgNibSwapColor(ColorRec* previous, NibRec* nib, const ColorRec* color) {
  if (!nib || !color) return;
  if (previous) *previous = nib->color;
  nib->color = *color;
}
