/*
 * Shortens open subpaths and places scaled, turned arrowhead shapes at their ends.
 * PsWritePathWithEnds swaps in a working copy of the points; PsWriteLineEnds walks its subpaths,
 * finds the outward direction at both ends and passes it to PsWriteArrowhead, which moves the end
 * or the tip and, if asked, writes the shape. The size comes from the pen's width across the line,
 * measured through the nib matrices. The ends have to move before the path is written, because the
 * path is written from the same points.
 */
#include "print/postscript/ps_arrow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "geometry/geo_types.h"
#include "geometry/matrix.h"
#include "render/output_device.h"
#include "platform/kernel/memory.h"
#include "print/postscript/ps_output.h"
#include "print/postscript/ps_path_parts.h"
#include "print/postscript/ps_path.h"
#include "print/postscript/ps_state.h"
#include "print/postscript/ps_texts.h"
#include "print/print_job.h"
#include "render/style_rec.h"

namespace {

// 254000 units make 72 points, so the smallest arrowhead scale, 3556, is about 1.008 points and
// the largest, 127000, is 36.
constexpr double kToPoints = 72.0 / 254000.0;
constexpr double kShapeUnits = 1000.0;  // shape coordinates per unit of the scale
// Replaces a zero direction, so that the arrowhead points along +x and the divisions by the length
// stay defined.
constexpr double kDegenerateDx = 254000.0;

int32_t ClampCoord(double v) {
  // Clamping comes before the conversion, as a double outside the int32_t range has no defined
  // conversion.
  return int32_t(std::clamp(std::round(v), double(MTX_COORD_MIN), double(MTX_COORD_MAX)));
}

// Applies the matrix without its translation, since directions and widths have no position. Both
// results are computed before either is stored, because v is also the input.
void ApplyLinear(const Matrix2D& m, double v[2]) {
  const double x = m.m0 * v[0] + m.m1 * v[1], y = m.m3 * v[0] + m.m4 * v[1];
  v[0] = x;
  v[1] = y;
}

// An arrowhead block whose counts and offset fit its size, read into plain arrays.
struct ArrowShape {
  int32_t length = 0;
  std::vector<uint8_t> types;
  std::vector<GeoPoint> points;
};

bool ReadArrow(const void* head, ArrowShape* out) {
  const HGLOBAL block = HGLOBAL(reinterpret_cast<uintptr_t>(head));
  if (!block) return false;
  const SIZE_T size = GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return false;
  bool ok = false;
  PsArrowHeader h;
  if (size >= sizeof h) {
    std::memcpy(&h, bytes, sizeof h);
    const size_t typesEnd = sizeof h + h.count;
    const size_t pointsEnd = size_t(h.pointsOffset) + size_t(h.count) * sizeof(GeoPoint);
    // The types must end before the points begin, and both must fit the block. With 5 nodes the
    // types end at byte 13; points at offset 16 then take 40 bytes, so the block needs at least
    // 56.
    ok = h.count > 0 && typesEnd <= size && h.pointsOffset >= typesEnd && pointsEnd <= size;
    if (ok) {
      out->length = h.length;
      out->types.assign(bytes + sizeof h, bytes + typesEnd);
      out->points.resize(h.count);
      std::memcpy(out->points.data(), bytes + h.pointsOffset, size_t(h.count) * sizeof(GeoPoint));
    }
  }
  // The data has been copied by now, so the shape stays usable after the unlock, and a block that
  // fails the checks is unlocked too.
  GlobalUnlock(block);
  return ok;
}

void WriteArrowSetup(PrintJob* job, const PenDesc* pen) {
  PsGroupOpen(job);
  PsPrintf(job, "%s", PS_ARROW_BEGIN);
  PsWriteColor(job, &pen->color, 1, 0);
  PsWriteColor(job, &pen->color, 1, 1);
  // Pens carry no screen of their own: the printer's, with a clear flag.
  const PsScreenSpec screen{PS_SCREEN_PRINTER, 0, 0, 0};
  PsPrintf(job, PS_FMT_FLAG, 0);
  PsWriteScreen(job, &screen, 'g');
  PsPrintf(job, PS_FMT_FLAG, 0);
  PsWriteScreen(job, &screen, 'G');
  PsPrintf(job, "%s", PS_ARROW_SCREENS);
  PsPrintf(job, PS_FMT_ARROW_FLAGS, 0, 0);
  PsGroupClose(job);
}

// The arrowhead's nodes through `m`, with the figure texts and one paint.
void WriteArrowNodes(PrintJob* job, ArrowShape* arrow, const Matrix2D& m) {
  const int count = int(arrow->points.size());
  MtxTransformPointsEx(arrow->points.data(), &m, count, true);
  PsGroupOpen(job);
  int written = 0;
  bool closed = false, anyClosed = false;
  PsCurveControls controls;
  for (int i = 0; i < count; ++i) {
    if (PsInProc(job) && i > 0 && i % PS_POINTS_PER_BREAK == 0) PsPrintf(job, "%s", PS_POINT_BREAK);
    const uint8_t type = arrow->types[i];
    const GeoPoint& p = arrow->points[i];
    // Control points are held back, because both are written in front of the end point of their
    // curve.
    if (i > 0 && PsNodeRole(type) == NODE_CONTROL) {
      controls.Add(p);
      continue;
    }
    // A curve end without its controls is written as a straight line to its point.
    const bool curve = PsNodeRole(type) == NODE_CURVE_END && controls.TakeCurve();
    controls.Drop();
    // The first node starts a figure whatever its kind, so that a damaged shape has a point.
    if (i == 0 || PsNodeRole(type) == NODE_MOVE) {
      if (closed)
        PsPrintf(job, "%s", PS_CLOSE_PATH);
      else if (written >= 2)
        PsPrintf(job, "%s", PS_ARROW_OPEN_FIGURE);
      closed = false;
      PsWritePoint(job, POINT{p.x, p.y}, 1.0);
      PsPrintf(job, "%s", PS_MOVE);
    } else {
      if (curve) {
        PsWritePoint(job, POINT{controls.points[0].x, controls.points[0].y}, 1.0);
        PsWritePoint(job, POINT{controls.points[1].x, controls.points[1].y}, 1.0);
      }
      PsWritePoint(job, POINT{p.x, p.y}, 1.0);
      const bool lower = (type & PS_NODE_LOWER_CASE) != 0;
      if (curve)
        PsPrintf(job, "%c\n", lower ? 'c' : 'C');
      else
        PsPrintf(job, "%c\n", lower ? 'l' : 'L');
    }
    ++written;
    if (type & NODE_CLOSED) closed = anyClosed = true;
  }
  // One paint covers all the figures: a single closed node selects the closed paint for the whole
  // shape, and fewer than two written nodes get none.
  if (written >= 2) PsPrintf(job, "%s", anyClosed ? PS_ARROW_PAINT_CLOSED : PS_ARROW_PAINT_OPEN);
  PsGroupClose(job);
}

}  // namespace

