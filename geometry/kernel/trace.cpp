/*
 * Copies stretches of a path, whole segments or parts cut at parameters and in either direction,
 * into an output that is a fixed or a growing pair of arrays. A contour begins with one start
 * point; pieces then add just the points after their own start, so each piece must begin where the
 * output currently ends. Room is reserved before points are appended, because the append itself
 * checks nothing. Closing the contour puts its last point exactly on its first.
 */
#include "geometry/kernel/trace.h"

#include <algorithm>

#include "foundation/memory/memory.h"

#include "geometry/kernel/primitives.h"
#include "geometry/paths/node_types.h"

namespace {

constexpr uint8_t kLineEnd = NODE_LINE | NODE_MARKED;
constexpr uint8_t kCurveEnd = NODE_CURVE | NODE_MARKED;

bool IsCurve(const uint8_t* types, int node) { return NodeRole(types[node]) == NODE_CURVE; }
// A curve occupies its end node and the two controls before it, so its start is three nodes back.
int StartOf(const uint8_t* types, int node) { return IsCurve(types, node) ? node - 3 : node - 1; }

// Appends a cubic's last three points, or in reverse its first three.
void AppendCubic(TraceOut* out, const GeoPoint* c, bool forward, uint8_t kind) {
  if (forward) {
    TraceAppend(out, c[1], NODE_CONTROL);
    TraceAppend(out, c[2], NODE_CONTROL);
    TraceAppend(out, c[3], uint8_t(kCurveEnd | kind));
  } else {
    // Travelling backwards swaps the controls and ends at c[0]; c[3] is already the last point of
    // the output.
    TraceAppend(out, c[2], NODE_CONTROL);
    TraceAppend(out, c[1], NODE_CONTROL);
    TraceAppend(out, c[0], uint8_t(kCurveEnd | kind));
  }
}

// The part of the segment ending at `node` between a and b, travelling from a to b; parts that
// reach an end of a curve are cut as its halves.
bool AppendPart(const TracePath* path, int node, double a, double b, TraceOut* out) {
  // An empty part is a success that adds nothing, which lets a walk begin or end exactly on a
  // node.
  if (a == b) return true;
  const bool forward = a < b;
  const int start = StartOf(path->types, node);
  // The kind comes from the node being travelled towards, which is the segment's start when going
  // backwards.
  const uint8_t kind = NodeKind(path->types[forward ? node : start]);
  const bool curve = IsCurve(path->types, node);
  // Checked for the whole segment first, so a cubic is never left half written.
  if (!TraceHasRoom(out, curve ? 3 : 1)) return false;
  const GeoPoint* p = path->points;
  if (!curve) {
    const GeoPoint at = b == 1 ? p[node] : b == 0 ? p[start] : LinePointAtT(p[start], p[node], b);
    TraceAppend(out, at, uint8_t(kLineEnd | kind));
    return true;
  }
  const GeoPoint* c = p + start;
  // The cut is made in the curve's own direction and reversed on output: going from 0.8 to 0.3
  // cuts 0.3..0.8 and appends it from its far end.
  const double lo = forward ? a : b, hi = forward ? b : a;
  if (lo == 0 && hi == 1) {
    AppendCubic(out, c, forward, kind);
  } else if (hi == 1) {
    GeoPoint half[4];
    BezSplitAtT(c, lo, nullptr, half);
    AppendCubic(out, half, forward, kind);
  } else if (lo == 0) {
    GeoPoint half[4];
    BezSplitAtT(c, hi, half, nullptr);
    AppendCubic(out, half, forward, kind);
  } else {
    GeoPoint sub[4];
    BezSubcurve(c, lo, hi, sub);
    AppendCubic(out, sub, forward, kind);
  }
  return true;
}

}  // namespace

TraceOut TraceOutFixed(GeoPoint* points, uint8_t* types) {
  // Not owned, so the arrays are neither grown nor freed here; the caller must provide
  // TRACE_MAX_NODES entries in both.
  return TraceOut{points, types, 0, TRACE_MAX_NODES, false};
}

bool TraceOutOwned(TraceOut* out, int initialCapacity) {
  const int cap = std::clamp(initialCapacity, 16, TRACE_MAX_NODES);
  *out = TraceOut{static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * size_t(cap))),
                  static_cast<uint8_t*>(MemAlloc(size_t(cap))), 0, cap, true};
  // On failure one array may still be held; `owned` is set, so TraceOutFree releases it.
  return out->points && out->types;
}

void TraceOutFree(TraceOut* out) {
  if (!out->owned) return;
  MemFree(out->points);
  MemFree(out->types);
  out->points = nullptr;
  out->types = nullptr;
  out->capacity = 0;
}

