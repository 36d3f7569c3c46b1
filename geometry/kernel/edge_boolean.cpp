#include "geometry/kernel/edge_boolean.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/shell_services.h"
#include "geometry/kernel/edge_hits.h"
#include "geometry/kernel/edge_rows.h"
#include "geometry/kernel/kernel.h"
#include "geometry/paths/node_types.h"

namespace {

// The edge belongs to graph B (set while two graphs are classified).
constexpr uint8_t EDGE_OF_B = 0x08;

struct GraphOut {
  GeoPoint* points;
  uint8_t* types;
  int count;
  int start;  // of the contour being written
};

bool Excluded(const GraphEdge* e) { return e->state & EDGE_EXCLUDED; }

// Appends the edge in the direction of travel; its first point is the last one written, except
// at a contour's start. False past the limit.
bool GraphEdgeEmit(GraphOut* out, const GraphEdge* e, bool forward) {
  const int n = e->pointCount;
  const bool first = out->count == out->start;
  if (out->count + n > GRAPH_OUT_LIMIT - 1) return false;
  const uint8_t endRole = n == 4 ? NODE_CURVE : NODE_LINE;
  for (int k = first ? 0 : 1; k < n; ++k) {
    const int src = forward ? k : n - 1 - k;
    uint8_t type;
    if (k == 0) {
      type = NODE_MOVE | NODE_MARKED;
    } else if (k < n - 1) {
      type = NODE_CONTROL;
    } else {
      const uint8_t own = e->types[forward ? n - 1 : 0];
      type = uint8_t(endRole | NODE_MARKED | NodeKind(own));
    }
    out->points[out->count] = e->points[src];
    out->types[out->count++] = type;
  }
  return true;
}

// Ends the contour: closed when it came back to its first point.
void EndContour(GraphOut* out) {
  if (out->count - out->start < 2) {
    out->count = out->start;
    return;
  }
  const int last = out->count - 1;
  if (out->points[last] == out->points[out->start]) {
    out->types[out->start] |= NODE_CLOSED;
    out->types[last] |= NODE_CLOSED;
  }
  out->start = out->count;
}

bool EmitContour(GraphOut* out, const EdgeContour& c) {
  out->start = out->count;
  const GraphEdge* e = c.first;
  do {
    if (!GraphEdgeEmit(out, e, true)) return false;
    e = e->next;
  } while (e != c.first);
  EndContour(out);
  return true;
}

// Parity of the crossings of the ray toward larger x with one straight piece; false when the
// point lies on it.
bool RayPiece(double x, double y, GeoPoint p, GeoPoint q, int* crossings);

// Adds the crossings of the ray with a flattened edge whose box reaches the point; false when the
// point lies on it.
bool EdgeCountsCrossings(const GraphEdge* e, double x, double y, int* crossings) {
  if (e->maxX < x || e->minY > y || e->maxY < y) return true;
  if (e->minX > x) {
    // Wholly to the right: the parity of its crossings is told by its ends.
    *crossings += (e->poly[0].y > y) != (e->poly[e->polyCount - 1].y > y);
    return true;
  }
  for (int i = 0; i + 1 < e->polyCount; ++i) {
    if (!RayPiece(x, y, e->poly[i], e->poly[i + 1], crossings)) return false;
  }
  return true;
}

bool RayPiece(double x, double y, GeoPoint p, GeoPoint q, int* crossings) {
  const double px = p.x, py = p.y, qx = q.x, qy = q.y;
  const double cross = (qx - px) * (y - py) - (qy - py) * (x - px);
  if (cross == 0 && x >= std::min(px, qx) && x <= std::max(px, qx) && y >= std::min(py, qy) &&
      y <= std::max(py, qy)) {
    return false;
  }
  if ((py > y) != (qy > y)) {
    const double at = px + (y - py) * (qx - px) / (qy - py);
    if (at > x) ++*crossings;
  }
  return true;
}

// The even-odd test of a point against the edges of the rows (all flattened).
int RowsPointInside(const EdgeRows& rows, double x, double y, std::vector<int>* near, int* inside) {
  const int64_t row = int64_t(std::floor(y));
  EdgeRowsCandidates(rows, row, row + 1, near);
  int crossings = 0;
  for (int k : *near) {
    const GraphEdge* e = rows.edges[size_t(k)];
    if (!EdgeCountsCrossings(e, x, y, &crossings)) return 0;
  }
  *inside = crossings & 1;
  return 1;
}

// The graph points are tested against, its edges by rows when it has many.
struct ProbeTarget {
  EdgeGraph* graph;
  bool indexed;
  EdgeRows rows;
};

int ProbeClass(ProbeTarget& other, double x, double y, std::vector<int>* near, bool* onOutline) {
  int inside = 0;
  *onOutline = other.indexed ? !RowsPointInside(other.rows, x, y, near, &inside)
                             : !EdgeGraphPointInside(other.graph, x, y, &inside);
  return inside ? EDGE_INSIDE : EDGE_OUTSIDE;
}

// Classifies the edges of every contour of g against `other`, flattening each and handing it to
// the lister of g's own rows when there is one; false when memory runs out.
bool EdgeGraphClassifyAll(EdgeGraph* g, ProbeTarget& other, bool isB, int op, EdgeRowsLister* own) {
  std::vector<int> near;
  const int sharedClass = (op == BOOL_A_MINUS_B) != isB ? EDGE_INSIDE : EDGE_OUTSIDE;
  for (int k = 0; k < g->count; ++k) {
    EdgeContour& c = g->contours[k];
    GraphEdge* e = c.first;
    bool hits = false;
    // The edges at hits are probed; an edge between hits takes the class of the last probed
    // edge before it.
    int last = -1;
    do {
      if (own) {
        if (!GraphEdgeFlatten(e)) return false;
        EdgeRowsListerAdd(own, k, e);
      }
      if (isB) e->state |= EDGE_OF_B;
      else e->state &= uint8_t(~EDGE_OF_B);
      e->flags &= uint8_t(~EDGE_SCRATCH);
      if (e->flags & (EDGE_HIT_START | EDGE_HIT_END)) {
        hits = true;
        double x, y;
        if (!(e->flags & EDGE_HIT_START)) {
          x = e->points[0].x, y = e->points[0].y;
        } else if (!(e->flags & EDGE_HIT_END)) {
          x = GraphEdgeEnd(e).x, y = GraphEdgeEnd(e).y;
        } else if (e->polyCount > 2) {
          x = e->poly[e->polyCount / 2].x, y = e->poly[e->polyCount / 2].y;
        } else {
          x = (double(e->points[0].x) + GraphEdgeEnd(e).x) / 2;
          y = (double(e->points[0].y) + GraphEdgeEnd(e).y) / 2;
        }
        bool on;
        const int cls = ProbeClass(other, x, y, &near, &on);
        if (on) e->state |= EDGE_ON_OUTLINE;
        else e->state &= uint8_t(~EDGE_ON_OUTLINE);
        last = on ? sharedClass : cls;
        GraphEdgeSetClass(e, last);
        e->flags |= EDGE_SCRATCH;
      } else if (last >= 0) {
        GraphEdgeSetClass(e, last);
      }
      e = e->next;
    } while (e != c.first);
    c.flags &= uint8_t(~CONTOUR_CLASS_MASK);
    if (hits) {
      // The edges before the first probed one follow the last probed one of the ring.
      for (; !(e->flags & EDGE_SCRATCH); e = e->next) GraphEdgeSetClass(e, last);
      continue;
    }
    // Classified whole by its first point that lies off the other outline.
    int cls = EDGE_OUTSIDE;
    do {
      bool on;
      const int probe = ProbeClass(other, e->points[0].x, e->points[0].y, &near, &on);
      if (!on) {
        cls = probe;
        break;
      }
      e = e->next;
    } while (e != c.first);
    c.flags |= uint8_t((cls == EDGE_INSIDE ? 1 : 2) << 1);
  }
  return true;
}

// The class of the first decided edge of the other graph that meets `decided` at its end
// (or start); -1 when there is none.
int FacingClass(const GraphEdge* decided, bool atStart) {
  const EdgeList& list = atStart ? decided->startNeighbours : decided->endNeighbours;
  for (int k = 0; k < list.count; ++k) {
    if (!(list.items[k]->state & EDGE_ON_OUTLINE)) return GraphEdgeClass(list.items[k]);
  }
  return -1;
}

// The edges of A that lie on B's outline, judged again by their neighbours: where the edges of
// B beside them are classed as A's decided edges there are, B lies on the other side and the
// edge takes the pass class, else the opposite one.
void EdgeGraphSecondPass(EdgeGraph* a, int passClass, bool needOutside) {
  bool shared = false, outside = false;
  for (int k = 0; k < a->count; ++k) {
    const GraphEdge* e = a->contours[k].first;
    do {
      shared = shared || (e->state & EDGE_ON_OUTLINE);
      outside = outside || (!(e->state & EDGE_ON_OUTLINE) && GraphEdgeClass(e) == EDGE_OUTSIDE);
      e = e->next;
    } while (e != a->contours[k].first);
  }
  if (!shared || (needOutside && !outside)) return;
  for (int k = 0; k < a->count; ++k) {
    GraphEdge* first = a->contours[k].first;
    GraphEdge* e = first;
    do {
      if (e->state & EDGE_ON_OUTLINE) {
        bool same = true;
        for (int side = 0; side < 2 && same; ++side) {
          const GraphEdge* d = side ? e->prev : e->next;
          while (d != e && (d->state & EDGE_ON_OUTLINE)) d = side ? d->prev : d->next;
          if (d == e) continue;
          const int facing = FacingClass(d, side == 0);
          same = facing < 0 || facing == GraphEdgeClass(d);
        }
        GraphEdgeSetClass(e, same ? passClass : 1 - passClass);
      }
      e = e->next;
    } while (e != first);
  }
}

struct Keep {
  int a, b;
  bool Kept(const GraphEdge* e) const {
    return !Excluded(e) && !(e->flags & EDGE_VISITED) && GraphEdgeClass(e) == ((e->state & EDGE_OF_B) ? b : a);
  }
};

// The next edge along the outline of what is kept from the vertex at the end of travel.
GraphEdge* GraphEdgeSwitch(GraphEdge* cur, bool* forward, const Keep& keep, GraphEdge* start,
                           bool* atStart) {
  const GeoPoint v = *forward ? GraphEdgeEnd(cur) : GraphEdgeStart(cur);
  GraphEdge* along = *forward ? cur->next : cur->prev;
  auto leaves = [&](GraphEdge* x, bool* dir) {
    if (GraphEdgeStart(x) == v) *dir = true;
    else if (GraphEdgeEnd(x) == v) *dir = false;
    else return false;
    return true;
  };
  if (along == start) *atStart = true;
  if (keep.Kept(along)) return along;
  // The edges meeting there, and the edges meeting those.
  const EdgeList& near = *forward ? cur->endNeighbours : cur->startNeighbours;
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < near.count; ++k) {
      GraphEdge* const* cands = &near.items[k];
      int candCount = 1;
      if (pass == 1) {
        bool dx;
        if (!leaves(near.items[k], &dx)) continue;
        const EdgeList& far = dx ? near.items[k]->startNeighbours : near.items[k]->endNeighbours;
        cands = far.items;
        candCount = far.count;
      }
      for (int c = 0; c < candCount; ++c) {
        GraphEdge* y = cands[c];
        if (y == cur) continue;
        bool dir;
        if (y == start && leaves(y, &dir)) *atStart = true;
        if (keep.Kept(y) && leaves(y, &dir)) {
          *forward = dir;
          return y;
        }
      }
    }
  }
  return nullptr;
}

