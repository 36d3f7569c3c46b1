#include "geometry/kernel/combine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "geometry/kernel/kernel.h"
#include "geometry/kernel/primitives.h"
#include "geometry/kernel/work_memory.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"

namespace {

struct Subpath {
  int first, last;
  GeoRect box;
  bool crossed;
};

bool BoxesMeet(const GeoRect& a, const GeoRect& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

GeoRect BoxOf(GeoPoint p, GeoPoint q) {
  GeoRect r{p.x, p.y, p.x, p.y};
  BoundsAddPoint(&r, q);
  return r;
}

bool IsCurve(const TracePath* p, int node) { return NodeRole(p->types[node]) == NODE_CURVE; }
int StartOf(const TracePath* p, int node) { return IsCurve(p, node) ? node - 3 : node - 1; }

GeoRect SegmentBox(const TracePath* p, int node) {
  if (IsCurve(p, node)) return BezControlBounds(p->points + node - 3);
  return BoxOf(p->points[node - 1], p->points[node]);
}

std::vector<Subpath> ClosedSubpaths(const TracePath* p) {
  std::vector<Subpath> subs;
  for (int s = 0; s < p->count;) {
    int e = s + 1;
    while (e < p->count && NodeRole(p->types[e]) != NODE_MOVE) ++e;
    const int last = e - 1;
    if (last > s && (p->types[last] & NODE_CLOSED) && p->points[last] == p->points[s]) {
      GeoRect box;
      GeoRectOfPoints(p->points + s, last - s + 1, &box);
      subs.push_back({s, last, box, false});
    }
    s = e;
  }
  return subs;
}

// The closed subpath holding `node`, or -1.
int SubpathIndex(const std::vector<Subpath>& subs, int node) {
  auto it = std::upper_bound(subs.begin(), subs.end(), node,
                             [](int n, const Subpath& s) { return n < s.first; });
  if (it == subs.begin()) return -1;
  --it;
  return node <= it->last ? int(it - subs.begin()) : -1;
}

// The pieces of one segment of a subpath, flattened once.
struct FlatSegment {
  int node;
  GeoRect box;
  int offset, pieces;  // into the shared point list: pieces + 1 points
};

// The segments of a flattened subpath by the rows of equal height their boxes reach, so that a
// search meets only the segments near a box; candidates come out in segment order.
struct SegmentRows {
  int64_t bottom = 0, rowHeight = 1;
  int rows = 0;
  std::vector<int> first;  // rows + 1 offsets into `items`
  std::vector<int> items;
};

struct FlatSubpath {
  std::vector<FlatSegment> segments;
  std::vector<GeoPoint> points;
  SegmentRows rows;
};

void BuildRows(const GeoRect& box, const std::vector<FlatSegment>& segments, SegmentRows* r) {
  r->rows = int(std::clamp<size_t>(segments.size(), 1, 4096));
  r->bottom = box.bottom;
  r->rowHeight = (int64_t(box.top) - box.bottom) / r->rows + 1;
  r->first.assign(size_t(r->rows) + 1, 0);
  auto span = [&](const GeoRect& b, int* lo, int* hi) {
    *lo = int(std::clamp<int64_t>((b.bottom - r->bottom) / r->rowHeight, 0, r->rows - 1));
    *hi = int(std::clamp<int64_t>((b.top - r->bottom) / r->rowHeight, 0, r->rows - 1));
  };
  for (const FlatSegment& seg : segments) {
    int lo, hi;
    span(seg.box, &lo, &hi);
    for (int k = lo; k <= hi; ++k) ++r->first[size_t(k) + 1];
  }
  for (int k = 0; k < r->rows; ++k) r->first[size_t(k) + 1] += r->first[size_t(k)];
  r->items.resize(size_t(r->first[size_t(r->rows)]));
  std::vector<int> fill(r->first.begin(), r->first.end() - 1);
  for (size_t i = 0; i < segments.size(); ++i) {
    int lo, hi;
    span(segments[i].box, &lo, &hi);
    for (int k = lo; k <= hi; ++k) r->items[size_t(fill[size_t(k)]++)] = int(i);
  }
}

// The segments whose rows a box reaches, in segment order.
void RowCandidates(const SegmentRows& r, const GeoRect& box, std::vector<int>* out) {
  out->clear();
  const int64_t lo = (int64_t(box.bottom) - r.bottom) / r.rowHeight - (box.bottom < r.bottom);
  const int64_t hi = (int64_t(box.top) - r.bottom) / r.rowHeight;
  if (hi < 0 || lo >= r.rows) return;
  const int from = int(std::max<int64_t>(lo, 0)), to = int(std::min<int64_t>(hi, r.rows - 1));
  for (int k = from; k <= to; ++k) {
    out->insert(out->end(), r.items.begin() + r.first[size_t(k)], r.items.begin() + r.first[size_t(k) + 1]);
  }
  if (from != to) {
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
  }
}

FlatSubpath FlattenSubpath(const TracePath* p, const Subpath& s) {
  FlatSubpath f;
  GeoPoint flat[33];
  for (int node = TypesNextSegEnd(p->types, s.first + 1, s.last + 1); node <= s.last;
       node = TypesNextSegEnd(p->types, node + 1, s.last + 1)) {
    const int n = SegFlatten(p->points, p->types, node, flat);
    f.segments.push_back({node, SegmentBox(p, node), int(f.points.size()), n});
    f.points.insert(f.points.end(), flat, flat + n + 1);
  }
  BuildRows(s.box, f.segments, &f.rows);
  return f;
}

// ---- Crossings at vertices -------------------------------------------------------------------

// The start and end of piece `piece` (1-based) of the segment ending at `node`.
void PieceEnds(const TracePath* p, int node, int piece, GeoPoint* p0, GeoPoint* p1) {
  GeoPoint flat[33];
  const int n = SegFlatten(p->points, p->types, node, flat);
  piece = std::clamp(piece, 1, n);
  *p0 = flat[piece - 1];
  *p1 = flat[piece];
}

// The point before the start of the piece along its closed subpath.
GeoPoint PointBefore(const TracePath* p, int node, int piece) {
  GeoPoint flat[33];
  if (piece > 1) {
    SegFlatten(p->points, p->types, node, flat);
    return flat[piece - 2];
  }
  int first, last;
  TraceSubpathOf(p, node, &first, &last);
  const int prev = TraceNextSegment(p->types, first, last, node, false);
  const int n = SegFlatten(p->points, p->types, prev, flat);
  return flat[n - 1];
}

// True when q and r lie on one side of the line p0-p1 (or on it): a touch, not a crossing.
bool SideTestPair(GeoPoint p0, GeoPoint p1, GeoPoint q, GeoPoint r) {
  const int sq = SegSideSign(p0, p1, q), sr = SegSideSign(p0, p1, r);
  return (sq <= 0 && sr <= 0) || (sq >= 0 && sr >= 0);
}

// The exact dot product of p - v and q - v.
__int128 Dot(GeoPoint v, GeoPoint p, GeoPoint q) {
  return __int128(int64_t(p.x) - v.x) * (int64_t(q.x) - v.x) + __int128(int64_t(p.y) - v.y) * (int64_t(q.y) - v.y);
}

// At a vertex v of both paths, with A's neighbours before and after it and B's: true when B
// passes from one side of A's corner to the other. A neighbour of B along one of A's edges
// leaves the meeting to the overlap and counts as a touch.
bool CornerCrossTest(GeoPoint v, GeoPoint aBefore, GeoPoint aAfter, GeoPoint bBefore, GeoPoint bAfter) {
  // q lies inside the corner swept counter-clockwise from the edge toward aAfter to the edge
  // toward aBefore; 0 outside, 1 inside, -1 on an edge's ray.
  auto side = [&](GeoPoint q) {
    const int toAfter = SegSideSign(v, aAfter, q), toBefore = SegSideSign(v, aBefore, q);
    auto along = [&](GeoPoint e) { return Dot(v, q, e) > 0; };
    if ((toAfter == 0 && along(aAfter)) || (toBefore == 0 && along(aBefore))) return -1;
    const int turn = SegSideSign(v, aAfter, aBefore);
    if (turn > 0) return toAfter > 0 && toBefore < 0 ? 1 : 0;
    if (turn < 0) return toAfter > 0 || toBefore < 0 ? 1 : 0;
    // A straight corner: its left side; a spike: nothing inside.
    const bool straight = Dot(v, aAfter, aBefore) < 0;
    return straight && toAfter > 0 ? 1 : 0;
  };
  const int before = side(bBefore), after = side(bAfter);
  return before >= 0 && after >= 0 && before != after;
}

bool CombineFilterTouches(const TracePath* a, const TracePath* b, CrossRec* recs, int* count) {
  int kept = 0;
  for (int k = 0; k < *count; ++k) {
    CrossRec& r = recs[k];
    if (r.touchKind != TOUCH_NONE) {
      GeoPoint a0, a1, b0, b1;
      PieceEnds(a, r.nodeA, r.pieceA, &a0, &a1);
      PieceEnds(b, r.nodeB, r.pieceB, &b0, &b1);
      if (r.touchKind == TOUCH_B_START) {
        r.keep = !SideTestPair(a0, a1, PointBefore(b, r.nodeB, r.pieceB), b1);
      } else if (r.touchKind == TOUCH_A_START) {
        r.keep = !SideTestPair(b0, b1, PointBefore(a, r.nodeA, r.pieceA), a1);
      } else {
        r.keep = CornerCrossTest(a0, PointBefore(a, r.nodeA, r.pieceA), a1,
                                 PointBefore(b, r.nodeB, r.pieceB), b1);
      }
    }
    if (r.keep) recs[kept++] = r;
  }
  *count = kept;
  return true;
}

// ---- Rings and classification ----------------------------------------------------------------

// Links the records of each closed subpath of X into a ring in path order.
void CrossRingLink(CrossRec* recs, int count, const std::vector<Subpath>& subs, bool alongA) {
  std::vector<int> order(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) order[size_t(i)] = i;
  auto node = [&](int i) { return alongA ? recs[i].nodeA : recs[i].nodeB; };
  auto param = [&](int i) { return alongA ? recs[i].tA : recs[i].tB; };
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return node(x) != node(y) ? node(x) < node(y) : param(x) < param(y);
  });
  for (size_t k = 0; k < order.size();) {
    const int sub = SubpathIndex(subs, node(order[k]));
    size_t e = k + 1;
    while (e < order.size() && SubpathIndex(subs, node(order[e])) == sub) ++e;
    for (size_t i = k; i < e; ++i) {
      const int cur = order[i], nxt = order[i + 1 < e ? i + 1 : k];
      if (alongA) {
        recs[cur].nextA = nxt;
        recs[nxt].prevA = cur;
      } else {
        recs[cur].nextB = nxt;
        recs[nxt].prevB = cur;
      }
    }
    k = e;
  }
}

