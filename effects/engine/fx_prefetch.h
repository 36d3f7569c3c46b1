// Memory a kernel asks to have cached before it reads it: rows of a block's source come from
// memory that is not yet cached, and asking for them a few rows ahead lets their reads overlap
// the work on the rows before. The addresses are hints only and are never read through.
#pragma once
#include <cstdint>

// Asks for the line holding `p`. The empty statement after the request keeps a loop of them:
// g++ 12 may drop a loop that does nothing but ask.
inline void FxPrefetchLine(const uint8_t* p) {
  __builtin_prefetch(p, 0, 3);
  asm volatile("" : : "r"(p));
}

// The lines holding every 64th byte of a row of `bytes` bytes at `at`, for rows that lie back
// to back: a row's last line, where it does not end on one, is the next row's first, which that
// row asks for. Asking for it twice holds the kernel up measurably, fill buffers being few.
inline void FxPrefetchRowSteps(const uint8_t* at, int64_t bytes) {
  for (int64_t b = 0; b < bytes; b += 64) FxPrefetchLine(at + b);
}
