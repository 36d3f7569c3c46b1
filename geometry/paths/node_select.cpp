/*
 * Turns the selection of end nodes into selected and marked bits on control points, all inside the
 * caller's array of type bytes. A refresh has a fixed order: control flags are cleared, selected
 * end nodes spread their bit to the handles around them, and those handles are marked only if they
 * may be shown.
 */
#include "geometry/paths/node_select.h"

#include "geometry/paths/node_types.h"

namespace {

void SetBit(uint8_t* types, int i, uint8_t bit, bool on) {
  types[i] = static_cast<uint8_t>(on ? types[i] | bit : types[i] & ~bit);
}

// Gives the control points a and a + 1 the selected state `on`.
void CopyToPair(uint8_t* types, int count, int a, bool on) {
  // Callers get `a` by subtraction, so it can be negative or land on end nodes; such indices are
  // skipped.
  for (int j = a; j <= a + 1; ++j) {
    if (j >= 0 && j < count && NodeIsControl(types[j])) SetBit(types, j, NODE_SELECTED, on);
  }
}

bool IsRole(const uint8_t* types, int i, uint8_t role) {
  return i >= 0 && NodeRole(types[i]) == role;
}

bool IsSmoothRole(const uint8_t* types, int i, uint8_t role) {
  return IsRole(types, i, role) && NodeKind(types[i]) != NODE_CUSP;
}

// The outgoing curve at `next`, and the curve after a smooth line end at `next`.
void CopyOutgoing(uint8_t* types, int count, int next, bool on) {
  if (NodeIsControl(types[next])) {
    CopyToPair(types, count, next, on);
  } else if (IsSmoothRole(types, next, NODE_LINE)) {
    // A smooth line end ties the handle after it to the line's direction, so moving the line's
    // other end affects that handle too.
    int c = PathNextIndex(types, count, next);
    if (NodeIsControl(types[c])) CopyToPair(types, count, c, on);
  }
}

}  // namespace

void PathSetSelected(uint8_t* types, int count, int i, bool on) {
  SetBit(types, i, NODE_SELECTED, on);
  int p = PathClosingPartner(types, count, i);
  if (p >= 0) SetBit(types, p, NODE_SELECTED, on);
}

void PathClearSelection(uint8_t* types, int count) {
  for (int i = 0; i < count; ++i) {
    types[i] &= ~NODE_SELECTED;
    // End nodes keep their marked bit, because PathRefreshMarks needs it to tell which of them
    // count.
    if (NodeIsControl(types[i])) types[i] &= ~NODE_MARKED;
  }
}

int PathSetSubpathSelected(uint8_t* types, int count, int i, bool on) {
  int s = i;
  while (s > 0 && !PathIsMoveTo(types, s)) --s;
  for (int j = s; j < count && (j == s || !PathIsMoveTo(types, j)); ++j) {
    SetBit(types, j, NODE_SELECTED, on);
  }
  return PathRefreshMarks(types, count);
}

void PathClearControlFlags(uint8_t* types, int count) {
  for (int i = 0; i < count; ++i) {
    if (NodeIsControl(types[i])) types[i] &= ~(NODE_SELECTED | NODE_MARKED);
  }
}

void PathShowSelectedControls(uint8_t* types, int count) {
  for (int i = 0; i < count; ++i) {
    if (NodeIsControl(types[i]) && (types[i] & NODE_SELECTED)) types[i] |= NODE_MARKED;
  }
}

void PathPropagateSelection(uint8_t* types, int i, int count) {
  const bool on = types[i] & NODE_SELECTED;
  const int next = PathNextIndex(types, count, i);
  const int prev = PathPrevIndex(types, count, i);
  switch (NodeRole(types[i])) {
    case NODE_MOVE: {
      CopyOutgoing(types, count, next, on);
      if (!(types[i] & NODE_CLOSED)) break;
      int p = PathClosingPartner(types, count, i);
      // With a closing curve end at p = 6, its control points are 4 and 5, hence p - 2.
      if (IsRole(types, p, NODE_CURVE)) {
        CopyToPair(types, count, p - 2, on);
      } else if (IsRole(types, p, NODE_LINE) && IsSmoothRole(types, p - 1, NODE_CURVE)) {
        CopyToPair(types, count, p - 3, on);
      }
      break;
    }
    case NODE_CURVE:
      CopyToPair(types, count, i - 2, on);
      CopyOutgoing(types, count, next, on);
      break;
    case NODE_LINE:
      if (IsSmoothRole(types, prev, NODE_CURVE)) CopyToPair(types, count, prev - 2, on);
      CopyOutgoing(types, count, next, on);
      break;
  }
}

int PathRefreshMarks(uint8_t* types, int count) {
  PathClearControlFlags(types, count);
  int n = 0;
  for (int i = 0; i < count; ++i) {
    uint8_t t = types[i];
    if (NodeIsEnd(t) && (t & NODE_SELECTED) && (t & NODE_MARKED)) {
      // Only selected nodes get here, so a call only sets bits and cannot undo what an earlier
      // node gave a shared control point.
      PathPropagateSelection(types, i, count);
      ++n;
    }
  }
  if (n == 1) PathShowSelectedControls(types, count);
  return n;
}

// Treats node i as the only source, whatever else is selected; if i is unselected, no control
// point ends up selected or marked.
void PathRefreshMarksOne(uint8_t* types, int count, int i) {
  PathClearControlFlags(types, count);
  PathPropagateSelection(types, i, count);
  PathShowSelectedControls(types, count);
}
