/*
 * Carries out a drag on a path, from the copy of its points to the redrawing. PathEditStateCreate
 * settles what is dragged: a point on a curve, a handle, or selected nodes, moved either rigidly
 * or elastically with weights. PathEditApplyDrag rebuilds the live points from the copy at each
 * step and sends them to the matching drag function, so dx and dy are total offsets since the
 * start of the drag and rounding does not pile up. The type array is shared with the path, so it
 * must outlive the state and keep its layout. PathEditStateFree releases the rest.
 */
#include "geometry/paths/edit_state.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "foundation/memory/memory.h"
#include "geometry/paths/node_kinds.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/segments.h"
#include "geometry/rounding.h"

namespace {

bool Sel(const uint8_t* t, int i) { return (t[i] & NODE_SELECTED) != 0; }

double Dist(const GeoPoint& a, const GeoPoint& b) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// The two entries where a closed subpath meets must hold the same point, so the partner is given
// the moved position as well.
void MoveWithPartner(const PathEditState* s, GeoPoint* live, int i, int32_t dx, int32_t dy) {
  live[i] = GeoPoint{s->start[i].x + dx, s->start[i].y + dy};
  if (s->types[i] & NODE_CLOSED) {
    const int p = PathClosingPartner(s->types, s->count, i);
    if (p >= 0) live[p] = live[i];
  }
}

// The node a handle belongs to, and across it the opposite handle or the far end of a line.
struct HandleSide {
  int node = -1;
  int opposite = -1;  // a handle
  int lineEnd = -1;   // the far end of a line on the other side
};

// With a move at 0 and curves ending at 3 and 6, handle 4 gives node 3 and opposite 2, and handle
// 2 gives node 3 and opposite 4. At the seam of a closed subpath the search goes on from the
// closing partner. Fields left at -1 mean there is nothing on that side.
HandleSide SideOfHandle(const uint8_t* t, int n, int h) {
  HandleSide r;
  if (h > 0 && NodeIsEnd(t[h - 1])) {
    // First control: its node is the segment's start; the other side is the segment ending there.
    int node = h - 1;
    r.node = node;
    int in = node;
    if (PathIsClosedStart(t, node)) in = PathClosingPartner(t, n, node);
    if (in < 0) return r;
    if (NodeRole(t[in]) == NODE_CURVE) {
      r.opposite = in - 1;
    } else if (NodeRole(t[in]) == NODE_LINE) {
      r.lineEnd = in - 1;
    }
    return r;
  }
  // Second control: its node is the curve end after it.
  const int node = h + 1;
  if (node >= n) return r;
  r.node = node;
  int out = node;
  if ((t[node] & NODE_CLOSED) && NodeRole(t[node]) != NODE_MOVE) {
    const int s = PathClosingPartner(t, n, node);
    if (s >= 0) out = s;
  }
  const int next = out + 1;
  if (next < n && NodeRole(t[next]) == NODE_CONTROL) {
    r.opposite = next;
  } else if (next < n && NodeRole(t[next]) == NODE_LINE) {
    r.lineEnd = next;
  }
  return r;
}

// Here dist holds the length left to the far end of the run, not the distance from the drag node.
// With len 200, a node 50 away from the drag node has 150 left and gets 49152, three quarters of
// the whole.
void SideWeights(PathEditState* s, const int* nodes, const double* dist, int m, double len) {
  const uint8_t* t = s->types;
  const int n = s->count;
  for (int k = 0; k < m; ++k) {
    s->weights[nodes[k]] = static_cast<int32_t>(dist[k] / len * PATH_WEIGHT_ONE);
  }
  // Handles take the share of their node, moved along by their length.
  for (int k = 0; k + 1 < m; ++k) {
    const int a = nodes[k], b = nodes[k + 1];
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    // Just two nodes three entries apart with a curve end at the higher index have a pair of
    // handles between them.
    if (hi - lo != 3 || NodeRole(t[hi]) != NODE_CURVE) continue;
    const int nearDrag = a, nearEnd = b;
    const int hDrag = nearDrag == lo ? lo + 1 : hi - 1;
    const int hEnd = nearEnd == lo ? lo + 1 : hi - 1;
    // The handle at the near node lies further from the drag, so its length is taken off; the one
    // at the far node lies closer, so its length is added. With len 100, a near node at 100 and a
    // handle of 30 leave 70, which gives 45875.
    double dd = dist[k] - Dist(s->start[hDrag], s->start[nearDrag]);
    double de = dist[k + 1] + Dist(s->start[hEnd], s->start[nearEnd]);
    if (dd < 0) dd = 0;
    if (de > len) de = len;
    s->weights[hDrag] = static_cast<int32_t>(dd / len * PATH_WEIGHT_ONE);
    s->weights[hEnd] = static_cast<int32_t>(de / len * PATH_WEIGHT_ONE);
    // The run's unselected last node stays put, so unless it is a cusp its handle must stay too,
    // or the tangent there would turn.
    if (k + 2 == m && !Sel(t, nearEnd) && NodeKind(t[nearEnd]) != NODE_CUSP) s->weights[hEnd] = 0;
  }
  (void)n;
}

// Grows the selected run around the drag node, shorter side first, and weighs its nodes.
bool ElasticWeights(PathEditState* s) {
  const uint8_t* t = s->types;
  const int n = s->count;
  int d = s->dragNode;
  // Of the two entries at a closed seam the later one is used, and dragNode is updated to match.
  if (t[d] & NODE_CLOSED) {
    const int p = PathClosingPartner(t, n, d);
    if (p > d) d = p;
  }
  s->dragNode = d;
  // Each side gets room for n + 1 nodes, which the nb > n and nf > n tests keep from overflowing.
  int* nodes = new int[2 * (n + 1)];
  double* dist = new double[2 * (n + 1)];
  int* back = nodes;
  int* fwd = nodes + n + 1;
  double* backLen = dist;
  double* fwdLen = dist + n + 1;
  int nb = 1, nf = 1;
  back[0] = fwd[0] = d;
  backLen[0] = fwdLen[0] = 0;
  bool backDone = false, fwdDone = false;
  while (!backDone || !fwdDone) {
    // On equal lengths the forward side grows first, and once one side is done the other grows
    // alone.
    const bool growBack = !backDone && (fwdDone || backLen[nb - 1] < fwdLen[nf - 1]);
    if (growBack) {
      const int cur = back[nb - 1];
      const int prev = PathPrevNode(t, n, cur);
      // Stops at the end of an open path, where the lookup returns the same node, and where the
      // two sides would meet.
      if (prev == cur || prev == fwd[nf - 1] || nb > n) {
        backDone = true;
        continue;
      }
      backLen[nb] = backLen[nb - 1] + PathSegmentLength(s->start, t, prev, n);
      back[nb++] = prev;
      // The first unselected node is still taken into the run, as the fixed end where the weight
      // falls to 0.
      if (!Sel(t, prev)) backDone = true;
    } else {
      const int cur = fwd[nf - 1];
      const int next = PathNextNode(t, n, cur);
      if (next == cur || next == back[nb - 1] || nf > n) {
        fwdDone = true;
        continue;
      }
      fwdLen[nf] = fwdLen[nf - 1] + PathSegmentLength(s->start, t, cur, n);
      fwd[nf++] = next;
      if (!Sel(t, next)) fwdDone = true;
    }
  }
  s->rangeStart = back[nb - 1];
  s->rangeEnd = fwd[nf - 1];
  std::memset(s->weights, 0, sizeof(int32_t) * n);
  for (int side = 0; side < 2; ++side) {
    int* list = side == 0 ? back : fwd;
    double* len = side == 0 ? backLen : fwdLen;
    const int m = side == 0 ? nb : nf;
    // A side that could not grow has length 0; using 1 instead avoids a division by zero.
    const double total = len[m - 1] > 0 ? len[m - 1] : 1;
    // Turns distances from the drag node into the lengths left to the end, as SideWeights expects.
    for (int k = 0; k < m; ++k) len[k] = total - len[k];
    SideWeights(s, list, len, m, total);
  }
  s->weights[d] = PATH_WEIGHT_ONE;
  delete[] nodes;
  delete[] dist;
  return true;
}

// The curve's shape is bent through the dragged point; a neighbouring node keeps its smoothness.
void KeepSmoothAt(const PathEditState* s, GeoPoint* live, int node, int moved, bool before) {
  const uint8_t* t = s->types;
  const int n = s->count;
  if (node < 0) return;
  if (before) {
    if (NodeRole(t[node]) == NODE_CURVE) {
      const int g = node - 1;
      live[g] = s->start[g];
      PathMirrorHandle(t, live, moved, g, node);
    } else {
      PathAlignHandles(live, t, n, node);
    }
    return;
  }
  // Here node is the one after the curve and just tells what kind of segment follows. The joint to
  // keep smooth is the curve's own end.
  const int curveEnd = moved + 1;
  if (NodeRole(t[node]) == NODE_LINE) {
    PathAlignHandles(live, t, n, curveEnd);
  } else {
    const int g = PathNextControl(t, n, curveEnd);
    if (g < 0) return;
    // The handle goes back to its start position first, because a smooth node keeps the length
    // measured from it.
    live[g] = s->start[g];
    PathMirrorHandle(t, live, moved, g, curveEnd);
  }
}

}  // namespace

