/*
 * Turns path nodes into rings of edges, copies and compares those rings, and gives their memory
 * back. EdgeGraphFromGroup finds the subpaths and EdgeContourBuild lays the edges of each into one
 * block; an open subpath becomes a ring too, by running back along reversed copies. Two marks
 * decide what is freed: EDGE_IN_BLOCK says the record belongs to the block, and a polyline pointer
 * equal to the edge's own points says there is no separate polyline. Code that copies or splits
 * edges must keep both true.
 */
#include "geometry/kernel/edge_graph.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "foundation/memory/memory.h"
#include "geometry/kernel/kernel.h"
#include "geometry/kernel/primitives.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"

namespace {

GraphEdge* NewEdge() {
  auto* e = static_cast<GraphEdge*>(MemAlloc(sizeof(GraphEdge)));
  if (e) std::memset(e, 0, sizeof(GraphEdge));
  return e;
}

// The free edges of a contour's block.
struct EdgeBlock {
  GraphEdge* next;
  GraphEdge* end;
};

// A line or curve edge from the points; a line's polyline is its two ends.
GraphEdge* GraphEdgeFromNodes(const GeoPoint* points, const uint8_t* types, int n, EdgeBlock* block) {
  if (block->next == block->end) return nullptr;
  // Every field is set here, without clearing the record first.
  GraphEdge* e = block->next++;
  e->flags = 0;
  e->state = EDGE_IN_BLOCK;
  e->pointCount = n;
  e->endNeighbours = {nullptr, 0};
  e->startNeighbours = {nullptr, 0};
  e->points[2] = e->points[3] = {0, 0};
  std::memcpy(e->points, points, sizeof(GeoPoint) * size_t(n));
  std::memset(e->types, 0, sizeof e->types);
  std::memcpy(e->types, types, size_t(n));
  e->poly = nullptr;
  e->prev = e->next = nullptr;
  if (n == 2) {
    // A line borrows its own points as the polyline. GraphEdgeFree and GraphEdgeClone test for
    // this pointer equality, so a record copied as a whole must have the pointer set again.
    e->poly = e->points;
    e->polyCount = 2;
    e->state |= EDGE_FLAT;
    e->minX = std::min(points[0].x, points[1].x);
    e->maxX = std::max(points[0].x, points[1].x);
    e->minY = std::min(points[0].y, points[1].y);
    e->maxY = std::max(points[0].y, points[1].y);
    return e;
  }
  const int32_t w = std::max(e->points[0].x, std::max(e->points[1].x, std::max(e->points[2].x, e->points[3].x))) -
                    std::min(e->points[0].x, std::min(e->points[1].x, std::min(e->points[2].x, e->points[3].x)));
  const int32_t h = std::max(e->points[0].y, std::max(e->points[1].y, std::max(e->points[2].y, e->points[3].y))) -
                    std::min(e->points[0].y, std::min(e->points[1].y, std::min(e->points[2].y, e->points[3].y)));
  // Until the curve is flattened, poly is null and this is only the planned count: a control box
  // 100 wide gives 100 / 8 = 12, hence 4 pieces and 5 points.
  e->polyCount = GraphEdgeStepCount(std::max(w, h)) + 1;
  GraphEdgeRenewBox(e);
  return e;
}

// The reversed copy that runs back along an open subpath.
GraphEdge* GraphEdgeReverseCopy(const GraphEdge* src, EdgeBlock* block) {
  GeoPoint pts[4];
  uint8_t types[4];
  const int n = src->pointCount == 4 ? 4 : 2;
  for (int k = 0; k < n; ++k) {
    pts[k] = src->points[n - 1 - k];
    types[k] = src->types[n - 1 - k];
  }
  // Reversing the nodes also reverses their types, so the roles are set again: the copy starts
  // with a move, and its end takes the source's end type without the closing flag.
  types[0] = NODE_MOVE;
  types[n - 1] = src->types[n - 1] & ~NODE_CLOSED;
  if (n == 4) types[1] = types[2] = NODE_CONTROL;
  return GraphEdgeFromNodes(pts, types, n, block);
}

void Link(GraphEdge* a, GraphEdge* b) {
  a->next = b;
  b->prev = a;
}

// One contour from the subpath first..last; false when memory runs out.
bool EdgeContourBuild(const GeoPoint* points, const uint8_t* types, int first, int last,
                      EdgeContour* contour) {
  GraphEdge* head = nullptr;
  GraphEdge* tail = nullptr;
  auto append = [&](GraphEdge* e) {
    if (!e) return false;
    if (!head) {
      head = tail = e;
      e->prev = e->next = e;
      contour->minX = e->minX, contour->maxX = e->maxX, contour->minY = e->minY, contour->maxY = e->maxY;
    } else {
      contour->minX = std::min(contour->minX, e->minX);
      contour->maxX = std::max(contour->maxX, e->maxX);
      contour->minY = std::min(contour->minY, e->minY);
      contour->maxY = std::max(contour->maxY, e->maxY);
      Link(tail, e);
      Link(e, head);
      tail = e;
    }
    // Set after every append, so that a build that fails halfway leaves a ring EdgeContourFree can
    // walk.
    contour->first = head;
    return true;
  };
  contour->first = nullptr;
  const bool closed = types[last] & NODE_CLOSED;
  // A segment ends at every node after the first that is no control point.
  int segments = 0;
  for (int s = first + 1; s <= last; ++s) segments += !NodeIsControl(types[s]);
  // A move, a line and one curve are five nodes and two segments: open, they need four edges with
  // the way back; closed, they get room for three, the last used only if a closing line is needed.
  const int edges = closed ? segments + 1 : 2 * segments;
  contour->block = static_cast<GraphEdge*>(MemAlloc(sizeof(GraphEdge) * size_t(edges)));
  if (!contour->block) return false;
  EdgeBlock block{contour->block, contour->block + edges};
  for (int s = first; s < last;) {
    const bool curve = NodeIsControl(types[s + 1]);
    const int n = curve ? 4 : 2;
    if (!append(GraphEdgeFromNodes(points + s, types + s, n, &block))) return false;
    s += n - 1;
  }
  contour->flags = closed ? CONTOUR_CLOSED : 0;
  // A subpath that already ends on its first point gets no closing line, which would have zero
  // length.
  if (closed && !(points[last] == points[first])) {
    const GeoPoint pts[2] = {points[last], points[first]};
    const uint8_t ty[2] = {NODE_MOVE, NODE_LINE | NODE_MARKED | NODE_CLOSED};
    if (!append(GraphEdgeFromNodes(pts, ty, 2, &block))) return false;
  }
  if (!closed) {
    // Out along the edges and back along reversed copies of them.
    tail->types[tail->pointCount - 1] |= NODE_CLOSED;
    // append moves tail, but e began at the last outward edge and follows prev links that the
    // appends leave alone, apart from the head's, where the loop stops.
    for (GraphEdge* e = tail;; e = e->prev) {
      if (!append(GraphEdgeReverseCopy(e, &block))) return false;
      if (e == head) break;
    }
  }
  head->flags |= EDGE_RING_HEAD;
  return true;
}

}  // namespace

