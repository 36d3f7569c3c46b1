/*
 * Keeps a path as two parallel arrays, one of points and one of type bytes, sharing an index, a
 * count and a capacity. Each edit first makes room, then calls a node-array function that changes
 * the arrays in place and returns the new count, a negative result leaving the stored count alone.
 * Edits that show on screen run between two identical rounds of drawing, the first erasing the old
 * marks and the second drawing the new. Click and drag state stays in the object between calls.
 * The free functions at the end measure a flattened path and step along it.
 */
#include "geometry/paths/path_points.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/memory/mem_helpers.h"
#include "foundation/memory/memory.h"
#include "foundation/report.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/edits.h"
#include "geometry/paths/freehand.h"
#include "geometry/paths/node_arrays.h"
#include "geometry/paths/node_kinds.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/reduce.h"
#include "geometry/plane.h"
#include "geometry/rounding.h"

IMPLEMENT_DYNCREATE(CPathPoints, CFwObject)

namespace {

constexpr int32_t BOUNDS_MARGIN = 5;
constexpr uint8_t TYPE_APPENDED = NODE_LINE | NODE_MARKED;
constexpr uint8_t TYPE_INSERTED = NODE_LINE | NODE_MARKED;
// Control points start without NODE_MARKED; of a curve's three nodes only the end carries it.
constexpr uint8_t TYPE_CONTROL = NODE_CONTROL;
constexpr uint8_t TYPE_CURVE_END = NODE_CURVE | NODE_MARKED;
constexpr int FREEHAND_STEP = 10;
constexpr int FLATTEN_MAX_STEPS = 32;
// Segments shorter than this are passed over by the walk along a polyline.
constexpr double WALK_MIN_SEGMENT = 0.5;
// Bounds every capacity, so that the int sums made from capacities and counts stay far below
// overflow.
constexpr int MAX_CAPACITY = 1 << 26;

// The y axis points up here: top is the larger y, so it is raised while bottom is lowered. A
// rectangle from 10 to 20 on both axes comes out from 5 to 25.
void Widen(GeoRect* r) {
  r->left -= BOUNDS_MARGIN;
  r->top += BOUNDS_MARGIN;
  r->right += BOUNDS_MARGIN;
  r->bottom -= BOUNDS_MARGIN;
}

}  // namespace

CPathPoints::CPathPoints() { Allocate(PATH_GROW_STEP); }

CPathPoints::CPathPoints(int n) { Allocate(n); }

// The capacity is exactly n, so the first append after this has to grow. When the allocation fails
// the path is simply empty, with count 0.
CPathPoints::CPathPoints(int n, const GeoPoint* pts, const uint8_t* tps) {
  if (Allocate(n) && n > 0) {
    std::memcpy(points, pts, sizeof(GeoPoint) * n);
    std::memcpy(types, tps, n);
    count = n;
  }
}

CPathPoints::~CPathPoints() {
  MemFree(points);
  MemFree(types);
}

// Overwrites the array pointers without freeing them, so a caller that already has arrays must
// free or save them first. A refused or failed call leaves null arrays with count and capacity 0.
// Asking for 0 still allocates one element, so success gives non-null arrays even though the
// capacity is 0.
bool CPathPoints::Allocate(int n) {
  count = 0;
  capacity = 0;
  points = nullptr;
  types = nullptr;
  if (n < 0 || n > MAX_CAPACITY) return false;
  auto* pts = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * (n > 0 ? n : 1)));
  auto* tps = static_cast<uint8_t*>(MemAlloc(n > 0 ? n : 1));
  if (!pts || !tps) {
    MemFree(pts);
    MemFree(tps);
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  points = pts;
  types = tps;
  capacity = n;
  return true;
}

