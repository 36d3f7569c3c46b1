// Four-corner image mapping: a rect of a source image drawn into any quadrilateral of a
// destination of the same type, the rect's top-left, top-right, bottom-right and bottom-left
// corners going to the four given points through the bilinear mapping between the two. A convex
// quad is drawn forwards cell by cell; a concave one is cut along its inner diagonal and a
// crossed one (a bow tie) at its crossing, each of the two triangles drawn by inverse mapping.
// Nearest, or smoothed when the context's resampling mode is 2 (paletted images never are);
// the source's mask image and transparency are carried into the destination. A destination
// made by the call belongs to the caller.
#pragma once

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// Draws into `destination` (its type, and for paletted images its palette, that of the source)
// at the quad's destination pixels, or, without one, into a new image the size of the quad's
// bounds, painted with the context's back colour unless the source has transparency, the quad
// taken relative to those bounds. Answers the destination, or null when an argument is missing,
// the destination does not fit, the type has no kernel (such as 4-bit paletted), a quad point or
// a rect edge lies 2^26 pixels or more from the origin, memory runs out, a tile cannot be locked
// or the progress callback answers 0; a destination made by the call is then freed, a given one
// keeps what was drawn. With transparency the destination's transparency record becomes exactly
// the pixels the source's record maps to.
ImageHeader* ImgPerspective(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                            const RectL* sourceRect, const POINT* quad);

// The same, the work behind ImgPerspective.
ImageHeader* ImgPerspectiveCore(DrawContext* ctx, ImageHeader* destination, ImageHeader* source,
                                const RectL* sourceRect, const POINT* quad);
