// The twirl: the area's inscribed ellipse turned about its centre by an angle that falls off
// from the full angle at the centre to none at the rim.
#pragma once
#include <cstdint>

#include "effects/engine/area_walk.h"

// Angle in degrees, held to -3959..3959. Engine result.
int FxTwirlRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src, const RectL* srcRect,
               const RectL* area, FxProgress* progress, int32_t angle);
// The kernel: positions relative to the area; params points at the angle.
int FxTwirlPiece(const FxPieceArgs* piece, const void* params);