PathEditState* PathEditStateCreate(const GeoPoint* points, uint8_t* types, int count, int hitNode,
                                   int curve, double t, int elastic) {
  if (count <= 0) return nullptr;
  auto* s = static_cast<PathEditState*>(MemAlloc(sizeof(PathEditState)));
  if (!s) return nullptr;
  *s = PathEditState{};
  s->start = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * count));
  if (!s->start) {
    PathEditStateFree(s);
    return nullptr;
  }
  std::memcpy(s->start, points, sizeof(GeoPoint) * count);
  s->types = types;
  s->count = count;
  s->curve = curve;
  s->t = t;
  s->dragNode = -1;
  s->rangeStart = s->rangeEnd = -1;
  if (curve >= 0) {
    if (curve >= count || !PathSegmentPointAt(&s->curvePoint, points, types, curve, t)) {
      PathEditStateFree(s);
      return nullptr;
    }
    const int prev = PathPrevNode(types, count, curve);
    const int next = PathNextNode(types, count, curve);
    // The start joint depends on the kind of the previous node, but the end joint on the kind of
    // the curve's own end, although rangeEnd stores the node after it. A cusp leaves the range at
    // -1, and no smoothing is done there.
    if (prev != curve && NodeKind(types[prev]) != NODE_CUSP) s->rangeStart = prev;
    if (next != curve && NodeKind(types[curve]) != NODE_CUSP) s->rangeEnd = next;
    return s;
  }
  // A handle can be dragged just when it is the selected hit itself; the search below takes the
  // first selected end node.
  if (hitNode >= 0 && hitNode < count && Sel(types, hitNode)) {
    s->dragNode = hitNode;
  } else {
    for (int i = 0; i < count && s->dragNode < 0; ++i) {
      if (NodeIsEnd(types[i]) && Sel(types, i)) s->dragNode = i;
    }
  }
  if (s->dragNode < 0) {
    PathEditStateFree(s);
    return nullptr;
  }
  if (elastic && NodeIsEnd(types[s->dragNode])) {
    s->elastic = 1;
    s->weights = static_cast<int32_t*>(MemAlloc(sizeof(int32_t) * count));
    if (!s->weights || !ElasticWeights(s)) {
      PathEditStateFree(s);
      return nullptr;
    }
  }
  return s;
}

