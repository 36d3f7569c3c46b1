// The hit search between two edge graphs: every point where an edge of one meets an edge of the
// other splits both there (curves exactly, at the hit's parameter) and links the edges that meet
// at it, so that the boolean operations can classify and trace them.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/kernel/edge_graph.h"

// The meetings of segments a0-a1 and b0-b1: 0, 1, or 2 for the ends of a collinear overlap,
// with the parameters along each and the rounded points.
int SegSegIntersectF(GeoPoint a0, GeoPoint a1, GeoPoint b0, GeoPoint b1, double* s, double* t,
                     GeoPoint* hit);
// False when the segment cannot meet the box (min x, max x, min y, max y).
bool SegBoxTest(GeoPoint p0, GeoPoint p1, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
// Splits and links the edges of A and B at every hit; contours marked done take no part. 0 when
// memory runs out.
int EdgeGraphHitSearch(EdgeGraph* a, EdgeGraph* b);
