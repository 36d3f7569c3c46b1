#include "geometry/kernel/bands.h"

#include <algorithm>
#include <vector>

#include "geometry/kernel/primitives.h"
#include "geometry/kernel/trace.h"
#include "geometry/kernel/work_memory.h"
#include "geometry/paths/bezier.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"
#include "geometry/rounding.h"

namespace {

// The halving gives up past this depth: 32 cuts a side reach a unit box from any int32 box.
constexpr int kMaxDepth = 64;

// The halving also gives up past an amount of work, the nodes of every piece it cuts. A path
// whose every cut keeps most of its nodes on both sides (a zigzag across its whole box)
// doubles its pieces at each depth, so that 41 nodes could take billions of cuts; a path that
// splits well cuts about its node count at each depth.
int64_t CutBudget(int count) { return 64 * int64_t(count) + 65536; }

// The crossings search of one closed subpath against y = c.
struct LineScan {
  int32_t c;
  BandCrossRec* recs;
  int capacity;
  int n = 0;
  bool seen = false;
  bool pendingSet = false;
  BandCrossRec pending{};
  bool startBelow = false;  // the side the subpath leaves its start for, when it starts on the line

  bool Add(const BandCrossRec& r) {
    if (n >= capacity) return false;
    recs[n++] = r;
    return true;
  }
  // A vertex on the line counts when the path passes through it.
  bool Settle(bool endBelow) {
    if (!pendingSet) return true;
    pendingSet = false;
    pending.endIn = endBelow;
    return pending.endIn == pending.startIn || Add(pending);
  }
  // One straight piece; for a curve `j`/`pieces` place it on the whole cubic.
  bool Piece(GeoPoint a, GeoPoint b, int node, const GeoPoint* cubic, int j, int pieces) {
    if (a.y != c) {
      seen = true;
      if (b.y == c) {
        pending = BandCrossRec{b.x, double(j + 1) / pieces, node, uint8_t(a.y < c), 0, -1, 0, 0, -1};
        pendingSet = true;
      } else if ((a.y < c) != (b.y < c)) {
        const double u = double(int64_t(c) - a.y) / double(int64_t(b.y) - a.y);
        const double t = (j + u) / pieces;
        double x;
        if (cubic) {
          double y;
          BezPowerPointAt(cubic, t, &x, &y);
        } else {
          x = a.x + u * double(int64_t(b.x) - a.x);
        }
        return Add(BandCrossRec{GeoRound(x), t, node, uint8_t(a.y < c), 0, -1, uint8_t(b.y < c), 0, -1});
      }
      return true;
    }
    if (b.y == c) return true;
    if (seen) return Settle(b.y < c);
    seen = true;
    startBelow = b.y < c;
    return true;
  }
};

bool IsClosedSubpath(const GeoPoint* pts, const uint8_t* types, int first, int last) {
  return last > first && (types[last] & NODE_CLOSED) && pts[last] == pts[first];
}

int SubpathEnd(const uint8_t* types, int count, int first) {
  int e = first + 1;
  while (e < count && NodeRole(types[e]) != NODE_MOVE) ++e;
  return e - 1;
}

// The work of one band cut.
struct BandWork {
  const GeoPoint* given;  // the points that go into the output
  const GeoPoint* copy;   // the points cut along y
  const uint8_t* types;
  int count;
  int32_t low, high;
  BandCrossRec* lower;
  int nLower;
  BandCrossRec* upper;
  int nUpper;
  std::vector<int> inside;  // crossing-free subpaths inside the band
  TraceOut out;

