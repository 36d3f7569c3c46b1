// The blends of blend_pixels.h in 256-bit vectors, for processors with AVX2: the same bytes in
// fewer steps. The choice is made once from the processor; tests turn it off to check the 128-bit
// path as well.
#pragma once
#include <cstdint>

// True when the blends take the 256-bit path.
extern bool g_krnWideBlends;

// Marks a function that uses the 256-bit instructions; only such functions do, and only while
// g_krnWideBlends holds.
#define KRN_WIDE __attribute__((target("avx2")))

// Blends `count` pixels toward the run or the colour `src` (its N bytes), each by its coverage
// byte. Only called while g_krnWideBlends holds.
using KrnWideBlend = void (*)(uint8_t* dst, const uint8_t* src, const uint8_t* cov,
                              uint32_t count);

// The wide blends by set (0 table, 1 exact), source (0 a run, 1 a colour) and pixel bytes
// (1, 3 and 4 at 0, 1, 2).
extern const KrnWideBlend g_krnWideBlendTable[2][2][3];
