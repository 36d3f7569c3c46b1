// Two tiled images exchanging the pixels of an area by exchanging their tiles' data, no pixel
// moved: for a result that takes an area's place while the area's old pixels are kept.
#pragma once
#include "raster/rect.h"

struct ImageHeader;

// `part` holds the pixels of the rect of `image`, its lower-left pixel at the rect's lower-left
// corner: the two exchange their pixels by exchanging their tiles' data under one hold of the
// tile cache, when both are tiled of one type, the rect starts on the image's tile grid, each
// tile of `part` is the image's tile there moved and no tile of either is locked: 1. Otherwise
// nothing changes: 0. Called again, it gives each its pixels back.
int ImgExchangeTiles(ImageHeader* image, const RectL& rect, ImageHeader* part);
