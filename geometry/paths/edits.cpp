/*
 * Edits a path held as two parallel arrays, a point and a type byte per entry, where the byte
 * packs a role, a kind and flags for selected, closed and marked. A curve takes three entries, two
 * controls and then its end node, so turning lines into curves or back shifts what lies behind,
 * and the scanning loops adjust their index to match. Functions driven by the selection scan the
 * bytes and hand nodes or ends to those that take indices. Closing, breaking and deleting finish
 * with PathNormalize when they succeed; the Refresh variants add the marks pass, and only for a
 * positive count.
 */
#include "geometry/paths/edits.h"

#include <utility>

#include "foundation/memory/memory.h"
#include "geometry/paths/node_arrays.h"
#include "geometry/paths/node_kinds.h"
#include "geometry/paths/node_select.h"
#include "geometry/paths/node_types.h"
#include "geometry/paths/normalize.h"
#include "geometry/paths/refit.h"
#include "geometry/paths/segments.h"

namespace {

void SetRole(uint8_t* t, int i, uint8_t role) {
  t[i] = static_cast<uint8_t>((t[i] & ~NODE_ROLE_MASK) | role);
}
void SetKind(uint8_t* t, int i, uint8_t kind) {
  t[i] = static_cast<uint8_t>((t[i] & ~NODE_KIND_MASK) | kind);
}
void Clear(uint8_t* t, int i, uint8_t bits) { t[i] = static_cast<uint8_t>(t[i] & ~bits); }

// The sum is taken in 64 bits because two int32 coordinates can overflow 32. The half truncates
// toward zero: -3 and 0 give -1.
int32_t Half(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t(a) + b) / 2); }

void MoveToMidpoint(GeoPoint* p, int i, int j) {
  const GeoPoint m{Half(p[i].x, p[j].x), Half(p[i].y, p[j].y)};
  p[i] = p[j] = m;
}

int SubpathStart(const uint8_t* t, int i) {
  while (i > 0 && NodeRole(t[i]) != NODE_MOVE) --i;
  return i;
}

// A move node alone in its subpath counts as a start, not as an end, so callers test for NODE_MOVE
// separately.
bool IsEndOfSubpath(const uint8_t* t, int count, int i) {
  return NodeIsEnd(t[i]) && NodeRole(t[i]) != NODE_MOVE && PathIsSubpathLast(t, count, i);
}

// Exactly two ends that bound one segment: a line, or a curve when no line is to be added.
bool SingleSegment(const uint8_t* t, int count, int j, int k, bool withLine) {
  // A move at k starts the next subpath, so it does not end a segment that began at j.
  if (PathNextNode(t, count, j) != k || NodeRole(t[k]) == NODE_MOVE) return false;
  return NodeRole(t[k]) == NODE_LINE || (NodeRole(t[k]) == NODE_CURVE && !withLine);
}

int RemoveEntries(GeoPoint* p, uint8_t* t, int count, int index, int n) {
  // Callers pass computed lengths that can be 0: with a = 4 and f = 7 two entries already lie
  // between the kept nodes, and f - 3 - a leaves nothing to delete.
  if (n <= 0) return count;
  return PathDeleteNodes(p, t, count, index, n);
}

}  // namespace

int PathReverseRun(uint8_t* t, GeoPoint* p, int* a, int* b) {
  std::swap(*a, *b);
  const int lo = *a < *b ? *a : *b, hi = *a < *b ? *b : *a;
  for (int i = lo, j = hi; i < j; ++i, --j) {
    std::swap(t[i], t[j]);
    std::swap(p[i], p[j]);
  }
  // Each segment's role moves to its new end node.
  for (int k = hi; k > lo; --k) {
    if (NodeIsControl(t[k])) continue;
    // A role describes the segment arriving at a node, so after the swap it sits one node too
    // early. Move, control, control, curve, line reverses to line, curve, control, control, move
    // and becomes move, line, control, control, curve. The walk goes downward because each node
    // reads k - 1 before that entry is rewritten.
    SetRole(t, k, NodeIsControl(t[k - 1]) ? NODE_CURVE : NodeRole(t[k - 1]));
    // Of the two closed nodes of a ring, the start carries the mark and the end does not; the
    // reversal has just exchanged them.
    if (t[k] & NODE_CLOSED) {
      t[k] = NodeRole(t[k]) == NODE_MOVE ? (t[k] | NODE_MARKED) : (t[k] & ~NODE_MARKED);
    }
  }
  SetRole(t, lo, NODE_MOVE);
  if (t[lo] & NODE_CLOSED) t[lo] |= NODE_MARKED;
  return *a;
}