int PathEditStateFree(PathEditState* s) {
  if (!s) return 0;
  MemFree(s->start);
  MemFree(s->weights);
  MemFree(s);
  return 1;
}

// A symmetric node copies the length of h, while a smooth one keeps the length of g: with n at (0,
// 0), h at (10, 0) and g 5 away, f is 0.5 and g becomes (-5, 0). A smooth node with h on top of it
// gives no direction, so g is left alone.
void PathMirrorHandle(const uint8_t* t, GeoPoint* p, int h, int g, int n) {
  const uint8_t kind = NodeKind(t[n]);
  if (kind == NODE_CUSP) return;
  double f = 1;
  if (kind == NODE_SMOOTH) {
    const double dh = Dist(p[h], p[n]);
    if (dh == 0) return;
    f = Dist(p[g], p[n]) / dh;
  }
  p[g] = GeoPoint{p[n].x + static_cast<int32_t>((double(p[n].x) - p[h].x) * f),
                  p[n].y + static_cast<int32_t>((double(p[n].y) - p[h].y) * f)};
}

void PathEditDragNode(const PathEditState* s, GeoPoint* live, int i, int32_t dx, int32_t dy) {
  const uint8_t* t = s->types;
  const int n = s->count;
  if (NodeIsEnd(t[i])) {
    // The node takes its adjoining handles along, selected or not, which keeps the tangents
    // unchanged.
    for (int k : {i - 1, i, i + 1}) {
      if (k < 0 || k >= n || (k != i && !NodeIsControl(t[k]))) continue;
      live[k] = GeoPoint{s->start[k].x + dx, s->start[k].y + dy};
    }
    return;
  }
  live[i] = GeoPoint{s->start[i].x + dx, s->start[i].y + dy};
  const HandleSide side = SideOfHandle(t, n, i);
  if (side.node < 0) return;
  const uint8_t kind = NodeKind(t[side.node]);
  // Read from the live points, so live must already hold the copied start points when this is
  // called.
  const GeoPoint node = live[side.node];
  if (kind == NODE_SMOOTH && side.lineEnd >= 0) {
    // Projected onto the line's direction.
    const double lx = double(node.x) - live[side.lineEnd].x, ly = double(node.y) - live[side.lineEnd].y;
    const double ll = lx * lx + ly * ly;
    if (ll == 0) return;
    // With the line from (0, 0) to a node at (10, 0), a handle dragged to (16, 4) gives k = 0.6
    // and lands on (16, 0). A negative k puts it back over the line.
    const double k = ((double(live[i].x) - node.x) * lx + (double(live[i].y) - node.y) * ly) / ll;
    live[i] = GeoPoint{node.x + GeoRound(k * lx), node.y + GeoRound(k * ly)};
    return;
  }
  if (side.opposite < 0 || kind == NODE_CUSP) return;
  GeoPoint& g = live[side.opposite];
  if (kind == NODE_SYMMETRIC) {
    g = GeoPoint{2 * node.x - live[i].x, 2 * node.y - live[i].y};
    return;
  }
  const double dh = Dist(live[i], node);
  if (dh == 0) return;
  // The length comes from the start points, so the opposite handle turns with the drag but keeps
  // its size.
  const double f = Dist(s->start[side.opposite], node) / dh;
  g = GeoPoint{node.x + GeoRound((double(node.x) - live[i].x) * f),
               node.y + GeoRound((double(node.y) - live[i].y) * f)};
}

