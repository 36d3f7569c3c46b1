/*
 * Builds, rewrites and frees fill records. Creation takes a zeroed record, gives it the few
 * defaults that are not zero and then runs the setter, so one set of rules decides what is stored.
 * The setter works in place on a live record, and values that the new kind has no use for survive
 * from earlier calls. The pointers it stores are borrowed from the caller.
 */
#include "raster/fill.h"

#include <algorithm>

#include "foundation/memory/memory.h"

namespace {

constexpr ColorRec kBlack = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};

int32_t HoldPercent(int32_t v) { return std::clamp(v, -100, 100); }

}  // namespace

FillRec* ImgFillCreate(uint32_t kind, int32_t steps, uint32_t stopCount, const ColorRec* stops,
                       const uint32_t* positions, const ColorRec* color1, const ColorRec* color2,
                       int32_t angle, int32_t centerX, int32_t centerY, uint32_t edgePad,
                       ImageHeader* image, FillTextureProc textureProc, int32_t fillRule) {
  // Refused before anything is allocated, because the setter's answer is not looked at below: its
  // own refusal would go unnoticed and leave a record of bare defaults.
  if (stopCount > FILL_MAX_STOPS) return nullptr;
  auto* fill = static_cast<FillRec*>(MemCalloc(1, sizeof(FillRec)));
  if (!fill) return nullptr;
  // These come before the setter, which does not write the midpoint and skips a tolerance whose
  // pointer is null.
  fill->midpoint = 50;
  fill->color1 = kBlack;
  fill->color2 = kBlack;
  ImgFillSet(fill, kind, steps, stopCount, stops, positions, color1, color2, angle, centerX,
             centerY, edgePad, image, textureProc, fillRule);
  return fill;
}

int ImgFillSet(FillRec* fill, uint32_t kind, int32_t steps, uint32_t stopCount,
               const ColorRec* stops, const uint32_t* positions, const ColorRec* color1,
               const ColorRec* color2, int32_t angle, int32_t centerX, int32_t centerY,
               uint32_t edgePad, ImageHeader* image, FillTextureProc textureProc,
               int32_t fillRule) {
  if (!fill || stopCount > FILL_MAX_STOPS) return 0;
  fill->kind = kind;
  // Each kind keeps only the values it uses; the others stay as they were.
  switch (kind) {
    case FILL_LINEAR:
      fill->angle = angle;
      fill->edgePad = edgePad;
      break;
    case FILL_RADIAL:
    case FILL_BOX_FITTED:
    case FILL_BOX_CENTERED:
      fill->edgePad = edgePad;
      fill->centerX = HoldPercent(centerX);
      fill->centerY = HoldPercent(centerY);
      break;
    case FILL_CONICAL:
      fill->angle = angle;
      fill->centerX = HoldPercent(centerX);
      fill->centerY = HoldPercent(centerY);
      break;
    case FILL_IMAGE:
    case FILL_TEXTURE:
      fill->image = image;
      break;
    default:
      break;
  }
  if (color1) fill->color1 = *color1;
  if (color2) fill->color2 = *color2;
  fill->fillRule = fillRule;
  // A stored fill may carry any step count; the ramp it sizes must stay within bounds.
  fill->steps = std::min(steps, FILL_MAX_STEPS);
  fill->stopCount = stopCount;
  fill->textureProc = textureProc;
  // Without a stops array the old colours stay although the count changes. Entries from stopCount
  // on keep what they held.
  for (uint32_t i = 0; i < stopCount; ++i) {
    if (stops) fill->stops[i] = stops[i];
    fill->positions[i] = positions ? positions[i] : i;
  }
  return 1;
}

int ImgFillFree(FillRec* fill) {
  // Stops and positions lie inside the record, so one call releases them too.
  MemFree(fill);
  return 1;
}