void PathRotateClosed(uint8_t* t, GeoPoint* p, GeoPoint* p2, int s, int e, int n) {
  if (!(t[s] & NODE_CLOSED) || !(t[e] & NODE_CLOSED)) return;
  // The old end becomes an ordinary inner node of the turned ring, so it gives up the closed flag
  // and takes a mark.
  t[e] = static_cast<uint8_t>((t[e] & ~NODE_CLOSED) | NODE_MARKED);
  // Each step drops the first entry, moves the rest down by one and repeats the new first entry at
  // e. Points A B C A turned to n = 1 give B C A B: the old start survives as its former duplicate
  // at the end. Controls before n travel to the back the same way and there lead into the new end.
  for (int step = s; step < n; ++step) {
    for (int k = s; k < e; ++k) {
      t[k] = t[k + 1];
      if (p) p[k] = p[k + 1];
      if (p2) p2[k] = p2[k + 1];
    }
    t[e] = static_cast<uint8_t>(t[s] & ~NODE_CLOSED);
    if (p) p[e] = p[s];
    if (p2) p2[e] = p2[s];
  }
  Clear(t, e, NODE_MARKED);
  t[s] |= NODE_CLOSED;
  t[e] |= NODE_CLOSED;
  // Only the start is made a move. The entry at e is a copy of node n and keeps the role of the
  // segment that arrives there.
  SetRole(t, s, NODE_MOVE);
}

int PathJoinEnds(GeoPoint* p, uint8_t* t, int count, int i, int j, int* outIndex, int* outRevI,
                 int* outRevJ) {
  if (i < 0 || j < 0 || i >= count || j >= count || i == j) return -2;
  auto isStart = [&](int k) { return NodeRole(t[k]) == NODE_MOVE; };
  for (int k : {i, j}) {
    // Both nodes must be ends of open subpaths. This is checked before anything is written, so -2
    // leaves the arrays as they were.
    if ((t[k] & NODE_CLOSED) || (!isStart(k) && !IsEndOfSubpath(t, count, k))) return -2;
  }
  const int otherI = isStart(i) ? PathSubpathLast(t, count, i) : SubpathStart(t, i);
  if (outRevI) *outRevI = 0;
  if (outRevJ) *outRevJ = 0;

  // The two ends of one subpath close it.
  if (otherI == j) {
    const int end = isStart(i) ? j : i;
    t[i] |= NODE_CLOSED;
    t[j] |= NODE_CLOSED;
    // The end loses its mark, so the test for outIndex below picks the start if that is marked.
    // The index is taken before PathNormalize runs.
    Clear(t, end, NODE_MARKED);
    MoveToMidpoint(p, i, j);
    if (outIndex) *outIndex = (t[i] & NODE_MARKED) ? i : j;
    return PathNormalize(t, p, count);
  }

  // Two subpaths merge: i becomes the end of its subpath and j the start of its own.
  if (isStart(i)) {
    // PathReverseRun exchanges a and b, so a still names the joined node, which now sits at the
    // end of its subpath.
    int a = i, b = otherI;
    PathReverseRun(t, p, &a, &b);
    i = a;
    if (outRevI) *outRevI = 1;
  }
  int js = isStart(j) ? j : SubpathStart(t, j);
  int je = PathSubpathLast(t, count, js);
  if (!isStart(j)) {
    int a = js, b = je;
    PathReverseRun(t, p, &a, &b);
    // After the reversal the former end of the run is its first entry.
    j = js;
    if (outRevJ) *outRevJ = 1;
  }
  MoveToMidpoint(p, i, j);
  // Node j itself is not carried over, because i now lies on the same midpoint and stands for
  // both. With i at the end of 0..3 and j starting 4..6, the tail is 2 and the count goes from 7
  // to 4 to 6.
  const int tail = je - j;
  GeoPoint* tp = nullptr;
  uint8_t* tt = nullptr;
  if (tail > 0) {
    tp = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * tail));
    tt = static_cast<uint8_t*>(MemAlloc(tail));
    if (!tp || !tt) {
      MemFree(tp);
      MemFree(tt);
      return -1;
    }
    // The tail is copied out because deleting its subpath below overwrites or moves these entries,
    // and the place to insert it may lie before or after them.
    for (int k = 0; k < tail; ++k) {
      tp[k] = p[j + 1 + k];
      tt[k] = t[j + 1 + k];
    }
  }
  count = PathDeleteNodes(p, t, count, js, je - js + 1);
  // If i lay behind the deleted subpath it has moved down: with 0..2 deleted, i = 6 becomes 3.
  if (i > je) i -= je - js + 1;
  if (tail > 0) {
    PathNodesOpenGap(t, p, i + 1, tail, count);
    PathNodesCopyIn(t, p, i + 1, tt, tp, tail);
    count += tail;
  }
  MemFree(tp);
  MemFree(tt);
  // A reversed start that now ends the subpath keeps no smooth kind there.
  const int last = PathSubpathLast(t, count, i);
  if (PathIsOpenEnd(t, count, last)) SetKind(t, last, NODE_CUSP);
  if (outIndex) *outIndex = i;
  return count;
}

