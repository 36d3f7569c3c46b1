/*
 * Computes which pixels the drawing shapes cover, mostly as one span per row given to a
 * RgnBuilder, which the caller finishes into a region. Polygons go through an edge list that
 * PolygonSpans in the header walks down the rows with exact integer steps, while ellipses, wide
 * lines and arcs test pixel centres in floating point. ShapeBorder and ShapeArcPart start from a
 * finished region instead, and FlattenBezier yields points to be joined by lines.
 */
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>

namespace {

// Division rounded up, for d > 0. C++ division cuts towards zero, which already rounds a negative
// quotient up: 7 / 3 gives 2 + 1 = 3, and -7 / 3 stays -2.
int64_t CeilDiv(int64_t a, int64_t d) { return a / d + (a % d > 0 ? 1 : 0); }

// The filled span of row y of the ellipse in `box`: pixels whose centres lie inside, and at
// least the centre pixel(s), so that every row of the box holds some.
bool EllipseRow(const RECT& box, int y, int* x0, int* x1) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0 || y < box.top || y >= box.bottom) return false;
  // The row's centre scaled so that the box runs from -1 to 1; `half` is then half the chord
  // there. In a 4 by 4 box at 0, row 0 has ny = -0.75 and half = 1.32 around c = 1.5, so pixels 1
  // and 2 are filled.
  const double ny = (2.0 * (y - box.top) + 1 - h) / h;
  const double half = 0.5 * w * std::sqrt(std::max(0.0, 1 - ny * ny));
  const double c = box.left + (w - 1) / 2.0;  // centre in pixel indices
  int a = static_cast<int>(std::ceil(c - half));
  int b = static_cast<int>(std::floor(c + half));
  // On an even width a short chord can fall between two centres. Both middle pixels are then
  // taken: a box 2 wide and 10 high has half = 0.44 on row 0 and still gets pixels 0 and 1.
  if (a > b) {
    a = static_cast<int>(std::floor(c));
    b = static_cast<int>(std::ceil(c));
  }
  *x0 = a;
  *x1 = b + 1;
  return true;
}

double Angle(double dx, double dy) { return std::atan2(-dy, dx); }  // y upwards on screen

// The counter-clockwise turn between two angles. fmod keeps the sign of its operand, so a negative
// rest gets a full turn added: from 3 to -3 is -6, which becomes about 0.28.
double Turn(double from, double to) {
  double t = std::fmod(to - from, 2 * M_PI);
  if (t < 0) t += 2 * M_PI;
  return t;
}

}  // namespace

void PolygonEdges(const POINT* points, const int* counts, int polygons,
                  std::vector<PolygonEdge>* edges) {
  edges->clear();
  const POINT* p = points;
  for (int k = 0; k < polygons; ++k) {
    const int n = counts[k];
    for (int i = 0; i < n; ++i) {
      // The modulo closes each polygon from its last point back to its first.
      const POINT a = p[i], b = p[(i + 1) % n];
      // A horizontal edge crosses no row, and its zero height would later be a divisor.
      if (a.y == b.y) continue;
      const POINT top = a.y < b.y ? a : b, end = a.y < b.y ? b : a;
      edges->push_back({top.y, end.y, top.x, a.y < b.y ? 1 : -1, int64_t{end.y} - top.y,
                        int64_t{end.x} - top.x});
    }
    p += n;
  }
  // PolygonSpans takes edges in with an index that only moves forward, so they must be in order of
  // first row.
  std::sort(edges->begin(), edges->end(),
            [](const PolygonEdge& a, const PolygonEdge& b) { return a.y0 < b.y0; });
}

PolygonActive PolygonActivate(const PolygonEdge& e, int y) {
  // First pixel at or right of the edge on the row (pixel centres are the integer points, as
  // for lines, so fills and outlines meet).
  const int64_t n = int64_t{e.x0} * e.d + (int64_t{y} - e.y0) * e.dx;
  const int64_t x = CeilDiv(n, e.d);
  // The slope split into a floored whole part and a rest that is never negative, as the walk's
  // step expects. For dx = -5 over d = 3, -1 rest -2 becomes -2 rest 1. From x = 9, rest 2
  // (numerator 25) the next row has x = 7, rest 1 (numerator 20), which is 5 less.
  int64_t step = e.dx / e.d, stepRest = e.dx % e.d;
  if (stepRest < 0) {
    --step;
    stepRest += e.d;
  }
  PolygonActive a;
  a.step = step;
  a.x = static_cast<int>(x);
  a.rest = static_cast<uint32_t>(x * e.d - n);
  a.stepRest = static_cast<uint32_t>(stepRest);
  a.d = static_cast<uint32_t>(e.d);
  a.y1 = e.y1;
  a.direction = e.direction;
  return a;
}

