// The mask feather's modes, the 3 x 3 mean and box smoothing; progress, coverage runs, memory
// running out for every mask shaping entry, and a grow over a cache far smaller than its mask.
#include "raster/masks/mask_feather.h"

#include <gtest/gtest.h>

#include <functional>

#include "raster/cache/image_fill.h"
#include "raster/masks/bit_morph.h"
#include "raster/masks/mask_bounds.h"
#include "raster/masks/mask_hills.h"
#include "raster/masks/mask_mean.h"
#include "raster/masks/mask_median.h"
#include "raster/masks/mask_profile.h"
#include "raster/masks/mask_smooth.h"
#include "raster/masks/mask_spread.h"
#include "raster/runs/coverage.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/cache/cache_fixture.h"
#include "tests/raster/masks/mask_test_util.h"

namespace {

using namespace mask_test;

template <class Fn>
Levels8 Make(int32_t w, int32_t h, Fn fn) {
  Levels8 out(size_t(w) * h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) out[size_t(y) * w + x] = uint8_t(fn(x, y));
  }
  return out;
}

class MaskFeather : public TiledMaskTest {};

TEST_F(MaskFeather, MeanKeepsUniformLevels) {
  for (int v = 0; v < 256; ++v) {
    const Levels8 uniform(6 * 5, uint8_t(v));
    ImagePtr mask = MaskOf(6, 5, uniform);
    ASSERT_EQ(ImgMaskMean3x3(nullptr, mask.get(), nullptr), 1);
    ASSERT_EQ(Levels(mask.get()), uniform) << v;
  }
}

// The 3 x 3 mean at the border: rows beyond the mask repeat its edge rows, and columns beyond the
// rect the rect's own first and last pixels, not their neighbours in the mask.
TEST_F(MaskFeather, MeanRepeatsTheEdges) {
  const int32_t w = 8, h = 5;
  ImagePtr mask = MaskOf(w, h, Make(w, h, [](int32_t x, int32_t y) {
                           return y == 0 || x == 2 ? 255 : 0;
                         }));
  const RectL right = {3, h - 1, w - 1, 0};
  ASSERT_EQ(ImgMaskMean3x3(nullptr, mask.get(), &right), 1);
  const Levels8 got = Levels(mask.get());
  // Row 0 sees itself twice and row 1 once: six 255s of nine; row 1 three of nine.
  for (int32_t x = 3; x < w; ++x) {
    EXPECT_EQ(got[size_t(x)], ((6 * 255 + 1) * 455) >> 12) << x;
    EXPECT_EQ(got[size_t(w + x)], ((3 * 255 + 1) * 455) >> 12) << x;
    EXPECT_EQ(got[size_t(2 * w + x)], 0) << x;
  }
  EXPECT_EQ(got[size_t(2 * w + 2)], 255);  // outside the rect
}

// The mean against its plain reading over bands of tile rows cut into several blocks, the rows
// beyond each band and block read as they were, at 1, 3 and 8 threads.
TEST_F(MaskFeather, MeanOverBandsAndBlocks) {
  const int32_t w = 2100, h = 600;
  const Levels8 noise = Noise(w, h, 31);
  for (const RectL& r : {RectL{0, h - 1, w - 1, 0}, RectL{7, 590, 2050, 3}}) {
    Levels8 expected = noise;
    for (int32_t y = r.bottom; y <= r.top; ++y) {
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        uint32_t sum = 0;
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -1; dx <= 1; ++dx) {
            sum += noise[size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, r.x0, r.x1)];
          }
        }
        expected[size_t(y) * w + x] = uint8_t(((sum + 1) * 455) >> 12);
      }
    }
    const Levels8 got = AtThreadCounts(w, h, noise, [&](ImageHeader* m) {
      return ImgMaskMean3x3(nullptr, m, &r);
    });
    EXPECT_TRUE(got == expected) << r.x0;
  }
}