// The answer is a power of two from 1 to 64, which GraphEdgeFlattenCurve keeps as its step count.
// The division truncates, so extents 40 to 135 all give 4.
int GraphEdgeStepCount(int32_t extent) {
  const int32_t e = extent / 8;
  if (e > 64) return 64;
  if (e >= 33) return 32;
  if (e >= 17) return 16;
  if (e >= 5) return 4;
  if (e >= 3) return 2;
  if (e == 2) return 1;
  return 2;
}

// Covers the control points and, for a flattened curve, the polyline as well. After a split the
// polyline is cut from the old one and may reach past the new control points, and the hit search
// drops pairs whose boxes do not meet.
void GraphEdgeRenewBox(GraphEdge* e) {
  e->minX = e->maxX = e->points[0].x;
  e->minY = e->maxY = e->points[0].y;
  auto add = [e](GeoPoint p) {
    e->minX = std::min(e->minX, p.x);
    e->maxX = std::max(e->maxX, p.x);
    e->minY = std::min(e->minY, p.y);
    e->maxY = std::max(e->maxY, p.y);
  };
  for (int k = 1; k < e->pointCount; ++k) add(e->points[k]);
  if ((e->state & EDGE_FLAT) && e->poly != e->points) {
    for (int k = 0; k < e->polyCount; ++k) add(e->poly[k]);
  }
}

// The planned polyCount is turned into steps, 5 points giving 4 steps. Nothing in the edge changes
// until BezExpand has delivered exactly that many, so after a failure the edge is still
// unflattened.
bool GraphEdgeFlattenCurve(GraphEdge* e) {
  int steps = 1;
  while (steps < e->polyCount - 1) steps *= 2;
  auto* poly = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * size_t(steps + 1)));
  if (!poly) return false;
  if (BezExpand(e->points, poly, steps) != steps) {
    MemFree(poly);
    return false;
  }
  e->poly = poly;
  e->polyCount = steps + 1;
  e->state |= EDGE_FLAT;
  GraphEdgeRenewBox(e);
  return true;
}

