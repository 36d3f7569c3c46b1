// Mirrors and flips in place: the pixels of every row of an image rect reversed (left becomes
// right) or the order of its rows reversed (top becomes bottom), tile by tile in the image's own
// storage, for pixels of 1, 4, 8, 24 and 32 bits. Tiles are locked for writing only while they
// are touched; work done before a failure stays done.
#pragma once

#include "raster/rect.h"

struct DrawContext;
struct ImageHeader;

// The rect (null: the whole image) is cut to the image; an empty cut does nothing (1). 0 for no
// image, a paletted depth other than 1, 4 and 8 bits, another pixel type without pixels, no
// memory, a tile that cannot be locked, or a cancel from the context's progress callback.
int ImgMirrorHorizontal(DrawContext* ctx, ImageHeader* image, const RectL* rect);
int ImgFlipVertical(DrawContext* ctx, ImageHeader* image, const RectL* rect);