// 1 and the flag when the point of X's segment at t lies off the other path's outline.
int SampleInside(const TracePath* x, int node, double t, const TracePath* other, int* inside) {
  GeoPoint p;
  double exactX;
  if (IsCurve(x, node)) {
    double ex, ey;
    BezPowerPointAt(x->points + node - 3, t, &ex, &ey);
    GeoPoint half[4];
    BezSplitAtT(x->points + node - 3, t, half, nullptr);
    p = half[3];
    exactX = ex;
  } else {
    p = LinePointAtTEx(x->points[node - 1], x->points[node], t, &exactX);
  }
  return PathPointInsideF(other->points, other->types, other->count, p, exactX, inside);
}

// Whether the piece of X from crossing (rNode, rT) to (sNode, sT) lies inside the other path:
// points inside the piece are tried until one lies off the other outline; none counts outside.
int PieceInside(const TracePath* x, int rNode, double rT, int sNode, double sT, const TracePath* other) {
  int inside = 0;
  if (rNode == sNode && sT > rT) {
    return SampleInside(x, sNode, (rT + sT) / 2, other, &inside) ? inside : 0;
  }
  if (sT > 0 && SampleInside(x, sNode, sT / 2, other, &inside)) return inside;
  if (rT < 1 && SampleInside(x, rNode, (rT + 1) / 2, other, &inside)) return inside;
  int first, last;
  TraceSubpathOf(x, sNode, &first, &last);
  int seg = sNode;
  for (int steps = 0; steps <= last - first; ++steps) {
    const GeoPoint v = x->points[StartOf(x, seg)];
    if (PathPointInside(other->points, other->types, other->count, v, &inside)) return inside;
    seg = TraceNextSegment(x->types, first, last, seg, false);
    if (seg == rNode) break;
  }
  return 0;
}