// The flat grow and the mean in one pass give the bytes of the grow pass and then the mean:
// distances short and long, with and without the edge flag, over the whole mask, over a rect
// inside it (the rows beyond the rect not grown) and over one that starts at the mask's bottom,
// in tiles and in a strip, at 1, 3 and 8 threads. The rects start and end a few columns into a
// tile, fewer columns than the longest distance reaches.
TEST_F(MaskFeather, FlatGrowAndMeanInOnePass) {
  const int32_t w = 2100, h = 530;
  const Levels8 blobs = Blobs(w, h, 30, 50, 10, 12);
  const RectL inner = {250, 500, 2050, 5}, low = {0, 300, 1541, 0};
  for (const int32_t count : {1, 2, 7, 10}) {
    for (const int32_t edge : {0, 1}) {
      for (const RectL* r : {static_cast<const RectL*>(nullptr), &inner, &low}) {
        ImagePtr strip = MaskOf(w, h, blobs, IMG_STORE_STRIP);
        ASSERT_EQ(ImgMaskGrowPass(nullptr, strip.get(), count, MASK_PROFILE_FLAT, edge, 200, 0, r),
                  1);
        ASSERT_EQ(ImgMaskMean3x3(nullptr, strip.get(), r), 1);
        const Levels8 expected = Levels(strip.get());
        const auto fused = [&](ImageHeader* m) {
          return MaskFlatGrowMean3x3(nullptr, m, count, edge, 200, r);
        };
        EXPECT_TRUE(AtThreadCounts(w, h, blobs, fused) == expected) << count << "," << edge;
        strip = MaskOf(w, h, blobs, IMG_STORE_STRIP);
        ASSERT_EQ(fused(strip.get()), 1);
        EXPECT_TRUE(Levels(strip.get()) == expected) << count << "," << edge << " strip";
      }
    }
  }
  // The grow mode of the feather takes it.
  ImagePtr twoPasses = MaskOf(w, h, blobs);
  const RectL work = {inner.x0 - 5, inner.top + 5, inner.x1 + 5, inner.bottom - 5};
  ASSERT_EQ(ImgMaskGrowPass(nullptr, twoPasses.get(), 3, MASK_PROFILE_FLAT, 0, 255, 0, &work), 1);
  ASSERT_EQ(ImgMaskMean3x3(nullptr, twoPasses.get(), &work), 1);
  ImagePtr feathered = MaskOf(w, h, blobs);
  ASSERT_EQ(ImgFeatherMask(nullptr, feathered.get(), 3, MASK_FEATHER_GROW, MASK_PROFILE_FLAT, 0,
                           &inner),
            1);
  EXPECT_TRUE(Levels(feathered.get()) == Levels(twoPasses.get()));
}

