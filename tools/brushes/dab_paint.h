// Laying a dab into a document record: a dab of one colour into the active object's bitmap and
// mask in object mode, else into every edit target the dab meets, through the part of the dab
// mask given, under the context's merge mode; and a dab of a picture's pixels into every edit
// target. The engines of the brush families paint through them.
#pragma once
#include <cstdint>

#include "color/color_rec.h"
#include "document/render.h"
#include "platform/base/types.h"
#include "raster/rect.h"

struct DocRecord;
struct DrawContext;
struct ImageHeader;

// The flag word of a picture's dab above its merge code: the picture's record and mask honoured.
inline constexpr uint32_t DAB_COMPOSITE_FLAGS = 0x30000;
// What a source shows under a dab read from it: the editable objects, opaque, over the paper
// (background flags of DocRender).
inline constexpr uint32_t DAB_SOURCE_BACK =
    DOC_BACK_OPAQUE_OTHERS | DOC_BACK_OPAQUE_EDITABLE | DOC_BACK_PAPER;

// The dab lies with its lower-left pixel at (targetRect.x0, targetRect.bottom) in document
// pixels, covering the mask rect's size, read from the mask at (maskRect.x0, maskRect.bottom).
// 1, or 0 without a record or when a paint fails.
int DabPaintColour(DrawContext* ctx, DocRecord* target, const ColorRec& colour,
                   const RectL& targetRect, ImageHeader* mask, const RectL& maskRect);

// The picture, whose pixel (0, 0) lies at the document pixel `origin`, composited into the
// record's edit targets over the area (document pixels) under the flag word, through the mask
// it carries.
void DabCompositeInto(DrawContext* ctx, DocRecord* target, ImageHeader* picture, POINT origin,
                      const RectL& area, uint32_t flags);
// The same over the dab (placed as above) through the dab mask; the picture's own mask is put
// back afterwards.
void DabCompositeImage(DrawContext* ctx, DocRecord* target, ImageHeader* picture, POINT origin,
                       const RectL& targetRect, ImageHeader* mask, const RectL& maskRect,
                       uint32_t flags);
