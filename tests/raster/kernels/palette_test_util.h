// Palettes for the paletted kernel and diffusion tests, and the nearest entry by full search.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>

#include "raster/palettes/palette.h"
#include "raster/palettes/palette_lookup.h"
#include "tests/raster/raster_test_util.h"

// `count` random entries, some of them repeated, with an inverse colour map attached.
inline PalettePtr RandomMappedPalette(std::mt19937& rng, int count) {
  PalettePtr palette(PalCreate(PAL_COLORS, count));
  uint8_t* e = PalEntries(palette.get());
  for (int i = 0; i < 3 * count; ++i) e[i] = uint8_t(rng());
  for (int i = 1; i < count; i += 7) std::copy(e + 3 * (i - 1), e + 3 * i, e + 3 * i);
  PalSetLookupMode(palette.get(), PAL_LOOKUP_INVERSE_MAP);
  return palette;
}

// The entry nearest to blue, green, red; the lower index on a tie.
inline int SearchNearest(const PaletteRec* palette, int blue, int green, int red) {
  const uint8_t* e = PalEntries(palette);
  int best = 0, bestDistance = 1 << 30;
  for (int i = 0; i < palette->count; ++i, e += 3) {
    const int d = (e[0] - blue) * (e[0] - blue) + (e[1] - green) * (e[1] - green) +
                  (e[2] - red) * (e[2] - red);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}
