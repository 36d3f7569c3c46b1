#include "document/transform_steps.h"

#include <algorithm>
#include <cmath>

#include "document/doc_hooks.h"
#include "document/doc_owner.h"
#include "document/doc_report.h"
#include "raster/composite/flip.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/transforms/transform.h"

namespace {

// How near a matrix entry or offset must be to a whole number to be taken as it.
constexpr double WHOLE_ENTRY_TOLERANCE = 1e-9;

int32_t RoundAway(double v) { return int32_t(v > 0 ? v + 0.5 : v - 0.5); }

bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Whether the value rounded half away from zero, as the matrices round, fits 32 bits.
bool RoundsInRange(double v) {
  const double r = v > 0 ? v + 0.5 : v - 0.5;
  return r > double(INT32_MIN) - 1 && r < double(INT32_MAX) + 1;
}

// How near a mapped pixel edge must be to a half pixel to be taken as it: the roundings of
// the matrices' entries, times coordinates of up to 32 bits, stay well inside.
constexpr double HALF_EDGE_TOLERANCE = 1e-6;

// The pixel edge a mapped edge is taken as: the nearest one, a half going down when the axis
// grows with the source's (`down`), else up. The source holds its low edges and not its high
// ones, and a mapped edge on a pixel's centre takes that pixel in or leaves it out as the
// source does its edge, the way the resampling takes the pixel under each centre. Edges a whole
// number of pixels apart stay so apart, wherever they lie and whatever a rounding of the matrix
// adds.
int32_t RoundEdge(double v, bool down) {
  return int32_t(down ? std::ceil(v - 0.5 - HALF_EDGE_TOLERANCE)
                      : std::floor(v + 0.5 + HALF_EDGE_TOLERANCE));
}

// Whether a mapped axis grows with the source axis that weighs most in it.
bool GrowsWithSource(double a, double b) { return (std::fabs(a) >= std::fabs(b) ? a : b) > 0; }

// Maps and boxes the four corners, each at x0 or x1 and y0 or y1, rounded as points are, or as
// pixel edges with `edges`; false, the box empty, when a corner or its mapping lies past 32 bits.
bool MapCorners(RectL* box, const Matrix2D* m, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                bool edges) {
  const int64_t xs[4] = {x0, x0, x1, x1}, ys[4] = {y0, y1, y1, y0};
  GeoPoint corners[4];
  for (int i = 0; i < 4; ++i) {
    const double x = double(xs[i]), y = double(ys[i]);
    const double mx = m->m0 * x + m->m1 * y + m->m2, my = m->m3 * x + m->m4 * y + m->m5;
    if (!RoundsInRange(x) || !RoundsInRange(y) || !RoundsInRange(mx) || !RoundsInRange(my)) {
      *box = {0, -1, -1, 0};
      return false;
    }
    corners[i] = edges ? GeoPoint{RoundEdge(mx, GrowsWithSource(m->m0, m->m1)),
                                  RoundEdge(my, GrowsWithSource(m->m4, m->m3))}
                       : GeoPoint{int32_t(xs[i]), int32_t(ys[i])};
  }
  if (!edges) MtxTransformPoints(corners, m, 4);
  POINT points[4];
  for (int i = 0; i < 4; ++i) points[i] = {corners[i].x, corners[i].y};
  RectBoundPoints(box, points, 4);
  return true;
}

}  // namespace

int32_t AngleTenthsToMillionths(int32_t tenths) {
  return RoundAway(double(tenths) * 100000.0);
}

bool MakeTranslateMatrix(Matrix2D* m, int32_t dx, int32_t dy) {
  MtxIdentity(m);
  if (dx == 0 && dy == 0) return false;
  MtxTranslate(m, dx, dy);
  return true;
}

bool MakeScaleMatrix(Matrix2D* m, double sx, double sy, int32_t cx, int32_t cy) {
  MtxIdentity(m);
  if (sx == 0 || sy == 0 || (sx == 1 && sy == 1)) return false;
  MtxScaleAbout(m, sx, sy, cx, cy);
  return true;
}

bool MakeRotateMatrix(Matrix2D* m, int32_t angle, int32_t cx, int32_t cy) {
  MtxIdentity(m);
  if (angle == 0) return false;
  MtxRotateAbout(m, AngleTenthsToMillionths(angle), cx, cy);
  return true;
}

bool MakeSkewMatrix(Matrix2D* m, int32_t ax, int32_t ay, int32_t cx, int32_t cy) {
  MtxIdentity(m);
  if (ax == 0 && ay == 0) return false;
  MtxSkewAbout(m, AngleTenthsToMillionths(ax), AngleTenthsToMillionths(ay), cx, cy);
  return true;
}

POINT RectTurnCentre(const RectL& rect) {
  RectL r;
  RectNormalize(&r, &rect);
  // Twice the middle: odd where the middle falls between two pixels.
  const int64_t twiceX = int64_t{r.x0} + r.x1, twiceY = int64_t{r.bottom} + r.top;
  int64_t x = twiceX >> 1, y = twiceY >> 1;
  const bool betweenX = twiceX & 1, betweenY = twiceY & 1;
  if (betweenX && betweenY) {
    x += x & 1;
    y += y & 1;
  } else if (betweenX) {
    x += (x + y) & 1;
  } else if (betweenY) {
    y += (x + y) & 1;
  }
  return {int32_t(x), int32_t(y)};
}

void CtxUseToolSmoothing(DrawContext* ctx) { CtxSetSmoothing(ctx, DocHooksOf().toolAntiAlias()); }

