/*
 * Merges the closed subpaths of one path where their outlines cross. SubpathsMerge runs the stages
 * in order: a table of subpaths, crossing records for pairs, a mirror of each record on the other
 * subpath, two passes that drop records, and a trace that switches subpath at each crossing. The
 * stages share the table, where records refer to each other by list and index, so a step that
 * moves records must also renumber the mirrors.
 */
#include "geometry/kernel/merge.h"

#include <algorithm>
#include <numeric>

#include "geometry/kernel/flat_segments.h"
#include "geometry/kernel/kernel.h"
#include "geometry/kernel/primitives.h"
#include "geometry/paths/node_types.h"
#include "geometry/plane.h"
#include "geometry/subpath_inside.h"

namespace {

GeoRect SubpathBox(const TracePath* path, const SubpathTable& s) {
  GeoRect r;
  GeoRectOfPoints(path->points + s.start, s.length, &r);
  return r;
}

// Drops the record and its mirror.
void DropPair(std::vector<SubpathTable>* table, int list, int k) {
  // Only flags change here, so indices held by a running pass stay valid until
  // SubpathCrossCompact.
  MergeCrossRec& r = (*table)[size_t(list)].crossings[size_t(k)];
  r.dropped = 1;
  (*table)[size_t(r.other)].crossings[size_t(r.mirror)].dropped = 1;
}

// The live record after k in the list, wrapping; -1 when there is none other.
int NextLive(const std::vector<MergeCrossRec>& list, int k) {
  const int n = int(list.size());
  for (int step = 1; step < n; ++step) {
    const int m = (k + step) % n;
    if (!list[size_t(m)].dropped) return m;
  }
  return -1;
}

// Removes a traced piece's trailing points that repeat the point before them.
void DropRepeats(TraceOut* out, int contourStart) {
  // Removing one segment can expose another without length, hence the loop; the contour's first
  // point always stays.
  for (;;) {
    const int last = out->count - 1;
    if (last - contourStart < 1) return;
    const GeoPoint* p = out->points;
    if (NodeRole(out->types[last]) == NODE_LINE && p[last] == p[last - 1]) {
      --out->count;
    } else if (NodeRole(out->types[last]) == NODE_CURVE && last - contourStart >= 3 &&
               p[last] == p[last - 3] && p[last - 1] == p[last - 3] && p[last - 2] == p[last - 3]) {
      out->count -= 3;
    } else {
      return;
    }
  }
}

}  // namespace

int SubpathTableBuild(GeoPoint* points, uint8_t* types, int count, std::vector<SubpathTable>* table,
                      int wanted, int keepOrientation) {
  table->clear();
  table->reserve(size_t(TypesCountMoves(types, count)) + 1);
  for (int s = 0; s < count;) {
    while (s + 1 < count && NodeRole(types[s + 1]) == NODE_MOVE) ++s;
    int e = s + 1;
    while (e < count && NodeRole(types[e]) != NODE_MOVE) ++e;
    SubpathTable t;
    t.start = s;
    t.length = e - s;
    t.orientation = GeoSignedArea(points + s, e - s) >= 0 ? 1 : 0;
    // A missing flag at either end or fewer than 4 nodes makes the subpath count as open: it gets
    // no crossings and is copied through.
    t.closed = (types[s] & NODE_CLOSED) && (types[e - 1] & NODE_CLOSED) && e - s >= 4 ? 1 : 0;
    t.nested = 0;
    if (t.closed) {
      // Both the first node and the one halfway must lie inside, so a subpath with only one of
      // them inside is not taken for nested.
      t.nested = GeoSubpathIsInside(points, types, count, s, 0) &&
                 GeoSubpathIsInside(points, types, count, s, (e - s) / 2);
      // Outer subpaths end with the wanted orientation, nested ones with the opposite. With wanted
      // 1, an outer one of orientation 0 gives 0 == 0 and is reversed, while a nested one gives 1
      // == 0 and stays.
      if (!keepOrientation && t.nested == (t.orientation == wanted)) {
        PathReverseAll(points + s, types + s, e - s);
        t.orientation ^= 1;
      }
    }
    table->push_back(std::move(t));
    s = e;
  }
  return 1;
}

