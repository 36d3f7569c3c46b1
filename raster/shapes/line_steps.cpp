#include "raster/shapes/line_steps.h"

#include <algorithm>

namespace {

using Wide = __int128;

Wide FloorDiv(Wide n, Wide d) {
  const Wide q = n / d;
  return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

Wide CeilDiv(Wide n, Wide d) { return -FloorDiv(-n, d); }

}  // namespace

void MidWalkSeek(MidpointWalk* walk, int64_t major, int64_t minor, int64_t k) {
  walk->major = major;
  walk->minor = minor;
  walk->k = k;
  // The walk rounds k minor / major to the nearest line, ties upwards.
  walk->n = int64_t(FloorDiv(Wide{2} * minor * k + major, Wide{2} * major));
  walk->d = int64_t(Wide{2} * minor * (k + 1) - major - Wide{2} * major * walk->n);
  walk->v = int64_t(Wide{2} * (Wide{minor} * k - Wide{major} * walk->n));
}

int64_t MidWalkFirstStepOn(int64_t major, int64_t minor, int64_t n) {
  if (n <= 0) return 0;
  if (minor == 0) return major + 1;
  // Line n is reached once 2 minor k + major >= 2 major n.
  const Wide k = CeilDiv(Wide{2} * major * n - major, Wide{2} * minor);
  return int64_t(std::min<Wide>(k, Wide{major} + 1));
}

void CentreStepsSeek(CentreSteps* steps, int64_t start, int32_t dir, int64_t offset, int64_t rise,
                     int64_t run, int64_t i) {
  const Wide numerator = (Wide{offset} + Wide{256} * i) * rise;
  const Wide q = CeilDiv(numerator, run);
  steps->value = start + dir * int64_t(q);
  steps->rem = int64_t(q * run - numerator);
  steps->whole = int64_t(Wide{256} * rise / run);
  steps->part = int64_t(Wide{256} * rise % run);
  steps->run = run;
  steps->dir = dir;
}

int64_t CentreStepsLastAtOrBelow(int64_t start, int64_t offset, int64_t rise, int64_t run,
                                 int64_t lines, int64_t limit) {
  // start + ceil((offset + 256 i) rise / run) <= limit  <=>  (offset + 256 i) rise <= (limit -
  // start) run.
  const Wide bound = Wide{limit - start} * run - Wide{offset} * rise;
  const Wide i = FloorDiv(bound, Wide{256} * rise);
  return int64_t(std::clamp<Wide>(i, 0, Wide{lines} - 1));
}
