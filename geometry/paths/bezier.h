// Helpers on one cubic Bezier given by its four integer control points `ctl` (P0 .. P3): its
// control rectangle, its point at a parameter, the number of flattening steps its size calls
// for, its expansion into a polyline by midpoint subdivision in integers, and an adaptive
// flattener within a tolerance.
// Output arrays belong to the caller.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// The bounding rectangle of the four points (top the larger y), at least one unit wide and high.
void BezControlRect(const GeoPoint* ctl, GeoRect* out);
// The point of the cubic at t (0 to 1), unrounded.
void BezPointAt(const GeoPoint* ctl, double t, double* x, double* y);
// `max` at a size of 650 and above, max / 2 from 160, max / 4 from 30, max / 8 below.
int BezStepsForSize(int32_t size, int max);
int BezStepsForBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, int max);
int BezStepCount(const GeoPoint* ctl, int max);
// Writes n + 1 points of the cubic from P0 to P3 and returns n, which must be a power of two;
// -1 for any other n or when the scratch buffer cannot be had.
int BezExpand(const GeoPoint* ctl, GeoPoint* out, int n);
// Flattens the cubic into at most `maxSegments` chords that keep within `tolerance` of the curve
// (as far as the segment limit allows); writes one point more than the segments it returns.
int BezFlatten(const GeoPoint* ctl, GeoPoint* out, double tolerance, int maxSegments);
