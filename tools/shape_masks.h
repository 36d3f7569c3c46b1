// The coverage of a rectangle, an ellipse or a polygon of w x h pixels, as 8-bit masks of that size: the
// whole figure (its outline ring alone when it is not filled) and, for a filled figure with an
// outline, the ring where the paint colour goes over the fill. The caller makes the masks
// cleared to 0 and frees them.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

struct ImageHeader;

struct ShapeMaskParams {
  int32_t width, height;
  int fill;         // the interior is filled
  int32_t pen;      // outline width in pixels; 0 none
  int antiAlias;
  int32_t roundness;  // rectangle corner radius in percent of the smaller side
};

// `outline` may be null unless both fill and pen are set. 1, or 0 when a paint fails.
int RectangleMasks(ImageHeader* outline, ImageHeader* coverage, const ShapeMaskParams& p);
int EllipseMasks(ImageHeader* outline, ImageHeader* coverage, const ShapeMaskParams& p);

// The centre of an ellipse of w x h in a box from (0, 0): an even side puts it on the pixel
// after the middle.
POINT EllipseCentre(int32_t w, int32_t h);

// The polyline of the points (pixels of the masks), open or closed, stroked with the pen and
// the join flag; a closed one is filled when `fill` is set. Fewer than two points or a pen of
// 0 stroke nothing. 1, or 0 when a paint fails.
int PolygonMasks(ImageHeader* outline, ImageHeader* coverage, const POINT* points, int32_t n,
                 bool closed, const ShapeMaskParams& p, int32_t joinFlags);
