/*
 * Finds the points where the edges of two graphs meet, splits the edges of both there and links
 * the pieces that touch as neighbours. EdgeGraphHitSearch works in strict stages: all hits are
 * collected, each edge is split at its interior hits, hits at edge ends are settled, and
 * neighbours are linked. The Hit records tie the stages together, as the splits write their pieces
 * into them. The first piece of a split edge keeps the edge's record, so pointers gathered earlier
 * stay good.
 */
#include "geometry/kernel/edge_hits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/memory/memory.h"
#include "geometry/kernel/edge_rows.h"
#include "geometry/kernel/primitives.h"
#include "geometry/paths/node_types.h"
#include "geometry/rounding.h"

namespace {

using Wide = __int128;

// Coordinate differences can need 33 bits, so their products may exceed 64 bits; in 128 the sign
// and the zero test are exact.
Wide Cross(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return Wide(ax) * by - Wide(ay) * bx; }

// One hit between an edge of A and an edge of B, at polyline parameters ua and ub.
struct Hit {
  GraphEdge* a;
  GraphEdge* b;
  // The whole part is the polyline piece and the rest the place along it: 2.25 is a quarter of the
  // way along the third piece.
  double ua, ub;
  GeoPoint p;
  // The pieces that end and start at the hit, once the edges are split.
  GraphEdge* aEnd;
  GraphEdge* aStart;
  GraphEdge* bEnd;
  GraphEdge* bStart;
};

bool BoxesMeet(const GraphEdge* a, const GraphEdge* b) {
  return a->minX <= b->maxX && b->minX <= a->maxX && a->minY <= b->maxY && b->minY <= a->maxY;
}

bool ContoursMeet(const EdgeContour& a, const EdgeContour& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// The meetings of the two edges' polylines.
void EdgePairHits(GraphEdge* a, GraphEdge* b, std::vector<Hit>* hits) {
  for (int i = 0; i + 1 < b->polyCount; ++i) {
    const GeoPoint b0 = b->poly[i], b1 = b->poly[i + 1];
    if (!SegBoxTest(b0, b1, a->minX, a->maxX, a->minY, a->maxY)) continue;
    for (int k = 0; k + 1 < a->polyCount; ++k) {
      const GeoPoint a0 = a->poly[k], a1 = a->poly[k + 1];
      if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) || std::max(b0.x, b1.x) < std::min(a0.x, a1.x) ||
          std::max(a0.y, a1.y) < std::min(b0.y, b1.y) || std::max(b0.y, b1.y) < std::min(a0.y, a1.y)) {
        continue;
      }
      double s[2], t[2];
      GeoPoint p[2];
      const int n = SegSegIntersectF(a0, a1, b0, b1, s, t, p);
      // A meeting at an inner polyline point can be found from both pieces beside it, as piece 1
      // with s = 1 and piece 2 with s = 0; both give 2.0 and the same point, and
      // GraphEdgeSplitBoth treats the second as a repeat.
      for (int m = 0; m < n; ++m) hits->push_back({a, b, k + s[m], i + t[m], p[m], nullptr, nullptr, nullptr, nullptr});
    }
  }
}

// The hits of one edge, in order along it.
struct EdgeHit {
  double u;
  GeoPoint p;
  Hit* hit;
  bool isA;
};

void SetPieces(const EdgeHit& h, GraphEdge* ending, GraphEdge* starting) {
  if (h.isA) {
    h.hit->aEnd = ending;
    h.hit->aStart = starting;
  } else {
    h.hit->bEnd = ending;
    h.hit->bStart = starting;
  }
}

// A hit at an end of an edge splits nothing: the edge and its ring neighbour there are marked,
// once every edge is split. `next` is the edge that followed it before the splits.
struct EndHit {
  GraphEdge* edge;
  GraphEdge* next;
  bool atStart;
  EdgeHit hit;
};

