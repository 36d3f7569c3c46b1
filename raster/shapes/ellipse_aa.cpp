// The antialiased ellipse forms: the filled ellipse, whose boundary pixels read the falloff
// table, and the one-pixel outline, which reads the radius-1 disc table. Both follow the plain
// midpoint walk and measure, for every pixel they stamp, how far its centre lies outside the
// curve: along the region's minor axis (y in region 1, x in region 2), turned into the distance
// across the curve by the cosine of its slope there.
#include <algorithm>
#include <cmath>

#include "foundation/memory/memory.h"
#include "raster/draw_context.h"
#include "raster/image_rec.h"
#include "raster/painting/brush_dab.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/ellipse_rows.h"
#include "raster/shapes/ellipse_walk.h"
#include "raster/shapes/stamps.h"

namespace {

// The falloff table: entries per pixel of distance (S), and the distance outside the curve at
// which a pixel's coverage is one half (the table's middle, entry 256). A pixel is taken as a
// box one pixel wide, so its coverage falls from full to nothing while its centre moves from
// half a pixel inside the curve to half a pixel outside: entry (distance + 1/2) x 512. The
// outer neighbour lies one pixel further out along the minor axis than the boundary pixel (U).
constexpr double kFalloffScale = 512;  // S
constexpr double kHalfCoverAt = 0.5;
constexpr double kNeighbourStep = 1;  // U
// Pixels outwards of the boundary pixel that may still be covered: where the curve is steep
// within its region the boundary pixel of the pixel-centre walk can lie more than a pixel inside
// the outer curve.
constexpr int64_t kReach = 2;

// The falloff arcs: 255 - i^2 / 512 up to entry 255 and (511 - i)^2 / 512 from 256 on, which
// meet at 127.5 between entries 255 and 256 with equal slopes, so coverage eases in and out of
// the edge as the area of a smoothed box does.
constexpr double kArc = 512;

// Where along the minor axis the curve of semi-axes ca, cb passes the line of the symmetric
// point (x, y), beyond the point (s: pixels, outwards positive), and the cosine that turns
// offsets along that axis into distances across the curve. The point lies (x + dx, y + dy) from
// the curve's centre.
struct CurveOffset {
  double s;
  double cosine;
};

// Region 1 measures along y at the point's column, region 2 along x at its row.
CurveOffset OffsetAt(double ca, double cb, double dx, double dy, int64_t x, int64_t y,
                     int region) {
  const double px = double(x) + dx, py = double(y) + dy;
  CurveOffset out;
  double nx, ny;  // the curve's normal there, (x / ca^2, y / cb^2) scaled by ca cb
  if (region == 1) {
    const double u = std::min(px / ca, 1.0);
    const double yc = cb * std::sqrt(1 - u * u);
    out.s = yc - py;
    nx = px * cb / ca;
    ny = yc * ca / cb;
  } else {
    const double v = std::min(py / cb, 1.0);
    const double xc = ca * std::sqrt(1 - v * v);
    out.s = xc - px;
    nx = xc * cb / ca;
    ny = py * ca / cb;
  }
  const double len = std::hypot(nx, ny);
  out.cosine = len > 0 ? (region == 1 ? ny : nx) / len : 1;
  return out;
}

// The falloff coverage of a pixel whose centre lies `outside` pixels outside the curve.
int FalloffCoverage(const uint8_t* table, double outside) {
  const double index = (outside + kHalfCoverAt) * kFalloffScale;
  if (index <= 0) return 255;
  return DiscAt(table, ELLIPSE_FALLOFF_BYTES, int64_t(index));
}

// The pixel `steps` pixels outwards from the symmetric point (x, y) along the region's minor
// axis.
void Outwards(int64_t* x, int64_t* y, int region, int64_t steps) {
  if (region == 1) {
    *y += steps;
  } else {
    *x += steps;
  }
}

}  // namespace

int EllipseFalloffTable(uint8_t** out) {
  auto* table = static_cast<uint8_t*>(MemAlloc(ELLIPSE_FALLOFF_BYTES));
  *out = table;
  if (!table) return 0;
  for (int i = 0; i < ELLIPSE_FALLOFF_BYTES; ++i) {
    double v = 0;
    if (i <= 255) {
      v = 255 - double(i) * i / kArc;
    } else if (i <= 511) {
      v = double(511 - i) * (511 - i) / kArc;
    }
    table[i] = uint8_t(v + 0.5);
  }
  return 1;
}

