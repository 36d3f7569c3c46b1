// Node kinds (cusp, smooth, symmetric; values 0, 1, 2) and the realignment of the Bezier handles
// at a node that its kind asks for. Works in place on caller-owned arrays.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// Writes the kind of node i and of its closing partner, without any test or realignment.
void PathSetKind(uint8_t* types, int count, int i, int kind);
// Sets the kind of every selected node that may take it, then realigns the handles for smooth and
// symmetric kinds. Returns count.
int PathSetSelectedKind(GeoPoint* points, uint8_t* types, int count, int kind);
// Realigns the handles at a marked node of kind smooth or symmetric; other nodes stay as they are.
void PathAlignHandles(GeoPoint* points, const uint8_t* types, int count, int i);
// PathAlignHandles at every node that is selected or next to a selected node. Returns count.
int PathAlignSelectedHandles(GeoPoint* points, const uint8_t* types, int count);
// Symmetric nodes i and j (and their partners) that may be smooth become smooth.
void PathDemoteSymmetric(uint8_t* types, int i, int j, int count);
double PathNodeDistance(const GeoPoint* points, int i, int j);
