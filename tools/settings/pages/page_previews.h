// The preview wells of the line page (12076) and the shapes page (12072), and the fill page's
// swatch (12079): the stroke or the
// shape as the tool would lay it down with the page's settings, drawn into work images of the
// well's inner size (the control less 4 pixels each way) and shown as a thumbnail. The work
// images are made once per size and image type and drawn again after a change. GUI thread only.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct DRAWITEMSTRUCT;
struct ImageHeader;
struct ToolState;

// The stroke join flag of a join string id 601..604: 2, 4, 8 or 16.
int32_t PreviewJoinFlag(int joinStyle);

// The line page's picture of `state`, w x h: `image` filled white and painted black through
// `mask` (8-bit, same size), into which the open polyline (w/2, -h/4), (w/4, 3h/4), (5w/4, h/2)
// is stroked with the size's width, coverage 255 - transparency x 255 / 100 and the join flag,
// anti-aliased when the state asks it; the disabled form strokes hard at full coverage. 1 when
// drawn.
int DrawLinePreview(ImageHeader* image, ImageHeader* mask, const ToolState* state, bool disabled);

// The shapes page's picture of `state` for the shape tool `tool`: the current fill's swatch
// where the shape is filled (else a white box crossed by its diagonals), the outline in the paint
// colour, white outside the shape, the whole whitened by the transparency. `outline`, `shape` and
// `work` are 8-bit masks of the base image's size. 1 when drawn.
int DrawShapePreview(ImageHeader* base, ImageHeader* outline, ImageHeader* shape,
                     ImageHeader* work, const ToolState* state, int tool, bool disabled);

// The next paint of either well draws its picture again.
void PreviewsChanged();
// Paints the owner-drawn well of the line page or the shapes page.
void PaintLinePreview(const DRAWITEMSTRUCT* item, const ToolState* state, bool disabled);
void PaintShapePreview(const DRAWITEMSTRUCT* item, const ToolState* state, int tool,
                       bool disabled);

// Paints the fill page's swatch well: the current fill's swatch of the well's inner size,
// smoothed when `smooth`.
void PaintFillSwatch(const DRAWITEMSTRUCT* item, bool smooth);

// Paints a page's image well: `image` as a thumbnail, or without one an empty well crossed by
// its diagonals.
void PaintImageWell(const DRAWITEMSTRUCT* item, ImageHeader* image);

// Frees the work images of both wells (at program exit).
void FreeToolPageImages();
