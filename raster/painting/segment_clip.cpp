#include "raster/painting/segment_clip.h"

#include <cstdint>

// The segment is classified by the region of its first point: inside the rect, beside an edge
// or beside a corner. Every position is brought into one of three solved cases by a reflection
// or a turn of the plane, and the results are turned back. Each crossing is computed once, from
// the original end points. Coordinates are 64-bit once turned (negating a 32-bit value can
// overflow it) and slope comparisons multiply in 128 bits, so far points compare exactly.

namespace {

using Wide = __int128;

struct Pt {
  int64_t x;
  int64_t y;
};

struct Box {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;
};

// An orthogonal map of the plane with entries 0 and +-1: x' = a x + b y, y' = c x + d y. Its
// inverse is its transpose.
struct Orient {
  int64_t a, b, c, d;
};

constexpr Orient kReflectX = {1, 0, 0, -1};
constexpr Orient kHalfTurn = {-1, 0, 0, -1};
constexpr Orient kTurnCounter = {0, -1, 1, 0};   // (x, y) -> (-y, x)
constexpr Orient kTurnClockwise = {0, 1, -1, 0};  // (x, y) -> (y, -x)

Pt Map(const Orient& m, Pt p) { return {m.a * p.x + m.b * p.y, m.c * p.x + m.d * p.y}; }
Pt Unmap(const Orient& m, Pt p) { return {m.a * p.x + m.c * p.y, m.b * p.x + m.d * p.y}; }

Box MapBox(const Orient& m, const Box& r) {
  const Pt p = Map(m, {r.left, r.bottom});
  const Pt q = Map(m, {r.right, r.top});
  return {p.x < q.x ? p.x : q.x, p.y > q.y ? p.y : q.y, p.x > q.x ? p.x : q.x,
          p.y < q.y ? p.y : q.y};
}

Wide Mul(int64_t a, int64_t b) { return Wide{a} * b; }

// Crossings of the line through a and b with x = e (a.x != b.x) and with y = e (a.y != b.y).
Pt CrossX(Pt a, Pt b, int64_t e) {
  return {e, a.y + static_cast<int64_t>(Mul(e - a.x, b.y - a.y) / (b.x - a.x))};
}
Pt CrossY(Pt a, Pt b, int64_t e) {
  return {a.x + static_cast<int64_t>(Mul(e - a.y, b.x - a.x) / (b.y - a.y)), e};
}

using CaseFn = bool (*)(Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r);

// Solves a case in the plane turned by m.
bool Turned(const Orient& m, CaseFn solve, Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r) {
  Pt t0, t1;
  if (!solve(&t0, &t1, Map(m, p0), Map(m, p1), MapBox(m, r))) return false;
  *o0 = Unmap(m, t0);
  *o1 = Unmap(m, t1);
  return true;
}

// p0 left of the rect, between its bottom and top: the segment can only enter through the left
// edge.
bool ClipFromEdgeRegion(Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r) {
  if (p1.x < r.left) return false;
  const int64_t dx = p1.x - p0.x;
  const int64_t dy = p1.y - p0.y;
  const Wide toLeft = Mul(r.left - p0.x, dy);
  const Wide toRight = Mul(r.right - p0.x, dy);
  Pt exit;
  if (p1.y > r.top) {
    const Wide toTop = Mul(r.top - p0.y, dx);
    if (toLeft > toTop) return false;  // passes above the left-top corner
    exit = (p1.x > r.right && toRight <= toTop) ? CrossX(p0, p1, r.right) : CrossY(p0, p1, r.top);
  } else if (p1.y < r.bottom) {
    const Wide toBottom = Mul(r.bottom - p0.y, dx);
    if (toLeft < toBottom) return false;  // passes below the left-bottom corner
    exit = (p1.x > r.right && toRight >= toBottom) ? CrossX(p0, p1, r.right)
                                                   : CrossY(p0, p1, r.bottom);
  } else {
    exit = p1.x <= r.right ? p1 : CrossX(p0, p1, r.right);
  }
  *o0 = CrossX(p0, p1, r.left);
  *o1 = exit;
  return true;
}

// p0 left of and above the rect: the segment enters through the left or the top edge.
bool ClipFromCornerRegion(Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r) {
  if (p1.y > r.top || p1.x < r.left) return false;
  const int64_t dx = p1.x - p0.x;
  const int64_t dy = p1.y - p0.y;
  const Wide toLeft = Mul(r.left - p0.x, dy);
  const Wide toRight = Mul(r.right - p0.x, dy);
  const Wide toTop = Mul(r.top - p0.y, dx);
  const Wide toBottom = Mul(r.bottom - p0.y, dx);
  if (toLeft < toTop) {
    // Through the left edge.
    Pt exit;
    if (p1.y < r.bottom) {
      if (toLeft < toBottom) return false;
      exit = (p1.x <= r.right || toRight < toBottom) ? CrossY(p0, p1, r.bottom)
                                                      : CrossX(p0, p1, r.right);
    } else {
      exit = p1.x > r.right ? CrossX(p0, p1, r.right) : p1;
    }
    *o0 = CrossX(p0, p1, r.left);
    *o1 = exit;
    return true;
  }
  // Through the top edge.
  Pt exit;
  if (p1.x > r.right) {
    if (toTop < toRight) return false;  // the top crossing lies right of the rect
    exit = (p1.y >= r.bottom || toBottom < toRight) ? CrossX(p0, p1, r.right)
                                                     : CrossY(p0, p1, r.bottom);
  } else {
    exit = p1.y < r.bottom ? CrossY(p0, p1, r.bottom) : p1;
  }
  *o0 = CrossY(p0, p1, r.top);
  *o1 = exit;
  return true;
}

// p0 left of the rect, at any height.
bool ClipFromLeft(Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r) {
  if (p1.x < r.left) return false;
  if (p0.y > r.top) return ClipFromCornerRegion(o0, o1, p0, p1, r);
  if (p0.y >= r.bottom) return ClipFromEdgeRegion(o0, o1, p0, p1, r);
  return Turned(kReflectX, ClipFromCornerRegion, o0, o1, p0, p1, r);
}

// p0 inside, p1 left of the rect: the exit through the left edge, or through the top or bottom
// edge when p1 lies beside a left-hand corner.
bool ExitLeftward(Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r) {
  const int64_t dx = p1.x - p0.x;
  const int64_t dy = p1.y - p0.y;
  *o0 = p0;
  if (p1.y > r.top) {
    *o1 = Mul(r.left - p0.x, dy) < Mul(r.top - p0.y, dx) ? CrossY(p0, p1, r.top)
                                                          : CrossX(p0, p1, r.left);
  } else if (p1.y < r.bottom) {
    *o1 = Mul(r.bottom - p0.y, p0.x - p1.x) < Mul(p0.x - r.left, dy) ? CrossX(p0, p1, r.left)
                                                                      : CrossY(p0, p1, r.bottom);
  } else {
    *o1 = CrossX(p0, p1, r.left);
  }
  return true;
}

bool ClipFromInside(Pt* o0, Pt* o1, Pt p0, Pt p1, const Box& r) {
  if (p1.x < r.left) return ExitLeftward(o0, o1, p0, p1, r);
  if (p1.x > r.right) return Turned(kHalfTurn, ExitLeftward, o0, o1, p0, p1, r);
  *o0 = p0;
  if (p1.y > r.top) {
    *o1 = CrossY(p0, p1, r.top);
  } else if (p1.y < r.bottom) {
    *o1 = CrossY(p0, p1, r.bottom);
  } else {
    *o1 = p1;
  }
  return true;
}

}  // namespace