  BandCrossRec& Rec(int32_t id) { return id & BAND_UPPER_FLAG ? upper[id & ~BAND_UPPER_FLAG] : lower[id]; }
  int ListSize(int32_t id) const { return id & BAND_UPPER_FLAG ? nUpper : nLower; }
  bool Free(int32_t id) {
    const BandCrossRec& r = Rec(id);
    return (r.startIn && !r.visStart) || (r.endIn && !r.visEnd);
  }
};

// Whether a crossing-free subpath lies inside the band: its first end node off both lines
// decides, else the middle of its first segment off them (a subpath whose corners all lie on
// the lines, such as a rectangle spanning the band, is decided by its edges).
bool SubpathInBand(const BandWork& w, int first, int last) {
  for (int i = first + 1; i <= last; ++i) {
    if (!NodeIsEnd(w.types[i])) continue;
    const int32_t y = w.copy[i].y;
    if (y != w.low && y != w.high) return y > w.low && y < w.high;
  }
  for (int i = first + 1; i <= last; ++i) {
    const uint8_t role = NodeRole(w.types[i]);
    double y;
    if (role == NODE_LINE) {
      y = (double(w.copy[i - 1].y) + w.copy[i].y) / 2;
    } else if (role == NODE_CURVE) {
      double x;
      BezPowerPointAt(w.copy + i - 3, 0.5, &x, &y);
    } else {
      continue;
    }
    if (y != w.low && y != w.high) return y > w.low && y < w.high;
  }
  return false;
}

// Links each closed subpath's records into a ring in path order, and lists the crossing-free
// subpaths that lie inside the band.
bool BandCrossLink(BandWork& w) {
  std::vector<int32_t> ids;
  ids.reserve(size_t(w.nLower + w.nUpper));
  for (int i = 0; i < w.nLower; ++i) ids.push_back(i);
  for (int i = 0; i < w.nUpper; ++i) ids.push_back(i | BAND_UPPER_FLAG);
  std::stable_sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) {
    const BandCrossRec &ra = w.Rec(a), &rb = w.Rec(b);
    if (ra.node != rb.node) return ra.node < rb.node;
    if (ra.t != rb.t) return ra.t < rb.t;
    return ra.endIn > rb.endIn;
  });
  size_t k = 0;
  for (int s = 0; s < w.count;) {
    const int last = SubpathEnd(w.types, w.count, s);
    if (IsClosedSubpath(w.copy, w.types, s, last)) {
      const size_t from = k;
      while (k < ids.size() && w.Rec(ids[k]).node <= last) ++k;
      if (k > from) {
        for (size_t i = from; i < k; ++i) {
          const int32_t nextId = ids[i + 1 < k ? i + 1 : from];
          w.Rec(ids[i]).next = nextId;
          w.Rec(nextId).prev = ids[i];
        }
      } else if (SubpathInBand(w, s, last)) {
        w.inside.push_back(s);
      }
    }
    s = last + 1;
  }
  return true;
}