void ShapePolygons(RgnBuilder* out, const POINT* points, const int* counts, int polygons,
                   bool winding) {
  PolygonSpans(points, counts, polygons, winding, INT32_MIN, INT32_MAX,
               [&](int y, int x0, int x1) { out->AddSpan(y, x0, x1); });
}

void ShapeEllipse(RgnBuilder* out, const RECT& box) {
  for (int y = box.top; y < box.bottom; ++y) {
    int x0, x1;
    if (EllipseRow(box, y, &x0, &x1)) out->AddSpan(y, x0, x1);
  }
}

void ShapeRoundRect(RgnBuilder* out, const RECT& box, int cornerWidth, int cornerHeight) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return;
  // Corners are held to the box, so the insets from both sides cannot cross.
  const int ew = std::clamp(cornerWidth, 0, w), eh = std::clamp(cornerHeight, 0, h);
  const RECT corner = {box.left, box.top, box.left + ew, box.top + eh};
  for (int y = box.top; y < box.bottom; ++y) {
    // Rows within half a corner of the top or bottom are inset as the corner ellipse is.
    const int k = std::min(y - box.top, box.bottom - 1 - y);
    int inset = 0;
    int x0, x1;
    // k counts from the nearer of top and bottom, so the upper half of the corner ellipse serves
    // both. With a box 20 high and corners 8 high, rows 0 to 3 and 16 to 19 are inset.
    if (ew > 0 && eh > 0 && k < (eh + 1) / 2 && EllipseRow(corner, box.top + k, &x0, &x1))
      inset = std::min(x0 - box.left, ew / 2);
    out->AddSpan(y, box.left + inset, box.right - inset);
  }
}

void ShapeBorder(const PixelRegion& shape, int width, int height, PixelRegion* border) {
  // A pixel stays in `inner` only if the shape also holds the pixels at the given distance on all
  // four sides. A 10 by 10 square with distances of 1 keeps an 8 by 8 middle, which leaves a
  // border of 36 pixels.
  PixelRegion inner = shape, moved;
  const int steps[4][2] = {{width, 0}, {-width, 0}, {0, height}, {0, -height}};
  for (const auto& s : steps) {
    moved = shape;
    RgnOffset(&moved, s[0], s[1]);
    RgnCombine(&inner, inner, moved, RGN_AND);
  }
  RgnCombine(border, shape, inner, RGN_DIFF);
}

void ShapeWideLine(RgnBuilder* out, POINT a, POINT b, int width) {
  const double r = width / 2.0;
  // The ends are moved to pixel centres. The shape is convex, so on each row the two discs and the
  // band join into one span from lo to hi.
  const double ax = a.x + 0.5, ay = a.y + 0.5, bx = b.x + 0.5, by = b.y + 0.5;
  const double dx = bx - ax, dy = by - ay;
  const double length2 = dx * dx + dy * dy;
  const int top = static_cast<int>(std::floor(std::min(ay, by) - r));
  const int bottom = static_cast<int>(std::ceil(std::max(ay, by) + r));
  for (int y = top; y <= bottom; ++y) {
    const double yc = y + 0.5;
    double lo = 1e300, hi = -1e300;
    // The round ends.
    for (const double* c : {&ax, &bx}) {
      const double cy = c == &ax ? ay : by;
      const double q = r * r - (yc - cy) * (yc - cy);
      if (q >= 0) {
        lo = std::min(lo, *c - std::sqrt(q));
        hi = std::max(hi, *c + std::sqrt(q));
      }
    }
    // The band along the segment: |n . (p - a)| <= r and 0 <= d . (p - a) <= |d|^2.
    if (length2 > 0) {
      double l = -1e300, h = 1e300;
      const double length = std::sqrt(length2);
      auto clip = [&](double coef, double constant, double low, double high) {
        // low <= coef * x + constant <= high
        if (coef == 0) {
          if (constant < low || constant > high) {
            l = 1;
            h = 0;
          }
          return;
        }
        double x0 = (low - constant) / coef, x1 = (high - constant) / coef;
        if (x0 > x1) std::swap(x0, x1);
        l = std::max(l, x0);
        h = std::min(h, x1);
      };
      clip(-dy / length, (dx * (yc - ay) + dy * ax) / length, -r, r);
      clip(dx, -dx * ax + dy * (yc - ay), 0, length2);
      if (l <= h) {
        lo = std::min(lo, l);
        hi = std::max(hi, h);
      }
    }
    if (lo <= hi) {
      // Pixel x counts when its centre x + 0.5 lies in [lo, hi]. A dot of width 3 at x = 5 has lo
      // = 4 and hi = 7 on its middle row and fills pixels 4 to 6.
      const int x0 = static_cast<int>(std::ceil(lo - 0.5));
      const int x1 = static_cast<int>(std::floor(hi - 0.5)) + 1;
      out->AddSpan(y, x0, x1);
    }
  }
}

