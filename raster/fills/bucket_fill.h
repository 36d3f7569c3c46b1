// The bucket fill: the region of similar colours grown from a point of an image, filled with a
// drawing context's fill, never outside the image's own transparency record.
#pragma once
#include <cstdint>

#include "platform/base/types.h"
#include "raster/rect.h"

struct DrawContext;
struct FillRec;
struct ImageHeader;
struct MaskRec;

// A new record of the image's size holding the region grown from (x, y) with the fill's
// tolerance colours and fill rule, and its bounds ({0, 0, -1, 0} when empty); null when the
// growth fails. The caller frees the record.
MaskRec* ImgGrowFillRegion(ImageHeader* image, const FillRec* fill, int32_t x, int32_t y,
                           RectL* bounds);

// Fills the region grown from the image point with the context's fill over its bounds. The
// image's transparency record, when it has one, is narrowed to the region for the fill (the two
// intersected) and put back after it. 1 also for an empty region; 0 when the region cannot be
// made or the fill fails.
int ImgFillFromPoint(DrawContext* ctx, ImageHeader* image, const POINT* point);

// 0 without context or image; 1 without painting for a FILL_NONE fill; otherwise the fill from
// the device point mapped into the image.
int ImgBucketFill(DrawContext* ctx, ImageHeader* image, const POINT* devicePoint);