// Appends the line node at a record's point and walks the contours of the band.
bool BandTraceContours(BandWork& w) {
  TracePath path{w.given, w.types, w.count};
  auto pointOf = [&](int32_t id) { return TracePointAt(&path, w.Rec(id).node, w.Rec(id).t); };
  const int maxSteps = 4 * (w.nLower + w.nUpper) + 4;
  for (;;) {
    int32_t start = -1;
    for (int i = 0; i < w.nLower && start < 0; ++i) if (w.Free(i)) start = i;
    for (int i = 0; i < w.nUpper && start < 0; ++i) if (w.Free(i | BAND_UPPER_FLAG)) start = i | BAND_UPPER_FLAG;
    if (start < 0) break;
    const int contourStart = w.out.count;
    if (!TraceStartContour(&w.out, pointOf(start), NODE_MOVE | NODE_CLOSED | NODE_MARKED)) return false;
    int32_t g = start;
    for (int steps = 0;; ++steps) {
      if (steps > maxSteps) return false;
      BandCrossRec& r = w.Rec(g);
      int32_t to;
      if (r.startIn && !r.visStart) {
        // The path arriving at g lies in the band: follow it backward.
        to = r.prev;
        r.visStart = 1;
        w.Rec(to).visEnd = 1;
        if (!TracePathPiece(&path, r.node, r.t, w.Rec(to).node, w.Rec(to).t, false, &w.out)) return false;
      } else if (r.endIn && !r.visEnd) {
        to = r.next;
        r.visEnd = 1;
        w.Rec(to).visStart = 1;
        if (!TracePathPiece(&path, r.node, r.t, w.Rec(to).node, w.Rec(to).t, true, &w.out)) return false;
      } else {
        // Along the band line: the records up to g tell whether the band's inside lies after
        // or before it.
        const int32_t flag = g & BAND_UPPER_FLAG;
        const int at = g & ~BAND_UPPER_FLAG, size = w.ListSize(g);
        int flags = 0;
        for (int i = 0; i <= at; ++i) {
          const BandCrossRec& q = w.Rec(i | flag);
          flags += (q.startIn != 0) + (q.endIn != 0);
        }
        const int step = flags & 1 ? 1 : -1;
        int i = at + step;
        for (;; i += step) {
          if (i < 0 || i >= size) return false;
          const int32_t id = i | flag;
          if (id == start || w.Free(id)) break;
        }
        to = i | flag;
        if (!TraceHasRoom(&w.out, 1)) return false;
        TraceAppend(&w.out, pointOf(to), NODE_LINE | NODE_MARKED);
      }
      g = to;
      if (g == start) break;
    }
    TraceEndContour(&w.out, contourStart, true);
  }
  // The crossing-free subpaths inside the band, whole.
  for (int s : w.inside) {
    const int last = SubpathEnd(w.types, w.count, s);
    if (!TraceReserve(&w.out, last - s + 1, TRACE_START_LIMIT)) return false;
    for (int i = s; i <= last; ++i) TraceAppend(&w.out, w.given[i], w.types[i]);
  }
  return true;
}

}  // namespace

int PathLineCrossings(int32_t c, const GeoPoint* points, const uint8_t* types, int count,
                      BandCrossRec* recs, int capacity, int* outCount) {
  if (!PathKernelNodesValid(points, types, count)) return 0;
  int n = 0;
  for (int s = 0; s < count;) {
    const int last = SubpathEnd(types, count, s);
    if (!IsClosedSubpath(points, types, s, last)) {
      s = last + 1;
      continue;
    }
    LineScan scan{c, recs + n, capacity - n};
    for (int i = s + 1; i <= last; ++i) {
      const uint8_t role = NodeRole(types[i]);
      bool ok = true;
      if (role == NODE_LINE) {
        ok = scan.Piece(points[i - 1], points[i], i, nullptr, 0, 1);
      } else if (role == NODE_CURVE) {
        const GeoPoint* cubic = points + i - 3;
        const GeoRect box = BezControlBounds(cubic);
        if (box.bottom > c || box.top < c) {
          scan.seen = true;
          continue;
        }
        GeoPoint flat[33];
        const int pieces = BezExpand(cubic, flat, BezStepCountByBounds(cubic));
        if (pieces < 0) return 0;
        for (int j = 0; j < pieces && ok; ++j) ok = scan.Piece(flat[j], flat[j + 1], i, cubic, j, pieces);
      }
      if (!ok) return 0;
    }
    if (points[s].y == c && scan.seen && !scan.Settle(scan.startBelow)) return 0;
    n += scan.n;
    s = last + 1;
  }
  std::stable_sort(recs, recs + n, [](const BandCrossRec& a, const BandCrossRec& b) { return a.along < b.along; });
  *outCount = n;
  return 1;
}

