// Evaluation, splitting and measuring of the segment that ends at a node of a path. Results that
// become points are truncated toward zero, each coordinate separately.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// The point at t (0 to 1) of the segment ending at node i; false when no segment ends there.
bool PathSegmentPointAt(GeoPoint* out, const GeoPoint* points, const uint8_t* types, int i,
                        double t);
// Splits the cubic ending at curve node i at t by opening three entries (the caller has room):
// the new end of the first half is at i, the old end moves to i + 3. Node-type bytes are copies
// until the caller sets them.
void PathSplitCurveAt(uint8_t* types, GeoPoint* points, int i, int count, double t);
// Length of the segment that starts at end node i; 0 when none starts there.
double PathSegmentLength(const GeoPoint* points, const uint8_t* types, int i, int count);
