/*
 * Cuts a self-crossing subpath into loops at its crossings and passes the resulting contours of
 * the whole path on to the merge. Each crossing becomes two linked passages, and sorting these
 * along the subpath cuts it into stretches. The trace follows a stretch, jumps to the partner of
 * the passage it reaches and goes on until it is back at its start. Finding, ordering and tracing
 * share one record array and must run in that order, since the trace relies on the partner links
 * and visited flags. Contours collect in a buffer of their own, so the input is read completely
 * before the output arrays are written.
 */
#include "geometry/kernel/untangle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/shell_services.h"
#include "geometry/kernel/flat_segments.h"
#include "geometry/kernel/kernel.h"
#include "geometry/kernel/merge.h"
#include "geometry/kernel/primitives.h"
#include "geometry/kernel/work_memory.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"
#include "geometry/subpath_inside.h"

namespace {

GeoPoint PassagePoint(const TracePath* sub, const SelfCrossRec& r) {
  return TracePointAt(sub, r.segment, r.t);
}

// The closed bit of the move node decides for the whole subpath.
bool SubpathOpen(const TracePath* sub) { return !(sub->types[0] & NODE_CLOSED); }

}  // namespace

// Works on the flattened pieces of each segment and converts a hit back to a parameter over the
// whole segment, so curves and lines give the same kind of record.
int SubpathSelfCrossings(const TracePath* sub, SelfCrossRec* recs, int first, int* outCount) {
  FlatSegments flat;
  FlattenSubpath(sub->points, sub->types, sub->count, &flat);
  const std::vector<FlatSegment>& segs = flat.segments;
  const int n = int(segs.size());
  const bool closed = !SubpathOpen(sub);
  // The later segments whose boxes meet each segment's, found by a sweep along x and tested in
  // the order of the segments.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  // With the boxes sorted by left edge, the inner loop can stop at the first one that starts
  // beyond box.right, because no later one can meet it.
  std::sort(order.begin(), order.end(),
            [&](int x, int y) { return segs[size_t(x)].box.left < segs[size_t(y)].box.left; });
  std::vector<std::pair<int, int>> pairs;
  for (size_t k = 0; k < order.size(); ++k) {
    const GeoRect& box = segs[size_t(order[k])].box;
    for (size_t m = k + 1; m < order.size() && segs[size_t(order[m])].box.left <= box.right; ++m) {
      const int i = std::min(order[k], order[m]), j = std::max(order[k], order[m]);
      // Neighbours are never tested; the last and the first segment of a closed subpath meet
      // at its start.
      if (j < i + 2 || (closed && i == 0 && j == n - 1)) continue;
      if (RectsMeet(box, segs[size_t(order[m])].box)) pairs.push_back({i, j});
    }
  }
  // The sweep finds pairs in x order. Sorting puts pairs with the same first segment side by side,
  // which the grouping below depends on.
  std::sort(pairs.begin(), pairs.end());
  const GeoPoint* pts = flat.points.data();
  int count = first;
  for (size_t from = 0; from < pairs.size();) {
    size_t to = from;
    while (to < pairs.size() && pairs[to].first == pairs[from].first) ++to;
    const FlatSegment& si = segs[size_t(pairs[from].first)];
    for (int pi = 1; pi <= si.pieces; ++pi) {
      const GeoPoint a0 = pts[si.offset + pi - 1], a1 = pts[si.offset + pi];
      const GeoRect aBox = PieceBox(a0, a1);
      for (size_t q = from; q < to; ++q) {
        const FlatSegment& sj = segs[size_t(pairs[q].second)];
        if (!RectsMeet(aBox, sj.box)) continue;
        const bool curveJ = NodeRole(sub->types[sj.node]) == NODE_CURVE;
        for (int pj = 1; pj <= sj.pieces; ++pj) {
          const GeoPoint b0 = pts[sj.offset + pj - 1], b1 = pts[sj.offset + pj];
          if (!RectsMeet(aBox, PieceBox(b0, b1))) continue;
          GeoPoint cross;
          const int bits = SegClassify(a0, a1, b0, b1, &cross);
          double tA, tB;
          int touch;
          if (!SegIntersectParams(a0, a1, b0, b1, &cross, &tA, &tB, bits, &touch)) continue;
          // For example, a hit halfway along piece 3 of 4 gives (2 + 0.5) / 4 = 0.625.
          const double ti = (pi - 1 + tA) / si.pieces, tj = (pj - 1 + tB) / sj.pieces;
          // Exact comparison works here: the last piece with tA at 1 gives pieces / pieces, which
          // is exactly 1.
          if (curveJ && ti == 1 && tj == 0) continue;
          // A crossing on the joint of two pieces can turn up on both: the end of piece 2 of 4 and
          // the start of piece 3 both give 0.5. A second record would add a false pair of
          // passages.
          if (count > first) {
            const SelfCrossRec& last = recs[count - 1];
            if (last.segment == si.node && std::fabs(last.t - ti) <= SELF_CROSS_TOLERANCE &&
                last.segmentOther == sj.node &&
                std::fabs(last.tOther - tj) <= SELF_CROSS_TOLERANCE) {
              continue;
            }
          }
          // The caller's array has 2 * (1024 + 1) records: this limit plus the pseudo crossing,
          // doubled for the second passages added by SelfCrossOrder.
          if (count - first >= SELF_CROSS_LIMIT) return 0;
          recs[count++] = {ti, tj, si.node, sj.node, -1, 0};
        }
      }
    }
    from = to;
  }
  *outCount = count - first;
  return 1;
}

