// Hit tests of path nodes and segments against a hit rectangle around the pointer (in the path's
// own units, so its size is the pick tolerance), and the parameter and distance queries they use.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// The first marked node whose point lies in the rectangle, or -1.
int PathNodeAtPoint(const GeoRect* hit, const GeoPoint* points, const uint8_t* types, int count);
// The end node of the first segment that passes through the rectangle, or -1 (also without a
// rectangle). With both `query` and `outT` the parameter of the query point on the segment is
// stored, and a curve whose parameter falls outside 0..1 is passed over.
int PathSegmentAtPoint(const GeoRect* hit, const GeoPoint* query, double* outT,
                       const GeoPoint* points, const uint8_t* types, int count);
bool BezHitsRect(const GeoPoint* ctl, const GeoRect* hit);
// The parameter of the point of the cubic under the rectangle; a value outside 0..1 when memory
// runs out.
double BezParamAtPoint(const GeoPoint* query, const GeoRect* hit, const GeoPoint* ctl);
bool LineHitsRect(const GeoPoint* a, const GeoPoint* b, const GeoRect* r);
// The parameter of the projection of (x, y) on the line from a to b; 0 when a and b coincide.
double PointLineParam(double x, double y, const GeoPoint* a, const GeoPoint* b);
// The distance of p from the infinite line through a and b; 0 when a and b coincide.
double PointLineDistance(const GeoPoint* p, const GeoPoint* a, const GeoPoint* b);
