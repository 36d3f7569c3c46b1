// The curve shift, which moves each row (or column) of the area by an amount read from a
// 256-point curve, and the wave, which moves pixels along a direction by a sine of their
// position across it.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/area_walk.h"

struct FxCurveShiftParams {
  int32_t strength;   // 0..100
  int32_t direction;  // 0 rows sideways, 1 columns up and down
  int32_t edge;       // 0 wrap around, 1 hold at the edge, 2 fill
  const uint8_t* curve;  // 256 points, 128 no shift
  uint8_t fill[4];       // the fill colour as a pixel of the image type
};

struct FxWaveParams {
  int32_t mode;        // 1 rows shifted (angle 90), 2 columns shifted (angle 0), 3 the angle
  int32_t second;      // a second wave of half the period and amplitude
  int32_t wavelength;  // percent of the span, 1..100
  int32_t amplitude;   // pixels, 1..100
  int32_t angle;       // degrees, 0..180
  const double* sines;  // the sines of each period's whole steps the run makes, or null
};

int FxCurveShiftRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                    const RectL* srcRect, const RectL* area, FxProgress* progress,
                    int32_t strength, int32_t direction, int32_t edge, const uint8_t* curve,
                    const ColorRec& fill);
// Positions relative to the area; params points at an FxCurveShiftParams.
int FxCurveShiftPiece(const FxPieceArgs* piece, const void* params);

int FxWaveRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
              const RectL* area, FxProgress* progress, int32_t mode, int32_t second,
              int32_t wavelength, int32_t amplitude, int32_t angle);
// Positions relative to the area; params points at an FxWaveParams.
int FxWavePiece(const FxPieceArgs* piece, const void* params);
