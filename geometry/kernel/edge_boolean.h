// Boolean operations on edge graphs: every edge classified as inside, outside or on the other
// graph's outline, and the edges an operation keeps traced into new contours; groups of
// subpaths combined one after the other. Curves stay curves; open paths keep their parts.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"
#include "geometry/kernel/edge_graph.h"

constexpr int GRAPH_OUT_LIMIT = 12000;

constexpr int BOOL_UNION = 0;
constexpr int BOOL_INTERSECTION = 1;
constexpr int BOOL_A_MINUS_B = 2;
constexpr int BOOL_B_MINUS_A = 3;
constexpr int BOOL_SPLIT_THREE = 5;

// The class kept from A and from B (for operation 5, of its first result).
void BoolOpKeepClasses(int op, int* keepA, int* keepB);

// Group 1 combined with group 2, the result with group 3 and so on (one group: its subpaths
// united); the output holds GRAPH_OUT_LIMIT nodes. Answers the success: 1 when the output has a
// node, else 0 (also on failure).
int PathCombineGroups(const GeoPoint* points, const uint8_t* types, int count,
                      const int32_t* bounds, int op, GeoPoint* outPoints, uint8_t* outTypes,
                      int* outCount, int* success);
// Appends A combined with B to the output (count in and out); for operation 5 `ends` gets the
// output counts before and after each of its three pieces. 1, or 0 on failure or past the limit.
int EdgeGraphCombine(EdgeGraph* a, EdgeGraph* b, int op, GeoPoint* outPoints, uint8_t* outTypes,
                     int* outCount, int* ends);
// Appends every contour of the graph whole; 0 past the limit.
int EdgeGraphEmitAll(const EdgeGraph* graph, GeoPoint* outPoints, uint8_t* outTypes, int* outCount);
// The even-odd test of a point against the graph: 1 with the flag when it lies off the outline,
// 0 when it lies on it.
int EdgeGraphPointInside(EdgeGraph* graph, double x, double y, int* inside);
