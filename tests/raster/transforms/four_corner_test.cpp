// Four-corner image mapping: the classification of quads and where each section lands, zero-area
// quads, the smoothed and nearest kernels at whole pixels and at the source's edges, paletted
// and 1-bit images, transparency and masks, quads far beyond 32-bit products, progress,
// cancelling, memory running out, thread counts and a small tile cache.
#include "raster/transforms/four_corner.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "raster/cache/image_fill.h"
#include "raster/kernels/engine.h"
#include "raster/painting/paint_rect.h"
#include "raster/runs/mask_runs.h"
#include "raster/transfer.h"
#include "raster/transforms/warp_driver.h"
#include "raster/transforms/warp_kernels.h"
#include "raster/transforms/warp_quad.h"
#include "raster/transforms/warp_rows.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/transforms/xform_cache_test.h"
#include "tests/raster/masks/mask_test_util.h"
#include "tests/raster/transforms/xform_test_util.h"

namespace {

using namespace xform_test;
using mask_test::ThreadCount;

using Quad = std::array<POINT, 4>;
using XformQuad = XformTest;

constexpr Kind kGray = {IMG_GRAY8, 8};
constexpr Kind kRgb = {IMG_RGB24, 24};

// The progress reports of a mapping.
struct Reports {
  std::vector<uint32_t> done;
  std::vector<uint32_t> total;
  int answer = 1;
  int stopAt = -1;  // the report that answers 0
  static int Record(uint32_t d, uint32_t t, void* data) {
    Reports* r = static_cast<Reports*>(data);
    r->done.push_back(d);
    r->total.push_back(t);
    return int(r->done.size()) - 1 == r->stopAt ? 0 : r->answer;
  }
  void On(DrawContext* ctx) {
    ctx->progress = Record;
    ctx->progressData = this;
  }
  bool Sections() const { return !total.empty() && total.back() == 200; }
};

ImageHeader* Map(DrawContext* ctx, ImageHeader* dst, ImageHeader* src, const Quad& q,
                 const RectL* rect = nullptr) {
  RectL whole;
  RectOfImage(&whole, src);
  return ImgPerspective(ctx, dst, src, rect ? rect : &whole, q.data());
}

// A 40 x 30 grey source split in two by a rule.
template <class Rule>
std::unique_ptr<GridImage> Split(Rule rule) {
  auto src = GridOf(kGray, 40, 30, 16, 16);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) *src->at(x, y) = rule(x, y) ? 10 : 200;
  return src;
}

TEST_F(XformQuad, ClassifiesQuadsAndPlacesSections) {
  struct Check {
    POINT at;
    int value;  // 99: left as it was
  };
  struct Case {
    const char* name;
    Quad quad;
    int rule;  // 0 left half, 1 above the diagonal DB, 2 above the diagonal AC
    bool sections;
    std::vector<Check> checks;
  };
  const Case cases[] = {
      // Q0Q1 crosses Q2Q3: A, D and the left of UV land in Q0 X Q3.
      {"bow tie", {{{0, 29}, {39, 0}, {39, 29}, {0, 0}}}, 0, true,
       {{{3, 14}, 10}, {{36, 14}, 200}, {{19, 27}, 99}, {{19, 2}, 99}}},
      // Q3Q0 crosses Q1Q2: the top of the source lands in Q0 X Q1.
      {"bow tie across the sides", {{{0, 29}, {39, 29}, {0, 0}, {39, 0}}}, 3, true,
       {{{19, 26}, 10}, {{19, 3}, 200}, {{2, 14}, 99}}},
      // Segments that only touch at an end are no bow tie.
      {"touching ends", {{{0, 29}, {39, 15}, {39, 15}, {0, 0}}}, 0, false,
       {{{5, 15}, 10}, {{30, 15}, 200}, {{30, 27}, 99}}},
      // A reflex corner at Q1 or Q3 cuts along Q1Q3: B A D goes to Q1 Q0 Q3.
      {"reflex Q1", {{{0, 29}, {12, 12}, {39, 0}, {0, 0}}}, 1, true,
       {{{2, 16}, 10}, {{20, 3}, 200}, {{30, 20}, 99}}},
      {"reflex Q3", {{{0, 29}, {39, 29}, {39, 0}, {27, 17}}}, 1, true,
       {{{20, 26}, 10}, {{36, 5}, 200}, {{5, 5}, 99}}},
      // At Q0 or Q2 along Q0Q2: A B C goes to Q0 Q1 Q2.
      {"reflex Q0", {{{25, 12}, {39, 29}, {39, 0}, {0, 0}}}, 2, true,
       {{{37, 12}, 10}, {{20, 3}, 200}, {{5, 25}, 99}}},
      {"reflex Q2", {{{0, 29}, {39, 29}, {14, 17}, {0, 0}}}, 2, true,
       {{{30, 27}, 10}, {{2, 10}, 200}, {{35, 3}, 99}}},
  };
  const auto rules = [](int rule, int32_t x, int32_t y) {
    switch (rule) {
      case 0: return x < 20;
      case 1: return y * 39 > x * 29;         // above D (0, 0) to B (39, 29)
      case 2: return (29 - y) * 39 < x * 29;  // above A (0, 29) to C (39, 0)
      default: return y >= 15;
    }
  };
  for (const Case& c : cases) {
    auto src = Split([&](int32_t x, int32_t y) { return rules(c.rule, x, y); });
    auto dst = GridOf(kGray, 40, 30, 16, 16);
    FillConstant(dst->image(), 99);
    Reports reports;
    reports.On(ctx_.get());
    EXPECT_EQ(Map(ctx_.get(), dst->image(), src->image(), c.quad), dst->image()) << c.name;
    EXPECT_EQ(reports.Sections(), c.sections) << c.name;
    if (c.sections) {
      EXPECT_EQ(reports.done.back(), 200u) << c.name;  // two sections of area
    }
    for (const Check& k : c.checks) {
      EXPECT_EQ(*dst->at(k.at.x, k.at.y), k.value) << c.name << " " << k.at.x << "," << k.at.y;
    }
  }
}