int PathConnectEnds(GeoPoint* p, uint8_t* t, int count, int i, int j, bool withLine) {
  if (withLine) {
    const uint8_t bits = t[i] & (NODE_SELECTED | NODE_MARKED);
    const int oldI = i;
    if (PathIsOpenEnd(t, count, i)) {
      // The new entry follows the old end and lies on j, so the midpoint taken in PathJoinEnds
      // does not move j.
      count = PathNodeInsertOne(p, t, count, i, p[j].x, p[j].y);
      ++i;
    } else if (PathIsOpenStart(t, i)) {
      count = PathNodeInsertOne(p, t, count, i, p[i].x, p[i].y);
      p[i] = p[j];
    } else {
      return -1;
    }
    if (count < 0) return -1;
    // From an open start the new line arrives at the entry after i, otherwise at i itself. The
    // whole byte is replaced, so only selection and mark carry over from the old node.
    t[PathIsOpenStart(t, i) ? i + 1 : i] = NODE_LINE | bits;
    // The insertion shifted the entries behind the old i, so a later j must follow before it is
    // used as an index again.
    if (j > oldI) ++j;
  }
  return PathJoinEnds(p, t, count, i, j, nullptr, nullptr, nullptr);
}

int PathJoinSelectedEnds(GeoPoint* p, uint8_t* t, int count, bool withLine) {
  auto candidate = [&](int k) {
    return (t[k] & NODE_SELECTED) && !(t[k] & NODE_CLOSED) &&
           (NodeRole(t[k]) == NODE_MOVE || IsEndOfSubpath(t, count, k));
  };
  int found[2] = {-1, -1}, n = 0;
  for (int k = 0; k < count; ++k) {
    if (!candidate(k)) continue;
    if (n < 2) found[n] = k;
    // The count goes on past two, because the number of selected ends decides between the two
    // behaviours below.
    ++n;
  }
  if (n < 2) return -2;
  // Two selected ends may belong to different subpaths. A pair that already bounds one segment is
  // left alone, since closing it would fold the segment onto itself.
  if (n == 2) {
    if (SingleSegment(t, count, found[0], found[1], withLine)) return count;
    return PathConnectEnds(p, t, count, found[0], found[1], withLine);
  }
  // With more than two ends selected, different subpaths are not paired with each other: an open
  // subpath is closed on itself when both of its ends are selected.
  for (int j = 0; j < count; ++j) {
    if (NodeRole(t[j]) != NODE_MOVE || !(t[j] & NODE_SELECTED) || (t[j] & NODE_CLOSED)) continue;
    const int k = PathSubpathLast(t, count, j);
    if (k == j || !(t[k] & NODE_SELECTED) || (t[k] & NODE_CLOSED) ||
        SingleSegment(t, count, j, k, withLine)) {
      continue;
    }
    count = PathConnectEnds(p, t, count, j, k, withLine);
    if (count < 0) return count;
    // Goes on from the end of the subpath just closed, looked up again because the join may have
    // changed the count.
    j = PathSubpathLast(t, count, j);
  }
  return count;
}

int PathJoinSelectedNoLine(GeoPoint* p, uint8_t* t, int count) {
  return PathJoinSelectedEnds(p, t, count, false);
}

