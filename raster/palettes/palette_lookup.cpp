#include "raster/palettes/palette_lookup.h"

#include <cstring>

#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"

int PalSetLookupMode(PaletteRec* palette, int mode) {
  if (!palette || mode != PAL_LOOKUP_INVERSE_MAP) return 0;
  PalInvMap* map = PalInvMapCreate(palette->count);
  if (!map) return 0;
  PalInvMapFree(palette->invMap);
  palette->invMap = map;
  palette->lookupMode = PAL_LOOKUP_INVERSE_MAP;
  return 1;
}

int PalFreeLookup(PaletteRec* palette) {
  if (!palette) return 0;
  PalInvMapFree(palette->invMap);
  palette->invMap = nullptr;
  palette->lookupMode = PAL_LOOKUP_NONE;
  return 1;
}

int PalResetLookup(PaletteRec* palette) {
  if (!palette || !palette->invMap) return 1;
  return PalInvMapReset(palette->invMap);
}

int PalNearestIndex(PaletteRec* palette, int red, int green, int blue) {
  if (!palette) return 0;
  if (!palette->invMap && !PalSetLookupMode(palette, PAL_LOOKUP_INVERSE_MAP)) return 0;
  return PalMapNearest(palette->invMap, red, green, blue, PalEntries(palette));
}

void PalSnapColor(PaletteRec* palette, const uint8_t* in, uint8_t* out) {
  if (!palette) {
    std::memmove(out, in, 3);
    return;
  }
  const int index = PalNearestIndex(palette, in[2], in[1], in[0]);
  std::memcpy(out, PalEntries(palette) + 3 * index, 3);
}
