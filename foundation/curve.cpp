/*
 * Keeps a curve as a doubly linked list of points and a table of levels computed from it. The
 * editing functions change only the list, so a build call has to follow before the table shows the
 * change. CurveRebuild switches the kind and picks the builder, while the freehand run and the
 * smoothing write the table directly and leave the points alone. The list is expected in ascending
 * x, with first and last as its fixed ends.
 */
#include "foundation/curve.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/memory/mem_helpers.h"

namespace {

int Clamp(int v, int n) { return v < 0 ? 0 : v > n - 1 ? n - 1 : v; }

// A table entry from an interpolated value: truncated toward zero and held to 0 .. n - 1.
int Level(double v, int n) {
  if (!(v > 0)) return 0;  // also a value that is not a number
  if (v >= n - 1) return n - 1;
  return int(v);
}

CurveNode* NewNode(int x, int y) {
  auto* node = static_cast<CurveNode*>(MemAllocZero(sizeof(CurveNode)));
  if (node) {
    node->x = x;
    node->y = y;
  }
  return node;
}

bool TakesPart(const CurveNode* node) { return node->y != -1; }

// The pointers are borrowed from the list and hold only until a point is removed or the curve is
// freed.
std::vector<const CurveNode*> Participants(const CurveRec* curve) {
  std::vector<const CurveNode*> points;
  for (const CurveNode* p = curve->first; p; p = p->next)
    if (TakesPart(p)) points.push_back(p);
  return points;
}

// table[x] for x from x0 to x1: y0 + s / (x1 - x0), s growing by y1 - y0 after each entry.
void StraightRun(int* table, int x0, int y0, int x1, int y1) {
  // A run of one entry takes y0 and ignores y1; it would otherwise divide by zero.
  if (x1 == x0) {
    table[x0] = y0;
    return;
  }
  int64_t s = 0;
  for (int x = x0; x <= x1; ++x) {
    // From (0, 10) to (4, 20) s runs 0, 10, 20, 30, 40, giving 10, 12, 15, 17, 20. Summing whole
    // numbers makes the last entry exactly y1.
    table[x] = y0 + int(s / (x1 - x0));
    s += y1 - y0;
  }
}

}  // namespace

CurveRec* CurveCreate(int n, const ColorRec* colour, int parameter, int kind, int flag) {
  if (n < 2) return nullptr;
  auto* curve = static_cast<CurveRec*>(MemAllocZero(sizeof(CurveRec)));
  if (!curve) return nullptr;
  curve->table = static_cast<int*>(MemAllocZero(sizeof(int) * size_t(n)));
  curve->first = NewNode(0, (n - 1) / 2);
  curve->last = NewNode(n - 1, (n - 1) / 2);
  // Tested together after all three allocations, so one failure gives back whatever the others
  // obtained.
  if (!curve->table || !curve->first || !curve->last) {
    MemRelease(curve->table);
    MemRelease(curve->first);
    MemRelease(curve->last);
    MemRelease(curve);
    return nullptr;
  }
  curve->first->next = curve->last;
  curve->last->prev = curve->first;
  curve->pointCount = 2;
  curve->parameter = parameter;
  curve->size = n;
  // Only the two end entries get the middle level, 127 for n = 256; those between stay 0 until a
  // build.
  curve->table[0] = curve->table[n - 1] = (n - 1) / 2;
  curve->kind = kind;
  curve->flag = flag;
  if (colour) curve->colour = *colour;
  return curve;
}

int CurveFree(CurveRec* curve) {
  if (!curve) return 1;
  for (CurveNode* p = curve->first; p;) {
    CurveNode* next = p->next;
    MemRelease(p);
    p = next;
  }
  MemRelease(curve->table);
  MemRelease(curve);
  return 1;
}

