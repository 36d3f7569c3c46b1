#include "geometry/paths/offset.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/mem_block.h"
#include "geometry/kernel/kernel.h"
#include "geometry/kernel/trace.h"
#include "geometry/kernel/untangle.h"
#include "geometry/kernel/work_memory.h"
#include "geometry/matrix.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"
#include "geometry/rounding.h"
#include "geometry/subpath_inside.h"

namespace {

constexpr uint8_t OUT_MOVE = NODE_MOVE | NODE_CLOSED | NODE_MARKED;
constexpr uint8_t OUT_LINE = NODE_LINE | NODE_MARKED;
constexpr uint8_t OUT_CLOSE = NODE_LINE | NODE_CLOSED;

// A joined corner farther out than this is no corner but the meeting of nearly parallel lines.
constexpr double CORNER_REACH = 1073741823.0;

GeoPointD At(const OffsetNode* n) { return {n->x, n->y}; }

// Toward zero, within the 30-bit range of transformed coordinates: a mitre of a very sharp
// corner reaches arbitrarily far.
int32_t Truncate(double v) {
  constexpr double kNear = MTX_COORD_MAX, kFar = -double(MTX_COORD_MAX) - 1;
  return int32_t(v >= kNear ? kNear : v <= kFar ? kFar : v);
}

GeoLineD OffsetLine(const OffsetNode* from, const OffsetNode* to, double h) {
  return GeoLineOffset(GeoLineThrough(At(from), At(to)), h);
}

// The offset line of the edge leaving each node, kept until the edge changes: a corner's four
// lines are asked for again at the corners beside it.
struct OffsetLineCache {
  GeoLineD line;
  const OffsetNode* to;
  double fromX, fromY, toX, toY;
};

struct OffsetLines {
  const OffsetNode* nodes;
  OffsetLineCache* cache;
  double h;

