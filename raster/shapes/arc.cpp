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

// The walk's points of quadrant 0, in its order (from (0, ry) down to (rx, 0)) with the region
// each was reached in; radii of 0 give the line along the other axis.
template <class Visit>
int ArcWalk(DrawContext* ctx, int32_t rx, int32_t ry, Visit&& visit) {
  if (ry == 0) {
    for (int64_t x = 0; x <= rx; ++x) {
      if (!visit(x, int64_t{0}, 1)) return 0;
    }
    return 1;
  }
  return EllipseWalk(ctx, rx, ry, [&](const EllipseStep& s) { return visit(s.x, s.y, s.region); });
}

// One entry of the pie's point list, or one pixel of its edge: offsets from the centre.
struct PiePoint {
  int64_t x, y;
  bool operator==(const PiePoint&) const = default;
};

bool RowOrder(const PiePoint& a, const PiePoint& b) {
  return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// The limits on whose rows a quadrant's recorded point snaps, by quadrant and state: on such a
// row the arc's point takes the limit's column, so that the row's span ends where its radius
// does. A quadrant holding both limits snaps on both rows, each to its own limit's column.
enum : uint8_t { SNAP_START = 1, SNAP_END = 2, SNAP_BOTH = 3 };
constexpr uint8_t kSnap[4][6] = {
    {0, 0, 0, SNAP_END, SNAP_BOTH, SNAP_BOTH},
    {0, SNAP_START, 0, SNAP_END, SNAP_BOTH, SNAP_BOTH},
    {0, SNAP_START, 0, SNAP_END, SNAP_BOTH, SNAP_BOTH},
    {0, SNAP_START, 0, 0, SNAP_BOTH, SNAP_BOTH},
};

// The limit point of angle a (0..3600) as an offset from the centre.
PiePoint LimitOffset(int32_t a, int32_t rx, int32_t ry) {
  a %= 3600;
  int32_t x, y;
  LimitPoint(a, rx, ry, &x, &y);
  return {a <= 900 || a >= 2700 ? x : -int64_t{x}, a <= 1800 ? y : -int64_t{y}};
}

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// The radius from the centre to `to`, stepping along its larger extent with an error that grows
// by the smaller one: every pixel after the centre goes to the edge; a steep radius records each
// of them, a shallow one the first pixel of each new row.
void PieRadius(const PiePoint& to, PiePoint* list, int64_t* n, PiePoint* edge, int64_t* m) {
  const int64_t ax = std::llabs(to.x), ay = std::llabs(to.y);
  const int64_t major = std::max(ax, ay), minor = std::min(ax, ay);
  const bool steep = ay >= ax;
  const int64_t sx = Sign(to.x), sy = Sign(to.y);
  PiePoint p = {0, 0};
  int64_t error = 0;
  for (int64_t k = 0; k < major; ++k) {
    error += minor;
    const bool side = error >= major;
    if (side) error -= major;
    if (steep) {
      p.y += sy;
      if (side) p.x += sx;
    } else {
      p.x += sx;
      if (side) p.y += sy;
    }
    edge[(*m)++] = p;
    if (steep || side) list[(*n)++] = p;
  }
}

// How often a vertex stands in the point list: twice where both of its edges leave it on the
// same side of its row, so that the spans of that row pair up around it, else once.
int64_t VertexCount(int a, int b) { return a != 0 && a == b ? 2 : 1; }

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
  return ArcWalk(ctx, rx, ry, [&](int64_t x, int64_t y, int) {
    for (int32_t q = 0; q < 4; ++q) {
      if (!ArcDraws(limits, q, x, y)) continue;
      const POINT p = Mirror(q, x, y);
      if (!StampInside(dab, int64_t{c.x} + p.x, int64_t{c.y} + p.y, nullptr, level)) return 0;
    }
    return 1;
  });
}

