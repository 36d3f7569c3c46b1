// The views the shape entry points of quality 2 work through: device points mapped to 1/256
// image pixel, and 1/256-pixel points mapped back to whole pixels or taken as they are. The view
// is kept in a caller's plain record and put back before the entry point returns.
#pragma once

struct DrawContext;

// Keeps the context's view (scale and origins) in `saved` and multiplies its image extents and
// image origin by 256, so that device points map to 1/256 pixel: 1, or 0 with nothing changed
// when a product does not fit in 32 bits.
int CtxBeginSubpixelView(DrawContext* saved, DrawContext* ctx);

// Scale of 256 device units to an image pixel, both origins 0: 1/256-pixel points mapped as
// device points give whole image pixels.
void CtxSetWholePixelView(DrawContext* ctx);

// Scale 1:1, both origins 0: points map to themselves.
void CtxSetIdentityView(DrawContext* ctx);

// Puts back the view kept in `saved`.
void CtxEndSubpixelView(DrawContext* ctx, const DrawContext* saved);
