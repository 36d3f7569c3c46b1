/*
 * Moves colours between records and palette indices, with RGB as the common form. Components lie
 * blue, green, red in a record and in the palette's bytes, while the lookup calls take red first,
 * hence the reversed argument order.
 */
#include "raster/palettes/palette_color.h"

#include "color/convert.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"

void ClrToPaletteIndex(ColorRec* out, PaletteRec* palette, const ColorRec* in) {
  int index;
  if (in->model == CLR_PALETTE_INDEX) {
    // Read before the first write to out, which may be the same record as in.
    index = ClrGetWord(*in, 0);
  } else {
    ClrConvert(out, CLR_RGB, in);
    index = PalNearestIndex(palette, out->comp[2], out->comp[1], out->comp[0]);
  }
  out->model = CLR_PALETTE_INDEX;
  out->kind = CLR_KIND_PLAIN;
  out->name = nullptr;
  ClrSetWord(out, 0, index);
  out->comp[2] = out->comp[3] = 0;
}

int ClrFromPaletteIndex(ColorRec* out, const PaletteRec* palette, const ColorRec* in) {
  if (in->model != CLR_PALETTE_INDEX) {
    ClrConvert(out, CLR_RGB, in);
    return 1;
  }
  int red, green, blue;
  if (!PalGetEntry(palette, &red, &green, &blue, ClrGetWord(*in, 0))) return 0;
  *out = ClrPlain(CLR_RGB, blue, green, red, 0);
  return 1;
}

int PalNearestGray(const PaletteRec* palette, int level) {
  if (!palette) return 0;
  const uint8_t* e = PalEntries(palette);
  int best = -1, bestDistance = 0;
  for (int i = 0; i < palette->count; ++i, e += 3) {
    if (e[0] != e[1] || e[1] != e[2]) continue;
    const int d = (e[0] - level) * (e[0] - level);
    // The strict comparison keeps the first of equals: at level 110, greys 100 and 120 both score
    // 100.
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best < 0 ? palette->count + 1 : best;
}
