/*
 * Turns a fountain record into the raster fill's record. FountainToFill normalises angle, centre
 * and step count, sets up the fill with two provisional stops, then has FountainMakeStops write
 * the real ones according to the blend. The hue blends are expanded into one HSB stop per step,
 * while the other known blends copy colours from the fountain. The stop code reads the step count
 * from the fill and may override its midpoint, so it has to run after both are set.
 */
#include "tools/settings/fountain_fill.h"

#include <algorithm>
#include <cstring>

#include "color/convert.h"
#include "raster/fill.h"
#include "raster/fills/fill_access.h"
#include "tools/settings/fountain_desc.h"

namespace {

// Caps the count reported to the caller, even when more entries were written.
inline constexpr uint32_t MAX_STOPS_KEPT = 254;
inline constexpr int32_t AUTO_STEPS = 256;

uint32_t FillKindOf(int type) {
  switch (type) {
    case FOUNTAIN_RADIAL: return FILL_RADIAL;
    case FOUNTAIN_CONICAL: return FILL_CONICAL;
    case FOUNTAIN_SQUARE: return FILL_BOX_FITTED;
    case FOUNTAIN_BOX: return FILL_BOX_CENTERED;
    default: return FILL_LINEAR;
  }
}

struct Hsb {
  int hue, saturation, brightness;
};

Hsb HsbOf(const ColorRec& colour) {
  ColorRec hsb;
  ClrConvert(&hsb, CLR_HSB, &colour);
  // Hue runs past 255, so it takes a word over the first two components; saturation and brightness
  // follow as single bytes.
  return {ClrGetWord(hsb, 0), hsb.comp[2], hsb.comp[3]};
}

uint32_t HueStops(const FountainDesc* fountain, FillRec* fill) {
  int32_t n = fill->steps == 0 ? AUTO_STEPS : std::min(fill->steps, AUTO_STEPS);
  ImgFillSetMidpoint(fill, 50);
  const Hsb first = HsbOf(fountain->stops[0].color);
  const Hsb last = HsbOf(fountain->stops[fountain->stopCount - 1].color);
  double h1 = first.hue, h2 = last.hue;
  const bool down = fountain->blend == FILL_BLEND_HUE_DOWN;
  // Equal hues would give no sweep, so one end is moved 359 degrees to go almost once round the
  // circle.
  if (h1 == h2) {
    (down ? h1 : h2) += 359;
  } else if (down && h1 < h2) {
    // Lifting the start by a turn keeps the hue falling through 0: from 30 down to 300 becomes 390
    // to 300, which in 10 steps is -9 each, giving 30, 21, 12, 3, 354 and so on.
    h1 += 360;
  } else if (!down && h1 > h2) {
    h2 += 360;
  }
  const double dh = (h2 - h1) / n, ds = double(last.saturation - first.saturation) / n,
               db = double(last.brightness - first.brightness) / n;
  double h = h1, s = first.saturation, b = first.brightness;
  const int32_t count = std::min<int32_t>(n, FILL_MAX_STOPS);
  for (int32_t i = 0; i < count; ++i) {
    int hue = static_cast<int>(h);
    if (hue >= 360) hue %= 360;
    ColorRec stop = ClrPlain(CLR_HSB, 0, 0, static_cast<int>(s), static_cast<int>(b));
    ClrSetWord(&stop, 0, hue);
    fill->stops[i] = stop;
    // Positions here are step indexes, not the 0..100 scale of the direct blend.
    fill->positions[i] = static_cast<uint32_t>(i);
    h += dh;
    s += ds;
    b += db;
  }
  return static_cast<uint32_t>(count);
}

}  // namespace

