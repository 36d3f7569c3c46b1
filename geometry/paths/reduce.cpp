#include "geometry/paths/reduce.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/memory/memory.h"
#include "geometry/paths/edits.h"
#include "geometry/paths/hit_test.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/refit.h"

namespace {

// A corner stays when its arms meet at an acute angle: a cosine above this.
constexpr double CORNER_KEEP_COSINE = 0;

// The cosine of the angle at c between the arms to x and y; sharp above the threshold.
bool SharpAt(const GeoPoint& x, const GeoPoint& c, const GeoPoint& y) {
  const int32_t lx = static_cast<int32_t>(std::hypot(double(x.x) - c.x, double(x.y) - c.y));
  const int32_t ly = static_cast<int32_t>(std::hypot(double(y.x) - c.x, double(y.y) - c.y));
  if (lx == 0 || ly == 0) return false;
  return PointLineParam(x.x, x.y, &c, &y) * ly / lx > CORNER_KEEP_COSINE;
}

bool Selected(const uint8_t* t, int i) { return (t[i] & NODE_SELECTED) != 0; }

// The nearest end node before i that is neither selected nor a control point, or -1.
int AnchorBefore(const uint8_t* t, int i) {
  for (int a = i - 1; a >= 0; --a) {
    if (!NodeIsControl(t[a]) && !Selected(t, a)) return a;
  }
  return -1;
}

int BackToEnd(const uint8_t* t, int i) {
  while (i > 0 && NodeIsControl(t[i])) --i;
  return i;
}

// A selected node that deletion may take: not an open start or open end.
bool Removable(const uint8_t* t, int count, int i) {
  const bool closed = (t[i] & NODE_CLOSED) != 0;
  const bool notPlainMove = NodeRole(t[i]) != NODE_MOVE || closed;
  const bool followed = closed || (i + 1 < count && NodeRole(t[i + 1]) != NODE_MOVE);
  return notPlainMove && followed;
}

}  // namespace

int PathReduceSelected(GeoPoint* points, uint8_t* types, int count, float tolerance) {
  return PathReduceNodes(points, types, count, tolerance);
}

int PathReduceSelectedRefresh(GeoPoint* points, uint8_t* types, int count, float tolerance) {
  const int n = PathReduceSelected(points, types, count, tolerance);
  if (n > 0) PathRefreshMarks(types, n);
  return n;
}