  GeoLineD Of(const OffsetNode* from, const OffsetNode* to) {
    OffsetLineCache& c = cache[from - nodes];
    if (c.to != to || c.fromX != from->x || c.fromY != from->y || c.toX != to->x || c.toY != to->y) {
      c = {OffsetLine(from, to, h), to, from->x, from->y, to->x, to->y};
    }
    return c.line;
  }
};

double Length(GeoPointD v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// 1 on the side the critical turn points away from, 2 on the line, 4 on the other side.
int SideCode(GeoPointD from, GeoPointD to, GeoPointD v, int critical) {
  const int s = -GeoTurnSign(GeoVector(from, to), GeoVector(from, v)) * critical;
  return s > 0 ? 1 : s == 0 ? 2 : 4;
}

// True when the offset edge from `from` to `to` runs against the edge it was moved from.
bool TurnsOver(GeoPointD edgeFrom, GeoPointD edgeTo, GeoPointD from, GeoPointD to) {
  const GeoPointD e = GeoVector(edgeFrom, edgeTo), o = GeoVector(from, to);
  return e.x * o.x + e.y * o.y <= 0;
}

// The first corner of an output ring starts the subpath; the writer keeps its place.
struct OffsetWriter {
  GeoPoint* points;
  uint8_t* types;
  int count;
  int capacity;
  int start;

  bool Put(GeoPointD p) {
    if (count >= capacity) return false;
    points[count] = {Truncate(p.x), Truncate(p.y)};
    types[count] = count == start ? OUT_MOVE : OUT_LINE;
    ++count;
    return true;
  }
};

// Writes the mitred outline of the pruned ring; false when the output is full or the closing
// corner cannot be formed.
bool WriteOffsetRing(const GeoPointD* ring, int n, double h, OffsetWriter* w) {
  w->start = w->count;
  const GeoLineD first = GeoLineOffset(GeoLineThrough(ring[0], ring[1]), h);
  GeoLineD prev = first;
  for (int k = 1; k + 1 < n; ++k) {
    const GeoLineD line = GeoLineOffset(GeoLineThrough(ring[k], ring[k + 1]), h);
    GeoPointD corner;
    if (!GeoLineIntersect(prev, line, &corner)) continue;
    if (!w->Put(corner)) return false;
    prev = line;
  }
  GeoPointD corner;
  if (!GeoLineIntersect(prev, first, &corner) || !w->Put(corner)) return false;
  if (w->count >= w->capacity) return false;
  w->points[w->count] = w->points[w->start];
  w->types[w->count++] = OUT_CLOSE;
  return true;
}

}  // namespace

void OffsetRingUnlink(OffsetRing* ring, OffsetNode* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
  if (ring->head == node) ring->head = node->next;
  --ring->count;
}

bool OffsetRingPrune(OffsetRing* ring, OffsetNode* node) {
  if (ring->count < 3) return false;
  const GeoPointD p = At(node->prev), c = At(node), n = At(node->next);
  const bool same = (p.x == c.x && p.y == c.y) || (n.x == c.x && n.y == c.y);
  if (!same && GeoTurnSign(GeoVector(p, c), GeoVector(c, n)) != 0) return false;
  OffsetRingUnlink(ring, node);
  return true;
}

int PathOffsetCollapse(OffsetRing* ring, const GeoLineD* lines, int edge, int critical,
                       double h) {
  OffsetNode* c = ring->head;
  OffsetNode* p = c->prev;
  OffsetNode* n = c->next;
  const GeoPointD beyond = At(edge == 0 ? p->prev : n->next);
  const int code = SideCode(At(n), At(c), beyond, critical) * 64 +
                   SideCode(At(c), At(p), beyond, critical) * 8 +
                   SideCode(At(p), At(n), beyond, critical);
  // The edge's two ends become one vertex where the lines of the edges on either side meet, so
  // that those edges keep their offset lines; parallel or diverging side lines take both ends
  // away.
  OffsetNode* from = edge == 0 ? p : c;
  OffsetNode* to = edge == 0 ? c : n;
  const GeoLineD before = GeoLineOffset(lines[edge], -h);
  const GeoLineD after = GeoLineOffset(lines[edge + 2], -h);
  GeoPointD v;
  OffsetNode* left = from->prev;
  OffsetNode* right;
  // The join lies ahead of both side edges, else they diverge and both ends go.
  auto ahead = [&v](const OffsetNode* from, const OffsetNode* to) {
    const GeoPointD d = GeoVector(At(from), At(to)), w = GeoVector(At(from), v);
    return d.x * w.x + d.y * w.y > 0;
  };
  if (GeoLineIntersect(before, after, &v) && std::fabs(v.x) < CORNER_REACH &&
      std::fabs(v.y) < CORNER_REACH && ahead(from->prev, from) && ahead(to->next, to)) {
    from->x = v.x;
    from->y = v.y;
    OffsetRingUnlink(ring, to);
    right = from->next;
    OffsetRingPrune(ring, from);
  } else {
    right = to->next;
    OffsetRingUnlink(ring, from);
    OffsetRingUnlink(ring, to);
  }
  // The vertices around the join may now lie in line with their neighbours; the walk goes on
  // from the vertex before it.
  OffsetRingPrune(ring, right);
  ring->head = OffsetRingPrune(ring, left) ? left->next : left;
  return code;
}

int PathOffsetRing(const GeoPoint* points, int len, GeoPointD* outPoints, uint8_t* outTypes,
                   int* outCount, double h) {
  *outCount = 0;
  const int critical = h > 0 ? -1 : 1;
  const int n = len - 1;
  if (n < 3) return 1;
  MemBlock* block = nullptr;
  void* data = nullptr;
  // The nodes, then the cached lines of their edges: three node sizes a point.
  static_assert(sizeof(OffsetLineCache) <= 2 * sizeof(OffsetNode));
  if (!MemBlockAllocLock(&block, &data, size_t(n) * 3 * sizeof(OffsetNode))) return 0;
  auto* nodes = static_cast<OffsetNode*>(data);
  OffsetLines lineOf{nodes, reinterpret_cast<OffsetLineCache*>(nodes + n), h};
  for (int i = 0; i < n; ++i) lineOf.cache[i].to = nullptr;
  for (int i = 0; i < n; ++i) {
    nodes[i] = {double(points[i].x), double(points[i].y), &nodes[(i + 1) % n],
                &nodes[(i + n - 1) % n]};
  }
  OffsetRing ring{nodes, n};
  for (int i = 0; i < n; ++i) OffsetRingPrune(&ring, &nodes[i]);

  for (int budget = 2 * ring.count; budget > 0;) {
    if (ring.count < 3) {
      MemBlockRelease(&block);
      return 1;
    }
    OffsetNode* c = ring.head;
    OffsetNode* p = c->prev;
    OffsetNode* nx = c->next;
    if (GeoTurnSign(GeoVector(At(p), At(c)), GeoVector(At(c), At(nx))) != critical) {
      --budget;
      ring.head = nx;
      continue;
    }
    const GeoLineD lines[4] = {lineOf.Of(p->prev, p), lineOf.Of(p, c), lineOf.Of(c, nx),
                               lineOf.Of(nx, nx->next)};
    GeoPointD a, b, corner;
    if (!GeoLineIntersect(lines[0], lines[1], &a)) {
      OffsetRingUnlink(&ring, p);
      continue;
    }
    if (!GeoLineIntersect(lines[2], lines[3], &b)) {
      OffsetRingUnlink(&ring, nx);
      continue;
    }
    if (!GeoLineIntersect(lines[1], lines[2], &corner)) {
      OffsetRingUnlink(&ring, c);
      ring.head = nx;
      continue;
    }
    const int32_t lenPC = GeoRound(Length(GeoVector(At(p), At(c))));
    const int32_t lenCN = GeoRound(Length(GeoVector(At(c), At(nx))));
    const bool overPC = TurnsOver(At(p), At(c), a, corner);
    const bool overCN = TurnsOver(At(c), At(nx), corner, b);
    // The longer edge is looked at first.
    int edge = -1;
    if (lenCN > lenPC) {
      edge = overCN ? 1 : overPC ? 0 : -1;
    } else {
      edge = overPC ? 0 : overCN ? 1 : -1;
    }
    if (edge < 0) {
      --budget;
      ring.head = nx;
      continue;
    }
    if (ring.count <= 3) {
      ring.count = 0;
      break;
    }
    PathOffsetCollapse(&ring, lines, edge, critical, h);
  }
  if (ring.count >= 3) {
    const OffsetNode* node = ring.head;
    for (int i = 0; i < ring.count; ++i, node = node->next) {
      outPoints[i] = At(node);
      outTypes[i] = i == 0 ? OUT_MOVE : OUT_LINE;
    }
    outPoints[ring.count] = outPoints[0];
    outTypes[ring.count] = OUT_CLOSE;
    *outCount = ring.count + 1;
  }
  MemBlockRelease(&block);
  return 1;
}

int BezExpandD(const GeoPointD* ctl, GeoPointD* out, int n) {
  int steps = 1;
  while (steps < n && steps < 32) steps *= 2;
  // Control polygons of the halves, 3 steps + 1 points, halved in place from the coarsest.
  GeoPointD work[3 * 32 + 1];
  std::memcpy(work, ctl, 4 * sizeof(GeoPointD));
  for (int m = 1; m < steps; m *= 2) {
    for (int s = m - 1; s >= 0; --s) {
      const GeoPointD* q = work + 3 * s;
      const GeoPointD p01{(q[0].x + q[1].x) / 2, (q[0].y + q[1].y) / 2};
      const GeoPointD p12{(q[1].x + q[2].x) / 2, (q[1].y + q[2].y) / 2};
      const GeoPointD p23{(q[2].x + q[3].x) / 2, (q[2].y + q[3].y) / 2};
      const GeoPointD a{(p01.x + p12.x) / 2, (p01.y + p12.y) / 2};
      const GeoPointD b{(p12.x + p23.x) / 2, (p12.y + p23.y) / 2};
      const GeoPointD mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      const GeoPointD p0 = q[0], p3 = q[3];
      GeoPointD* d = work + 6 * s;
      d[0] = p0;
      d[1] = p01;
      d[2] = a;
      d[3] = mid;
      d[4] = b;
      d[5] = p23;
      d[6] = p3;
    }
  }
  for (int i = 0; i <= steps; ++i) out[i] = work[3 * i];
  return steps;
}

void RectAddPointD(GeoRect* rect, GeoPointD p) {
  const int32_t x = Truncate(p.x), y = Truncate(p.y);
  if (x < rect->left) rect->left = x;
  if (x > rect->right) rect->right = x;
  if (y > rect->top) rect->top = y;
  if (y < rect->bottom) rect->bottom = y;
}

void PathBoundsD(const GeoPointD* points, const uint8_t* types, int count, GeoRect* out) {
  *out = {0, 0, 0, 0};
  if (count <= 0) return;
  const int32_t x = Truncate(points[0].x), y = Truncate(points[0].y);
  *out = {x, y, x, y};
  for (int i = 1; i < count; ++i) {
    if (NodeRole(types[i]) == NODE_CURVE && i >= 3) {
      GeoPointD steps[9];
      BezExpandD(points + i - 3, steps, 8);
      for (const GeoPointD& s : steps) RectAddPointD(out, s);
    } else {
      RectAddPointD(out, points[i]);
    }
  }
}

int PathOffset(const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
               uint8_t* outTypes, int* outCount, int capacity, int a, int untangle) {
  if (!PathKernelNodesValid(points, types, count) || !outCount) return 0;
  KernelWork<GeoPointD> ringPoints(size_t(count) + 1);
  KernelWork<uint8_t> ringTypes(size_t(count) + 1);
  KernelWork<GeoPoint> subPoints(size_t(count) + 1);
  KernelWork<uint8_t> subTypes(size_t(count) + 1);
  KernelWork<double> areas(size_t(count) + 1);
  if (!ringPoints.data || !ringTypes.data || !subPoints.data || !subTypes.data || !areas.data) {
    return 0;
  }
  // Subpaths run from the last move of a run of moves up to the next move.
  auto subpathEnd = [&](int s) {
    int e = s + 1;
    while (e < count && NodeRole(types[e]) != NODE_MOVE) ++e;
    return e;
  };
  auto nextStart = [&](int s) {
    while (s + 1 < count && NodeRole(types[s + 1]) == NODE_MOVE) ++s;
    return s;
  };
  double total = 0;
  for (int s = nextStart(0); s < count; s = nextStart(subpathEnd(s))) {
    const int len = subpathEnd(s) - s;
    if (len >= 2) total += GeoSignedArea(points + s, len);
  }
  const bool pathPositive = total > 0;
  const double h = pathPositive ? -double(a) : double(a);

  OffsetWriter w{outPoints, outTypes, 0, capacity, 0};
  int areaCount = 0, group = 0;
  for (int s = nextStart(0), runStart = 0; s < count; runStart = subpathEnd(s), s = nextStart(runStart)) {
    // A group start bit on a move limits the nesting test to the subpaths from there on.
    for (int g = runStart; g <= s; ++g) {
      if (types[g] & NODE_GROUP_START) group = g;
    }
    const int len = subpathEnd(s) - s;
    if (len < 4) continue;
    double d = GeoSignedArea(points + s, len);
    const bool positive = d > 0;
    const bool nested =
        GeoSubpathIsInside(points + group, types + group, count - group, s - group, 0) &&
        GeoSubpathIsInside(points + group, types + group, count - group, s - group, len / 2);
    std::memcpy(subPoints.data, points + s, size_t(len) * sizeof(GeoPoint));
    std::memcpy(subTypes.data, types + s, size_t(len));
    if (nested == (positive == pathPositive)) {
      PathReverseAll(subPoints.data, subTypes.data, len);
      d = -d;
    }
    int ringCount = 0;
    if (!PathOffsetRing(subPoints.data, len, ringPoints.data, ringTypes.data, &ringCount, h)) {
      return 0;
    }
    if (ringCount == 0) continue;
    if (a < 0 && ringCount <= 6) {
      GeoRect box;
      PathBoundsD(ringPoints.data, ringTypes.data, ringCount, &box);
      const int64_t reach = std::llabs(int64_t(a));
      if (int64_t(box.right) - box.left < reach || int64_t(box.top) - box.bottom < reach) continue;
    }
    if (!WriteOffsetRing(ringPoints.data, ringCount, h, &w)) return 0;
    areas.data[areaCount++] = d;
  }
  if (w.count == 0 || !untangle) {
    *outCount = w.count;
    return 1;
  }
  // The merged outline may hold more nodes than the output has room for: it is then made aside.
  const bool aside = capacity < TRACE_MAX_NODES;
  KernelWork<GeoPoint> mergedPoints(aside ? TRACE_MAX_NODES : 0);
  KernelWork<uint8_t> mergedTypes(aside ? TRACE_MAX_NODES : 0);
  GeoPoint* toPoints = aside ? mergedPoints.data : outPoints;
  uint8_t* toTypes = aside ? mergedTypes.data : outTypes;
  if (!toPoints || !toTypes || !PathKernelEnter()) return 0;
  int merged = 0;
  int result = PathSimplifyEx(outPoints, outTypes, w.count, toPoints, toTypes, &merged, 1, 1,
                              areas.data, nullptr);
  PathKernelLeave();
  if (result && merged > capacity) result = 0;
  if (result && aside) {
    std::memcpy(outPoints, mergedPoints.data, size_t(merged) * sizeof(GeoPoint));
    std::memcpy(outTypes, mergedTypes.data, size_t(merged));
  }
  if (result) *outCount = merged;
  return result;
}