int PathBreakAtSelected(GeoPoint* p, uint8_t* t, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(t[i] & NODE_SELECTED) || NodeIsControl(t[i]) || PathIsOpenStart(t, i) ||
        PathIsOpenEnd(t, count, i)) {
      continue;
    }
    int c, moveNode;
    if (t[i] & NODE_CLOSED) {
      // A ring breaks at its seam without a new entry: the start and end already coincide, and
      // clearing both closed flags opens it.
      c = PathClosingPartner(t, count, i);
      if (c < 0) return -1;
      Clear(t, i, NODE_CLOSED);
      Clear(t, c, NODE_CLOSED);
      moveNode = i;
    } else {
      // Inside a subpath the node is doubled. The old node moves to i + 1 and becomes the move of
      // the new subpath, while entry i ends the old one. Neither p[i] nor the role of t[i] is
      // written here, so the gap entry must still hold the old node's values.
      PathNodesOpenGap(t, p, i, 1, count);
      ++count;
      SetRole(t, i + 1, NODE_MOVE);
      c = i;
      moveNode = i + 1;
    }
    t[c] |= NODE_MARKED;
    SetKind(t, c, NODE_CUSP);
    // One of the two coincident nodes stays selected, so moving the selection pulls the pieces
    // apart.
    Clear(t, c, NODE_SELECTED);
    SetKind(t, moveNode, NODE_CUSP);
    if (moveNode == i + 1) ++i;
  }
  return PathNormalize(t, p, count);
}

int PathCurveToLineAt(GeoPoint* p, uint8_t* t, int count, int i) {
  // A curve's end needs a start node and two controls before it, so index 3 is the lowest
  // possible.
  if (i < 3 || i >= count || NodeRole(t[i]) != NODE_CURVE) return count;
  count = PathDeleteNodes(p, t, count, i - 2, 2);
  i -= 2;
  const bool closed = (t[i] & NODE_CLOSED) != 0;
  SetRole(t, i, NODE_LINE);
  t[i] = closed ? (t[i] & ~NODE_MARKED) : (t[i] | NODE_MARKED);
  const int prev = i - 1;
  // The node before the line becomes a cusp unless a curve arrives there or it is closed; a closed
  // node may have a curve on the other side of the seam.
  if (NodeRole(t[prev]) != NODE_CURVE && !(t[prev] & NODE_CLOSED)) SetKind(t, prev, NODE_CUSP);
  const bool curveFollows = i + 1 < count && NodeIsControl(t[i + 1]);
  if (!closed && !curveFollows) {
    SetKind(t, i, NODE_CUSP);
  } else if (NodeKind(t[i]) == NODE_SYMMETRIC) {
    // With a line on one side, NODE_SMOOTH is the strongest kind the node may keep.
    SetKind(t, i, NODE_SMOOTH);
  }
  return count;
}

int PathCurvesToLines(GeoPoint* p, uint8_t* t, int count) {
  for (int i = 3; i < count; ++i) {
    if (NodeRole(t[i]) == NODE_CURVE && (t[i] & NODE_SELECTED)) {
      count = PathCurveToLineAt(p, t, count, i);
      // The converted node now sits at i - 2, and the loop's increment moves on to the entry after
      // it. Without this step the next curve's end could be jumped over.
      i -= 2;
    }
  }
  return PathAlignSelectedHandles(p, t, count);
}

int PathLineToCurveAt(GeoPoint* p, uint8_t* t, int count, int i) {
  if (i < 1 || i >= count || NodeRole(t[i]) != NODE_LINE) return count;
  // The old end moves to i + 2 with its flags, and the two gap entries become the controls.
  PathNodesOpenGap(t, p, i, 2, count);
  count += 2;
  SetRole(t, i + 2, NODE_CURVE);
  const GeoPoint a = p[i - 1], b = p[i + 2];
  // Controls at one and two thirds of the chord keep the curve on the old line, apart from
  // truncation: from x = 0 to x = 10 they are 3 and 6. The weighted sums need 64 bits.
  p[i] = GeoPoint{static_cast<int32_t>((2 * int64_t(a.x) + b.x) / 3),
                  static_cast<int32_t>((2 * int64_t(a.y) + b.y) / 3)};
  p[i + 1] = GeoPoint{static_cast<int32_t>((int64_t(a.x) + 2 * int64_t(b.x)) / 3),
                      static_cast<int32_t>((int64_t(a.y) + 2 * int64_t(b.y)) / 3)};
  t[i] = t[i + 1] = NODE_CONTROL;
  return count;
}

