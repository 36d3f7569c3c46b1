#include "raster/masks/mask_extremes.h"

#include <algorithm>

#include "raster/kernels/vector_clones.h"

namespace {

// a[i] = the extreme of a[i] and a[i + by] for every i below `bytes - by`, in rising order, so
// that each reads what its partner held before.
template <bool Grow>
inline void ExtremeLoop(uint8_t* a, int64_t bytes, int64_t by) {
  // Each a[i + by] is read before a[i + by] itself changes, vectors or not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
  for (int64_t i = 0; i < bytes - by; ++i) {
    a[i] = Grow ? std::max(a[i], a[i + by]) : std::min(a[i], a[i + by]);
  }
}

// Built for the wider vectors as well, taken where the processor has them.
LIMNER_VECTOR_CLONES
void ExtremeStep(uint8_t* a, int64_t bytes, int64_t by, bool grow) {
  if (grow) {
    ExtremeLoop<true>(a, bytes, by);
  } else {
    ExtremeLoop<false>(a, bytes, by);
  }
}

}  // namespace

// Windows of 1, 2, 4 ... positions first, then two overlapping ones of the largest of them cover
// the window.
void MaskWindowExtremes(uint8_t* a, int64_t positions, int64_t width, int64_t window, bool grow) {
  const int64_t bytes = positions * width;
  int64_t span = 1;
  for (; 2 * span <= window; span *= 2) ExtremeStep(a, bytes, span * width, grow);
  if (window > span) ExtremeStep(a, bytes, (window - span) * width, grow);
}