bool TraceFrom(GraphOut* out, GraphEdge* start, const Keep& keep) {
  out->start = out->count;
  GraphEdge* cur = start;
  bool forward = true;
  for (;;) {
    cur->flags |= EDGE_VISITED;
    if (!GraphEdgeEmit(out, cur, forward)) return false;
    bool atStart = false;
    GraphEdge* next = GraphEdgeSwitch(cur, &forward, keep, start, &atStart);
    const bool closed = out->points[out->count - 1] == out->points[out->start];
    if (!next || (atStart && closed)) break;
    cur = next;
  }
  EndContour(out);
  return true;
}

// Whole contours without hits, then the traced ones; classification leaves a contour with hits
// without a class of its own.
bool EdgeGraphTraceAll(EdgeGraph* a, EdgeGraph* b, const Keep& keep, bool fromA, bool fromB,
                       GraphOut* out) {
  for (int g = 0; g < 2; ++g) {
    EdgeGraph* graph = g ? b : a;
    const int kept = g ? keep.b : keep.a;
    for (int k = 0; k < graph->count; ++k) {
      EdgeContour& c = graph->contours[k];
      const int cls = (c.flags & CONTOUR_CLASS_MASK) >> 1;
      if ((c.flags & (CONTOUR_DONE | CONTOUR_EXCLUDED)) || cls == 0) continue;
      if ((cls == 1 && kept == EDGE_INSIDE) || (cls == 2 && kept == EDGE_OUTSIDE)) {
        if (!EmitContour(out, c)) return false;
      }
      c.flags |= CONTOUR_DONE;
    }
  }
  for (int g = 0; g < 2; ++g) {
    if (g ? !fromB : !fromA) continue;
    EdgeGraph* graph = g ? b : a;
    for (int k = 0; k < graph->count; ++k) {
      EdgeContour& c = graph->contours[k];
      if (c.flags & (CONTOUR_DONE | CONTOUR_EXCLUDED)) continue;
      GraphEdge* e = c.first;
      do {
        if (keep.Kept(e) && !TraceFrom(out, e, keep)) return false;
        e = e->next;
      } while (e != c.first);
      c.flags |= CONTOUR_DONE;
    }
  }
  return true;
}

