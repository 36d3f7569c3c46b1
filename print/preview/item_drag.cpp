#include "print/preview/item_drag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "print/plate_list.h"
#include "print/print_job.h"
#include "print/sheet_layout.h"

namespace {

bool IsCornerHandle(int32_t h) { return h == 12 || h == 6 || h == 3 || h == 9; }

// One axis of the rectangle being dragged: its near (left or top) and far edge, and the edges
// at the drag's start.
struct Axis {
  int64_t nearEdge, farEdge;
  int64_t near0, far0;
  int64_t Extent() const { return farEdge - nearEdge; }
  void Shift(int64_t by) {
    nearEdge += by;
    farEdge += by;
  }
  // The near or far edge held moves by `by`; a symmetric drag moves the other edge against it.
  void MoveEdges(bool nearHeld, bool farHeld, int64_t by, bool symmetric) {
    if (nearHeld) {
      nearEdge = near0 + by;
      if (symmetric) farEdge = far0 - by;
    }
    if (farHeld) {
      farEdge = far0 + by;
      if (symmetric) nearEdge = near0 - by;
    }
  }
  // The extent placed centred on the old centre, at the far edge when the near edge moved,
  // else at the near edge.
  void Place(int64_t extent, bool symmetric, bool nearMoved) {
    if (symmetric) {
      nearEdge = (near0 + far0) / 2 - extent / 2;
      farEdge = nearEdge + extent;
    } else if (nearMoved) {
      nearEdge = farEdge - extent;
    } else {
      farEdge = nearEdge + extent;
    }
  }
};

// Whether the page of any selected image item keeps its proportions.
bool SelectionKeepsProportions(const PreviewEditState* state, const PrintJob* job) {
  for (int32_t i = 0; i < state->count; ++i) {
    const PlacedItemRec& item = state->items[i];
    if (item.selected && item.kind == ITEM_IMAGE &&
        (PreviewPagePlacementFlags(job, item.pageIndex) & PLACE_KEEP_PROPORTIONS))
      return true;
  }
  return false;
}

// Holds the near edge inside [lo, hi] when it moved; false when the drag is to be abandoned.
// `margin` is the lowest place of the far edge on a changing extent.
bool Bound(Axis* a, int64_t lo, int64_t hi, int64_t margin, bool body, bool changes,
           bool proportional, bool corner, bool symmetric) {
  if (a->nearEdge != a->near0) {
    int64_t to = a->nearEdge;
    if (a->nearEdge < lo) {
      if ((changes && (proportional || corner)) || symmetric) return false;
      to = lo;
    } else if (a->nearEdge > hi) {
      if (proportional && changes) return false;
      to = hi;
    }
    if (body) a->farEdge += to - a->nearEdge;
    a->nearEdge = to;
  }
  if (changes && a->farEdge < margin) {
    if (proportional) return false;
    a->farEdge = margin;
  }
  return true;
}

}  // namespace

