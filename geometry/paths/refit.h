// Refitting a stretch of path between two end nodes with one cubic: the fit, its error for a
// range of nodes, and how far one cubic reaches within a tolerance. Reads caller-owned arrays.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/paths/freehand.h"

// What a stretch that cannot be replaced answers.
inline constexpr float PATH_FIT_NONE = 3.4028235e38f;

// Fits one cubic to the path from end node a to end node f; writes the cubic and the node-type
// bytes for the new start and end (a symmetric kind turned smooth). `samples` holds at least
// three points a segment of the stretch, plus one.
float PathFitRun(const GeoPoint* points, const uint8_t* types, int count, int a, int f,
                 BezCubic* out, uint8_t outTypes[2], GeoPoint* samples);
float PathRangeFitError(const GeoPoint* points, const uint8_t* types, int count, int a, int c,
                        GeoPoint* samples);
// Distance of point i from the chord of its neighbours when i is an inner line end between
// cusps, followed by a line end; otherwise PATH_FIT_NONE.
float PathNodeDeviation(const GeoPoint* points, const uint8_t* types, int count, int i);
// The farthest end node g (a < g <= e) such that one cubic from a to g keeps within the
// tolerance, with that fit's error.
int PathFitReach(const GeoPoint* points, const uint8_t* types, int a, int e, int count,
                 float* outError, GeoPoint* samples, float tolerance);
