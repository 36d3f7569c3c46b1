// Straightening: a tilted rectangular picture on a plain background is turned upright and cut
// out into a new image that the caller owns.
#pragma once
#include "color/color_rec.h"
#include "platform/base/types.h"

struct DrawContext;
struct ImageHeader;

// The content is every pixel whose colour lies outside the range the two background colours
// span. Its corners are found on the edges of its bounds; the picture is turned about its
// bottom-left corner so that its left edge stands upright, and drawn with the context's
// sampling into an image as large as its turned top-right corner reaches, with that corner at
// (0, 0); pixels no source pixel reaches keep what a new image holds. Null for types other than
// 1, 3, 5, 6, 10, 11 and 99, no content, a content whose chosen left corners share a row, no
// memory, or a failed transform.
// The tilt of the content as ImgCropToContent measures it: the angle (radians; 0 for upright
// content) that stands its left edge upright, its bottom-left corner and the far corner that
// gives the result's size. 0 for the types and contents ImgCropToContent refuses.
struct ContentTilt {
  double angle;
  POINT corner;
  POINT farCorner;
};
int ImgContentTilt(ImageHeader* src, const ColorRec* first, const ColorRec* second,
                   ContentTilt* tilt);

ImageHeader* ImgCropToContent(DrawContext* ctx, ImageHeader* src, const ColorRec* first,
                              const ColorRec* second);
