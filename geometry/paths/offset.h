// Closed outlines grown or shrunk by a distance: every subpath is taken as a closed polygon of
// its points, moved outward or inward by its orientation and nesting, its corners mitred by
// meeting the moved edge lines, edges that would turn over removed first and vanished pieces
// dropped; the result may be untangled and merged by the path kernel. Work memory is per call.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/line_geometry.h"

// One vertex of the working ring of a subpath.
struct OffsetNode {
  double x;
  double y;
  OffsetNode* next;
  OffsetNode* prev;
};

// The working ring: any one of its nodes and their number.
struct OffsetRing {
  OffsetNode* head;
  int count;
};

// The outline moved by a (above 0 grows, below 0 shrinks), as closed line subpaths. 1 with the
// output count set; 0 when memory runs out, the output reaches its capacity, a ring's closing
// corner cannot be formed or the path breaks the node rules.
int PathOffset(const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
               uint8_t* outTypes, int* outCount, int capacity, int a, int untangle);
// Prunes the ring of one subpath (len points, the last repeating the first) for the signed
// distance h and writes it closed, as double points; count 0 when it collapsed. 0 when memory
// runs out.
int PathOffsetRing(const GeoPoint* points, int len, GeoPointD* outPoints, uint8_t* outTypes,
                   int* outCount, double h);
// Removes the edge that turns over (`edge` 0: P to C, 1: C to N, C being ring->head) by joining
// the lines of the edges on either side, then prunes around it. `lines` are the offset lines of
// the edges into P, P to C, C to N and out of N. Answers the octal side code of the vertex
// beyond the edge against N to C, C to P and P to N.
int PathOffsetCollapse(OffsetRing* ring, const GeoLineD* lines, int edge, int critical,
                       double h);
// The integer bounding rectangle (top the larger y); a curve end takes in its cubic expanded
// into eight steps. Zero for no points.
void PathBoundsD(const GeoPointD* points, const uint8_t* types, int count, GeoRect* out);
// Writes n + 1 points of the cubic by exact halving; n is a power of two, at most 32 (larger is
// taken as 32). Returns the steps written.
int BezExpandD(const GeoPointD* ctl, GeoPointD* out, int n);
// Widens the rectangle to take in the point, each coordinate truncated toward zero.
void RectAddPointD(GeoRect* rect, GeoPointD p);
void OffsetRingUnlink(OffsetRing* ring, OffsetNode* node);
// Unlinks the node when it coincides with a neighbour or lies on the line through them.
bool OffsetRingPrune(OffsetRing* ring, OffsetNode* node);