int PathClipToBand(const GeoPoint* points, const uint8_t* types, int count, const BandRec* band,
                   GeoPoint* outPoints, uint8_t* outTypes, int* outCount) {
  if (count <= 0 || count > BAND_MAX_PIECE_NODES || !PathKernelNodesValid(points, types, count)) return 0;
  KernelWork<BandCrossRec> recs{2 * BAND_MAX_CROSSINGS};
  KernelWork<GeoPoint> copy{size_t(count)};
  if (!recs.data || !copy.data) return 0;
  // The cut always runs along y: a cut along x works on the points turned by a quarter.
  for (int i = 0; i < count; ++i) {
    copy.data[i] = band->axis == 2 ? GeoPoint{int32_t(-int64_t(points[i].y)), points[i].x} : points[i];
  }
  BandWork w{points, copy.data, types, count, band->low, band->high, recs.data, 0,
             recs.data + BAND_MAX_CROSSINGS, 0, {}, TraceOutFixed(outPoints, outTypes)};
  if (!PathLineCrossings(band->high, copy.data, types, count, w.upper, BAND_MAX_CROSSINGS, &w.nUpper) ||
      !PathLineCrossings(band->low, copy.data, types, count, w.lower, BAND_MAX_CROSSINGS, &w.nLower)) {
    return 0;
  }
  // Made as below-the-line flags, the lower line's now tell the side above it, the band's.
  for (int i = 0; i < w.nLower; ++i) {
    w.lower[i].startIn ^= 1;
    w.lower[i].endIn ^= 1;
  }
  if (!BandCrossLink(w) || !BandTraceContours(w)) return 0;
  *outCount = w.out.count;
  return 1;
}

int PathSplitIntoBands(const GeoPoint* points, const uint8_t* types, int count, int maxNodes,
                       PathPieceCallback callback, void* user, int depth, int64_t* cutsLeft) {
  if (count <= maxNodes) return callback(points, types, count, user);
  GeoRect box;
  GeoRectOfPoints(points, count, &box);
  const int64_t width = int64_t(box.right) - box.left, height = int64_t(box.top) - box.bottom;
  // A piece that no cut can shrink cannot be handed on.
  if ((width <= 1 && height <= 1) || depth >= kMaxDepth || (*cutsLeft -= count) < 0) return 0;
  KernelWork<uint8_t> piece(size_t(TRACE_MAX_NODES) * 9);
  if (!piece.data) return 0;
  auto* piecePoints = reinterpret_cast<GeoPoint*>(piece.data);
  uint8_t* pieceTypes = piece.data + size_t(TRACE_MAX_NODES) * 8;
  BandRec bands[2];
  if (height >= width) {
    const int32_t m = int32_t((int64_t(box.top) + box.bottom) >> 1);
    bands[0] = {box.bottom, m, 1};
    bands[1] = {m, box.top, 1};
  } else {
    // Along x the turned points' y is x; the band is the same range.
    const int32_t m = int32_t((int64_t(box.left) + box.right) >> 1);
    bands[0] = {box.left, m, 2};
    bands[1] = {m, box.right, 2};
  }
  for (const BandRec& band : bands) {
    int n = 0;
    if (!PathClipToBand(points, types, count, &band, piecePoints, pieceTypes, &n) ||
        !PathSplitIntoBands(piecePoints, pieceTypes, n, maxNodes, callback, user, depth + 1,
                            cutsLeft)) {
      return 0;
    }
  }
  return 1;
}

int PathEnumSubpaths(const GeoPoint* points, const uint8_t* types, int count, int maxNodes,
                     PathPieceCallback callback, void* user) {
  if (!callback || maxNodes < 1 || !PathKernelNodesValid(points, types, count)) return 0;
  // Open subpaths are closed when they are mixed with closed ones, and whenever the path must be
  // cut, so that the pieces fill what the whole path fills.
  const bool open = PathHasOpenSubpath(types, count);
  if (!open || (count <= maxNodes && !PathHasClosedSubpath(types, count))) {
    int64_t cutsLeft = CutBudget(count);
    return PathSplitIntoBands(points, types, count, maxNodes, callback, user, 0, &cutsLeft);
  }
  const size_t room = size_t(count) + size_t(TypesCountMoves(types, count));
  KernelWork<uint8_t> closed(room * 9);
  if (!closed.data) return 0;
  auto* closedPoints = reinterpret_cast<GeoPoint*>(closed.data);
  uint8_t* closedTypes = closed.data + room * 8;
  int n = 0;
  if (!PathCloseOpenSubpaths(points, types, count, closedPoints, closedTypes, &n)) return 0;
  int64_t cutsLeft = CutBudget(n);
  return PathSplitIntoBands(closedPoints, closedTypes, n, maxNodes, callback, user, 0, &cutsLeft);
}
