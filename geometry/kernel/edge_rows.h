// The edges of a contour or a graph by the rows of equal height their boxes reach, so that a
// search meets only the edges near a box or a point; candidates come out in the order the edges
// were listed.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/kernel/edge_graph.h"

struct EdgeRows {
  int64_t bottom = 0, rowHeight = 1;
  int rows = 0;  // 0: not indexed, every listed edge is a candidate
  std::vector<GraphEdge*> edges;
  std::vector<int> first;  // rows + 1 offsets into items
  std::vector<int> items;
};

// The edges of the contour whose boxes meet the other contour's, each flattened first, indexed
// when they are many; false when memory runs out.
bool EdgeRowsOfContour(EdgeRows* rows, const EdgeContour& c, const EdgeContour& other);
// Flattens every edge of the graph; with `indexFrom` edges or more, lists and indexes those whose
// boxes reach the range of y, else lists none. False when memory runs out.
bool EdgeRowsOfGraph(EdgeRows* rows, EdgeGraph* g, int64_t minY, int64_t maxY, int indexFrom);
// The indices into rows.edges of the edges whose rows the range of y reaches.
void EdgeRowsCandidates(const EdgeRows& rows, int64_t minY, int64_t maxY, std::vector<int>* out);
// The range of y the graph's contour boxes cover (empty without contours); the boxes hold their
// edges' boxes, so it holds every edge's.
void EdgeGraphRangeY(const EdgeGraph& g, int64_t* minY, int64_t* maxY);
