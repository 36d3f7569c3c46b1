/*
 * Stores the kind of path nodes in their type bytes and turns Bezier handles so that smooth and
 * symmetric nodes get a straight tangent. PathSetSelectedKind writes kinds through PathSetKind and
 * then runs the alignment pass, which calls PathAlignHandles per node. That function picks the
 * handles or straight neighbours on both sides and passes them to one of two helpers. Only handle
 * points move; the node itself stays where it is.
 */
#include "geometry/paths/node_kinds.h"

#include <cmath>
#include <initializer_list>

#include "geometry/paths/node_types.h"

namespace {

double Length(double x, double y) { return std::hypot(x, y); }

// Two handles h1 (incoming) and h2 (outgoing) on one line through p; a symmetric node gives both
// the mean length.
void AlignTwoHandles(const GeoPoint& p, GeoPoint& h1, GeoPoint& h2, bool symmetric) {
  // Coinciding handles give no direction, and len below would be a zero divisor.
  if (h1 == h2) return;
  double m = Length(double(h1.x) - p.x, double(h1.y) - p.y);
  double o = Length(double(h2.x) - p.x, double(h2.y) - p.y);
  if (symmetric) m = o = (m + o) / 2;
  // The new tangent runs parallel to the line from h1 to h2, moved through p. With p (0,0), h1
  // (-3,4) and h2 (3,4), both lengths are 5 and the handles become (-5,0) and (5,0).
  double dx = double(h2.x) - h1.x, dy = double(h2.y) - h1.y;
  double len = Length(dx, dy);
  dx /= len;
  dy /= len;
  h1 = {p.x - static_cast<int32_t>(m * dx), p.y - static_cast<int32_t>(m * dy)};
  h2 = {p.x + static_cast<int32_t>(o * dx), p.y + static_cast<int32_t>(o * dy)};
}

// Turns handle h onto the direction (dirX, dirY) of length `dirLen` from p, keeping its length;
// `sign` is -1 for an incoming handle laid against the direction, +1 for an outgoing one.
void AlignHandleToLine(const GeoPoint& p, GeoPoint& h, double dirX, double dirY, double dirLen,
                       int sign) {
  // A neighbour on the same spot as p gives no direction, so the handle stays as it is.
  if (dirLen == 0) return;
  double m = Length(double(h.x) - p.x, double(h.y) - p.y);
  h = {p.x + sign * static_cast<int32_t>(dirX * m / dirLen + 0.5),
       p.y + sign * static_cast<int32_t>(dirY * m / dirLen + 0.5)};
}

}  // namespace

void PathSetKind(uint8_t* types, int count, int i, int kind) {
  // The mask keeps a kind that is too large from spilling into the role and flag bits.
  uint8_t bits = static_cast<uint8_t>((kind << NODE_KIND_SHIFT) & NODE_KIND_MASK);
  types[i] = static_cast<uint8_t>((types[i] & ~NODE_KIND_MASK) | bits);
  int p = PathClosingPartner(types, count, i);
  if (p >= 0) types[p] = static_cast<uint8_t>((types[p] & ~NODE_KIND_MASK) | bits);
}

int PathSetSelectedKind(GeoPoint* points, uint8_t* types, int count, int kind) {
  for (int i = 0; i < count; ++i) {
    if (!(types[i] & NODE_SELECTED)) continue;
    // A selected node that fails the test for its kind keeps the kind it had.
    bool allowed = kind == 0 || (kind == 1 && PathCanBeSmooth(types, count, i)) ||
                   (kind == 2 && PathCanBeSymmetric(types, count, i));
    if (allowed) PathSetKind(types, count, i, kind);
  }
  // This runs after the loop because alignment also visits the neighbours of selected nodes and
  // reads their kinds, which must be final by then.
  if (kind == 1 || kind == 2) PathAlignSelectedHandles(points, types, count);
  return count;
}

