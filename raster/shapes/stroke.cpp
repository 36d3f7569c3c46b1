/*
 * Builds a wide stroke from filled quadrilaterals, plus circles for round joins. ImgStrokePolygon
 * maps and bounds the points, swaps its own fill into the context, has ImgStrokeWide fill the
 * pieces and then puts the context's state back. ImgStrokeWide takes miter corners from
 * MiterCorners and those of the other styles from plain offset segments. ImgStrokeBounds walks the
 * same miter corners, so the coverage image is sized from what gets filled.
 */
#include "raster/shapes/stroke.h"

#include <algorithm>
#include <cstring>

#include "foundation/memory/memory.h"
#include "raster/cache/image_fill.h"
#include "raster/draw_context.h"
#include "raster/fill.h"
#include "raster/image.h"
#include "raster/painting/paint_region.h"
#include "raster/shapes/disc.h"
#include "raster/shapes/ellipse.h"
#include "raster/shapes/lines.h"
#include "raster/shapes/polygon_fill.h"
#include "raster/shapes/stroke_geometry.h"
#include "raster/shapes/subpixel_view.h"
#include "raster/view_map.h"

namespace {

// Compares the whole style field, so no bit and two bits both fail: STROKE_BUTT with STROKE_BEVEL
// gives 6, which equals none of the four.
bool KnownStyle(int32_t flags) {
  const int32_t style = flags & STROKE_JOINS;
  return style == STROKE_BUTT || style == STROKE_BEVEL || style == STROKE_ROUND ||
         style == STROKE_MITER;
}

// Two points marked closed still make one segment; a closed triangle makes 3, the last running
// from point 2 back to point 0.
int32_t SegmentCount(int32_t n, int32_t flags) { return flags & STROKE_CLOSED && n > 2 ? n : n - 1; }

int FillQuad(DrawContext* ctx, ImageHeader* target, const POINT& a, const POINT& b,
             const POINT& c, const POINT& d) {
  const POINT quad[4] = {a, b, c, d};
  return ImgFillPolygon(ctx, target, quad, 4);
}

int FillCircle(DrawContext* ctx, ImageHeader* target, const POINT& at, int32_t diameter) {
  return CtxSetCurrentPoint(ctx, &at) && ImgFillEllipse(ctx, target, diameter, diameter);
}

// The corners the miter stroke's segments start and end from, walking the joints: Start gives
// the first segment's start corners, End those of segment i and the next one's start.
struct MiterCorners {
  const POINT* p;
  int32_t n;
  int32_t width;
  int32_t flags;

  // Segment n - 1 of a ring asks for points n and n + 1, which wrap to 0 and 1.
  const POINT& At(int32_t i) const { return p[i % n]; }

  void Start(POINT* outer, POINT* inner) const {
    StrokeQuad first, next;
    if (flags & STROKE_CLOSED && n > 2) {
      // The corners the first segment starts from come back in the end slots of `next`. End makes
      // this same join for segment n - 1, so a mitered ring closes on identical corners.
      if (ImgStrokeJoin(p[n - 1], p[0], p[1], &first, &next, width)) {
        *outer = next.corner[QUAD_END_OUTER];
        *inner = next.corner[QUAD_END_INNER];
        return;
      }
      StrokeEndCorners(outer, inner, p[n - 1], p[0], width);
      return;
    }
    ImgStrokeOffsetSegment(&first, p[0], p[1], width);
    *outer = first.corner[QUAD_START_OUTER];
    *inner = first.corner[QUAD_START_INNER];
  }

  // Segment i ends at `end`; the next one starts at `start`.
  void End(int32_t i, int32_t segments, POINT end[2], POINT start[2]) const {
    const POINT& a = At(i);
    const POINT& b = At(i + 1);
    StrokeQuad first, next;
    if (i + 1 < segments || (flags & STROKE_CLOSED && n > 2)) {
      const POINT& c = At(i + 2);
      if (ImgStrokeJoin(a, b, c, &first, &next, width)) {
        end[0] = first.corner[QUAD_END_OUTER];
        end[1] = first.corner[QUAD_END_INNER];
        start[0] = next.corner[QUAD_END_OUTER];
        start[1] = next.corner[QUAD_END_INNER];
        return;
      }
      StrokeEndCorners(&end[0], &end[1], a, b, width);
      // Straight back: the next segment's sides are this one's, exchanged.
      const int64_t dot = (int64_t{b.x} - a.x) * (int64_t{c.x} - b.x) +
                          (int64_t{b.y} - a.y) * (int64_t{c.y} - b.y);
      // Outer is relative to the direction of travel. With width 5, (0,0) to (10,0) ends at outer
      // (10,2) and inner (10,-2); going back to (3,0) gives dot = -70, and the next segment's
      // outer side is the one at y = -2.
      start[0] = dot < 0 ? end[1] : end[0];
      start[1] = dot < 0 ? end[0] : end[1];
      return;
    }
    StrokeEndCorners(&end[0], &end[1], a, b, width);
    start[0] = end[0];
    start[1] = end[1];
  }
};

// The extra diameter of round joins: a pixel of coverage edge when antialiased.
int32_t RoundExtra(const DrawContext* ctx) {
  switch (ctx->qualityMode) {
    case QUALITY_ANTIALIAS: return 1;
    case QUALITY_COVERAGE: return CtxLenToDeviceX(ctx, 1);
    default: return 0;
  }
}

}  // namespace

