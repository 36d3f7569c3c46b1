/*
 * Measures how far a picture leans from where its content touches the edges of its bounds, then
 * draws it turned upright into a new image. The background colours are first brought into the
 * source's model, and the same pair serves each search. The measured corner becomes the origin of
 * the turn, and the far corner, sent through the same matrix, fixes the size before anything is
 * drawn.
 */
#include "raster/transforms/straighten.h"

#include <algorithm>
#include <cmath>

#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/image_color.h"
#include "raster/palettes/palette_lookup.h"
#include "raster/transforms/transform.h"
#include "raster/transforms/xform_matrix.h"
#include "raster/transforms/xform_result.h"

namespace {

bool Straightens(int32_t type) {
  switch (type) {
    case IMG_RGB24:
    case IMG_CMYK32:
    case IMG_GRAY8:
    case IMG_BITS1:
    case IMG_PALETTED:
    case IMG_LAB24:
    case IMG_MASK8:
      return true;
    default:
      return false;
  }
}

// A background colour in the source's model; for a paletted source its palette's nearest
// colour, as a plain RGB record.
ColorRec Background(ImageHeader* src, const ColorRec* color) {
  ColorRec out = *color;
  ClrToImageColor(&out, src, color);
  if (src->type == IMG_PALETTED) {
    uint8_t snapped[3];
    PalSnapColor(src->palette, out.comp, snapped);
    out = ClrPlain(CLR_RGB, snapped[0], snapped[1], snapped[2], 0);
  }
  return out;
}

// Computed in doubles, so coordinate differences cannot overflow; comparing two distances needs no
// root.
double SquaredDistance(const POINT& a, const POINT& b) {
  const double x = double(a.x) - b.x, y = double(a.y) - b.y;
  return x * x + y * y;
}

}  // namespace

int ImgContentTilt(ImageHeader* src, const ColorRec* first, const ColorRec* second,
                   ContentTilt* tilt) {
  if (!src || !first || !second || !Straightens(src->type)) return 0;
  const ColorRec low = Background(src, first), high = Background(src, second);
  const auto find = [&](RectL* out, int32_t x, int32_t y, int32_t w, int32_t h) {
    return ImgFindBounds(src, out, x, y, w, h, &low, &high) != 0;
  };

  // The bounds of the content, then the content on each of its four edges.
  RectL bounds, left, top, right, bottom;
  // The edge searches below depend on these bounds: each looks at a strip one pixel thick along
  // one side.
  if (!find(&bounds, 0, 0, src->width, src->height)) return 0;
  const int32_t width = RectWidth(bounds), height = RectHeight(bounds);
  if (!find(&left, bounds.x0, bounds.bottom, 1, height) ||
      !find(&top, bounds.x0, bounds.top, width, 1) ||
      !find(&right, bounds.x1, bounds.bottom, 1, height) ||
      !find(&bottom, bounds.x0, bounds.bottom, width, 1)) {
    return 0;
  }
  const POINT lb = {bounds.x0, left.bottom}, lt = {bounds.x0, left.top};
  const POINT tl = {top.x0, bounds.top}, tr = {top.x1, bounds.top};
  const POINT rt = {bounds.x1, right.top};
  const POINT bl = {bottom.x0, bounds.bottom};

  // The picture's bottom-left corner P, top-left corner Q and top-right corner F, by the way
  // it leans.
  const POINT m = {std::min(bl.x, lb.x), std::min(bl.y, lb.y)};
  // `m` is the corner of the bounds. With the bottom row's content starting at (10, 0) and the
  // left column's at (0, 100), 100 < 10000, so the lowest point is P and the leftmost side gives
  // Q. On a tie, as for upright content, the left column gives P.
  const bool leansLeft = SquaredDistance(bl, m) < SquaredDistance(lb, m);
  const POINT p = leansLeft ? bl : lb, q = leansLeft ? lt : tl, f = leansLeft ? tr : rt;
  // Equal rows would divide by zero below. For P (10, 0) and Q (0, 100) the angle is atan(10 /
  // -100), about -0.1 radians.
  if (p.y == q.y) return 0;
  *tilt = {std::atan(double(p.x - q.x) / double(p.y - q.y)), p, f};
  return 1;
}

ImageHeader* ImgCropToContent(DrawContext* ctx, ImageHeader* src, const ColorRec* first,
                              const ColorRec* second) {
  ContentTilt tilt;
  // `tilt` is filled only on success, so its corners may not be read before this test.
  if (!ImgContentTilt(src, first, second, &tilt)) return nullptr;
  const POINT p = tilt.corner, f = tilt.farCorner;

  // Turned about P, which goes to (0, 0); F's image gives the size.
  Matrix2D shift, turn, matrix;
  // The shift has to come before the turn, since the rotation is about the origin and P must
  // already be there.
  ImgMtxSetTranslation(&shift, -p.x, -p.y);
  ImgMtxSetRotation(&turn, tilt.angle);
  ImgMtxMultiply(&matrix, &shift, &turn);
  POINT fTurned;
  ImgMtxApplyPoint(&matrix, &fTurned, &f);
  // Pixel positions count from 0, hence the + 1: a far corner at (199, 99) needs 200 by 100. The
  // sum is taken in 64 bits so that it cannot overflow.
  ImageHeader* result = XformNewResult(src, int64_t{fTurned.x} + 1, int64_t{fTurned.y} + 1);
  if (!result) return nullptr;
  if (!ImgTransform(ctx, src, result, nullptr, matrix.m0, matrix.m1, matrix.m2, matrix.m3,
                    matrix.m4, matrix.m5)) {
    // The result is still owned here, and a failed transform may have drawn part of it.
    ImgFree(result);
    return nullptr;
  }
  return result;
}
