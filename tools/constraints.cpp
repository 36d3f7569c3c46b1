/*
 * Adjusts the device points of a drag in two stages: snapping to guides, grid or whole pixels,
 * then constraining against an anchor while keys are held. ConstrainPoint reads the keys and
 * ConstrainPointKeys runs both stages, choosing the constraint by mode. SnapPoint tries the guides
 * and, when they move nothing, the grid, whose line arithmetic is the same for both axes. The axis
 * lock is the one constraint with memory: g_lock carries over from call to call until
 * AxisLockReset starts it anew.
 */
#include "tools/constraints.h"

#include <cmath>
#include <cstdlib>

#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/docclass/marker_view.h"
#include "foundation/units.h"
#include "platform/backend/keys.h"
#include "platform/user/input.h"
#include "raster/draw_context.h"
#include "raster/pixel_grid.h"
#include "raster/view_map.h"
#include "tools/tool_shell.h"
#include "tools/tool_view.h"

namespace {

struct AxisLock {
  bool locking = false;  // a lock is being set up for this drag
  int axis = 0;          // 0 none yet, 1 horizontal movement, 2 vertical movement
  POINT at = {0, 0};     // the remembered anchor
  bool shift = false;    // Shift at the previous call
};
AxisLock g_lock;

int Sign(int v) { return v < 0 ? -1 : 1; }

// The grid step of one axis in device pixels; 0 when the grid gives none.
double DeviceStep(CToolView* view, int axis) {
  if (view->m_ctx == nullptr) return 0;
  const double pixels = GridStepPixels(view, axis);
  // Measured over 10000 pixels because the mapped length is a whole number: at a third of full
  // size that gives 3333, so a grid of 10 pixels steps by 3.333 device pixels instead of 3.
  const int32_t tenThousand =
      axis ? CtxLenToDeviceY(view->m_ctx, 10000) : CtxLenToDeviceX(view->m_ctx, 10000);
  return pixels * tenThousand / 10000.0;
}

// One coordinate against the lines origin + k x step.
int SnapCoordinate(int c, int origin, double step, bool before, bool after, bool nearer) {
  // With origin 0 and step 10, 23 goes to 20 as the nearer line, while 25 is as near to both and
  // goes to 30. A coordinate on a line, such as 20, has itself as prev and 30 as next, so the line
  // before it needs an extra step back to 10. The step must be above zero, which SnapToGrid
  // checks.
  const double prev = origin + step * std::floor((c - origin) / step);
  const double next = origin + step * std::floor((c - origin + step) / step);
  const int p = (int)std::lround(prev), n = (int)std::lround(next);
  if (before) return p == c ? (int)std::lround(c - step) : p;
  if (after) return n;
  if (nearer) return c - p < n - c ? p : n;
  return c;
}

}  // namespace

void AxisLockReset() { g_lock.locking = false; }

int GridStepPixels(CToolView* view, int axis) {
  const CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  const DocRecord* record = view ? view->GetRecord() : nullptr;
  if (doc == nullptr || record == nullptr) return 0;
  const double resolution = axis ? record->yResolution : record->xResolution;
  return (int)std::lround(UnitFromInternal(UNIT_PIXEL, resolution, doc->origin[axis]));
}

void ConstrainLine45(POINT* point, const POINT* anchor) {
  const int dx = point->x - anchor->x, dy = point->y - anchor->y;
  const int ax = std::abs(dx), ay = std::abs(dy);
  // Outside about half to one and a half times the height the line goes flat or upright: (40, 10)
  // from the anchor becomes (40, 0) and (10, 40) becomes (0, 40). In between it turns diagonal:
  // (30, 25) becomes (25, 25).
  if (ax < ay / 2 || ax > ay * 3 / 2) {
    if (ay < ax)
      point->y = anchor->y;
    else
      point->x = anchor->x;
    return;
  }
  // The diagonal takes the shorter of the two distances.
  if (ax > ay) point->x = anchor->x + Sign(dx) * ay;
  point->y = anchor->y + Sign(dy) * std::abs(anchor->x - point->x);
}

