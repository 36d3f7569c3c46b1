#include "color/spot_lab.h"

// The spot catalogue holds no entries.
void ClrSpotLabColor(int, int, ColorRec* out) {
  *out = ColorRec{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
}