// An axis-aligned quad of the source's size is convex and reproduces it; a quad of no area draws
// nothing and answers the destination.
TEST_F(XformQuad, CongruentAndFlatQuads) {
  std::mt19937 rng(1);
  for (const Kind kind : {kGray, kRgb, Kind{IMG_BITS1, 1}}) {
    auto src = GridOf(kind, 40, 30, 16, 16);
    FillRandom(src->image(), &rng);
    auto dst = GridOf(kind, 40, 30, 8, 8);
    Reports reports;
    reports.On(ctx_.get());
    const Quad same = {{{0, 29}, {39, 29}, {39, 0}, {0, 0}}};
    ASSERT_EQ(Map(ctx_.get(), dst->image(), src->image(), same), dst->image());
    EXPECT_FALSE(reports.Sections());
    EXPECT_EQ(Snapshot(dst->image()), Snapshot(src->image())) << kind.type;
  }
  auto src = GridOf(kGray, 40, 30, 16, 16);
  FillConstant(src->image(), 5);
  for (const Quad& flat : {Quad{{{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
                           Quad{{{7, 7}, {7, 7}, {7, 7}, {7, 7}}},
                           Quad{{{0, 0}, {10, 10}, {20, 20}, {30, 30}}}}) {
    auto dst = GridOf(kGray, 40, 40, 16, 16);
    FillConstant(dst->image(), 99);
    Reports reports;
    reports.On(ctx_.get());
    EXPECT_EQ(Map(ctx_.get(), dst->image(), src->image(), flat), dst->image());
    EXPECT_EQ(Snapshot(dst->image()), Bytes(1600, 99));
    for (uint32_t d : reports.done) EXPECT_EQ(d, 0u);
  }
}

// Draws one section straight through the row walk: the source corners and the destination
// corners in both orders, in quarter pixels.
struct SectionRun {
  WarpParams params = {};
  WarpJob job = {};
  POINT s[4], d[4];
  SectionRun(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const Quad& source,
           const Quad& dest, int smooth) {
    params = {src, dst, ctx, 200, 100, 0, smooth, 0, nullptr, nullptr,
              ImgWarpRowKernelFor(src, smooth)};
    job.params = &params;
    ImgBilinearWeights(job.weights);
    std::copy(source.begin(), source.end(), s);
    std::copy(dest.begin(), dest.end(), d);
    ImgWarpSetup(&job.source, &s[0], &s[1], &s[2], &s[3]);
    ImgWarpSetup(&job.firstOrder, &d[0], &d[1], &d[2], &d[3]);
    ImgWarpSetup(&job.secondOrder, &d[0], &d[3], &d[2], &d[1]);
  }
  int Run() { return ImgWarpRows(&job); }
};

Quad Scaled(const Quad& q, int k, int dx = 0, int dy = 0) {
  Quad out;
  for (int i = 0; i < 4; ++i) out[i] = {q[i].x * k + dx, q[i].y * k + dy};
  return out;
}

// With positions on whole pixels the smoothed kernels give the source; half a pixel on, each
// pixel is the mean of its 2 x 2 block, the last column and row standing in past the edges.
TEST_F(XformQuad, SmoothedKernelsAtWholePixelsAndEdges) {
  std::mt19937 rng(2);
  for (const Kind kind : {kGray, kRgb, Kind{IMG_CMYK32, 32}}) {
    auto src = GridOf(kind, 12, 9, 5, 4);
    FillRandom(src->image(), &rng);
    const Quad rect = {{{0, 32}, {44, 32}, {44, 0}, {0, 0}}};  // pixels 0 .. 11 by 0 .. 8
    auto dst = GridOf(kind, 12, 9, 7, 3);
    SectionRun whole(ctx_.get(), src->image(), dst->image(), rect, rect, 1);
    ASSERT_EQ(whole.Run(), 1);
    EXPECT_EQ(Snapshot(dst->image()), Snapshot(src->image())) << kind.type;

    auto shifted = GridOf(kind, 12, 9, 7, 3);
    SectionRun half(ctx_.get(), src->image(), shifted->image(), Scaled(rect, 1, 2, 2), rect, 1);
    ASSERT_EQ(half.Run(), 1);
    const int n = PixelBytes(src->image());
    const auto at = [&](int32_t x, int32_t y, int c) { return int(src->at(x, y)[c]); };
    for (int c = 0; c < n; ++c) {
      EXPECT_EQ(shifted->at(11, 8)[c], at(11, 8, c));  // the corner: all four are itself
      EXPECT_EQ(shifted->at(11, 3)[c], (8 * at(11, 3, c) + 8 * at(11, 4, c)) >> 4);
      EXPECT_EQ(shifted->at(4, 8)[c], (8 * at(4, 8, c) + 8 * at(5, 8, c)) >> 4);
      EXPECT_EQ(shifted->at(4, 3)[c],
                (4 * (at(4, 3, c) + at(5, 3, c) + at(4, 4, c) + at(5, 4, c))) >> 4);
    }
  }
}

// A section of zero area draws nothing, succeeds and leaves progressDone; a span reaches one pixel
// past the section's right boundary, clipped to the destination.
TEST_F(XformQuad, RowWalkSpans) {
  auto src = GridOf(kGray, 20, 20, 8, 8);
  FillConstant(src->image(), 7);
  auto dst = GridOf(kGray, 20, 10, 8, 8);
  const Quad flat = {{{0, 20}, {40, 20}, {80, 20}, {60, 20}}};
  SectionRun none(ctx_.get(), src->image(), dst->image(), flat, flat, 0);
  none.params.progressDone = 30;
  EXPECT_EQ(none.Run(), 1);
  EXPECT_EQ(none.params.progressDone, 30);
  EXPECT_EQ(Snapshot(dst->image()), Bytes(200, 0));

  // The right boundary at pixel 9 of every row: pixel 10 is written too, 11 is not.
  const Quad box = {{{0, 36}, {36, 36}, {36, 0}, {0, 0}}};
  SectionRun inner(ctx_.get(), src->image(), dst->image(), box, box, 0);
  ASSERT_EQ(inner.Run(), 1);
  EXPECT_EQ(inner.params.progressDone, 100);
  for (int32_t y = 0; y <= 9; ++y) {
    EXPECT_EQ(*dst->at(10, y), 7) << y;
    EXPECT_EQ(*dst->at(11, y), 0) << y;
  }
  // A section running off the right: clipped, nothing beyond the destination.
  const Quad wide = {{{40, 36}, {120, 36}, {120, 0}, {40, 0}}};
  SectionRun right(ctx_.get(), src->image(), dst->image(), Scaled(wide, 1, -40), wide, 0);
  ASSERT_EQ(right.Run(), 1);
  EXPECT_EQ(*dst->at(19, 5), 7);
}

// Paletted sources keep their indices, even at resampling mode 2; 4-bit ones are refused.
TEST_F(XformQuad, PalettedSources) {
  std::mt19937 rng(3);
  PalettePtr palette(RandomPalette(256, &rng, false));
  auto src = GridOf({IMG_PALETTED, 8}, 20, 20, 8, 8, palette.get());
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) *src->at(x, y) = ((x / 2 + y / 2) & 1) ? 250 : 3;
  ctx_->resampleMode = CTX_RESAMPLE_SMOOTH;
  for (const Quad& q : {Quad{{{0, 39}, {39, 39}, {39, 0}, {0, 0}}},      // convex, scaled up
                        Quad{{{0, 39}, {39, 0}, {39, 39}, {0, 0}}}}) {  // a bow tie
    auto dst = GridOf({IMG_PALETTED, 8}, 40, 40, 16, 16, palette.get());
    FillConstant(dst->image(), 7);
    ASSERT_EQ(Map(ctx_.get(), dst->image(), src->image(), q), dst->image());
    int mapped = 0;
    for (uint8_t b : Snapshot(dst->image())) {
      EXPECT_TRUE(b == 3 || b == 250 || b == 7) << int(b);
      mapped += b != 7;
    }
    EXPECT_GT(mapped, 600);
  }
  PalettePtr sixteen(RandomPalette(16, &rng, false));
  auto four = GridOf({IMG_PALETTED, 4}, 20, 20, 8, 8, sixteen.get());
  const Quad q = {{{0, 39}, {39, 39}, {39, 0}, {0, 0}}};
  EXPECT_EQ(Map(ctx_.get(), nullptr, four->image(), q), nullptr);
  EXPECT_EQ(Map(ctx_.get(), nullptr, four->image(), {{{0, 39}, {39, 0}, {39, 39}, {0, 0}}}),
            nullptr);
}

// The bits of a source record, expanded, as 0 and 1 row by row.
Bytes RecordBits(const MaskRec* record) {
  ImagePtr bits(ImgFromMaskRec1(record));
  EXPECT_TRUE(bits);
  return bits ? Snapshot(bits.get()) : Bytes();
}

// A 1-bit destination of 768 columns in tiles of 100 gets its pixels and its transparency in
// every tile column, through the convex path and through sections; with a transparency record
// the destination's record is exactly the mapped bits and the back colour is not painted.
TEST_F(XformQuad, BitsAndTransparencyAcrossTileColumns) {
  std::mt19937 rng(4);
  const int32_t w = 768, h = 12;
  auto src = GridOf({IMG_BITS1, 1}, w, h, 100, 5);
  FillRandom(src->image(), &rng);
  auto holes = GridOf({IMG_BITS1, 1}, w, h, 100, 5);
  FillRandom(holes->image(), &rng);
  MaskRec* record = MaskRecFromBitImage(holes->image());
  ASSERT_TRUE(record);
  ImgSetTransparency(src->image(), record);  // owned by the source from here
  const Quad same = {{{0, h - 1}, {w - 1, h - 1}, {w - 1, 0}, {0, 0}}};
  auto dst = GridOf({IMG_BITS1, 1}, w, h, 100, 5);
  ASSERT_EQ(Map(ctx_.get(), dst->image(), src->image(), same), dst->image());
  ASSERT_TRUE(ImgGetTransparency(dst->image()));
  // A point on a cell's line belongs to that cell too: each point takes the last covered cell
  // of those meeting there, (x, y), (x - 1, y), (x, y - 1), (x - 1, y - 1), and is marked.
  const Bytes mapped = RecordBits(ImgGetTransparency(dst->image()));
  const Bytes a = Snapshot(src->image()), b = Snapshot(dst->image()), on = Snapshot(holes->image());
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      int expected = -1;
      for (const POINT c : {POINT{x, y}, POINT{x - 1, y}, POINT{x, y - 1}, POINT{x - 1, y - 1}}) {
        const size_t at = size_t(c.y) * w + c.x;
        if (c.x >= 0 && c.y >= 0 && on[at]) {
          expected = a[at];
          break;
        }
      }
      const size_t i = size_t(y) * w + x;
      EXPECT_EQ(mapped[i], expected >= 0 ? 1 : 0) << x << "," << y;
      EXPECT_EQ(b[i], expected >= 0 ? expected : 0) << x << "," << y;
    }
  }

  // Through the row walk, a section of the same rect in quarter pixels, the bits are the source's.
  auto section = GridOf({IMG_BITS1, 1}, w, h, 100, 5);
  auto sectionBits = GridOf({IMG_BITS1, 1}, w, h, 100, 5);
  ImagePtr sourceBits(ImgFromMaskRec1(record));
  const Quad rect4 = {{{0, 4 * h - 4}, {4 * w - 4, 4 * h - 4}, {4 * w - 4, 0}, {0, 0}}};
  // Half a pixel on, so that truncation keeps every point in its own source pixel.
  SectionRun run(ctx_.get(), src->image(), section->image(), Scaled(rect4, 1, 2, 2), rect4, 0);
  run.params.sourceBits = sourceBits.get();
  run.params.destinationBits = sectionBits->image();
  ASSERT_EQ(run.Run(), 1);
  EXPECT_EQ(Snapshot(section->image()), a);
  EXPECT_EQ(Snapshot(sectionBits->image()), Snapshot(holes->image()));

  // A made destination with a transparency record is not painted with the back colour: the
  // convex path leaves what no covered cell reaches, sections write every pixel and take the bits.
  auto rgb = GridOf(kRgb, 30, 20, 16, 16);
  FillConstant(rgb->image(), 90);
  auto rgbHoles = GridOf({IMG_BITS1, 1}, 30, 20, 16, 16);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x) SetBit(rgbHoles->image(), x, y, x < 15);
  ImgSetTransparency(rgb->image(), MaskRecFromBitImage(rgbHoles->image()));
  for (const bool convex : {true, false}) {
    const Quad q = convex ? Quad{{{0, 19}, {29, 19}, {29, 0}, {0, 0}}}
                          : Quad{{{0, 19}, {29, 0}, {29, 19}, {0, 0}}};
    ImagePtr made(Map(ctx_.get(), nullptr, rgb->image(), q));
    ASSERT_TRUE(made);
    ASSERT_TRUE(ImgGetTransparency(made.get()));
    const Bytes bits = RecordBits(ImgGetTransparency(made.get()));
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 30; ++x) {
        const bool set = bits[size_t(y) * 30 + x] != 0;
        const uint8_t* p = Px(made.get(), x, y);
        EXPECT_TRUE(p[0] == 90 || p[0] == 0) << x << "," << y;
        EXPECT_NE(p[2], 200) << x << "," << y;
        if (convex) {
          EXPECT_EQ(p[0], set ? 90 : 0) << x << "," << y;
        }
      }
    }
    EXPECT_EQ(bits[size_t(10) * 30 + 2], 1);   // the left of the source is covered
    EXPECT_EQ(bits[size_t(10) * 30 + 27], 0);  // and its right is not
  }
}