void PsPenNibMatrices(const PenDesc* pen, Matrix2D* backward, Matrix2D* forward) {
  MtxIdentity(backward);
  MtxIdentity(forward);
  // Leaves both matrices as identities, which also keeps the division by the stretch below from
  // meeting zero.
  if (pen->stretch == 0) return;
  Matrix2D own;
  MtxIdentity(&own);
  if (pen->flags & PEN_SCALED) {
    own = pen->matrix;
    // Only the linear part matters to widths and directions, so the pen's translation is dropped.
    own.m2 = own.m5 = 0;
  }
  // Forward: the unit nib to the pen's (stretched width across, width along), turned, then the
  // pen's own transformation.
  MtxSetLinear(forward, double(pen->width) * pen->stretch / 100.0, 0, 0, pen->width);
  MtxRotate(forward, pen->angle);
  MtxConcat(forward, &own);
  // Backward: undo the pen's transformation, the nib's angle and stretch (the width is kept).
  *backward = own;
  if (!MtxInvert(backward)) MtxIdentity(backward);
  MtxRotate(backward, -pen->angle);
  Matrix2D unstretch;
  MtxIdentity(&unstretch);
  MtxSetLinear(&unstretch, 100.0 / pen->stretch, 0, 0, 1);
  MtxConcat(backward, &unstretch);
}