void GraphEdgeHitAtEnd(const EndHit& h) {
  // The edge before may have been split, so its last piece is read from prev only now; at the far
  // end, the last piece of this edge is what now precedes the old next edge.
  GraphEdge* ending = h.atStart ? h.edge->prev : h.next->prev;
  GraphEdge* starting = h.atStart ? h.edge : h.next;
  ending->flags |= EDGE_HIT_END;
  starting->flags |= EDGE_HIT_START;
  SetPieces(h.hit, ending, starting);
}

// The working lists of the splits, kept from one edge to the next.
struct SplitLists {
  std::vector<EdgeHit> inner;
  std::vector<std::pair<EdgeHit, size_t>> repeats;  // hits at the point of an inner one
  std::vector<GraphEdge*> pieces;
  std::vector<GeoPoint> cutPoints;
  std::vector<int> cut;
  std::vector<GeoPoint*> store;
};

// Splits the edge at the interior hits (sorted, distinct points); false when memory runs out.
bool GraphEdgeSplitAt(GraphEdge* e, SplitLists* lists) {
  const std::vector<EdgeHit>& inner = lists->inner;
  const int m = int(inner.size());
  if (m == 0) return true;
  const int n = e->polyCount;
  const GeoPoint* poly = e->poly;
  const bool curve = e->pointCount == 4;
  // Piece 0 is written into e itself, so everything the later pieces need from the old edge is
  // copied first.
  const GeoPoint ctl[4] = {e->points[0], e->points[1], e->points[2], e->points[3]};
  const uint8_t endType = e->types[e->pointCount - 1];
  const uint8_t hitEnd = e->flags & EDGE_HIT_END;
  const uint8_t head = e->flags & (EDGE_RING_HEAD | EDGE_HIT_START);
  const EdgeList endNeighbours = e->endNeighbours;
  std::vector<GraphEdge*>& pieces = lists->pieces;
  pieces.assign(size_t(m) + 1, nullptr);
  pieces[0] = e;
  for (int k = 1; k <= m; ++k) {
    // All memory is taken before the edge is touched, so a failure here leaves the ring as it was.
    pieces[size_t(k)] = static_cast<GraphEdge*>(MemAlloc(sizeof(GraphEdge)));
    if (!pieces[size_t(k)]) {
      for (int j = 1; j < k; ++j) MemFree(pieces[size_t(j)]);
      return false;
    }
  }
  // The polylines of the pieces, cut from the edge's own at the hits: piece k holds the points
  // from cut[k] to cut[k + 1] - 1.
  std::vector<GeoPoint>& cutPoints = lists->cutPoints;
  std::vector<int>& cut = lists->cut;
  cutPoints.clear();
  cut.assign(size_t(m) + 2, 0);
  cutPoints.reserve(size_t(n + 2 * m));
  double from = 0;
  GeoPoint fromPoint = poly[0];
  // With 5 polyline points and one hit at 1.5, piece 0 gets points 0 and 1 and the hit, piece 1
  // gets the hit and points 2, 3 and 4, and cut becomes 0, 3, 7.
  for (int k = 0; k <= m; ++k) {
    const double to = k < m ? inner[size_t(k)].u : n - 1;
    const GeoPoint toPoint = k < m ? inner[size_t(k)].p : poly[n - 1];
    cutPoints.push_back(fromPoint);
    for (int i = int(std::floor(from)) + 1; i < to && i < n; ++i) {
      if (i > from) cutPoints.push_back(poly[i]);
    }
    cutPoints.push_back(toPoint);
    cut[size_t(k) + 1] = int(cutPoints.size());
    from = to;
    fromPoint = toPoint;
  }
  auto pieceSize = [&](int k) { return size_t(cut[size_t(k) + 1] - cut[size_t(k)]); };
  // Every piece's own polyline storage, made before anything changes.
  std::vector<GeoPoint*>& store = lists->store;
  store.assign(size_t(m) + 1, nullptr);
  for (int k = 0; curve && k <= m; ++k) {
    store[size_t(k)] = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * pieceSize(k)));
    if (!store[size_t(k)]) {
      for (int j = 0; j <= m; ++j) MemFree(store[size_t(j)]);
      for (int j = 1; j <= m; ++j) MemFree(pieces[size_t(j)]);
      return false;
    }
  }
  GraphEdge* after = e->next;
  from = 0;
  for (int k = 0; k <= m; ++k) {
    GraphEdge* p = pieces[size_t(k)];
    const double to = k < m ? inner[size_t(k)].u : n - 1;
    if (k > 0) {
      *p = *e;
      p->state &= uint8_t(~EDGE_IN_BLOCK);
      p->endNeighbours = {nullptr, 0};
      p->startNeighbours = {nullptr, 0};
    }
    const GeoPoint* v = cutPoints.data() + cut[size_t(k)];
    const size_t vn = pieceSize(k);
    // Polyline pieces count as equal steps of the curve's parameter: u = 1.5 among 4 pieces is
    // 0.375.
    const double lt0 = from / (n - 1), lt1 = to / (n - 1);
    if (curve) {
      GeoPoint sub[4];
      BezSubcurve(ctl, lt0, lt1, sub);
      // The computed ends are replaced with the hit points, so that adjoining pieces, and the
      // edges of the other graph, meet in identical coordinates.
      sub[0] = v[0];
      sub[3] = v[vn - 1];
      std::copy(sub, sub + 4, p->points);
      if (k == 0) MemFree(e->poly);
      std::copy(v, v + vn, store[size_t(k)]);
      p->poly = store[size_t(k)];
    } else {
      p->points[0] = v[0];
      p->points[1] = v[vn - 1];
      p->poly = p->points;
    }
    p->polyCount = int32_t(vn);
    p->types[0] = NODE_MOVE;
    // Only the last piece ends where the edge did, so it alone keeps the full end type; at a cut
    // just the role and NODE_MARKED are set.
    p->types[p->pointCount - 1] = k == m ? endType : uint8_t(NodeRole(endType) | NODE_MARKED);
    p->flags = uint8_t(p->flags & ~(EDGE_HIT_START | EDGE_HIT_END | EDGE_RING_HEAD));
    if (k == 0) p->flags |= head;
    if (k > 0) p->flags |= EDGE_HIT_START;
    if (k < m) p->flags |= EDGE_HIT_END;
    if (k == m) p->flags |= hitEnd;
    p->state |= EDGE_FLAT;
    p->endNeighbours = k == m ? endNeighbours : EdgeList{nullptr, 0};
    if (k > 0) {
      pieces[size_t(k) - 1]->next = p;
      p->prev = pieces[size_t(k) - 1];
    }
    GraphEdgeRenewBox(p);
    from = to;
  }
  pieces[size_t(m)]->next = after;
  after->prev = pieces[size_t(m)];
  for (int k = 0; k < m; ++k) SetPieces(inner[size_t(k)], pieces[size_t(k)], pieces[size_t(k) + 1]);
  return true;
}