void ConstrainSquare(POINT* point, const POINT* anchor) {
  const int dx = point->x - anchor->x, dy = point->y - anchor->y;
  const int ax = std::abs(dx), ay = std::abs(dy);
  // The longer distance sets the side: (30, -10) from the anchor becomes (30, -30). A distance of
  // zero counts as negative, so (30, 0) gives (30, -30) too.
  if (ay < ax)
    point->y = dy > 0 ? anchor->y + ax : anchor->y - ax;
  else
    point->x = dx > 0 ? anchor->x + ay : anchor->x - ay;
}

void ConstrainRadius(POINT* point, const POINT* anchor) {
  const double dx = point->x - anchor->x, dy = point->y - anchor->y;
  point->x = anchor->x;
  point->y = anchor->y - (int)std::sqrt(dx * dx + dy * dy);
}

void ConstrainAxisLock(POINT* point, const POINT*, bool shift) {
  AxisLock& lock = g_lock;
  if (!lock.locking) {
    lock = {true, 0, *point, false};
    return;
  }
  // The first movement decides the axis for the rest of the lock; equal distances count as
  // horizontal.
  if (lock.axis == 0 && (point->x != lock.at.x || point->y != lock.at.y))
    lock.axis = std::abs(point->y - lock.at.y) > std::abs(point->x - lock.at.x) ? 2 : 1;
  if (lock.axis != 0) {
    // Axis 1 holds y while Shift is up and x while it is down; axis 2 the other way round.
    LONG POINT::*held = lock.axis == 1 ? &POINT::y : &POINT::x;
    LONG POINT::*other = lock.axis == 1 ? &POINT::x : &POINT::y;
    // A change of Shift turns the corner at the current spot. Locked at (100, 100) on axis 1, a
    // pointer at (150, 104) gives (150, 100); if Shift goes down there, x = 150 is remembered, and
    // (155, 130) then gives (150, 130).
    if (shift == lock.shift) {
      if (!shift)
        point->*held = lock.at.*held;
      else
        point->*other = lock.at.*other;
    } else if (shift) {
      point->*held = lock.at.*held;
      lock.at.*other = point->*other;
    } else {
      point->*other = lock.at.*other;
      lock.at.*held = point->*held;
    }
  }
  lock.shift = shift;
}

// Both distances are taken before either point is written. Anchor (50, 50) and point (40, 70)
// become (40, 30) and (60, 70): the anchor is no longer the press point, so a caller that needs it
// passes a copy.
void ConstrainFromCentre(POINT* point, POINT* anchor) {
  const int ax = std::abs(point->x - anchor->x), ay = std::abs(point->y - anchor->y);
  *point = {anchor->x + ax, anchor->y + ay};
  *anchor = {anchor->x - ax, anchor->y - ay};
}

void ConstrainPointKeys(POINT* point, POINT* anchor, int mode, bool ctrl, bool shift) {
  // Snapping comes first so that the constraint has the last word; the other way round the grid
  // could pull a square out of shape.
  SnapBothPoints(point, anchor);
  const bool both = point && anchor;
  if (ctrl) {
    switch (mode) {
      case 3:
        if (both) ConstrainLine45(point, anchor);
        break;
      case 4:
      case 5:
        if (both) ConstrainSquare(point, anchor);
        break;
      case 6:
        if (both) ConstrainRadius(point, anchor);
        break;
      case 7:
        if (point) ConstrainAxisLock(point, anchor, shift);
        break;
      default:
        AxisLockReset();
    }
  } else {
    AxisLockReset();
  }
  if (shift && (mode == 4 || mode == 5) && both) ConstrainFromCentre(point, anchor);
}

void ConstrainPoint(POINT* point, POINT* anchor, int mode) {
  ConstrainPointKeys(point, anchor, mode, ::GetKeyState(VK_CONTROL) < 0,
                     ::GetKeyState(VK_SHIFT) < 0);
}

