// The engine's process-wide pseudo-random generator, locked, so that any thread may draw from
// it; seeded from the clock on first use unless seeded before. Effects that draw per pixel take
// one number a run and hash it with the pixel's position, so no thread shares generator state.
#pragma once
#include <cstdint>

void FxRandomSeed(uint64_t seed);
uint64_t FxRandom64();

// A 64-bit hash of a run's seed and a position: the same for the same three, whatever thread or
// order computes it.
inline uint64_t FxPositionHash(uint64_t seed, int32_t x, int32_t y) {
  uint64_t z = seed ^ (uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull) ^
               (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