int ImgArcPie(DrawContext* ctx, BrushDab* dab, int32_t rx, int32_t ry, int32_t start, int32_t end,
              const ColorRec* color) {
  if (!ctx || !dab || !color) return 0;
  ImageHeader* image = dab->image;
  ArcLimits limits;
  const POINT c = ctx->currentPoint;
  ArcLimitsSet(&limits, rx, ry, start, end, c.x, c.y);
  const PiePoint first = LimitOffset(start, rx, ry), last = LimitOffset(end, rx, ry);
  // The walk visits at most rx + ry + 2 points, each drawn in up to four quadrants; each radius
  // gives at most one point a step, and the vertices six more entries.
  const int64_t arcMost = 4 * (int64_t{rx} + ry + 2);
  const int64_t most = arcMost + 2 * int64_t{std::max(rx, ry)} + 6;
  auto* list = static_cast<PiePoint*>(MemAlloc(size_t(most) * sizeof(PiePoint)));
  auto* edge = static_cast<PiePoint*>(MemAlloc(size_t(most) * sizeof(PiePoint)));
  int64_t n = 0, m = 0;
  // 1. The arc's points to the edge and to the list. In region 1 a row can take several points
  // of a quadrant; only the last (outermost) stays in the list.
  int64_t lastIndex[4] = {-1, -1, -1, -1};
  int ok = list && edge && ArcWalk(ctx, rx, ry, [&](int64_t x, int64_t y, int region) {
    for (int32_t q = 0; q < 4; ++q) {
      if (!ArcDraws(limits, q, x, y)) continue;
      const POINT at = Mirror(q, x, y);
      edge[m++] = {at.x, at.y};
      int64_t column = x;
      const uint8_t snap = kSnap[q][limits.quadrantState[q]];
      if ((snap & SNAP_START) && y == limits.startY) {
        column = limits.startX;
      } else if ((snap & SNAP_END) && y == limits.endY) {
        column = limits.endX;
      }
      const POINT snapped = Mirror(q, column, y);
      const PiePoint p = {snapped.x, snapped.y};
      const int64_t i = lastIndex[q];
      if (region == 1 && i >= 0 && list[i].y == p.y) {
        list[i] = p;
      } else {
        lastIndex[q] = n;
        list[n++] = p;
      }
    }
    return 1;
  });
  if (ok) {
    // 2. The two radii.
    PieRadius(first, list, &n, edge, &m);
    PieRadius(last, list, &n, edge, &m);
    // 3. The vertices, each as often as the spans of its row need it.
    const PiePoint centre = {0, 0};
    n = std::remove_if(list, list + n,
                       [&](const PiePoint& p) {
                         return p == first || p == last || p == centre;
                       }) -
        list;
    // The side of its row the arc leaves each limit on: rising in quadrants 0 and 3 as the angle
    // grows, falling in 1 and 2; the radii leave the limits towards the centre.
    const int32_t qs = limits.startQuadrant, qe = QuadrantOf(end, true);
    const int64_t starts = VertexCount(qs == 0 || qs == 3 ? 1 : -1, Sign(-first.y));
    // Two radii along the centre's row to one limit point bound nothing there: it stands once.
    const int64_t ends =
        first == last && last.y == 0 ? 0 : VertexCount(qe == 0 || qe == 3 ? -1 : 1, Sign(-last.y));
    // A radius along the centre's row leaves the centre's span open on both sides.
    const int64_t centres =
        first.y == 0 || last.y == 0 ? 2 : VertexCount(Sign(first.y), Sign(last.y));
    for (int64_t k = 0; k < starts; ++k) list[n++] = first;
    for (int64_t k = 0; k < ends; ++k) list[n++] = last;
    for (int64_t k = 0; k < centres; ++k) list[n++] = centre;
    // 4. Row by row, left to right.
    std::sort(list, list + n, RowOrder);
    // 5. Each point pairs with the next on its row into a span, unless it ended the one before;
    // spans that touch are joined, in place, so that no pixel is painted twice.
    int64_t spans = 0;
    for (int64_t i = 0; i + 1 < n;) {
      if (list[i].y != list[i + 1].y) {
        ++i;
        continue;
      }
      const PiePoint lo = list[i], hi = list[i + 1];
      i += 2;
      if (spans && list[spans - 1].y == lo.y && lo.x <= list[spans - 1].x + 1) {
        list[spans - 1].x = std::max(list[spans - 1].x, hi.x);
        continue;
      }
      // A span is two entries, lo then hi, written over points already read.
      list[spans++] = lo;
      list[spans++] = hi;
    }
    for (int64_t i = 0; ok && i < spans; i += 2) {
      const int64_t row = int64_t{c.y} + list[i].y;
      if (row < 0 || row >= image->height) continue;
      ok = PaintRunInside(ctx, image, c.x + list[i].x, c.x + list[i + 1].x, int32_t(row), true,
                          color);
    }
    // The edge's pixels outside every span, once each, through the dab.
    std::sort(edge, edge + m, RowOrder);
    m = std::unique(edge, edge + m) - edge;
    const int level = CtxGetOpacity(ctx);
    int64_t s = 0;
    for (int64_t i = 0; ok && i < m; ++i) {
      const PiePoint& p = edge[i];
      while (s < spans && (list[s].y < p.y || (list[s].y == p.y && list[s + 1].x < p.x))) s += 2;
      if (s < spans && list[s].y == p.y && list[s].x <= p.x) continue;
      ok = StampInside(dab, c.x + p.x, c.y + p.y, nullptr, level);
    }
  }
  MemFree(edge);
  MemFree(list);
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
    ok = ImgDrawArc(shape, bits, rx, ry, start, end);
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
  if (kind != FILL_NONE && kind != FILL_UNIFORM) {
    return ImgArcMaskedPie(ctx, image, rx, ry, start, end);
  }
  const ColorRec color =
      kind == FILL_NONE ? ShapeForeColor(ctx, image) : ShapeFillColor(ctx, image);
  const uint32_t code = uint32_t(CtxGetMergeMode(ctx));
  if (!ShapePaintable(image, &color, code)) return 1;
  BrushDab* dab = ImgDabCreate(image, &color, code);
  if (!dab) return 0;
  const int ok = kind == FILL_NONE ? ImgArcOutline(ctx, dab, rx, ry, start, end)
                                   : ImgArcPie(ctx, dab, rx, ry, start, end, &color);
  ImgDabFree(dab);
  return ok;
}

int ImgDrawArcBox(DrawContext* ctx, ImageHeader* image, int32_t rx, int32_t ry, int32_t start,
                  int32_t end) {
  if (!ctx || !image || !image->tileRows || rx <= 0 || ry <= 0) return 0;
  return ImgDrawArc(ctx, image, CtxLenToImageX(ctx, rx), CtxLenToImageY(ctx, ry), start, end);
}