void SnapToPixelCorner(POINT* point, const DrawContext* ctx, int corner) {
  if (point == nullptr || ctx == nullptr) return;
  POINT snapped = *point, before, after;
  CtxSnapPoint(&snapped, ctx, corner);
  CtxDeviceToImage(&before, ctx, point);
  CtxDeviceToImage(&after, ctx, &snapped);
  if (after.x == before.x) point->x = snapped.x;
  if (after.y == before.y) point->y = snapped.y;
}

void SnapBothPoints(POINT* point, POINT* anchor) {
  CToolView* view = ToolShell().activeView();
  if (view == nullptr) return;
  SnapPoint(view, point, 16, 0);
  SnapPoint(view, anchor, 16, 0);
}

int SnapPoint(CToolView* view, POINT* point, int flags, int pixelToo) {
  if (view == nullptr || point == nullptr) return 0;
  int moved = view->m_snapGuides && SnapToGuides(view, point, flags);
  if (!moved && view->m_snapGrid) moved = SnapToGrid(view, point, flags);
  if (!moved && pixelToo) {
    const POINT before = *point;
    CtxSnapPoint(point, view->m_ctx, 1);
    moved = point->x != before.x || point->y != before.y;
  }
  return moved;
}

int SnapToGuides(CToolView* view, POINT* point, int flags) {
  CImageDocument* doc = view ? view->GetImageDocument() : nullptr;
  return doc && MarkerSnapPoint(doc->markers, view, point, flags);
}

int SnapToGrid(CToolView* view, POINT* point, int flags) {
  if (view == nullptr || point == nullptr || view->m_ctx == nullptr) return 0;
  POINT origin;
  CtxGetDeviceOrigin(&origin, view->m_ctx);
  const POINT before = *point;
  const double stepX = DeviceStep(view, 0), stepY = DeviceStep(view, 1);
  const bool nearer = flags & 16;
  if (stepX > 0)
    point->x = SnapCoordinate(point->x, origin.x, stepX, flags & 1, flags & 2, nearer);
  if (stepY > 0)
    point->y = SnapCoordinate(point->y, origin.y, stepY, flags & 4, flags & 8, nearer);
  return point->x != before.x || point->y != before.y;
}

int SnapRect(CToolView* view, POINT* point, const POINT* anchor, const RECT* rect) {
  if (view == nullptr || point == nullptr || anchor == nullptr || rect == nullptr) return 0;
  const int mx = point->x - anchor->x, my = point->y - anchor->y;
  const POINT corners[4] = {{rect->left + mx, rect->top + my},
                            {rect->right + mx, rect->top + my},
                            {rect->right + mx, rect->bottom + my},
                            {rect->left + mx, rect->bottom + my}};
  // Passes: the guides, the grid, then whole pixels.
  for (int pass = 0; pass <= 2; ++pass) {
    if ((pass == 0 && !view->m_snapGuides) || (pass == 1 && !view->m_snapGrid)) continue;
    POINT fix[4];
    int bestX = 0, bestY = 0;
    for (int i = 0; i < 4; ++i) {
      POINT c = corners[i];
      if (pass == 0)
        SnapToGuides(view, &c, 16);
      else if (pass == 1)
        SnapToGrid(view, &c, 16);
      else
        CtxSnapPoint(&c, view->m_ctx, 1);
      fix[i] = {c.x - corners[i].x, c.y - corners[i].y};
      if (fix[i].x && (!bestX || std::abs(fix[i].x) < std::abs(bestX))) bestX = fix[i].x;
      if (fix[i].y && (!bestY || std::abs(fix[i].y) < std::abs(bestY))) bestY = fix[i].y;
    }
    for (int i = 0; i < 4; ++i) {
      // One corner must hold the smallest nonzero correction of both axes, for the rect moves as a
      // whole. With left 4, right -2, top 3 and bottom -5 that is the right top corner, and the
      // point moves by (-2, 3).
      const bool match = fix[i].x == bestX && fix[i].y == bestY &&
                         (i < 3 || (fix[i].x != 0 && fix[i].y != 0));
      if (!match) continue;
      point->x += fix[i].x;
      point->y += fix[i].y;
      return pass < 2;
    }
  }
  return 0;
}
