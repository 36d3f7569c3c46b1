/*
 * Implements the line, shape, fill and pixel calls on a device context. A call looks up its
 * context, takes the surface through a SurfaceUse, and maps logical coordinates to surface pixels
 * before any geometry is done. Lines and curves then go through StrokePath, while box shapes are
 * built as pixel regions in DrawBoxShape, so that interior and border do not overlap. The dash
 * position lives in the context's styleCounter: Polyline, PolyPolygon and PolyBezier restart it,
 * whereas LineTo lets it run on. SetPixel and GetPixel bypass the painters and test the clip
 * region themselves.
 */
#include "platform/gdi/draw.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rop.h"

namespace {

// Dash lengths (on, off, ...) of the styled one-pixel pens.
struct Dashes {
  // Number of lengths in use. It is even for the dashed styles, so a period ends with a gap and
  // the next one starts with a dash.
  int count;
  int lengths[6];
};
// Indexed directly by the PS_ style value, so the order of the rows must follow those constants.
const Dashes kDashes[] = {
    {0, {}},                  // PS_SOLID
    {2, {18, 6}},             // PS_DASH
    {2, {3, 3}},              // PS_DOT
    {4, {9, 6, 3, 6}},        // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}},  // PS_DASHDOTDOT
};

// Tells whether the pixel at this dash position is ink. The counter is reduced to one period and
// the lengths are subtracted in turn; an even index is a dash, an odd one a gap. For PS_DASHDOT
// the period is 24, so counter 40 gives k = 16, then 7, then 1, which lies inside the third length
// (3): ink.
bool DashOn(int style, int counter) {
  if (style < PS_DASH || style > PS_DASHDOTDOT) return true;
  const Dashes& d = kDashes[style];
  int period = 0;
  for (int i = 0; i < d.count; ++i) period += d.lengths[i];
  int k = counter % period;
  for (int i = 0; i < d.count; ++i) {
    if (k < d.lengths[i]) return (i & 1) == 0;
    k -= d.lengths[i];
  }
  return true;
}

// The selected pen realised for one drawing call.
struct PenUse {
  // Stays true for a missing or PS_NULL pen; the other fields then keep their defaults and must
  // not be used for drawing.
  bool null = true;
  int style = PS_SOLID;
  int width = 1;  // device pixels
  DevPaint ink;
  DevPaint gap;  // opaque background of styled pens
  uint8_t rop3 = 0xF0;
};

PenUse RealizePen(DeviceContext* d) {
  PenUse p;
  const PenObject* pen = DcPen(d);
  if (pen == nullptr || pen->pen.lopnStyle == PS_NULL) return p;
  p.null = false;
  // A width of 0, or one that scales down to 0, still gives a one-pixel pen.
  p.width = std::max(1, std::abs(DcScaleX(d, pen->pen.lopnWidth.x)));
  // Only one-pixel pens keep a dash style: a PS_DOT pen three pixels wide becomes PS_SOLID.
  // PS_INSIDEFRAME survives at every width.
  p.style = p.width > 1 && pen->pen.lopnStyle != PS_INSIDEFRAME ? PS_SOLID
                                                                 : static_cast<int>(pen->pen.lopnStyle);
  p.rop3 = Rop2ToRop3(d->st.rop2);
  DcSolidPaint(DcColorValue(d, pen->pen.lopnColor), &p.ink);
  // The gap paint is realised only for styled pens in opaque mode; otherwise it stays
  // default-constructed.
  if (d->st.bkMode == OPAQUE && p.style >= PS_DASH && p.style <= PS_DASHDOTDOT)
    DcSolidPaint(DcColorValue(d, d->st.bkColor), &p.gap);
  return p;
}

DevPaint RealizeFill(DeviceContext* d) {
  DevPaint paint;
  DcRealizeBrush(d, d->st.brush, &paint);
  return paint;
}

// A one-pixel line on the surface, end point left out, dashes counted on.
void StrokeThin(DeviceContext* d, const PenUse& pen, POINT a, POINT b) {
  // PS_INSIDEFRAME lies above the dash range and so counts as solid here.
  const bool solid = pen.style < PS_DASH || pen.style > PS_DASHDOTDOT;
  if (solid && (a.y == b.y || a.x == b.x)) {
    // A solid line along a row or a column touches each pixel once: painted as spans, with the
    // same pixels and dash counter as the walk.
    if (a.y == b.y) {
      const int n = std::abs(b.x - a.x);
      // The span is half open and must leave out b whichever way the line runs. From x = 10 to x =
      // 4 the walk covers 10 down to 5, hence the span [5, 11); when both points are equal the
      // span is empty.
      PaintSpan(d, pen.ink, pen.rop3, a.y, b.x > a.x ? a.x : b.x + 1, b.x > a.x ? b.x : a.x + 1);
      // A solid line advances the counter too, by the number of pixels it covers.
      d->styleCounter += n;
    } else {
      const int n = std::abs(b.y - a.y);
      PaintColumn(d, pen.ink, pen.rop3, a.x, b.y > a.y ? a.y : b.y + 1, b.y > a.y ? b.y : a.y + 1);
      d->styleCounter += n;
    }
    return;
  }
  SpanPainter ink(d, pen.ink, pen.rop3), gap(d, pen.gap, pen.rop3);
  LineVisit(a, b, [&](int x, int y) {
    // The counter moves on for gap pixels as well as ink pixels. Since each segment leaves out its
    // end point, connected segments continue the pattern without counting a joint twice.
    if (DashOn(pen.style, d->styleCounter++)) {
      ink(y, x, x + 1);
    } else {
      gap(y, x, x + 1);
    }
  });
}

// Strokes connected surface points; `closed` adds the line back to the first point.
void StrokePath(DeviceContext* d, const PenUse& pen, const std::vector<POINT>& points,
                bool closed) {
  // The empty test also protects the n - 1 below, which is unsigned and would wrap round.
  if (pen.null || points.empty()) return;
  const size_t n = points.size();
  const size_t segments = closed ? n : n - 1;
  if (pen.width == 1) {
    // The modulo only matters for a closed path, where the last segment runs back to point 0.
    for (size_t i = 0; i < segments; ++i) StrokeThin(d, pen, points[i], points[(i + 1) % n]);
    return;
  }
  // All wide segments are gathered into one region before painting. Painted one by one, their
  // overlaps at the joints would be hit twice, which shows with raster operations such as XOR.
  RgnBuilder builder;
  for (size_t i = 0; i < segments; ++i)
    ShapeWideLine(&builder, points[i], points[(i + 1) % n], pen.width);
  // An open path of a single point has no segments, but a wide pen still leaves its dot there.
  if (segments == 0) ShapeWideLine(&builder, points[0], points[0], pen.width);
  PixelRegion region;
  builder.Finish(&region);
  PaintRegion(d, pen.ink, pen.rop3, region);
}

// The count must not be negative, as it sizes the vector; callers check their counts first.
std::vector<POINT> ToSurface(const DeviceContext* d, const POINT* points, int count) {
  std::vector<POINT> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) out[i] = DcToSurface(d, points[i].x, points[i].y);
  return out;
}