using EdgeHitOf = std::pair<GraphEdge*, EdgeHit>;

// Splits one edge at its interior hits; the hits at its ends are kept for later.
bool GraphEdgeSplitBoth(GraphEdge* e, EdgeHitOf* from, EdgeHitOf* to, std::vector<EndHit>* ends,
                        SplitLists* lists) {
  // Pieces are cut in rising order of u, and sorting also brings hits at the same point next to
  // each other, which the test against inner.back() relies on.
  std::sort(from, to, [](const EdgeHitOf& x, const EdgeHitOf& y) { return x.second.u < y.second.u; });
  const GeoPoint start = GraphEdgeStart(e), end = GraphEdgeEnd(e);
  std::vector<EdgeHit>& inner = lists->inner;
  std::vector<std::pair<EdgeHit, size_t>>& repeats = lists->repeats;
  inner.clear();
  repeats.clear();
  for (const EdgeHitOf* it = from; it != to; ++it) {
    const EdgeHit& h = it->second;
    // The points decide, not u: a hit that rounds onto an end would otherwise cut off a piece
    // without length. e->next is noted now, because the split below changes it.
    if (h.p == start || h.p == end) {
      ends->push_back({e, e->next, h.p == start, h});
    } else if (!inner.empty() && inner.back().p == h.p) {
      repeats.push_back({h, inner.size() - 1});
    } else {
      inner.push_back(h);
    }
  }
  if (!GraphEdgeSplitAt(e, lists)) return false;
  for (const auto& [h, k] : repeats) {
    const Hit* same = inner[k].hit;
    const bool sameIsA = inner[k].isA;
    SetPieces(h, sameIsA ? same->aEnd : same->bEnd, sameIsA ? same->aStart : same->bStart);
  }
  return true;
}

