// Brings a pair of point and node-type arrays into a valid path in place: the first node is a
// move, no subpath is a lone move, control points come in pairs before a curve end, the closed
// bit sits only on both ends of a closed subpath (whose closing node repeats the start's point),
// and node kinds follow the segments around them.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// Returns the new count, or 0 when fewer than two marked nodes remain.
int PathNormalize(uint8_t* types, GeoPoint* points, int count);