// Takes over the other path's nodes and its spare capacity, but not its place in a list: next and
// prev are cleared. The edit state pointer is dropped without being freed, so a running edit has
// to be ended with FreeEditState beforehand.
void CPathPoints::Copy(const CPathPoints& o) {
  if (&o == this) return;
  // Allocate clears the members even when it fails, so the old arrays are held here and put back
  // in that case; they are freed only once the new ones exist.
  GeoPoint* oldPts = points;
  uint8_t* oldTps = types;
  const int oldCount = count, oldCapacity = capacity;
  if (!Allocate(o.capacity)) {
    points = oldPts;
    types = oldTps;
    count = oldCount;
    capacity = oldCapacity;
    return;
  }
  MemFree(oldPts);
  MemFree(oldTps);
  if (o.count > 0) {
    std::memcpy(points, o.points, sizeof(GeoPoint) * o.count);
    std::memcpy(types, o.types, o.count);
  }
  active = o.active;
  aux = o.aux;
  drawing = o.drawing;
  count = o.count;
  next = prev = nullptr;
  editState = nullptr;
}

// Adds n to the capacity, where Reserve takes a total. Both new arrays are made before either old
// one is freed, so a failure leaves the path as it was. On success the arrays have moved, and
// pointers taken earlier into points or types are stale.
bool CPathPoints::Grow(int n) {
  // Written as a subtraction so that the test itself cannot overflow, as capacity + n could.
  if (n <= 0 || n > MAX_CAPACITY - capacity) return false;
  const int cap = capacity + n;
  auto* pts = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * cap));
  auto* tps = static_cast<uint8_t*>(MemAlloc(cap));
  if (!pts || !tps) {
    MemFree(pts);
    MemFree(tps);
    ReportError(1000, __FILE__, __LINE__, nullptr, 0);
    return false;
  }
  if (count > 0) {
    std::memcpy(pts, points, sizeof(GeoPoint) * count);
    std::memcpy(tps, types, count);
  }
  MemFree(points);
  MemFree(types);
  points = pts;
  types = tps;
  capacity = cap;
  return true;
}

// Grows to exactly n with no slack: capacity 32 and a request for 40 gives 40.
bool CPathPoints::Reserve(int n) { return n <= capacity || Grow(n - capacity); }

// Replaces the path with one open run: a move, then lines. The old arrays are freed before the
// list is read, so the list must not be this path's own points. If the allocation then fails, the
// path is left empty.
bool CPathPoints::SetPoints(const GeoPoint* list, int n) {
  // Half the limit, because twice n is allocated to leave room for later edits.
  if (n <= 0 || n > MAX_CAPACITY / 2) return false;
  MemFree(points);
  MemFree(types);
  if (!Allocate(2 * n)) return false;
  std::memcpy(points, list, sizeof(GeoPoint) * n);
  types[0] = NODE_MOVE | NODE_MARKED;
  for (int i = 1; i < n; ++i) types[i] = NODE_LINE | NODE_MARKED;
  count = n;
  next = prev = nullptr;
  return true;
}

