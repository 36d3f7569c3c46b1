// Self-crossing subpaths untangled and overlapping subpaths merged: each subpath's loops are
// traced as contours of their own (the loops against its orientation dropped), then the
// orientations are made consistent and the crossings between closed subpaths traced, so that
// overlapping subpaths become one outline. Output arrays hold TRACE_MAX_NODES nodes and may be
// the input arrays.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/kernel/trace.h"

constexpr int SELF_CROSS_LIMIT = 1024;
constexpr double SELF_CROSS_TOLERANCE = 1e-9;

// One passage through a self-crossing of a subpath.
struct SelfCrossRec {
  double t;           // on this passage's segment (over the whole curve for curves)
  double tOther;
  int32_t segment;    // end node of the segment within the subpath
  int32_t segmentOther;
  int32_t partner;    // the other passage of the same crossing
  uint8_t visited;
};

// 1 with the output count and the changed flag set (either out may be null for the flag);
// 0 on failure: memory, more than 1024 self-crossings in a subpath, more than 32768 untangled
// or 32767 merged nodes, or a path that breaks the node rules. `areas`, when given, holds the
// signed area of every subpath in order.
int PathSimplifyEx(const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
                   uint8_t* outTypes, int* outCount, int untangle, int keepOrientation,
                   const double* areas, int* changed);
int PathSimplify(const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
                 uint8_t* outTypes, int* outCount, int untangle, int keepOrientation,
                 int* changed);
// The contours of one subpath (points and types start at its move node) appended to `out`;
// `orientation` is 1 when its area is at least zero.
int SubpathUntangle(const GeoPoint* points, const uint8_t* types, int n, TraceOut* out,
                    int untangle, int orientation, int* changed);
// The self-crossings of one subpath, each once, in `recs` from index `first`; 0 past
// SELF_CROSS_LIMIT.
int SubpathSelfCrossings(const TracePath* sub, SelfCrossRec* recs, int first, int* outCount);
// Both passages of every crossing (and for an open subpath the pseudo crossing of its ends)
// sorted along the subpath; answers the passage count.
int SelfCrossOrder(const TracePath* sub, SelfCrossRec* recs, int crossings, bool open);
// Traces the loops between the passages into `out`; in untangle mode the loops against the
// subpath's orientation are dropped.
int SelfCrossTrace(const TracePath* sub, SelfCrossRec* recs, int passages, TraceOut* out,
                   int untangle, int orientation);