int ImgStrokeWide(DrawContext* ctx, ImageHeader* target, const POINT* points, int32_t n,
                  int32_t width, int32_t flags) {
  if (!ctx || !target || !points || n < 2 || !KnownStyle(flags)) return 0;
  const int32_t style = flags & STROKE_JOINS;
  const int32_t segments = SegmentCount(n, flags);
  const bool closed = flags & STROKE_CLOSED && n > 2;
  const int32_t diameter = width + RoundExtra(ctx);
  const auto at = [&](int32_t i) -> const POINT& { return points[i % n]; };
  if (style == STROKE_MITER) {
    if (n == 2) {
      StrokeQuad q;
      ImgStrokeOffsetSegment(&q, points[0], points[1], width);
      return ImgFillPolygon(ctx, target, q.corner, 4);
    }
    const MiterCorners corners = {points, n, width, flags};
    POINT start[2], end[2], following[2];
    corners.Start(&start[0], &start[1]);
    for (int32_t i = 0; i < segments; ++i) {
      corners.End(i, segments, end, following);
      // Outer start, outer end, inner end, inner start runs round the outline; exchanging the last
      // two would make the sides cross.
      if (!FillQuad(ctx, target, start[0], end[0], end[1], start[1])) return 0;
      start[0] = following[0];
      start[1] = following[1];
    }
    return 1;
  }
  StrokeQuad previous = {};
  // Gives the bevel at point 0 a segment to join from. An open line skips that wedge at i = 0,
  // where `previous` is still all zero.
  if (style == STROKE_BEVEL && closed) {
    ImgStrokeOffsetSegment(&previous, points[n - 1], points[0], width);
  }
  // Caps the start; the circles in the loop sit at each segment's end and so cover the joints and
  // the far end.
  if (style == STROKE_ROUND && !FillCircle(ctx, target, points[0], diameter)) return 0;
  for (int32_t i = 0; i < segments; ++i) {
    StrokeQuad q;
    ImgStrokeOffsetSegment(&q, at(i), at(i + 1), width);
    const POINT* c = q.corner;
    if (!FillQuad(ctx, target, c[0], c[1], c[2], c[3])) return 0;
    if (style == STROKE_BEVEL && (i > 0 || closed)) {
      const POINT* p = previous.corner;
      if (!FillQuad(ctx, target, p[QUAD_END_OUTER], p[QUAD_END_INNER], c[QUAD_START_INNER],
                    c[QUAD_START_OUTER])) {
        return 0;
      }
    }
    if (style == STROKE_ROUND && !FillCircle(ctx, target, at(i + 1), diameter)) return 0;
    previous = q;
  }
  return 1;
}

int ImgStrokeBounds(RectL* out, const POINT* points, int32_t n, int32_t width, int32_t flags) {
  if (!out || !points || n < 2) return 0;
  const int32_t segments = SegmentCount(n, flags);
  const MiterCorners corners = {points, n, width, flags};
  POINT start[2], end[2], following[2];
  corners.Start(&start[0], &start[1]);
  RectBoundPoints(out, start, 2);
  const auto add = [out](const POINT* p, int count) {
    RectL more;
    RectBoundPoints(&more, p, count);
    RectUnion(out, out, &more);
  };
  for (int32_t i = 0; i < segments; ++i) {
    corners.End(i, segments, end, following);
    // Plain corners count too, since a miter can move a corner inwards and a two-point stroke is
    // filled from the plain ones alone.
    StrokeQuad plain;
    ImgStrokeOffsetSegment(&plain, points[i % n], points[(i + 1) % n], width);
    add(end, 2);
    add(following, 2);
    add(plain.corner, 4);
  }
  return 1;
}