// With masks on both images, smoothed source pixels of mask 0 add no colour but pull the
// destination's mask down.
TEST_F(XformQuad, MaskedSourcePixelsAddNoColour) {
  auto src = GridOf(kRgb, 40, 10, 16, 16);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      uint8_t* p = src->at(x, y);
      p[0] = x < 20 ? 30 : 250, p[1] = 60, p[2] = x < 20 ? 90 : 5;
    }
  auto mask = GridOf({IMG_MASK8, 8}, 40, 10, 16, 16);
  for (int32_t y = 0; y < 10; ++y)
    for (int32_t x = 0; x < 40; ++x) *mask->at(x, y) = x < 20 ? 255 : 0;
  ImgSetMask(nullptr, nullptr, src->image(), mask->image(), nullptr);
  ctx_->resampleMode = CTX_RESAMPLE_SMOOTH;
  const Quad same = {{{0, 9}, {39, 9}, {39, 0}, {0, 0}}};
  ImagePtr made(Map(ctx_.get(), nullptr, src->image(), same));
  ImgSetMask(nullptr, nullptr, src->image(), nullptr, nullptr);  // the fixture frees it
  ASSERT_TRUE(made);
  ImageHeader* out = ImgGetMask(made.get());
  ASSERT_TRUE(out);
  for (const int32_t x : {5, 19, 20}) {
    const uint8_t* p = Px(made.get(), x, 5);
    EXPECT_EQ(p[0], 30) << x;
    EXPECT_EQ(p[2], 90) << x;
  }
  EXPECT_EQ(*Px(out, 5, 5), 255);
  EXPECT_LT(*Px(out, 20, 5), 128);
  EXPECT_GT(*Px(out, 20, 5), 0);
  EXPECT_EQ(*Px(out, 30, 5), 0);
}


