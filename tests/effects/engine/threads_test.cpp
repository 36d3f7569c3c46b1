// Every effect gives the same bytes whatever the thread count, the tiling of its images or the
// memory the tile cache may hold.
#include <gtest/gtest.h>

#include <functional>

#include "effects/engine/block_effects.h"
#include "effects/engine/field_lines.h"
#include "effects/engine/fx_random.h"
#include "effects/engine/gaussian.h"
#include "effects/engine/halftone.h"
#include "effects/engine/hue_sat_light.h"
#include "effects/engine/level_tables.h"
#include "effects/engine/mosaic.h"
#include "effects/engine/noise.h"
#include "effects/engine/radial_blur.h"
#include "effects/engine/table3x3.h"
#include "effects/engine/tap_blur.h"
#include "effects/engine/window_filter.h"
#include "engine_test_util.h"

namespace {

// One row of the effect lists. `make` builds a new descriptor for the type at each call, and the
// caller owns it. The flags come last and default to false, so a row that sets only rgbOnly must
// still spell out masks.
struct Made {
  const char* name;
  std::function<EffectDesc*(int32_t type)> make;
  bool masks = false;  // runs on images with attached masks
  bool rgbOnly = false;
};

// Tables of the caller, which outlive every descriptor over them.
const uint8_t* CallerTables() {
  // Static, so the pointer stays valid after the return and every call gives the same bytes.
  static const Bytes tables = RandomBytes(FX_TABLE_BYTES, 21);
  return tables.data();
}

// Declared ahead because Factories appends these rows to its own, while the second test below runs
// them alone.
std::vector<Made> CellFactories();

std::vector<Made> Factories() {
  int32_t user[27];
  // The 25 weights repeat -1, 1, 3, 0, 2, so each five sum to 5 and all of them to 25. The two
  // entries after them are the divisor 3 and the offset 10 that is added after the division.
  for (int32_t i = 0; i < 25; ++i) user[i] = (i * 7) % 5 - 1;
  user[25] = 3;
  user[26] = 10;
  const ColorRec orange = ClrPlain(CLR_RGB, 0, 128, 255, 0);
  // The lambdas run long after this function has returned, so those that need `user` or `orange`
  // capture them by value. A reference capture would dangle. The row that passes &orange points
  // into its own lambda's copy, which lives as long as the list.
  std::vector<Made> made = {
      {"sharpen", [](int32_t t) { return FxMakeWindowSharpen(t, 3, 80); }},
      {"mean", [](int32_t t) { return FxMakeWindowMean(t, 5, 100); }},
      {"high pass", [](int32_t t) { return FxMakeHighPass(t, 2, 60); }},
      {"maximum", [](int32_t t) { return FxMakeMaximum(t, 4, 100); }},
      {"minimum", [](int32_t t) { return FxMakeMinimum(t, 4, 70); }},
      {"median", [](int32_t t) { return FxMakeMedian(t, 3); }},
      {"median 3x3", [](int32_t t) { return FxMakeMedian(t, 1); }},
      {"despeckle", [](int32_t t) { return FxMakeDespeckle(t, 2, 40); }},
      {"user kernel", [=](int32_t t) { return FxMakeUserKernelStrength(t, user, 70); }},
      {"ring", [](int32_t t) { return FxMakeRingKernel(t, 60); }},
      {"rect blur", [](int32_t t) { return FxMakeRectBlur(t, 5, 8); }},
      {"relief", [=](int32_t t) { return FxMakeRelief(t, 3, 150, 40, 3, orange); }},
      {"masked mean", [](int32_t t) { return FxSetWholeImage(FxMakeWindowMean(t, 3, 100)); }, true},
      {"masked maximum", [](int32_t t) { return FxSetWholeImage(FxMakeMaximum(t, 2, 100)); }, true},
      {"masked median", [](int32_t t) { return FxSetWholeImage(FxMakeDespeckle(t, 2, 10)); }, true},
      {"masked user kernel", [=](int32_t t) { return FxSetWholeImage(FxCreateUserKernel(t, user)); }, true},
      {"block repeat", [](int32_t t) { return FxMakeBlockRepeat(t, 3, 2); }},
      {"block shrink", [](int32_t t) { return FxMakeBlockShrink(t, 7, 5); }},
      {"scatter", [](int32_t t) { return FxMakeScatter(t, 9, 4); }},
      {"soften and tint", [=](int32_t t) { return FxMakeSoftenTint(t, 30, 70, orange); }},
      {"taps left out", [](int32_t t) { return FxMakeDirectionalBlur(t, 30, 12, 0, nullptr); }},
      {"taps filled", [=](int32_t t) { return FxMakeDirectionalBlur(t, 120, 9, 1, &orange); }},
      {"taps held", [](int32_t t) { return FxMakeDirectionalBlur(t, -75, 20, 2, nullptr); }},
      {"masked taps", [](int32_t t) { return FxMakeDirectionalBlur(t, 60, 10, 2, nullptr); }, true},
      {"spin", [](int32_t t) { return FxMakeRadialBlur(t, 0, 60, 50, 40); }},
      {"zoom", [](int32_t t) { return FxMakeRadialBlur(t, 1, 90, 30, 60); }},
      {"gaussian", [](int32_t t) { return FxMakeGaussianBlur(t, 7); }},
      {"masked gaussian", [](int32_t t) { return FxMakeGaussianBlur(t, 5); }, true},
      {"edge enhance", [](int32_t t) { return FxMakeEdgeEnhance(t, 60, 120); }},
      {"edge on colour", [=](int32_t t) { return FxMakeEdgeOnColour(t, 2, 3, orange); }},
      {"soften 3x3", [](int32_t t) { return FxMakeSoften3(t, 70); }},
      {"blur 3x3", [](int32_t t) { return FxMakeBlur3(t, 80); }},
      {"line smooth", [](int32_t t) { return FxMakeLineSmooth(t, 90); }},
      {"line contrast", [](int32_t t) { return FxMakeLineContrast(t, 60); }},
      {"local contrast", [](int32_t t) { return FxMakeLocalContrast(t, 50); }},
      {"table 78", [](int32_t t) { return FxMakeTable78(t, 127); }},
      {"find edges", [](int32_t t) { return FxMakeFindEdges(t, 0, 70); }},
      {"find edges threshold", [](int32_t t) { return FxMakeFindEdges(t, 1, 40); }},
      {"contour", [](int32_t t) { return FxMakeContour(t, 1, 128); }},
      {"median 81", [](int32_t t) { return FxMakeMedian3(t, 0, 1); }},
      {"threshold mean 81", [](int32_t t) { return FxMakeMedian3(t, 20, 0); }},
  };
  // The returned list is a temporary that nobody else reads, so its rows can be moved out instead
  // of copied.
  for (Made& m : CellFactories()) made.push_back(std::move(m));
  return made;
}

// The effects of colours, noise, cells and rows.
std::vector<Made> CellFactories() {
  // These rows run in both of the first two tests, so a row added here is also tried on Lab images
  // and on tiles of 64 and 256 pixels. The two hue rows set rgbOnly and are skipped for the other
  // types.
  return {
      {"brightness", [](int32_t t) { return FxCreateBrightContrast(t, 20, 30, -10); }},
      {"colour balance", [](int32_t t) { return FxCreateColorBalance(t, 30, -20, 10, 1, 1, 0, 1); }},
      {"posterize", [](int32_t t) { return FxCreatePosterize(t, 5); }},
      {"bit plane", [](int32_t t) { return FxCreateBitPlane(t, 5, 3, 6); }},
      {"gamma", [](int32_t t) { return FxCreateGamma(t, 150); }},
      {"solarize", [](int32_t t) { return FxCreateSolarize(t, 100); }},
      {"table map", [](int32_t t) { return FxCreateTableMap(t, CallerTables()); }},
      {"hue", [](int32_t t) { return FxCreateHueSatLight(t, 30, 40, -10); }, false, true},
      {"selective hue", [](int32_t t) { return FxCreateSelectiveHsl(t, 30, 40, -10, 60, ClrPlain(CLR_HLS, 20, 0, 120, 200)); }, false, true},
      {"shaped noise", [](int32_t t) { return FxCreateNoise(t, FX_NOISE_SHAPED, 60, 70, 1); }},
      {"spike noise", [](int32_t t) { return FxCreateNoise(t, FX_NOISE_SPIKE, 90, 80, 0); }},
      {"uniform noise", [](int32_t t) { return FxCreateNoise(t, FX_NOISE_UNIFORM, 40, 50, 1); }},
      {"mosaic", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_SQUARE, 23, 0, 100); }},
      {"mosaic cells", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_RECT, 30, 17, 70); }},
      {"polar mosaic", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_POLAR, 25, 9, 80); }},
      {"masked mosaic", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_RECT, 30, 17, 70); }, true},
      {"masked mosaic full", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_SQUARE, 12, 0, 100); }, true},
      {"masked polar mosaic", [](int32_t t) { return FxCreateMosaic(t, FX_MOSAIC_POLAR, 10, 4, 60); }, true},
      {"field lines", [](int32_t t) { return FxCreateFieldLines(t, 0); }},
      {"field lines averaged", [](int32_t t) { return FxCreateFieldLines(t, 3); }},
      {"halftone", [](int32_t t) { return FxCreateHalftone(t, 3, 15, 45, 75); }},
  };
}

