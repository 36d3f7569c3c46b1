#include "raster/display/axis_transform.h"

#include <algorithm>
#include <cmath>

#include "raster/composite/composite.h"
#include "raster/composite/flip.h"
#include "raster/progress.h"

namespace {

// Truncated toward zero, held to 32 bits.
int32_t Trunc(double v) {
  return static_cast<int32_t>(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// The source area whose pixels land on the destination area `d`, in source coordinates.
RectL MapBack(const RectL& d, const RectL& source, const Matrix2D& m) {
  RectL mapped = {Trunc(std::trunc((d.x0 - m.m2) / m.m0) + source.x0),
                  Trunc(std::trunc((d.top - m.m5) / m.m4) + source.bottom),
                  Trunc(std::trunc((d.x1 - m.m2) / m.m0) + source.x0),
                  Trunc(std::trunc((d.bottom - m.m5) / m.m4) + source.bottom)};
  RectNormalize(&mapped, &mapped);
  return mapped;
}

// The destination area of source area `s` (cut by the source rect): each near edge mapped, and
// each far edge mapped one pixel further and moved back by one toward the near edge, so that
// the area covers every scaled pixel of `s` (a source of one pixel gives one scaled pixel, and
// never less than one destination pixel).
RectL MapForward(const RectL& s, const RectL& source, const Matrix2D& m) {
  const double x0 = double(s.x0) - source.x0, x1 = double(s.x1) - source.x0 + 1;
  const double bottom = double(s.bottom) - source.bottom, top = double(s.top) - source.bottom + 1;
  RectL d = {Trunc(x0 * m.m0 + m.m2), Trunc(top * m.m4 + m.m5), Trunc(x1 * m.m0 + m.m2),
             Trunc(bottom * m.m4 + m.m5)};
  d.x1 = m.m0 > 0 ? std::max(d.x0, Trunc(double(d.x1) - 1))
                  : std::min(d.x0, Trunc(double(d.x1) + 1));
  d.top = m.m4 > 0 ? std::max(d.bottom, Trunc(double(d.top) - 1))
                   : std::min(d.bottom, Trunc(double(d.top) + 1));
  RectNormalize(&d, &d);
  return d;
}

}  // namespace

int ImgTransformAxisAligned(DrawContext* ctx, ImageHeader* src, ImageHeader* dst,
                            const RectL* dstClip, const RectL* srcRect, const Matrix2D* matrix) {
  if (!src || !dst || !dstClip || !srcRect || !matrix) return 0;
  const Matrix2D& m = *matrix;
  if (m.m1 != 0 || m.m3 != 0 || m.m0 == 0 || m.m4 == 0) return 0;

  // The destination area, and the source area that lands on it.
  RectL whole, d, source, s;
  RectOfImage(&whole, dst);
  RectNormalize(&d, dstClip);
  RectNormalize(&source, srcRect);
  if (!RectIntersect(&d, &d, &whole)) return 1;
  const RectL mapped = MapBack(d, source, m);
  if (!RectIntersect(&s, &source, &mapped)) return 1;
  if (!RectEqual(&s, &mapped)) {
    const RectL area = MapForward(s, source, m);
    if (!RectIntersect(&d, &d, &area)) return 1;
  }

  // One scaled copy, then the mirrors the negative scales ask for, one progress part each.
  const bool mirror = m.m0 < 0, flip = m.m4 < 0;
  ProgressRange range = {};
  ImgProgressPush(&range, ctx, 1, 1 + (mirror ? 1 : 0) + (flip ? 1 : 0));
  int ok = ImgComposite(ctx, dst, d.x0, d.bottom, RectWidth(d), RectHeight(d), nullptr, src, s.x0,
                        s.bottom, RectWidth(s), RectHeight(s), nullptr, 0);
  ImgProgressNextPart(&range, 1);
  if (ok && mirror) {
    ok = ImgMirrorHorizontal(ctx, dst, &d);
    ImgProgressNextPart(&range, 1);
  }
  if (ok && flip) {
    ok = ImgFlipVertical(ctx, dst, &d);
    ImgProgressNextPart(&range, 1);
  }
  ImgProgressPop(&range, ctx);
  return ok ? 1 : 0;
}