int ImgEllipseAA(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                 const ColorRec* color, int32_t cx, int32_t cy) {
  if (!ctx || !image || !image->tileRows || !color) return 0;
  if (!ShapePaintable(image, color, uint32_t(CtxGetMergeMode(ctx)))) return 1;
  uint8_t* table = nullptr;
  EllipseDabs dabs = {};
  int ok = EllipseFalloffTable(&table) && EllipseDabsCreate(&dabs, ctx, image, color);
  if (ok) {
    const EllipseAxes e = EllipseAxesOf(W, H);
    const POINT centre = {cx, cy};
    // The walk runs over the pixel centres of the plain ellipse; the curve whose coverage is
    // drawn runs along the plain ellipse's outer pixel edges, W / 2 and H / 2 from the centre
    // between the mirror images, so the shape keeps the plain one's size.
    const double ca = W / 2.0, cb = H / 2.0, dx = e.ox / 2.0, dy = e.oy / 2.0;
    // The boundary pixel and the pixels outwards from it along the minor axis that the curve
    // still covers; from the last row of region 1 the pixels right of its last column as well,
    // which neither region reaches.
    auto stampOutwards = [&](int64_t x0, int64_t y0, int region, int64_t from) {
      const CurveOffset c = OffsetAt(ca, cb, dx, dy, x0, y0, region);
      for (int64_t k = from; k <= kReach; ++k) {
        const double outside = (double(k) * kNeighbourStep - c.s) * c.cosine;
        const int coverage = FalloffCoverage(table, outside);
        if (coverage == 0) continue;
        int64_t x = x0, y = y0;
        Outwards(&x, &y, region, k);
        if (!ImgEllipseStampRow(ctx, dabs, x, y, centre, e.ox, e.oy, coverage)) return 0;
      }
      return 1;
    };
    EllipseRows rows(image, centre, e.b, e.ox, e.oy);
    EllipseStep last = {};
    ok = rows.ok() && EllipseWalk(ctx, e.a, e.b, [&](const EllipseStep& s) {
      // Arriving on a row, every column left of the boundary pixel lies inside.
      if (s.newRow && s.x > 0) rows.Add(s.x - 1, s.y);
      if (s.region == 2 && last.region == 1 && !stampOutwards(last.x, last.y, 2, 1)) return 0;
      last = s;
      return stampOutwards(s.x, s.y, s.region, 0);
    });
    // The stamps hold their last tiles: let them go before the interior is painted.
    EllipseDabsFree(&dabs);
    ok = ok && rows.Paint(ctx, image, *color);
  }
  EllipseDabsFree(&dabs);
  MemFree(table);
  return ok;
}

int ImgEllipseRingAA(DrawContext* ctx, ImageHeader* image, int32_t W, int32_t H,
                     const ColorRec* color, int32_t cx, int32_t cy) {
  if (!ctx || !image || !image->tileRows || !color) return 0;
  if (!ShapePaintable(image, color, uint32_t(CtxGetMergeMode(ctx)))) return 1;
  uint8_t* table = nullptr;
  EllipseDabs dabs = {};
  int ok = ImgDiscTableCopy(&table, 1) && EllipseDabsCreate(&dabs, ctx, image, color);
  if (ok) {
    const EllipseAxes e = EllipseAxesOf(W, H);
    const POINT centre = {cx, cy};
    const int bytes = DiscTableBytes(1);
    // The curve through the plain outline's pixel centres; the boundary pixel and the pixels
    // beside it across the curve read the disc table at their distance from it.
    ok = EllipseWalk(ctx, e.a, e.b, [&](const EllipseStep& s) {
      const CurveOffset c = OffsetAt(e.a, e.b, 0, 0, s.x, s.y, s.region);
      for (int64_t k = -1; k <= 1; ++k) {
        const double distance = std::fabs((double(k) - c.s) * c.cosine);
        const int coverage = DiscAt(table, bytes, int64_t(distance * DISC_LINE_SCALE));
        int64_t x = s.x, y = s.y;
        Outwards(&x, &y, s.region, k);
        if (coverage == 0 || x < 0 || y < 0) continue;
        if (!ImgEllipseStampRow(ctx, dabs, x, y, centre, e.ox, e.oy, coverage)) return 0;
      }
      return 1;
    });
  }
  EllipseDabsFree(&dabs);
  MemFree(table);
  return ok;
}