// A 300 x 200 source of distinct levels.
std::unique_ptr<GridImage> Levels300() {
  auto src = GridOf(kGray, 300, 200, 64, 64);
  for (int32_t y = 0; y < 200; ++y)
    for (int32_t x = 0; x < 300; ++x) *src->at(x, y) = uint8_t((x * 7 + y * 13) % 251);
  return src;
}

struct Vec {
  double x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
double Cross2(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// The parameters (u, v) of p in the bilinear patch with corners p0 (0, 1), p1 (1, 1), p2 (1, 0)
// and p3 (0, 0) of (u, v), by Newton's method.
bool Inverse(const Vec* q, Vec p, double* u, double* v) {
  double a = 0.5, b = 0.5;
  for (int it = 0; it < 60; ++it) {
    const auto at = [&](double s, double t) {
      return Vec{(1 - t) * ((1 - s) * q[3].x + s * q[2].x) + t * ((1 - s) * q[0].x + s * q[1].x),
                 (1 - t) * ((1 - s) * q[3].y + s * q[2].y) + t * ((1 - s) * q[0].y + s * q[1].y)};
    };
    const Vec f = at(a, b) - p;
    const Vec du = {(1 - b) * (q[2].x - q[3].x) + b * (q[1].x - q[0].x),
                    (1 - b) * (q[2].y - q[3].y) + b * (q[1].y - q[0].y)};
    const Vec dv = {(1 - a) * (q[0].x - q[3].x) + a * (q[1].x - q[2].x),
                    (1 - a) * (q[0].y - q[3].y) + a * (q[1].y - q[2].y)};
    const double det = Cross2(du, dv);
    if (det == 0) return false;
    a -= Cross2(f, dv) / det;
    b -= Cross2(du, f) / det;
  }
  *u = a;
  *v = b;
  return true;
}

// A level is checked where the point lies clearly inside one source pixel.
bool Clear(double v) { return std::fabs(v - std::round(v)) > 0.05; }

// Quads of 30000 pixels and more, whose quarter-pixel products pass 32 bits, are classified and
// drawn as the double-precision mapping of the same quad scaled down says: a convex one by its
// cells, a bow tie by its two triangles.
TEST_F(XformQuad, QuadsOfAnySizeFollowExactGeometry) {
  auto src = Levels300();
  auto dst = GridOf(kGray, 30000, 6, 256, 8);
  // Convex: each destination pixel takes the cell of the bilinear grid over the widened quad.
  FillConstant(dst->image(), 255);
  const Quad convex = {{{1000, 15100}, {29000, 15100}, {29999, -14900}, {0, -14900}}};
  ASSERT_EQ(Map(ctx_.get(), dst->image(), src->image(), convex), dst->image());
  const double k = 100;  // the reference works on the quad scaled down by k
  const Vec widened[4] = {{1000 / k, 15101 / k}, {29001 / k, 15101 / k}, {30000 / k, -14900 / k},
                          {0, -14900 / k}};
  int checked = 0;
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 30000; x += 7) {
      double u, v;
      ASSERT_TRUE(Inverse(widened, {x / k, y / k}, &u, &v));
      if (u <= 0 || u >= 1 || !Clear(u * 300) || !Clear(v * 200)) continue;
      const int32_t sx = int32_t(std::floor(u * 300)), sy = int32_t(std::floor(v * 200));
      ASSERT_EQ(*dst->at(x, y), *src->at(sx, sy)) << x << "," << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 15000);

  // A bow tie: the left triangle Q0 X Q3 from A U V D, the right one Q1 X Q2 from B U V C, both
  // away from their tip X.
  FillConstant(dst->image(), 255);
  const Quad bow = {{{0, 15005}, {29999, -15000}, {29999, 15005}, {0, -15000}}};
  ASSERT_EQ(Map(ctx_.get(), dst->image(), src->image(), bow), dst->image());
  const Vec q[4] = {{0, 15005 / k}, {29999 / k, -15000 / k}, {29999 / k, 15005 / k},
                    {0, -15000 / k}};
  const double t = Cross2(q[3] - q[0], q[2] - q[3]) / Cross2(q[1] - q[0], q[2] - q[3]);
  const Vec X = {q[0].x + t * (q[1].x - q[0].x), q[0].y + t * (q[1].y - q[0].y)};
  checked = 0;
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 30000; x += 7) {
      if (std::fabs(x / k - X.x) < 10) continue;
      const bool left = x / k < X.x;
      // p - tip corner = u (X - corner) + w (other corner - corner), v = w / (1 - u).
      const Vec c0 = left ? q[0] : q[1], c3 = left ? q[3] : q[2];
      // Samples of the right triangle start where its left edge crosses the row.
      const Vec p = {(x + (left ? 0 : 0.375)) / k, y / k};
      const Vec a = X - c0, b = c3 - c0, d = p - c0;
      const double det = Cross2(a, b);
      const double u = Cross2(d, b) / det, w = Cross2(a, d) / det;
      if (u <= 0.01 || w <= 0.01 || u + w >= 0.99) continue;
      const double v = w / (1 - u);
      // U and V lie at t of the top and bottom edges: along A U and D V (left), B U and C V.
      const double sx = left ? u * t * 299 : 299 - u * (1 - t) * 299, sy = (1 - v) * 199;
      if (!Clear(sx) || !Clear(sy)) continue;
      ASSERT_EQ(*dst->at(x, y), *src->at(int32_t(sx), int32_t(sy))) << x << "," << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 15000);
}


