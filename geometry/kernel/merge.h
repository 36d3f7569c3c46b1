// Closed subpaths of one path merged where they cross: orientations made consistent with their
// nesting, crossings found, touches and repeats dropped, and the outline of the overlapping
// subpaths traced; subpaths without crossings are kept whole.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/geo_types.h"
#include "geometry/kernel/trace.h"

constexpr double MERGE_T_LIMIT = 1 - 1e-9;

// One crossing in a subpath's list.
struct MergeCrossRec {
  double t;        // on this subpath's segment
  double tOther;   // on the other subpath's segment
  int32_t segment; // end node of the segment within this subpath
  int32_t segmentOther;
  int32_t other;   // the other subpath
  int32_t mirror;  // this crossing's record in the other subpath's list
  uint8_t entering;
  uint8_t dropped;
  uint8_t visited;
};

struct SubpathTable {
  std::vector<MergeCrossRec> crossings;
  int32_t start;
  int32_t length;
  uint8_t orientation;  // 1 when the signed area is at least zero
  uint8_t nested;
  uint8_t closed;
};

// Writes the merged path to `out` (an output of TRACE_MAX_NODES nodes); the subpaths of the
// input are reversed in place where their orientation must change. 0 when memory runs out or
// the output would pass 32767 nodes.
int SubpathsMerge(GeoPoint* points, uint8_t* types, int count, TraceOut* out, int wanted,
                  int keepOrientation, int* changed);
int SubpathTableBuild(GeoPoint* points, uint8_t* types, int count, std::vector<SubpathTable>* table,
                      int wanted, int keepOrientation);
void SubpathFindAllCrossings(const TracePath* path, std::vector<SubpathTable>* table, int wanted);
void SubpathPairCrossings(const TracePath* path, std::vector<SubpathTable>* table, int i, int j,
                          int wanted);
void SubpathCrossMirror(std::vector<SubpathTable>* table);
void SubpathCrossDropTouches(std::vector<SubpathTable>* table);
void SubpathCrossDropEnclosed(std::vector<SubpathTable>* table);
void SubpathCrossCompact(std::vector<SubpathTable>* table);
int SubpathMergeTrace(const TracePath* path, std::vector<SubpathTable>* table, TraceOut* out,
                      int* changed);