void ClearMarks(EdgeGraph* g) {
  for (int k = 0; k < g->count; ++k) {
    EdgeContour& c = g->contours[k];
    c.flags &= uint8_t(~CONTOUR_DONE);
    GraphEdge* e = c.first;
    do {
      e->flags &= uint8_t(~EDGE_VISITED);
      e = e->next;
    } while (e != c.first);
  }
}

// A contour's edges are excluded with it and only here: a contour already in the state is left.
void SetExcluded(EdgeGraph* g, bool excluded) {
  for (int k = 0; k < g->count; ++k) {
    EdgeContour& c = g->contours[k];
    if (bool(c.flags & CONTOUR_EXCLUDED) == excluded) continue;
    c.flags = excluded ? uint8_t(c.flags | CONTOUR_EXCLUDED) : uint8_t(c.flags & ~CONTOUR_EXCLUDED);
    GraphEdge* e = c.first;
    do {
      e->state = excluded ? uint8_t(e->state | EDGE_EXCLUDED) : uint8_t(e->state & ~EDGE_EXCLUDED);
      e = e->next;
    } while (e != c.first);
  }
}

bool HasClosed(const EdgeGraph* g) {
  for (int k = 0; k < g->count; ++k) {
    if (g->contours[k].flags & CONTOUR_CLOSED) return true;
  }
  return false;
}