void CombineClassifyAlong(CrossRec* recs, int count, const TracePath* x, const TracePath* other, bool alongA) {
  for (int k = 0; k < count; ++k) {
    CrossRec& s = recs[k];
    const CrossRec& r = recs[alongA ? s.prevA : s.prevB];
    if (alongA) {
      const uint8_t in = uint8_t(PieceInside(x, r.nodeA, r.tA, s.nodeA, s.tA, other));
      s.inAIn = in;
      recs[s.prevA].inAOut = in;
    } else {
      const uint8_t in = uint8_t(PieceInside(x, r.nodeB, r.tB, s.nodeB, s.tB, other));
      s.inBIn = in;
      recs[s.prevB].inBOut = in;
    }
  }
}

void CombineClassifyPieces(CrossRec* recs, int count, const TracePath* a, const TracePath* b,
                           const std::vector<Subpath>& subsA, const std::vector<Subpath>& subsB) {
  CrossRingLink(recs, count, subsB, false);
  CrossRingLink(recs, count, subsA, true);
  CombineClassifyAlong(recs, count, a, b, true);
  CombineClassifyAlong(recs, count, b, a, false);
}

// ---- Traces ----------------------------------------------------------------------------------

struct CombineWork {
  const TracePath* a;
  const TracePath* b;
  CrossRec* recs;
  int count;
};

