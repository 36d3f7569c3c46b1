/*
 * Builds, combines and queries pixel sets whose bands each refer to a slice of one shared span
 * array, `xs`. RgnCombine cuts two sets into common row slices, CombineSpans works out the spans
 * of a slice, and AppendBand stores them, merging equal neighbours; RgnBuilder reaches the same
 * form from loose spans. Bands must be appended top-down, and the box is set after them. The
 * lookups depend on that order to search by halves or stop early.
 */
#include "platform/gdi/pixel_region.h"

#include <algorithm>
#include <climits>

namespace {

// Appends a band, joining it to the previous one when they touch and hold the same spans.
void AppendBand(PixelRegion* out, int top, int bottom, const int* xs, uint32_t pairs) {
  if (pairs == 0 || top >= bottom) return;
  if (!out->bands.empty()) {
    RgnBand& last = out->bands.back();
    // Only the band just before can match, as bands arrive top-down. Rows 0 to 5 and then 5 to 9
    // with the same spans become one band 0 to 9, and `xs` does not grow.
    if (last.bottom == top && last.count == pairs &&
        std::equal(xs, xs + 2 * pairs, out->xs.begin() + 2 * last.first)) {
      last.bottom = bottom;
      return;
    }
  }
  // `first` counts spans, not ints, hence the division by 2 here and the factor 2 wherever `xs` is
  // indexed.
  const uint32_t first = static_cast<uint32_t>(out->xs.size() / 2);
  out->xs.insert(out->xs.end(), xs, xs + 2 * pairs);
  out->bands.push_back({top, bottom, first, pairs});
}

void ComputeBox(PixelRegion* region) {
  if (region->bands.empty()) {
    region->box = {0, 0, 0, 0};
    return;
  }
  int left = INT_MAX, right = INT_MIN;
  for (const RgnBand& band : region->bands) {
    // Spans are sorted within a band, so its first x0 and its last x1 are its extremes. Top and
    // bottom come from the first and last band for the same reason.
    left = std::min(left, region->xs[2 * band.first]);
    right = std::max(right, region->xs[2 * (band.first + band.count) - 1]);
  }
  region->box = {left, region->bands.front().top, right, region->bands.back().bottom};
}

bool Keep(int op, bool inA, bool inB) {
  switch (op) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return inA;
  }
}

// Combines two sorted span lists (pairs) into `out`.
void CombineSpans(const int* a, uint32_t na, const int* b, uint32_t nb, int op,
                  std::vector<int>* out) {
  out->clear();
  uint32_t ia = 0, ib = 0;  // boundary indices (2 per span)
  const uint32_t ea = 2 * na, eb = 2 * nb;
  bool inA = false, inB = false, inOut = false;
  while (ia < ea || ib < eb) {
    // A list that has run out offers INT_MAX, so the other list's boundaries are taken first.
    const int xa = ia < ea ? a[ia] : INT_MAX;
    const int xb = ib < eb ? b[ib] : INT_MAX;
    const int x = std::min(xa, xb);
    // Both lists are tested, so a boundary they share is consumed in one step and Keep sees only
    // the state after it. For a = [0, 10), b = [4, 6) and RGN_DIFF, the state flips at 0, 4, 6 and
    // 10, giving [0, 4) and [6, 10).
    if (xa == x) {
      inA = !inA;
      ++ia;
    }
    if (xb == x) {
      inB = !inB;
      ++ib;
    }
    const bool keep = Keep(op, inA, inB);
    if (keep != inOut) {
      if (keep || out->empty() || out->back() != x) {
        out->push_back(x);
      } else {
        out->pop_back();  // a span ending where it began
      }
      inOut = keep;
    }
  }
  // Adjacent spans (one ends where the next begins) are joined.
  std::vector<int>& v = *out;
  size_t w = 0;
  for (size_t i = 0; i < v.size(); i += 2) {
    if (w > 0 && v[w - 1] == v[i]) {
      v[w - 1] = v[i + 1];
    } else {
      v[w++] = v[i];
      v[w++] = v[i + 1];
    }
  }
  v.resize(w);
}

}  // namespace