// A's edges against B and B's against A.
bool Classify(EdgeGraph* a, EdgeGraph* b, int op) {
  // Rows pay for themselves only on graphs of many edges. The points tested lie on the other
  // graph's edges, inside its contour boxes: only the edges that reach their range of y can count.
  constexpr int kIndexFrom = 64;
  int64_t minA, maxA, minB, maxB;
  EdgeGraphRangeY(*a, &minA, &maxA);
  EdgeGraphRangeY(*b, &minB, &maxB);
  ProbeTarget targetA{a, false, {}}, targetB{b, false, {}};
  if (!EdgeRowsOfGraph(&targetB.rows, b, minA, maxA, kIndexFrom)) return false;
  targetB.indexed = targetB.rows.rows > 0;
  // A's edges are listed while they are classified.
  EdgeRowsLister listA;
  EdgeRowsListerBegin(&listA, &targetA.rows, a, minB, maxB, kIndexFrom);
  if (!EdgeGraphClassifyAll(a, targetB, false, op, &listA)) return false;
  EdgeRowsListerEnd(&listA);
  targetA.indexed = targetA.rows.rows > 0;
  return EdgeGraphClassifyAll(b, targetA, true, op, nullptr);
}

bool Trace(EdgeGraph* a, EdgeGraph* b, int op, GraphOut* out) {
  Keep keep;
  BoolOpKeepClasses(op, &keep.a, &keep.b);
  return EdgeGraphTraceAll(a, b, keep, op != BOOL_B_MINUS_A, op != BOOL_A_MINUS_B, out);
}