void CPathPoints::Offset(int32_t dx, int32_t dy) {
  for (int i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
}

void CPathPoints::GetBounds(GeoRect* rect) const {
  if (!rect) return;
  GeoRectOfPoints(points, count, rect);
  Widen(rect);
}

// Bounds of the selected nodes together with n end nodes on either side of the whole selected
// span, which runs from the first selected node to the last. Unselected nodes in a gap inside that
// span are not added.
void CPathPoints::GetSelectionBounds(GeoRect* rect, int n) const {
  *rect = GeoRect{0, 0, -1, 0};
  // Returns the starting rectangle without the margin, even when nodes are selected; an empty
  // selection with n above 0 gets the margin.
  if (n <= 0) return;
  std::vector<GeoPoint> taken;
  int runStart = -1, runEnd = -1;
  for (int i = 0; i < count; ++i) {
    if (!(types[i] & NODE_SELECTED)) continue;
    taken.push_back(points[i]);
    if (runStart < 0) {
      runStart = i;
      while (runStart > 0 && NodeIsControl(types[runStart])) --runStart;
    }
    runEnd = i;
    while (runEnd + 1 < count && NodeIsControl(types[runEnd + 1])) ++runEnd;
  }
  if (runStart >= 0) {
    // n end nodes on each side of the run.
    int added = 0;
    // Control points passed on the way are taken too, but only end nodes count towards n. In a
    // path of lines with node 5 selected and n = 2, this loop adds nodes 4 and 3 and the next one
    // 6 and 7.
    for (int i = runStart - 1; i >= 0 && added < n; --i) {
      taken.push_back(points[i]);
      if (NodeIsEnd(types[i])) ++added;
    }
    added = 0;
    // When the span reaches the last node the walk starts on that node itself; taking it a second
    // time does not change the rectangle.
    for (int i = runEnd == count - 1 ? runEnd : runEnd + 1; i < count && added < n; ++i) {
      taken.push_back(points[i]);
      if (NodeIsEnd(types[i])) ++added;
    }
  }
  if (taken.empty()) {
    Widen(rect);
    return;
  }
  GeoRectOfPoints(taken.data(), static_cast<int>(taken.size()), rect);
  Widen(rect);
}

// A curve is expanded at its end node from the four points i - 3 to i, and control points add
// nothing by themselves. The expansion includes the curve's start, which the previous node already
// wrote, so that point appears twice: a move and a curve of 4 steps give 1 + 5 = 6 points.
// PathSegmentLengths then gives a zero length there.
int CPathPoints::Flatten(GeoPoint* out) const {
  int k = 0;
  for (int i = 0; i < count; ++i) {
    switch (NodeRole(types[i])) {
      case NODE_MOVE:
      case NODE_LINE:
        out[k++] = points[i];
        break;
      case NODE_CURVE: {
        if (i < 3) break;
        const int steps = BezStepCount(points + i - 3, FLATTEN_MAX_STEPS);
        GeoPoint buf[FLATTEN_MAX_STEPS + 1];
        const int n = BezExpand(points + i - 3, buf, steps);
        if (n < 0) break;
        for (int j = 0; j <= n; ++j) out[k++] = buf[j];
        break;
      }
      default:
        break;
    }
  }
  return k;
}

namespace {

// The closed freehand track of polygon `index` of `source`; null when it gives none.
FreehandTrack* OutlineTrack(const PolyList* source, int index) {
  // The sign is tested before the cast, which would turn -1 into a huge index. The caller owns the
  // returned track and releases it with FreehandFree.
  if (!source || index < 0 || uint32_t(index) >= source->count) return nullptr;
  const Polyline& line = source->entries[index];
  std::vector<GeoPoint> pts(line.count);
  for (uint32_t i = 0; i < line.count; ++i) pts[i] = GeoPoint{line.points[i].x, line.points[i].y};
  return FreehandFromPoints(pts.data(), static_cast<int>(pts.size()), FREEHAND_STEP, 0, 1);
}

}  // namespace

// A fit of more than PATH_GROW_STEP nodes adds the excess to the current capacity even if it would
// already fit: room 50 on capacity 100 grows to 118. The second step covers a small starting
// capacity: from 10 the first reaches only 28, so 50 is then reserved outright.
bool CPathPoints::ReserveForFit(int room) {
  const bool ok = room - PATH_GROW_STEP <= 0 || Reserve(capacity + room - PATH_GROW_STEP);
  return ok && (room <= capacity || Reserve(room));
}

// The fit is written straight over the path's arrays, and count changes only when nodes came out.
// The track is freed on both outcomes.
bool CPathPoints::FromFreehand(const PolyList* source, int index, int a, int b) {
  FreehandTrack* track = OutlineTrack(source, index);
  if (!track) return false;
  const int n = ReserveForFit(FreehandNodeCount(track))
                    ? FreehandFitClosed(track, points, types, capacity, 1, a, b)
                    : 0;
  FreehandFree(track);
  if (n > 0) count = n;
  return n > 0;
}

// Works on the track and its own arrays and touches no path. If just one array could be made it
// stays in the result, so FreehandOutlineFitFree is due after a failure as well.
void FreehandOutlineFitMake(const PolyList* source, int index, int a, int b,
                            FreehandOutlineFit* fit) {
  *fit = FreehandOutlineFit{0, 0, nullptr, nullptr};
  FreehandTrack* track = OutlineTrack(source, index);
  if (!track) return;
  fit->room = FreehandNodeCount(track);
  fit->points = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * size_t(fit->room)));
  fit->types = static_cast<uint8_t*>(MemAlloc(size_t(fit->room)));
  // The fit never needs more than the room, so it comes out as in the path's own arrays.
  fit->count = fit->points && fit->types
                   ? FreehandFitClosed(track, fit->points, fit->types, fit->room, 1, a, b)
                   : -1;
  FreehandFree(track);
}

