// The edges of a contour or a graph by the rows of equal height their boxes reach, so that a
// search meets only the edges near a box or a point; candidates come out in the order the edges
// were listed.
#pragma once
#include <cstdint>
#include <vector>

#include "geometry/kernel/edge_graph.h"

struct EdgeRows {
  int64_t bottom = 0, rowHeight = 1;
  int rows = 0;
  std::vector<GraphEdge*> edges;
  std::vector<int> first;  // rows + 1 offsets into items
  std::vector<int> items;
};

// The edges of the contour whose boxes meet the other contour's, each flattened first; false
// when memory runs out.
bool EdgeRowsOfContour(EdgeRows* rows, const EdgeContour& c, const EdgeContour& other);
// The edges of the graph whose boxes reach the range of y; the edges must be flattened.
void EdgeRowsOfGraph(EdgeRows* rows, const EdgeGraph& g, int64_t minY, int64_t maxY);
// The indices into rows.edges of the edges whose rows the range of y reaches.
void EdgeRowsCandidates(const EdgeRows& rows, int64_t minY, int64_t maxY, std::vector<int>* out);
// A graph's edge count and the range of y its edges' boxes cover (empty without edges).
struct EdgeGraphExtent {
  int edges = 0;
  int64_t minY = INT64_MAX, maxY = INT64_MIN;
};
// Flattens every edge of the graph and measures it; false when memory runs out.
bool EdgeGraphFlattenAll(EdgeGraph* g, EdgeGraphExtent* extent);