int PathReduceNodes(GeoPoint* p, uint8_t* t, int count, float tolerance) {
  auto* kept = static_cast<uint8_t*>(MemAlloc(count > 0 ? count : 1));
  if (!kept) return -1;
  std::memcpy(kept, t, count);

  // Open starts and open ends stay.
  int room = 4;
  for (int i = 0; i < count; ++i) {
    if (NodeIsControl(t[i]) || !Selected(t, i)) continue;
    if (Removable(t, count, i)) {
      room += 3;
    } else {
      t[i] &= static_cast<uint8_t>(~NODE_SELECTED);
    }
  }
  // A ring keeps an unselected start.
  for (int i = 0; i < count; ++i) {
    if (!PathIsClosedStart(t, i) || !Selected(t, i)) continue;
    const int e = PathClosingPartner(t, count, i);
    if (e < 0) continue;
    const int f = PathNextUnselected(t, count, i);
    if (f < 0 || f >= e) {
      t[i] &= static_cast<uint8_t>(~NODE_SELECTED);
      t[e] &= static_cast<uint8_t>(~NODE_SELECTED);
    } else {
      PathRotateClosed(t, p, nullptr, i, e, f);
      PathRotateClosed(kept, nullptr, nullptr, i, e, f);
    }
  }
  // Sharp corners stay.
  for (int c = 0; c < count; ++c) {
    if (NodeIsControl(t[c]) || !Selected(t, c) || NodeKind(t[c]) != NODE_CUSP) continue;
    const int b = PathPrevNode(t, count, c), d = PathNextNode(t, count, c);
    const int cm = PathPrevIndex(t, count, c), cp = PathNextIndex(t, count, c);
    if (b == c || d == c) continue;
    if (SharpAt(p[cm], p[c], p[cp]) && SharpAt(p[b], p[c], p[d]) && SharpAt(p[cm], p[c], p[d]) &&
        SharpAt(p[b], p[c], p[cp])) {
      t[c] &= static_cast<uint8_t>(~NODE_SELECTED);
    }
  }

  // Choose the nodes that stay: the farthest reach of one cubic, balanced against the next.
  auto* samples = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * room));
  if (!samples) {
    MemFree(kept);
    return -1;
  }
  for (int i = 0; i < count; ++i) {
    if (NodeIsControl(t[i]) || !Selected(t, i)) continue;
    const int e = PathNextUnselected(t, count, i);
    const int s0 = AnchorBefore(t, i);
    if (e < 0 || s0 < 0) {
      for (int k = i; k < count && (NodeIsControl(t[k]) || Selected(t, k)); ++k) {
        if (k > i && PathIsMoveTo(t, k)) break;
        t[k] &= static_cast<uint8_t>(~NODE_SELECTED);
      }
      continue;
    }
    // A ring keeps a node besides its start: one cubic from the start back to it would leave
    // no ring.
    int firstLimit = e;
    if (PathIsClosedStart(t, s0) && PathClosingPartner(t, count, s0) == e) {
      const int before = PathPrevNode(t, count, e);
      if (before > s0) firstLimit = before;
    }
    int s = s0;
    while (s < e) {
      float e1;
      const int limit = s == s0 ? firstLimit : e;
      int g = PathFitReach(p, t, s, limit, count, &e1, samples, tolerance);
      int h = -1;
      if (e1 > 0 && g < e) {
        float e2;
        h = PathFitReach(p, t, g, e, count, &e2, samples, tolerance);
        int lo = PathNextNode(t, count, s), best = g;
        float total = e1 + e2;
        int probe = PathPrevNode(t, count, g);
        while (lo < best && probe > s) {
          const float sum = PathRangeFitError(p, t, count, s, probe, samples) +
                            PathRangeFitError(p, t, count, probe, h, samples);
          if (sum > total) {
            lo = PathNextNode(t, count, probe);
          } else {
            best = probe;
            total = sum;
          }
          probe = BackToEnd(t, (best + lo) / 2);
          if (probe >= best) break;
        }
        g = best;
      }
      if (g <= s) g = PathNextNode(t, count, s);
      t[g] &= static_cast<uint8_t>(~NODE_SELECTED);
      if (h > g && h < e) {
        t[h] &= static_cast<uint8_t>(~NODE_SELECTED);
        s = h;
      } else {
        s = g;
      }
    }
    i = e;
  }
  MemFree(samples);

  // Survivors are the unselected end nodes, in order: remember which were selected before.
  std::vector<uint8_t> wasSelected;
  for (int i = 0; i < count; ++i) {
    if (NodeIsControl(t[i])) {
      t[i] &= static_cast<uint8_t>(~(NODE_SELECTED | NODE_MARKED));
    } else if (!Selected(t, i)) {
      wasSelected.push_back(kept[i] & NODE_SELECTED);
    }
  }
  MemFree(kept);
  int n = PathDeleteSelectedNodes(p, t, count);
  if (n < 0) return n;
  size_t k = 0;
  for (int i = 0; i < n && k < wasSelected.size(); ++i) {
    if (NodeIsControl(t[i])) continue;
    if (wasSelected[k++]) t[i] |= NODE_SELECTED;
  }

  // Curves left nearly straight become lines.
  const double limit = tolerance / 100 < 1 ? 1 : tolerance / 100;
  for (int i = n - 1; i >= 3; --i) {
    if (NodeRole(t[i]) != NODE_CURVE || !Selected(t, i) || NodeKind(t[i]) != NODE_CUSP ||
        NodeKind(t[i - 3]) != NODE_CUSP) {
      continue;
    }
    if (PointLineDistance(&p[i - 2], &p[i - 3], &p[i]) <= limit &&
        PointLineDistance(&p[i - 1], &p[i - 3], &p[i]) <= limit) {
      n = PathCurveToLineAt(p, t, n, i);
      i -= 2;
    }
  }
  return n;
}