// No memory for the smoothed weight table fails the draw, drawing nothing.
TEST_F(XformQuad, SmoothedDrawFailsWithoutItsTable) {
  auto src = Levels300();
  auto dst = GridOf(kGray, 60, 40, 16, 16);
  FillConstant(dst->image(), 99);
  const POINT q[4] = {{5, 35}, {50, 38}, {55, 2}, {0, 0}};
  const RectL rect = {0, 199, 299, 0};
  {
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 256, 64, 16, 4});
    EXPECT_EQ(ImgWarpDriver(ctx_.get(), q, dst->image(), nullptr, &rect, src->image(), 1), 0);
  }
  EXPECT_EQ(Snapshot(dst->image()), Bytes(2400, 99));
  EXPECT_EQ(ImgWarpDriver(ctx_.get(), q, dst->image(), nullptr, &rect, src->image(), 1), 1);
  EXPECT_NE(Snapshot(dst->image()), Bytes(2400, 99));
}

// A two-section quad reports up to 200 in two shares of 100; a 0 answer in a section stops the
// mapping, frees the destination it made and answers null. The convex path stops the same way.
TEST_F(XformQuad, ProgressAndCancel) {
  auto src = Levels300();
  const Quad bow = {{{0, 99}, {149, 0}, {149, 99}, {0, 0}}};
  for (const int32_t threads : {1, 4}) {
    ThreadCount count(threads);
    Reports reports;
    reports.On(ctx_.get());
    ImagePtr made(Map(ctx_.get(), nullptr, src->image(), bow));
    ASSERT_TRUE(made);
    ASSERT_FALSE(reports.done.empty());
    size_t firstShare = 0;
    while (firstShare < reports.done.size() && reports.done[firstShare] <= 100) ++firstShare;
    // On one thread every band reports; on workers the calling thread polls as it finishes
    // bands, and the workers may take them all before it takes one: a section may report once.
    if (threads == 1) {
      EXPECT_GT(firstShare, 1u);
    }
    EXPECT_LT(firstShare, reports.done.size());
    EXPECT_EQ(reports.done[firstShare - 1], 100u);
    EXPECT_EQ(reports.done.back(), 200u);
    for (size_t i = 1; i < reports.done.size(); ++i) {
      EXPECT_GE(reports.done[i], reports.done[i - 1]);
    }
    for (uint32_t t : reports.total) EXPECT_EQ(t, 200u);

    Reports stop;
    stop.On(ctx_.get());
    stop.stopAt = threads == 1 ? 3 : 0;
    EXPECT_EQ(Map(ctx_.get(), nullptr, src->image(), bow), nullptr);
    EXPECT_LT(stop.done.size(), reports.done.size());
    // A given destination keeps what was drawn before the stop.
    auto dst = GridOf(kGray, 150, 100, 16, 16);
    FillConstant(dst->image(), 255);
    Reports again;
    again.On(ctx_.get());
    again.stopAt = 0;
    const Quad convex = {{{0, 99}, {149, 99}, {149, 0}, {0, 0}}};
    EXPECT_EQ(Map(ctx_.get(), dst->image(), src->image(), convex), nullptr);
  }
}


