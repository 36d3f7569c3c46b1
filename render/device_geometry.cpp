/*
 * Builds rectangles and ellipse arcs as paths, turns paths into polygon lists, and measures,
 * closes and converts paths. A path is two parallel arrays, points and type bytes, where the low
 * kind bits say move, line, control or curve end and the rest are flags. The shape builders fill
 * the caller's arrays, and the drawing functions size such arrays and hand them to the device. For
 * polygons, a writer collects the nodes while curves are flattened, and a pass that overflows is
 * started again with coarser curves or larger buffers. Angles are in millionths of a degree, and y
 * grows upwards.
 */
#include "render/device_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/paths/bezier.h"

namespace {

constexpr int32_t kQuarter = 90000000;
constexpr int32_t kTurn = 360000000;

double Radians(int64_t angle) { return double(angle) * std::numbers::pi / 180000000.0; }

// Halves always go up, so -2.5 becomes -2 and 2.5 becomes 3. Moving a shape by whole units
// therefore doesn't change how its points round.
int32_t RoundHalfUp(double v) { return int32_t(std::floor(v + 0.5)); }

struct PointD {
  double x, y;
};

// Appends points, refusing any beyond the buffers' capacity.
struct PolygonWriter {
  PolygonBuffers* buffers;
  bool groups;
  int32_t points = 0, polygons = 0, groupCount = 0;
  // Index of the current subpath's first point: the place to roll back to, the point to close on
  // and the base for its count.
  int32_t subpathStart = 0;
  bool subpathNewGroup = false;
  bool open = false;  // a subpath is being written
  // Once set it stays set; PathToPolygons begins its next pass with a new writer.
  bool overflow = false;

  // With unlessSame a point equal to the one before it is skipped and counts as success. The
  // comparison stays inside the subpath, so a subpath may begin where the previous one ended.
  bool Append(PointL p, bool unlessSame) {
    if (unlessSame && points > subpathStart && buffers->points[points - 1].x == p.x &&
        buffers->points[points - 1].y == p.y)
      return true;
    // The assignment sets the flag and its negation returns false, all in one expression.
    if (points >= buffers->capacity) return !(overflow = true);
    buffers->points[points++] = p;
    return true;
  }

  // Ends the subpath being written: one point is dropped, more are closed and counted.
  bool EndSubpath() {
    if (!open) return true;
    open = false;
    const int32_t n = points - subpathStart;
    if (n <= 1) {
      points = subpathStart;
      return true;
    }
    const PointL first = buffers->points[subpathStart];
    const PointL last = buffers->points[points - 1];
    // Three distinct corners become four points, the last repeating the first, and the count is 4.
    // A subpath that already ends on its first point gains none.
    if ((first.x != last.x || first.y != last.y) && !Append(first, false)) return false;
    if (polygons >= buffers->capacity) return !(overflow = true);
    buffers->counts[polygons++] = points - subpathStart;
    if (groups) {
      // The first polygon opens a group even without the flag. Three subpaths with the flag on the
      // first and third give group sizes 2 and 1.
      if (groupCount == 0 || subpathNewGroup) {
        if (groupCount >= buffers->capacity) return !(overflow = true);
        buffers->groups[groupCount++] = 0;
      }
      ++buffers->groups[groupCount - 1];
    }
    return true;
  }
};

// Top is the larger y and bottom the smaller.
void Include(RectL* r, const PointL& p) {
  r->x0 = std::min(r->x0, p.x);
  r->x1 = std::max(r->x1, p.x);
  r->top = std::max(r->top, p.y);
  r->bottom = std::min(r->bottom, p.y);
}

// Levels 0 and 1 allow 256 steps, level 2 allows 128, level 3 allows 64, and from level 8 on it
// stays at 2.
int32_t StepLimit(int32_t level) { return level < 2 ? 256 : std::max(2, 256 >> (level - 1)); }

}  // namespace