// For an open subpath the crossings must already start at index 1, because slot 0 is filled here.
int SelfCrossOrder(const TracePath* sub, SelfCrossRec* recs, int crossings, bool open) {
  int n = open ? 1 : 0;
  if (open) {
    const int firstEnd = TypesNextSegEnd(sub->types, 1, sub->count);
    // Joins parameter 0 of the first segment to parameter 1 of the last, as if the subpath crossed
    // itself at its two ends. The trace can then end the open contour by the same test as a loop.
    recs[0] = {0, 1, firstEnd, sub->count - 1, -1, 0};
  }
  n += crossings;
  // Every crossing is passed twice, once on each of its segments.
  for (int k = 0; k < n; ++k) {
    const SelfCrossRec& r = recs[k];
    recs[n + k] = {r.tOther, r.t, r.segmentOther, r.segment, k, 0};
    recs[k].partner = n + k;
  }
  const int passages = 2 * n;
  // A selection sort, because partners are array indexes and each swap has to repair them.
  for (int a = 0; a < passages; ++a) {
    int best = a;
    for (int b = a + 1; b < passages; ++b) {
      const SelfCrossRec& x = recs[b];
      const SelfCrossRec& y = recs[best];
      if (x.segment < y.segment || (x.segment == y.segment && x.t < y.t)) best = b;
    }
    if (best == a) continue;
    std::swap(recs[a], recs[best]);
    // The partners of the two moved passages follow them.
    for (int k : {a, best}) {
      // If the swapped records are partners of each other, each must now name the other's new
      // place: with 2 and 5 swapped, the record now at 2 still says 2 and gets 5. Otherwise the
      // partner stayed where it was and is told the new index.
      const int p = recs[k].partner;
      if (p == a || p == best) {
        recs[k].partner = p == a ? best : a;
      } else {
        recs[p].partner = k;
      }
    }
  }
  // The far end has no stretch after it, so no contour may start there.
  if (open) recs[passages - 1].visited = 1;
  return passages;
}

