// The constants of the masked-area distortions: the percentage scale, the rim margin, the
// turning ripple's phase, damping and angle scales, the second wave's period ratio and the
// scale of a 15-bit random draw.
#pragma once
#include <cstdint>

inline constexpr double FX_PI = 3.14159265358979323846;
// Strength and offset percentages as fractions.
inline constexpr double FX_DISTORT_KA = 1.0 / 100.0;
// The margin of the damping table and of the spherize profile, which it makes vanish at the rim.
inline constexpr double FX_DISTORT_KE = 2.0;
// The turning ripple: one cosine period every P pixels of radius, a damping length of a 20th of
// the table, a damping table out of 1024, and a largest turn of half a radian.
inline constexpr double FX_RIPPLE_KP = 2.0 * FX_PI;
inline constexpr double FX_RIPPLE_KD = 1.0 / 20.0;
inline constexpr double FX_RIPPLE_KS = 1024.0;
inline constexpr double FX_RIPPLE_KF = 1.0 / (4.0 * FX_PI * 1024.0);
// The second wave's period as a share of the first's.
inline constexpr double FX_WAVE_K2 = 0.5;
// A 15-bit draw (0 .. 32767) as a share of its largest value.
inline constexpr double FX_SCATTER_KR = 1.0 / 32767.0;

// The 15-bit draw of a run at a position: `which` 0 the low 15 bits of the position's hash, 1 the
// next 15.
inline int32_t FxDraw15(uint64_t hash, int which) {
  return int32_t((hash >> (15 * which)) & 0x7fff);
}