void FreehandOutlineFitFree(FreehandOutlineFit* fit) {
  MemFree(fit->points);
  MemFree(fit->types);
  *fit = FreehandOutlineFit{0, 0, nullptr, nullptr};
}

// Room is reserved before the count is looked at, so the capacity ends up as FromFreehand would
// leave it even when the fit gave no nodes. The nodes are copied; the fit still has to be freed by
// its owner.
bool CPathPoints::TakeFreehandFit(const FreehandOutlineFit& fit) {
  if (fit.room <= 0 || !ReserveForFit(fit.room)) return false;
  if (fit.count <= 0) return false;
  std::memcpy(points, fit.points, sizeof(GeoPoint) * size_t(fit.count));
  std::memcpy(types, fit.types, size_t(fit.count));
  count = fit.count;
  return true;
}

int CPathPoints::AppendPoint(int32_t x, int32_t y) {
  if (count >= capacity && !Grow(PATH_GROW_STEP)) return 0;
  points[count] = GeoPoint{x, y};
  types[count] = TYPE_APPENDED;
  ++count;
  return 1;
}

int CPathPoints::InsertNodes(int index, GeoPoint point) {
  if (count >= capacity && !Grow(PATH_GROW_STEP)) return 0;
  const int n = PathNodesInsert(points, types, count, index, &point, &TYPE_INSERTED, 1);
  if (n < 0) return 0;
  count = n;
  return 1;
}