void PathAlignHandles(GeoPoint* points, const uint8_t* types, int count, int i) {
  const uint8_t t = types[i];
  if (NodeKind(t) == NODE_CUSP || !(t & NODE_MARKED)) return;
  const int next = PathNextIndex(types, count, i);
  const int prev = PathPrevIndex(types, count, i);
  // A neighbour index equal to i counts as no neighbour.
  const bool nextCtl = next != i && NodeIsControl(types[next]);
  const bool nextLine = next != i && NodeRole(types[next]) == NODE_LINE;
  const bool prevCurve = prev != i && NodeRole(types[prev]) == NODE_CURVE;
  const bool prevLine = prev != i && NodeRole(types[prev]) == NODE_LINE;

  // The partners of the alignment: incoming handle h1 or line from b, outgoing handle h2 or line
  // towards q.
  int h1 = -1, h2 = -1, b = -1, q = -1;
  switch (NodeRole(t)) {
    case NODE_MOVE:
      // For a move node, prev is the end node of the segment that arrives there, so its incoming
      // handle, or the start of its line, is one entry earlier at prev - 1.
      if (nextCtl && prevCurve) {
        h1 = prev - 1;
        h2 = next;
      } else if (nextLine && prevCurve) {
        h1 = prev - 1;
        q = next;
      } else if (nextCtl && prevLine) {
        b = prev - 1;
        h2 = next;
      }
      break;
    case NODE_LINE:
      if (nextCtl) {
        b = prev;
        h2 = next;
      }
      break;
    case NODE_CURVE:
      if (nextCtl) {
        h1 = prev;
        h2 = next;
      } else if (nextLine) {
        h1 = prev;
        q = next;
      }
      break;
  }

  // With line, line or a missing side no pair is set and nothing moves. The symmetric kind matters
  // only with two handles; beside a line the handle keeps its own length.
  const GeoPoint p = points[i];
  if (h1 >= 0 && h2 >= 0) {
    AlignTwoHandles(p, points[h1], points[h2], NodeKind(t) == NODE_SYMMETRIC);
  } else if (h1 >= 0 && q >= 0) {
    double dx = double(points[q].x) - p.x, dy = double(points[q].y) - p.y;
    // The direction points from p to q, so the sign -1 puts the incoming handle on the far side of
    // p, in line with the segment that leaves.
    AlignHandleToLine(p, points[h1], dx, dy, Length(dx, dy), -1);
  } else if (b >= 0 && h2 >= 0) {
    // The direction runs from b to p, so the outgoing handle continues the arriving line beyond p.
    double dx = double(p.x) - points[b].x, dy = double(p.y) - points[b].y;
    AlignHandleToLine(p, points[h2], dx, dy, Length(dx, dy), +1);
  }
}

int PathAlignSelectedHandles(GeoPoint* points, const uint8_t* types, int count) {
  for (int i = 0; i < count; ++i) {
    // Neighbours count too, because a line's direction at one node depends on the position of the
    // node at its other end.
    bool near = (types[i] & NODE_SELECTED) ||
                (types[PathPrevIndex(types, count, i)] & NODE_SELECTED) ||
                (types[PathNextIndex(types, count, i)] & NODE_SELECTED);
    if (near) PathAlignHandles(points, types, count, i);
  }
  return count;
}

void PathDemoteSymmetric(uint8_t* types, int i, int j, int count) {
  for (int k : {i, j}) {
    // Indices outside the path are skipped, so a caller may pass -1 for a node it does not have.
    if (k < 0 || k >= count) continue;
    if (NodeKind(types[k]) == NODE_SYMMETRIC && PathCanBeSmooth(types, count, k)) {
      // Only the kind changes; the handles keep their positions. If j is the partner of i, it is
      // already smooth when its turn comes and is passed over.
      PathSetKind(types, count, k, 1);
    }
  }
}

double PathNodeDistance(const GeoPoint* points, int i, int j) {
  return Length(double(points[j].x) - points[i].x, double(points[j].y) - points[i].y);
}
