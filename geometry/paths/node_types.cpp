/*
 * Answers questions about a path from its type bytes alone: where a subpath starts and ends, which
 * node comes before or after, and which kinds a node may take. The single steps PathNextIndex and
 * PathPrevIndex carry the closed-ring logic, and the node walks, control lookups and kind rules
 * build on them.
 */
#include "geometry/paths/node_types.h"

namespace {

bool HasRole(const uint8_t* types, int i, uint8_t role) { return NodeRole(types[i]) == role; }

// The closing partner of a closed start at `s`: the next node forward that carries the closed
// bit, or `fallback` when there is none.
int ClosedStartPartner(const uint8_t* types, int count, int s, int fallback) {
  // The scan does not stop at moves; it relies on the closed bit sitting only on the two ends of
  // closed subpaths.
  for (int j = s + 1; j < count; ++j) {
    if (types[j] & NODE_CLOSED) return j;
  }
  return fallback;
}

// Repeats a walk step until it lands on an end node; a step that makes no progress ends the walk.
template <typename Step>
int WalkToEnd(const uint8_t* types, int count, int i, Step step) {
  // The count bounds the steps, so a ring without an end node cannot loop forever. From curve end
  // 3, with control points 4 and 5 after it, the steps give 4, 5, then end node 6.
  for (int n = 0; n < count; ++n) {
    int j = step(types, count, i);
    if (j == i || !NodeIsControl(types[j])) return j;
    i = j;
  }
  return i;
}

}  // namespace

bool PathIsMoveTo(const uint8_t* types, int i) { return HasRole(types, i, NODE_MOVE); }

bool PathIsSubpathLast(const uint8_t* types, int count, int i) {
  return i >= count - 1 || HasRole(types, i + 1, NODE_MOVE);
}

bool PathIsOpenStart(const uint8_t* types, int i) {
  return PathIsMoveTo(types, i) && !(types[i] & NODE_CLOSED);
}

bool PathIsOpenEnd(const uint8_t* types, int count, int i) {
  return PathIsSubpathLast(types, count, i) && !(types[i] & NODE_CLOSED);
}

bool PathIsOpenEndpoint(const uint8_t* types, int count, int i) {
  return PathIsOpenStart(types, i) || PathIsOpenEnd(types, count, i);
}

bool PathIsClosedStart(const uint8_t* types, int i) {
  return PathIsMoveTo(types, i) && (types[i] & NODE_CLOSED);
}

int PathSubpathLast(const uint8_t* types, int count, int i) {
  for (; i >= 0 && i < count; ++i) {
    if (PathIsSubpathLast(types, count, i)) return i;
  }
  return -1;
}

int PathNextIndex(const uint8_t* types, int count, int i) {
  if (i + 1 < count && !HasRole(types, i + 1, NODE_MOVE)) return i + 1;
  if (!(types[i] & NODE_CLOSED)) return i;
  int m = i;
  while (m > 0 && !HasRole(types, m, NODE_MOVE)) --m;
  // The wrap goes past the start to m + 1, since the closing node already stands for it: with a
  // move at 0 and closing node 3, the next of 3 is 1. A lone closed move returns itself.
  return m < i ? m + 1 : i;
}

int PathPrevIndex(const uint8_t* types, int count, int i) {
  if (PathIsMoveTo(types, i)) {
    if (!(types[i] & NODE_CLOSED)) return i;
    return ClosedStartPartner(types, count, i, count - 1);
  }
  // Mirrors the wrap in PathNextIndex: before node 1 comes closing node 3, not start 0. If node 1
  // is itself the closing node, it returns itself.
  if (i >= 1 && PathIsClosedStart(types, i - 1)) {
    if (types[i] & NODE_CLOSED) return i;
    return ClosedStartPartner(types, count, i - 1, count - 1);
  }
  return i > 0 ? i - 1 : 0;
}

int PathNextNode(const uint8_t* types, int count, int i) {
  return WalkToEnd(types, count, i, PathNextIndex);
}

int PathPrevNode(const uint8_t* types, int count, int i) {
  return WalkToEnd(types, count, i, PathPrevIndex);
}