// The old contents are not carried over, so the caller has to write its polygons again. On failure
// it returns 0 and the old buffers stay as they were.
int PolygonBuffersGrow(PolygonBuffers* buffers, int32_t capacity) {
  PolygonBuffers grown = {};
  void* points = nullptr;
  void* counts = nullptr;
  void* groups = nullptr;
  // One entry more than the capacity, because PathToPolygons writes a zero after the last count
  // even when the counts are full.
  const size_t words = size_t(capacity) + 1;
  if (!MemBlockAllocLock(&grown.pointBlock, &points, size_t(capacity) * sizeof(PointL)) ||
      !MemBlockAllocLock(&grown.countBlock, &counts, words * sizeof(int32_t)) ||
      !MemBlockAllocLock(&grown.groupBlock, &groups, words * sizeof(int32_t))) {
    PolygonBuffersFree(&grown);
    return 0;
  }
  // The old blocks go only after all three new ones are in hand.
  PolygonBuffersFree(buffers);
  grown.points = static_cast<PointL*>(points);
  grown.counts = static_cast<int32_t*>(counts);
  grown.groups = static_cast<int32_t*>(groups);
  grown.capacity = capacity;
  *buffers = grown;
  return 1;
}

void PolygonBuffersFree(PolygonBuffers* buffers) {
  MemBlockRelease(&buffers->pointBlock);
  MemBlockRelease(&buffers->countBlock);
  MemBlockRelease(&buffers->groupBlock);
  *buffers = PolygonBuffers{};
}