// A transparency record that covers the whole source, or masks of 255 on both images, draw the
// same pixels as none, nearest and smoothed, through quads that turn and narrow (smoothed: the
// cells past the rect's left and bottom edges read mask 0 there, and weigh the rest afresh).
TEST_F(XformQuad, CoveringRecordsAndOpenMasksChangeNoPixel) {
  std::mt19937 rng(12);
  auto src = GridOf(kRgb, 90, 70, 32, 32);
  FillRandom(src->image(), &rng);
  const Quad q = {{{10, 150}, {170, 130}, {150, 5}, {0, 20}}};
  for (const int mode : {CTX_RESAMPLE_POINT, CTX_RESAMPLE_SMOOTH}) {
    ctx_->resampleMode = mode;
    auto plain = GridOf(kRgb, 180, 160, 32, 32);
    ASSERT_EQ(Map(ctx_.get(), plain->image(), src->image(), q), plain->image());
    // Covered everywhere.
    auto all = GridOf({IMG_BITS1, 1}, 90, 70, 32, 32);
    FillConstant(all->image(), 1);
    ImgSetTransparency(src->image(), MaskRecFromBitImage(all->image()));
    auto covered = GridOf(kRgb, 180, 160, 32, 32);
    ASSERT_EQ(Map(ctx_.get(), covered->image(), src->image(), q), covered->image());
    MaskRecFree(ImgSetTransparency(src->image(), nullptr));
    EXPECT_TRUE(Snapshot(covered->image()) == Snapshot(plain->image())) << mode;
    // Open masks on both images.
    auto srcMask = GridOf({IMG_MASK8, 8}, 90, 70, 32, 32);
    FillConstant(srcMask->image(), 255);
    auto dstMask = GridOf({IMG_MASK8, 8}, 180, 160, 32, 32);
    auto masked = GridOf(kRgb, 180, 160, 32, 32);
    ImgSetMask(nullptr, nullptr, src->image(), srcMask->image(), nullptr);
    ImgSetMask(nullptr, nullptr, masked->image(), dstMask->image(), nullptr);
    EXPECT_EQ(Map(ctx_.get(), masked->image(), src->image(), q), masked->image());
    ImgSetMask(nullptr, nullptr, src->image(), nullptr, nullptr);
    ImgSetMask(nullptr, nullptr, masked->image(), nullptr, nullptr);
    const Bytes a = Snapshot(masked->image()), b = Snapshot(plain->image());
    const Bytes m = Snapshot(dstMask->image());
    int open = 0;
    for (size_t k = 0; k < m.size(); ++k) {
      if (mode == CTX_RESAMPLE_SMOOTH && m[k] != 255) continue;
      for (int c = 0; c < 3; ++c) ASSERT_EQ(a[3 * k + c], b[3 * k + c]) << mode << " " << k;
      open += m[k] == 255;
    }
    EXPECT_GT(open, 15000) << mode;
  }
}