TEST_F(MaskFeather, Modes) {
  const int32_t w = 24, h = 20;
  const auto at = [&](const Levels8& l, int32_t x, int32_t y) { return l[size_t(y) * w + x]; };
  const Levels8 full(size_t(w) * h, 255), empty(size_t(w) * h, 0);
  const Levels8 dot = Make(w, h, [](int32_t x, int32_t y) { return x == 10 && y == 9 ? 255 : 0; });
  const Levels8 square = Make(w, h, [](int32_t x, int32_t y) {
    return x >= 6 && x <= 15 && y >= 5 && y <= 14 ? 255 : 0;
  });
  const auto run = [&](const Levels8& in, auto op) {
    ImagePtr mask = MaskOf(w, h, in);
    EXPECT_EQ(op(mask.get()), 1);
    return Levels(mask.get());
  };
  const auto feather = [](int32_t count, int32_t mode, int32_t profile, int32_t edge) {
    return [=](ImageHeader* m) { return ImgFeatherMask(nullptr, m, count, mode, profile, edge, nullptr); };
  };

  EXPECT_EQ(run(full, feather(5, MASK_FEATHER_GROW, 0, 0)), full);
  EXPECT_EQ(run(empty, feather(5, MASK_FEATHER_SHRINK, 0, 0)), empty);
  EXPECT_EQ(run(empty, feather(5, MASK_FEATHER_GROW, 0, 0)), empty);

  // With the edge flag the edge level comes in from every border: distance d from the nearest
  // end of a row or a column gets 255 x (3 - d) / 3.
  const Levels8 edged = run(empty, [](ImageHeader* m) {
    return ImgMaskGrowPass(nullptr, m, 3, 0, 1, 255, 0, nullptr);
  });
  const auto ramp = [](int32_t d) { return d >= 3 ? 0 : (255 * (8192 * (3 - d) / 3)) >> 13; };
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const int32_t dx = std::min(x, w - 1 - x) + 1, dy = std::min(y, h - 1 - y) + 1;
      ASSERT_EQ(at(edged, x, y), std::max(ramp(dx), ramp(dy))) << x << "," << y;
    }
  }

  // Smoothing: count 0 changes nothing, counts 1 and 2 use a 3-pixel box (a dot spreads into a
  // 3 x 3 block of 255 / 3 / 3), count 3 a 5-pixel one.
  EXPECT_EQ(run(dot, feather(0, MASK_FEATHER_SMOOTH, 0, 0)), dot);
  const Levels8 box = Make(w, h, [](int32_t x, int32_t y) {
    return std::abs(x - 10) <= 1 && std::abs(y - 9) <= 1 ? 28 : 0;
  });
  EXPECT_EQ(run(dot, feather(1, MASK_FEATHER_SMOOTH, 0, 0)), box);
  EXPECT_EQ(run(dot, feather(2, MASK_FEATHER_SMOOTH, 0, 0)), box);
  EXPECT_NE(run(dot, feather(3, MASK_FEATHER_SMOOTH, 0, 0)), box);
  ImagePtr mask = MaskOf(w, h, dot);
  EXPECT_EQ(ImgFeatherMask(nullptr, mask.get(), 2, 4, 0, 0, nullptr), 0);
  EXPECT_EQ(ImgFeatherMask(nullptr, mask.get(), 2, -1, 0, 0, nullptr), 0);
  EXPECT_EQ(Levels(mask.get()), dot);

  // Feather by 1 shrinks a copy by 1 and grows the mask by 0: the square's rim, gone from the
  // copy, is half the square's level; inside and outside stay.
  const Levels8 soft = run(square, [](ImageHeader* m) {
    return ImgFeatherSoft(nullptr, m, 1, MASK_PROFILE_FLAT, 0, 127, 0, nullptr);
  });
  const int rim = at(soft, 6, 5);
  EXPECT_NEAR(rim, 127, 1);
  for (int32_t x = 6; x <= 15; ++x) {
    EXPECT_EQ(at(soft, x, 5), rim);
    EXPECT_EQ(at(soft, x, 14), rim);
    EXPECT_EQ(at(soft, x, 9), x == 6 || x == 15 ? rim : 255);
  }
  EXPECT_EQ(at(soft, 5, 9), 0);

  // A shrink never raises a pixel: the mean's rise at the inner corner is cut back.
  const Levels8 shrunk = run(square, feather(2, MASK_FEATHER_SHRINK, MASK_PROFILE_FLAT, 0));
  for (size_t i = 0; i < shrunk.size(); ++i) ASSERT_LE(shrunk[i], square[i]);
  EXPECT_EQ(at(shrunk, 10, 9), 255);
  EXPECT_EQ(at(shrunk, 6, 9), 0);

  // Counts of 0 or less change nothing; counts past the larger side act as that side.
  EXPECT_EQ(run(square, feather(-5, MASK_FEATHER_GROW, 0, 1)), square);
  EXPECT_EQ(run(square, feather(INT32_MAX, MASK_FEATHER_SOFT, 0, 1)),
            run(square, feather(w, MASK_FEATHER_SOFT, 0, 1)));
  EXPECT_EQ(run(square, feather(INT32_MAX, MASK_FEATHER_SMOOTH, 0, 0)),
            run(square, feather(w, MASK_FEATHER_SMOOTH, 0, 0)));
}

// Every mode gives the same bytes at 1, 3 and 8 threads, over a rect and over the whole mask.
TEST_F(MaskFeather, ThreadCountsGiveTheSameBytes) {
  const int32_t w = 600, h = 530;
  const Levels8 blobs = Blobs(w, h, 14, 60, 10, 21);
  const RectL rect = {40, 400, 520, 100};
  for (int32_t mode = 0; mode <= 3; ++mode) {
    for (const RectL* r : {static_cast<const RectL*>(nullptr), &rect}) {
      const Levels8 out = AtThreadCounts(w, h, blobs, [&](ImageHeader* m) {
        return ImgFeatherMask(nullptr, m, 13, mode, MASK_PROFILE_S_CURVE, mode == 1, r);
      });
      EXPECT_NE(out, blobs) << mode;
    }
  }
}

