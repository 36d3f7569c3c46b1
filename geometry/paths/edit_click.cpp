/*
 * Redraws marks and segments through the callbacks and changes the selection bits in the type
 * array t, which runs parallel to the points p. PathEditClick handles a mouse click: it looks for
 * a node first, then for a segment, and hands a node hit to PathClickSelect, which chooses how the
 * selection changes. The drawing passes read the flags as they stand, so the pass before a change
 * has to see the old flags and the pass after it the new ones. PathClickState carries the shown
 * feedback from one click to the next.
 */
#include "geometry/paths/edit_state.h"

#include "geometry/paths/hit_test.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"

namespace {

bool Sel(const uint8_t* t, int i) { return (t[i] & NODE_SELECTED) != 0; }

}  // namespace

// The index and NODE_MARKED are checked here, so callers can pass on a lookup result such as -1,
// or an unmarked entry, and nothing is drawn.
void PathDrawNodeMark(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n,
                      int i) {
  if (!cb || !cb->drawMark || i < 0 || i >= n || !(t[i] & NODE_MARKED)) return;
  cb->drawMark(cb->owner, cb->user, p, t, n, i);
}

void PathDrawAllNodeMarks(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t,
                          int n) {
  if (!cb) return;
  for (int i = 0; i < n; ++i) PathDrawNodeMark(cb, p, t, n, i);
}

void PathDrawSelectedControlMarks(const PathEditCallbacks* cb, const GeoPoint* p,
                                  const uint8_t* t, int n) {
  if (!cb) return;
  for (int i = 0; i < n; ++i) {
    if (NodeIsControl(t[i]) && Sel(t, i)) PathDrawNodeMark(cb, p, t, n, i);
  }
}

void PathDrawNeighbourMarks(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t,
                            int n, int i) {
  if (!cb || i < 0 || i >= n) return;
  PathDrawNodeMark(cb, p, t, n, PathPrevControl(t, n, i));
  PathDrawNodeMark(cb, p, t, n, PathNextControl(t, n, i));
}

// The index names the entry at the segment's end, so entry 0 has no segment, and entries that are
// neither a line nor a curve end are passed over.
void PathDrawSegment(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n,
                     int i) {
  if (!cb || !cb->drawSegment || i < 1 || i >= n) return;
  const uint8_t role = NodeRole(t[i]);
  if (role != NODE_LINE && role != NODE_CURVE) return;
  cb->drawSegment(cb->owner, cb->user, p, t, n, i);
}

void PathDrawAllSegments(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n) {
  if (!cb) return;
  for (int i = 1; i < n; ++i) PathDrawSegment(cb, p, t, n, i);
}

void PathDrawHitFeedback(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t, int n,
                         int shown, int segment, double param) {
  if (!cb || !cb->drawHitFeedback || !shown) return;
  cb->drawHitFeedback(cb->owner, cb->user, p, t, n, segment, param);
}

void PathDrawSegmentAndHandles(const PathEditCallbacks* cb, const GeoPoint* p, const uint8_t* t,
                               int n, int i) {
  if (!cb || i < 0 || i >= n) return;
  // No segment ends at the start entry of a closed subpath, so a closing partner further on stands
  // in for it and brings the last segment.
  if (PathIsClosedStart(t, i)) {
    const int e = PathClosingPartner(t, n, i);
    if (e > i) i = e;
  }
  PathDrawSegment(cb, p, t, n, i);
  if (i >= 2 && NodeIsControl(t[i - 1]) && Sel(t, i - 1)) {
    PathDrawNodeMark(cb, p, t, n, i - 1);
    PathDrawNodeMark(cb, p, t, n, i - 2);
  }
}

// Returns the node whose flag was set, which is the one PathMarkedNodeOf picks and may differ from
// i; -1 for a handle or an index out of range.
int PathSelectNodeDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n, int i,
                        bool on) {
  if (i < 0 || i >= n || NodeIsControl(t[i])) return -1;
  const int m = PathMarkedNodeOf(t, n, i);
  if (m < 0) return -1;
  // The closing partner changes with it, and shows when it carries a mark too.
  const int partner = PathClosingPartner(t, n, m);
  PathDrawNodeMark(cb, p, t, n, m);
  PathDrawNodeMark(cb, p, t, n, partner);
  PathSetSelected(t, n, m, on);
  PathDrawNodeMark(cb, p, t, n, m);
  PathDrawNodeMark(cb, p, t, n, partner);
  return m;
}

int PathSelectNodeRefresh(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n, int i,
                          bool on) {
  // This pass has to come before the selection changes and PathRefreshMarks runs, as it takes away
  // the handle marks drawn under the old flags.
  PathDrawSelectedControlMarks(cb, p, t, n);
  const int m = PathSelectNodeDrawn(cb, p, t, n, i, on);
  PathRefreshMarks(t, n);
  PathDrawSelectedControlMarks(cb, p, t, n);
  return m;
}

void PathClearSelectionDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n) {
  if (!cb) {
    PathClearSelection(t, n);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (!Sel(t, i)) continue;
    PathDrawNodeMark(cb, p, t, n, i);
    // A handle loses its mark together with the selection, so the draw below does nothing and it
    // stays erased. A node keeps its mark and is drawn again as unselected.
    t[i] &= static_cast<uint8_t>(NodeIsControl(t[i]) ? ~(NODE_SELECTED | NODE_MARKED)
                                                     : ~NODE_SELECTED);
    PathDrawNodeMark(cb, p, t, n, i);
  }
}

int PathSelectOnlyDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n, int i) {
  PathClearSelectionDrawn(cb, p, t, n);
  const int m = PathSelectNodeDrawn(cb, p, t, n, i, true);
  if (m >= 0) PathRefreshMarksOne(t, n, m);
  // One pass is enough here, because the clearing above has already erased the marks of the
  // handles that were selected.
  PathDrawSelectedControlMarks(cb, p, t, n);
  return m;
}

int PathSelectSubpathDrawn(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n,
                           int i, bool on) {
  PathDrawAllNodeMarks(cb, p, t, n);
  const int r = PathSetSubpathSelected(t, n, i, on);
  PathDrawAllNodeMarks(cb, p, t, n);
  return r;
}

int PathSelectNodesInRect(const PathEditCallbacks* cb, const GeoPoint* p, uint8_t* t, int n,
                          int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Accepts any two opposite corners and keeps top as the larger y: (10, 5) and (2, 20) give left
  // 2, top 20, right 10, bottom 5.
  const GeoRect r{x1 < x2 ? x1 : x2, y1 > y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 > y2 ? y2 : y1};
  if (r.left == r.right || r.top == r.bottom) return -1;
  PathDrawAllNodeMarks(cb, p, t, n);
  int last = -1;
  for (int i = 0; i < n; ++i) {
    if (NodeIsControl(t[i]) || !(t[i] & NODE_MARKED) || !GeoPtInRect(&r, p[i].x, p[i].y)) continue;
    const bool on = !Sel(t, i);
    PathSetSelected(t, n, i, on);
    if (on) last = i;
  }
  PathRefreshMarks(t, n);
  PathDrawAllNodeMarks(cb, p, t, n);
  return last;
}

// Shift with ctrl replaces the selection by the subpath of i, shift alone toggles the node, and
// otherwise an unselected node becomes the sole selection. A plain click on a node that is already
// selected changes nothing, so a group stays together for a drag. The result is i itself, for a
// handle too.
int PathClickSelect(const PathEditCallbacks* cb, int i, bool shift, bool ctrl, const GeoPoint* p,
                    uint8_t* t, int n) {
  if (i < 0 || i >= n) return -1;
  if (NodeIsControl(t[i])) {
    // A click on a handle selects its node.
    const int node = i > 0 && NodeIsEnd(t[i - 1]) ? i - 1 : i + 1;
    if (node < n && !Sel(t, node)) PathSelectOnlyDrawn(cb, p, t, n, node);
    return i;
  }
  if (shift && ctrl) {
    PathDrawAllNodeMarks(cb, p, t, n);
    PathClearSelection(t, n);
    PathSetSubpathSelected(t, n, i, true);
    PathDrawAllNodeMarks(cb, p, t, n);
  } else if (shift) {
    PathSelectNodeRefresh(cb, p, t, n, i, !Sel(t, i));
  } else if (!Sel(t, i)) {
    PathSelectOnlyDrawn(cb, p, t, n, i);
  }
  return i;
}

bool PathEditClick(const PathEditCallbacks* cb, bool shift, bool ctrl, bool insertMode,
                   PathClickState* s, int* outDragStart, const GeoPoint* query,
                   const GeoRect* nodeHit, const GeoRect* segmentHit, const GeoPoint* p,
                   uint8_t* t, int n) {
  if (outDragStart) *outDragStart = 0;
  // The old feedback is erased by drawing it again with the same segment and parameter, so this
  // must come before both are overwritten.
  if (s->feedbackShown) {
    PathDrawHitFeedback(cb, p, t, n, 1, s->segment, s->t);
    s->feedbackShown = 0;
  }
  s->segment = -1;
  int hit = nodeHit ? PathNodeAtPoint(nodeHit, p, t, n) : -1;
  bool segmentHitFound = false;
  if (hit < 0) {
    double param = -1;
    hit = PathSegmentAtPoint(segmentHit, query, &param, p, t, n);
    if (hit >= 0) {
      segmentHitFound = true;
      s->segment = hit;
      s->t = param;
    }
  }
  s->hitIndex = hit;
  bool movedToHandle = false;
  if (hit >= 0 && !segmentHitFound) {
    PathClickSelect(cb, hit, shift, ctrl, p, t, n);
    // The handle wins over the node it covers.
    if (NodeRole(t[hit]) == NODE_CURVE && shift && !ctrl && hit + 1 < n &&
        NodeIsControl(t[hit + 1]) && GeoPtInRect(nodeHit, p[hit + 1].x, p[hit + 1].y) &&
        PathCountSelectedMarked(t, n) == 1) {
      // Reached when the click leaves one marked node selected and the first handle of the next
      // curve lies in the same hit area. nodeHit is not null here, since the hit came from it.
      hit = hit + 1;
      s->hitIndex = hit;
      movedToHandle = true;
    }
  }
  if (hit >= 0) {
    if (!insertMode) {
      // Tested after the click has changed the flags: a shift click that deselects its node starts
      // no drag unless the hit moved on to a handle.
      if (outDragStart && (Sel(t, hit) || segmentHitFound || movedToHandle)) *outDragStart = 1;
    } else if (segmentHitFound) {
      // In insert mode a segment hit shows feedback that the next click erases, while a node hit
      // just returns true without a drag.
      PathClearSelectionDrawn(cb, p, t, n);
      PathDrawHitFeedback(cb, p, t, n, 1, s->segment, s->t);
      s->feedbackShown = 1;
    }
    return true;
  }
  if (!shift) PathClearSelectionDrawn(cb, p, t, n);
  return false;
}