int CPathPoints::InsertCurve(int index, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                             int32_t y3) {
  // One growth step is always enough, as it adds 32 places and three are needed.
  if (capacity - count < 3 && !Grow(PATH_GROW_STEP)) return 0;
  const GeoPoint pts[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  const uint8_t tps[3] = {TYPE_CONTROL, TYPE_CONTROL, TYPE_CURVE_END};
  const int n = PathNodesInsert(points, types, count, index, pts, tps, 3);
  if (n < 0) return 0;
  count = n;
  return 1;
}

void CPathPoints::SetNodeKind(int index, int kind) { PathSetKind(types, count, index, kind); }

void CPathPoints::SetKindAt(int index, int kind) {
  if (index >= 0) PathSetKind(types, count, index, kind);
}

// *index names the curve's end node; its two control points lie just before it, so the three nodes
// from *index - 2 go.
void CPathPoints::DeleteCurveAt(int* index) {
  if (*index == -1) return;
  const int n = PathDeleteNodes(points, types, count, *index - 2, 3);
  if (n >= 0) count = n;
  *index = -1;
}

int CPathPoints::LineToCurveAt(int* index) {
  int i = *index;
  if (i < 0 || i >= count || NodeRole(types[i]) == NODE_CURVE || NodeIsControl(types[i]) ||
      PathIsOpenStart(types, i)) {
    return 0;
  }
  // The segment arriving at a closed start is stored at the subpath's last node, so that one is
  // converted. The new nodes come after the start, whose index therefore stays valid. Otherwise
  // the end node moves up by two: a line ending at node 4 becomes controls 4 and 5 with the end at
  // 6.
  if (PathIsClosedStart(types, i)) {
    i = PathSubpathLast(types, count, i);
  } else {
    *index += 2;
  }
  if (NodeRole(types[i]) != NODE_LINE || !Reserve(count + 2)) return 0;
  count = PathLineToCurveAt(points, types, count, i);
  // The new curve starts straight, its handles on its ends.
  points[i] = points[i - 1];
  points[i + 1] = points[i + 2];
  return 1;
}

int CPathPoints::JoinAtPoints(int i, int j, int* outIndex, int* outReversedI, int* outReversedJ) {
  const int n = PathJoinEnds(points, types, count, i, j, outIndex, outReversedI, outReversedJ);
  if (n >= 0) count = n;
  return n;
}

int CPathPoints::NextControlPoint(int index) const { return PathNextControl(types, count, index); }
int CPathPoints::PrevControlPoint(int index) const { return PathPrevControl(types, count, index); }

// b == a + 3 is the distance from a curve's start to its end, with two control points between.
bool CPathPoints::CanEndSegment(int a, int b) const {
  return a >= 0 && (PathIsOpenEnd(types, count, a) || b == a + 3);
}

int CPathPoints::SelectedEnds() const {
  return PathCountSelectedLines(types, count) + PathCountSelectedCurves(types, count);
}

// Room must be reserved before this is called, since the edits work within the arrays they are
// given. Erasing and drawing are the same DrawAll call, which relies on callbacks whose second
// drawing cancels the first, so nodes must not change outside the pair. A negative result redraws
// the old path.
template <typename Edit>
int CPathPoints::Run(const PathEditCallbacks* cb, Edit edit) {
  DrawAll(cb);
  const int n = edit();
  if (n >= 0) count = n;
  DrawAll(cb);
  return n;
}

int CPathPoints::AddNodesAtMidpoints(const PathEditCallbacks* cb) {
  // Splitting a curve adds an end node and two control points, splitting a line one node: two
  // selected curves and one line need 3 * 2 + 1 = 7 places.
  const int room = 3 * PathCountSelectedCurves(types, count) + PathCountSelectedLines(types, count);
  if (room == 0 || !Reserve(count + room)) return -1;
  return Run(cb, [&] { return PathAddMidpointsRefresh(points, types, count); });
}

int CPathPoints::AddNodeAt(const PathEditCallbacks* cb, int segment, double t) {
  if (segment < 0 || segment >= count) return -1;
  // A room of 0 means that no segment which can be split ends at this node.
  const int room = PathSplitNodeCount(types[segment]);
  if (room == 0 || !Reserve(count + room)) return -1;
  return Run(cb, [&] { return PathSplitAtRefresh(points, types, count, segment, t); });
}

int CPathPoints::DeleteSelected(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathDeleteSelectedRefresh(points, types, count); });
}

int CPathPoints::JoinSelectedEnds(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathJoinSelectedRefresh(points, types, count); });
}

int CPathPoints::BreakAtSelected(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0 || !Reserve(count + PathCountSelectedOpen(types, count))) return -1;
  return Run(cb, [&] { return PathBreakAtSelectedRefresh(points, types, count); });
}

int CPathPoints::ReduceSelected(const PathEditCallbacks* cb, float tolerance) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathReduceSelectedRefresh(points, types, count, tolerance); });
}

int CPathPoints::CurvesToLines(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathCurvesToLinesRefresh(points, types, count); });
}

int CPathPoints::LinesToCurves(const PathEditCallbacks* cb) {
  // Each line gains two control points, hence twice the number of lines.
  const int lines = PathCountSelectedLines(types, count);
  if (lines == 0 || !Reserve(count + 2 * lines)) return -1;
  return Run(cb, [&] { return PathLinesToCurvesRefresh(points, types, count); });
}

// This and the next two commands differ only in the kind code handed on: 0 cusp, 1 smooth, 2
// symmetric.
int CPathPoints::SetSelectedCusp(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathSetSelectedKindRefresh(points, types, count, 0); });
}

int CPathPoints::SetSelectedSmooth(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathSetSelectedKindRefresh(points, types, count, 1); });
}

int CPathPoints::SetSelectedSymmetric(const PathEditCallbacks* cb) {
  if (SelectedEnds() == 0) return -1;
  return Run(cb, [&] { return PathSetSelectedKindRefresh(points, types, count, 2); });
}