void PathEditDragElastic(const PathEditState* s, GeoPoint* live, int32_t dx, int32_t dy) {
  for (int k = 0; k < s->count; ++k) {
    // The ends of the run stay in place, and the drag node waits for the full offset below.
    if (k == s->rangeStart || k == s->rangeEnd || k == s->dragNode || s->weights[k] == 0) continue;
    // The product is formed in 64 bits because an offset times a weight of up to 65536 can
    // overflow an int32.
    const int32_t mx = static_cast<int32_t>(int64_t(dx) * s->weights[k] / PATH_WEIGHT_ONE);
    const int32_t my = static_cast<int32_t>(int64_t(dy) * s->weights[k] / PATH_WEIGHT_ONE);
    MoveWithPartner(s, live, k, mx, my);
  }
  if (Sel(s->types, s->dragNode)) MoveWithPartner(s, live, s->dragNode, dx, dy);
}

void PathEditDragCurve(const PathEditState* s, GeoPoint* live, int32_t dx, int32_t dy) {
  const int c = s->curve;
  const double t = s->t, r = 1 - t;
  const double m = 3 * r * r * t, v = 3 * r * t * t;
  // At t = 0 or 1 the inner control points have no pull on the curve, and the division by m below
  // would fail.
  if (m == 0 || v == 0) return;
  const GeoPoint* p = s->start + c - 3;
  const double target[2] = {double(s->curvePoint.x) + dx, double(s->curvePoint.y) + dy};
  int32_t p1[2], p2[2];
  for (int k = 0; k < 2; ++k) {
    auto at = [&](int j) { return double(k == 0 ? p[j].x : p[j].y); };
    const double u = target[k] - r * r * r * at(0) - t * t * t * at(3);
    // Of all pairs of inner points that take the curve through the target, this picks the one that
    // moves them least. At t = 0.5 both weights are 0.375, so an offset of 30 moves each control
    // by 40.
    p2[k] = static_cast<int32_t>((v * (u - m * at(1)) + m * m * at(2)) / (m * m + v * v));
    // Solved from the truncated p2, so that p1 makes up for what the truncation lost.
    p1[k] = static_cast<int32_t>((u - v * p2[k]) / m);
  }
  live[c - 2] = GeoPoint{p1[0], p1[1]};
  live[c - 1] = GeoPoint{p2[0], p2[1]};
  if (s->rangeStart >= 0) KeepSmoothAt(s, live, s->rangeStart, c - 2, true);
  if (s->rangeEnd >= 0) KeepSmoothAt(s, live, s->rangeEnd, c - 1, false);
}

