#include "color/catalog.h"

#include <cstdlib>

#include "color/convert.h"

// The catalogue holds no entries: only number 0 exists, and it has no colour of its own.
int ClrCatalogEntryExists(int16_t n) { return n == 0; }

void ClrCatalogColor(int, ColorRec* out) {
  *out = ColorRec{CLR_RGB, CLR_KIND_PLAIN, nullptr, {0, 0, 0, 0}};
}

void ClrCatalogNearest(ColorRec* out, const ColorRec* color) {
  int best = 1;
  int bestDistance = 765;
  for (int n = 1; n <= 999; ++n) {
    ColorRec entry;
    ClrCatalogColor(n, &entry);
    if (entry.model != CLR_RGB) ClrConvert(&entry, CLR_RGB, &entry);
    int distance = 0;
    for (int i = 0; i < 3; ++i) distance += std::abs(entry.comp[i] - color->comp[i]);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = n;
    }
  }
  *out = ColorRec{CLR_CATALOG, CLR_KIND_CATALOG, nullptr, {0, 0, 0, 0}};
  ClrSetWord(out, 0, best);
  ClrSetWord(out, 2, 100);
}