// Turns (x, y) into (-y, x) and divides by its length: (3, 4) becomes (-0.8, 0.6). A zero vector
// stays zero instead of being divided by zero.
void PsArrowPerpendicular(double vector[2]) {
  const double length = std::hypot(vector[0], vector[1]);
  const double x = -vector[1], y = vector[0];
  if (length == 0 || length == 1.0) {
    vector[0] = x;
    vector[1] = y;
    return;
  }
  vector[0] = x / length;
  vector[1] = y / length;
}

int PathFirstDistinctPoint(const GeoPoint* points, const uint8_t*, int start, int count) {
  const GeoPoint& s = points[start];
  for (int i = start + 1; i < start + count; ++i)
    if (points[i].x != s.x || points[i].y != s.y) return i;
  // When all nodes coincide the start itself is the answer; the caller's difference is then zero
  // and PsWriteArrowhead falls back to +x.
  return start;
}

int PathLastDistinctPoint(const GeoPoint* points, const uint8_t*, int start, int count) {
  const int last = start + count - 1;
  const GeoPoint& e = points[last];
  for (int i = last - 1; i > start; --i)
    if (points[i].x != e.x || points[i].y != e.y) return i;
  return start;
}

int32_t PsWriteArrowhead(PrintJob* job, PsShape* shape, int endPoint, const void* head,
                         int notLine, double dx, double dy, int endKind, int draw) {
  ArrowShape arrow;
  // A shape that cannot be read leaves the line's end where it was and writes nothing.
  if (!ReadArrow(head, &arrow)) return 0;
  const PenDesc* pen = shape->pen;
  Matrix2D backward, forward;
  PsPenNibMatrices(pen, &backward, &forward);
  if (dx == 0 && dy == 0) dx = kDegenerateDx;
  if (draw) WriteArrowSetup(job, pen);

  // The pen's width across the line.
  const double length = std::hypot(dx, dy);
  double across[2] = {dx, dy};
  // The direction is taken back to the unit nib, turned a quarter there and brought forward again,
  // which gives the nib's extent even when the pen is stretched or skewed.
  ApplyLinear(backward, across);
  PsArrowPerpendicular(across);
  ApplyLinear(forward, across);
  // The cross product with the unit direction keeps just the part of the vector that lies across
  // the line. For a plain pen 10000 wide at stretch 100 and a horizontal line, across is (0,
  // 10000) and the width is 10000.
  const double width = (dx * across[1] - dy * across[0]) / length;
  // A pen matrix that maps to nothing finite gives the largest arrowhead.
  const int32_t scale =
      length == 0 || !std::isfinite(width)
          ? PS_ARROW_MAX_SCALE
          : int32_t(std::clamp(std::fabs(std::round(width)), double(PS_ARROW_MIN_SCALE),
                               double(PS_ARROW_MAX_SCALE)));
  const double onPage = arrow.length * double(scale) / kShapeUnits;

  // The tip: at the end when the line is long enough (its end pulled back), else beyond it.
  GeoPoint& end = shape->points[endPoint];
  const double ux = dx / length, uy = dy / length;
  GeoPoint tip = end;
  // With scale 10000 and a shape length of 3000, the arrowhead is 30000 long. On a horizontal line
  // from 0 to 50000, the end moves to 20000 and the tip stays at 50000; on one from 0 to 20000,
  // the end stays and the tip goes to 50000. Curved ends take the second way whatever their
  // length.
  if (!notLine && length >= onPage) {
    end = GeoPoint{ClampCoord(end.x - ux * onPage), ClampCoord(end.y - uy * onPage)};
  } else {
    tip = GeoPoint{ClampCoord(end.x + ux * onPage), ClampCoord(end.y + uy * onPage)};
  }
  // The end has moved by now, so a call without drawing still shortens the line.
  if (!draw) return scale;

  const double s = scale / kShapeUnits;
  Matrix2D m;
  MtxIdentity(&m);
  // The negative factor mirrors the start's arrowhead about its own axis.
  MtxSetLinear(&m, s, 0, 0, endKind == PS_ARROW_START ? -s : s);
  // The angle is passed in millionths of a degree, 90 degrees being 90000000. Turning comes before
  // the translation so that the shape turns about its tip at the origin.
  MtxRotate(&m, int32_t(std::round(std::atan2(dy, dx) * 180.0 / M_PI * 1e6)));
  MtxTranslateD(&m, tip.x, tip.y);
  PsPrintf(job, PS_FMT_ARROW_SCALE, scale * kToPoints, scale * kToPoints);
  WriteArrowNodes(job, &arrow, m);
  PsGroupOpen(job);
  PsPrintf(job, "%s", PS_ARROW_FINISH);
  PsGroupClose(job);
  return scale;
}