// Nearest and smoothed, convex and in sections, every pixel type in tiles of 64 and 256: the same
// bytes at 1, 3 and 8 threads.
TEST_F(XformQuad, ThreadCountsGiveTheSameBytes) {
  std::mt19937 rng(9);
  PalettePtr palette(RandomPalette(256, &rng, false));
  const Kind kinds[] = {kRgb, {IMG_CMYK32, 32}, kGray, {IMG_MASK8, 8}, {IMG_BITS1, 1},
                        {IMG_PALETTED, 8}};
  const Quad quads[] = {{{{40, 560}, {610, 590}, {640, 20}, {0, 60}}},     // convex
                        {{{0, 590}, {640, 10}, {600, 560}, {20, 0}}}};     // a bow tie
  for (const Kind& kind : kinds) {
    for (const int32_t tile : {64, 256}) {
      auto src = GridOf(kind, 300, 200, tile, tile, palette.get());
      FillRandom(src->image(), &rng);
      for (const int mode : {CTX_RESAMPLE_POINT, CTX_RESAMPLE_SMOOTH}) {
        ctx_->resampleMode = mode;
        for (const Quad& q : quads) {
          Bytes first;
          for (const int32_t threads : {1, 3, 8}) {
            ThreadCount count(threads);
            auto dst = GridOf(kind, 660, 600, tile, tile, palette.get());
            ASSERT_EQ(Map(ctx_.get(), dst->image(), src->image(), q), dst->image());
            const Bytes bytes = Snapshot(dst->image());
            if (first.empty()) {
              first = bytes;
            } else {
              EXPECT_TRUE(bytes == first) << kind.type << " tile " << tile << " mode " << mode
                                          << ", " << threads << " threads";
            }
          }
        }
      }
    }
  }
}

