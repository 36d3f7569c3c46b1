// The popularity palette builder: the fullest cells of the 32768-cell histogram.
#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/memory/memory.h"
#include "raster/convert/pal_builders.h"

int PalPopularSource(PalSource* source, uint8_t* entries, int32_t n) {
  if (n <= 0) return 0;
  uint16_t* counts = PalSourceCounts(source);
  if (!counts) return 0;
  std::vector<uint16_t> sorted(counts, counts + 32768);
  const int64_t occupied = 32768 - std::count(sorted.begin(), sorted.end(), 0);
  const int32_t k = int32_t(std::min<int64_t>(occupied, n));
  int32_t found = 0;
  if (k > 0) {
    // The k-th largest count: every fuller cell is kept, then cells of that count in order.
    std::nth_element(sorted.begin(), sorted.begin() + (k - 1), sorted.end(),
                     std::greater<uint16_t>());
    const uint16_t t = sorted[size_t(k - 1)];
    int32_t atThreshold =
        k - int32_t(std::count_if(counts, counts + 32768, [t](uint16_t c) { return c > t; }));
    for (int32_t c = 0; c < 32768 && found < k; ++c) {
      if (counts[c] < t || (counts[c] == t && atThreshold-- <= 0)) continue;
      entries[3 * found] = uint8_t((c & 31) * 255 / 31);
      entries[3 * found + 1] = uint8_t((c >> 5 & 31) * 255 / 31);
      entries[3 * found + 2] = uint8_t((c >> 10) * 255 / 31);
      ++found;
    }
  }
  MemFree(counts);
  return found;
}
