// The glow around one point: a soft disc of a colour screened over the image, alone, with a
// ring, or with a row of discs along the line through the area's middle. Rendered in place over
// the destination's tiles on the worker pool; the render keeps its falloff tables in the
// parameter block, which the release frees.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "effects/engine/effect_desc.h"

struct ImageHeader;

struct FxGlowParams {
  int32_t centreX;  // the column from the rect's left
  int32_t centreY;  // the row from the rect's top
  int32_t amount;   // 0..200: the glow's radius in percent of an eighth of the rect's diagonal
  int32_t style;    // 0 the glow, 1 with a ring, 2 with discs
  ColorRec colour;
  double* columnGlow;  // the render's, until the release
  double* rowGlow;
};

// Glows the rect of the 24-bit RGB image in place: with R the radius, the sum of
// exp(-(d / R)^2) at distance d from the centre, for style 1 a ring of half strength at 2R and
// width R / 4, for style 2 discs of radius R / 3 and strength 0.3 at 0.6, 1.0, 1.3, 1.7 and 2.0
// of the way from the centre to the rect's middle; each byte becomes
// 255 - (255 - v)(255 - colour x a) / 255 with a the sum held to 1. 0 done, 1 cancelled,
// -108 when memory or a tile fails, -9987 for another type.
int FxGlowRender(ImageHeader* dst, const RectL* rect, FxProgress* progress, FxGlowParams* params);
// Frees what the render left in the block.
void FxGlowRelease(FxGlowParams* params);