// A 6000 x 4000 RGB mapping, convex and in sections, smoothed and nearest, under a cache budget of
// a quarter of the image gives the bytes of the same mapping with every tile in memory and
// leaves no tile locked.
TEST_F(XformUnderSmallCache, MappingEqualsTheMappingInMemory) {
  const int32_t w = 6000, h = 4000;
  const int64_t bytes = int64_t{w} * h * 3;
  ThreadCount threads(8);
  CtxPtr ctx(CtxCreate());
  const int32_t stride = int32_t(ImgRowBytesFor(w, 24));
  const Bytes pixels = BlockColours(w, h, stride);
  const Quad quads[] = {{{{600, h - 1}, {w - 601, h - 1}, {w - 1, 0}, {0, 0}}},
                        {{{0, h - 1}, {w - 1, 0}, {w - 1, h - 1}, {0, 0}}}};
  const auto maps = [&](int64_t budget) {
    std::vector<Bytes> out;
    EXPECT_TRUE(Start(budget));
    ImagePtr src(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    EXPECT_TRUE(src && ImgIsTiled(src.get()));
    EXPECT_EQ(ImgWriteRect(src.get(), 0, 0, w, h, stride, pixels.data(), COMP_PLAIN), 1);
    for (const Quad& q : quads) {
      for (const int mode : {CTX_RESAMPLE_SMOOTH, CTX_RESAMPLE_POINT}) {
        ctx->resampleMode = mode;
        ImagePtr dst(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
        EXPECT_TRUE(dst && ImgIsTiled(dst.get()));
        if (!dst) break;
        EXPECT_EQ(Map(ctx.get(), dst.get(), src.get(), q), dst.get());
        ExpectNoTileLocked(src.get());
        ExpectNoTileLocked(dst.get());
        out.push_back(ReadRgb(dst.get()));
      }
    }
    src.reset();
    TileCacheStop();
    return out;
  };
  const std::vector<Bytes> inMemory = maps(bytes * 8);
  const std::vector<Bytes> small = maps(bytes / 4);
  ASSERT_EQ(inMemory.size(), 4u);
  ASSERT_EQ(small.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(small[i] == inMemory[i]) << i;
  ASSERT_TRUE(Start(bytes));  // stopped by the fixture
}

// Into a destination painted one colour (its tiles solid) the mapping gives the bytes of the
// same mapping into that colour written pixel by pixel; the tiles the quad does not reach stay
// solid, and no tile is left locked.
TEST_F(XformUnderSmallCache, TilesTheQuadMissesStaySolid) {
  const int32_t w = 1500, h = 1000;
  ASSERT_TRUE(Start(int64_t{64} << 20));
  ThreadCount threads(8);
  CtxPtr ctx(CtxCreate());
  ctx->resampleMode = CTX_RESAMPLE_SMOOTH;
  const int32_t stride = int32_t(ImgRowBytesFor(w, 24));
  const Bytes pixels = BlockColours(w, h, stride);
  ImagePtr src(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_EQ(ImgWriteRect(src.get(), 0, 0, w, h, stride, pixels.data(), COMP_PLAIN), 1);
  const ColorRec paper = {CLR_RGB, CLR_KIND_PLAIN, nullptr, {40, 90, 200, 0}};
  const auto paint = [&] {
    ImagePtr image(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    EXPECT_EQ(ImgPaintBox(ctx.get(), image.get(), 0, 0, w, h, &paper), 1);
    return image;
  };
  ImagePtr painted = paint();
  // Read from another painted image: reading expands solid tiles.
  const Bytes plain = ReadRgb(paint().get());
  ImagePtr written(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_EQ(ImgWriteRect(written.get(), 0, 0, w, h, stride, plain.data(), COMP_PLAIN), 1);
  // In the lower left, below row 450 and left of column 700.
  const Quad q = {{{10, 400}, {600, 380}, {650, 20}, {0, 0}}};
  ASSERT_EQ(Map(ctx.get(), painted.get(), src.get(), q), painted.get());
  ASSERT_EQ(Map(ctx.get(), written.get(), src.get(), q), written.get());
  ExpectNoTileLocked(painted.get());
  ExpectNoTileLocked(src.get());
  // Painting leaves the tiles on the border of the image filled, those inside solid.
  int32_t missed = 0;
  for (int32_t r = 0; r < painted->tilesDown; ++r) {
    for (int32_t c = 0; c < painted->tilesAcross; ++c) {
      const TileRec* tile = &painted->tileRows[r][c];
      const bool border = r == 0 || c == 0 || r == painted->tilesDown - 1 ||
                          c == painted->tilesAcross - 1;
      if (border || (tile->rect.x0 <= 700 && tile->rect.bottom <= 450)) continue;
      ++missed;
      EXPECT_NE(TileSolidColor(tile), nullptr) << r << " " << c;
    }
  }
  EXPECT_GT(missed, 0);
  EXPECT_EQ(TileSolidColor(ImgTileAt(painted.get(), 300, 200)), nullptr);
  // Read last: reading expands solid tiles.
  EXPECT_TRUE(ReadRgb(painted.get()) == ReadRgb(written.get()));
}

}  // namespace