// The shape kinds drawn from a box.
enum BoxShape { BOX_RECT, BOX_ROUND, BOX_ELLIPSE, BOX_CHORD, BOX_PIE, BOX_ARC };

// Builds the full outline shape of the box. Chord, pie and arc start from the whole ellipse and
// are cut down later in DrawBoxShape; ew and eh matter only for BOX_ROUND.
void MakeBoxShape(BoxShape kind, const RECT& box, int ew, int eh, PixelRegion* out) {
  RgnBuilder builder;
  if (kind == BOX_RECT) {
    RgnSetRect(out, box);
    return;
  }
  if (kind == BOX_ROUND) {
    ShapeRoundRect(&builder, box, ew, eh);
  } else {
    ShapeEllipse(&builder, box);
  }
  builder.Finish(out);
}

// Shrinks a rectangle on all sides, collapsing it to an empty one at the middle instead of letting
// the edges cross. With left 0, right 5 and by 3, the edges would be 3 and 2, so both become 2.
RECT Inset(const RECT& r, int by) {
  RECT s = {r.left + by, r.top + by, r.right - by, r.bottom - by};
  if (s.left > s.right) s.left = s.right = (r.left + r.right) / 2;
  if (s.top > s.bottom) s.top = s.bottom = (r.top + r.bottom) / 2;
  return s;
}

