/*
 * Holds a requested vector level to what the processor supports and keeps it in an atomic; the run
 * function answers 0, leaving every sample to its caller.
 */
#include "raster/transforms/xform_rows.h"

#include <algorithm>
#include <atomic>

namespace {

#if defined(__x86_64__)
int32_t BestLevel() { return __builtin_cpu_supports("avx2") ? 1 : 0; }
#else
int32_t BestLevel() { return 0; }
#endif

std::atomic<int32_t> g_level{BestLevel()};

}  // namespace

int64_t XformBilinearRun(const XformRowRun*, int, int64_t, int64_t, int64_t, int64_t, int64_t,
                         uint8_t*) {
  return 0;
}

int32_t XformUseVectors(int32_t level) {
  const int32_t held = std::clamp(level, 0, BestLevel());
  g_level.store(held);
  return held;
}
