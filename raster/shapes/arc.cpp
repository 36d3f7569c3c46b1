#include "raster/shapes/arc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/fills/fill_rect.h"
#include "raster/image.h"
#include "raster/painting/brush_dab.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/ellipse_walk.h"
#include "raster/shapes/polygon.h"
#include "raster/shapes/stamps.h"
#include "raster/view_map.h"

namespace {

constexpr double kTenthToRadian = 3.14159265358979323846 / 1800;

// Offsets of the limit point of angle a (0..3600) from the centre.
void LimitPoint(int32_t a, int32_t rx, int32_t ry, int32_t* x, int32_t* y) {
  if (a % 900 == 0) {
    const bool level = (a / 900) % 2 == 0;
    *x = level ? rx : 0;
    *y = level ? 0 : ry;
    return;
  }
  const double t = std::tan(a * kTenthToRadian);
  const double A = double(rx) * rx, B = double(ry) * ry;
  const double X = std::sqrt(A * B / (t * t * A + B));
  *x = int32_t(X + 0.5);
  // The tangent of the angle brought into the first quadrant.
  int32_t first = a;
  if (a > 900 && a <= 1800) {
    first = 1800 - a;
  } else if (a > 1800 && a <= 2700) {
    first = a - 1800;
  } else if (a > 2700) {
    first = 3600 - a;
  }
  const double m = std::tan(first * kTenthToRadian);
  *y = std::min(ry, int32_t(m * X + 0.5));
}

// The quadrant an angle lies in; an end on a quadrant boundary belongs to the quadrant before.
int32_t QuadrantOf(int32_t a, bool end) {
  int32_t q = a / 900;
  if (end && a != 0 && a % 900 == 0) --q;
  return q & 3;
}

// Offsets (x, y) of quadrant q as a point relative to the centre.
POINT Mirror(int32_t q, int64_t x, int64_t y) {
  return {LONG(q == 1 || q == 2 ? -x : x), LONG(q >= 2 ? -y : y)};
}

// The walk's points of quadrant 0, in its order (from (0, ry) down to (rx, 0)); radii of 0 give
// the line along the other axis.
template <class Visit>
int ArcWalk(DrawContext* ctx, int32_t rx, int32_t ry, Visit&& visit) {
  if (ry == 0) {
    for (int64_t x = 0; x <= rx; ++x) {
      if (!visit(x, int64_t{0})) return 0;
    }
    return 1;
  }
  return EllipseWalk(ctx, rx, ry, [&](const EllipseStep& s) { return visit(s.x, s.y); });
}

// The angle of a centre offset in tenths of a degree, 0..3600.
double AngleOf(const POINT& p) {
  const double a = std::atan2(double(p.y), double(p.x)) / kTenthToRadian;
  return a < 0 ? a + 3600 : a;
}

}  // namespace

void ArcLimitsSet(ArcLimits* limits, int32_t rx, int32_t ry, int32_t start, int32_t end,
                  int32_t cx, int32_t cy) {
  ArcLimits& l = *limits;
  l = {};
  l.rx = rx;
  l.ry = ry;
  l.startAngle = start;
  l.endAngle = end;
  l.centerX = cx;
  l.centerY = cy;
  LimitPoint(start, rx, ry, &l.startX, &l.startY);
  LimitPoint(end == 3600 ? 0 : end, rx, ry, &l.endX, &l.endY);
  const int32_t s = QuadrantOf(start, false), e = QuadrantOf(end, true);
  l.startQuadrant = s;
  // Equal angles draw the limit point alone.
  if (s == e && start <= end) {
    l.quadrantState[s] = ARC_BETWEEN;
  } else if (s == e) {
    for (int32_t& state : l.quadrantState) state = ARC_WHOLE;
    l.quadrantState[s] = ARC_BUT_GAP;
  } else {
    l.quadrantState[s] = ARC_FROM_START;
    l.quadrantState[e] = ARC_TO_END;
    // Only the quadrants passed between the start's and the end's are whole.
    for (int32_t q = (s + 1) & 3; q != e; q = (q + 1) & 3) l.quadrantState[q] = ARC_WHOLE;
  }
}