void PsWriteLineEnds(PrintJob* job, PsShape* shape, int draw) {
  const PenDesc* pen = shape->pen;
  const GeoPoint* p = shape->points;
  const uint8_t* t = shape->types;
  int start = 0;
  while (start < shape->count) {
    int end = start + 1;
    // One closing flag on any node marks the whole subpath closed, and it then gets no arrowheads.
    bool closed = t[start] & NODE_CLOSED;
    while (end < shape->count && PsNodeRole(t[end]) != NODE_MOVE) closed |= (t[end++] & NODE_CLOSED) != 0;
    const int count = end - start, last = end - 1;
    if (count >= 2 && !closed) {
      const int first = PathFirstDistinctPoint(p, t, start, count);
      const int before = PathLastDistinctPoint(p, t, start, count);
      // Both directions are taken before either end moves.
      const double sx = double(p[start].x) - p[first].x, sy = double(p[start].y) - p[first].y;
      const double ex = double(p[last].x) - p[before].x, ey = double(p[last].y) - p[before].y;
      // The start's segment kind is held by the node after it, the end's by the last node itself.
      if (pen->startArrow)
        PsWriteArrowhead(job, shape, start, pen->startArrow, PsNodeRole(t[start + 1]) != NODE_LINE, sx,
                         sy, PS_ARROW_START, draw);
      if (pen->endArrow)
        PsWriteArrowhead(job, shape, last, pen->endArrow, PsNodeRole(t[last]) != NODE_LINE, ex, ey,
                         PS_ARROW_END, draw);
    }
    start = end;
  }
}

int PsWritePathWithEnds(PrintJob* job, PsShape* shape) {
  const PenDesc* pen = shape->pen;
  if (!PenHasOutline(pen) || (!pen->startArrow && !pen->endArrow) || shape->count <= 0)
    return PsWritePath(job, shape);
  const bool behind = (pen->flags & PEN_BEHIND) != 0;
  GeoPoint* own = shape->points;
  std::vector<GeoPoint> work(own, own + shape->count);
  shape->points = work.data();
  // The ends are pulled back in either case, but the arrowheads are written now only if they
  // belong behind the line.
  PsWriteLineEnds(job, shape, behind);
  const int closed = PsWritePath(job, shape);
  if (!behind) {
    // Starts again from the caller's points, as a second pass over the shortened ones would pull
    // the ends back twice.
    std::copy(own, own + shape->count, work.begin());
    PsWriteLineEnds(job, shape, 1);
  }
  // The shape must get its own points back before the working copy is destroyed on return.
  shape->points = own;
  return closed;
}
