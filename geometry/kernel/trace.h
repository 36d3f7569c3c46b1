// Contours built from pieces of paths: the output record the band splitter and the path combiner
// trace into, and the calls that append the part of a closed subpath between two crossings, or
// of one segment between two parameters. Appended end nodes are marked and take the kind bits of
// the source node that ends the segment in the direction of travel.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

// The node limits of a traced output: no contour starts at TRACE_START_LIMIT nodes or more, no
// piece is appended at TRACE_APPEND_LIMIT or more, and no output passes TRACE_MAX_NODES.
constexpr int TRACE_START_LIMIT = 32767;
constexpr int TRACE_APPEND_LIMIT = 32764;
constexpr int TRACE_MAX_NODES = 32768;

// Arrays the caller gives hold TRACE_MAX_NODES nodes; arrays the output owns start smaller and
// grow up to that limit (TraceOutOwned, freed by TraceOutFree).
struct TraceOut {
  GeoPoint* points;
  uint8_t* types;
  int count;
  int capacity;
  bool owned;
};

TraceOut TraceOutFixed(GeoPoint* points, uint8_t* types);
// False when memory ran out.
bool TraceOutOwned(TraceOut* out, int initialCapacity);
void TraceOutFree(TraceOut* out);

// A path the traces read: its arrays and node count.
struct TracePath {
  const GeoPoint* points;
  const uint8_t* types;
  int count;
};

// False when k more nodes would pass the limits (or could not be given room).
bool TraceHasRoom(TraceOut* out, int k);
// Room for n more nodes up to `limit` nodes in all, without the append limit.
bool TraceReserve(TraceOut* out, int n, int limit);
void TraceAppend(TraceOut* out, GeoPoint p, uint8_t type);
// Starts a contour with a move of the given type; false at the start limit.
bool TraceStartContour(TraceOut* out, GeoPoint p, uint8_t type);
// Ends the open contour: the closed bit set and the mark cleared, or for an outline the other
// way round; its last point becomes its first.
void TraceEndContour(TraceOut* out, int contourStart, bool closed);

// The point of the segment ending at `node` at parameter t, computed as the cut there.
GeoPoint TracePointAt(const TracePath* path, int node, double t);
// The first and the last node of the subpath holding `node`.
void TraceSubpathOf(const TracePath* path, int node, int* first, int* last);
// The segment end after (forward) or before `node` inside the closed subpath first..last.
int TraceNextSegment(const uint8_t* types, int first, int last, int node, bool forward);

// Appends the closed subpath's outline from (fromNode, tFrom) to (toNode, tTo) in the direction
// of travel, wrapping at the subpath's start; 1, or 0 when the output is full.
int TracePathPiece(const TracePath* path, int fromNode, double tFrom, int toNode, double tTo,
                   bool forward, TraceOut* out);
// Appends the part of the segment ending at `node` from tFrom to tTo (either order).
int TraceSegmentPiece(const TracePath* path, int node, double tFrom, double tTo, TraceOut* out);
