// The ripple: concentric waves about the area's centre that move pixels diagonally (kind 0),
// along the radius (kind 1) or turn rings back and forth with a damped angle (kind 2); RGB,
// CMYK and grey pixels are sampled between the four nearest source pixels.
#pragma once
#include <cstdint>

#include "effects/engine/area_walk.h"

struct FxRippleParams {
  int32_t waves;      // kinds 0 and 1: waves over the radius; kind 2: the period in pixels
  int32_t amplitude;  // -100..100, kind 2 1..100
  int32_t damping;    // kind 2: the damping step, 1..100
  int32_t kind;       // 0..2
};

int FxRippleRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, int32_t waves, int32_t amplitude,
                int32_t damping, int32_t kind);
// The kernel: absolute positions; params points at an FxRippleParams.
int FxRipplePiece(const FxPieceArgs* piece, const void* params);
// The wave table of `count` radii: raised-cosine bumps whose heights fall from `amplitude` at
// the centre toward 0 at the edge.
void FxRippleTable(double* table, int32_t count, int32_t waves, double amplitude);

// A real source position as an integer one, one lower for a negative value, and its fraction
// out of 1000.
inline void FxSplitPosition(double real, int32_t* whole, int32_t* fraction) {
  int32_t i = int32_t(real);
  if (real < 0) --i;
  *whole = i;
  *fraction = int32_t((real - i) * 1000);
}