// Owns both forms of one source. The strip gives the expected bytes and the tiled image is what
// gets tested, so their pixels and masks must be identical.
struct Pair {
  std::unique_ptr<GridImage> tiled;
  ImagePtr strip;
};

// The same random pixels (and mask) as an image of tiles (small ones unless given) and as a
// strip.
Pair Source(int32_t type, int32_t w, int32_t h, bool masks, uint32_t seed, int32_t tile = 0) {
  // The default tiles do not divide the 120 x 90 image of the first test: 120 is 3 * 37 + 9 and 90
  // is 3 * 29 + 3, so the last column and row of tiles are only partly used.
  Pair pair{Grid(type, w, h, tile ? tile : 37, tile ? tile : 29), Strip(type, w, h)};
  const Bytes bytes = RandomBytes(size_t(w) * h * ImgBytesPerPixel(type), seed);
  WriteAll(pair.tiled->image(), bytes);
  WriteAll(pair.strip.get(), bytes);
  if (masks) {
    Bytes cover = RandomBytes(size_t(w) * h, seed + 1);
    // Cover below 60 drops to 0 and the rest stays as it is (59 becomes 0, 60 stays 60), so the
    // mask has wholly uncovered pixels beside partly covered ones.
    for (uint8_t& m : cover) m = m < 60 ? 0 : m;
    for (ImageHeader* image : {pair.tiled->image(), pair.strip.get()}) {
      // Each image gets a mask of its own with equal contents, because release() gives the mask
      // away and one mask could not be handed over twice.
      ImagePtr mask = Strip(IMG_MASK8, w, h);
      WriteAll(mask.get(), cover);
      ImgSetMask(nullptr, nullptr, image, mask.release(), nullptr);
    }
  }
  return pair;
}

