// Boxes with rounded corners, outlined or filled with the drawing context's fill: corners as
// quarter arcs or ellipses of the corner size, straight parts as lines or box fills.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// The device box of w x h from `point` with corners cw wide and ch high (device units): outlined
// in the fore colour for fill kind FILL_NONE, else filled with the fill through an 8-bit mask of
// the box's shape, so that every pixel is painted once under the context's merge code and
// opacity. A corner size of 0 fills a plain box (ImgFillBox). 0 without point, context or image,
// when memory runs out or a part fails.
int ImgFillRoundBox(DrawContext* ctx, ImageHeader* image, const POINT* point, int32_t w,
                    int32_t h, int32_t cw, int32_t ch);

// Draws the rounded box of image pixels whose bottom-left pixel is `origin` with the context's
// fill kind (1 outlined, any other filled), through a context of scale 1:1. A box under 3 pixels
// on either axis has no corners. 1 when every part succeeded (and for an empty box).
int ImgRoundBoxShape(DrawContext* ctx, ImageHeader* image, const POINT* origin, int32_t w,
                     int32_t h, int32_t cw, int32_t ch);