// The click state is copied out of the members and back again whether or not anything was hit, so
// a miss updates it too. *outPoint is written only for a hit that leaves a valid node index.
int CPathPoints::EditClick(const PathEditCallbacks* cb, const GeoPoint& query, bool shift,
                           bool ctrl, bool insertMode, const GeoRect* nodeHit,
                           const GeoRect* segmentHit, int* outDragStart, GeoPoint* outPoint) {
  if (!cb) return 0;
  PathClickState s{hitIndex, hitFeedback, hitSegment, hitParam};
  const bool hit = PathEditClick(cb, shift, ctrl, insertMode, &s, outDragStart, &query, nodeHit,
                                 segmentHit, points, types, count);
  hitIndex = s.hitIndex;
  hitFeedback = s.feedbackShown;
  hitSegment = s.segment;
  hitParam = s.t;
  if (hit && outPoint && hitIndex >= 0 && hitIndex < count) *outPoint = points[hitIndex];
  return hit ? 1 : 0;
}

void CPathPoints::SetNodeSelected(const PathEditCallbacks* cb, int index, bool on) {
  if (index < 0 || index >= count) return;
  // Looked up once before the change, so that the erasing and the drawing pass treat the same pair
  // of nodes.
  const int partner = PathClosingPartner(types, count, index);
  PathDrawNodeMark(cb, points, types, count, index);
  PathDrawNodeMark(cb, points, types, count, partner);
  PathSetSelected(types, count, index, on);
  PathDrawNodeMark(cb, points, types, count, index);
  PathDrawNodeMark(cb, points, types, count, partner);
}

int CPathPoints::SelectInRect(const PathEditCallbacks* cb, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) {
  return PathSelectNodesInRect(cb, points, types, count, x1, y1, x2, y2);
}

void CPathPoints::ClearSelection(const PathEditCallbacks* cb) {
  if (!cb) return;
  DrawAll(cb);
  PathClearSelection(types, count);
  DrawAll(cb);
}

// Modes 1 and 2 leave the node and the control points beside it selected; other modes only clear
// the selection. Marks of selected control points are erased first, because clearing the selection
// loses track of which were shown.
void CPathPoints::SelectSingle(const PathEditCallbacks* cb, int mode, int index, int c) {
  if (!cb || index < 0 || index >= count) return;
  PathDrawSelectedControlMarks(cb, points, types, count);
  PathDrawNodeMark(cb, points, types, count, index);
  PathClearSelection(types, count);
  if (mode == 1 || mode == 2) {
    PathSetSelected(types, count, index, true);
    // Passes over indexes out of range and end nodes, so the calls below need not know whether a
    // neighbouring segment is a curve.
    auto take = [&](int k) {
      if (k >= 0 && k < count && NodeIsControl(types[k])) types[k] |= NODE_MARKED | NODE_SELECTED;
    };
    const int before = PathPrevControl(types, count, index);
    const int after = PathNextControl(types, count, index);
    take(before);
    take(after);
    // Mode 2 also takes the far control point of each adjoining curve. With neighbours 2 and 4
    // around node 3 these are 1 and 5, the latter only when c is -1.
    if (mode == 2) {
      if (before > 0) take(before - 1);
      if (after >= 0 && c == -1) take(after + 1);
    }
  }
  PathDrawNodeMark(cb, points, types, count, index);
  PathDrawSelectedControlMarks(cb, points, types, count);
}

// The handle marks are erased while the nodes still exist; after the deletion the same indexes
// would name other nodes.
void CPathPoints::RemoveCurve(const PathEditCallbacks* cb, int* index) {
  if (!cb) return;
  PathDrawNodeMark(cb, points, types, count, *index - 1);
  PathDrawNodeMark(cb, points, types, count, *index - 2);
  DeleteCurveAt(index);
}

// Only one edit can be open: null is returned until FreeEditState has ended the previous one. The
// state is built from the node and segment the last EditClick stored.
PathEditState* CPathPoints::BeginEdit(int elastic) {
  if (editState) return nullptr;
  editState = PathEditStateCreate(points, types, count, hitIndex, hitSegment, hitParam, elastic);
  return editState;
}

int CPathPoints::FreeEditState() {
  if (!editState) return 0;
  const int r = PathEditStateFree(editState);
  editState = nullptr;
  return r;
}