void GraphEdgeFree(GraphEdge* e) {
  if (e->poly && e->poly != e->points) MemFree(e->poly);
  if (e->endNeighbours.items) MemFree(e->endNeighbours.items);
  if (e->startNeighbours.items) MemFree(e->startNeighbours.items);
  if (!(e->state & EDGE_IN_BLOCK)) MemFree(e);
}

bool EdgeListAdd(EdgeList* list, GraphEdge* edge) {
  for (int k = 0; k < list->count; ++k) {
    if (list->items[k] == edge) return true;
  }
  // Room for two at first, then doubled when full: the room follows from the count.
  const int32_t n = list->count;
  // There is no capacity field: the array grows when the count is 0, 2, 4, 8 and so on, to 2, 4, 8
  // and 16. An array made elsewhere with room for just three would be overrun by the fourth item.
  // If growing fails, the old list stays in place.
  if (n == 0 || (n >= 2 && (n & (n - 1)) == 0)) {
    const size_t room = n == 0 ? 2 : 2 * size_t(n);
    auto* items = static_cast<GraphEdge**>(MemRealloc(list->items, sizeof(GraphEdge*) * room));
    if (!items) return false;
    list->items = items;
  }
  list->items[list->count++] = edge;
  return true;
}

void EdgeContourFree(EdgeContour* contour) {
  GraphEdge* e = contour->first;
  if (e) {
    e->prev->next = nullptr;
    while (e) {
      GraphEdge* next = e->next;
      // Most edges of a large contour own nothing beside their place in the block.
      if (e->poly != e->points || e->endNeighbours.items || e->startNeighbours.items ||
          !(e->state & EDGE_IN_BLOCK)) {
        GraphEdgeFree(e);
      }
      e = next;
    }
  }
  MemFree(contour->block);
  contour->first = nullptr;
  contour->block = nullptr;
}

void EdgeGraphFree(EdgeGraph* graph) {
  for (int k = 0; k < graph->count; ++k) EdgeContourFree(&graph->contours[k]);
  MemFree(graph->contours);
  graph->contours = nullptr;
  graph->count = 0;
}

int EdgeGraphFromGroup(const GeoPoint* points, const uint8_t* types, const int32_t* bounds,
                       int group, EdgeGraph* graph) {
  graph->count = 0;
  graph->contours = nullptr;
  if (group < 1) return 0;
  const int from = bounds[group - 1], to = bounds[group];
  if (from < 0 || to < from || !PathKernelNodesValid(points + from, types + from, to - from)) return 0;
  // A subpath starts at a move followed by a line or curve node.
  auto isStart = [&](int i) { return NodeRole(types[i]) == NODE_MOVE && i + 1 < to && NodeRole(types[i + 1]) != NODE_MOVE; };
  int subpaths = 0;
  for (int i = from; i < to; ++i) subpaths += isStart(i);
  if (subpaths == 0) return 1;
  graph->contours = static_cast<EdgeContour*>(MemAlloc(sizeof(EdgeContour) * size_t(subpaths)));
  if (!graph->contours) return 0;
  // Zeroed contours can be freed at any stage: the count is raised before each build, so
  // EdgeGraphFree also reaches the contour that failed.
  std::memset(graph->contours, 0, sizeof(EdgeContour) * size_t(subpaths));
  for (int i = from; i < to; ++i) {
    if (!isStart(i)) continue;
    int last = i + 1;
    while (last + 1 < to && !isStart(last + 1) && NodeRole(types[last + 1]) != NODE_MOVE) ++last;
    EdgeContour* c = &graph->contours[graph->count++];
    if (!EdgeContourBuild(points, types, i, last, c)) {
      EdgeGraphFree(graph);
      return 0;
    }
  }
  return 1;
}

GraphEdge* GraphEdgeClone(const GraphEdge* src) {
  GraphEdge* e = NewEdge();
  if (!e) return nullptr;
  *e = *src;
  // The plain copy brought over the source's block mark, lists, links and polyline pointer. Left
  // in place they would leak the record or make two owners of one array, so each is replaced.
  e->state &= uint8_t(~EDGE_IN_BLOCK);
  e->endNeighbours = {nullptr, 0};
  e->startNeighbours = {nullptr, 0};
  e->prev = e->next = nullptr;
  // A line's polyline must be the copy's own points, otherwise it would dangle once the source is
  // freed. A curve not yet flattened stays so.
  if (src->poly == src->points) {
    e->poly = e->points;
  } else if (src->poly) {
    e->poly = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * size_t(src->polyCount)));
    if (!e->poly) {
      MemFree(e);
      return nullptr;
    }
    std::memcpy(e->poly, src->poly, sizeof(GeoPoint) * size_t(src->polyCount));
  }
  return e;
}