int SelfCrossTrace(const TracePath* sub, SelfCrossRec* recs, int passages, TraceOut* out,
                   int untangle, int orientation) {
  const bool open = SubpathOpen(sub);
  const uint8_t closedBit = sub->types[0] & NODE_CLOSED;
  const int outStart = out->count;
  std::vector<int> loopStarts;
  // For an open subpath with one crossing the passages are 0 (start), 1 and 2 (partners) and 3
  // (end). The first contour runs 0 to 1, jumps to 2 and runs to 3, whose partner is the start.
  // The next runs 1 to 2 and closes as the loop.
  for (;;) {
    int start = 0;
    while (start < passages && recs[start].visited) ++start;
    if (start == passages) break;
    const int contour = out->count;
    if (!TraceStartContour(out, PassagePoint(sub, recs[start]), uint8_t(NODE_MOVE | NODE_MARKED | closedBit))) {
      return 0;
    }
    loopStarts.push_back(contour);
    int at = start;
    for (int guard = 0; guard <= passages; ++guard) {
      recs[at].visited = 1;
      // The modulo lets the last stretch of a closed subpath run over its start node to the first
      // passage.
      const int next = (at + 1) % passages;
      if (!TracePathPiece(sub, recs[at].segment, recs[at].t, recs[next].segment, recs[next].t, true,
                          out)) {
        return 0;
      }
      if (next == start || recs[next].partner == start) break;
      at = recs[next].partner;
    }
    // Only the move was written, so the contour is taken back. Its passage stays visited, and the
    // search moves on.
    if (out->count - contour < 2) {
      out->count = contour;
      loopStarts.pop_back();
      continue;
    }
    // An open subpath's first contour keeps its far end; every other contour closes on its start.
    if (!open) {
      TraceEndContour(out, contour, true);
    } else if (loopStarts.size() == 1) {
      // TraceEndContour would pull the last point onto the first, so the open contour's end node
      // is set directly.
      const int last = out->count - 1;
      out->types[last] = uint8_t((out->types[last] & ~NODE_CLOSED) | NODE_MARKED);
    } else {
      TraceEndContour(out, contour, false);
    }
  }
  if (!untangle) return 1;
  // A loop that is not inside the others runs with the subpath; one inside them runs against it.
  const int total = out->count - outStart;
  const int loops = int(loopStarts.size());
  // All decisions are made before any loop moves, since the inside test reads every loop of this
  // subpath in place. Indexes count from outStart, which keeps contours of earlier subpaths out of
  // the test.
  std::vector<uint8_t> drop(size_t(loops), 0);
  for (int k = 0; k < loops; ++k) {
    const int s = loopStarts[size_t(k)] - outStart;
    const int len = (k + 1 < loops ? loopStarts[size_t(k) + 1] - outStart : total) - s;
    const GeoPoint* pts = out->points + outStart;
    const uint8_t* types = out->types + outStart;
    const bool nested = GeoSubpathIsInside(pts, types, total, s, 0) &&
                        GeoSubpathIsInside(pts, types, total, s, len / 2);
    const int loopOrientation = GeoSignedArea(pts + s, len) > 0 ? 1 : 0;
    // With orientation 1, a loop of area 500 outside the others stays and one of -80 goes; nested
    // inside another, the -80 loop stays as a hole and an 80 loop goes.
    drop[size_t(k)] = nested ? loopOrientation == orientation : loopOrientation != orientation;
  }
  // Kept loops close up towards outStart. w never passes s, so the forward copy does not overwrite
  // nodes still to be read.
  int w = outStart;
  for (int k = 0; k < loops; ++k) {
    const int s = loopStarts[size_t(k)];
    const int e = k + 1 < loops ? loopStarts[size_t(k) + 1] : outStart + total;
    if (drop[size_t(k)]) continue;
    std::copy(out->points + s, out->points + e, out->points + w);
    std::copy(out->types + s, out->types + e, out->types + w);
    w += e - s;
  }
  out->count = w;
  return 1;
}

