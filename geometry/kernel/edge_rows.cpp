/*
 * Spreads edges over horizontal rows so that a query by y range reads a few rows instead of the
 * whole list. The edges come from one contour, cut down to those near another, or from a graph
 * walk handed on edge by edge. Build then lays the rows out as offsets into one array of edge
 * indices, and EdgeRowsCandidates reads both the indexed and the plain form.
 */
#include "geometry/kernel/edge_rows.h"

#include <algorithm>

namespace {

// The clamp sends whatever lies below or above the indexed range to the first or last row, so an
// edge reaching past it is still filed.
void Span(const EdgeRows& r, int64_t minY, int64_t maxY, int* lo, int* hi) {
  *lo = int(std::clamp<int64_t>((minY - r.bottom) / r.rowHeight, 0, r.rows - 1));
  *hi = int(std::clamp<int64_t>((maxY - r.bottom) / r.rowHeight, 0, r.rows - 1));
}

void Build(EdgeRows* r, int64_t minY, int64_t maxY) {
  r->rows = int(std::clamp<size_t>(r->edges.size() / 2, 1, 4096));
  r->bottom = minY;
  // The added 1 keeps the height above zero and makes the rows cover maxY: 40 edges over y 0 to
  // 100 give 20 rows of height 6, reaching 120.
  r->rowHeight = (maxY - minY) / r->rows + 1;
  r->first.assign(size_t(r->rows) + 1, 0);
  for (const GraphEdge* x : r->edges) {
    int lo, hi;
    Span(*r, x->minY, x->maxY, &lo, &hi);
    for (int k = lo; k <= hi; ++k) ++r->first[size_t(k) + 1];
  }
  // Turns the counts, stored one place ahead, into offsets: row counts 2, 0, 3 become 0, 2, 2, 5.
  for (int k = 0; k < r->rows; ++k) r->first[size_t(k) + 1] += r->first[size_t(k)];
  r->items.resize(size_t(r->first[size_t(r->rows)]));
  std::vector<int> fill(r->first.begin(), r->first.end() - 1);
  for (size_t i = 0; i < r->edges.size(); ++i) {
    int lo, hi;
    Span(*r, r->edges[i]->minY, r->edges[i]->maxY, &lo, &hi);
    for (int k = lo; k <= hi; ++k) r->items[size_t(fill[size_t(k)]++)] = int(i);
  }
}

// Below this many listed edges a search tries them all.
constexpr size_t kContourIndexFrom = 32;

}  // namespace

bool EdgeRowsOfContour(EdgeRows* rows, const EdgeContour& c, const EdgeContour& other) {
  rows->edges.clear();
  rows->rows = 0;
  GraphEdge* e = c.first;
  do {
    if (!GraphEdgeFlatten(e)) return false;
    if (e->minX <= other.maxX && other.minX <= e->maxX && e->minY <= other.maxY && other.minY <= e->maxY) {
      rows->edges.push_back(e);
    }
    e = e->next;
  } while (e != c.first);
  if (rows->edges.size() >= kContourIndexFrom) Build(rows, std::max(c.minY, other.minY), std::min(c.maxY, other.maxY));
  return true;
}

void EdgeRowsListerBegin(EdgeRowsLister* l, EdgeRows* rows, const EdgeGraph* g, int64_t minY,
                         int64_t maxY, int indexFrom) {
  *l = {rows, g, minY, maxY, indexFrom, 0};
  rows->edges.clear();
  rows->rows = 0;
}

void EdgeRowsListerAdd(EdgeRowsLister* l, int contour, GraphEdge* e) {
  auto list = [l](GraphEdge* x) {
    if (x->minY <= l->maxY && x->maxY >= l->minY) l->rows->edges.push_back(x);
  };
  // Listing starts at the edge that reaches the count, with those before it.
  if (++l->edges > l->indexFrom) {
    list(e);
  } else if (l->edges == l->indexFrom) {
    // Earlier edges were only counted, so the walk is repeated up to e. With indexFrom 3, edges 1
    // and 2 list nothing, and the third brings in all three that reach the range.
    for (int j = 0; j <= contour; ++j) {
      GraphEdge* first = l->graph->contours[j].first;
      GraphEdge* x = first;
      do {
        list(x);
        if (x == e) break;
        x = x->next;
      } while (x != first);
    }
  }
}

void EdgeRowsListerEnd(EdgeRowsLister* l) {
  if (l->edges >= l->indexFrom && l->maxY >= l->minY) Build(l->rows, l->minY, l->maxY);
}

// A graph with fewer than indexFrom edges leaves the list empty, so EdgeRowsCandidates then finds
// nothing rather than everything.
bool EdgeRowsOfGraph(EdgeRows* rows, EdgeGraph* g, int64_t minY, int64_t maxY, int indexFrom) {
  EdgeRowsLister lister;
  EdgeRowsListerBegin(&lister, rows, g, minY, maxY, indexFrom);
  for (int k = 0; k < g->count; ++k) {
    GraphEdge* e = g->contours[k].first;
    do {
      if (!GraphEdgeFlatten(e)) return false;
      EdgeRowsListerAdd(&lister, k, e);
      e = e->next;
    } while (e != g->contours[k].first);
  }
  EdgeRowsListerEnd(&lister);
  return true;
}

void EdgeRowsCandidates(const EdgeRows& r, int64_t minY, int64_t maxY, std::vector<int>* out) {
  out->clear();
  if (r.rows == 0) {
    for (int k = 0; k < int(r.edges.size()); ++k) out->push_back(k);
    return;
  }
  // Without this test the clamp in Span would send a range wholly outside to an end row.
  if (r.edges.empty() || maxY < r.bottom || minY > r.bottom + r.rowHeight * r.rows) return;
  int lo, hi;
  Span(r, minY, maxY, &lo, &hi);
  for (int k = lo; k <= hi; ++k) {
    out->insert(out->end(), r.items.begin() + r.first[size_t(k)], r.items.begin() + r.first[size_t(k) + 1]);
  }
  // An edge spanning several rows turns up in each of them. A single row is already ascending, as
  // Build fills it by rising index.
  if (lo != hi) {
    std::sort(out->begin(), out->end());
    out->erase(std::unique(out->begin(), out->end()), out->end());
  }
}

void EdgeGraphRangeY(const EdgeGraph& g, int64_t* minY, int64_t* maxY) {
  *minY = INT64_MAX;
  *maxY = INT64_MIN;
  for (int k = 0; k < g.count; ++k) {
    *minY = std::min<int64_t>(*minY, g.contours[k].minY);
    *maxY = std::max<int64_t>(*maxY, g.contours[k].maxY);
  }
}