int ImgStrokePolygon(DrawContext* ctx, ImageHeader* image, const POINT* points, int32_t n,
                     int32_t width, int32_t flags) {
  if (!points || !ctx || !image || !image->tileRows || n < 2 || width < 1 || !KnownStyle(flags)) {
    return 0;
  }
  if (width == 1) {
    if (!(flags & STROKE_CLOSED)) return ImgDrawPolyline(ctx, image, points, n);
    // The closing side comes from repeating point 0 at the end, so three points are drawn as four.
    auto* ring = static_cast<POINT*>(MemAlloc((size_t(n) + 1) * sizeof(POINT)));
    if (!ring) return 0;
    std::memcpy(ring, points, size_t(n) * sizeof(POINT));
    ring[n] = points[0];
    const int ok = ImgDrawPolyline(ctx, image, ring, n + 1);
    MemFree(ring);
    return ok;
  }
  const int32_t quality = ctx->qualityMode;
  ColorRec fore;
  CtxGetForeColor(&fore, ctx);
  // The pieces' fill: the fore colour straight into the image at 1/256 pixel, else set pixels
  // of the coverage image.
  const ColorRec set = quality == QUALITY_COVERAGE ? fore
                       : quality == QUALITY_ANTIALIAS ? ClrPlain(CLR_GRAY, 255, 0, 0, 0)
                                                      : ClrPlain(CLR_BW, 1, 0, 0, 0);
  auto* local = static_cast<POINT*>(MemAlloc(size_t(n) * sizeof(POINT)));
  FillRec* fill = ImgFillCreate(FILL_UNIFORM, 0, 1, &set, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                nullptr, nullptr, 1);
  if (!local || !fill) {
    MemFree(local);
    ImgFillFree(fill);
    return 0;
  }
  // Has to run while the caller's view is in place; the identity view set further down would leave
  // device points unmapped.
  CtxDevicePointsToImage(local, ctx, points, n);
  RectL bound;
  if ((flags & STROKE_JOINS) == STROKE_MITER) {
    ImgStrokeBounds(&bound, local, n, width, flags);
  } else {
    // Pieces of these styles reach about half the width from the points, so a full width on each
    // side holds them. Miter points can lie further out and are bounded one by one.
    RectBoundPoints(&bound, local, n);
    RectInflate(&bound, width, width);
  }
  RectL cut;
  // The context is still unchanged here, so a miss only has to free the two allocations.
  if (!RectIntersect(&cut, &bound, &image->clipRect)) {
    MemFree(local);
    ImgFillFree(fill);
    return 1;
  }
  const int32_t W = cut.x1 - cut.x0 + 1, H = cut.top - cut.bottom + 1;
  for (int32_t i = 0; i < n; ++i) {
    // Moves the cut's lowest corner to (0, 0) of the coverage image: with x0 = 10, x = 12 becomes
    // 2 and x = 4 becomes -6.
    local[i] = {LONG(int64_t{local[i].x} - cut.x0), LONG(int64_t{local[i].y} - cut.bottom)};
  }
  FillRec* callerFill = CtxSetFill(ctx, fill);
  const int mode = CtxSetMergeMode(ctx, 0);
  DrawContext view = {};
  CtxCopyView(&view, ctx);
  int ok;
  if (quality == QUALITY_COVERAGE) {
    // The device points go in unmapped here, so the width must be turned into device units to
    // match them.
    ok = ImgStrokeWide(ctx, image, points, n, CtxLenToDeviceX(ctx, width), flags);
  } else {
    const int opacity = CtxSetOpacity(ctx, 255);
    CtxSetIdentityView(ctx);
    const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
    ImageHeader* coverage =
        quality == QUALITY_ANTIALIAS
            ? ImgCreate(IMG_MASK8, W, H, 0, 0, IMG_STORE_TILES, nullptr, nullptr)
            : ImgCreate(IMG_BITS1, W, H, 0, 0, IMG_STORE_TILES, &clear, nullptr);
    ok = coverage && (quality != QUALITY_ANTIALIAS || ImgFillLevel(coverage, 0)) &&
         ImgStrokeWide(ctx, coverage, local, n, width, flags);
    // The caller's opacity and merge code return before the paint, so they act on the stroke as a
    // whole and not on each piece. This runs after a failed piece as well.
    CtxEndSubpixelView(ctx, &view);
    CtxSetOpacity(ctx, uint8_t(opacity));
    CtxSetMergeMode(ctx, mode);
    if (ok && quality == QUALITY_ANTIALIAS) {
      ok = ImgPaintColorMasked(ctx, image, cut.x0, cut.bottom, W, H, coverage, 0, 0, &fore);
    } else if (ok) {
      ok = ImgPaintBitMask(ctx, image, cut.x0, cut.bottom, W, H, coverage, 0, 0, &fore, 0);
    }
    ImgFree(coverage);
  }
  CtxEndSubpixelView(ctx, &view);
  CtxSetMergeMode(ctx, mode);
  // The caller's fill goes back first; freeing ours while it is still set would leave the context
  // holding a freed fill.
  CtxSetFill(ctx, callerFill);
  ImgFillFree(fill);
  MemFree(local);
  return ok;
}