int PathLinesToCurves(GeoPoint* p, uint8_t* t, int count) {
  for (int i = 1; i < count; ++i) {
    if (NodeRole(t[i]) == NODE_LINE && (t[i] & NODE_SELECTED)) {
      count = PathLineToCurveAt(p, t, count, i);
      // Steps onto the old end at its new index, so the increment goes on behind the curve just
      // made.
      i += 2;
    }
  }
  return count;
}

int PathSplitSegmentAt(GeoPoint* p, uint8_t* t, int count, int i, double s) {
  if (i < 0 || i >= count) return 0;
  const uint8_t old = t[i];
  // The inserted node lies inside the subpath, so a closed flag stays with the old end alone.
  const uint8_t middle = static_cast<uint8_t>((old & ~NODE_CLOSED) | NODE_MARKED);
  switch (NodeRole(old)) {
    case NODE_LINE: {
      if (i < 1) return 0;
      const GeoPoint a = p[i - 1], b = p[i];
      PathNodesOpenGap(t, p, i, 1, count);
      // The new node takes index i and the old end moves to i + 1. With s = 0.25 between x = 0 and
      // x = 100 it lies at 25.
      p[i] = GeoPoint{static_cast<int32_t>(s * b.x + (1 - s) * a.x),
                      static_cast<int32_t>(s * b.y + (1 - s) * a.y)};
      t[i] = middle;
      return 1;
    }
    case NODE_CURVE: {
      if (i < 3) return 0;
      PathSplitCurveAt(t, p, i, count, s);
      // The count is raised only locally, for the calls below; the caller adds the returned 3
      // itself.
      count += 3;
      t[i] = static_cast<uint8_t>((middle & ~NODE_KIND_MASK) | NODE_SMOOTH);
      // A split shortens the outer handles to s and 1 - s of their length, so nodes at either end
      // can no longer count on equal handles.
      PathDemoteSymmetric(t, i - 3, i + 3, count);
      PathAlignHandles(p, t, count, i);
      PathAlignHandles(p, t, count, i + 3);
      return 3;
    }
    default:
      return 0;
  }
}

int PathAddMidpoints(GeoPoint* p, uint8_t* t, int count, bool selectOld, bool selectNew) {
  for (int i = 0; i < count; ++i) {
    if (!(t[i] & NODE_SELECTED) || NodeIsControl(t[i])) continue;
    const int n = PathSplitSegmentAt(p, t, count, i, 0.5);
    if (n == 0) continue;
    count += n;
    PathSetSelected(t, count, i, selectNew);
    PathSetSelected(t, count, i + n, selectOld);
    // Lands on the old end, so neither half is split again in this pass even when both nodes end
    // up selected.
    i += n;
  }
  return count;
}