void CurveRebuild(CurveRec* curve, int kind) {
  // The same kind again does nothing, so after moving points call the builder itself.
  if (kind == curve->kind) return;
  int previous = curve->kind;
  // Stored before building, because CurveBuildPower refuses a curve of another kind.
  curve->kind = kind;
  // A negative kind is only recorded; table and points stay as they are.
  if (kind < 0) return;
  if (kind == CURVE_POWER) {
    CurveBuildPower(curve);
    return;
  }
  if (kind == CURVE_FREEHAND) return;
  // Leaving a drawn table: the points are spread evenly and take their levels from it.
  if (previous != CURVE_SMOOTH && previous != CURVE_LINEAR) {
    int n = curve->size;
    curve->first->y = curve->table[0];
    curve->last->y = curve->table[n - 1];
    int c = 1;
    for (CurveNode* p = curve->first->next; p && p != curve->last; p = p->next, ++c) {
      // With n = 256 and four points the inner ones land on x = 85 and 170. A point with y -1 is
      // placed too and gets the table's level.
      p->x = c * (n - 1) / (curve->pointCount - 1);
      p->y = curve->table[p->x];
    }
  }
  if (kind == CURVE_LINEAR)
    CurveBuildLinear(curve);
  else
    CurveBuildTable(curve);
}

// Each entry is the Lagrange polynomial through the window's points, evaluated at k. The points
// taking part need different x values, since a shared one makes a denominator 0.
void CurveBuildTable(CurveRec* curve) {
  std::vector<const CurveNode*> pts = Participants(curve);
  int m = int(pts.size());
  if (m <= 2) {
    CurveBuildLinear(curve);
    return;
  }
  int n = curve->size;
  int w = m < 4 ? m : 4;
  int j = -1;  // the window's first point; -1 before the first window
  int64_t d[4] = {};
  for (int k = 0; k < n; ++k) {
    int start = j < 0 ? 0 : j;
    // The window moves on once k has passed its middle point, which keeps k near the centre. With
    // points at 0, 50, 100, 150 and 255 the window starts at the first point up to k = 100 and at
    // the second from 101.
    if (pts[size_t(start + w / 2)]->x < k) ++start;
    // The last window is held back so that it never reads past the final point.
    if (start > m - w) start = m - w;
    // A new window: its Lagrange denominators.
    if (start != j) {
      j = start;
      for (int l = 0; l < w; ++l) {
        d[l] = 1;
        for (int o = 0; o < w; ++o)
          if (o != l) d[l] *= pts[size_t(j + l)]->x - pts[size_t(j + o)]->x;
      }
    }
    double value = 0;
    for (int l = 0; l < w; ++l) {
      double product = 1;
      for (int o = 0; o < w; ++o)
        if (o != l) product *= double(k - pts[size_t(j + o)]->x);
      // At a point's own x the other terms vanish and its own factor is 1, so the curve goes
      // through the point.
      value += pts[size_t(j + l)]->y * product / double(d[l]);
    }
    curve->table[k] = Level(value, n);
  }
}

// Entries before the first point taking part and after the last one are not written and keep their
// old levels. Neighbouring runs share the entry at their common point, where both write the same
// level.
void CurveBuildLinear(CurveRec* curve) {
  const CurveNode* p = curve->first;
  while (p && p != curve->last) {
    const CurveNode* q = p->next;
    while (q && !TakesPart(q)) q = q->next;
    if (!q) break;
    if (TakesPart(p) && q->x >= p->x) StraightRun(curve->table, p->x, p->y, q->x, q->y);
    p = q;
  }
}

int CurveSetLinearRun(CurveRec* curve, POINT p0, POINT p1) {
  if (curve->kind != CURVE_FREEHAND) return 0;
  int n = curve->size;
  // StraightRun counts upward in x, so the points are put in order first. Only x is clamped; the y
  // values go into the table as given and should lie in 0 .. n - 1.
  if (p0.x > p1.x) std::swap(p0, p1);
  StraightRun(curve->table, Clamp(p0.x, n), p0.y, Clamp(p1.x, n), p1.y);
  return 1;
}

