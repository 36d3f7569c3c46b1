// Node reduction: among the selected nodes, those that one cubic can replace within a tolerance
// are deleted with refitting, sharp corners and the ends of open subpaths stay, and curves left
// nearly straight become lines. In place on caller-owned arrays.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

int PathReduceSelected(GeoPoint* points, uint8_t* types, int count, float tolerance);
// The new count, or -1 when memory runs out.
int PathReduceNodes(GeoPoint* points, uint8_t* types, int count, float tolerance);
// The path object's command: the reduction, then the marks refreshed.
int PathReduceSelectedRefresh(GeoPoint* points, uint8_t* types, int count, float tolerance);
