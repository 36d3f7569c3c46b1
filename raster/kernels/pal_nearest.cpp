#include "raster/kernels/pal_nearest.h"

#include "raster/inv_map.h"
#include "raster/palette.h"

namespace {

int SearchNearest(const uint8_t* entries, int count, int red, int green, int blue) {
  int best = 0;
  int32_t bestDistance = INT32_MAX;
  for (int i = 0; i < count && bestDistance != 0; ++i) {
    const uint8_t* e = entries + 3 * i;
    const int32_t db = e[0] - blue, dg = e[1] - green, dr = e[2] - red;
    const int32_t distance = db * db + dg * dg + dr * dr;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

}  // namespace

int KrnPalNearest(PalInvMap* map, const uint8_t* entries, int count, int red, int green,
                  int blue) {
  const int index = PalMapNearest(map, red, green, blue, entries);
  return index != 0 ? index : SearchNearest(entries, count, red, green, blue);
}

const uint8_t* KrnPalEntry(const PaletteRec* palette, uint32_t index) {
  static constexpr uint8_t kBlack[3] = {0, 0, 0};
  return index < uint32_t(palette->count > 0 ? palette->count : 0) ? PalEntries(palette) + 3 * index
                                                                   : kBlack;
}