bool ArcDraws(const ArcLimits& l, int32_t q, int64_t x, int64_t y) {
  const int32_t state = l.quadrantState[q];
  if (state == ARC_NONE) return false;
  // Points on the horizontal axis belong to the upper quadrants, unless those draw nothing.
  if (y == 0 && q >= 2 &&
      (l.quadrantState[3 - q] != ARC_NONE || state == ARC_WHOLE || state == ARC_BUT_GAP)) {
    return false;
  }
  const int64_t xs = l.startX, ys = l.startY, xe = l.endX, ye = l.endY;
  // In quadrants 0 and 2 the angle grows as x falls and y rises; in 1 and 3 the other way.
  const bool rising = q == 0 || q == 2;
  switch (state) {
    case ARC_WHOLE: return true;
    case ARC_FROM_START: return rising ? x <= xs && y >= ys : x >= xs && y <= ys;
    case ARC_TO_END: return rising ? x >= xe && y <= ye : x <= xe && y >= ye;
    case ARC_BETWEEN:
      return rising ? xe <= x && x <= xs && ys <= y && y <= ye
                    : xs <= x && x <= xe && ye <= y && y <= ys;
    default:
      return rising ? (x <= xs || x >= xe) && (y >= ys || y <= ye)
                    : (x >= xs || x <= xe) && (y <= ys || y >= ye);
  }
}

int ImgArcOutline(DrawContext* ctx, BrushDab* dab, int32_t rx, int32_t ry, int32_t start,
                  int32_t end) {
  if (!ctx || !dab) return 0;
  ArcLimits limits;
  const POINT& c = ctx->currentPoint;
  ArcLimitsSet(&limits, rx, ry, start, end, c.x, c.y);
  const int level = CtxGetOpacity(ctx);
  return ArcWalk(ctx, rx, ry, [&](int64_t x, int64_t y) {
    for (int32_t q = 0; q < 4; ++q) {
      if (!ArcDraws(limits, q, x, y)) continue;
      const POINT p = Mirror(q, x, y);
      if (!StampInside(dab, int64_t{c.x} + p.x, int64_t{c.y} + p.y, nullptr, level)) return 0;
    }
    return 1;
  });
}

int ImgArcPie(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
              int32_t end) {
  if (!ctx || !image || !CtxGetFill(ctx)) return 0;
  ArcLimits limits;
  const POINT c = ctx->currentPoint;
  ArcLimitsSet(&limits, rx, ry, start, end, c.x, c.y);
  // The arc's points with their angles, taken from the middle of the arc so that points a
  // rounding before its start or after its end stay beside their limit point. The walk visits
  // at most rx + ry + 1 points, each drawn in up to four quadrants.
  struct ArcPoint {
    double key;
    int64_t order;
    POINT at;
  };
  const int64_t most = 4 * (int64_t{rx} + ry + 2);
  auto* arc = static_cast<ArcPoint*>(MemAlloc(size_t(most) * sizeof(ArcPoint)));
  auto* polygon = static_cast<POINT*>(MemAlloc(size_t(most + 3) * sizeof(POINT)));
  int64_t n = 0;
  const double sweep = end > start ? end - start : end + 3600 - start;
  const double middle = start + sweep / 2;
  int ok = arc && polygon && ArcWalk(ctx, rx, ry, [&](int64_t x, int64_t y) {
    for (int32_t q = 0; q < 4 && n < most; ++q) {
      if (!ArcDraws(limits, q, x, y)) continue;
      const POINT p = Mirror(q, x, y);
      double key = AngleOf(p) - middle;
      while (key <= -1800) key += 3600;
      while (key > 1800) key -= 3600;
      arc[n] = {key, n, p};
      ++n;
    }
    return 1;
  });
  if (ok) {
    std::sort(arc, arc + n, [](const ArcPoint& a, const ArcPoint& b) {
      return a.key < b.key || (a.key == b.key && a.order < b.order);
    });
    // Centre, start limit, the arc, end limit: the polygon closes along the end radius.
    int64_t m = 0;
    polygon[m++] = {0, 0};
    polygon[m++] = Mirror(QuadrantOf(start, false), limits.startX, limits.startY);
    for (int64_t i = 0; i < n; ++i) polygon[m++] = arc[i].at;
    polygon[m++] = Mirror(QuadrantOf(end, true), limits.endX, limits.endY);
    for (int64_t i = 0; i < m; ++i) {
      polygon[i] = {LONG(int64_t{polygon[i].x} + c.x), LONG(int64_t{polygon[i].y} + c.y)};
    }
    n = m;
  }
  const int32_t quality = ctx->qualityMode;
  ctx->qualityMode = QUALITY_PLAIN;
  ok = ok && n <= INT32_MAX &&
       ImgRasterizePolygon(ctx, image, polygon, polygon, int32_t(n), nullptr, 0, 1);
  ctx->qualityMode = quality;
  MemFree(polygon);
  MemFree(arc);
  return ok;
}