// Lays the rectangle out from (0, 0), then turns and moves it. Returns the number of nodes, 17
// with a positive radius and otherwise 5, or 0 with nothing written if capacity is smaller.
int32_t RectToPath(int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t radius,
                   int32_t angle, int32_t capacity, PointL* points, uint8_t* types) {
  const bool rounded = radius > 0;
  const int32_t count = rounded ? 17 : 5;
  if (capacity < count) return 0;
  const int32_t w = width, h = height;
  if (!rounded) {
    const PointL corners[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    const uint8_t kinds[5] = {NODE_MOVE | NODE_ATTR | NODE_CLOSED, NODE_LINE | NODE_ATTR,
                              NODE_LINE | NODE_ATTR, NODE_LINE | NODE_ATTR,
                              NODE_LINE | NODE_CLOSED};
    std::copy(corners, corners + 5, points);
    std::copy(kinds, kinds + 5, types);
  } else {
    // The radius takes the sign of each side, so a mirrored rectangle still rounds inwards: width
    // -100 with radius 10 starts its first edge at x = -10 and ends it at -90.
    const int32_t rx = w > 0 ? radius : -radius, ry = h > 0 ? radius : -radius;
    // The control lies 9/20 of the radius from the corner, thus 0.55 from the arc's end, close to
    // the 0.5523 of a true quarter circle. Radius 20 gives 9.
    const int32_t kx = rx * 9 / 20, ky = ry * 9 / 20;
    const PointL path[17] = {{rx, 0},          {w - rx, 0},     {w - kx, 0},     {w, ky},
                             {w, ry},          {w, h - ry},     {w, h - ky},     {w - kx, h},
                             {w - rx, h},      {rx, h},         {kx, h},         {0, h - ky},
                             {0, h - ry},      {0, ry},         {0, ky},         {kx, 0},
                             {rx, 0}};
    constexpr uint8_t M = NODE_MOVE | NODE_ATTR | NODE_CLOSED | NODE_SMOOTH;
    constexpr uint8_t L = NODE_LINE | NODE_ATTR | NODE_SMOOTH;
    constexpr uint8_t C = NODE_CONTROL;
    constexpr uint8_t E = NODE_CURVE_END | NODE_ATTR | NODE_SMOOTH;
    constexpr uint8_t Z = NODE_CURVE_END | NODE_CLOSED | NODE_SMOOTH;
    const uint8_t kinds[17] = {M, L, C, C, E, L, C, C, E, L, C, C, E, L, C, C, Z};
    std::copy(path, path + 17, points);
    std::copy(kinds, kinds + 17, types);
  }
  // Turn about the lower left corner and move the centre onto (cx, cy).
  const double c = std::cos(Radians(angle)), s = std::sin(Radians(angle));
  // Chosen so that the middle (w/2, h/2) lands on the centre after the turn. Unturned, a 100 by 50
  // rectangle at (200, 100) gets the offset (150, 75) and ends at (250, 125).
  const double ox = cx - (w / 2.0) * c + (h / 2.0) * s;
  const double oy = cy - (h / 2.0) * c - (w / 2.0) * s;
  for (int32_t i = 0; i < count; ++i) {
    const double x = points[i].x, y = points[i].y;
    points[i] = {RoundHalfUp(x * c - y * s + ox), RoundHalfUp(x * s + y * c + oy)};
  }
  return count;
}

// Computes the arc on a unit circle in doubles and rounds only at the end, after scaling and
// turning. The result is the node count, or 0 with the output untouched if the path doesn't fit.
int32_t EllipseToPath(int32_t cx, int32_t cy, int32_t width, int32_t height, int32_t innerWidth,
                      int32_t innerHeight, int32_t start, int32_t end, int32_t keepDirection,
                      int32_t pie, int32_t angle, int32_t capacity, PointL* points,
                      uint8_t* types) {
  if (capacity <= 5) return 0;
  const bool ring = innerWidth >= 1 && innerHeight >= 1;
  // Swapping makes the path run out along the inner ellipse and back along the outer. For widths
  // 100 and 50, width becomes 50 and sx becomes 2, so the way back still measures 100.
  if (ring && !keepDirection) {
    std::swap(width, innerWidth);
    std::swap(height, innerHeight);
  }
  // Bring the start into one turn and the end above it.
  int64_t from = start, to = end;
  if (from < 0) from = ((from % kTurn) + kTurn) % kTurn;
  while (to <= from) to += kTurn;
  // Equal start and end give a whole turn, because the end was raised by one. A start of 270 and
  // an end of 90 degrees becomes 270 to 450, a half turn.
  const bool whole = to - from >= kTurn;

  // The arc on the unit circle, one cubic per piece between multiples of a quarter turn.
  std::vector<PointD> arc;
  std::vector<uint8_t> arcTypes;
  // The first point stands alone and each piece adds two controls and an end, so indexes divisible
  // by 3 lie on the curve.
  arc.push_back({std::cos(Radians(from)), std::sin(Radians(from))});
  for (int64_t a = from; a < to;) {
    // Ends the piece at the next quarter above a, or at the arc's end: 30 to 200 degrees gives
    // 30-90, 90-180 and 180-200.
    const int64_t b = std::min<int64_t>((a / kQuarter + 1) * kQuarter, to);
    // The factor sets the control's distance along the tangent so the cubic follows the circle; a
    // full quarter gives about 0.5523.
    const double a0 = Radians(a), a1 = Radians(b), k = 4.0 / 3.0 * std::tan((a1 - a0) / 4);
    const PointD p0 = {std::cos(a0), std::sin(a0)}, p1 = {std::cos(a1), std::sin(a1)};
    arc.push_back({p0.x - k * p0.y, p0.y + k * p0.x});
    arc.push_back({p1.x + k * p1.y, p1.y - k * p1.x});
    arc.push_back(p1);
    // Handles match in length on both sides only if another full quarter follows. From 0 to 200
    // degrees, the node at 90 is symmetric, but the one at 180 is merely smooth.
    const bool fullQuarter = b - a == kQuarter && to - b >= kQuarter;
    arcTypes.push_back(NODE_CONTROL);
    arcTypes.push_back(NODE_CONTROL);
    arcTypes.push_back(NODE_CURVE_END | NODE_ATTR | (fullQuarter ? NODE_SYMMETRIC : NODE_SMOOTH));
    a = b;
  }
  uint8_t firstType = NODE_MOVE | NODE_CLOSED;
  if (whole && !pie) firstType |= from % kQuarter == 0 ? NODE_SYMMETRIC : NODE_SMOOTH;

  // Assemble the path in unit coordinates of the outer size.
  std::vector<PointD> path;
  std::vector<uint8_t> kinds;
  if (pie) {
    path.push_back({0, 0});
    kinds.push_back(firstType);
    path.push_back(arc[0]);
    kinds.push_back(NODE_LINE);
  } else {
    path.push_back(arc[0]);
    kinds.push_back(firstType);
  }
  // Skips the arc's first point, which is already in the path.
  path.insert(path.end(), arc.begin() + 1, arc.end());
  kinds.insert(kinds.end(), arcTypes.begin(), arcTypes.end());
  if (ring) {
    // The inner arc backwards, scaled by inner over outer size, joined as one closed subpath.
    const double sx = width ? double(innerWidth) / width : 0;
    const double sy = height ? double(innerHeight) / height : 0;
    path.push_back({arc.back().x * sx, arc.back().y * sy});
    kinds.push_back(NODE_LINE);
    // Starts one before the last point, which the joining line has just added. With two pieces the
    // indexes run 5, 4, 3, 2, 1, 0, and 3 and 0 become curve ends.
    for (size_t i = arc.size() - 1; i-- > 0;) {
      path.push_back({arc[i].x * sx, arc[i].y * sy});
      kinds.push_back(i % 3 != 0 ? uint8_t(NODE_CONTROL)
                                 : uint8_t(NODE_CURVE_END | NODE_ATTR | NODE_SMOOTH));
    }
    path.push_back(arc[0]);
    kinds.push_back(NODE_LINE | NODE_CLOSED);
  } else if (pie) {
    path.push_back({0, 0});
    kinds.push_back(NODE_LINE | NODE_CLOSED);
  } else if (whole) {
    kinds.back() |= NODE_CLOSED;
  }
  // Checked before anything is written to the caller's arrays.
  if (int64_t(path.size()) > capacity) return 0;

  // Scale to the size, turn by the rotation and move to the centre.
  const double c = std::cos(Radians(angle)), s = std::sin(Radians(angle));
  for (size_t i = 0; i < path.size(); ++i) {
    const double x = path[i].x * width / 2.0, y = path[i].y * height / 2.0;
    points[i] = {RoundHalfUp(x * c - y * s + cx), RoundHalfUp(x * s + y * c + cy)};
    types[i] = kinds[i];
  }
  return int32_t(path.size());
}

namespace {

// Room for a shape's path from two memory blocks, released when it goes.
struct PathRoom {
  MemBlock* pointBlock = nullptr;
  MemBlock* typeBlock = nullptr;
  PointL* points = nullptr;
  uint8_t* types = nullptr;

  // The pointers are set only if both blocks were allocated, so testing points is enough to know
  // there is room.
  explicit PathRoom(int32_t count) {
    void* p = nullptr;
    void* t = nullptr;
    if (MemBlockAllocLock(&pointBlock, &p, size_t(count) * sizeof(PointL)) &&
        MemBlockAllocLock(&typeBlock, &t, size_t(count))) {
      points = static_cast<PointL*>(p);
      types = static_cast<uint8_t*>(t);
    }
  }
  ~PathRoom() {
    MemBlockRelease(&pointBlock);
    MemBlockRelease(&typeBlock);
  }
};

}  // namespace

int32_t DrawRectAsPath(COutputDevice* device, StyleRec* style, int32_t cx, int32_t cy,
                       int32_t width, int32_t height, int32_t radius, int32_t angle,
                       const RectL* bounds, int32_t flag) {
  const int32_t room = radius != 0 ? 17 : 5;
  PathRoom path(room);
  if (!path.points) return RP_NO_DEVICE;
  const int32_t count =
      RectToPath(cx, cy, width, height, radius, angle, room, path.points, path.types);
  if (count <= 0) return RP_NO_DEVICE;
  return device->DrawPath(style, uint16_t(count), path.points, path.types, bounds, flag);
}

int32_t DrawEllipseAsPath(COutputDevice* device, StyleRec* style, int32_t cx, int32_t cy,
                          int32_t width, int32_t height, int32_t start, int32_t end, int32_t pie,
                          int32_t angle, const RectL* bounds, int32_t flag) {
  // An arc of up to a turn that starts between quarters has at most five pieces: 1 + 5 * 3 = 16
  // nodes. A pie adds the centre at both ends, making 18.
  const int32_t room = pie ? 18 : 16;
  PathRoom path(room);
  if (!path.points) return RP_NO_DEVICE;
  const int32_t count = EllipseToPath(cx, cy, width, height, 0, 0, start, end, 1, pie, angle,
                                      room, path.points, path.types);
  if (count <= 0) return RP_NO_DEVICE;
  return device->DrawPath(style, uint16_t(count), path.points, path.types, bounds, flag);
}

// The tolerance is the width of one device unit in the path's own units: if a device unit spans 20
// of them, it is 20. Without a device, or if the span is zero, it stays 1.
int32_t FlattenCurve(COutputDevice* device, const PointL* curve, PointL* out, int32_t level) {
  double tolerance = 1.0;
  if (device) {
    const PointL unit[2] = {{0, 0}, {1, 1}};
    PointL mapped[2] = {{0, 0}, {0, 0}};
    device->UnmapPoints(2, unit, mapped);
    const double size = std::abs(double(mapped[1].x) - mapped[0].x);
    if (size > 0) tolerance = size;
  }
  return BezFlatten(curve, out, tolerance, StepLimit(level) - 1) + 1;
}

// Returns 1 in every case, even when memory ran out and only part of the path was kept. The
// polygon count is 0 unless some subpath's move node is flagged closed. A null groupCount leaves
// the groups unwritten.
int PathToPolygons(COutputDevice* device, const uint8_t* types, const PointL* points,
                   int32_t count, int32_t level, PolygonBuffers* buffers, int32_t* pointCount,
                   int32_t* polygonCount, int32_t* groupCount) {
  PointL scratch[258];
  for (;;) {
    PolygonWriter w{buffers, groupCount != nullptr};
    bool closed = false;
    int32_t largestCurve = 0;
    for (int32_t i = 0; i < count && !w.overflow; ++i) {
      switch (types[i] & NODE_KIND_MASK) {
        case NODE_MOVE:
          if (!w.EndSubpath()) break;
          w.subpathStart = w.points;
          w.subpathNewGroup = (types[i] & NODE_GROUP) != 0;
          w.open = true;
          w.Append(points[i], false);
          if (types[i] & NODE_CLOSED) closed = true;
          break;
        case NODE_LINE: w.Append(points[i], true); break;
        case NODE_CURVE_END: {
          // A curve end needs the three nodes before it: the start and two controls.
          if (i < 3) break;
          const int32_t n = FlattenCurve(device, points + i - 3, scratch, level);
          largestCurve = std::max(largestCurve, n);
          for (int32_t k = 0; k < n && w.Append(scratch[k], true); ++k) {
          }
          break;
        }
        default: break;  // control points come with their curve end
      }
    }
    if (!w.overflow) w.EndSubpath();
    if (w.overflow) {
      // Coarser curves first, while they can lose points; then room for the whole path.
      if (closed && largestCurve >= 3 && StepLimit(level) > 2) {
        ++level;
        continue;
      }
      if (PolygonBuffersGrow(buffers, buffers->capacity * 2)) continue;
      if (w.open) w.points = w.subpathStart;  // memory is out: keep what was finished
    }
    buffers->counts[w.polygons] = 0;
    *pointCount = w.points;
    *polygonCount = closed ? w.polygons : 0;
    if (groupCount) *groupCount = w.groupCount;
    return 1;
  }
}

// Both arrays need five entries, since the first corner is repeated as the closing node.
int RectToClosedPath(int32_t x0, int32_t top, int32_t x1, int32_t bottom, PointL* points,
                     uint8_t* types) {
  const PointL corners[5] = {{x0, top}, {x1, top}, {x1, bottom}, {x0, bottom}, {x0, top}};
  std::copy(corners, corners + 5, points);
  types[0] = NODE_MOVE | NODE_CLOSED;
  types[1] = types[2] = types[3] = NODE_LINE;
  types[4] = NODE_LINE | NODE_CLOSED;
  return 1;
}

// Needs at least one point, because the first one is read without looking at count.
void BoundsOfPoints(const PointL* points, int32_t count, RectL* out) {
  RectL r = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (int32_t i = 1; i < count; ++i) Include(&r, points[i]);
  *out = r;
}

int HasClosedSubpath(int32_t count, const uint8_t* types) {
  for (int32_t i = 0; i < count; ++i)
    if (types[i] & NODE_CLOSED) return 1;
  return 0;
}

// The first node is counted whatever its kind, so the result is at least 1 and CloseMarkedSubpaths
// moves forward on each round.
int32_t SubpathLength(const uint8_t* types, int32_t count) {
  int32_t n = 1;
  while (n < count && (types[n] & NODE_KIND_MASK) != NODE_MOVE) ++n;
  return n;
}

namespace {

bool MarkedOpen(uint8_t type) {
  return (type & NODE_KIND_MASK) == NODE_MOVE && (type & NODE_ATTR) && !(type & NODE_CLOSED);
}

}  // namespace

// Also the number of nodes CloseMarkedSubpaths adds, so its output arrays need count plus this
// result.
int32_t CountMarkedOpenSubpaths(int32_t count, const PointL*, const uint8_t* types) {
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) n += MarkedOpen(types[i]);
  return n;
}