void RgnSetEmpty(PixelRegion* region) {
  region->bands.clear();
  region->xs.clear();
  region->box = {0, 0, 0, 0};
}

void RgnSetRect(PixelRegion* region, RECT rect) {
  RgnSetEmpty(region);
  // Swapped corners are accepted: left 8 and right 3 cover columns 3 to 7.
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  if (rect.left == rect.right || rect.top == rect.bottom) return;
  const int xs[2] = {rect.left, rect.right};
  AppendBand(region, rect.top, rect.bottom, xs, 1);
  region->box = rect;
}

int RgnKind(const PixelRegion& region) {
  // The numbers are ordered by complexity. RgnCombine relies on this: a kind of 2 or less means
  // the box alone describes the set.
  if (region.bands.empty()) return 1;
  if (region.bands.size() == 1 && region.bands[0].count == 1) return 2;
  return 3;
}

void RgnCombine(PixelRegion* out, const PixelRegion& a, const PixelRegion& b, int op) {
  if (op == RGN_COPY) {
    if (out != &a) *out = a;
    return;
  }
  if (op == RGN_AND && RgnKind(a) <= 2 && RgnKind(b) <= 2) {
    // Two rectangles (or nothing): their overlap, in place.
    if (a.bands.empty() || b.bands.empty()) {
      RgnSetEmpty(out);
      return;
    }
    // The overlap is worked out in a local before `out` is written, since `out` may be `a` or `b`.
    const RECT r = {std::max(a.box.left, b.box.left), std::max(a.box.top, b.box.top),
                    std::min(a.box.right, b.box.right), std::min(a.box.bottom, b.box.bottom)};
    if (r.left < r.right && r.top < r.bottom) RgnSetRect(out, r);
    else RgnSetEmpty(out);
    return;
  }
  // The sweep also builds into a separate region, so both inputs stay readable until the final
  // move.
  PixelRegion result;
  std::vector<int> spans;
  size_t ia = 0, ib = 0;
  const size_t na = a.bands.size(), nb = b.bands.size();
  // Sweep the rows from the first top to the last bottom of both sets.
  int y = INT_MAX;
  if (na) y = a.bands[0].top;
  if (nb) y = std::min(y, b.bands[0].top);
  // Each pass handles the rows from y to the next band edge of either set, where neither changes
  // its spans. Bands 0 to 10 and 5 to 15 give the slices 0 to 5, 5 to 10 and 10 to 15.
  while (ia < na || ib < nb) {
    while (ia < na && a.bands[ia].bottom <= y) ++ia;
    while (ib < nb && b.bands[ib].bottom <= y) ++ib;
    if (ia >= na && ib >= nb) break;
    const bool inA = ia < na && a.bands[ia].top <= y;
    const bool inB = ib < nb && b.bands[ib].top <= y;
    int next = INT_MAX;
    // Inside a band the next edge is its bottom; above it, its top. Where neither set has rows, y
    // therefore jumps straight over the gap.
    if (ia < na) next = std::min(next, inA ? a.bands[ia].bottom : a.bands[ia].top);
    if (ib < nb) next = std::min(next, inB ? b.bands[ib].bottom : b.bands[ib].top);
    if (inA || inB) {
      const int* sa = inA ? &a.xs[2 * a.bands[ia].first] : nullptr;
      const int* sb = inB ? &b.xs[2 * b.bands[ib].first] : nullptr;
      CombineSpans(sa, inA ? a.bands[ia].count : 0, sb, inB ? b.bands[ib].count : 0, op,
                   &spans);
      // Slices left without spans are dropped by AppendBand, and equal ones that touch are joined
      // again.
      AppendBand(&result, y, next, spans.data(), static_cast<uint32_t>(spans.size() / 2));
    }
    y = next;
  }
  ComputeBox(&result);
  *out = std::move(result);
}

void RgnOffset(PixelRegion* region, int dx, int dy) {
  for (RgnBand& band : region->bands) {
    band.top += dy;
    band.bottom += dy;
  }
  for (int& x : region->xs) x += dx;
  // An empty region keeps its all-zero box wherever it is moved.
  if (!region->bands.empty()) {
    region->box.left += dx;
    region->box.right += dx;
    region->box.top += dy;
    region->box.bottom += dy;
  }
}