void SubpathPairCrossings(const TracePath* path, std::vector<SubpathTable>* table, int i, int j,
                          int wanted) {
  SubpathTable& si = (*table)[size_t(i)];
  const SubpathTable& sj = (*table)[size_t(j)];
  if (!RectsMeet(SubpathBox(path, si), SubpathBox(path, sj))) return;
  FlatSegments fa, fb;
  FlattenSubpath(path->points + si.start, path->types + si.start, si.length, &fa);
  FlattenSubpath(path->points + sj.start, path->types + sj.start, sj.length, &fb);
  // With wanted 0 or 1, an outer subpath disagrees only when SubpathTableBuild kept its
  // orientation; a mismatch on both sides still flips the sense just once.
  const bool invert = (!si.nested && si.orientation != wanted) || (!sj.nested && sj.orientation != wanted);
  for (const FlatSegment& sa : fa.segments) {
    for (int pa = 1; pa <= sa.pieces; ++pa) {
      const GeoPoint a0 = fa.points[size_t(sa.offset + pa - 1)], a1 = fa.points[size_t(sa.offset + pa)];
      const GeoRect aBox = PieceBox(a0, a1);
      for (const FlatSegment& sb : fb.segments) {
        if (!RectsMeet(aBox, sb.box)) continue;
        for (int pb = 1; pb <= sb.pieces; ++pb) {
          const GeoPoint b0 = fb.points[size_t(sb.offset + pb - 1)], b1 = fb.points[size_t(sb.offset + pb)];
          if (!RectsMeet(aBox, PieceBox(b0, b1))) continue;
          GeoPoint cross;
          const int bits = SegClassify(a0, a1, b0, b1, &cross);
          double tA, tB;
          int touch;
          if (!SegIntersectParams(a0, a1, b0, b1, &cross, &tA, &tB, bits, &touch)) continue;
          // The parameter within a piece becomes one for the whole segment: halfway along the
          // third of 4 pieces gives (2 + 0.5) / 4 = 0.625.
          const double t = (pa - 1 + tA) / sa.pieces, tOther = (pb - 1 + tB) / sb.pieces;
          if ((bits & SEG_COLLINEAR) && t >= MERGE_T_LIMIT) continue;
          const int turn = SegTurnSign(a0, a1, b0, b1);
          bool entering = (turn == 1 && wanted) || (turn == -1 && !wanted);
          if (invert) entering = !entering;
          si.crossings.push_back({t, tOther, sa.node, sb.node, j, -1, uint8_t(entering), 0, 0});
        }
      }
    }
  }
}

void SubpathFindAllCrossings(const TracePath* path, std::vector<SubpathTable>* table, int wanted) {
  const int n = int(table->size());
  for (int i = 0; i < n; ++i) {
    if (!(*table)[size_t(i)].closed) continue;
    for (int j = i + 1; j < n; ++j) {
      if ((*table)[size_t(j)].closed) SubpathPairCrossings(path, table, i, j, wanted);
    }
  }
}