void CtxSetSmoothing(DrawContext* ctx, int flag) {
  CtxSetResampleMode(ctx, flag ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
}

int ImgMirrorFlipPair(DrawContext* ctx, ImageHeader* image, ImageHeader* second, int horizontal,
                      int vertical) {
  int ok = 1;
  for (ImageHeader* each : {image, second}) {
    if (!each) continue;
    const RectL whole = {0, each->height - 1, each->width - 1, 0};
    if (horizontal) ok = ImgMirrorHorizontal(ctx, each, &whole);
    if (vertical) ok = ImgFlipVertical(ctx, each, &whole);
    if (!ok) return 0;
  }
  return ok;
}

bool MapRectEdges(RectL* box, const Matrix2D* m, const RectL& rect, int64_t dx, int64_t dy,
                  double* firstX, double* firstY) {
  const int64_t x0 = int64_t{rect.x0} + dx, x1 = int64_t{rect.x1} + 1 + dx;
  const int64_t y0 = int64_t{rect.bottom} + dy, y1 = int64_t{rect.top} + 1 + dy;
  if (!MapCorners(box, m, x0, y0, x1, y1, true)) return false;
  if (firstX) *firstX = m->m0 * x0 + m->m1 * y0 + m->m2;
  if (firstY) *firstY = m->m3 * x0 + m->m4 * y0 + m->m5;
  return true;
}

bool BoxInRange(RectL* rect, int64_t x, int64_t y, int64_t w, int64_t h) {
  const int64_t x1 = x + w - 1, top = y + h - 1;
  if (w < 1 || h < 1 || !Fits32(w) || !Fits32(h) || !Fits32(x) || !Fits32(y) || !Fits32(x1) ||
      !Fits32(top))
    return false;
  *rect = {int32_t(x), int32_t(top), int32_t(x1), int32_t(y)};
  return true;
}

int ImgTransformEdges(DrawContext* ctx, ImageHeader* source, ImageHeader* destination,
                      const Matrix2D& m, double tx, double ty) {
  // A quarter or half turn about a pixel has whole entries and offsets, which the sines and
  // cosines of the builders miss by a rounding; the outline of the mapped area would then cut a
  // row or column of pixels away.
  double entries[6] = {m.m0, m.m1, m.m3, m.m4, tx, ty};
  for (double& v : entries) {
    if (std::fabs(v - std::round(v)) < WHOLE_ENTRY_TOLERANCE) v = std::round(v);
  }
  const auto [m0, m1, m3, m4, x, y] = entries;
  // The scaling copy maps edges as they are, but takes a reversed axis pixel by pixel: there a
  // pixel goes to the pixel its lower edge maps to, which is the one past the pixel it covers,
  // so the offset of a reversed axis comes one pixel back. A turn (both axes reversed is a half
  // turn) goes through the resampling walk.
  if (m1 == 0 && m3 == 0 && !(m0 < 0 && m4 < 0))
    return ImgTransform(ctx, source, destination, nullptr, m0, m1, m0 < 0 ? x - 1 : x, m3, m4,
                        m4 < 0 ? y - 1 : y);
  // A turn that puts every pixel on a whole pixel has nothing to smooth: smoothing would only
  // blur it.
  const bool whole = std::fabs(m0) + std::fabs(m1) == 1 && std::fabs(m3) + std::fabs(m4) == 1 &&
                     x == std::round(x) && y == std::round(y);
  if (!whole && ctx && ctx->resampleMode == CTX_RESAMPLE_SMOOTH) {
    // The smoothed kernels blend about pixel centres at whole positions, so they walk in pixel
    // centres on both sides: source centre c is edge c + 0.5, which the matrix takes to edge
    // m (c + 0.5) + t, that is to destination centre m c + t + (m (1, 1) - 1) / 2. A pixel that
    // lands on a pixel then keeps its value instead of being blended with the pixels above and
    // to the right of it, and the outline of the source's centres, half a pixel out, is its
    // pixel area.
    return ImgTransformResample(ctx, source, destination, nullptr, nullptr, m0, m1,
                                x + (m0 + m1 - 1) / 2, m3, m4, y + (m3 + m4 - 1) / 2, 1);
  }
  // The nearest kernels take the pixel a sample lies in, so they walk in pixel edges: a
  // destination pixel is sampled at its centre, half a pixel on from its lower-left corner. The
  // walk writes the rows that the source's mapped outline reaches, taking the outline about
  // pixel centres: in the edges the samples are taken in, it stops half a pixel short of the
  // source's last column and row, which a scaled turn then loses. The outline taken one pixel
  // further there holds every sample that lies in the source; past the source the kernels take
  // nothing, so the pixels there stay as they were.
  const RectL outline = {0, source->height, source->width, 0};
  return ImgTransformResample(ctx, source, destination, nullptr, &outline, m0, m1, x - 0.5, m3, m4,
                              y - 0.5, 0);
}

bool MapRectCorners(RectL* box, const Matrix2D* m, const RectL& rect) {
  return MapCorners(box, m, rect.x0, rect.bottom, rect.x1, rect.top, false);
}

DrawContext* DocTransformContext(DocRecord* record, int smoothing) {
  DrawContext* ctx = DocNewContext();
  if (!ctx) return nullptr;
  ctx->progress = DocProgressCallbackPart;
  ctx->progressData = record;
  DocSetProgressBase(record, 0);
  DocSetProgressMode(record, 2);
  CtxSetSmoothing(ctx, smoothing);
  return ctx;
}