int ImgArcMaskedPie(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
                    int32_t end) {
  if (!ctx || !image) return 0;
  const int64_t w = 2 * int64_t{rx} + 1, h = 2 * int64_t{ry} + 1;
  if (w > INT32_MAX || h > INT32_MAX) return 0;
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0), set = ClrPlain(CLR_BW, 1, 0, 0, 0);
  ImageHeader* bits =
      ImgCreate(IMG_BITS1, int32_t(w), int32_t(h), 0, 0, IMG_STORE_TILES, &clear, nullptr);
  DrawContext* shape = CtxCreate();
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &set, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 0);
  int ok = bits && shape && fill;
  if (shape && fill) {
    ImgFillFree(CtxSetFill(shape, fill));
  } else {
    ImgFillFree(fill);
  }
  if (ok) {
    shape->currentPoint = {rx, ry};
    ok = ImgArcPie(shape, bits, rx, ry, start, end);
  }
  if (ok) {
    const POINT corner = {ctx->currentPoint.x - rx, ctx->currentPoint.y - ry};
    const RectL size = {0, int32_t(h - 1), int32_t(w - 1), 0};
    ok = ImgFillThroughImage(ctx, image, bits, &corner, &size);
  }
  CtxFree(shape);
  ImgFree(bits);
  return ok;
}

int ImgDrawArc(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
               int32_t end) {
  if (!ctx || !image || !image->tileRows) return 0;
  const FillRec* fill = CtxGetFill(ctx);
  if (!fill) return 0;
  const uint32_t kind = fill->kind;
  if (kind < FILL_NONE || kind > FILL_TEXTURE) return 0;
  rx = int32_t(std::min<int64_t>(std::llabs(int64_t{rx}), INT32_MAX / 2));
  ry = int32_t(std::min<int64_t>(std::llabs(int64_t{ry}), INT32_MAX / 2));
  start = ((start % 3600) + 3600) % 3600;
  end = ((end % 3600) + 3600) % 3600;
  if (end == 0) end = 3600;
  if (kind == FILL_UNIFORM) return ImgArcPie(ctx, image, rx, ry, start, end);
  if (kind != FILL_NONE) return ImgArcMaskedPie(ctx, image, rx, ry, start, end);
  const ColorRec color = ShapeForeColor(ctx, image);
  const uint32_t code = uint32_t(CtxGetMergeMode(ctx));
  if (!ShapePaintable(image, &color, code)) return 1;
  BrushDab* dab = ImgDabCreate(image, &color, code);
  if (!dab) return 0;
  const int ok = ImgArcOutline(ctx, dab, rx, ry, start, end);
  ImgDabFree(dab);
  return ok;
}

int ImgDrawArcBox(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
                  int32_t end) {
  if (!ctx || !image || !image->tileRows || rx <= 0 || ry <= 0) return 0;
  return ImgDrawArc(ctx, image, CtxLenToImageX(ctx, rx), CtxLenToImageY(ctx, ry), start, end);
}
