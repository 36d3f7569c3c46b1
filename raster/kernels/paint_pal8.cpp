// Paint kernels for 8-bit paletted pixels: MERGE_NORMAL only. The colour is blended with each
// pixel's entry in the palette's colours and mapped back to the nearest index, by the standard
// palette's rule or through the palette's inverse colour map; a palette with neither is left
// alone. Pixels of coverage 0 keep their index.
#include "raster/kernels/kernel_math.h"
#include "raster/kernels/paint_tables.h"
#include "raster/kernels/pal_nearest.h"
#include "raster/kernels/row_fill.h"
#include "raster/palettes/inv_map.h"
#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/palettes/std_palettes.h"

namespace {

template <int V>
void PaintPal8Run(const PaintArgs* args, uint32_t count, uint8_t* dst,
                  const KernelCoverage* coverage) {
  const PaletteRec* palette = args->palette;
  if (!palette || count == 0) return;
  const bool standard = palette->kind == PAL_STD236;
  PalInvMap* map = PalLookupMap(palette);
  if (!standard && !map) return;
  const uint8_t* entries = PalEntries(palette);
  const uint8_t* c = KrnPalEntry(palette, args->color.comp[0]);
  // A local copy: the stores below could otherwise alias the record's fields.
  const KernelCoverage cov = *coverage;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t a = KrnCoverageAt<V>(&cov, i);
    if (a == 0) continue;
    const uint8_t* e = KrnPalEntry(palette, dst[i]);
    const int blue = int(KrnBlend(e[0], c[0], a));
    const int green = int(KrnBlend(e[1], c[1], a));
    const int red = int(KrnBlend(e[2], c[2], a));
    dst[i] = uint8_t(standard ? PalStdIndex(red, green, blue)
                              : PalMapNearest(map, red, green, blue, entries));
  }
}

}  // namespace

constexpr PaintTable g_paintTablePal8 = [] {
  PaintTable t{};
  t[MERGE_NORMAL] = {{&ImgRowFillSolid8, &PaintPal8Run<COV_ROW>, &PaintPal8Run<COV_CONST>,
                      &PaintPal8Run<COV_TWO_ROWS>, &PaintPal8Run<COV_ROW_CONST>,
                      &PaintPal8Run<COV_TWO_ROWS_CONST>}};
  return t;
}();
