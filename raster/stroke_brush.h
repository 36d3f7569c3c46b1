// Stroke brushes: an ellipse, a rectangle or a caller's shape, kept as the transparency record
// of a small four-channel image. A brush owns its image and the record; a drawing context owns
// its brush and frees it with itself.
#pragma once
#include <cstdint>

#include "raster/stroke_brush_rec.h"

struct MaskRec;

// A brush of the values, each taken as 16 bits: shape BRUSH_MASK with a record keeps a copy of
// it as its shape, the others are rendered (BRUSH_MASK without a record gives an empty shape of
// size x size) and turned by the rotation, the image growing to the turned bounds. Null for a
// size below 1 and when memory runs out.
StrokeBrush* ImgStrokeBrushCreate(int32_t size, int32_t shape, int32_t aspect, int32_t rotation,
                                  const MaskRec* record, int32_t userValue,
                                  StrokeBrushCallback callback);

// Renders the shape of an ellipse or rectangle brush into a new image in place of the one it
// has: the ellipse size wide and size x aspect / 100 high (rounded up) about the square's
// centre, or the rectangle of that height across the middle of the square, then turned by the
// rotation. 1, or 0 with no image when memory runs out.
int ImgStrokeBrushRender(StrokeBrush* brush);
