#include "geometry/paths/normalize.h"

#include "geometry/paths/node_arrays.h"
#include "geometry/paths/node_types.h"

namespace {

void SetRole(uint8_t* types, int i, uint8_t role) {
  types[i] = static_cast<uint8_t>((types[i] & ~NODE_ROLE_MASK) | role);
}

void SetKindBits(uint8_t* types, int i, uint8_t kind) {
  types[i] = static_cast<uint8_t>((types[i] & ~NODE_KIND_MASK) | kind);
}

// Roles: drops a move that another move follows, lone control points and a pair of control
// points that ends the arrays; the node after a pair becomes a curve end, and a curve end without
// its pair becomes a line end. Trailing moves go. Returns the new count.
int RepairRoles(uint8_t* types, GeoPoint* points, int count) {
  if (NodeRole(types[0]) != NODE_MOVE) SetRole(types, 0, NODE_MOVE);
  int i = 0;
  while (i < count) {
    bool last = i + 1 >= count;
    switch (NodeRole(types[i])) {
      case NODE_MOVE:
        if (!last && NodeRole(types[i + 1]) == NODE_MOVE) {
          PathNodesRemove(types, points, i, 1, count--);
          continue;
        }
        break;
      case NODE_CONTROL:
        if (NodeIsControl(types[i - 1])) {
          if (!last) SetRole(types, i + 1, NODE_CURVE);
        } else if (last || !NodeIsControl(types[i + 1])) {
          // The end node before it may now be a move followed by a move: look at it again.
          PathNodesRemove(types, points, i--, 1, count--);
          continue;
        }
        break;
      case NODE_CURVE:
        if (i < 3 || !NodeIsControl(types[i - 1]) || !NodeIsControl(types[i - 2])) {
          SetRole(types, i, NODE_LINE);
        }
        break;
    }
    ++i;
  }
  while (count > 0 && (NodeRole(types[count - 1]) == NODE_MOVE || NodeIsControl(types[count - 1]))) {
    --count;
  }
  return count;
}

// The closed bit stays on the move and the last node of a subpath only when both carry it, and
// the closing node then stores the start's point; a closed start without its closing node opens
// the subpath.
void RepairClosedBits(uint8_t* types, GeoPoint* points, int count) {
  for (int s = 0; s < count;) {
    int e = PathSubpathLast(types, count, s);
    bool closed = (types[s] & NODE_CLOSED) && e > s && (types[e] & NODE_CLOSED);
    for (int j = s + 1; j < e; ++j) types[j] &= ~NODE_CLOSED;
    if (closed) {
      points[e] = points[s];
    } else {
      types[s] &= ~NODE_CLOSED;
      types[e] &= ~NODE_CLOSED;
    }
    s = e + 1;
  }
}

// Kinds: an open end is a cusp, a line end before a line is a cusp, a curve end before a line is
// at most smooth, control points are cusps.
void RepairKinds(uint8_t* types, int count) {
  for (int i = 0; i < count; ++i) {
    bool nextIsLine = i + 1 < count && NodeRole(types[i + 1]) == NODE_LINE;
    switch (NodeRole(types[i])) {
      case NODE_LINE:
        if (PathIsOpenEnd(types, count, i) || nextIsLine) SetKindBits(types, i, NODE_CUSP);
        break;
      case NODE_CURVE:
        if (PathIsOpenEnd(types, count, i)) {
          SetKindBits(types, i, NODE_CUSP);
        } else if (nextIsLine && NodeKind(types[i]) > NODE_SMOOTH) {
          SetKindBits(types, i, NODE_SMOOTH);
        }
        break;
      case NODE_CONTROL:
        SetKindBits(types, i, NODE_CUSP);
        break;
    }
  }
}

}  // namespace

int PathNormalize(uint8_t* types, GeoPoint* points, int count) {
  if (count <= 0) return 0;
  count = RepairRoles(types, points, count);
  RepairClosedBits(types, points, count);
  RepairKinds(types, count);
  int marked = 0;
  for (int i = 0; i < count; ++i) marked += (types[i] & NODE_MARKED) ? 1 : 0;
  return marked < 2 ? 0 : count;
}