int FountainMakeStops(const FountainDesc* fountain, FillRec* fill, uint32_t* count) {
  if (fountain == nullptr || fill == nullptr || count == nullptr) return 0;
  // The clamp keeps `last` a valid index even for a stop count of zero or one too large.
  const int last = std::clamp<int>(fountain->stopCount, 1, FOUNTAIN_MAX_STOPS) - 1;
  uint32_t made = 2;
  switch (fountain->blend) {
    case FILL_BLEND_DIRECT:
      fill->stops[0] = fountain->stops[0].color;
      fill->positions[0] = 0;
      fill->stops[1] = fountain->stops[last].color;
      fill->positions[1] = 100;
      break;
    case FILL_BLEND_HUE_DOWN:
    case FILL_BLEND_HUE_UP:
      made = fountain->stopCount >= 1 ? HueStops(fountain, fill) : 2;
      break;
    case FILL_BLEND_STOPS:
      ImgFillSetMidpoint(fill, 50);
      made = static_cast<uint32_t>(last + 1);
      for (uint32_t i = 0; i < made; ++i) {
        fill->stops[i] = fountain->stops[i].color;
        fill->positions[i] = fountain->stops[i].position;
      }
      break;
    // An unknown blend leaves the fill's stops as they were and reports two.
    default:
      break;
  }
  *count = std::min(made, MAX_STOPS_KEPT);
  return 1;
}

int FountainToFill(const FountainDesc* fountain, FillRec* fill, int32_t maximum) {
  if (fountain == nullptr || fill == nullptr) return 0;
  // Millionths of a degree are cut to whole degrees: -45500000 becomes -45, then 315, and for a
  // conical fill 495, which wraps to 135.
  int32_t angle = fountain->angle / 1000000;
  if (angle < 0) angle += 360;
  if (fountain->type == FOUNTAIN_CONICAL) angle += 180;
  angle %= 360;
  const int32_t cx = std::clamp(fountain->centerX, -100, 100);
  const int32_t cy = std::clamp(fountain->centerY, -100, 100);
  uint32_t steps = fountain->steps;
  if (steps < 2) steps = AUTO_STEPS;
  const bool hue = fountain->blend == FILL_BLEND_HUE_DOWN ||
                   fountain->blend == FILL_BLEND_HUE_UP;
  // With an edge pad, a hue blend keeps two steps below the limit free.
  if (hue && steps + 2 > FOUNTAIN_MAX_FILL_STEPS && fountain->edgePad != 0)
    steps = FOUNTAIN_MAX_FILL_STEPS - 2;
  steps = std::min<uint32_t>(steps, static_cast<uint32_t>(std::max(maximum, 0)));
  // Copied out first, so that the call below is not handed pointers into the record it is setting
  // up.
  ColorRec stops[2] = {fill->stops[0], fill->stops[1]};
  uint32_t positions[2] = {fill->positions[0], fill->positions[1]};
  const ColorRec color1 = fill->color1, color2 = fill->color2;
  ImgFillSet(fill, FillKindOf(fountain->type), static_cast<int32_t>(steps), 2, stops, positions,
             &color1, &color2, angle, cx, cy, fountain->edgePad, fill->image, nullptr,
             fill->fillRule);
  // Must come before the stops are made: the hue and custom blends put the midpoint back to 50, so
  // the fountain's own value lasts only for the others.
  ImgFillSetMidpoint(fill, fountain->midpoint);
  uint32_t count = 2;
  FountainMakeStops(fountain, fill, &count);
  fill->stopCount = count;
  return 1;
}

void FountainInit(FountainDesc* fountain) {
  // The fields left at zero include the steps, which FountainToFill reads as automatic, giving 256
  // before its limits apply.
  std::memset(fountain, 0, sizeof *fountain);
  fountain->type = FOUNTAIN_LINEAR;
  fountain->screen.angle = 450;
  fountain->screen.frequency = 60;
  fountain->midpoint = 50;
  fountain->stopCount = 2;
  fountain->stops[0] = {ClrPlain(CLR_RGB, 0, 0, 0, 0), 0};
  fountain->stops[1] = {ClrPlain(CLR_RGB, 255, 255, 255, 0), 100};
}
