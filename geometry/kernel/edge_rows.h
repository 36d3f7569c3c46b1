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
// Lists the flattened edges of a graph whose boxes reach a range of y as a walk hands them all
// on in order (contour by contour, each ring from its first edge); at the end they are indexed
// when the graph has `indexFrom` edges or more, else none stay listed.
struct EdgeRowsLister {
  EdgeRows* rows;
  const EdgeGraph* graph;
  int64_t minY, maxY;
  int indexFrom;
  int edges;
};
void EdgeRowsListerBegin(EdgeRowsLister* lister, EdgeRows* rows, const EdgeGraph* g, int64_t minY,
                         int64_t maxY, int indexFrom);
void EdgeRowsListerAdd(EdgeRowsLister* lister, int contour, GraphEdge* e);
void EdgeRowsListerEnd(EdgeRowsLister* lister);
// Flattens every edge of the graph and lists them; false when memory runs out.
bool EdgeRowsOfGraph(EdgeRows* rows, EdgeGraph* g, int64_t minY, int64_t maxY, int indexFrom);
// The indices into rows.edges of the edges whose rows the range of y reaches.
void EdgeRowsCandidates(const EdgeRows& rows, int64_t minY, int64_t maxY, std::vector<int>* out);
// The range of y the graph's contour boxes cover (empty without contours); the boxes hold their
// edges' boxes, so it holds every edge's.
void EdgeGraphRangeY(const EdgeGraph& g, int64_t* minY, int64_t* maxY);
