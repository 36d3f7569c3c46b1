/*
 * Turns window points into handle numbers, and drags of a handle into rects, scale factors and
 * skew angles. Nothing is kept between calls: what a drag has reached lives in the points and rect
 * the caller passes, which are updated in place. RectHandlePoints fills eight points, while the
 * hit test may also read a ninth, so the caller sets points[8] before asking for a hit. Scaling
 * reads the Ctrl and Shift keys and the tools' snapping through the document hooks, so its result
 * depends on the keyboard at the moment of the call.
 */
#include "document/handle_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/doc_hooks.h"
#include "raster/pixel_grid.h"
#include "raster/view_map.h"

namespace {

constexpr int VK_SHIFT_KEY = 0x10;
constexpr int VK_CONTROL_KEY = 0x11;

// A window zone, left and top inclusive, right and bottom exclusive.
bool InZone(const POINT& p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

bool AroundPoint(const POINT& p, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  return InZone(p, x - dx, y - dy, x + dx, y + dy);
}

// Zero counts as negative, so a drag with no movement on an axis still has a direction and the
// products below keep their size.
int32_t Sign(int64_t v) { return v > 0 ? 1 : -1; }

// The ring's handle under the point: the corners of the box, the bars just outside its edges,
// then the rotation centre.
int RingHit(const DrawContext* ctx, const POINT* points, const POINT& p) {
  RectL box;
  // Only the eight handles are bounded; the centre may lie outside the box without stretching it.
  RectBoundPoints(&box, points, HANDLE_COUNT);
  // On whole image pixels: through the document and back to the device pixels it covers.
  RectL image;
  CtxDeviceRectToImage(&image, ctx, &box);
  RectNormalize(&image, &image);
  CtxImageRectToDeviceCover(&box, ctx, &image);
  // The device box can come back either way up, and the margins below need true outer sides.
  const int32_t left = std::min(box.x0, box.x1), right = std::max(box.x0, box.x1);
  const int32_t top = std::min(box.top, box.bottom), bottom = std::max(box.top, box.bottom);
  const int32_t xm = left + (right - left + 1) / 2, ym = top + (bottom - top + 1) / 2;
  constexpr int32_t kCorner = 8, kBarNear = 2, kBarFar = 12;
  // Corners come first, so on a small box they win over the bars. The bars leave a gap at the
  // edge: with top = 100 the upper bar takes y from 88 to 97.
  if (AroundPoint(p, left, top, kCorner, kCorner)) return 0;
  if (AroundPoint(p, right, top, kCorner, kCorner)) return 2;
  if (AroundPoint(p, right, bottom, kCorner, kCorner)) return 4;
  if (AroundPoint(p, left, bottom, kCorner, kCorner)) return 6;
  if (InZone(p, xm - kCorner, top - kBarFar, xm + kCorner, top - kBarNear)) return 1;
  if (InZone(p, right + kBarNear, ym - kCorner, right + kBarFar, ym + kCorner)) return 3;
  if (InZone(p, xm - kCorner, bottom + kBarNear, xm + kCorner, bottom + kBarFar)) return 5;
  if (InZone(p, left - kBarFar, ym - kCorner, left - kBarNear, ym + kCorner)) return 7;
  const POINT& c = points[HANDLE_CENTRE];
  if (AroundPoint(p, c.x, c.y, kCorner, kCorner)) return HANDLE_CENTRE;
  return -1;
}

bool KeyDown(int vk) { return DocHooksOf().keyDown(vk) != 0; }

}  // namespace

int RectHandlePoints(POINT* points, const RectL* rect) {
  const int32_t x0 = rect->x0, x1 = rect->x1, top = rect->top, bottom = rect->bottom;
  const int32_t xm = x0 + (x1 - x0 + 1) / 2, ym = top + (bottom - top + 1) / 2;
  const POINT at[HANDLE_COUNT] = {{x0, top},    {xm, top},    {x1, top},    {x1, ym},
                                  {x1, bottom}, {xm, bottom}, {x0, bottom}, {x0, ym}};
  std::copy(at, at + HANDLE_COUNT, points);
  return 1;
}

int HandleHitTest(const DrawContext* ctx, int mode, const POINT* points, const POINT* point,
                  int* handle) {
  int hit = -1;
  if (mode == HANDLE_MODE_RING) {
    hit = RingHit(ctx, points, *point);
  } else {
    constexpr int32_t kHalfWidth = 5, kHalfHeight = 3;
    // The first match ends the search, so the lower number wins where handles overlap. A handle at
    // (50, 50) takes x from 45 to 54 and y from 47 to 52.
    for (int i = 0; i <= HANDLE_CENTRE && hit < 0; ++i) {
      if (AroundPoint(*point, points[i].x, points[i].y, kHalfWidth, kHalfHeight)) hit = i;
    }
    if (mode == 0 && hit == HANDLE_CENTRE) hit = -1;
    if ((mode == 2 || mode == 3) && (hit == HANDLE_CENTRE || hit % 2 == 1)) hit = -1;
  }
  // On a miss *handle keeps the caller's value.
  if (hit < 0) return 0;
  *handle = hit;
  return 1;
}

int HandleCornerPoint(const RectL* rect, int handle, POINT* out) {
  switch (handle) {
    case 0:
      *out = {rect->x0, rect->top};
      return 1;
    case 2:
      *out = {rect->x1, rect->top};
      return 1;
    case 4:
      *out = {rect->x1, rect->bottom};
      return 1;
    case 6:
      *out = {rect->x0, rect->bottom};
      return 1;
    default:
      return 0;
  }
}

// The dot product over the lengths gives the size of the angle, the cross product its sign. From
// origin (0, 0), a = (1, 0) and b = (0, 1) give cosine 0 and cross 1, so 900.
int32_t VecAngleTenths(int32_t originX, int32_t originY, const POINT* a, const POINT* b) {
  const double ax = double(a->x) - originX, ay = double(a->y) - originY;
  const double bx = double(b->x) - originX, by = double(b->y) - originY;
  const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
  constexpr double kShortest = 1e-9;
  if (la < kShortest || lb < kShortest) return 0;
  // Rounding can push the quotient of parallel vectors just past 1, where acos gives no number.
  const double cosine = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
  double tenths = std::acos(cosine) * 1800.0 / M_PI;
  if (ax * by - ay * bx < 0) tenths = -tenths;
  // The cast cuts toward zero, so the half is added away from it: 12.5 gives 13 and -12.5 gives
  // -13.
  return int32_t(tenths > 0 ? tenths + 0.5 : tenths - 0.5);
}

int HandleDragScale(const DrawContext* ctx, RectL* rect, int handle, const POINT* current,
                    const POINT* anchor, const POINT* centre, int32_t width, int32_t height,
                    double* xFactor, double* yFactor) {
  const int64_t s = CtxLenToDeviceX(ctx, width), d = CtxLenToDeviceY(ctx, height);
  if (s == 0 || d == 0 || width == 0 || height == 0) return 0;
  // The signed extents from the anchor.
  int64_t f, e;
  if (handle % 2 == 0) {
    const int64_t dx = int64_t{current->x} - anchor->x, dy = int64_t{current->y} - anchor->y;
    const int32_t sx = Sign(dx), sy = Sign(dy);
    // The axis that asks for the smaller size decides. With s = 200, d = 100, dx = 100 and dy =
    // -30, the width asks for height 50, more than 30, so f = 60 and e = -30.
    if (std::llabs(dx * d / s) > std::llabs(dy)) {
      f = s * std::llabs(dy) / d * sx;
      e = std::llabs(f) * d / s * sy;
    } else {
      e = std::llabs(dx) * d / s * sy;
      f = std::llabs(e) * s / d * sx;
    }
  } else if (handle == 1 || handle == 5) {
    // The axis across the drag keeps its full size, so its factor starts at 1, which the Shift
    // formula below also leaves at 1.
    f = width;
    e = int64_t{current->y} - anchor->y;
  } else {
    f = int64_t{current->x} - anchor->x;
    e = height;
  }
  if (KeyDown(VK_CONTROL_KEY)) {
    // Division cuts to whole multiples, with one size as the least: for s = 100, 250 gives 200,
    // -250 gives -200 and 40 gives 100.
    f = std::llabs(f) > s ? f / s * s : s * Sign(f);
    e = std::llabs(e) > d ? e / d * d : d * Sign(e);
  }
  // The factors are taken before snapping; the snap below moves only the corner that goes into the
  // rect.
  double qx = double(f) / width, qy = double(e) / height;
  // The new corner on the window's grid of whole image pixels, as the tools snap points.
  const POINT far = {int32_t(anchor->x + f), int32_t(anchor->y + e)};
  POINT device;
  CtxImageToDevice(&device, ctx, &far);
  CtxSnapPoint(&device, ctx, 1);
  DocHooksOf().toolSnapPoint(&device, -1);
  POINT corner;
  CtxDeviceToImage(&corner, ctx, &device);
  if (f > 0) --corner.x;
  if (e < 0) ++corner.y;
  const bool edgeAcross = handle == 1 || handle == 5, edgeDown = handle == 3 || handle == 7;
  if (KeyDown(VK_SHIFT_KEY)) {
    // Growth about the centre happens on both sides, so the change from 1 doubles: 1.5 becomes 2
    // and 0.75 becomes 0.5. Mirrored factors go the same way below zero.
    qx = 2 * qx >= 0 ? 2 * qx - 1 : 2 * qx + 1;
    qy = 2 * qy >= 0 ? 2 * qy - 1 : 2 * qy + 1;
    const int32_t hx = corner.x - centre->x, hy = corner.y - centre->y;
    // An edge drag leaves the sides across it as the caller passed them, so rect must hold valid
    // values on entry.
    if (!edgeAcross) {
      rect->x0 = centre->x - hx;
      rect->x1 = corner.x;
    }
    if (!edgeDown) {
      rect->bottom = centre->y - hy;
      rect->top = corner.y;
    }
  } else {
    if (!edgeAcross) {
      rect->x0 = anchor->x;
      rect->x1 = corner.x;
    }
    if (!edgeDown) {
      rect->bottom = anchor->y;
      rect->top = corner.y;
    }
  }
  *xFactor = qx;
  *yFactor = qy;
  // A drag past the anchor or centre leaves the sides crossed.
  RectOrder(rect);
  return 1;
}

int HandleDragSkew(POINT* points, int handle, const POINT* current, int32_t* angle, RectL* box) {
  if (handle < 0 || handle >= HANDLE_COUNT || handle % 2 == 0) return 0;
  // The dragged edge's corner, middle, corner; the middle of the edge across.
  static constexpr int kEdges[4][4] = {{0, 1, 2, 5}, {2, 3, 4, 7}, {6, 5, 4, 1}, {0, 7, 6, 3}};
  // Odd handles 1, 3, 5 and 7 halve to rows 0 to 3.
  const int* edge = kEdges[handle / 2];
  const bool across = handle == 1 || handle == 5;
  // The step is measured from where the handle is now, not from the start of the drag, so
  // repeating a call with the same point moves nothing.
  const int32_t by = across ? current->x - points[handle].x : current->y - points[handle].y;
  for (int i = 0; i < 3; ++i) (across ? points[edge[i]].x : points[edge[i]].y) += by;
  const POINT& origin = points[edge[3]];
  const POINT& moved = points[edge[1]];
  // The unskewed middle is the second vector. With the origin at (50, 100) and the middle moved to
  // (60, 0), it is (50, 0) and the angle is -57.
  const POINT straight = across ? POINT{origin.x, moved.y} : POINT{moved.x, origin.y};
  *angle = VecAngleTenths(origin.x, origin.y, &moved, &straight);
  box->x0 = std::min(points[0].x, points[6].x);
  box->top = std::min(points[0].y, points[2].y);
  box->x1 = std::max(points[2].x, points[4].x);
  box->bottom = std::max(points[4].y, points[6].y);
  return 1;
}

void RectOrder(RectL* rect) {
  if (rect->x0 > rect->x1) std::swap(rect->x0, rect->x1);
  if (rect->top > rect->bottom) std::swap(rect->top, rect->bottom);
}