// The changed flag is set here but never cleared, so it adds up over the subpaths of a path.
int SubpathUntangle(const GeoPoint* points, const uint8_t* types, int n, TraceOut* out,
                    int untangle, int orientation, int* changed) {
  const TracePath sub{points, types, n};
  // Both passages of every crossing, and the pseudo crossing of an open subpath's ends.
  KernelWork<SelfCrossRec> recs(2 * (SELF_CROSS_LIMIT + 1));
  if (!recs.data) return 0;
  const bool open = SubpathOpen(&sub);
  int crossings = 0;
  if (n >= 2 && !SubpathSelfCrossings(&sub, recs.data, open ? 1 : 0, &crossings)) return 0;
  if (crossings == 0) {
    // An uncrossed subpath is copied node for node, and may fill the output up to TRACE_MAX_NODES
    // because the append limit does not apply.
    if (!TraceReserve(out, n, TRACE_MAX_NODES)) return 0;
    for (int i = 0; i < n; ++i) TraceAppend(out, points[i], types[i]);
    return 1;
  }
  *changed = 1;
  const int passages = SelfCrossOrder(&sub, recs.data, crossings, open);
  return SelfCrossTrace(&sub, recs.data, passages, out, untangle, orientation);
}

int PathSimplifyEx(const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
                   uint8_t* outTypes, int* outCount, int untangle, int keepOrientation,
                   const double* areas, int* changed) {
  if (!PathKernelNodesValid(points, types, count) || !outCount) return 0;
  int changedFlag = 0;
  TraceOut blocks;
  if (!TraceOutOwned(&blocks, count + 16)) {
    TraceOutFree(&blocks);
    return 0;
  }
  double total = 0;
  int subpaths = 0, result = 1;
  for (int s = 0; s < count && result;) {
    // A run of moves counts from its last one.
    while (s + 1 < count && NodeRole(types[s + 1]) == NODE_MOVE) ++s;
    int e = s + 1;
    while (e < count && NodeRole(types[e]) != NODE_MOVE) ++e;
    ShellWaitCursorAnimate();
    // The areas are indexed by subpath, not by node; a run of moves takes up one entry at most.
    const double area = areas ? areas[subpaths] : GeoSignedArea(points + s, e - s);
    result = SubpathUntangle(points + s, types + s, e - s, &blocks, untangle, area >= 0 ? 1 : 0,
                             &changedFlag);
    total += area;
    ++subpaths;
    s = e;
  }
  // A single subpath has nothing to merge with, so its contours are the result.
  if (result && subpaths < 2) {
    std::copy(blocks.points, blocks.points + blocks.count, outPoints);
    std::copy(blocks.types, blocks.types + blocks.count, outTypes);
    *outCount = blocks.count;
  } else if (result) {
    ShellWaitCursorAnimate();
    TraceOut out = TraceOutFixed(outPoints, outTypes);
    // The sign of the summed areas gives the orientation for the whole path. The merge reads from
    // blocks, which must live until it returns.
    result = SubpathsMerge(blocks.points, blocks.types, blocks.count, &out, total > 0 ? 1 : 0,
                           keepOrientation, &changedFlag);
    *outCount = out.count;
  }
  TraceOutFree(&blocks);
  if (!result) return 0;
  // A lone move at the start is left out.
  if (*outCount >= 2 && NodeRole(outTypes[1]) == NODE_MOVE) {
    std::copy(outPoints + 1, outPoints + *outCount, outPoints);
    std::copy(outTypes + 1, outTypes + *outCount, outTypes);
    --*outCount;
  }
  // Written on success only; after a failure the caller's flag keeps its old value.
  if (changed) *changed = changedFlag;
  return 1;
}

int PathSimplify(const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
                 uint8_t* outTypes, int* outCount, int untangle, int keepOrientation,
                 int* changed) {
  return PathSimplifyEx(points, types, count, outPoints, outTypes, outCount, untangle,
                        keepOrientation, nullptr, changed);
}
