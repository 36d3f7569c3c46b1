/*
 * Resolves one index at a time; a negative count is taken as 0, so every index then reads as
 * black.
 */
#include "raster/kernels/pal_nearest.h"

#include "raster/palettes/palette.h"

const uint8_t* KrnPalEntry(const PaletteRec* palette, uint32_t index) {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  return index < uint32_t(palette->count > 0 ? palette->count : 0) ? PalEntries(palette) + 3 * index
                                                                   : kBlack;
}