// Draws a box shape: the interior with the brush, the border with the pen, each pixel once.
BOOL DrawBoxShape(HDC dc, BoxShape kind, int left, int top, int right, int bottom, int ew,
                  int eh, POINT start = {0, 0}, POINT end = {0, 0}) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  SurfaceUse use(d, true);
  const PenUse pen = RealizePen(d);
  const DevPaint fill = kind == BOX_ARC ? DevPaint() : RealizeFill(d);
  RECT box = DcRectToSurface(d, {left, top, right, bottom});
  ew = std::abs(DcScaleX(d, ew));
  eh = std::abs(DcScaleY(d, eh));
  if (pen.null) {
    // Without a pen the shape is one pixel smaller on the right and at the bottom.
    --box.right;
    --box.bottom;
  } else if (pen.width > 1 && DcPen(d)->pen.lopnStyle != PS_INSIDEFRAME) {
    // A wide pen is centred on the edge pixels, so the box grows by width - 1 in each direction.
    // With width 4, edges 10 and 20 become 9 and 22: the left band covers 9 to 12 around pixel 10,
    // the right band 18 to 21 around pixel 19. PS_INSIDEFRAME pens skip this and stay within the
    // box.
    box = {box.left - (pen.width - 1) / 2, box.top - (pen.width - 1) / 2,
           box.right + pen.width / 2, box.bottom + pen.width / 2};
  }
  // An empty box draws nothing but still counts as success.
  if (box.right <= box.left || box.bottom <= box.top) return TRUE;
  const POINT s = DcToSurface(d, start.x, start.y), e = DcToSurface(d, end.x, end.y);
  const bool clockwise = d->st.arcDirection == AD_CLOCKWISE;

  PixelRegion shape, border;
  MakeBoxShape(kind, box, ew, eh, &shape);
  if (!pen.null) {
    if (pen.width == 1) {
      ShapeBorder(shape, 1, 1, &border);
    } else {
      PixelRegion inner;
      // The border is the shape minus the same shape inset by the pen width. The corner ellipse
      // loses the width on both sides, so ew = 20 with a pen of 3 gives 14; a pen too wide for the
      // box leaves inner empty and the border fills the shape.
      MakeBoxShape(kind, Inset(box, pen.width), std::max(0, ew - 2 * pen.width),
                   std::max(0, eh - 2 * pen.width), &inner);
      RgnCombine(&border, shape, inner, RGN_DIFF);
    }
  }
  if (kind == BOX_CHORD || kind == BOX_PIE || kind == BOX_ARC) {
    // Keep the part of the ellipse and its border between the two radials, and close it
    // with the chord or the two radial lines.
    const ArcKind part = kind == BOX_CHORD ? ARC_CHORD : ARC_SECTOR;
    PixelRegion partShape, partBorder;
    ShapeArcPart(shape, box, s, e, clockwise, part, &partShape);
    // The border is cut by the sector even for a chord, because only the curved part is wanted
    // here; the straight edges are added below.
    ShapeArcPart(border, box, s, e, clockwise, ARC_SECTOR, &partBorder);
    shape = std::move(partShape);
    border = std::move(partBorder);
    if (!pen.null && kind != BOX_ARC) {
      const POINT ps = EllipsePoint(box, s), pe = EllipsePoint(box, e);
      RgnBuilder lines;
      auto add = [&](POINT a, POINT b) {
        LineVisit(a, b, [&](int x, int y) { lines.AddSpan(y, x, x + 1); });
        // LineVisit leaves out the end point, so it is added by hand to close the outline.
        lines.AddSpan(b.y, b.x, b.x + 1);
      };
      if (kind == BOX_CHORD) {
        add(ps, pe);
      } else {
        const POINT c = EllipseCentre(box);
        add(c, ps);
        add(c, pe);
      }
      PixelRegion linePixels;
      lines.Finish(&linePixels);
      // The closing lines must join the border before the interior is computed, or their pixels
      // would be painted by both brush and pen.
      RgnCombine(&border, border, linePixels, RGN_OR);
    }
  }
  if (kind != BOX_ARC && !fill.null) {
    PixelRegion interior;
    RgnCombine(&interior, shape, border, RGN_DIFF);
    PaintRegion(d, fill, Rop2ToRop3(d->st.rop2), interior);
  }
  if (pen.null) return TRUE;
  if (kind == BOX_RECT && pen.width == 1 && pen.style != PS_SOLID && pen.style != PS_INSIDEFRAME) {
    // A styled frame runs its dashes round the rectangle.
    d->styleCounter = 0;
    StrokePath(d, pen,
               {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                {box.left, box.bottom - 1}},
               true);
    return TRUE;
  }
  PaintRegion(d, pen.ink, pen.rop3, border);
  return TRUE;
}

}  // namespace

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return FALSE;
  SurfaceUse use(d, true);
  const PenUse pen = RealizePen(d);
  // The dash counter is not reset, so a chain of LineTo calls carries its pattern along.
  StrokePath(d, pen, {DcToSurface(d, d->st.position.x, d->st.position.y), DcToSurface(d, x, y)},
             false);
  // The position moves even when a null pen has drawn nothing, and is kept in logical coordinates.
  d->st.position = {x, y};
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || points == nullptr || count < 2) return FALSE;
  SurfaceUse use(d, true);
  d->styleCounter = 0;
  StrokePath(d, RealizePen(d), ToSurface(d, points, count), false);
  return TRUE;
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (points == nullptr || counts == nullptr) return FALSE;
  for (DWORD i = 0; i < polylines; ++i) {
    // Each polyline restarts its dashes. A bad count stops the loop with FALSE, but the polylines
    // before it stay drawn.
    if (!Polyline(dc, points, static_cast<int>(counts[i]))) return FALSE;
    points += counts[i];
  }
  return TRUE;
}