int PathEditApplyDrag(PathEditState* s, GeoPoint* live, int32_t dx, int32_t dy) {
  // The live array must have room for count points and must not overlap the copy.
  std::memcpy(live, s->start, sizeof(GeoPoint) * s->count);
  if (s->curve >= 0) {
    if (s->curve >= 3 && NodeRole(s->types[s->curve]) == NODE_CURVE) PathEditDragCurve(s, live, dx, dy);
  } else if (NodeIsControl(s->types[s->dragNode])) {
    PathEditDragNode(s, live, s->dragNode, dx, dy);
  } else if (s->elastic) {
    PathEditDragElastic(s, live, dx, dy);
  } else {
    for (int i = 0; i < s->count; ++i) {
      // Selected handles are passed over here, since their node carries them.
      if (NodeIsEnd(s->types[i]) && Sel(s->types, i)) PathEditDragNode(s, live, i, dx, dy);
    }
  }
  return PathAlignSelectedHandles(live, s->types, s->count);
}

void PathEditDraw(const PathEditCallbacks* cb, const PathEditState* s, const GeoPoint* live) {
  if (!cb || !s) return;
  const uint8_t* t = s->types;
  const int n = s->count;
  if (s->curve >= 0) {
    PathDrawSegmentAndHandles(cb, live, t, n, s->curve);
    for (int r : {s->rangeStart, s->rangeEnd}) {
      // A neighbouring line is left out because a curve drag does not move its ends. A move entry
      // is let through since it may lead to the closing segment.
      if (r >= 0 && (NodeRole(t[r]) == NODE_MOVE || NodeRole(t[r]) == NODE_CURVE)) {
        PathDrawSegmentAndHandles(cb, live, t, n, r);
      }
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    // The entry after a selected one is included so that a line leaving a selected node is redrawn
    // too. Before a curve's end comes its second handle, so a curve is drawn when its end or that
    // handle is selected.
    if (!Sel(t, i) && !(i > 0 && Sel(t, i - 1))) continue;
    PathDrawSegment(cb, live, t, n, i);
    PathDrawNodeMark(cb, live, t, n, i);
  }
}
