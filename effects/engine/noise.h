// Noise: random deviations added to a share of the pixels, shaped by a table, as rare spikes
// or uniform. Each pixel draws from a generator of its own, started from the run's seed and
// its position, so that a run's pixels never depend on threads or tiles, and two runs differ.
// The descriptor is the caller's, freed with FxFree.
#pragma once
#include <array>
#include <cstdint>

#include "effects/engine/effect_desc.h"

// Noise kinds.
enum : int32_t { FX_NOISE_SHAPED = 1, FX_NOISE_SPIKE = 2, FX_NOISE_UNIFORM = 3 };

// The cumulative distribution of a shaped deviation's magnitude: a draw w (0..16384) gives the
// smallest k whose entry is at least w. Ascending, 16384 at 255.
extern const std::array<int32_t, 256> g_noiseShapeTable;

// Amplitude and density in percent, held to 0..100; with `perChannel` each channel of a pixel
// deviates on its own, else all by the same amount (Lab: only the lightness). Null when memory
// runs out.
EffectDesc* FxCreateNoise(int32_t type, int32_t kind, int32_t amplitude, int32_t density,
                          int32_t perChannel);

// Row kernel (form B).
int FxNoiseRows(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                int32_t height, const uint8_t* src, int32_t srcStride, int32_t srcWidth,
                int32_t srcHeight, const RectL* bounds, FxProgress* progress, EffectDesc* desc);

// Where a run of pixels lies: pixel i of it is at (x + i, y).
struct FxNoisePlace {
  uint64_t seed;
  int32_t x;
  int32_t y;
};
// Pixel kernels: `count` pixels from `src` to `dst`; the amplitude 0..1024 (256 for 100 %), the
// density the share of 128 (shaped and uniform) or 256 (spike) of the draws that pass.
using FxNoisePixels = void (*)(uint8_t* dst, const uint8_t* src, int32_t count,
                               int32_t amplitude, int32_t density, int32_t perChannel,
                               const FxNoisePlace& place);
extern const FxNoisePixels FxNoiseShapedGrey, FxNoiseShapedRgb, FxNoiseShapedLab,
    FxNoiseShapedCmyk;
extern const FxNoisePixels FxNoiseSpikeGrey, FxNoiseSpikeRgb, FxNoiseSpikeLab, FxNoiseSpikeCmyk;
extern const FxNoisePixels FxNoiseUniformGrey, FxNoiseUniformRgb, FxNoiseUniformLab,
    FxNoiseUniformCmyk;

// A pixel's generator: the low 32 bits of the position hash, stepped state x 214013 + 2531011,
// each draw bits 16 to 30 (0..32767).
struct FxNoiseDraws {
  uint32_t state;
  int32_t Next() {
    state = state * 214013u + 2531011u;
    return int32_t((state >> 16) & 0x7FFF);
  }
};
FxNoiseDraws FxNoiseDrawsAt(uint64_t seed, int32_t x, int32_t y);

// A deviation from a draw u at an amplitude: uniform (u / 128 taken about 128), a spike (22 of
// 256 values of u / 128 give -s or +s, s the amplitude's square over 256, 255 at 256) and
// shaped (a magnitude from the table, the sign from u's top bit).
int32_t FxNoiseUniformDeviation(int32_t amplitude, int32_t u);
int32_t FxNoiseSpikeDeviation(int32_t amplitude, int32_t u);
int32_t FxNoiseShapedDeviation(int32_t amplitude, int32_t u);
// The smallest k whose table entry is at least w (0..16384), searched from w's bracket.
int32_t FxNoiseShapeMagnitude(int32_t w);