int CurveBuildPower(CurveRec* curve) {
  if (curve->kind != CURVE_POWER) return 0;
  int n = curve->size;
  // A parameter above 100 raises the middle and one below lowers it. With 200 the exponent is 0.5,
  // so for n = 256 entry 64 is 255 x sqrt(64 / 255) = 127.75, stored as 127.
  double exponent = CURVE_POWER_K / curve->parameter;
  for (int i = 0; i < n; ++i)
    curve->table[i] = Level((n - 1) * std::pow(double(i) / (n - 1), exponent), n);
  return 1;
}

int* CurveSmoothTable(CurveRec* curve, int radius) {
  int n = curve->size;
  int* old = curve->table;
  auto* table = static_cast<int*>(MemAllocZero(sizeof(int) * size_t(n)));
  if (!table) return nullptr;
  // Positions beyond either end repeat the end entry, so every average has the full number of
  // terms.
  auto at = [&](int i) { return old[Clamp(i, n)]; };
  int64_t sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += at(i);
  for (int i = 0; i < n; ++i) {
    // Adding the radius before dividing rounds to the nearest: 10, 20, 41 with radius 1 gives (1 +
    // 71) / 3 = 24.
    table[i] = int((radius + sum) / (2 * radius + 1));
    sum += at(i + radius + 1) - at(i - radius);
  }
  // Pointers to the former table are invalid from here on.
  curve->table = table;
  MemRelease(old);
  return table;
}

CurveNode* CurveInsertPoint(CurveRec* curve, POINT point) {
  // Lying strictly between the ends guarantees that the search stops at the last node at the
  // latest and that the node found has a predecessor.
  if (point.x <= curve->first->x || point.x >= curve->last->x) return nullptr;
  CurveNode* after = curve->first;
  while (after->x < point.x) after = after->next;
  CurveNode* node = NewNode(point.x, point.y);
  if (!node) return nullptr;
  node->next = after;
  node->prev = after->prev;
  after->prev->next = node;
  after->prev = node;
  ++curve->pointCount;
  return node;
}

int CurveRemovePoint(CurveRec* curve, CurveNode* node) {
  // The ends stay, so both neighbours of a removed node exist.
  if (!node || node == curve->first || node == curve->last) return 0;
  node->prev->next = node->next;
  node->next->prev = node->prev;
  MemRelease(node);
  --curve->pointCount;
  return 1;
}

// Returns the first hit in list order, not the nearest one.
CurveNode* CurveFindPointNear(CurveRec* curve, POINT point) {
  for (CurveNode* p = curve->first; p; p = p->next)
    if (std::abs(p->x - point.x) <= CURVE_NEAR && std::abs(p->y - point.y) <= CURVE_NEAR) return p;
  return nullptr;
}

CurveNode* CurveFindPointNearX(CurveRec* curve, POINT point) {
  for (CurveNode* p = curve->first; p; p = p->next) {
    if (std::abs(p->x - point.x) > CURVE_NEAR) continue;
    // The next point wins only when strictly closer: with points at 10 and 13, x = 12 gives 13. A
    // tie keeps the left one.
    if (p != curve->last && std::abs(p->next->x - point.x) < std::abs(p->x - point.x))
      return p->next;
    return p;
  }
  return nullptr;
}

BOOL CurveCanInsert(CurveRec* curve, POINT point) {
  int n = curve->size;
  if (point.x < CURVE_NEAR || point.x > n - 1 - CURVE_NEAR || point.y < 0 || point.y > n - 1)
    return FALSE;
  CurveNode* right = curve->first;
  while (right && right->x < point.x) right = right->next;
  if (!right || !right->prev) return FALSE;
  // Between points at 100 and 110 only x = 105 leaves 5 on both sides. An x already taken fails
  // with a distance of 0.
  return right->x - point.x >= CURVE_GAP && point.x - right->prev->x >= CURVE_GAP;
}