GeoPoint PointOnA(const CombineWork& w, const CrossRec& c) { return TracePointAt(w.a, c.nodeA, c.tA); }
GeoPoint PointOnB(const CombineWork& w, const CrossRec& c) { return TracePointAt(w.b, c.nodeB, c.tB); }

// The outline's jump over A's piece from c to d: a zero-length piece ending at c, then a move to d.
bool CombineEmitBreak(const CombineWork& w, const CrossRec& c, const CrossRec& d, TraceOut* out) {
  if (!TraceHasRoom(out, 2)) return false;
  TraceAppend(out, PointOnA(w, c), NODE_LINE | NODE_MARKED);
  TraceAppend(out, PointOnA(w, d), NODE_MOVE | NODE_MARKED);
  return true;
}

// A free start: a crossing where a piece of B outside A is still unused.
int FreeStart(const CombineWork& w) {
  for (int i = 0; i < w.count; ++i) {
    const CrossRec& c = w.recs[i];
    if ((!c.inBOut && !c.visBOut) || (!c.inBIn && !c.visBIn)) return i;
  }
  return -1;
}

// Traces the contours of B minus A (union false) or A united with B. Pieces of B outside A are
// taken in both; of A, the pieces inside B for the difference and outside B for the union.
bool TraceContours(const CombineWork& w, bool unite, bool closed, TraceOut* out) {
  const int maxSteps = 4 * w.count + 4;
  for (int start; (start = FreeStart(w)) >= 0;) {
    const int contourStart = out->count;
    const uint8_t startType = closed ? NODE_MOVE | NODE_CLOSED | NODE_MARKED : NODE_MOVE | NODE_MARKED;
    if (!TraceStartContour(out, PointOnB(w, w.recs[start]), startType)) return false;
    int g = start;
    for (int steps = 0;; ++steps) {
      if (steps > maxSteps) return false;
      CrossRec& c = w.recs[g];
      int to;
      if (!c.inBOut && !c.visBOut) {
        to = c.nextB;
        c.visBOut = 1;
        w.recs[to].visBIn = 1;
        if (!TracePathPiece(w.b, c.nodeB, c.tB, w.recs[to].nodeB, w.recs[to].tB, true, out)) return false;
      } else if (!c.inBIn && !c.visBIn) {
        to = c.prevB;
        c.visBIn = 1;
        w.recs[to].visBOut = 1;
        if (!TracePathPiece(w.b, c.nodeB, c.tB, w.recs[to].nodeB, w.recs[to].tB, false, out)) return false;
      } else {
        // On along A: the piece inside B for the difference, outside it for the union.
        const bool wantIn = !unite;
        bool forward;
        if (c.inAOut == wantIn && !c.visAOut) {
          forward = true;
        } else if (c.inAIn == wantIn && !c.visAIn) {
          forward = false;
        } else {
          return false;
        }
        to = forward ? c.nextA : c.prevA;
        if (forward) {
          c.visAOut = 1;
          w.recs[to].visAIn = 1;
        } else {
          c.visAIn = 1;
          w.recs[to].visAOut = 1;
        }
        const CrossRec& d = w.recs[to];
        const bool ok = closed ? TracePathPiece(w.a, c.nodeA, c.tA, d.nodeA, d.tA, forward, out) != 0
                               : CombineEmitBreak(w, c, d, out);
        if (!ok) return false;
      }
      g = to;
      if (g == start) break;
    }
    // An outline that ends with a jump back to its start needs no final move.
    if (!closed && NodeRole(out->types[out->count - 1]) == NODE_MOVE) --out->count;
    TraceEndContour(out, contourStart, closed);
  }
  return true;
}

