// Filled paths cut into pieces of at most N nodes: the bounding box is halved again and again,
// the closed subpaths are clipped to each half with exact cuts (curves split at the crossing's
// parameter), and every piece that fits goes to the callback. The pieces fill, under the
// even-odd rule, exactly what the whole path fills.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/kernel/kernel.h"

// One crossing of the path with a band line.
struct BandCrossRec {
  int32_t along;   // the crossing's coordinate along the line
  double t;        // its parameter on the segment (over the whole curve for curves)
  int32_t node;    // the segment's end node
  uint8_t startIn; // the segment's start lies on the band's side of the line
  uint8_t visStart;
  int32_t prev;    // ring links along the path
  uint8_t endIn;   // the segment's end lies on the band's side
  uint8_t visEnd;
  int32_t next;
};

// Upper-line records are named by their index with this flag.
constexpr int32_t BAND_UPPER_FLAG = 0x8000;
constexpr int BAND_MAX_CROSSINGS = 1024;
constexpr int BAND_MAX_PIECE_NODES = 8191;

struct BandRec {
  int32_t low, high;
  int32_t axis;  // 1: low <= y <= high, 2: low <= x <= high
};

// Hands the closed subpaths (open ones closed first when the path must be cut) to the callback
// in pieces of at most maxNodes nodes. The callback's result when the path fits whole, else 1
// when every piece was handed on, 0 on failure or a callback's 0.
int PathEnumSubpaths(const GeoPoint* points, const uint8_t* types, int count, int maxNodes,
                     PathPieceCallback callback, void* user);
// The recursive halving; depth counts the cuts made above the piece, cutsLeft the nodes the
// whole enumeration may still cut.
int PathSplitIntoBands(const GeoPoint* points, const uint8_t* types, int count, int maxNodes,
                       PathPieceCallback callback, void* user, int depth, int64_t* cutsLeft);
// The closed subpaths clipped to the band; the output has room for TRACE_MAX_NODES.
int PathClipToBand(const GeoPoint* points, const uint8_t* types, int count, const BandRec* band,
                   GeoPoint* outPoints, uint8_t* outTypes, int* outCount);
// The crossings of the closed subpaths with y = c, sorted by along; 0 past `capacity` records
// or for a path that breaks the node rules.
// Their side flags tell the side below the line.
int PathLineCrossings(int32_t c, const GeoPoint* points, const uint8_t* types, int count,
                      BandCrossRec* recs, int capacity, int* outCount);
