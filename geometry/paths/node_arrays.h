// Moves of entries within the parallel point and node-type arrays of a path. Both arrays move
// together and ranges may overlap. Nothing allocates: the caller reserves room for insertions.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

void PathNodesMove(uint8_t* types, GeoPoint* points, int dst, int src, int n);
void PathNodesRemove(uint8_t* types, GeoPoint* points, int index, int n, int count);
// Moves the entries from `index` on up by n; entries index .. index + n - 1 keep copies of their
// old contents until overwritten.
void PathNodesOpenGap(uint8_t* types, GeoPoint* points, int index, int n, int count);
void PathNodesCopyIn(uint8_t* types, GeoPoint* points, int index, const uint8_t* srcTypes,
                     const GeoPoint* srcPoints, int n);
// -1 for an index outside the arrays or a negative n; cuts the arrays at `index` (and returns it)
// when the run reaches their end; else returns count - n.
int PathDeleteNodes(GeoPoint* points, uint8_t* types, int count, int index, int n);
// Inserts n entries after entry `after` (0 .. count - 1; count - 1 appends) and returns
// count + n, or -1 for any other `after`.
int PathNodesInsert(GeoPoint* points, uint8_t* types, int count, int after,
                    const GeoPoint* srcPoints, const uint8_t* srcTypes, int n);
// Inserts one plain line end (cusp, no flags) at (x, y).
int PathNodeInsertOne(GeoPoint* points, uint8_t* types, int count, int after, int32_t x,
                      int32_t y);
