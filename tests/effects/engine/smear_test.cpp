// The directional smear against a plain walk of the whole area written from its rules: the
// derived values and the neighbour table, every type in strips and tiles with and without
// masks, the same bytes at any thread count and under a small tile cache, and the pixels it
// must leave.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/engine/fx_random.h"
#include "effects/engine/smear.h"
#include "engine_test_util.h"

namespace {

// The upwind neighbours from the table of upwind directions C.
FxSmearUpwind Table(int32_t C) {
  // One octant or axis of whole-degree directions: sx, sy step to the straight neighbour, dx, dy
  // to the diagonal one, and axis is the angle at which the straight neighbour lies exactly
  // upwind.
  struct Row {
    int32_t from, to, sx, sy, dx, dy, axis;
  };
  // The ranges cover 0 to 359 without a gap, and no angle lies more than 45 degrees from its axis,
  // so the tangent never passes 1 nor the weight 1024. On the four axes the diagonal repeats the
  // straight step.
  const Row rows[] = {
      {0, 0, 1, 0, 1, 0, 0},          {1, 45, 1, 0, 1, 1, 0},        {46, 89, 0, 1, 1, 1, 90},
      {90, 90, 0, 1, 0, 1, 90},       {91, 135, 0, 1, -1, 1, 90},    {136, 179, -1, 0, -1, 1, 180},
      {180, 180, -1, 0, -1, 0, 180},  {181, 225, -1, 0, -1, -1, 180}, {226, 269, 0, -1, -1, -1, 270},
      {270, 270, 0, -1, 0, -1, 270},  {271, 315, 0, -1, 1, -1, 270}, {316, 359, 1, 0, 1, -1, 360},
  };
  // The last range measures from 360, so C = 340 is 20 degrees off its axis: 1024 * tan 20 =
  // 372.7, cut to 372.
  for (const Row& r : rows)
    if (C >= r.from && C <= r.to)
      return {r.sx, r.sy, r.dx, r.dy,
              int32_t(1024 * std::fabs(std::tan((C - r.axis) * std::numbers::pi / 180)))};
  // Reached only by an angle outside 0 to 359, which is why callers reduce theirs modulo 360
  // first.
  return {};
}

// w and h size the whole image; the rect to smear is passed separately. Strength and threshold are
// percentages, direction is in degrees.
struct Smear {
  int32_t type, w, h;
  int32_t strength, threshold, direction;
};

// The whole rect walked from its upwind corner, rows outer, each pixel against its already
// smeared neighbours.
void Reference(const Smear& s, const RectL& rect, uint64_t seed, Bytes* pixels, Bytes* mask) {
  const int32_t bpp = ImgBytesPerPixel(s.type), d = s.direction;
  // Upwind is opposite to the smear: direction 45 looks up 225 and reads the pixels at (-1, 0) and
  // (-1, -1).
  const FxSmearUpwind up = Table((d + 180) % 360);
  // The two weights add up to 256, so the later shift by 8 stays within a byte. Strength 80 gives
  // W = 10304 / 100 + 128 = 231 and X = 25; strength 100 gives 256 and 0.
  const int32_t W = (s.strength * 128 + 64) / 100 + 128, X = 256 - W;
  // The threshold is scaled to the largest difference each type can reach: 10 * 255 for RGB, 20 *
  // 255 for CMYK, 255 for the rest. A threshold of 30 becomes 765, 1530 or 76.
  const int32_t T = s.type == IMG_RGB24    ? s.threshold * 2550 / 100
                    : s.type == IMG_CMYK32 ? s.threshold * 5100 / 100
                                           : s.threshold * 255 / 100;
  // These pick the starting corner so that both upwind neighbours are finished before a pixel is
  // visited. Direction 200 starts at x1 and top and walks left and down.
  const bool right = d <= 90 || d > 270, upward = d < 180;
  // Along an axis only one coordinate has an upwind side, so only one edge of the rect is left
  // out.
  const bool acrossX = d != 90 && d != 270, acrossY = d != 0 && d != 180;
  const auto at = [&](int32_t x, int32_t y) { return &(*pixels)[(size_t(y) * s.w + x) * bpp]; };
  for (int32_t jj = 0; jj < RectHeight(rect); ++jj) {
    const int32_t y = upward ? rect.bottom + jj : rect.top - jj;
    // The first row has its upwind neighbours outside the rect; skipping it keeps every read
    // inside.
    if (acrossY && jj == 0) continue;
    for (int32_t ii = 0; ii < RectWidth(rect); ++ii) {
      const int32_t x = right ? rect.x0 + ii : rect.x1 - ii;
      if (acrossX && ii == 0) continue;
      uint8_t* p = at(x, y);
      const uint8_t* st = at(x + up.straightX, y + up.straightY);
      const uint8_t* dg = at(x + up.diagonalX, y + up.diagonalY);
      int32_t n[4];
      // The weights total 1024. With up.w = 591, a diagonal of 200 and a straight of 100 give
      // 161500 >> 10 = 157.
      for (int32_t c = 0; c < bpp; ++c) n[c] = (up.w * dg[c] + (1024 - up.w) * st[c]) >> 10;
      // The draw depends only on the seed and the position, not on the order of visits, so this
      // walk can repeat the draws of a threaded run.
      const int32_t r = int32_t(FxPositionHash(seed, x, y) & 0x7FFF);
      bool ok;
      if (s.type == IMG_RGB24) {
        // D says how much brighter the upwind colour is, weighted 1, 3 and 6 by byte.
        const int32_t D = (n[0] - p[0]) + 3 * (n[1] - p[1]) + 6 * (n[2] - p[2]);
        // A pixel no darker than its upwind colour never changes. Otherwise a larger D or T makes
        // a change likelier: with D = 600 and T = 765 it happens when r % 2550 is below 1365, and
        // with T = 2550 always.
        ok = D >= 1 && r % 2550 - T < D;
      } else if (s.type == IMG_CMYK32) {
        // The signs are turned round because more ink is darker: D is positive when the upwind
        // pixel carries less.
        const int32_t D = 3 * (p[0] - n[0]) + 6 * (p[1] - n[1]) + (p[2] - n[2]) + 10 * (p[3] - n[3]);
        ok = D >= 1 && r % 5100 - T < D;
      } else {
        // Only the first byte decides here, also for Lab, though all bytes are blended. The draw
        // is masked with 255 - T, not reduced modulo: T = 76 leaves the bits of 179, and T = 255
        // makes each draw 0.
        ok = n[0] > p[0] && (r & (255 - T)) < n[0] - p[0];
      }
      if (!ok) continue;
      // Written in place, so the next pixel downwind reads the result and the smear carries on.
      // With W = 231, a pixel of 100 and an upwind 157 give 38767 >> 8 = 151.
      for (int32_t c = 0; c < bpp; ++c) p[c] = uint8_t((X * p[c] + W * n[c]) >> 8);
      // The mask moves only where the pixel moved, with the same two sets of weights and from mask
      // values already smeared.
      if (mask) {
        const auto m = [&](int32_t mx, int32_t my) { return (*mask)[size_t(my) * s.w + mx]; };
        const int32_t nm = (up.w * m(x + up.diagonalX, y + up.diagonalY) +
                            (1024 - up.w) * m(x + up.straightX, y + up.straightY)) >> 10;
        (*mask)[size_t(y) * s.w + x] = uint8_t((X * m(x, y) + W * nm) >> 8);
      }
    }
  }
}

// One run into a destination of random bytes; tile 0 runs on strips. The pixels (and the mask)
// after it, and the run's seed.
struct Ran {
  Bytes pixels, mask;
  // Read from the descriptor after the run; Reference needs it to repeat the same draws.
  uint64_t seed;
};
Ran RunSmear(const Smear& s, const Bytes& src, const Bytes* cover, const RectL& rect,
             int32_t tile, bool dstMaskOnly = false) {
  // The fill seeds 77 here and 78 for the destination mask are repeated in the tests, which
  // rebuild those bytes to check what a run left alone.
  ImagePair images(s.type, s.w, s.h, tile, src, RandomBytes(src.size(), 77));
  if (cover) {
    if (!dstMaskOnly) ImagePair::Mask(images.src(), *cover);
    ImagePair::Mask(images.dst(), RandomBytes(cover->size(), 78));
  }
  DescPtr desc(FxCreateSmear(s.type, s.strength, s.threshold, s.direction));
  EXPECT_EQ(FxRun(images.dst(), images.src(), &rect, &rect, &rect, desc.get(), nullptr), FX_DONE);
  return {ReadAll(images.dst()), cover ? ReadAll(images.dst()->mask) : Bytes(), desc->runSeed};
}

TEST(Smear, DerivedValuesAndTheNeighbourTable) {
  EXPECT_EQ(FxSmearWeight(100), 256);
  EXPECT_EQ(FxSmearWeight(1), 129);
  struct Case {
    int32_t type, expected;
  };
  // At 37 the division truncates: 943 for RGB, 1887 for CMYK and 94 for the others, so scaling up
  // the byte result (940) would be noticed.
  for (const Case& c : {Case{IMG_RGB24, 2550 * 37 / 100}, Case{IMG_CMYK32, 5100 * 37 / 100},
                        Case{IMG_GRAY8, 255 * 37 / 100}, Case{IMG_LAB24, 255 * 37 / 100},
                        Case{IMG_MASK8, 255 * 37 / 100}})
    EXPECT_EQ(FxSmearThreshold(c.type, 37), c.expected) << c.type;
  DescPtr desc(FxCreateSmear(IMG_RGB24, 50, 10, 360));
  EXPECT_EQ(desc->param[3], 0);
  // C is the upwind angle, while the function takes the smear direction, hence the half turn.
  for (int32_t C : {0, 30, 60, 90, 135, 200, 250, 300, 340}) {
    const FxSmearUpwind got = FxSmearUpwindOf((C + 180) % 360), want = Table(C);
    EXPECT_EQ(got.straightX, want.straightX) << C;
    EXPECT_EQ(got.straightY, want.straightY) << C;
    EXPECT_EQ(got.w, want.w) << C;
    // With no weight the diagonal cannot reach the blend, so its steps are left unchecked.
    if (want.w) {
      EXPECT_EQ(got.diagonalX, want.diagonalX) << C;
      EXPECT_EQ(got.diagonalY, want.diagonalY) << C;
    }
  }
  EXPECT_EQ(FxSmearUpwindOf(210).w, 591);  // C = 30: 1024 tan 30 degrees
  EXPECT_EQ(FxSmearUpwindOf(0).w, 0);
}

TEST(Smear, EveryTypeEqualsThePlainWalk) {
  for (int32_t type : {IMG_RGB24, IMG_CMYK32, IMG_GRAY8, IMG_LAB24, IMG_MASK8}) {
    const Smear base = {type, 300, 270, 80, 30, 0};
    const int32_t bpp = ImgBytesPerPixel(type);
    const Bytes src = RandomBytes(size_t(base.w) * base.h * bpp, 20 + uint32_t(type));
    const Bytes cover = RandomBytes(size_t(base.w) * base.h, 21);
    // Edges are x0, top, x1, bottom, all inclusive. The margins on all four sides show any write
    // outside the rect.
    const RectL rect = {7, 262, 291, 3};
    for (int32_t direction : {0, 45, 90, 135, 180, 200, 250, 270, 300, 340}) {
      Smear s = base;
      s.direction = direction;
      for (bool masks : {false, true}) {
        for (int32_t tile : {0, 64, 256}) {
          const Ran ran = RunSmear(s, src, masks ? &cover : nullptr, rect, tile);
          // Both start from the source, since the smear inside the rect works on source bytes and
          // not on what the destination held.
          Bytes expected = src, expectedMask = cover;
          // Outside the rect the destination keeps its bytes.
          const Bytes before = RandomBytes(src.size(), 77), beforeMask = RandomBytes(cover.size(), 78);
          for (int32_t y = 0; y < s.h; ++y)
            for (int32_t x = 0; x < s.w; ++x) {
              const POINT p = {x, y};
              if (RectContainsPoint(&rect, &p)) continue;
              std::copy_n(&before[(size_t(y) * s.w + x) * bpp], bpp, &expected[(size_t(y) * s.w + x) * bpp]);
              expectedMask[size_t(y) * s.w + x] = beforeMask[size_t(y) * s.w + x];
            }
          Reference(s, rect, ran.seed, &expected, masks ? &expectedMask : nullptr);
          EXPECT_TRUE(ran.pixels == expected)
              << "type " << type << " direction " << direction << " masks " << masks << " tile " << tile;
          if (masks) {
            EXPECT_TRUE(ran.mask == expectedMask)
                << "type " << type << " direction " << direction << " tile " << tile;
          }
        }
      }
    }
  }
}

TEST(Smear, TheBytesDoNotDependOnTheThreads) {
  const Smear s = {IMG_RGB24, 333, 301, 60, 20, 45};
  const Bytes src = RandomBytes(size_t(s.w) * s.h * 3, 30);
  // The rect is the whole image, so no destination bytes need to be put back into the expected
  // result.
  const RectL rect = {0, 300, 332, 0};
  for (int32_t direction : {45, 0, 90, 200}) {
    Smear d = s;
    d.direction = direction;
    for (int32_t threads : {1, 3, 8}) {
      ThreadCount count(threads);
      FxRandomSeed(5);
      const Ran ran = RunSmear(d, src, nullptr, rect, 64);
      // Rebuilt for each run because the draws follow that run's own seed.
      Bytes expected = src;
      Reference(d, rect, ran.seed, &expected, nullptr);
      EXPECT_TRUE(ran.pixels == expected) << direction << " " << threads;
    }
  }
}

TEST(Smear, PixelsItLeaves) {
  const int32_t w = 120, h = 90;
  const RectL rect = {0, h - 1, w - 1, 0};
  // Brightness rising along the walk: no upwind neighbour is brighter.
  Bytes ramp(size_t(w) * h);
  // The largest value is 2 * 119 + 1 = 239, so the ramp never wraps. For direction 0 the upwind
  // pixel is the left one, always darker by 2.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) ramp[size_t(y) * w + x] = uint8_t(2 * x + (y % 2));
  for (int32_t threshold : {0, 100}) {
    const Smear s = {IMG_GRAY8, w, h, 100, threshold, 0};
    EXPECT_TRUE(RunSmear(s, ramp, nullptr, rect, 32).pixels == ramp) << threshold;
  }
  // Equal neighbours everywhere.
  const Bytes flat(size_t(w) * h * 3, 140);
  // Threshold 100 accepts any difference of at least 1, so only the zero difference keeps these
  // pixels.
  EXPECT_TRUE(RunSmear({IMG_RGB24, w, h, 100, 100, 45}, flat, nullptr, rect, 32).pixels == flat);
  // The upwind first column and row keep the source; two runs differ (the draws decide at
  // threshold 0).
  const Smear s = {IMG_RGB24, w, h, 100, 0, 45};
  const Bytes src = RandomBytes(size_t(w) * h * 3, 31);
  const Ran a = RunSmear(s, src, nullptr, rect, 32), b = RunSmear(s, src, nullptr, rect, 32);
  // Row 0 is the bottom row, where the walk for direction 45 begins.
  EXPECT_TRUE(std::equal(a.pixels.begin(), a.pixels.begin() + w * 3, src.begin()));
  for (int32_t y = 0; y < h; ++y)
    EXPECT_TRUE(std::equal(&a.pixels[size_t(y) * w * 3], &a.pixels[size_t(y) * w * 3] + 3,
                           &src[size_t(y) * w * 3]));
  EXPECT_NE(a.pixels, src);
  EXPECT_NE(a.pixels, b.pixels);
  // A mask on the destination alone is left, and the pixels smear as without masks.
  const Bytes cover = RandomBytes(size_t(w) * h, 32);
  FxRandomSeed(9);
  const Ran masked = RunSmear(s, src, &cover, rect, 32, true);
  EXPECT_TRUE(masked.mask == RandomBytes(cover.size(), 78));
  Bytes expected = src;
  // No mask is passed, as the source had none to smear.
  Reference(s, rect, masked.seed, &expected, nullptr);
  EXPECT_TRUE(masked.pixels == expected);
}

// A 6000 x 4000 RGB smear in a tile cache that holds a quarter of it gives the bytes of the
// run in memory, and every tile ends unlocked.
TEST(Smear, UnderAQuarterImageCacheEqualsTheRunInMemory) {
  const int32_t w = 6000, h = 4000;
  const int64_t bytes = int64_t{w} * h * 3;
  // Declared before the images, so it is destroyed after them. The budget is 18 of the 72 million
  // bytes of one image.
  BudgetTileCache cache(bytes / 4);
  ASSERT_TRUE(cache.started());
  ThreadCount threads(8);
  const Bytes pixels = RandomBytes(size_t(bytes), 33);
  ImagePtr src(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ImagePtr dst(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_TRUE(src && dst && ImgIsTiled(src.get()) && ImgIsTiled(dst.get()));
  WriteAll(src.get(), pixels);
  // These vectors own the memory that the wrapped images use, so they must outlive a and b.
  Bytes inMemory(pixels), outMemory(pixels.size());
  ImagePtr a(ImgWrapBuffer(IMG_RGB24, w, h, 72, 72, inMemory.data()));
  ImagePtr b(ImgWrapBuffer(IMG_RGB24, w, h, 72, 72, outMemory.data()));
  DescPtr desc(FxCreateSmear(IMG_RGB24, 70, 40, 30));
  FxRandomSeed(11);
  ASSERT_EQ(FxRunWhole(b.get(), a.get(), desc.get(), nullptr), FX_DONE);
  // Seeded again with the same value, or the second run would draw differently and the bytes could
  // not be compared.
  FxRandomSeed(11);
  ASSERT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_DONE);
  EXPECT_TRUE(ReadAll(dst.get()) == outMemory);
  EXPECT_TRUE(NoTileLocked(src.get()) && NoTileLocked(dst.get()));
}

}  // namespace