BOOL PolyPolygon(HDC dc, const POINT* points, const INT* counts, int polygons) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || points == nullptr || counts == nullptr || polygons < 1) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    // Every count is checked before anything is painted, so a bad one leaves the surface
    // untouched.
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  SurfaceUse use(d, true);
  const std::vector<POINT> surface = ToSurface(d, points, total);
  const DevPaint fill = RealizeFill(d);
  if (!fill.null) {
    // Only the rows of the surface can take pixels.
    SpanPainter painter(d, fill, Rop2ToRop3(d->st.rop2));
    // All polygons go into one call so that the fill mode sees them together; in alternate mode an
    // inner polygon can then cut a hole in an outer one.
    PolygonSpans(surface.data(), counts, polygons, d->st.polyFillMode == WINDING, 0,
                 d->surface->height, painter);
  }
  const PenUse pen = RealizePen(d);
  size_t at = 0;
  for (int i = 0; !pen.null && i < polygons; ++i) {
    d->styleCounter = 0;
    StrokePath(d, pen, std::vector<POINT>(surface.begin() + at, surface.begin() + at + counts[i]),
               true);
    at += counts[i];
  }
  return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  return PolyPolygon(dc, points, &count, 1);
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return FALSE;
  SurfaceUse use(d, true);
  const std::vector<POINT> surface = ToSurface(d, points, static_cast<int>(count));
  std::vector<POINT> path;
  // The last point of one curve is the first of the next, so 7 points give two curves, starting at
  // 0 and 3. All are gathered into one path, which lets the dashes run across the joints.
  for (DWORD i = 0; i + 3 < count; i += 3) FlattenBezier(&surface[i], &path);
  d->styleCounter = 0;
  StrokePath(d, RealizePen(d), path, false);
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return DrawBoxShape(dc, BOX_RECT, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
  return DrawBoxShape(dc, BOX_ROUND, left, top, right, bottom, width, height);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return DrawBoxShape(dc, BOX_ELLIPSE, left, top, right, bottom, 0, 0);
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawBoxShape(dc, BOX_ARC, left, top, right, bottom, 0, 0, {xs, ys}, {xe, ye});
}

BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawBoxShape(dc, BOX_CHORD, left, top, right, bottom, 0, 0, {xs, ys}, {xe, ye});
}

BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  return DrawBoxShape(dc, BOX_PIE, left, top, right, bottom, 0, 0, {xs, ys}, {xe, ye});
}

namespace {

BOOL FillSurfaceRect(DeviceContext* d, const RECT& r, const DevPaint& paint, uint8_t rop3) {
  for (int y = r.top; y < r.bottom; ++y) PaintSpan(d, paint, rop3, y, r.left, r.right);
  return TRUE;
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr || GdiGet<BrushObject>(brush, HK_BRUSH) == nullptr)
    return FALSE;
  SurfaceUse use(d, true);
  DevPaint paint;
  DcRealizeBrush(d, brush, &paint);
  // Copies the brush whatever binary raster operation the context has selected.
  return FillSurfaceRect(d, DcRectToSurface(d, *rect), paint, 0xF0);
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr || GdiGet<BrushObject>(brush, HK_BRUSH) == nullptr)
    return FALSE;
  SurfaceUse use(d, true);
  DevPaint paint;
  DcRealizeBrush(d, brush, &paint);
  const RECT r = DcRectToSurface(d, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  PixelRegion outer, inner, frame;
  RgnSetRect(&outer, r);
  // A rectangle at most two pixels wide or high has an empty inset, so the frame covers it
  // completely.
  RgnSetRect(&inner, Inset(r, 1));
  RgnCombine(&frame, outer, inner, RGN_DIFF);
  PaintRegion(d, paint, 0xF0, frame);
  return TRUE;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  SurfaceUse use(d, true);
  DevPaint paint;
  // The inverting operation uses only the destination, so the paint colour has no effect on the
  // result.
  DcSolidPaint(0, &paint);
  return FillSurfaceRect(d, DcRectToSurface(d, *rect), paint, 0x55);
}

namespace {

// The dotted focus frame of `rect`: every other pixel of its edge, painted with the brush (none:
// black) by `rop`.
BOOL PaintFocusDots(HDC dc, const RECT* rect, HBRUSH brush, uint8_t rop) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || rect == nullptr) return FALSE;
  if (brush && GdiGet<BrushObject>(brush, HK_BRUSH) == nullptr) return FALSE;
  SurfaceUse use(d, true);
  const RECT r = DcRectToSurface(d, *rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  DevPaint paint;
  if (brush)
    DcRealizeBrush(d, brush, &paint);
  else
    DcSolidPaint(0, &paint);
  RgnBuilder builder;
  auto dot = [&](int x, int y) {
    // The parity is taken from surface coordinates, not from the corner of the rectangle. With the
    // corner at (3, 2) the sum 5 is odd, and the first dot on the top row is at (4, 2). The same
    // rectangle therefore always hits the same pixels, which is what lets an inverted frame erase
    // itself.
    if (((x + y) & 1) == 0) builder.AddSpan(y, x, x + 1);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  // The corner rows are left out because the loop above has already covered them.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
  PixelRegion dots;
  builder.Finish(&dots);
  PaintRegion(d, paint, rop, dots);
  return TRUE;
}

}  // namespace

BOOL DrawFocusRect(HDC dc, const RECT* rect) { return PaintFocusDots(dc, rect, 0, 0x55); }