bool EdgeGraphEmitDisjoint(EdgeGraph* g, GraphOut* out) {
  for (int k = 0; k < g->count; ++k) {
    EdgeContour& c = g->contours[k];
    if (c.flags & CONTOUR_CLOSED) continue;
    if (!EmitContour(out, c)) return false;
    c.flags |= CONTOUR_DONE;
  }
  return true;
}

int EdgeGraphBoolean(EdgeGraph* a, EdgeGraph* b, int op, GraphOut* out) {
  SetExcluded(a, false);
  // For the intersection of open paths with a region, only the paths' inside parts come out.
  SetExcluded(b, op == BOOL_INTERSECTION && !HasClosed(a));
  if (op == BOOL_UNION && (!EdgeGraphEmitDisjoint(a, out) || !EdgeGraphEmitDisjoint(b, out))) return 0;
  if (!EdgeGraphHitSearch(a, b)) return 0;
  if (!Classify(a, b, op)) return 0;
  if (op == BOOL_UNION) EdgeGraphSecondPass(a, EDGE_INSIDE, true);
  if (op == BOOL_A_MINUS_B) EdgeGraphSecondPass(a, EDGE_OUTSIDE, false);
  return Trace(a, b, op, out) ? 1 : 0;
}

int EdgeGraphSplitThree(EdgeGraph* a, EdgeGraph* b, GraphOut* out, int* ends) {
  SetExcluded(a, false);
  SetExcluded(b, false);
  if (!EdgeGraphHitSearch(a, b)) return 0;
  const int ops[3] = {BOOL_INTERSECTION, BOOL_A_MINUS_B, BOOL_B_MINUS_A};
  ends[0] = out->count;
  for (int k = 0; k < 3; ++k) {
    ClearMarks(a);
    ClearMarks(b);
    if (!Classify(a, b, ops[k])) return 0;
    if (ops[k] == BOOL_A_MINUS_B) EdgeGraphSecondPass(a, EDGE_OUTSIDE, false);
    if (!Trace(a, b, ops[k], out)) return 0;
    ends[k + 1] = out->count;
  }
  return 1;
}

// One group: its subpaths, each a group of its own, united one after the other; the graph of
// the whole group is given and freed.
int GroupNormalize(const GeoPoint* points, const uint8_t* types, int count, EdgeGraph* a,
                   GeoPoint* outPoints, uint8_t* outTypes, int* outCount) {
  if (a->count < 2) return EdgeGraphEmitAll(a, outPoints, outTypes, outCount);
  std::vector<int32_t> starts;
  for (int i = 0; i < count; ++i) {
    if (NodeRole(types[i]) == NODE_MOVE && i + 1 < count && NodeRole(types[i + 1]) != NODE_MOVE) starts.push_back(i);
  }
  starts.push_back(count);
  starts[0] = 0;
  EdgeGraphFree(a);
  int ok = EdgeGraphFromGroup(points, types, starts.data(), 1, a);
  EdgeGraph b{0, nullptr};
  for (size_t k = 2; ok && k < starts.size(); ++k) {
    ok = EdgeGraphFromGroup(points, types, starts.data(), int(k), &b);
    if (ok) ok = EdgeGraphCombine(a, &b, BOOL_UNION, outPoints, outTypes, outCount, nullptr);
    EdgeGraphFree(&b);
    EdgeGraphFree(a);
    if (ok && k + 1 < starts.size()) {
      const int32_t whole[2] = {0, *outCount};
      ok = EdgeGraphFromGroup(outPoints, outTypes, whole, 1, a);
      *outCount = 0;
    }
  }
  return ok;
}

}  // namespace

void BoolOpKeepClasses(int op, int* keepA, int* keepB) {
  switch (op) {
    case BOOL_UNION: *keepA = EDGE_OUTSIDE, *keepB = EDGE_OUTSIDE; break;
    case BOOL_A_MINUS_B: *keepA = EDGE_OUTSIDE, *keepB = EDGE_INSIDE; break;
    case BOOL_B_MINUS_A: *keepA = EDGE_INSIDE, *keepB = EDGE_OUTSIDE; break;
    default: *keepA = EDGE_INSIDE, *keepB = EDGE_INSIDE; break;
  }
}

