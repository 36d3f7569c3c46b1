/*
 * Each draw adds a constant to the one shared state and returns a mixed copy, so the seed alone
 * fixes the sequence.
 */
#include "effects/engine/fx_random.h"

#include <chrono>
#include <mutex>

namespace {

std::mutex g_lock;
// Kept apart from the state because 0 is a valid seed.
bool g_seeded = false;
uint64_t g_state = 0;

}  // namespace

void FxRandomSeed(uint64_t seed) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_state = seed;
  g_seeded = true;
}

uint64_t FxRandom64() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_seeded) {
    g_state = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    g_seeded = true;
  }
  // splitmix64
  uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