BOOL DrawFocusDots(HDC dc, const RECT* rect, HBRUSH brush) {
  // A null brush fails here rather than falling back to black as PaintFocusDots would.
  return brush && PaintFocusDots(dc, rect, brush, 0xF0);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return CLR_INVALID;
  SurfaceUse use(d, true);
  const POINT p = DcToSurface(d, x, y);
  // This test has to come before the direct access to the row below, which does no clipping of its
  // own.
  if (!RgnContains(DcClip(d), p.x, p.y)) return CLR_INVALID;
  const uint32_t value = DcColorValue(d, color);
  // The value is stored directly, without the raster operation.
  SurfaceRow(*d->surface, p.y)[p.x] = value;
  return DcValueColor(d, value);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
  return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr) return CLR_INVALID;
  // The pixel is only read, hence false where the drawing calls pass true.
  SurfaceUse use(d, false);
  const POINT p = DcToSurface(d, x, y);
  if (!RgnContains(DcClip(d), p.x, p.y)) return CLR_INVALID;
  return DcValueColor(d, SurfaceRow(*d->surface, p.y)[p.x]);
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
  DeviceContext* d = DcGet(dc);
  if (d == nullptr || type > FLOODFILLSURFACE) return FALSE;
  SurfaceUse use(d, true);
  const POINT start = DcToSurface(d, x, y);
  const PixelRegion& clip = DcClip(d);
  if (!RgnContains(clip, start.x, start.y)) return FALSE;
  const Surface& s = *d->surface;
  const uint32_t key = DcColorValue(d, color);
  // A pixel can be filled if it is inside the clip region and, by type, equals the key or differs
  // from it. Bits outside the surface's value mask are ignored in the comparison.
  auto fillable = [&](int px, int py) {
    if (!RgnContains(clip, px, py)) return false;
    const uint32_t v = SurfaceRow(s, py)[px] & SurfaceValueMask(s);
    return type == FLOODFILLSURFACE ? v == key : v != key;
  };
  if (!fillable(start.x, start.y)) return FALSE;
  // Scan-line fill: each popped seed grows into its run, whose neighbours rows seed more.
  std::vector<uint8_t> done(static_cast<size_t>(s.width) * s.height, 0);
  auto isDone = [&](int px, int py) -> uint8_t& {
    return done[static_cast<size_t>(py) * s.width + px];
  };
  auto unfilled = [&](int px, int py) { return !isDone(px, py) && fillable(px, py); };
  std::vector<POINT> stack = {start};
  RgnBuilder builder;
  while (!stack.empty()) {
    const POINT p = stack.back();
    stack.pop_back();
    // A pixel can be pushed several times, from different runs or neighbours, before it is popped,
    // so it is tested again here.
    if (!unfilled(p.x, p.y)) continue;
    int a = p.x, b = p.x;
    while (a > 0 && unfilled(a - 1, p.y)) --a;
    while (b + 1 < s.width && unfilled(b + 1, p.y)) ++b;
    // The whole run is marked before the neighbouring rows are searched, so those rows do not seed
    // it again.
    for (int i = a; i <= b; ++i) isDone(i, p.y) = 1;
    builder.AddSpan(p.y, a, b + 1);
    // Only pixels straight above and below the run are seeded, which keeps the fill 4-connected:
    // areas touching at a corner stay separate.
    for (int ny : {p.y - 1, p.y + 1}) {
      if (ny < 0 || ny >= s.height) continue;
      for (int i = a; i <= b; ++i)
        if (unfilled(i, ny)) stack.push_back({i, ny});
    }
  }
  PixelRegion area;
  builder.Finish(&area);
  // Painting waits until the search is over, since fillable reads the surface and would otherwise
  // see pixels already changed by the fill.
  PaintRegion(d, RealizeFill(d), 0xF0, area);
  return TRUE;
}

BOOL FloodFill(HDC dc, int x, int y, COLORREF color) {
  return ExtFloodFill(dc, x, y, color, FLOODFILLBORDER);
}
