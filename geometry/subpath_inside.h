// Whether one subpath of a path lies inside the path's other closed subpaths (even-odd rule), so
// that path code can tell holes and islands apart.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// Number of nodes of the subpath that begins at `start` (1 for a lone move node).
int GeoSubpathLength(const uint8_t* types, int start, int count);
// 1 when the point at start + k of the subpath beginning at `start` lies inside the other closed
// subpaths whose bounds contain it, else 0. Curves are cut into 2 to 32 straight pieces.
int GeoSubpathIsInside(const GeoPoint* points, const uint8_t* types, int count, int start, int k);