// The output can grow past the input, so it needs arrays of its own. A marked subpath of 3 nodes
// comes out as 4, the last repeating the first.
int32_t CloseMarkedSubpaths(int32_t count, const PointL* points, const uint8_t* types,
                            PointL* pointsOut, uint8_t* typesOut) {
  int32_t n = 0;
  for (int32_t i = 0; i < count;) {
    const int32_t length = SubpathLength(types + i, count - i);
    std::copy(points + i, points + i + length, pointsOut + n);
    std::copy(types + i, types + i + length, typesOut + n);
    if (MarkedOpen(types[i])) {
      typesOut[n] |= NODE_CLOSED;
      pointsOut[n + length] = points[i];
      // Keeps the move node's other flags and changes only the kind to a line.
      typesOut[n + length] = uint8_t((types[i] & ~NODE_KIND_MASK) | NODE_LINE | NODE_CLOSED);
      ++n;
    }
    n += length;
    i += length;
  }
  return n;
}

// Each line takes three nodes, so one move and four lines become 13. It stops at the first node
// that doesn't fit and returns what was written, without splitting a segment.
int32_t LinesToCurves(const PointL* points, const uint8_t* types, int32_t count,
                      PointL* pointsOut, uint8_t* typesOut, int32_t capacity) {
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i) {
    // A line at index 0 has no point before it to start from, so it is copied as it is.
    if ((types[i] & NODE_KIND_MASK) != NODE_LINE || i == 0) {
      if (n >= capacity) break;
      pointsOut[n] = points[i];
      typesOut[n++] = types[i];
      continue;
    }
    if (n + 3 > capacity) break;
    // The sum is taken in 64 bits because two large coordinates could overflow 32. Both controls
    // on the middle keep the curve straight: (0, 0) to (10, 4) gets (5, 2) twice.
    const PointL mid = {int32_t((int64_t{points[i - 1].x} + points[i].x) / 2),
                        int32_t((int64_t{points[i - 1].y} + points[i].y) / 2)};
    pointsOut[n] = mid;
    typesOut[n++] = NODE_CONTROL;
    pointsOut[n] = mid;
    typesOut[n++] = NODE_CONTROL;
    pointsOut[n] = points[i];
    typesOut[n++] = uint8_t((types[i] & ~(NODE_KIND_MASK | NODE_GROUP)) | NODE_CURVE_END);
  }
  return n;
}