POINT EllipseCentre(const RECT& box) {
  // Half the size is added to the near side, so the centre keeps its place in the box at negative
  // coordinates too: a box from -3 to 2 gives -1.
  return {box.left + (box.right - box.left) / 2, box.top + (box.bottom - box.top) / 2};
}

POINT EllipsePoint(const RECT& box, POINT p) {
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
  const double dx = p.x - cx, dy = p.y - cy;
  // A point at the centre has no direction and an empty box no radius, and either would divide by
  // zero below.
  if ((dx == 0 && dy == 0) || a <= 0 || b <= 0) return EllipseCentre(box);
  const double t = 1 / std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
  const int x = static_cast<int>(std::floor(cx + t * dx));
  const int y = static_cast<int>(std::floor(cy + t * dy));
  // The right and bottom sides are exclusive. In a box from 0 to 10, the point (20, 5) gives x =
  // 10, which is held to 9.
  return {std::clamp(x, static_cast<int>(box.left), static_cast<int>(box.right) - 1),
          std::clamp(y, static_cast<int>(box.top), static_cast<int>(box.bottom) - 1)};
}

void ShapeArcPart(const PixelRegion& shape, const RECT& box, POINT start, POINT end,
                  bool clockwise, ArcKind kind, PixelRegion* out) {
  const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  double from = Angle(start.x - cx, start.y - cy), to = Angle(end.x - cx, end.y - cy);
  // Swapping the ends lets the rest work counter-clockwise only.
  if (clockwise) std::swap(from, to);
  double sweep = Turn(from, to);
  // Equal directions mean the whole ellipse, not an empty part.
  if (sweep == 0) sweep = 2 * M_PI;
  // A chord keeps the side of the line between its two ellipse points that holds the arc.
  const POINT s = EllipsePoint(box, clockwise ? end : start);
  const POINT e = EllipsePoint(box, clockwise ? start : end);
  const double sx = s.x + 0.5, sy = s.y + 0.5, ex = e.x + 0.5, ey = e.y + 0.5;
  const double mid = from + sweep / 2;
  const double mx = cx + std::cos(mid), my = cy - std::sin(mid);
  const double side = (ex - sx) * (my - sy) - (ey - sy) * (mx - sx);
  RgnBuilder builder;
  RgnRowSpans(shape, [&](int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      bool keep;
      if (kind == ARC_SECTOR) {
        keep = Turn(from, Angle(px - cx, py - cy)) <= sweep;
      } else {
        const double c = (ex - sx) * (py - sy) - (ey - sy) * (px - sx);
        keep = c == 0 || (c > 0) == (side > 0);
      }
      if (keep) builder.AddSpan(y, x, x + 1);
    }
  });
  builder.Finish(out);
}

void FlattenBezier(const POINT* p, std::vector<POINT>* out) {
  double length = 0;
  for (int i = 0; i < 3; ++i)
    length += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
  // The control points' path is at least as long as the curve, so the steps average two pixels or
  // so: a path of 100 gives 50. A path of length 0 still gets one step, which keeps t defined.
  const int steps = std::clamp(static_cast<int>(length / 2), 1, 1024);
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps, u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    const POINT q = {
        static_cast<int>(std::lround(b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x)),
        static_cast<int>(std::lround(b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y))};
    // `out` is not cleared, so curves added one after another share their joining point once.
    if (out->empty() || out->back().x != q.x || out->back().y != q.y) out->push_back(q);
  }
}