// The soft feather, which runs its two spreads side by side and blends as it goes, gives the
// bytes of its steps run one after another: a copy shrunk by count / 2 + 1, the mask grown by
// count / 2 with one more full weight, the copy composited over the mask at opacity 128. Flat
// and sloped profiles, odd and even counts (1 grows by nothing), with the edge flag and over a
// rect, on blobs and on noise, at 1, 3 and 8 threads.
TEST_F(MaskFeather, SoftFeatherEqualsItsStepsOneByOne) {
  const int32_t w = 600, h = 530;
  const RectL rect = {40, 400, 520, 100};
  struct Case {
    int32_t count, profile, edge, flat;
    const RectL* rect;
  };
  const Case cases[] = {{1, MASK_PROFILE_FLAT, 0, 0, nullptr}, {10, MASK_PROFILE_FLAT, 0, 0, nullptr},
                        {7, MASK_PROFILE_FLAT, 1, 2, &rect}, {13, MASK_PROFILE_S_CURVE, 1, 0, nullptr},
                        {6, 0, 0, 1, &rect},                  {40, MASK_PROFILE_QUADRATIC, 0, 0, nullptr}};
  for (const Levels8& in : {Blobs(w, h, 14, 60, 10, 21), Noise(w, h, 4)}) {
    for (const Case& c : cases) {
      ImagePtr mask = MaskOf(w, h, in);
      ImagePtr copy = MaskOf(w, h, in);
      const int32_t profile = c.profile == MASK_PROFILE_S_CURVE ? MASK_PROFILE_QUADRATIC : c.profile;
      ASSERT_EQ(ImgMaskShrinkPass(nullptr, copy.get(), c.count / 2 + 1, profile, c.edge, 127,
                                  c.flat, c.rect),
                1);
      ASSERT_EQ(ImgMaskGrowPass(nullptr, mask.get(), c.count / 2, profile, c.edge, 127,
                                c.flat + 1, c.rect),
                1);
      RectL r = {0, h - 1, w - 1, 0};
      if (c.rect) r = *c.rect;
      CtxPtr ctx(CtxCreate());
      CtxSetOpacity(ctx.get(), 128);
      ASSERT_EQ(ImgComposite(ctx.get(), mask.get(), r.x0, r.bottom, RectWidth(r), RectHeight(r),
                             nullptr, copy.get(), r.x0, r.bottom, RectWidth(r), RectHeight(r),
                             nullptr, COMP_PLAIN),
                1);
      const Levels8 expected = Levels(mask.get());
      const Levels8 got = AtThreadCounts(w, h, in, [&](ImageHeader* m) {
        return ImgFeatherSoft(nullptr, m, c.count, c.profile, c.edge, 127, c.flat, c.rect);
      });
      EXPECT_TRUE(got == expected) << c.count << " " << c.profile;
    }
  }
}

struct Reports {
  std::vector<uint32_t> done;
  uint32_t total = 0;
  int answer = 1;
  static int Record(uint32_t done, uint32_t total, void* data) {
    auto* r = static_cast<Reports*>(data);
    r->done.push_back(done);
    r->total = total;
    return r->answer;
  }
};

TEST_F(MaskFeather, ProgressAndCoverage) {
  ThreadCount one(1);
  CtxPtr ctx(CtxCreate());
  Reports reports;
  ctx->progress = Reports::Record;
  ctx->progressData = &reports;
  // 20 columns and 25 rows: 45 units in 20 steps, the first after 5, then every 2.
  ImagePtr mask = MaskOf(20, 25, Blobs(20, 25, 2, 5, 3, 1));
  ASSERT_EQ(ImgMaskGrowPass(ctx.get(), mask.get(), 2, 0, 0, 0, 0, nullptr), 1);
  std::vector<uint32_t> expected;
  for (uint32_t d = 5; d <= 45; d += 2) expected.push_back(d);
  EXPECT_EQ(reports.done, expected);
  EXPECT_EQ(reports.total, 45u);

  // A stop leaves the coverage runs as they were; a success makes them bound the new levels.
  const int32_t w = 60, h = 50;
  const Levels8 dot = Make(w, h, [](int32_t x, int32_t y) { return x == 30 && y == 20 ? 255 : 0; });
  mask = MaskOf(w, h, dot);
  ASSERT_EQ(ImgRefreshCoverage(mask.get(), nullptr), 1);
  RectL before, after;
  ASSERT_EQ(CovBounds(&before, mask->coverage), 1);
  EXPECT_EQ(before.x0, 30);
  reports.answer = 0;
  EXPECT_EQ(ImgFeatherMask(ctx.get(), mask.get(), 5, MASK_FEATHER_GROW, MASK_PROFILE_FLAT, 0,
                           nullptr),
            0);
  ASSERT_EQ(CovBounds(&after, mask->coverage), 1);
  EXPECT_EQ(after.x0, before.x0);
  EXPECT_EQ(after.x1, before.x1);
  reports.answer = 1;
  ASSERT_EQ(ImgFeatherMask(ctx.get(), mask.get(), 5, MASK_FEATHER_GROW, MASK_PROFILE_FLAT, 0,
                           nullptr),
            1);
  ASSERT_EQ(CovBounds(&after, mask->coverage), 1);
  // The flat grow by 5 and the mean: 255 within 5, the mean's fringe one further.
  EXPECT_EQ(after.x0, 24);
  EXPECT_EQ(after.x1, 36);
  EXPECT_EQ(after.bottom, 14);
  EXPECT_EQ(after.top, 26);
}