EdgeGraph* EdgeGraphClone(const EdgeGraph* graph) {
  auto* copy = static_cast<EdgeGraph*>(MemAlloc(sizeof(EdgeGraph)));
  if (!copy) return nullptr;
  copy->count = 0;
  copy->contours = static_cast<EdgeContour*>(MemAlloc(sizeof(EdgeContour) * size_t(std::max(graph->count, 1))));
  std::unordered_map<const GraphEdge*, GraphEdge*> map;
  bool ok = copy->contours != nullptr;
  for (int k = 0; ok && k < graph->count; ++k) {
    const EdgeContour& src = graph->contours[k];
    EdgeContour* c = &copy->contours[copy->count++];
    *c = src;
    c->first = nullptr;
    c->block = nullptr;
    GraphEdge* tail = nullptr;
    const GraphEdge* e = src.first;
    do {
      GraphEdge* n = GraphEdgeClone(e);
      if (!n) {
        ok = false;
        break;
      }
      map[e] = n;
      if (!c->first) {
        c->first = n;
        n->prev = n->next = n;
      } else {
        Link(tail, n);
        Link(n, c->first);
      }
      tail = n;
      e = e->next;
    } while (e != src.first);
  }
  // The neighbours point at the copies.
  for (auto it = map.begin(); ok && it != map.end(); ++it) {
    for (int side = 0; side < 2 && ok; ++side) {
      const EdgeList& from = side ? it->first->startNeighbours : it->first->endNeighbours;
      EdgeList& to = side ? it->second->startNeighbours : it->second->endNeighbours;
      for (int k = 0; ok && k < from.count; ++k) {
        // An edge missing from the map is not part of this graph; such a neighbour is left out of
        // the copy and does not count as a failure.
        auto m = map.find(from.items[k]);
        ok = m == map.end() || EdgeListAdd(&to, m->second);
      }
    }
  }
  if (!ok) {
    if (copy->contours) EdgeGraphFree(copy);
    MemFree(copy);
    return nullptr;
  }
  return copy;
}

bool GraphEdgeSame(const GraphEdge* a, const GraphEdge* b) {
  if (a->pointCount == 2 && b->pointCount == 2) {
    return (a->points[0] == b->points[0] && a->points[1] == b->points[1]) ||
           (a->points[0] == b->points[1] && a->points[1] == b->points[0]);
  }
  if (a->pointCount == 4 && b->pointCount == 4) {
    bool forward = true, backward = true;
    for (int k = 0; k < 4; ++k) {
      forward = forward && a->points[k] == b->points[k];
      backward = backward && a->points[k] == b->points[3 - k];
    }
    return forward || backward;
  }
  // A mixed pair is the same when the ends agree in either order and both control points have side
  // sign 0 against the line: the curve (0,0) (3,0) (6,0) (9,0) equals the line (0,0) to (9,0).
  const GraphEdge* line = a->pointCount == 2 ? a : b;
  const GraphEdge* curve = a->pointCount == 2 ? b : a;
  const bool ends = (curve->points[0] == line->points[0] && curve->points[3] == line->points[1]) ||
                    (curve->points[0] == line->points[1] && curve->points[3] == line->points[0]);
  return ends && SegSideSign(line->points[0], line->points[1], curve->points[1]) == 0 &&
         SegSideSign(line->points[0], line->points[1], curve->points[2]) == 0;
}

// Contours are compared in array order and edges in step from each first edge, so equal rings that
// start at different edges can compare unequal. The boxes are a cheap first test.
bool EdgeGraphEqual(const EdgeGraph* a, const EdgeGraph* b) {
  if (a->count != b->count) return false;
  for (int k = 0; k < a->count; ++k) {
    const EdgeContour &ca = a->contours[k], &cb = b->contours[k];
    if (ca.minX != cb.minX || ca.maxX != cb.maxX || ca.minY != cb.minY || ca.maxY != cb.maxY) return false;
    const GraphEdge* ea = ca.first;
    const GraphEdge* eb = cb.first;
    do {
      if (!GraphEdgeSame(ea, eb)) return false;
      ea = ea->next;
      eb = eb->next;
    } while (ea != ca.first && eb != cb.first);
    if (ea != ca.first || eb != cb.first) return false;
  }
  return true;
}

bool EdgeGraphHasOpen(const EdgeGraph* graph) {
  for (int k = 0; k < graph->count; ++k) {
    if (!(graph->contours[k].flags & CONTOUR_CLOSED)) return true;
  }
  return false;
}
