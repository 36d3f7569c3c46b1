// Laying a dab of one colour into a document record: into the active object's bitmap and mask
// in object mode, else into every edit target the dab meets, through the part of the dab mask
// given, under the context's merge mode. The engines of the brush families paint through it.
#pragma once
#include "color/color_rec.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;

// The dab lies with its lower-left pixel at (targetRect.x0, targetRect.bottom) in document
// pixels, covering the mask rect's size, read from the mask at (maskRect.x0, maskRect.bottom).
// 1, or 0 without a record or when a paint fails.
int DabPaintColour(DrawContext* ctx, DocRecord* target, const ColorRec& colour,
                   const RectL& targetRect, ImageHeader* mask, const RectL& maskRect);