// Turns the opposite way to the path builders, undoing their rotation: by 90 degrees about (0, 0),
// point (10, 0) goes to (0, -10). With no points, out is left unchanged.
void RectOfRotatedPoints(const PointL* points, int32_t count, int32_t angle, int32_t cx,
                         int32_t cy, RectL* out) {
  if (count < 1) return;
  const double c = std::cos(Radians(angle)), s = std::sin(Radians(angle));
  auto turned = [&](const PointL& p) {
    const double dx = double(p.x) - cx, dy = double(p.y) - cy;
    return PointL{int32_t(std::lround(dx * c + dy * s)) + cx,
                  int32_t(std::lround(-dx * s + dy * c)) + cy};
  };
  const PointL first = turned(points[0]);
  RectL r = {first.x, first.y, first.x, first.y};
  for (int32_t i = 1; i < count; ++i) Include(&r, turned(points[i]));
  *out = r;
}

// Stops at the next group flag rather than the next move, so further subpaths of the same group
// are included. Flags on nodes 0 and 3 of five give 3; without a second flag the result is count.
int32_t PathFirstSubpathEnd(const uint8_t* types, int32_t count) {
  int32_t i = 0;
  while (i < count && (types[i] & NODE_GROUP)) ++i;
  while (i < count && !(types[i] & NODE_GROUP)) ++i;
  return i;
}
