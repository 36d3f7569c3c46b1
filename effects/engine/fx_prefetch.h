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
