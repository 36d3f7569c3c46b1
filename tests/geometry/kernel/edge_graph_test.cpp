// Edge graphs: flattening step counts, hits at vertices and inside edges, open subpaths as
// out-and-back rings, curves split exactly, and clones that leave their originals alone.
#include "geometry/kernel/edge_graph.h"

#include <gtest/gtest.h>

#include "foundation/memory/memory.h"
#include "geometry/kernel/edge_hits.h"
#include "tests/geometry/path_fixture.h"

namespace {

// Builds edge graphs from single paths and checks how edges are flattened, linked into rings,
// split at hits and cloned. Graph makes its graph in the constructor and frees it in the
// destructor, so a test can simply let it go out of scope. A hit search works on two finished
// graphs and alters both, which is why the tests count edges or compare graphs after it.
struct Graph {
  EdgeGraph g{0, nullptr};
  explicit Graph(const TestPath& p) {
    const int32_t bounds[2] = {0, p.Count()};
    EXPECT_EQ(EdgeGraphFromGroup(p.pts.data(), p.types.data(), bounds, 1, &g), 1);
  }
  ~Graph() { EdgeGraphFree(&g); }
  int Edges(int contour = 0) const {
    int n = 0;
    const GraphEdge* e = g.contours[contour].first;
    // The edges form a ring without an end marker, so the walk stops on reaching the first edge
    // again; the contour must have at least one edge.
    do ++n, e = e->next;
    while (e != g.contours[contour].first);
    return n;
  }
};

TEST(EdgeGraph, CurveStepCountsFollowTheControlBox) {
  struct Case {
    int32_t extent;
    int pieces;
  };
  // The extents pair up around the steps, as 15 and 16, 23 and 24, 519 and 520. The count falls
  // from 2 to 1 at 16 before it grows.
  for (const Case c : {Case{15, 2}, Case{16, 1}, Case{23, 1}, Case{24, 2}, Case{40, 4},
                       Case{519, 32}, Case{520, 64}, Case{5000, 64}}) {
    const TestPath p{{M, 0, 0}, {K, 0, c.extent}, {K, c.extent, c.extent}, {C, c.extent, 0}};
    Graph graph(p);
    GraphEdge* e = graph.g.contours[0].first;
    ASSERT_TRUE(GraphEdgeFlatten(e));
    EXPECT_EQ(e->polyCount - 1, c.pieces) << c.extent;
  }
}

TEST(EdgeGraph, OpenPolylineRunsOutAndBack) {
  const TestPath p{{M, 0, 0}, {L, 10, 0}, {L, 10, 10}, {L, 20, 10}};
  Graph graph(p);
  ASSERT_EQ(graph.g.count, 1);
  EXPECT_FALSE(graph.g.contours[0].flags & CONTOUR_CLOSED);
  EXPECT_EQ(graph.Edges(), 6);
  const GraphEdge* e = graph.g.contours[0].first;
  // Three edges lead out and three back, so three links on from the first edge stands the first
  // one of the way back.
  for (int k = 0; k < 3; ++k) e = e->next;
  EXPECT_EQ(GraphEdgeStart(e), (GeoPoint{20, 10}));
  EXPECT_EQ(GraphEdgeEnd(e), (GeoPoint{10, 10}));
  EXPECT_TRUE(e->prev->types[1] & NODE_CLOSED);
}

TEST(EdgeGraph, HitsSplitInsideEdgesAndMarkVertices) {
  // A line through the square's corner (100, 100).
  const TestPath square{{M | CL, 0, 0}, {L, 100, 0}, {L, 100, 100}, {L, 0, 100}, {L | CL, 0, 0}};
  const TestPath line{{M, 50, 150}, {L, 150, 50}};
  Graph a(square), b(line);
  ASSERT_EQ(EdgeGraphHitSearch(&a.g, &b.g), 1);
  // The corner is already a vertex of the square, so it is marked and no edge is split.
  EXPECT_EQ(a.Edges(), 4);
  const GraphEdge* into = a.g.contours[0].first->next;  // (100, 0) to (100, 100)
  EXPECT_TRUE(into->flags & EDGE_HIT_END);
  EXPECT_TRUE(into->next->flags & EDGE_HIT_START);
  EXPECT_GT(into->endNeighbours.count, 0);
  EXPECT_GT(into->next->startNeighbours.count, 0);
  // The line and its way back, each cut in two at the corner.
  EXPECT_EQ(b.Edges(), 4);

  // A curve crossed by a vertical line: two curves that share the hit point.
  const TestPath curve{{M, 0, 0}, {K, 0, 100}, {K, 100, 100}, {C, 100, 0}};
  const TestPath cut{{M, 50, -10}, {L, 50, 200}};
  Graph c(curve), d(cut);
  ASSERT_EQ(EdgeGraphHitSearch(&c.g, &d.g), 1);
  const GraphEdge* first = c.g.contours[0].first;
  ASSERT_EQ(first->pointCount, 4);
  ASSERT_EQ(first->next->pointCount, 4);
  // At t = 0.5 x is (3 * 100 + 100) / 8 = 50 and y is (3 * 100 + 3 * 100) / 8 = 75.
  EXPECT_EQ(GraphEdgeEnd(first), (GeoPoint{50, 75}));
  EXPECT_EQ(GraphEdgeStart(first->next), (GeoPoint{50, 75}));
  EXPECT_EQ(GraphEdgeEnd(first->next), (GeoPoint{100, 0}));
}

TEST(EdgeGraph, CloneSplitsLeaveTheOriginal) {
  const TestPath square{{M | CL, 0, 0}, {L, 100, 0}, {K, 150, 50}, {K, 150, 80}, {C, 100, 100},
                        {L, 0, 100}, {L | CL, 0, 0}};
  const TestPath line{{M, 50, -50}, {L, 50, 150}};
  // fresh is built from the same path and never searched, so comparing with it shows whether a has
  // changed.
  Graph a(square), fresh(square), b(line);
  EdgeGraph* copy = EdgeGraphClone(&a.g);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(EdgeGraphEqual(copy, &a.g));
  ASSERT_EQ(EdgeGraphHitSearch(copy, &b.g), 1);
  EXPECT_FALSE(EdgeGraphEqual(copy, &fresh.g));
  EXPECT_TRUE(EdgeGraphEqual(&a.g, &fresh.g));
  EdgeGraphFree(copy);
  // EdgeGraphFree releases the contents; the clone's own record is a separate allocation.
  MemFree(copy);
}

}  // namespace