// Under the allocator's ceiling every entry answers 0 and leaves the mask as it was.
TEST_F(MaskFeather, EveryEntryFailsWithoutMemory) {
  const int32_t w = 2000, h = 300;
  const Levels8 blobs = Blobs(w, h, 20, 60, 10, 5);
  ImagePtr mask = MaskOf(w, h, blobs);
  ImagePtr bits(ImgCreate(IMG_BITS1, 40000, 8, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ImagePtr bitsOut(ImgCreate(IMG_BITS1, 40000, 8, 0, 0, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_TRUE(bits && bitsOut);
  ImgFill(bits.get(), 255);
  struct Entry {
    const char* what;
    std::function<int()> call;
  };
  ImageHeader* m = mask.get();
  const Entry entries[] = {
      {"shrink", [&] { return ImgFeatherMask(nullptr, m, 8, 0, 0, 0, nullptr); }},
      {"feather", [&] { return ImgFeatherMask(nullptr, m, 8, 1, 0, 1, nullptr); }},
      {"grow", [&] { return ImgFeatherMask(nullptr, m, 8, 2, 0, 0, nullptr); }},
      {"smooth", [&] { return ImgFeatherMask(nullptr, m, 8, 3, 0, 0, nullptr); }},
      {"grow pass", [&] { return ImgMaskGrowPass(nullptr, m, 8, 0, 0, 0, 0, nullptr); }},
      {"shrink pass", [&] { return ImgMaskShrinkPass(nullptr, m, 8, 0, 0, 0, 0, nullptr); }},
      {"soft feather", [&] { return ImgFeatherSoft(nullptr, m, 8, 0, 0, 127, 0, nullptr); }},
      {"smoothing", [&] { return ImgMaskSmoothEdges(nullptr, m, 4, nullptr); }},
      {"mean", [&] { return ImgMaskMean3x3(nullptr, m, nullptr); }},
      {"spread rows", [&] { return ImgMaskSpreadRows(nullptr, m, 5); }},
      {"shrink rows", [&] { return ImgMaskShrinkRows(nullptr, m, 5); }},
      {"median", [&] { return ImgMaskMedian(nullptr, m, 3); }},
      {"table", [&] { return ImgBlurWeights(MASK_TABLE_GROW, 5000, 0, 0) ? 1 : 0; }},
      {"profile",
       [&] { return ImgFalloffProfile(0, 50000, MASK_PROFILE_ONE, nullptr, 0) ? 1 : 0; }},
      {"morph", [&] { return ImgBitMorph(bits.get(), bitsOut.get(), nullptr, 0, 0, 8); }},
      {"morph merge", [&] { return ImgBitMorphMerge(bits.get(), bitsOut.get()); }},
  };
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    for (const Entry& e : entries) {
      int result;
      {
        MemoryCeiling ceiling;
        result = e.call();
      }
      EXPECT_EQ(result, 0) << e.what << ", " << threads << " threads";
      EXPECT_TRUE(Levels(m) == blobs) << e.what;
    }
  }
}

// The tile cache with a budget of a quarter of the mask: the grow swaps tiles out and in and
// gives the bytes of the same grow on a strip, with every tile unlocked after it.
class MaskOverSmallCache : public CacheTest {
 protected:
  void SetUp() override { ASSERT_EQ(ImgEngineStart(), 1); }
  void TearDown() override {
    CacheTest::TearDown();
    ImgEngineStop();
  }
};

TEST_F(MaskOverSmallCache, GrowEqualsTheGrowInMemory) {
  ASSERT_TRUE(Start(kOneBlock));
  const int32_t w = 2304, h = 2304;  // 81 tiles of 64 KB in a budget of 20
  ASSERT_GE(int64_t{w} * h, 4 * kOneBlock);
  const Levels8 blobs = Blobs(w, h, 40, 160, 10, 8);
  Levels8 expected;
  {
    ImagePtr strip = MaskOf(w, h, blobs, IMG_STORE_STRIP);
    ASSERT_EQ(ImgFeatherMask(nullptr, strip.get(), 10, MASK_FEATHER_GROW, 0, 0, nullptr), 1);
    expected = Levels(strip.get());
  }
  ImagePtr tiled = MaskOf(w, h, blobs);
  ASSERT_TRUE(ImgIsTiled(tiled.get()));
  ASSERT_EQ(ImgFeatherMask(nullptr, tiled.get(), 10, MASK_FEATHER_GROW, 0, 0, nullptr), 1);
  EXPECT_TRUE(Levels(tiled.get()) == expected);
  for (int32_t r = 0; r < tiled->tilesDown; ++r) {
    for (int32_t c = 0; c < tiled->tilesAcross; ++c) {
      ASSERT_EQ(tiled->tileRows[r][c].lockCount, 0) << r << "," << c;
    }
  }
}

}  // namespace