int DragItem(const PreviewEditState* state, const PrintJob* job, const ItemDragInput& input,
             ItemBox* out) {
  if (state->current < 0 || state->current >= state->count) return 0;
  const PlacedItemRec& item = state->items[state->current];
  const int32_t h = input.handle;
  const bool body = h == HANDLE_BODY;
  int64_t dx = input.dx, dy = input.dy;
  // Ctrl on a move keeps to the axis the mouse went further along.
  if (body && input.ctrl) {
    if (std::llabs(dx) < std::llabs(dy)) dx = 0;
    else dy = 0;
  }
  const PrnRect& d = state->dragRect;  // left, top, width, height
  Axis x = {d.left, int64_t(d.left) + d.right, d.left, int64_t(d.left) + d.right};
  Axis y = {d.top, int64_t(d.top) + d.bottom, d.top, int64_t(d.top) + d.bottom};
  const bool symmetric =
      (input.shift && !body) ||
      (item.kind == ITEM_IMAGE && (PreviewPagePlacementFlags(job, item.pageIndex) & PLACE_CENTRE));

  // The edges the handle moves.
  if (body) {
    x.Shift(dx);
    y.Shift(dy);
  } else {
    x.MoveEdges(h & HANDLE_LEFT, h & HANDLE_RIGHT, dx, symmetric);
    y.MoveEdges(h & HANDLE_TOP, h & HANDLE_BOTTOM, dy, symmetric);
  }
  const bool widthChanges = !body && bool(h & HANDLE_LEFT) != bool(h & HANDLE_RIGHT);
  const bool heightChanges = !body && bool(h & HANDLE_TOP) != bool(h & HANDLE_BOTTOM);
  const bool nearX = h & HANDLE_LEFT, nearY = h & HANDLE_TOP;

  // Corner and proportional drags keep an aspect ratio: the drag's own, or the page's.
  const bool proportional = job->layoutKind == 9 || SelectionKeepsProportions(state, job);
  const bool corner = IsCornerHandle(h);
  bool widthFollows = false, heightFollows = false;
  if (!body && (corner || proportional)) {
    const PrnRect& n = state->nativeRect;
    const double aw = proportional ? double(n.right) - n.left : d.right;
    const double ah = proportional ? double(n.bottom) - n.top : d.bottom;
    if (aw > 0 && ah > 0) {
      const double aspect = aw / ah;
      const int64_t width = x.Extent(), height = y.Extent();
      const int64_t M = int64_t(height * aspect), N = int64_t(width / aspect);
      if (widthChanges && heightChanges) {
        if (M - width >= N - height) heightFollows = true;
        else widthFollows = true;
      } else {
        heightFollows = widthChanges;
        widthFollows = heightChanges;
      }
      if (heightFollows) y.Place(N, symmetric, nearY);
      if (widthFollows) x.Place(M, symmetric, nearX);
    }
  }

  // No changing extent below the minimum size.
  if ((widthChanges || widthFollows) && x.Extent() < ITEM_MIN_SIZE) {
    const bool leftSide = h == 12 || h == 9 || h == 8;
    x.Place(ITEM_MIN_SIZE, symmetric, leftSide);
  }
  if ((heightChanges || heightFollows) && y.Extent() < ITEM_MIN_SIZE) {
    const bool topSide = h == 12 || h == 6 || h == 4;
    y.Place(ITEM_MIN_SIZE, symmetric, topSide);
  }

  // The item keeps overlapping the printable area, or stays inside it while the job tiles.
  const int64_t Q = (int64_t(job->paperWidth) - job->printableWidth) / 2;
  const int64_t V = (int64_t(job->paperHeight) - job->printableHeight) / 2;
  const bool tiling = job->outputFlags & OUT_TILING;
  ImposeSize all = {};
  PrnSheetSize(job, &all);
  const int64_t width = x.Extent(), height = y.Extent();
  const int64_t loX = tiling ? Q : Q - width;
  const int64_t hiX = tiling ? all.width - Q - ITEM_TILE_INSET - width : job->paperWidth - Q;
  const int64_t loY = tiling ? V : V - height;
  const int64_t hiY = tiling ? all.height - V - ITEM_TILE_INSET - height : job->paperHeight - V;
  if (!Bound(&x, loX, hiX, Q, body, widthChanges, proportional, corner, symmetric) ||
      !Bound(&y, loY, hiY, V, body, heightChanges, proportional, corner, symmetric))
    return 0;

  // Ctrl on a resize: whole multiples of the size at the drag's start.
  if (input.ctrl && !body && d.right > 0 && d.bottom > 0) {
    int64_t kx = std::max<int64_t>(1, std::llround(double(x.Extent()) / d.right));
    int64_t ky = std::max<int64_t>(1, std::llround(double(y.Extent()) / d.bottom));
    if (proportional) kx = ky = widthChanges ? kx : ky;
    x.Place(kx * d.right, symmetric, nearX);
    y.Place(ky * d.bottom, symmetric, nearY);
  }

  *out = {int32_t(x.nearEdge), int32_t(y.nearEdge), int32_t(x.Extent()), int32_t(y.Extent())};
  return 1;
}

int TurnColourBar(PreviewEditState* state, PrintJob* job, const POINT& p, POINT* start) {
  if (state->current < 0 || state->current >= state->count) return 0;
  const PlacedItemRec& item = state->items[state->current];
  if (item.kind != ITEM_COLOUR_BAR) return 0;
  const PrnRect area = PreviewToSheetCorner(job, state->printedArea);
  const bool side = p.x < area.left || p.x > area.right;
  const bool topOrBottom = !side && (p.y < area.top || p.y > area.bottom);
  int32_t orientation = 0;
  PrnPlateBarGet(job, item.plateIndex, nullptr, &orientation);
  const bool vertical = orientation == 0;
  if (!(side && !vertical) && !(topOrBottom && vertical)) return 0;
  PrnPlateBarSet(job, item.plateIndex, nullptr, vertical ? 1 : 0);

  // The drag's rectangle turns about its centre, and the drag counts from that centre.
  PrnRect& d = state->dragRect;
  const int32_t cx = d.left + d.right / 2, cy = d.top + d.bottom / 2;
  std::swap(d.right, d.bottom);
  d.left = cx - d.right / 2;
  d.top = cy - d.bottom / 2;
  *start = {cx, cy};
  return 1;
}
