// Clip regions of the drawing devices: a path, a strip between two values on one axis, a
// rectangle, or the prepared edge graph of one of these; every path drawn is cut to the region
// (the edge graphs' intersection) before it goes on. Curves stay curves; open paths keep their
// parts inside.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/kernel/edge_graph.h"
#include "geometry/kernel/kernel.h"

// The reach of a strip along its open axis.
constexpr int32_t PATH_FAR = 536870911;
constexpr int32_t PATH_FAR_NEGATIVE = -536870912;

constexpr int32_t CLIP_REGION_EMPTY = 0;
constexpr int32_t CLIP_REGION_PATH = 1;
constexpr int32_t CLIP_REGION_INTERVAL = 2;
constexpr int32_t CLIP_REGION_RECT = 3;
constexpr int32_t CLIP_REGION_GRAPH = 4;

struct ClipInterval {
  int32_t value0, value1;
  int32_t axis;  // 1: between y = value0 and y = value1; 2: between x = value0 and x = value1
};

struct ClipRegionRec {
  int32_t kind;
  union {
    struct {
      const GeoPoint* points;  // the owner's arrays
      const uint8_t* types;
      int32_t count;
    } path;
    ClipInterval interval;
    struct {
      int32_t left, top, right, bottom;
    } rect;
    EdgeGraph* graph;  // the record's own
  };
};

// Hands the path cut to the region to the callback once (also with no nodes) and answers its
// result; 1 without a call for a count of 0 or less; 0 without a call for an unknown kind, or
// when memory runs out.
int PathClipToRegion(const GeoPoint* points, const uint8_t* types, int count,
                     const ClipRegionRec* region, PathPieceCallback callback, void* user);
// 1 when the region now holds its edge graph (kind 4), 0 when it cannot be made or the kind is
// not 1 to 3.
int ClipRegionPrepare(ClipRegionRec* region);
// 1 when a prepared region was freed and made empty, else 0.
int ClipRegionRelease(ClipRegionRec* region);
// The path cut to the region path into the output (GRAPH_OUT_LIMIT nodes); answers the output
// count, 0 also on failure. `ok`, when given, is cleared on failure.
int PathClipToPath(const GeoPoint* regionPoints, const uint8_t* regionTypes, int regionCount,
                   const GeoPoint* points, const uint8_t* types, int count, GeoPoint* outPoints,
                   uint8_t* outTypes, int* outCount, int* ok);
// The same with the region's graph, whose edges it splits: callers hand it a copy.
int EdgeGraphClipPath(EdgeGraph* region, const GeoPoint* points, const uint8_t* types, int count,
                      GeoPoint* outPoints, uint8_t* outTypes, int* outCount, int* ok);
void IntervalToPath(const ClipInterval* interval, GeoPoint* points, uint8_t* types);
void RectToPath(int32_t left, int32_t top, int32_t right, int32_t bottom, GeoPoint* points,
                uint8_t* types);