void SubpathCrossMirror(std::vector<SubpathTable>* table) {
  const int n = int(table->size());
  std::vector<size_t> own(static_cast<size_t>(n));
  // The counts are taken before mirrors are appended, or the next loop would mirror the mirrors.
  for (int i = 0; i < n; ++i) own[size_t(i)] = (*table)[size_t(i)].crossings.size();
  for (int i = 0; i < n; ++i) {
    for (size_t k = 0; k < own[size_t(i)]; ++k) {
      MergeCrossRec& r = (*table)[size_t(i)].crossings[k];
      std::vector<MergeCrossRec>& other = (*table)[size_t(r.other)].crossings;
      // The mirror sees the crossing from the other subpath, so its sense is opposite. The push
      // leaves r valid because a subpath is not paired with itself.
      r.mirror = int32_t(other.size());
      other.push_back({r.tOther, r.t, r.segmentOther, r.segment, i, int32_t(k),
                       uint8_t(!r.entering), 0, 0});
    }
  }
  // Each list in order along its subpath; the mirrors follow the moves.
  std::vector<std::vector<int32_t>> place(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::vector<MergeCrossRec>& list = (*table)[size_t(i)].crossings;
    std::vector<int32_t> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
      const MergeCrossRec &a = list[size_t(x)], &b = list[size_t(y)];
      return a.segment < b.segment || (a.segment == b.segment && a.t < b.t);
    });
    std::vector<MergeCrossRec> sorted(list.size());
    place[size_t(i)].assign(list.size(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
      sorted[k] = list[size_t(order[k])];
      // Maps old index to new: if record 2 sorts first, place[2] is 0 and a mirror of 2 becomes 0.
      // The mirrors are changed only after every list is sorted, since they can point into a later
      // one.
      place[size_t(i)][size_t(order[k])] = int32_t(k);
    }
    list.swap(sorted);
  }
  for (int i = 0; i < n; ++i) {
    for (MergeCrossRec& r : (*table)[size_t(i)].crossings) {
      r.mirror = place[size_t(r.other)][size_t(r.mirror)];
    }
  }
}

void SubpathCrossCompact(std::vector<SubpathTable>* table) {
  const int n = int(table->size());
  std::vector<std::vector<int32_t>> place(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const std::vector<MergeCrossRec>& list = (*table)[size_t(i)].crossings;
    place[size_t(i)].assign(list.size(), -1);
    int32_t k = 0;
    for (size_t m = 0; m < list.size(); ++m) {
      // A list of live, dropped, live maps to 0, -1, 1. Pairs are dropped together, so a live
      // record's mirror does not get -1.
      if (!list[m].dropped) place[size_t(i)][m] = k++;
    }
  }
  for (int i = 0; i < n; ++i) {
    std::vector<MergeCrossRec>& list = (*table)[size_t(i)].crossings;
    size_t w = 0;
    for (size_t m = 0; m < list.size(); ++m) {
      if (list[m].dropped) continue;
      list[w] = list[m];
      list[w].mirror = place[size_t(list[m].other)][size_t(list[m].mirror)];
      ++w;
    }
    list.resize(w);
  }
}

void SubpathCrossDropTouches(std::vector<SubpathTable>* table) {
  bool any = false;
  for (int i = 0; i < int(table->size()); ++i) {
    std::vector<MergeCrossRec>& list = (*table)[size_t(i)].crossings;
    // A closed outline that goes in must come out again, so a lone record is taken as a touch and
    // dropped.
    if (list.size() == 1) {
      if (!list[0].dropped) DropPair(table, i, 0);
      any = true;
      continue;
    }
    for (size_t k = 0; k < list.size(); ++k) {
      if (list[k].dropped) continue;
      size_t m = k + 1;
      while (m < list.size() && (list[m].dropped || list[m].other != list[k].other)) ++m;
      if (m == list.size() || list[m].entering != list[k].entering) continue;
      // Two records in a row with the same sense: one repeats the other.
      const bool dropEarlier = list[m].t >= MERGE_T_LIMIT && list[k].t < MERGE_T_LIMIT;
      // The later record goes, except when its t alone has reached MERGE_T_LIMIT; then the earlier
      // one goes.
      DropPair(table, i, int(dropEarlier ? k : m));
      any = true;
    }
  }
  if (any) SubpathCrossCompact(table);
}