// Runs into a fresh destination of other tiles (small ones unless given; with a mask when
// asked): its colours and mask.
std::pair<Bytes, Bytes> RunInto(EffectDesc* desc, ImageHeader* src, const RectL& rect,
                                bool masks, int32_t tile = 0) {
  // The default 19 x 13 blocks differ from the 37 x 29 tiles of the source, so the tile borders of
  // the two images mostly fall in different places.
  auto dst = Grid(src->type, src->width, src->height, tile ? tile : 19, tile ? tile : 13);
  // The whole image is compared later, also outside the rect. The same fill in each run makes the
  // untouched pixels equal, and a write outside the rect shows up unless it happens to write 3.
  WriteAll(dst->image(), Bytes(size_t(src->width) * src->height * ImgBytesPerPixel(src->type), 3));
  if (masks) ImgSetMask(nullptr, nullptr, dst->image(), Strip(IMG_MASK8, src->width, src->height).release(), nullptr);
  // The choice depends on the images of the run, and one descriptor serves many runs, so it is
  // made anew each time before FxRun.
  if (desc->id == FX_ID_TAP_BLUR) FxTapSelectKernel(desc, dst->image(), src);
  // Seeded right before the run, so that effects drawing random numbers start from the same state
  // each time and do not carry on from where the last run stopped.
  FxRandomSeed(77);
  // The one rect serves as destination, source and bounds, so nothing is shifted. This is EXPECT
  // and not ASSERT because a fatal assertion can only stand in a function that returns void.
  EXPECT_EQ(FxRun(dst->image(), src, &rect, &rect, &rect, desc, nullptr), FX_DONE);
  return {ReadAll(dst->image()), masks ? ReadAll(dst->image()->mask) : Bytes()};
}

// The expected bytes come from the strip on one thread. The tiled source then runs on 1, 3 and 8
// threads: a difference already at 1 points to the tiling, one that starts at 3 or 8 to the
// threads.
TEST(Threads, EveryEffectGivesTheSameBytesAtAnyThreadCountAndTiling) {
  const int32_t w = 120, h = 90;
  // The order is left, top, right, bottom, with both ends included and the top as the larger row.
  // `inner` therefore covers columns 10 to 100 and rows 5 to 80.
  const RectL whole = {0, h - 1, w - 1, 0};
  const RectL inner = {10, 80, 100, 5};
  for (int32_t type : {IMG_RGB24, IMG_GRAY8, IMG_CMYK32}) {
    for (const Made& m : Factories()) {
      if (m.rgbOnly && type != IMG_RGB24) continue;
      // One descriptor serves both rects and all thread counts, so anything a run leaves behind in
      // it that alters the next result also fails the comparison.
      DescPtr desc(m.make(type));
      ASSERT_TRUE(desc) << m.name;
      const Pair src = Source(type, w, h, m.masks, uint32_t(type) * 31);
      for (const RectL& rect : {whole, inner}) {
        std::pair<Bytes, Bytes> expected;
        {
          // The braces destroy this object before the loop below creates its own ThreadCount.
          ThreadCount one(1);
          expected = RunInto(desc.get(), src.strip.get(), rect, m.masks);
        }
        for (int32_t threads : {1, 3, 8}) {
          ThreadCount count(threads);
          EXPECT_TRUE(RunInto(desc.get(), src.tiled->image(), rect, m.masks) == expected)
              << m.name << ", type " << type << ", " << threads << " threads, rect " << rect.x0;
        }
      }
    }
  }
}