bool TraceReserve(TraceOut* out, int n, int limit) {
  const int need = out->count + n;
  if (need > limit) return false;
  if (need <= out->capacity) return true;
  if (!out->owned) return false;
  // Doubling keeps reallocations rare: a capacity of 16 that needs 17 becomes 32.
  const int cap = std::min(std::max(need, 2 * out->capacity), TRACE_MAX_NODES);
  auto* pts = static_cast<GeoPoint*>(MemRealloc(out->points, sizeof(GeoPoint) * size_t(cap)));
  if (!pts) return false;
  // Stored at once, since the old block may be gone. The capacity rises only after both arrays
  // have grown, so a failure on the types leaves a usable output.
  out->points = pts;
  auto* types = static_cast<uint8_t*>(MemRealloc(out->types, size_t(cap)));
  if (!types) return false;
  out->types = types;
  out->capacity = cap;
  return true;
}

bool TraceHasRoom(TraceOut* out, int k) {
  // The limit of TRACE_MAX_NODES - 1 keeps one node in reserve.
  return out->count < TRACE_APPEND_LIMIT && TraceReserve(out, k, TRACE_MAX_NODES - 1);
}

void TraceAppend(TraceOut* out, GeoPoint p, uint8_t type) {
  out->points[out->count] = p;
  out->types[out->count++] = type;
}

bool TraceStartContour(TraceOut* out, GeoPoint p, uint8_t type) {
  if (out->count >= TRACE_START_LIMIT || !TraceReserve(out, 1, TRACE_MAX_NODES)) return false;
  TraceAppend(out, p, type);
  return true;
}

// The contour must already hold a node, as the last one is rewritten.
void TraceEndContour(TraceOut* out, int contourStart, bool closed) {
  const int last = out->count - 1;
  if (closed) {
    out->types[last] = uint8_t((out->types[last] | NODE_CLOSED) & ~NODE_MARKED);
  } else {
    out->types[last] = uint8_t((out->types[last] & ~NODE_CLOSED) | NODE_MARKED);
  }
  out->points[last] = out->points[contourStart];
}

GeoPoint TracePointAt(const TracePath* path, int node, double t) {
  const int start = StartOf(path->types, node);
  if (!IsCurve(path->types, node)) {
    return t == 1 ? path->points[node] : LinePointAtT(path->points[start], path->points[node], t);
  }
  GeoPoint half[4];
  // The split gives the same rounded point that a cut at t gives in AppendPart, so a contour
  // started here joins its first piece.
  BezSplitAtT(path->points + start, t, half, nullptr);
  return half[3];
}

void TraceSubpathOf(const TracePath* path, int node, int* first, int* last) {
  int s = node;
  while (s > 0 && NodeRole(path->types[s]) != NODE_MOVE) --s;
  int e = node + 1;
  while (e < path->count && NodeRole(path->types[e]) != NODE_MOVE) ++e;
  *first = s;
  *last = e - 1;
}

int TraceNextSegment(const uint8_t* types, int first, int last, int node, bool forward) {
  if (forward) {
    if (node >= last) return TypesNextSegEnd(types, first + 1, last + 1);
    return TypesNextSegEnd(types, node + 1, last + 1);
  }
  // The start node of a segment is the end node of the one before. With a move at 0, a line to 1
  // and a curve ending at 4, going back from 4 gives 1 and from 1 wraps to 4.
  const int start = StartOf(types, node);
  return start <= first ? last : start;
}

int TracePathPiece(const TracePath* path, int fromNode, double tFrom, int toNode, double tTo,
                   bool forward, TraceOut* out) {
  // A target behind the start on the same segment, or equal to it, means going round the subpath:
  // forward from 0.7 to 0.2 takes 0.7..1, the other segments, then 0..0.2.
  if (fromNode == toNode && (forward ? tTo > tFrom : tTo < tFrom)) {
    return TraceSegmentPiece(path, fromNode, tFrom, tTo, out);
  }
  int first, last;
  TraceSubpathOf(path, fromNode, &first, &last);
  const double segEnd = forward ? 1 : 0, segStart = forward ? 0 : 1;
  if (!AppendPart(path, fromNode, tFrom, segEnd, out)) return 0;
  // Whole segments up to the one that ends at the target node; a subpath has at most
  // last - first segments, so a target outside it stops the walk.
  int node = fromNode;
  for (int steps = 0;; ++steps) {
    node = TraceNextSegment(path->types, first, last, node, forward);
    if (node == toNode) break;
    // Nodes appended before a failure stay in the output.
    if (steps > last - first) return 0;
    if (!AppendPart(path, node, segStart, segEnd, out)) return 0;
  }
  return AppendPart(path, toNode, segStart, tTo, out) ? 1 : 0;
}

int TraceSegmentPiece(const TracePath* path, int node, double tFrom, double tTo, TraceOut* out) {
  return AppendPart(path, node, tFrom, tTo, out) ? 1 : 0;
}
