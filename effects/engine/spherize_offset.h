// The spherize, which bulges or pinches the content of the area's inscribed ellipse by moving
// source positions along the radius, and the offset, which moves the area's content by whole
// pixels with wrap, hold or fill at the uncovered edge.
#pragma once
#include <cstdint>

#include "effects/engine/area_walk.h"

struct FxOffsetParams {
  int32_t dx;
  int32_t dy;
  int32_t percent;  // the offsets are percentages of the area's width and height
  int32_t edge;     // 1 wrap, 2 hold, 3 fill
  const uint8_t* fill;  // the fill pixel, or null for zero bytes
};

// Strength -100..100. Engine result.
int FxSpherizeRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                  const RectL* srcRect, const RectL* area, FxProgress* progress,
                  int32_t strength);
// Absolute positions; params points at the strength.
int FxSpherizePiece(const FxPieceArgs* piece, const void* params);

int FxOffsetRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
                const RectL* area, FxProgress* progress, int32_t dx, int32_t dy,
                int32_t percent, int32_t edge, const uint8_t* fill);
// Positions relative to the area; params points at an FxOffsetParams.
int FxOffsetPiece(const FxPieceArgs* piece, const void* params);
