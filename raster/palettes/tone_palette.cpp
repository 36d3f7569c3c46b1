/*
 * Fills a palette with the display colours of a tone-curve set, then attaches a new inverse map,
 * because nearest entries found for the old colours no longer hold.
 */
#include "raster/palettes/tone_palette.h"

#include "color/tone_curves.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

int ToneCurvesApplyToPalette(const ToneCurveSet* set, PaletteRec* palette) {
  if (set == nullptr || palette == nullptr || PalGetCount(palette) < TONE_LEVELS) return 0;
  PalResetLookup(palette);
  uint8_t rgb[TONE_LEVELS][3];
  ToneCurvesDisplayColors(set, rgb);
  for (int e = 0; e < TONE_LEVELS; ++e) PalSetEntry(palette, e, rgb[e][0], rgb[e][1], rgb[e][2]);
  PalSetLookupMode(palette, PAL_LOOKUP_INVERSE_MAP);
  return 1;
}