int EdgeGraphPointInside(EdgeGraph* graph, double x, double y, int* inside) {
  int crossings = 0;
  for (int k = 0; k < graph->count; ++k) {
    const EdgeContour& c = graph->contours[k];
    if (x < c.minX || x > c.maxX || y < c.minY || y > c.maxY) continue;
    GraphEdge* e = c.first;
    do {
      if (e->maxX >= x && e->minY <= y && e->maxY >= y) {
        if (!GraphEdgeFlatten(e) || !EdgeCountsCrossings(e, x, y, &crossings)) return 0;
      }
      e = e->next;
    } while (e != c.first);
  }
  *inside = crossings & 1;
  return 1;
}

int EdgeGraphEmitAll(const EdgeGraph* graph, GeoPoint* outPoints, uint8_t* outTypes, int* outCount) {
  GraphOut out{outPoints, outTypes, *outCount, *outCount};
  for (int k = 0; k < graph->count; ++k) {
    if (!EmitContour(&out, graph->contours[k])) return 0;
  }
  *outCount = out.count;
  return 1;
}

int EdgeGraphCombine(EdgeGraph* a, EdgeGraph* b, int op, GeoPoint* outPoints, uint8_t* outTypes,
                     int* outCount, int* ends) {
  GraphOut out{outPoints, outTypes, *outCount, *outCount};
  int result;
  if (EdgeGraphEqual(a, b)) {
    // The same region: its union and intersection are itself, its differences empty.
    const bool whole = op == BOOL_UNION || op == BOOL_INTERSECTION || op == BOOL_SPLIT_THREE;
    if (ends) ends[0] = out.count;
    result = whole ? EdgeGraphEmitAll(a, outPoints, outTypes, &out.count) : 1;
    if (ends) ends[1] = ends[2] = ends[3] = out.count;
  } else if (op == BOOL_SPLIT_THREE) {
    int local[4];
    result = EdgeGraphSplitThree(a, b, &out, ends ? ends : local);
  } else {
    result = EdgeGraphBoolean(a, b, op, &out);
  }
  *outCount = out.count;
  return result;
}

int PathCombineGroups(const GeoPoint* points, const uint8_t* types, int count,
                      const int32_t* bounds, int op, GeoPoint* outPoints, uint8_t* outTypes,
                      int* outCount, int* success) {
  *success = 0;
  *outCount = 0;
  if (count <= 0 || !bounds || bounds[0] != 0) return 0;
  int groups = 0;
  while (bounds[groups] < count) {
    if (bounds[groups + 1] <= bounds[groups] || bounds[groups + 1] > count) return 0;
    ++groups;
  }
  ShellWaitCursorBegin();
  EdgeGraph a{0, nullptr}, b{0, nullptr};
  int ok = EdgeGraphFromGroup(points, types, bounds, 1, &a);
  if (ok && groups == 1) ok = GroupNormalize(points, types, count, &a, outPoints, outTypes, outCount);
  for (int k = 2; ok && k <= groups; ++k) {
    ShellWaitCursorAnimate();
    if (k > 2) {
      const int32_t whole[2] = {0, *outCount};
      ok = EdgeGraphFromGroup(outPoints, outTypes, whole, 1, &a);
      *outCount = 0;
    }
    if (ok) ok = EdgeGraphFromGroup(points, types, bounds, k, &b);
    if (ok) ok = EdgeGraphCombine(&a, &b, op, outPoints, outTypes, outCount, nullptr);
    EdgeGraphFree(&a);
    EdgeGraphFree(&b);
  }
  EdgeGraphFree(&a);
  EdgeGraphFree(&b);
  ShellWaitCursorEnd();
  if (!ok) {
    *outCount = 0;
    return 0;
  }
  for (int i = 0; i < *outCount; ++i) {
    if (NodeRole(outTypes[i]) != NODE_MOVE && (outTypes[i] & NODE_CLOSED)) outTypes[i] &= uint8_t(~NODE_MARKED);
  }
  *success = *outCount > 0 ? 1 : 0;
  return *success;
}
