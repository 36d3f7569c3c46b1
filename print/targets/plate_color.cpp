#include "print/targets/plate_color.h"

#include <algorithm>

#include "color/cms_convert.h"
#include "color/convert.h"
#include "color/spot_lab.h"
#include "print/print_job.h"
#include "render/fill_desc.h"
#include "render/style_rec.h"

namespace {

// Ink numbers of the six-ink rows (Y, orange, M, C, green, K) and the percentage components
// each one prints on; the second component takes PLATE_MIX_FACTOR of the share.
struct InkPlace {
  int component;
  int mixed;  // -1: none
};
constexpr InkPlace kInkPlaces[6] = {{2, -1}, {2, 1}, {1, -1}, {0, -1}, {0, 2}, {3, -1}};

bool IsSpot(const ColorRec& c) { return c.model == CLR_CATALOG; }
int SpotIndex(const ColorRec& c) { return ClrGetWord(c, 0); }
int SpotTint(const ColorRec& c) { return ClrGetWord(c, 2); }

ColorRec Separated(const ColorContext* context, const ColorRec& color) {
  ColorRec source = color;
  ClrNormalizeStored(&source);
  ColorRec out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  if (!CmsConvertColor(context, &out, CMS_KIND_SEPARATION, &source) ||
      out.model != CLR_CMYK_PERCENT)
    out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  return out;
}

ClrSixInk InkPercents(const ColorRec& color) {
  ClrSixInk inks = {};
  ClrSpotLabLoad();
  ClrToInkPercents(&inks, &color);
  ClrSpotLabRelease();
  return inks;
}

// The ink row a six-ink plate prints (the one at 100 percent; black when none is).
int PlateInk(const ColorRec& plate) {
  const ClrSixInk inks = InkPercents(plate);
  for (int i = 0; i < 6; ++i)
    if (inks.comp[i] >= 100) return i;
  return 5;
}

// The process channel a process plate prints (black when none is at 100).
int PlateChannel(const ColorRec& plate) {
  for (int k = 0; k < 3; ++k)
    if (plate.comp[k] >= 100) return k;
  return 3;
}

void SpotPlate(const PlateInks& inks, const ColorRec& color, ColorRec* out) {
  int tint;
  if (color.model == CLR_REGISTRATION) tint = 100;
  else if (IsSpot(color) && SpotIndex(color) == SpotIndex(inks.plate)) tint = SpotTint(color);
  else return;
  tint = std::clamp(tint, 0, 100);
  if (inks.blackPlates) {
    out->comp[3] = uint8_t(tint);
    return;
  }
  ColorRec spot = inks.plate;
  ClrSetWord(&spot, 2, tint);
  *out = Separated(inks.context, spot);
}

void SixInkPlate(const PlateInks& inks, const ColorRec& color, ColorRec* out) {
  const int ink = PlateInk(inks.plate);
  const int share = color.model == CLR_REGISTRATION ? 100 : std::min<int>(InkPercents(color).comp[ink], 100);
  const InkPlace place = kInkPlaces[ink];
  out->comp[place.component] = uint8_t(share);
  if (place.mixed >= 0) out->comp[place.mixed] = uint8_t(share * PLATE_MIX_FACTOR + 0.5);
}

void ProcessPlate(const PlateInks& inks, const ColorRec& color, ColorRec* out) {
  const int channel = PlateChannel(inks.plate);
  if (color.model == CLR_REGISTRATION) out->comp[channel] = 100;
  else if (!IsSpot(color)) out->comp[channel] = Separated(inks.context, color).comp[channel];
}

void Convert(const PlateInks& inks, ColorRec* color) { *color = PrnPlateColor(inks, *color); }

// A spot colour turned into its process colour, for the stops of a fountain.
void SpotToProcess(const PlateInks& inks, ColorRec* color) {
  if (IsSpot(*color)) *color = Separated(inks.context, *color);
}

}  // namespace

ColorRec PrnPlateColor(const PlateInks& inks, const ColorRec& color) {
  ColorRec source = color;
  if (IsSpot(source) && (inks.outputFlags & OUT_PROCESS_PLATES) && !(inks.markFlags & MARK_SIX_COLOUR))
    source = Separated(inks.context, source);
  ColorRec out = ClrPlain(CLR_CMYK_PERCENT, 0, 0, 0, 0);
  if (inks.plate.model == CLR_CATALOG) SpotPlate(inks, source, &out);
  else if (inks.plate.model == CLR_SPOT_LAB) SixInkPlate(inks, source, &out);
  else ProcessPlate(inks, source, &out);
  if (inks.blackPlates) {
    const uint8_t most = *std::max_element(out.comp, out.comp + 4);
    out.comp[0] = out.comp[1] = out.comp[2] = 0;
    out.comp[3] = most;
  }
  if (out.comp[0] == 0 && out.comp[1] == 0 && out.comp[2] == 0 && out.comp[3] == 0)
    out = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  return out;
}

void PrnPlateFill(const PlateInks& inks, FillDesc* fill) {
  switch (fill->kind) {
    case FILL_DESC_UNIFORM:
      Convert(inks, &fill->uniform.color);
      break;
    case FILL_DESC_FOUNTAIN: {
      FountainDesc& f = fill->fountain;
      const int count = std::clamp<int>(f.stopCount, 0, FOUNTAIN_MAX_STOPS);
      // A fountain between two spot colours keeps them as spots: on a spot plate its tints
      // then print, where process colours would print nothing.
      const bool spotPair = count == 2 && IsSpot(f.stops[0].color) && IsSpot(f.stops[1].color);
      for (int i = 0; i < count; ++i) {
        if (!spotPair) SpotToProcess(inks, &f.stops[i].color);
        Convert(inks, &f.stops[i].color);
      }
      break;
    }
    case FILL_DESC_PATTERN:
    case FILL_DESC_PATTERN_FIXED:
      Convert(inks, &fill->pattern.color0);
      Convert(inks, &fill->pattern.color1);
      break;
    default:
      break;
  }
}

void PrnPlatePen(const PlateInks& inks, PenDesc* pen) { Convert(inks, &pen->color); }
