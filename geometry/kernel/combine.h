// One path subtracted from another, and optionally added to it: every crossing of the closed
// subpaths of A and B is found on flattened pieces, the pieces of both outlines between
// crossings are classified as inside or outside the other path, and the pieces that bound the
// result are traced into contours, switching outlines at each crossing.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/kernel/trace.h"

// One crossing of A and B.
struct CrossRec {
  int32_t touchKind;  // TOUCH_*
  uint8_t keep;
  double tA;          // parameter on A's segment (over the whole curve for curves)
  int32_t nodeA;      // end node of A's segment
  double tB;
  int32_t nodeB;
  uint8_t inAIn, visAIn;    // the piece of A that ends here lies inside B; used
  uint8_t inBIn, visBIn;    // the piece of B that ends here lies inside A; used
  uint8_t inAOut, visAOut;  // the piece of A that starts here lies inside B; used
  uint8_t inBOut, visBOut;  // the piece of B that starts here lies inside A; used
  int32_t prevA, prevB, nextA, nextB;
  int32_t pieceA, pieceB;   // 1-based flattened piece of each segment holding the crossing
};

constexpr int COMBINE_MAX_CROSSINGS = 1024;

// A node count and the room of the arrays it counts.
struct PathCountRec {
  int32_t count;
  int32_t capacity;
};

// B minus A into the output: closed contours with A's parts inside B as holes (holes 1), or the
// open pieces of B's outline outside A (holes 0). With `add`, A becomes A united with B. 1 on
// success; 0 on failure, when the output or A's arrays would overflow (A is then unchanged).
int PathCombine(GeoPoint* aPoints, uint8_t* aTypes, PathCountRec* aCount, const GeoPoint* bPoints,
                const uint8_t* bTypes, int bCount, GeoPoint* outPoints, uint8_t* outTypes,
                PathCountRec* outCount, int add, int holes);
// Every meeting of A's and B's closed subpaths, sorted by A's node and parameter; 0 past
// `capacity` records or for a path that breaks the node rules.
int PathFindCrossings(const TracePath* a, const TracePath* b, CrossRec* recs, int capacity,
                      int* outCount);