// Each edge that meets the hit learns the edges of the other graph there.
bool GraphEdgeLinkAtHit(Hit* h) {
  GraphEdge* as[2] = {h->aEnd, h->aStart};
  GraphEdge* bs[2] = {h->bEnd, h->bStart};
  for (int k = 0; k < 2; ++k) {
    // The two ending pieces record the other graph's edges at their end, the two starting ones at
    // their start. All four pieces must be set by now; repeated hits do no harm, as EdgeListAdd
    // ignores duplicates.
    if (!EdgeListAdd(&h->aEnd->endNeighbours, bs[k]) || !EdgeListAdd(&h->aStart->startNeighbours, bs[k]) ||
        !EdgeListAdd(&h->bEnd->endNeighbours, as[k]) || !EdgeListAdd(&h->bStart->startNeighbours, as[k])) {
      return false;
    }
  }
  return true;
}

}  // namespace

int SegSegIntersectF(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1, double* s, double* t,
                     GeoPoint* hit) {
  const int64_t ax = int64_t(a1.x) - a0.x, ay = int64_t(a1.y) - a0.y;
  const int64_t bx = int64_t(b1.x) - b0.x, by = int64_t(b1.y) - b0.y;
  if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return 0;
  const int64_t cx = int64_t(b0.x) - a0.x, cy = int64_t(b0.y) - a0.y;
  const Wide det = Cross(ax, ay, bx, by);
  if (det == 0) {
    if (Cross(ax, ay, cx, cy) != 0) return 0;
    // Collinear: the ends of the overlap.
    int n = 0;
    // At most two distinct points are kept. On one axis, 0 to 10 against 4 to 20 gives 4 with s
    // 0.4 and t 0, and 10 with s 1 and t 0.375.
    auto add = [&](GeoPoint p, double sa, double tb) {
      for (int k = 0; k < n; ++k) {
        if (hit[k] == p) return;
      }
      if (n < 2) {
        s[n] = sa;
        t[n] = tb;
        hit[n++] = p;
      }
    };
    const double sb0 = SegParamOfPoint(a0, a1, b0), sb1 = SegParamOfPoint(a0, a1, b1);
    const double ta0 = SegParamOfPoint(b0, b1, a0), ta1 = SegParamOfPoint(b0, b1, a1);
    if (SegContainsPoint(b0, a0, a1)) add(b0, sb0, 0);
    if (SegContainsPoint(b1, a0, a1)) add(b1, sb1, 1);
    if (SegContainsPoint(a0, b0, b1)) add(a0, 0, ta0);
    if (SegContainsPoint(a1, b0, b1)) add(a1, 1, ta1);
    return n;
  }
  const double d = double(det);
  // Solves a0 + s * a = b0 + t * b by cross products. For (0,0)-(10,0) and (4,-2)-(4,6) det is 80,
  // s = 32 / 80 = 0.4 and t = 20 / 80 = 0.25, so the hit is (4,0).
  double sa = double(Cross(cx, cy, bx, by)) / d;
  double tb = double(Cross(cx, cy, ax, ay)) / d;
  if (sa < -GRAPH_EPSILON || sa > 1 + GRAPH_EPSILON || tb < -GRAPH_EPSILON || tb > 1 + GRAPH_EPSILON) return 0;
  // A value such as -1e-12 passes the tolerance and becomes exactly 0, so the hit takes the stored
  // end point below instead of a rounded one.
  sa = std::clamp(sa, 0.0, 1.0);
  tb = std::clamp(tb, 0.0, 1.0);
  *s = sa;
  *t = tb;
  // Ends meet exactly where they lie.
  if (sa == 0) *hit = a0;
  else if (sa == 1) *hit = a1;
  else if (tb == 0) *hit = b0;
  else if (tb == 1) *hit = b1;
  else *hit = {GeoRound(a0.x + ax * sa), GeoRound(a0.y + ay * sa)};
  return 1;
}