void CPathPoints::ApplyEdit(const PathEditCallbacks* cb, int32_t dx, int32_t dy) {
  if (!cb || !editState) return;
  PathEditDraw(cb, editState, points);
  PathEditApplyDrag(editState, points, dx, dy);
  PathEditDraw(cb, editState, points);
}

void CPathPoints::DrawNodeMark(const PathEditCallbacks* cb, int i) const {
  PathDrawNodeMark(cb, points, types, count, i);
}
void CPathPoints::DrawNeighbourMarks(const PathEditCallbacks* cb, int i) const {
  PathDrawNeighbourMarks(cb, points, types, count, i);
}
void CPathPoints::DrawAllNodeMarks(const PathEditCallbacks* cb) const {
  PathDrawAllNodeMarks(cb, points, types, count);
}
void CPathPoints::DrawAllSegments(const PathEditCallbacks* cb) const {
  PathDrawAllSegments(cb, points, types, count);
}

// As in LineToCurveAt, the segment closing onto a closed start is found at the subpath's last
// node.
void CPathPoints::DrawSubpathSegment(const PathEditCallbacks* cb, int index) const {
  if (index >= 0 && index < count && PathIsClosedStart(types, index)) {
    index = PathSubpathLast(types, count, index);
  }
  PathDrawSegment(cb, points, types, count, index);
}

void CPathPoints::DrawAll(const PathEditCallbacks* cb) const {
  DrawAllNodeMarks(cb);
  DrawAllSegments(cb);
}

void CPathPoints::Redraw(const PathEditCallbacks* cb) const {
  if (cb) DrawAll(cb);
}

// lengths needs room for n - 1 values. Coordinates become double before they are subtracted, so
// distant points do not overflow. The points (0,0), (3,4), (3,10) give 5 and 6, and the sum 11.
double PathSegmentLengths(const GeoPoint* p, double* lengths, int n) {
  if (n < 2) return 0;
  double sum = 0;
  for (int i = 0; i + 1 < n; ++i) {
    lengths[i] = std::hypot(double(p[i + 1].x) - p[i].x, double(p[i + 1].y) - p[i].y);
    sum += lengths[i];
  }
  return sum;
}

int PathWalkAlong(const GeoPoint* p, const double* lengths, int resume, double distance,
                  int* index, GeoPoint* point, int n) {
  if (n < 1) return 0;
  // Starting skips repeats of the first point, so the index names the last of them and the next
  // step begins on a segment with some length.
  if (!resume) {
    *index = 0;
    *point = p[0];
    while (*index < n - 1 && p[*index + 1] == p[0]) ++*index;
    return 1;
  }
  // From (7,0) on the polyline (0,0), (10,0), (10,10) with distance 5: the first segment has 3
  // left, which is used up, and the next gives t = (0 - 3 + 5) / 10 = 0.2, the point (10,2).
  int i = *index;
  double d = std::hypot(double(point->x) - p[i].x, double(point->y) - p[i].y);
  double consumed = 0;
  bool first = true;
  while (i < n - 1) {
    const double remaining = lengths[i] - d + consumed;
    // Strictly greater, so a step ending exactly on a vertex gives that vertex as the start of the
    // next segment, and one ending exactly on the last point returns 0.
    if (remaining > distance) {
      const double t = (d - consumed + distance) / lengths[i];
      *point = GeoPoint{p[i].x + GeoRound(t * (double(p[i + 1].x) - p[i].x)),
                        p[i].y + GeoRound(t * (double(p[i + 1].y) - p[i].y))};
      *index = i;
      return 1;
    }
    // The first segment contributes only what lay beyond the starting point, later ones their full
    // length. Short segments skipped below are not counted, which also keeps near-zero lengths out
    // of the division.
    consumed = first ? remaining : consumed + lengths[i];
    first = false;
    ++i;
    while (i < n - 1 && lengths[i] < WALK_MIN_SEGMENT) ++i;
    d = 0;
  }
  *index = i;
  return 0;
}
