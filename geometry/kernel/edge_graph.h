// Edge graphs: a group of subpaths as contours, each a ring of line and curve edges that keep
// their control points, their flattened polylines and the edges of another graph that meet them
// at hit points. Built from path arrays, cloned, compared and freed; the hit search that splits
// and links the edges of two graphs is in edge_hits.h. All memory comes from the allocator.
#pragma once
#include <cstdint>

#include "geometry/geo_types.h"

constexpr double GRAPH_EPSILON = 1e-9;

// GraphEdge flags.
constexpr uint8_t EDGE_RING_HEAD = 0x01;
constexpr uint8_t EDGE_VISITED = 0x02;
constexpr uint8_t EDGE_CLASS_MASK = 0x18;
constexpr int EDGE_CLASS_SHIFT = 3;
constexpr uint8_t EDGE_HIT_START = 0x20;
constexpr uint8_t EDGE_HIT_END = 0x40;
constexpr uint8_t EDGE_SCRATCH = 0x80;
// GraphEdge state.
constexpr uint8_t EDGE_EXCLUDED = 0x01;
constexpr uint8_t EDGE_FLAT = 0x02;
constexpr uint8_t EDGE_ON_OUTLINE = 0x04;
constexpr uint8_t EDGE_IN_BLOCK = 0x10;  // made in its contour's block, freed with it
// Edge classes.
constexpr int EDGE_OUTSIDE = 0;
constexpr int EDGE_INSIDE = 1;
constexpr int EDGE_SHARED = 2;
// EdgeContour flags.
constexpr uint8_t CONTOUR_DONE = 0x01;
constexpr uint8_t CONTOUR_CLASS_MASK = 0x06;  // 1 inside, 2 outside, shifted by 1
constexpr uint8_t CONTOUR_EXCLUDED = 0x08;
constexpr uint8_t CONTOUR_CLOSED = 0x10;

struct GraphEdge;

struct EdgeList {
  GraphEdge** items;
  int32_t count;
};

struct GraphEdge {
  uint8_t flags;
  uint8_t state;
  int32_t pointCount;  // 2 for a line, 4 for a curve
  EdgeList endNeighbours;
  EdgeList startNeighbours;
  int32_t minX, maxX, minY, maxY;
  GeoPoint points[4];
  uint8_t types[4];
  int32_t polyCount;
  GeoPoint* poly;
  GraphEdge* prev;
  GraphEdge* next;
};

struct EdgeContour {
  int32_t minX, maxX, minY, maxY;
  uint8_t flags;
  GraphEdge* first;
  GraphEdge* block;  // the edges the contour was built with, in one allocation
};

struct EdgeGraph {
  int32_t count;
  EdgeContour* contours;
};

inline int GraphEdgeClass(const GraphEdge* e) { return (e->flags & EDGE_CLASS_MASK) >> EDGE_CLASS_SHIFT; }
inline void GraphEdgeSetClass(GraphEdge* e, int c) {
  e->flags = uint8_t((e->flags & ~EDGE_CLASS_MASK) | (c << EDGE_CLASS_SHIFT));
}
inline GeoPoint GraphEdgeStart(const GraphEdge* e) { return e->points[0]; }
inline GeoPoint GraphEdgeEnd(const GraphEdge* e) { return e->points[e->pointCount - 1]; }

// Group k of the path is the nodes from bounds[k - 1] to bounds[k] - 1 (bounds[0] = 0); every
// subpath of it becomes a contour. 1, or 0 when memory runs out or the group breaks the node
// rules (the graph is then empty).
int EdgeGraphFromGroup(const GeoPoint* points, const uint8_t* types, const int32_t* bounds,
                       int group, EdgeGraph* graph);
// A deep copy, or null when memory runs out.
EdgeGraph* EdgeGraphClone(const EdgeGraph* graph);
// The copy of one edge without its neighbours and ring links; null when memory runs out.
GraphEdge* GraphEdgeClone(const GraphEdge* edge);
void EdgeContourFree(EdgeContour* contour);
// Frees every contour and the contour array; the record itself stays the caller's.
void EdgeGraphFree(EdgeGraph* graph);
bool EdgeGraphEqual(const EdgeGraph* a, const EdgeGraph* b);
// Same geometry: equal line ends or curve points in either direction, or a curve whose control
// points lie on the line.
bool GraphEdgeSame(const GraphEdge* a, const GraphEdge* b);
bool EdgeGraphHasOpen(const EdgeGraph* graph);
// Polyline pieces for a curve of the given control box extent.
int GraphEdgeStepCount(int32_t extent);
// Makes the polyline of a curve edge not yet flattened; false when memory runs out.
bool GraphEdgeFlattenCurve(GraphEdge* edge);
// Makes the polyline of an edge unless it has one; false when memory runs out.
inline bool GraphEdgeFlatten(GraphEdge* edge) { return (edge->state & EDGE_FLAT) || GraphEdgeFlattenCurve(edge); }
void GraphEdgeRenewBox(GraphEdge* edge);
// Adds the edge to the list unless it is there; false when memory runs out.
bool EdgeListAdd(EdgeList* list, GraphEdge* edge);
void GraphEdgeFree(GraphEdge* edge);
