// The vignette: a centred ellipse, circle, rectangle or square of the area is kept and the rest
// turns into one colour over a soft border; in masked mode the output mask fades instead.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/area_walk.h"

struct FxVignetteParams {
  int32_t shape;     // 1 ellipse, 2 circle, 3 rectangle, 4 square
  int32_t size;      // percent of the area, 0..140
  int32_t softness;  // percent of the shape, 0..100
  uint8_t colour[4]; // the colour as a pixel of the image type
};

// Colour 1 black, 2 white, 3 `paint`. Engine result.
int FxVignetteRun(ImageHeader* dst, const RectL* dstRect, ImageHeader* src,
                  const RectL* srcRect, const RectL* area, FxProgress* progress,
                  int32_t colour, int32_t shape, int32_t size, int32_t softness,
                  const ColorRec& paint);
// Absolute positions; params points at an FxVignetteParams.
int FxVignettePiece(const FxPieceArgs* piece, const void* params);
