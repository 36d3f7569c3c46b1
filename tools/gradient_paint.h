// The graded fill of a gradient's handles over its target rectangle, made as a fill record and
// painted into an image of the rectangle's size: the centred kinds cover a box about their
// centre and lay the end colour round it. Plain functions, any thread; the caller keeps the
// context, the image and the context's fill.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct FillRec;
struct ImageHeader;

// The hue ways of a graded fill's stops.
enum GradientHueWay {
  GRADIENT_HUE_NONE = 0,     // the two colours blended straight
  GRADIENT_HUE_FALLING = 1,  // round the hue circle, falling
  GRADIENT_HUE_RISING = 2,
};

// A gradient laid out: its kind, the target rectangle and the handles in the rectangle's image
// coordinates (y up), and the way its stops blend.
struct GradientFrame {
  int kind;
  RectL rect;
  POINT handles[3];
  int hueWay;
};

// The fill the frame's handles describe between the colours; null for the kinds without one or
// when memory runs out (reported).
FillRec* GradientBuildFill(const GradientFrame& frame, const ColorRec& startColour,
                           const ColorRec& endColour);

// The frame's fill painted over the whole of `image` (the target rectangle's size, its
// lower-left pixel at the rectangle's) under the context's merge mode and transparency, through
// the image's attached mask; the pattern and texture kinds paint the context's own fill. 1, or 0
// on failure.
int GradientPaint(DrawContext* ctx, ImageHeader* image, const GradientFrame& frame,
                  const ColorRec& startColour, const ColorRec& endColour);