int PathClosingPartner(const uint8_t* types, int count, int i) {
  if (i < 0 || i >= count || !(types[i] & NODE_CLOSED)) return -1;
  if (PathIsMoveTo(types, i)) return ClosedStartPartner(types, count, i, -1);
  for (int j = i - 1; j > 0; --j) {
    if (types[j] & NODE_CLOSED) return j;
  }
  return 0;
}

int PathPrevControl(const uint8_t* types, int count, int i) {
  if (PathIsOpenStart(types, i)) return -1;
  if (PathIsClosedStart(types, i)) {
    // PathPrevIndex of a closed start gives the closing node, which is an end node, so the step
    // back must begin there to reach a control point.
    i = PathClosingPartner(types, count, i);
    if (i < 0) return -1;
  }
  int c = PathPrevIndex(types, count, i);
  return c != i && NodeIsControl(types[c]) ? c : -1;
}

int PathNextControl(const uint8_t* types, int count, int i) {
  int c = PathNextIndex(types, count, i);
  return c != i && NodeIsControl(types[c]) ? c : -1;
}

int PathMarkedNodeOf(const uint8_t* types, int count, int i) {
  if (types[i] & NODE_MARKED) return i;
  int p = PathClosingPartner(types, count, i);
  return p >= 0 && (types[p] & NODE_MARKED) ? p : -1;
}

// A selected move is stepped over like other selected nodes, so the scan can enter the next
// subpath; an unselected move stops it with -1.
int PathNextUnselected(const uint8_t* types, int count, int i) {
  while (i < count && (NodeIsControl(types[i]) || (types[i] & NODE_SELECTED))) ++i;
  if (i >= count || PathIsMoveTo(types, i)) return -1;
  return i;
}

bool PathCanBeSmooth(const uint8_t* types, int count, int i) {
  int next = PathNextIndex(types, count, i);
  switch (NodeRole(types[i])) {
    case NODE_MOVE:
      if (!(types[i] & NODE_CLOSED)) return false;
      return (next != i && NodeIsControl(types[next])) ||
             HasRole(types, PathPrevIndex(types, count, i), NODE_CURVE);
    case NODE_CURVE:
      return next != i;
    case NODE_LINE:
      return next != i && NodeIsControl(types[next]);
    default:
      return false;
  }
}

bool PathCanBeSymmetric(const uint8_t* types, int count, int i) {
  int next = PathNextIndex(types, count, i);
  bool curveFollows = next != i && NodeIsControl(types[next]);
  switch (NodeRole(types[i])) {
    case NODE_MOVE:
      // No closed test is needed: an open start is its own predecessor, and its role is not a
      // curve.
      return curveFollows && HasRole(types, PathPrevIndex(types, count, i), NODE_CURVE);
    case NODE_CURVE:
      return curveFollows;
    default:
      return false;
  }
}

int PathSplitNodeCount(uint8_t type) {
  switch (NodeRole(type)) {
    case NODE_CURVE:
      // Two control points and one end node; a control point gives 0 because its segment is
      // counted at the curve end.
      return 3;
    case NODE_CONTROL:
      return 0;
    default:
      return 1;
  }
}

namespace {

template <typename Pred>
int CountNodes(const uint8_t* types, int count, Pred pred) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += pred(types[i]) ? 1 : 0;
  return n;
}

}  // namespace

// A closed start and its closing node are tested separately, so they count as two when both are
// selected and marked.
int PathCountSelectedMarked(const uint8_t* types, int count) {
  return CountNodes(types, count, [](uint8_t t) {
    return NodeIsEnd(t) && (t & NODE_SELECTED) && (t & NODE_MARKED);
  });
}

int PathCountSelectedOpen(const uint8_t* types, int count) {
  return CountNodes(types, count, [](uint8_t t) {
    return NodeIsEnd(t) && (t & NODE_SELECTED) && !(t & NODE_CLOSED);
  });
}

int PathCountSelectedLines(const uint8_t* types, int count) {
  return CountNodes(types, count,
                    [](uint8_t t) { return NodeRole(t) == NODE_LINE && (t & NODE_SELECTED); });
}

int PathCountSelectedCurves(const uint8_t* types, int count) {
  return CountNodes(types, count,
                    [](uint8_t t) { return NodeRole(t) == NODE_CURVE && (t & NODE_SELECTED); });
}