// Sources in tiles of 64 and 256 pixels, also read in place from their tiles, into the other
// size: the bytes of a run from a strip.
TEST(Threads, TilesOf64And256GiveTheBytesOfAStrip) {
  // Neither tile size divides the image: 300 leaves 44 columns and 280 leaves 24 rows, for 64 as
  // for 256. The rect starts off the tile borders and crosses the one at 256 in both directions.
  const int32_t w = 300, h = 280;
  const RectL inner = {7, 270, 290, 3};
  for (int32_t type : {IMG_RGB24, IMG_LAB24, IMG_CMYK32}) {
    for (const Made& m : CellFactories()) {
      if (m.rgbOnly && type != IMG_RGB24) continue;
      DescPtr desc(m.make(type));
      ASSERT_TRUE(desc) << m.name;
      for (int32_t tile : {64, 256}) {
        const Pair src = Source(type, w, h, m.masks, uint32_t(type) * 17, tile);
        std::pair<Bytes, Bytes> expected;
        {
          ThreadCount one(1);
          // No tile size is passed, so the reference goes into the default 19 x 13 blocks and
          // shares no tiling with the runs it is compared to.
          expected = RunInto(desc.get(), src.strip.get(), inner, m.masks);
        }
        for (int32_t threads : {1, 3, 8}) {
          ThreadCount count(threads);
          // 320 - tile picks the other size: a source in tiles of 64 goes into tiles of 256, and
          // 256 into 64.
          EXPECT_TRUE(RunInto(desc.get(), src.tiled->image(), inner, m.masks, 320 - tile) ==
                      expected)
              << m.name << ", type " << type << ", tiles " << tile << ", " << threads
              << " threads";
        }
      }
    }
  }
}

// A 4096 x 4096 RGB image in a tile cache that holds a quarter of it: the Gaussian and the
// median give the bytes of a run in memory, and every tile ends unlocked.
TEST(Threads, RunsUnderASmallCacheBudgetEqualRunsInMemory) {
  const int32_t side = 4096;
  const int64_t bytes = int64_t{side} * side * 3;
  // One image takes 50331648 bytes and the budget is 12582912. Source and destination together are
  // eight times what the cache may hold, so tiles have to leave it during a run.
  BudgetTileCache cache(bytes / 4);
  ASSERT_TRUE(cache.started());
  {
    // The inner block ends the life of the images before the cache, which was declared outside it,
    // is destroyed.
    ThreadCount threads(8);
    const Bytes pixels = RandomBytes(size_t(bytes), 99);
    ImagePtr src(ImgCreate(IMG_RGB24, side, side, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    ImagePtr dst(ImgCreate(IMG_RGB24, side, side, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    // Without tiles the images would not exercise the cache and the test would prove nothing, so
    // the storage is checked as well as the creation.
    ASSERT_TRUE(src && dst && ImgIsTiled(src.get()) && ImgIsTiled(dst.get()));
    WriteAll(src.get(), pixels);
    // A writable copy, because the buffer is wrapped as an image through a non-const pointer. Both
    // buffers are declared outside the loop and outlive the images wrapped around them.
    std::vector<uint8_t> inMemory(pixels);
    Bytes outMemory(pixels.size());
    for (EffectDesc* made : {FxMakeGaussianBlur(IMG_RGB24, 10), FxMakeMedian(IMG_RGB24, 2)}) {
      DescPtr desc(made);
      ImagePtr a(ImgWrapBuffer(IMG_RGB24, side, side, 72, 72, inMemory.data()));
      ImagePtr b(ImgWrapBuffer(IMG_RGB24, side, side, 72, 72, outMemory.data()));
      // This run writes straight into outMemory through the wrapper, which makes it the reference
      // for the tiled run that follows.
      ASSERT_EQ(FxRunWhole(b.get(), a.get(), desc.get(), nullptr), FX_DONE);
      ASSERT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_DONE) << desc->id;
      EXPECT_TRUE(ReadAll(dst.get()) == outMemory) << "id " << desc->id;
      // Checked after ReadAll, so a lock left by reading the result back is caught as well as one
      // left by the run itself.
      for (ImageHeader* image : {src.get(), dst.get()})
        for (int32_t r = 0; r < image->tilesDown; ++r)
          for (int32_t c = 0; c < image->tilesAcross; ++c)
            ASSERT_FALSE(TileIsLocked(&image->tileRows[r][c])) << r << " " << c;
    }
  }
}

}  // namespace