bool SegBoxTest(GeoPoint p0, GeoPoint p1, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY) {
  auto code = [&](GeoPoint p) {
    return (p.x < minX ? 1 : 0) | (p.x > maxX ? 2 : 0) | (p.y < minY ? 4 : 0) | (p.y > maxY ? 8 : 0);
  };
  const int c0 = code(p0), c1 = code(p1);
  if (c0 & c1) return false;
  if (c0 == 0 || c1 == 0 || (c0 | c1) == 3 || (c0 | c1) == 12) return true;
  // Ends in different outside regions: the segment meets the box when the box's corners do not
  // all lie on one side of it.
  const GeoPoint corners[4] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
  // For a box from 0 to 10 both ways, the segment (-2,5) to (5,-20) crosses y = 0 at x = -0.6, so
  // all four corners lie on one side and it misses. A corner on the line counts for neither side.
  int pos = 0, neg = 0;
  for (const GeoPoint& c : corners) {
    const int side = SegSideSign(p0, p1, c);
    pos += side > 0;
    neg += side < 0;
  }
  return pos < 4 && neg < 4;
}

int EdgeGraphHitSearch(EdgeGraph* a, EdgeGraph* b) {
  std::vector<Hit> hits;
  hits.reserve(16);
  EdgeRows rows;
  rows.edges.reserve(64);
  std::vector<int> near;
  for (int i = 0; i < a->count; ++i) {
    EdgeContour& ca = a->contours[i];
    if (ca.flags & CONTOUR_DONE) continue;
    for (int j = 0; j < b->count; ++j) {
      EdgeContour& cb = b->contours[j];
      if ((cb.flags & CONTOUR_DONE) || !ContoursMeet(ca, cb)) continue;
      if (!EdgeRowsOfContour(&rows, ca, cb)) return 0;
      GraphEdge* r = cb.first;
      do {
        if (r->minX <= ca.maxX && ca.minX <= r->maxX && r->minY <= ca.maxY && ca.minY <= r->maxY) {
          if (!GraphEdgeFlatten(r)) return 0;
          auto meet = [&](GraphEdge* e) {
            if (BoxesMeet(e, r) && !GraphEdgeSame(e, r)) EdgePairHits(e, r, &hits);
          };
          if (rows.rows == 0) {
            for (GraphEdge* e : rows.edges) meet(e);
          } else {
            EdgeRowsCandidates(rows, r->minY, r->maxY, &near);
            for (int k : near) meet(rows.edges[size_t(k)]);
          }
        }
        r = r->next;
      } while (r != cb.first);
    }
  }
  if (hits.empty()) return 1;
  // The hits of every edge, then every edge split at its own.
  std::vector<EdgeHitOf> byEdge;
  byEdge.reserve(hits.size() * 2);
  for (Hit& h : hits) {
    byEdge.push_back({h.a, {h.ua, h.p, &h, true}});
    byEdge.push_back({h.b, {h.ub, h.p, &h, false}});
  }
  // Only the grouping matters here: all entries of one edge become one run, so the edge is split
  // once, with u still measured on its uncut polyline.
  std::stable_sort(byEdge.begin(), byEdge.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<EndHit> ends;
  SplitLists lists;
  for (size_t k = 0; k < byEdge.size();) {
    size_t e = k;
    while (e < byEdge.size() && byEdge[e].first == byEdge[k].first) ++e;
    if (!GraphEdgeSplitBoth(byEdge[k].first, byEdge.data() + k, byEdge.data() + e, &ends, &lists)) return 0;
    k = e;
  }
  // End hits mark pieces of neighbouring edges, so they wait until the last split; the linking
  // then needs the pieces they fill in.
  for (const EndHit& h : ends) GraphEdgeHitAtEnd(h);
  for (Hit& h : hits) {
    if (!GraphEdgeLinkAtHit(&h)) return 0;
  }
  return 1;
}