int ImgClipSegmentToRect(POINT* out0, POINT* out1, const POINT* p0, const POINT* p1,
                         const RectL* rect) {
  if (!out0 || !out1 || !p0 || !p1 || !rect || RectIsEmpty(rect)) return 0;
  const Pt a = {p0->x, p0->y};
  const Pt b = {p1->x, p1->y};
  const Box r = {rect->x0, rect->top, rect->x1, rect->bottom};
  Pt o0, o1;
  bool visible;
  if (a.x < r.left) {
    visible = ClipFromLeft(&o0, &o1, a, b, r);
  } else if (a.x > r.right) {
    visible = b.x <= r.right && Turned(kHalfTurn, ClipFromLeft, &o0, &o1, a, b, r);
  } else if (a.y > r.top) {
    visible = Turned(kTurnCounter, ClipFromEdgeRegion, &o0, &o1, a, b, r);
  } else if (a.y < r.bottom) {
    visible = Turned(kTurnClockwise, ClipFromEdgeRegion, &o0, &o1, a, b, r);
  } else {
    visible = ClipFromInside(&o0, &o1, a, b, r);
  }
  if (!visible) return 0;
  // Visible parts lie within the segment's own bounds, so they fit 32 bits.
  *out0 = {static_cast<LONG>(o0.x), static_cast<LONG>(o0.y)};
  *out1 = {static_cast<LONG>(o1.x), static_cast<LONG>(o1.y)};
  return 1;
}