int PathDeleteSelectedNodes(GeoPoint* p, uint8_t* t, int count) {
  // Ends of open subpaths go first; selected rings are turned to start on a kept node.
  int room = 4;
  for (int i = 0; i < count; ++i) {
    if (!(t[i] & NODE_SELECTED) || NodeIsControl(t[i])) continue;
    if (PathIsOpenStart(t, i)) {
      // An open start goes together with the two controls of the curve leaving it, which brings
      // the next node to index i.
      const int n = i + 1 < count && NodeIsControl(t[i + 1]) ? 3 : 1;
      count = RemoveEntries(p, t, count, i, n);
      if (i < count && NodeRole(t[i]) != NODE_MOVE) {
        SetRole(t, i, NODE_MOVE);
        SetKind(t, i, NODE_CUSP);
        t[i] |= NODE_MARKED;
      }
      // Looks at index i again, since the node that moved there may be selected too.
      --i;
    } else if (PathIsClosedStart(t, i)) {
      const int e = PathClosingPartner(t, count, i);
      if (e < 0) return -1;
      const int f = PathNextUnselected(t, count, i);
      // Turning the ring to a kept node puts the selected start inside, where the fitting pass can
      // bridge it. With no kept node strictly between the ends, the whole ring goes.
      if (f >= 0 && f < e) {
        PathRotateClosed(t, p, nullptr, i, e, f);
        --i;
      } else {
        count = RemoveEntries(p, t, count, i, e - i + 1);
        --i;
      }
    } else if (PathIsOpenEnd(t, count, i)) {
      const int n = NodeRole(t[i]) == NODE_CURVE ? 3 : 1;
      count = RemoveEntries(p, t, count, i - n + 1, n);
      // After the increment the loop stands on the node before the removed ones: i = 6 with n = 3
      // removes 4..6 and continues at 3, the new end, which may be selected as well. The clamp
      // keeps the next index from falling below 0.
      i -= n + 1;
      if (i < -1) i = -1;
    } else if (NodeRole(t[i]) != NODE_MOVE) {
      // Sizes the sample buffer for the fit. Nodes removed later from an open end may have been
      // counted, which only makes the buffer larger.
      room += 3;
    }
  }

  // Each run of selected nodes inside a subpath becomes one fitted cubic.
  if (count > 2) {
    auto* samples = static_cast<GeoPoint*>(MemAlloc(sizeof(GeoPoint) * room));
    if (!samples) return -1;
    for (int i = 0; i < count; ++i) {
      if (!(t[i] & NODE_SELECTED) || NodeIsControl(t[i])) continue;
      const int f = PathNextUnselected(t, count, i);
      if (f < 0) continue;
      // Walks back over controls and selected nodes to the kept node before the run; a and f then
      // bound what is replaced.
      int a = i - 1;
      while (a > 0 && (NodeIsControl(t[a]) || (t[a] & NODE_SELECTED))) --a;
      if (a < 0 || NodeIsControl(t[a]) || (t[a] & NODE_SELECTED)) continue;
      if (a + 2 < f) {
        BezCubic c;
        uint8_t bytes[2];
        // The fit reads the run, so it must come before the deletion. With a = 2 and f = 8, three
        // entries go, f lands on 5 = a + 3, and entries 3 and 4 are left for the controls.
        PathFitRun(p, t, count, a, f, &c, bytes, samples);
        count = RemoveEntries(p, t, count, a + 1, f - 3 - a);
        p[a + 1] = c.p[1];
        p[a + 2] = c.p[2];
        t[a + 1] = t[a + 2] = NODE_CONTROL;
        t[a] = bytes[0];
        t[a + 3] = static_cast<uint8_t>((bytes[1] & ~NODE_ROLE_MASK) | NODE_CURVE);
        // Continues behind the kept node f, which has moved to a + 3.
        i = a + 3;
      } else if ((t[a] & NODE_CLOSED) && (t[f] & NODE_CLOSED)) {
        count = RemoveEntries(p, t, count, a, f - a + 1);
        i = a - 1;
      } else {
        // A single node between a and f leaves no curve to fit; removing it lets the segment of f
        // start at a.
        count = RemoveEntries(p, t, count, a + 1, f - a - 1);
        i = a + 1;
      }
    }
    MemFree(samples);
  }
  return PathNormalize(t, p, count);
}

namespace {

int Refreshed(uint8_t* t, int n) {
  // Zero and the negative codes pass through untouched, because there are no entries to refresh.
  if (n > 0) PathRefreshMarks(t, n);
  return n;
}

}  // namespace

int PathJoinSelectedRefresh(GeoPoint* p, uint8_t* t, int count) {
  return Refreshed(t, PathJoinSelectedNoLine(p, t, count));
}
int PathBreakAtSelectedRefresh(GeoPoint* p, uint8_t* t, int count) {
  return Refreshed(t, PathBreakAtSelected(p, t, count));
}
int PathSetSelectedKindRefresh(GeoPoint* p, uint8_t* t, int count, int kind) {
  return Refreshed(t, PathSetSelectedKind(p, t, count, kind));
}
int PathCurvesToLinesRefresh(GeoPoint* p, uint8_t* t, int count) {
  return Refreshed(t, PathCurvesToLines(p, t, count));
}
int PathLinesToCurvesRefresh(GeoPoint* p, uint8_t* t, int count) {
  return Refreshed(t, PathLinesToCurves(p, t, count));
}
int PathAddMidpointsRefresh(GeoPoint* p, uint8_t* t, int count) {
  // New nodes and old ends both come out selected, so repeating the command halves the new
  // segments again.
  return Refreshed(t, PathAddMidpoints(p, t, count, true, true));
}
int PathSplitAtRefresh(GeoPoint* p, uint8_t* t, int count, int i, double s) {
  const int n = PathSplitSegmentAt(p, t, count, i, s);
  if (n == 0) return -1;
  count += n;
  PathSetSelected(t, count, i, true);
  PathSetSelected(t, count, i + n, false);
  return Refreshed(t, count);
}
int PathDeleteSelectedRefresh(GeoPoint* p, uint8_t* t, int count) {
  return Refreshed(t, PathDeleteSelectedNodes(p, t, count));
}
