// The resampling kernels: sampling at and beyond the source's edges, the integer interior,
// masks, palettes, 1-bit spans across tiles, and every kernel against the per-pixel reference
// on random images, spans and tile grids.
#include <gtest/gtest.h>

#include "raster/kernels/engine.h"
#include "tests/raster/transforms/xform_test_util.h"

namespace {

using namespace xform_test;

constexpr int64_t U = XFORM_UNIT;

using XformKernel = XformTest;

constexpr Kind kGray = {IMG_GRAY8, 8};

// One gray row 0 of a 4 x 2 source: the destination pixel for one sample, or -1 when left.
int SampleGray(bool smooth, int64_t sx, int64_t sy, const uint8_t (&rows)[2][4]) {
  auto src = GridOf(kGray, 4, 2, 4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) *src->at(x, y) = rows[y][x];
  auto dst = GridOf(kGray, 1, 1, 1, 1);
  *dst->at(0, 0) = 77;
  ImgXformKernelFn k = ImgXformKernel(src->image(), XFORM_UNIT, smooth);
  RunSpan(k, dst->image(), src->image(), 0, 0, 0, sx, sy, 0, 0);
  return *dst->at(0, 0) == 77 ? -1 : *dst->at(0, 0);
}

TEST_F(XformKernel, SamplesNearTheEdges) {
  const uint8_t ramp[2][4] = {{0, 200, 100, 40}, {0, 200, 100, 40}};
  const uint8_t checks[2][4] = {{0, 255, 0, 0}, {0, 255, 0, 0}};
  const uint8_t cross[2][4] = {{0, 255, 9, 9}, {0, 255, 9, 9}};
  const uint8_t edge[2][4] = {{30, 200, 100, 40}, {60, 0, 0, 0}};
  struct Case {
    const char* what;
    bool smooth;
    int64_t sx, sy;
    const uint8_t (*rows)[2][4];
    int expected;
  };
  const Case cases[] = {
      {"-0.25 nearest copies pixel 0", false, -U / 4, 0, &ramp, 0},
      {"-0.25 smoothed weighs 0.75 and 0.25", true, -U / 4, 0, &ramp, 50},
      {"-1.5 smoothed writes from column 0", true, -3 * U / 2, 0, &edge, 30},
      {"-1.5 nearest leaves", false, -3 * U / 2, 0, &ramp, -1},
      {"x = width leaves (smoothed)", true, 4 * U, 0, &ramp, -1},
      {"x = width leaves (nearest)", false, 4 * U, 0, &ramp, -1},
      {"last column takes its own value", true, 3 * U + U / 2, 0, &ramp, 40},
      {"interior halves: each column, then across", true, U / 2, U / 2, &checks, 127},
      {"between pixel 1 and 2", true, U + U / 4, 0, &cross, 193},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SampleGray(c.smooth, c.sx, c.sy, *c.rows), c.expected) << c.what;
}

// A constant source comes back unchanged wherever a smoothed sample is written: interior,
// straddling blocks and edges alike.
TEST_F(XformKernel, ConstantColourIsReproducedEverywhere) {
  std::mt19937 rng(5);
  for (const Kind k : {Kind{IMG_RGB24, 24}, Kind{IMG_CMYK32, 32}, kGray}) {
    auto src = GridOf(k, 23, 17, 5, 4);
    FillConstant(src->image(), 201);
    auto dst = GridOf(k, 40, 1, 7, 1);
    ImgXformKernelFn kern = ImgXformKernel(src->image(), XFORM_UNIT, 1);
    std::uniform_int_distribution<int64_t> pos(-3 * U, 26 * U), step(-U, U);
    for (int i = 0; i < 50; ++i) {
      FillConstant(dst->image(), 0);
      RunSpan(kern, dst->image(), src->image(), 0, 0, 39, pos(rng), pos(rng) * 17 / 23, step(rng),
              step(rng));
      for (uint8_t b : Snapshot(dst->image())) ASSERT_TRUE(b == 0 || b == 201) << int(b);
    }
  }
}

TEST_F(XformKernel, MasksLimitSmoothingOnly) {
  auto src = GridOf(kGray, 8, 8, 4, 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) *src->at(x, y) = uint8_t(10 + x + 10 * y);
  auto mask = GridOf(kGray, 8, 8, 8, 8);
  const RectL part = {0, 3, 3, 0};  // the bottom-left quarter
  ImgSetMask(nullptr, nullptr, src->image(), mask->image(), &part);
  auto dst = GridOf(kGray, 8, 1, 8, 1);
  const auto run = [&](bool smooth, int64_t sx, int64_t sy) {
    FillConstant(dst->image(), 250);
    RunSpan(ImgXformKernel(src->image(), XFORM_UNIT, smooth), dst->image(), src->image(), 0, 0, 7,
            sx, sy, U, 0);
    return Snapshot(dst->image());
  };
  // An all-0 mask: (ix, iy) inside the rect takes the source pixel, across a tile edge as
  // inside a tile; a block with (ix, iy) outside the rect leaves the pixel, as does one with
  // both corners outside.
  const Bytes row1 = run(true, U / 2, U + U / 2);  // samples (0.5, 1.5) .. (7.5, 1.5)
  EXPECT_EQ(row1, (Bytes{20, 21, 22, 23, 250, 250, 250, 250}));
  const Bytes row3 = run(true, 0, 3 * U + U / 2);  // (ix, iy) = (0..7, 3): top tile row
  EXPECT_EQ(row3, (Bytes{40, 41, 42, 43, 250, 250, 250, 250}));
  const Bytes outside = run(true, -U - U / 2, U + U / 2);  // ix = -1: only (0, 2) in the rect
  EXPECT_EQ(outside[0], 250);
  const Bytes below = run(true, 0, -U / 2);  // iy = 0 with the fraction downwards
  EXPECT_EQ(below[0], 10);
  // Nearest sampling ignores the mask and its rect.
  EXPECT_EQ(run(false, 0, U), (Bytes{20, 21, 22, 23, 24, 25, 26, 27}));
  ImgSetMask(nullptr, nullptr, src->image(), nullptr, nullptr);
}

TEST_F(XformKernel, PalettesAndBits) {
  std::mt19937 rng(3);
  PalettePtr four(RandomPalette(16, &rng, true));
  ImagePtr four4(Header({IMG_PALETTED, 4}, 8, 8, four.get()));
  EXPECT_EQ(ImgXformKernel(four4.get(), XFORM_UNIT, 0), nullptr);
  EXPECT_EQ(ImgXformKernel(four4.get(), XFORM_UNIT, 1), nullptr);
  ImagePtr gray(Header(kGray, 8, 8, nullptr));
  EXPECT_EQ(ImgXformKernel(gray.get(), 0, 1), nullptr);
  EXPECT_EQ(ImgXformKernel(gray.get(), 1000, 0), nullptr);  // only the shift builds exist
  ImagePtr hsb(ImgWrapBuffer(IMG_HSB, 8, 8, 0, 0, nullptr));
  if (hsb) {
    EXPECT_EQ(ImgXformKernel(hsb.get(), XFORM_UNIT, 0), nullptr);
  }

  // 8-bit paletted smoothing needs the inverse map; without one the span is left.
  PalettePtr plain(RandomPalette(40, &rng, false));
  auto src = GridOf({IMG_PALETTED, 8}, 6, 6, 6, 6, plain.get());
  FillRandom(src->image(), &rng, 40);
  auto dst = GridOf({IMG_PALETTED, 8}, 6, 1, 6, 1, plain.get());
  FillConstant(dst->image(), 7);
  RunSpan(ImgXformKernel(src->image(), XFORM_UNIT, 1), dst->image(), src->image(), 0, 0, 5, U / 3,
          U / 3, U, 0);
  EXPECT_EQ(Snapshot(dst->image()), Bytes(6, 7));

  // A 1-bit span across destination tiles of 12 pixels: bit 12 is bit 0x80 of the next tile.
  auto bits = GridOf({IMG_BITS1, 1}, 30, 1, 30, 1);
  for (int x = 0; x < 30; ++x) SetBit(bits->image(), x, 0, x % 3 == 0);
  auto out = GridOf({IMG_BITS1, 1}, 30, 1, 12, 1);
  RunSpan(ImgXformKernel(bits->image(), XFORM_UNIT, 1), out->image(), bits->image(), 0, 0, 29, 0, 0,
          U, 0);
  EXPECT_EQ(*out->at(12, 0) & 0x80, 0x80);  // source bit 12 is set
  EXPECT_EQ(Snapshot(out->image()), Snapshot(bits->image()));
}

// Every kernel equals the reference on random sources, spans and tile grids, with and without
// masks (smoothed byte layouts), tile lefts that are not multiples of 8 included.
TEST_F(XformKernel, EveryKernelEqualsTheReference) {
  const Kind kinds[] = {{IMG_RGB24, 24},   {IMG_CMYK32, 32},  {IMG_GRAY8, 8},  {IMG_BITS1, 1},
                        {IMG_PALETTED, 1}, {IMG_PALETTED, 8}, {IMG_LAB24, 24}, {IMG_MASK8, 8}};
  std::mt19937 rng(11);
  const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (const Kind& k : kinds) {
    for (int round = 0; round < 40; ++round) {
      const bool smooth = round % 2;
      const int colours = k.type == IMG_PALETTED ? (k.bits == 1 ? 2 : in(2, 256)) : 256;
      PalettePtr palette(k.type == IMG_PALETTED ? RandomPalette(colours, &rng, true) : nullptr);
      // Every third round large tiles and slow steps, for long runs inside one tile.
      const bool large = round % 3 == 2;
      const int32_t w = large ? in(20, 60) : in(1, 30), h = large ? in(10, 40) : in(1, 20);
      auto src = large ? GridOf(k, w, h, in(16, 40), in(8, 20), palette.get())
                       : GridOf(k, w, h, in(2, 13), in(2, 9), palette.get());
      FillRandom(src->image(), &rng, colours);
      std::unique_ptr<GridImage> mask;
      if (round % 4 == 1 && !IsBits(k)) {
        mask = GridOf({IMG_MASK8, 8}, in(1, w + 3), in(1, h + 3), in(2, 9), in(2, 9));
        FillRandom(mask->image(), &rng, 2);
        const RectL at = {in(-2, w), in(0, h + 2), in(0, w + 2), in(-2, h)};
        ImgSetMask(nullptr, nullptr, src->image(), mask->image(), &at);
      }
      const int32_t dw = in(1, 80);
      auto dst = GridOf(k, dw, 3, in(1, 17), in(1, 2), palette.get());
      FillRandom(dst->image(), &rng, colours);
      const Reference ref(src->image());
      ImgXformKernelFn kern = ImgXformKernel(src->image(), XFORM_UNIT, smooth);
      ASSERT_NE(kern, nullptr);
      for (int span = 0; span < 20; ++span) {
        const int32_t y = in(0, 2), x0 = in(0, dw - 1), x1 = in(x0 - 1, dw - 1);
        const int64_t sx = in(-3 * int(U), (w + 3) * int(U)),
                      sy = in(-3 * int(U), (h + 3) * int(U));
        const int reach = large ? int(U) / 2 : int(U) * 3 / 2;
        const int64_t dx = in(-reach, reach), dy = in(-reach * 2 / 3, reach * 2 / 3);
        const Bytes before = Snapshot(dst->image());
        const Bytes expected = ref.Span(dst->image(), before, y, x0, x1, sx, sy, dx, dy, smooth);
        RunSpan(kern, dst->image(), src->image(), y, x0, x1, sx, sy, dx, dy);
        ASSERT_EQ(Snapshot(dst->image()), expected)
            << "type " << k.type << "/" << k.bits << (smooth ? " smoothed" : " nearest")
            << (mask ? " masked" : "") << " round " << round << " span " << span;
      }
      if (mask) ImgSetMask(nullptr, nullptr, src->image(), nullptr, nullptr);
    }
  }
}

}  // namespace
