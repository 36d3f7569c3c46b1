// Segment clipping: the visible part of a segment against an inclusive rect, checked on known
// cases and against an exact parametric reference over small and far coordinates.
#include "raster/painting/segment_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

struct ClipCase {
  POINT p0, p1;
  RectL rect;
  int visible;
  POINT out0, out1;
};

TEST(SegmentClip, KnownSegments) {
  const RectL r = {0, 10, 10, 0};
  const ClipCase cases[] = {
      {{2, 3}, {7, 8}, r, 1, {2, 3}, {7, 8}},         // inside: unchanged
      {{-5, 10}, {15, 10}, r, 1, {0, 10}, {10, 10}},  // along the top edge, beyond both ends
      {{-10, 5}, {-1, 5}, r, 0, {}, {}},              // ends left of the rect
      {{-10, 5}, {0, 5}, r, 1, {0, 5}, {0, 5}},       // touches the left edge at one point
      {{-5, -5}, {15, 15}, r, 1, {0, 0}, {10, 10}},   // across, corner to corner
      {{15, 15}, {-5, -5}, r, 1, {10, 10}, {0, 0}},   // the same reversed: input order kept
      {{5, 20}, {5, -20}, r, 1, {5, 10}, {5, 0}},     // from above
      {{3, -4}, {3, 4}, r, 1, {3, 0}, {3, 4}},        // from below, ending inside
      {{5, 5}, {20, 30}, r, 1, {5, 5}, {8, 10}},      // from inside out through the top
      {{20, -5}, {5, 5}, r, 1, {10, 1}, {5, 5}},      // from beside the right-bottom corner
      {{-5, 8}, {8, 21}, r, 0, {}, {}},               // passes above the left-top corner
      {{-10, 20}, {20, 15}, r, 0, {}, {}},            // stays above
      // Far points whose slope products pass 32 bits.
      {{-100000, -99995}, {100000, 100005}, r, 1, {0, 5}, {5, 10}},
  };
  for (const auto& c : cases) {
    POINT o0 = {-999, -999}, o1 = {-999, -999};
    const int visible = ImgClipSegmentToRect(&o0, &o1, &c.p0, &c.p1, &c.rect);
    const std::string where = "(" + std::to_string(c.p0.x) + "," + std::to_string(c.p0.y) +
                              ")-(" + std::to_string(c.p1.x) + "," + std::to_string(c.p1.y) + ")";
    ASSERT_EQ(visible, c.visible) << where;
    if (!visible) continue;
    EXPECT_EQ(o0.x, c.out0.x) << where;
    EXPECT_EQ(o0.y, c.out0.y) << where;
    EXPECT_EQ(o1.x, c.out1.x) << where;
    EXPECT_EQ(o1.y, c.out1.y) << where;
  }
}

TEST(SegmentClip, EmptyRectShowsNothing) {
  const RectL empty = {5, 0, 4, 0};
  const POINT a = {0, 0}, b = {10, 0};
  POINT o0, o1;
  EXPECT_EQ(ImgClipSegmentToRect(&o0, &o1, &a, &b, &empty), 0);
}

// The reference: the parameter interval [tEnter, tLeave] of the real segment inside the closed
// rect, as exact fractions.
using Wide = __int128;
struct Frac {
  Wide num, den;  // den > 0
};
bool Less(const Frac& a, const Frac& b) { return a.num * b.den < b.num * a.den; }

bool Reference(const POINT& p0, const POINT& p1, const RectL& r, Frac* enter, Frac* leave) {
  const int64_t dx = int64_t{p1.x} - p0.x, dy = int64_t{p1.y} - p0.y;
  const int64_t p[4] = {-dx, dx, -dy, dy};
  const int64_t q[4] = {int64_t{p0.x} - r.x0, int64_t{r.x1} - p0.x, int64_t{p0.y} - r.bottom,
                        int64_t{r.top} - p0.y};
  *enter = {0, 1};
  *leave = {1, 1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const Frac t = p[i] < 0 ? Frac{-Wide{q[i]}, -Wide{p[i]}} : Frac{q[i], p[i]};
    if (p[i] < 0) {
      if (Less(*enter, t)) *enter = t;
    } else if (Less(t, *leave)) {
      *leave = t;
    }
  }
  return !Less(*leave, *enter);
}

// |v - (a + d t)| < 1: the output lies within a pixel of the real point at t.
bool Near(int64_t v, int64_t a, int64_t d, const Frac& t) {
  const Wide off = Wide{v - a} * t.den - Wide{d} * t.num;
  return (off < 0 ? -off : off) < t.den;
}

void CheckAgainstReference(std::mt19937_64& rng, int64_t lo, int64_t hi, int rounds) {
  std::uniform_int_distribution<int64_t> coord(lo, hi);
  for (int i = 0; i < rounds; ++i) {
    int64_t xa = coord(rng), xb = coord(rng), ya = coord(rng), yb = coord(rng);
    if (xa > xb) std::swap(xa, xb);
    if (ya > yb) std::swap(ya, yb);
    const RectL r = {static_cast<int32_t>(xa), static_cast<int32_t>(yb),
                     static_cast<int32_t>(xb), static_cast<int32_t>(ya)};
    const POINT p0 = {static_cast<LONG>(coord(rng)), static_cast<LONG>(coord(rng))};
    const POINT p1 = {static_cast<LONG>(coord(rng)), static_cast<LONG>(coord(rng))};
    Frac enter, leave;
    const bool expected = Reference(p0, p1, r, &enter, &leave);
    POINT o0, o1;
    const int visible = ImgClipSegmentToRect(&o0, &o1, &p0, &p1, &r);
    ASSERT_EQ(visible, expected ? 1 : 0)
        << p0.x << "," << p0.y << " " << p1.x << "," << p1.y << " rect " << r.x0 << ","
        << r.top << "," << r.x1 << "," << r.bottom;
    if (!visible) continue;
    const POINT o[2] = {o0, o1};
    const Frac* t[2] = {&enter, &leave};
    for (int k = 0; k < 2; ++k) {
      EXPECT_TRUE(o[k].x >= r.x0 && o[k].x <= r.x1 && o[k].y >= r.bottom && o[k].y <= r.top);
      EXPECT_TRUE(Near(o[k].x, p0.x, int64_t{p1.x} - p0.x, *t[k]) &&
                  Near(o[k].y, p0.y, int64_t{p1.y} - p0.y, *t[k]))
          << "end " << k << " of " << p0.x << "," << p0.y << " " << p1.x << "," << p1.y;
    }
  }
}

TEST(SegmentClip, AgreesWithExactReference) {
  std::mt19937_64 rng(17);
  CheckAgainstReference(rng, -12, 12, 20000);                  // every tie near the corners
  CheckAgainstReference(rng, INT32_MIN, INT32_MAX, 20000);    // products beyond 64 bits
}

}  // namespace