void SubpathCrossDropEnclosed(std::vector<SubpathTable>* table) {
  bool any = false;
  for (int i = 0; i < int(table->size()); ++i) {
    std::vector<MergeCrossRec>& list = (*table)[size_t(i)].crossings;
    const int n = int(list.size());
    // A drop needs the entering record, its match and at least one balanced pair between them.
    if (n < 4) continue;
    for (int k = 0; k < n; ++k) {
      if (list[size_t(k)].dropped || list[size_t(k)].entering) continue;
      const int e = NextLive(list, k);
      if (e < 0 || !list[size_t(e)].entering) continue;
      // The records between the entering one and the leaving one that matches it.
      std::vector<int> between;
      int depth = 1;
      // Starting at depth 1, the senses enter, leave, leave run 2, 1, 0, and the first two are
      // dropped. The walk wraps round the list; if it comes back to e without reaching 0, nothing
      // is dropped.
      for (int m = NextLive(list, e); m >= 0 && m != e; m = NextLive(list, m)) {
        depth += list[size_t(m)].entering ? 1 : -1;
        if (depth == 0) break;
        between.push_back(m);
      }
      if (depth != 0) continue;
      for (int m : between) DropPair(table, i, m);
      any = any || !between.empty();
    }
  }
  if (any) SubpathCrossCompact(table);
}

int SubpathMergeTrace(const TracePath* path, std::vector<SubpathTable>* table, TraceOut* out,
                      int* changed) {
  const int n = int(table->size());
  for (int i = 0; i < n; ++i) {
    for (size_t k = 0; k < (*table)[size_t(i)].crossings.size(); ++k) {
      const MergeCrossRec& first = (*table)[size_t(i)].crossings[k];
      if (first.visited || !first.entering) continue;
      const int contour = out->count;
      const SubpathTable& si = (*table)[size_t(i)];
      if (!TraceStartContour(out, TracePointAt(path, si.start + first.segment, first.t),
                             NODE_MOVE | NODE_CLOSED | NODE_MARKED)) {
        return 0;
      }
      int list = i, at = int(k);
      const int startMirrorList = first.other, startMirror = first.mirror;
      // Each round steps from the current record to its mirror and follows that other subpath to
      // its next crossing, where the next round starts. Two outlines crossing twice take two
      // rounds: a stretch of the second, then one of the first back to the start.
      for (int guard = 0;; ++guard) {
        MergeCrossRec& r = (*table)[size_t(list)].crossings[size_t(at)];
        r.visited = 1;
        const int o = r.other;
        std::vector<MergeCrossRec>& other = (*table)[size_t(o)].crossings;
        MergeCrossRec& m = other[size_t(r.mirror)];
        m.visited = 1;
        const int next = (r.mirror + 1) % int(other.size());
        const int base = (*table)[size_t(o)].start;
        if (!TracePathPiece(path, base + m.segment, m.t, base + other[size_t(next)].segment,
                            other[size_t(next)].t, true, out)) {
          return 0;
        }
        DropRepeats(out, contour);
        list = o;
        at = next;
        // Either half of the starting pair ends the contour, since the start point can be reached
        // along either subpath.
        if ((list == i && at == int(k)) || (list == startMirrorList && at == startMirror)) break;
        // Bounds the loop if the records do not lead back to the start.
        if (guard > out->capacity) break;
      }
      TraceEndContour(out, contour, true);
      *changed = 1;
    }
  }
  // Open subpaths are copied here too, as they get no records; subpaths with crossings are left
  // out because the trace replaces them.
  for (const SubpathTable& s : *table) {
    if (!s.crossings.empty()) continue;
    if (!TraceReserve(out, s.length, TRACE_MAX_NODES - 1)) return 0;
    for (int k = 0; k < s.length; ++k) TraceAppend(out, path->points[s.start + k], path->types[s.start + k]);
  }
  return 1;
}

// Reversals edit the caller's arrays, and the later stages read them in that state. The flag
// behind changed is set to 1 when a contour is traced and otherwise left alone, so the caller must
// initialise it.
int SubpathsMerge(GeoPoint* points, uint8_t* types, int count, TraceOut* out, int wanted,
                  int keepOrientation, int* changed) {
  std::vector<SubpathTable> table;
  SubpathTableBuild(points, types, count, &table, wanted, keepOrientation);
  const TracePath path{points, types, count};
  SubpathFindAllCrossings(&path, &table, wanted);
  SubpathCrossMirror(&table);
  SubpathCrossDropTouches(&table);
  SubpathCrossDropEnclosed(&table);
  return SubpathMergeTrace(&path, &table, out, changed);
}
