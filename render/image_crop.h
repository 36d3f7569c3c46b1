// Cropping a placed image object to a clip rectangle, as import and export code passes it as a
// callback: the part of the image under the clip becomes an image object of its own.
#pragma once
#include "geometry/matrix.h"
#include "raster/rect.h"

struct ImageRef;

// Null when the rectangles do not meet; the image itself when they are equal (or when the crop
// cannot be made); otherwise a new image object (the caller's) of the pixels under the clip,
// with imageRect set to the clip. The placement matrix maps drawing units either way and is
// kept as it is.
ImageRef* CropImageToRect(ImageRef* image, RectL* imageRect, Matrix2D* matrix,
                          const RectL* clipRect);
