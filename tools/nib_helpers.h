// The nib helpers of the curve and shape tools: the tool state's nib as an 8-bit image (also at a
// view's zoom), the nib stamped along a segment, a rendered 1-bit figure painted into a document
// record with the tool state's merge mode and transparency, and a 1-bit image inverted on a
// view. Images made here are the caller's to free.
#pragma once
#include "platform/base/types.h"
#include "raster/rect.h"

class CToolView;
struct DocRecord;
struct DrawContext;
struct ImageHeader;
struct ToolState;

// The state's size, shape, roundness and angle (the nib mask as the custom shape) as a new
// 8-bit image; null, reported as out of memory, on failure.
ImageHeader* MakeNibImage(const ToolState* state);
// The same nib as `device` view pixels show `image` pixels of it: a round or square nib made at
// the scaled size (at least 1), a custom nib scaled.
ImageHeader* MakeNibImageScaled(const ToolState* state, int device, int image);

// Stamps the 8-bit nib into the target (the paint colour 1 of black and white) centred on the
// points `offset`, `offset` + `step`, ... along the segment, measured along its longer axis;
// answers where the next stamp falls past the segment's end, or, for a segment shorter than
// `offset`, what is left of the offset. 0 when no drawing context can be had (reported).
int StampNibAlongLine(ImageHeader* target, ImageHeader* nib, POINT from, POINT to, int offset,
                      int step);

// Paints the context's paint colour through the set pixels of the 1-bit figure (the document's
// size) over the rect of the record's edit targets, under the state's merge mode and
// transparency (none on 1-bit images and while a mask channel is edited), and through the
// record's mask when it has one. 1, or 0 when memory runs out (reported) or a paint fails.
int PaintNibThroughMask(DocRecord* record, DrawContext* ctx, const RectL* rect,
                        ImageHeader* figure, const ToolState* state);

// Inverts the view under the set pixels of the 1-bit image, which lies at `rect` in image
// coordinates (null: at the origin), as much of it as the client area shows; 1 when drawn.
// A null DC draws on the view's own.
int DrawNibImageXor(HDC dc, const RectL* rect, CToolView* view, const ImageHeader* image);
