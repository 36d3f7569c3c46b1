/*
 * Shifts, removes and inserts entries in parallel type and point arrays, applying the same index
 * range to both so that they stay in step. Removal and gap opening both reduce to PathNodesMove,
 * while the Path functions at the end check indices first and return the new count.
 */
#include "geometry/paths/node_arrays.h"

#include <cstring>

#include "geometry/paths/node_types.h"

void PathNodesMove(uint8_t* types, GeoPoint* points, int dst, int src, int n) {
  // A negative n would turn into a huge size_t in the calls below.
  if (n <= 0 || dst == src) return;
  std::memmove(types + dst, types + src, size_t(n));
  std::memmove(points + dst, points + src, size_t(n) * sizeof(GeoPoint));
}

void PathNodesRemove(uint8_t* types, GeoPoint* points, int index, int n, int count) {
  PathNodesMove(types, points, index, index + n, count - index - n);
}

void PathNodesOpenGap(uint8_t* types, GeoPoint* points, int index, int n, int count) {
  PathNodesMove(types, points, index + n, index, count - index);
}

void PathNodesCopyIn(uint8_t* types, GeoPoint* points, int index, const uint8_t* srcTypes,
                     const GeoPoint* srcPoints, int n) {
  // The source must not overlap the destination, since memcpy is used here.
  if (n <= 0) return;
  std::memcpy(types + index, srcTypes, size_t(n));
  std::memcpy(points + index, srcPoints, size_t(n) * sizeof(GeoPoint));
}

int PathDeleteNodes(GeoPoint* points, uint8_t* types, int count, int index, int n) {
  if (index < 0 || index >= count || n < 0) return -1;
  // Nothing lies behind the run, so no entry moves: count 10, index 7, n 5 returns 7.
  if (index + n >= count) return index;
  PathNodesRemove(types, points, index, n, count);
  return count - n;
}

int PathNodesInsert(GeoPoint* points, uint8_t* types, int count, int after,
                    const GeoPoint* srcPoints, const uint8_t* srcTypes, int n) {
  // An empty path has no valid `after`, so the first node cannot be added this way.
  if (after < 0 || after > count - 1 || n < 0) return -1;
  if (after + 1 < count) PathNodesOpenGap(types, points, after + 1, n, count);
  PathNodesCopyIn(types, points, after + 1, srcTypes, srcPoints, n);
  return count + n;
}

int PathNodeInsertOne(GeoPoint* points, uint8_t* types, int count, int after, int32_t x,
                      int32_t y) {
  const GeoPoint pt{x, y};
  const uint8_t type = NODE_LINE;
  return PathNodesInsert(points, types, count, after, &pt, &type, 1);
}