bool CombineTraceDifference(const CombineWork& w, bool holes, TraceOut* out) {
  return TraceContours(w, false, holes, out);
}

bool CombineTraceUnion(CombineWork& w, TraceOut* out) {
  for (int i = 0; i < w.count; ++i) {
    CrossRec& c = w.recs[i];
    c.visAIn = c.visAOut = c.visBIn = c.visBOut = 0;
  }
  return TraceContours(w, true, true, out);
}

// Whether a crossing-free subpath of X lies inside the other path, judged by a point of it off
// the other outline: its end nodes first, then the middles of its lines.
bool SubpathInside(const TracePath* x, const Subpath& s, const TracePath* other) {
  int inside = 0;
  for (int i = s.first; i <= s.last; ++i) {
    if (NodeIsControl(x->types[i])) continue;
    if (PathPointInside(other->points, other->types, other->count, x->points[i], &inside)) return inside;
  }
  for (int i = s.first + 1; i <= s.last; ++i) {
    if (NodeRole(x->types[i]) != NODE_LINE && NodeRole(x->types[i]) != NODE_CURVE) continue;
    if (SampleInside(x, i, 0.5, other, &inside)) return inside;
  }
  return false;
}

// Appends the crossing-free subpaths of X that lie inside (or outside) the other path.
bool AppendUncrossed(const TracePath* x, const std::vector<Subpath>& subs, const TracePath* other,
                     bool wantInside, TraceOut* out) {
  for (const Subpath& s : subs) {
    if (s.crossed || SubpathInside(x, s, other) != wantInside) continue;
    const int n = s.last - s.first + 1;
    if (!TraceReserve(out, n, TRACE_MAX_NODES)) return false;
    std::memcpy(out->points + out->count, x->points + s.first, sizeof(GeoPoint) * size_t(n));
    std::memcpy(out->types + out->count, x->types + s.first, size_t(n));
    out->count += n;
  }
  return true;
}

// An output that grows as the trace needs, freed on every exit.
struct TraceBlock {
  TraceOut out{};
  bool ok;
  explicit TraceBlock(int capacity) : ok(TraceOutOwned(&out, capacity)) {}
  ~TraceBlock() { TraceOutFree(&out); }
  TraceBlock(const TraceBlock&) = delete;
  TraceBlock& operator=(const TraceBlock&) = delete;
};

bool CopyOut(const TraceOut& from, GeoPoint* points, uint8_t* types, PathCountRec* count) {
  if (from.count > count->capacity) return false;
  std::memcpy(points, from.points, sizeof(GeoPoint) * size_t(from.count));
  std::memcpy(types, from.types, size_t(from.count));
  count->count = from.count;
  return true;
}

}  // namespace