int RgnBandAt(const PixelRegion& region, int y) {
  // Bottoms ascend, so this finds the first band ending below row y; the row may still lie in the
  // gap above it. With bands 0 to 5 and 8 to 12, row 6 finds the second band, whose top 8 is past
  // it, so the result is -1.
  auto it = std::upper_bound(region.bands.begin(), region.bands.end(), y,
                             [](int value, const RgnBand& band) { return value < band.bottom; });
  if (it == region.bands.end() || it->top > y) return -1;
  return static_cast<int>(it - region.bands.begin());
}

bool RgnContains(const PixelRegion& region, int x, int y) {
  const int band = RgnBandAt(region, y);
  if (band < 0) return false;
  const RgnBand& b = region.bands[band];
  for (uint32_t i = 0; i < b.count; ++i) {
    const int x0 = region.xs[2 * (b.first + i)], x1 = region.xs[2 * (b.first + i) + 1];
    // Spans run left to right, so an x before this one lies in a gap and no later span can hold
    // it.
    if (x < x0) return false;
    if (x < x1) return true;
  }
  return false;
}

bool RgnIntersectsRect(const PixelRegion& region, const RECT& rect) {
  for (const RgnBand& band : region.bands) {
    if (band.bottom <= rect.top) continue;
    if (band.top >= rect.bottom) break;
    for (uint32_t i = 0; i < band.count; ++i) {
      const int x0 = region.xs[2 * (band.first + i)], x1 = region.xs[2 * (band.first + i) + 1];
      // Edges are exclusive, so merely touching does not count: a span ending at 10 misses a
      // rectangle starting at 10.
      if (x0 < rect.right && x1 > rect.left) return true;
    }
  }
  return false;
}

bool RgnEqual(const PixelRegion& a, const PixelRegion& b) {
  // Comparing the stored form is enough because equal sets are stored alike. `first` needs no
  // check: bands take their spans from `xs` in order, so equal counts imply equal starts.
  if (a.bands.size() != b.bands.size() || a.xs != b.xs) return false;
  for (size_t i = 0; i < a.bands.size(); ++i) {
    if (a.bands[i].top != b.bands[i].top || a.bands[i].bottom != b.bands[i].bottom ||
        a.bands[i].count != b.bands[i].count)
      return false;
  }
  return true;
}

void RgnBuilder::AddSpan(int y, int x0, int x1) {
  if (x0 >= x1) return;
  if (!spans_.empty()) {
    const Span& last = spans_.back();
    // One step backwards clears the flag until Finish, which sorts only then. Spans with the same
    // y and x0 count as in order.
    if (y < last.y || (y == last.y && x0 < last.x0)) sorted_ = false;
  }
  spans_.push_back({y, x0, x1});
}

void RgnBuilder::Finish(PixelRegion* out) {
  if (!sorted_) {
    std::sort(spans_.begin(), spans_.end(), [](const Span& p, const Span& q) {
      return p.y != q.y ? p.y < q.y : p.x0 < q.x0;
    });
  }
  RgnSetEmpty(out);
  std::vector<int> row;
  size_t i = 0;
  while (i < spans_.size()) {
    const int y = spans_[i].y;
    row.clear();
    for (; i < spans_.size() && spans_[i].y == y; ++i) {
      // Overlapping and touching spans are merged: [0, 5) and [5, 8) give [0, 8). The maximum
      // keeps a long span from being cut by a shorter one inside it, as with [0, 10) and [2, 4).
      if (!row.empty() && spans_[i].x0 <= row.back()) {
        row.back() = std::max(row.back(), spans_[i].x1);
      } else {
        row.push_back(spans_[i].x0);
        row.push_back(spans_[i].x1);
      }
    }
    // Each row goes in as a band one row high; AppendBand stacks equal rows into taller ones.
    AppendBand(out, y, y + 1, row.data(), static_cast<uint32_t>(row.size() / 2));
  }
  ComputeBox(out);
  // The builder is left empty and marked sorted, ready to collect another set.
  spans_.clear();
  sorted_ = true;
}