int PathFindCrossings(const TracePath* a, const TracePath* b, CrossRec* recs, int capacity,
                      int* outCount) {
  *outCount = 0;
  if (!PathKernelNodesValid(a->points, a->types, a->count) ||
      !PathKernelNodesValid(b->points, b->types, b->count)) {
    return 0;
  }
  if (a->count <= 0 || b->count <= 0) return 1;
  GeoRect boxA, boxB;
  GeoRectOfPoints(a->points, a->count, &boxA);
  GeoRectOfPoints(b->points, b->count, &boxB);
  if (!BoxesMeet(boxA, boxB)) return 1;
  const std::vector<Subpath> subsA = ClosedSubpaths(a), subsB = ClosedSubpaths(b);
  std::vector<FlatSubpath> flatB;
  flatB.reserve(subsB.size());
  for (const Subpath& sb : subsB) flatB.push_back(FlattenSubpath(b, sb));
  int n = 0;
  GeoPoint fa[33];
  std::vector<int> candidates;
  for (const Subpath& sa : subsA) {
    for (size_t k = 0; k < subsB.size(); ++k) {
      const Subpath& sb = subsB[k];
      if (!BoxesMeet(sa.box, sb.box)) continue;
      const FlatSubpath& fb = flatB[k];
      for (int ia = TypesNextSegEnd(a->types, sa.first + 1, sa.last + 1); ia <= sa.last;
           ia = TypesNextSegEnd(a->types, ia + 1, sa.last + 1)) {
        const GeoRect segBox = SegmentBox(a, ia);
        if (!BoxesMeet(segBox, sb.box)) continue;
        RowCandidates(fb.rows, segBox, &candidates);
        if (candidates.empty()) continue;
        const int nA = SegFlatten(a->points, a->types, ia, fa);
        for (int i = 1; i <= nA; ++i) {
          const GeoRect pieceBox = BoxOf(fa[i - 1], fa[i]);
          for (int candidate : candidates) {
            const FlatSegment& seg = fb.segments[size_t(candidate)];
            if (!BoxesMeet(seg.box, segBox)) continue;
            const GeoPoint* q = fb.points.data() + seg.offset;
            for (int j = 1; j <= seg.pieces; ++j) {
              if (!BoxesMeet(BoxOf(q[j - 1], q[j]), pieceBox)) continue;
              GeoPoint at{0, 0};
              const int bits = SegClassify(fa[i - 1], fa[i], q[j - 1], q[j], &at);
              double tA, tB;
              int touch;
              if (!SegIntersectParams(fa[i - 1], fa[i], q[j - 1], q[j], &at, &tA, &tB, bits, &touch)) continue;
              if (n >= capacity) return 0;
              CrossRec& r = recs[n++];
              r = CrossRec{};
              r.touchKind = touch;
              r.keep = 1;
              r.tA = (i - 1 + tA) / nA;
              r.nodeA = ia;
              r.tB = (j - 1 + tB) / seg.pieces;
              r.nodeB = seg.node;
              r.pieceA = i;
              r.pieceB = j;
              r.prevA = r.prevB = r.nextA = r.nextB = -1;
            }
          }
        }
      }
    }
  }
  std::stable_sort(recs, recs + n, [](const CrossRec& x, const CrossRec& y) {
    return x.nodeA != y.nodeA ? x.nodeA < y.nodeA : x.tA < y.tA;
  });
  *outCount = n;
  return 1;
}

int PathCombine(GeoPoint* aPoints, uint8_t* aTypes, PathCountRec* aCount, const GeoPoint* bPoints,
                const uint8_t* bTypes, int bCount, GeoPoint* outPoints, uint8_t* outTypes,
                PathCountRec* outCount, int add, int holes) {
  if (!aCount || !outCount || aCount->count > aCount->capacity ||
      !PathKernelNodesValid(aPoints, aTypes, aCount->count) ||
      !PathKernelNodesValid(bPoints, bTypes, bCount)) {
    return 0;
  }
  const TracePath a{aPoints, aTypes, aCount->count}, b{bPoints, bTypes, bCount};
  KernelWork<CrossRec> recs{COMBINE_MAX_CROSSINGS};
  const int room = 2 * (a.count + b.count) + 64;
  TraceBlock difference(room);
  if (!recs.data || !difference.ok) return 0;
  int count = 0;
  if (!PathFindCrossings(&a, &b, recs.data, COMBINE_MAX_CROSSINGS, &count)) return 0;
  CombineFilterTouches(&a, &b, recs.data, &count);

  std::vector<Subpath> subsA = ClosedSubpaths(&a), subsB = ClosedSubpaths(&b);
  for (int i = 0; i < count; ++i) {
    subsA[size_t(SubpathIndex(subsA, recs.data[i].nodeA))].crossed = true;
    subsB[size_t(SubpathIndex(subsB, recs.data[i].nodeB))].crossed = true;
  }
  CombineWork w{&a, &b, recs.data, count};
  if (count > 0) CombineClassifyPieces(recs.data, count, &a, &b, subsA, subsB);

  // B minus A: the traced contours, B's crossing-free subpaths outside A and, as holes, A's
  // inside B.
  if (!CombineTraceDifference(w, holes != 0, &difference.out) ||
      !AppendUncrossed(&b, subsB, &a, false, &difference.out) ||
      (holes && !AppendUncrossed(&a, subsA, &b, true, &difference.out))) {
    return 0;
  }
  if (!add) return CopyOut(difference.out, outPoints, outTypes, outCount) ? 1 : 0;

  // A united with B: the traced contours and the crossing-free subpaths of each outside the
  // other, A's first.
  TraceBlock united(room);
  if (!united.ok || !CombineTraceUnion(w, &united.out) ||
      !AppendUncrossed(&a, subsA, &b, false, &united.out) ||
      !AppendUncrossed(&b, subsB, &a, false, &united.out) ||
      difference.out.count > outCount->capacity || united.out.count > aCount->capacity) {
    return 0;
  }
  CopyOut(difference.out, outPoints, outTypes, outCount);
  CopyOut(united.out, aPoints, aTypes, aCount);
  return 1;
}
