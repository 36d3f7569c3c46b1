// The tiled runner: blocks and the source rows they read, the result codes, progress reports
// from kernels and from the runner, runs of an image onto itself, and the small helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <utility>

#include "effects/engine/fx_helpers.h"
#include "effects/engine/fx_progress.h"
#include "effects/engine/fx_tile_rows.h"
#include "effects/engine/window_filter.h"
#include "engine_test_util.h"
#include "raster/palettes/palette.h"
#include "tests/foundation/memory/memory_ceiling.h"

namespace {

// A kernel that records its blocks and copies the source pixel under each destination pixel.
struct Seen {
  std::vector<RectL> blocks;
};
// Kernels are plain function pointers and get no test data of their own, so the record is reached
// through this global. It is null outside the fixture, and the kernel then copies without
// recording.
Seen* g_seen = nullptr;

// `dst` points at the block's first pixel, while `src` is addressed with the image position (x,
// y). The row offset uses j alone on one side and y + j on the other for that reason.
int CopyKernel(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
               int32_t height, const uint8_t* src, int32_t srcStride, int32_t, int32_t,
               const RectL*, FxProgress*, EffectDesc* desc) {
  if (g_seen) g_seen->blocks.push_back(RectOfBox(x, y, width, height));
  const int32_t bpp = desc->bytesPerPixel;
  for (int32_t j = 0; j < height; ++j)
    std::memcpy(dst + j * dstStride, src + int64_t{y + j} * srcStride + int64_t{x} * bpp,
                size_t(width) * bpp);
  return FX_DONE;
}

// Makes every block ask for the whole bounds, so that all blocks of a run need the same source
// rect.
void WholeSource(const EffectDesc*, const RectL*, const RectL* bounds, RectL* out) {
  *out = *bounds;
}

// Rect edges are inclusive, so four zeros could also be read as the single pixel (0, 0). The
// runner takes them as an empty mapping and refuses the run.
void NoRect(const EffectDesc*, const RectL*, const RectL*, RectL* out) { *out = {0, 0, 0, 0}; }

// The created descriptor gets the recording kernel in place of its own. With no mapping, a block
// reads just the source pixels at its own position.
DescPtr CopyDesc(int32_t type, FxMappingFn mapping = nullptr) {
  DescPtr desc(FxCreate(200, type));
  desc->rowKernel = CopyKernel;
  desc->mapping = mapping;
  return desc;
}

class Runner : public ::testing::Test {
 protected:
  void SetUp() override { g_seen = &seen_; }
  // The record dies with the test object, so the global must not outlive it.
  void TearDown() override { g_seen = nullptr; }
  Seen seen_;
  // The recording kernel appends to a plain vector without a lock, and the tests check the order
  // of the blocks, so the fixture runs on one thread. Tests that raise the count use other
  // kernels.
  ThreadCount one_{1};
};

TEST_F(Runner, AOnePixelDestinationIsOneBlockOfOneRow) {
  auto src = Grid(IMG_GRAY8, 40, 30, 16, 16);
  FillRandom(src->image(), 1);
  auto dst = Grid(IMG_GRAY8, 40, 30, 16, 16);
  DescPtr desc = CopyDesc(IMG_GRAY8);
  // With inclusive edges, equal left and right and equal top and bottom describe exactly one
  // pixel.
  const RectL one = {17, 20, 17, 20};
  ASSERT_EQ(FxRun(dst->image(), src->image(), &one, &one, &one, desc.get(), nullptr), FX_DONE);
  ASSERT_EQ(seen_.blocks.size(), 1u);
  EXPECT_TRUE(RectEqual(&seen_.blocks[0], &one));
  EXPECT_EQ(*dst->at(17, 20), *src->at(17, 20));
}

TEST_F(Runner, BlocksFollowTheDestinationTilesBottomRowFirst) {
  ImagePtr src = Strip(IMG_RGB24, 40, 30);
  FillRandom(src.get(), 2);
  auto dst = Grid(IMG_RGB24, 40, 30, 16, 16);
  DescPtr desc = CopyDesc(IMG_RGB24);
  const RectL whole = Whole(src.get());
  ASSERT_EQ(FxRun(dst->image(), src.get(), &whole, &whole, &whole, desc.get(), nullptr), 0);
  // Tiles of 16 over 40 x 30 give three columns and two rows, with the last column 8 wide and the
  // upper row 14 high. The source is a single strip, so this split can come from the destination's
  // tiles alone.
  const std::vector<RectL> expected = {{0, 15, 15, 0}, {16, 15, 31, 0}, {32, 15, 39, 0},
                                       {0, 29, 15, 16}, {16, 29, 31, 16}, {32, 29, 39, 16}};
  ASSERT_EQ(seen_.blocks.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_TRUE(RectEqual(&seen_.blocks[i], &expected[i])) << i;
  EXPECT_EQ(ReadAll(dst->image()), ReadAll(src.get()));
  EXPECT_EQ(desc->sourceBuffer, nullptr) << "a one-strip source is read in place";
}

// Two blocks that need the same rect read it once: a source change between them is not seen
// within the run, and is seen by the next run.
struct Changer {
  // The image whose pixel the first kernel call flips. It has to be the source of the run, because
  // the test is about whether the second block sees that flip.
  GridImage* source;
  int calls = 0;
};
Changer* g_changer = nullptr;

int CopyThenChange(uint8_t* dst, int32_t dstStride, int32_t x, int32_t y, int32_t width,
                   int32_t height, const uint8_t* src, int32_t srcStride, int32_t sw, int32_t sh,
                   const RectL* bounds, FxProgress* progress, EffectDesc* desc) {
  CopyKernel(dst, dstStride, x, y, width, height, src, srcStride, sw, sh, bounds, progress, desc);
  // Pixel (20, 20) belongs to the second block, so it is flipped after the first block is done and
  // before its own copy is made. The call count goes on into the next run, so the flip happens
  // once in all.
  if (g_changer->calls++ == 0) *g_changer->source->at(20, 20) ^= 0xFF;
  return FX_DONE;
}

TEST_F(Runner, BlocksNeedingTheSameRectReadItOncePerRun) {
  // Two tiles of 16 x 32 side by side give two blocks, and x = 20 falls into the second.
  auto src = Grid(IMG_GRAY8, 32, 32, 16, 32);
  FillRandom(src->image(), 3);
  const uint8_t before = *src->at(20, 20);
  auto dst = Grid(IMG_GRAY8, 32, 32, 16, 32);
  Changer changer{src.get()};
  g_changer = &changer;
  DescPtr desc = CopyDesc(IMG_GRAY8, WholeSource);
  desc->rowKernel = CopyThenChange;
  const RectL whole = Whole(src->image());
  ASSERT_EQ(FxRun(dst->image(), src->image(), &whole, &whole, &whole, desc.get(), nullptr), 0);
  EXPECT_EQ(changer.calls, 2);
  EXPECT_EQ(*dst->at(20, 20), before) << "the second block read its rows again";
  ASSERT_EQ(FxRun(dst->image(), src->image(), &whole, &whole, &whole, desc.get(), nullptr), 0);
  EXPECT_EQ(*dst->at(20, 20), uint8_t(before ^ 0xFF)) << "a new run reuses the last run's rows";
  // The pointer refers to a local of this test and is cleared before that local goes away.
  g_changer = nullptr;
}

TEST_F(Runner, AnAllZeroMappingIsRefused) {
  auto src = Grid(IMG_GRAY8, 32, 32, 16, 16);
  auto dst = Grid(IMG_GRAY8, 32, 32, 16, 16);
  DescPtr desc = CopyDesc(IMG_GRAY8, NoRect);
  const RectL whole = Whole(src->image());
  EXPECT_EQ(FxRun(dst->image(), src->image(), &whole, &whole, &whole, desc.get(), nullptr),
            FX_EMPTY_MAPPING);
}

TEST_F(Runner, TheMaskedWindowHandlerNeedsMasksOnBothImages) {
  ImagePtr src = Strip(IMG_GRAY8, 20, 20);
  ImagePtr dst = Strip(IMG_GRAY8, 20, 20);
  DescPtr desc(FxSetWholeImage(FxMakeWindowMean(IMG_GRAY8, 1, 100)));
  EXPECT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_NO_MASKS);
}

TEST_F(Runner, OutOfMemoryLeavesTheDestinationAsItWas) {
  // Both counts are tried because a failed allocation on any of several threads must also stop the
  // run before a byte is written.
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    auto src = Grid(IMG_RGB24, 300, 300, 144, 151);
    FillRandom(src->image(), 4);
    auto dst = Grid(IMG_RGB24, 300, 300, 144, 151);
    FillRandom(dst->image(), 5);
    const Bytes before = ReadAll(dst->image());
    DescPtr desc(FxMakeWindowMean(IMG_RGB24, 20, 100));
    int result;
    {
      // The ceiling lives in its own scope so that it is gone before the checks, which allocate a
      // copy of the image themselves.
      MemoryCeiling ceiling;
      result = FxRunWhole(dst->image(), src->image(), desc.get(), nullptr);
    }
    EXPECT_EQ(result, FX_NO_MEMORY) << threads;
    EXPECT_EQ(ReadAll(dst->image()), before) << threads;
  }
}

// The tile cache with a budget of one block of 20 pages, all held by locked tiles: a destination
// tile that is not in memory cannot be locked.
TEST_F(Runner, ATileThatCannotBeLockedEndsTheRun) {
  BudgetTileCache cache(20 * 65536);
  ASSERT_TRUE(cache.started());
  // A tiled source whose first tile is in memory, locked, and the rest not.
  ImagePtr tiled(ImgCreate(IMG_GRAY8, 512, 512, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ASSERT_TRUE(tiled && ImgIsTiled(tiled.get()));
  // The order matters: this tile has to be locked in memory before the remaining pages are taken,
  // and the destination is created after that, when no page is left for its tiles.
  ASSERT_TRUE(TileLockForWrite(&tiled->tileRows[0][0]));
  ASSERT_TRUE(cache.TakeEveryPage());
  ImagePtr dst(ImgCreate(IMG_GRAY8, 512, 512, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
  ImagePtr src = Strip(IMG_GRAY8, 512, 512);
  ASSERT_TRUE(dst && src);
  DescPtr desc = CopyDesc(IMG_GRAY8);
  EXPECT_EQ(FxRunWhole(dst.get(), src.get(), desc.get(), nullptr), FX_LOCK_FAILED);
  // The 3 x 3 median locks the tiles of a tiled source itself, and leaves none locked.
  DescPtr median(FxMakeMedian(IMG_GRAY8, 1));
  // The source's first tile can be locked but the next one cannot, so the median fails part way
  // and has to give back the lock it already holds.
  EXPECT_EQ(FxRunWhole(src.get(), tiled.get(), median.get(), nullptr), FX_LOCK_FAILED);
  // The test's own lock is released first. Any tile still locked after that was left behind by the
  // median.
  EXPECT_TRUE(TileUnlock(&tiled->tileRows[0][0]));
  for (int32_t r = 0; r < tiled->tilesDown; ++r)
    for (int32_t c = 0; c < tiled->tilesAcross; ++c)
      EXPECT_FALSE(TileIsLocked(&tiled->tileRows[r][c])) << r << "," << c;
}

struct Reports {
  std::vector<std::pair<uint32_t, uint32_t>> seen;
  // The callback's return value: nonzero lets the run go on and 0 asks it to stop.
  int answer = 1;
  std::thread::id caller = std::this_thread::get_id();
  // Atomic because it is raised exactly when a report arrives on another thread than the one that
  // made this record.
  std::atomic<int> elsewhere{0};
};

int Record(uint32_t done, uint32_t again, uint32_t total, void* data) {
  auto* reports = static_cast<Reports*>(data);
  EXPECT_EQ(done, again);
  if (std::this_thread::get_id() != reports->caller) reports->elsewhere++;
  reports->seen.emplace_back(done, total);
  return reports->answer;
}

// Fills in the progress for a run. The record is passed as a bare pointer, so it must outlive
// every run that uses this progress.
FxProgress Record(Reports* reports, int32_t steps) {
  FxProgress progress = {};
  progress.callback = Record;
  progress.userData = reports;
  progress.stepCount = steps;
  progress.span = 100;
  progress.granularity = 5;
  return progress;
}

// A kernel reports k times a block, every height / k rows, the first after the remainder: the
// window mean row by row, the 3 x 3 median in bands of rows, also when it reads its rows from
// the tiles.
TEST_F(Runner, KernelsReportAtTheirStepCount) {
  struct Case {
    int32_t height, steps;
    std::vector<uint32_t> rows;
  };
  // Ten rows in 3 steps are 3 rows a step with 1 left over, so the first report comes at row 1 and
  // the others at 4, 7 and 10. With fewer rows than steps, every row reports.
  const Case cases[] = {{9, 3, {3, 6, 9}}, {10, 3, {1, 4, 7, 10}}, {2, 5, {1, 2}}};
  for (const Case& c : cases) {
    for (EffectDesc* made : {FxMakeWindowMean(IMG_GRAY8, 1, 100), FxMakeMedian(IMG_GRAY8, 1)}) {
      ImagePtr src = Strip(IMG_GRAY8, 8, c.height);
      ImagePtr dst = Strip(IMG_GRAY8, 8, c.height);
      DescPtr desc(made);
      Reports reports;
      FxProgress progress = Record(&reports, c.steps);
      const RectL bounds = Whole(src.get());
      // The kernel is called directly rather than through the runner, so the reports carry its own
      // row counts with the block height as total, not percentages.
      ASSERT_EQ(desc->rowKernel(ImgPixelAddress(dst.get(), 0, 0), dst->rowBytes, 0, 0, 8, c.height,
                                ImgPixelAddress(src.get(), 0, 0), src->rowBytes, 8, c.height,
                                &bounds, &progress, desc.get()),
                FX_DONE);
      std::vector<uint32_t> rows;
      for (auto& [done, total] : reports.seen) {
        rows.push_back(done);
        EXPECT_EQ(total, uint32_t(c.height));
      }
      EXPECT_EQ(rows, c.rows) << c.height << " rows in " << c.steps << ", id " << desc->id;
    }
    // The median's rows read from the tiles, in the form of each vector level.
    const int32_t best = FxWindowUseVectors(99);
    for (int32_t level = 0; level <= best; ++level) {
      ASSERT_EQ(FxWindowUseVectors(level), level);
      DescPtr desc(FxMakeMedian(IMG_GRAY8, 1));
      auto src = Grid(IMG_GRAY8, 40, c.height, 40, c.height);
      ImagePtr dst = Strip(IMG_GRAY8, 40, c.height);
      FxTileRows tiles;
      // The tiles stay locked for as long as the kernel reads its rows from them, so the unlock
      // comes after the call.
      ASSERT_EQ(FxTileRowsLock(&tiles, src->image(), Whole(src->image()), 1), FX_TILE_ROWS_LOCKED);
      Reports reports;
      FxProgress progress = Record(&reports, c.steps);
      const RectL bounds = Whole(src->image());
      EXPECT_EQ(desc->tileRowKernel(ImgPixelAddress(dst.get(), 0, 0), dst->rowBytes, 0, 0, 40,
                                    c.height, &tiles, &bounds, &progress, desc.get()),
                FX_DONE);
      EXPECT_TRUE(FxTileRowsUnlock(&tiles));
      std::vector<uint32_t> rows;
      for (auto& [done, total] : reports.seen) rows.push_back(done);
      EXPECT_EQ(rows, c.rows) << c.height << " rows in " << c.steps << ", level " << level;
    }
    // The level is a global setting, so the best one is put back for whatever runs next.
    FxWindowUseVectors(best);
  }
}

// The window mean reads a copied rect, the 3 x 3 median its rows from the tiles.
TEST_F(Runner, AStopAtTheFirstReportEndsTheRunWithOne) {
  for (EffectDesc* made : {FxMakeWindowMean(IMG_GRAY8, 2, 100), FxMakeMedian(IMG_GRAY8, 1)}) {
    DescPtr desc(made);
    auto src = Grid(IMG_GRAY8, 64, 64, 16, 16);
    auto dst = Grid(IMG_GRAY8, 64, 64, 16, 16);
    FillRandom(src->image(), 6);
    FillRandom(dst->image(), 7);
    const Bytes before = ReadAll(dst->image());
    Reports reports;
    reports.answer = 0;
    FxProgress progress = Record(&reports, 20);
    EXPECT_EQ(FxRunWhole(dst->image(), src->image(), desc.get(), &progress), FX_CANCELLED);
    EXPECT_EQ(reports.seen.size(), 1u);
    // Only the first block's first rows may have changed.
    const Bytes after = ReadAll(dst->image());
    for (int32_t y = 0; y < 64; ++y) {
      for (int32_t x = 0; x < 64; ++x) {
        // The first block covers x and y from 0 to 15 and may be partly written when the stop
        // comes. Everything outside it must be untouched, which shows that no later block was
        // started.
        if (x >= 16 || y >= 16) {
          ASSERT_EQ(after[y * 64 + x], before[y * 64 + x]) << x << "," << y << " id " << desc->id;
        }
      }
    }
  }
}

TEST_F(Runner, RunsReportRisingPercentagesOnTheCallingThreadAlone) {
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    auto src = Grid(IMG_RGB24, 200, 150, 32, 32);
    auto dst = Grid(IMG_RGB24, 200, 150, 32, 32);
    DescPtr desc(FxMakeWindowMean(IMG_RGB24, 3, 100));
    Reports reports;
    FxProgress progress = Record(&reports, 20);
    ASSERT_EQ(FxRunWhole(dst->image(), src->image(), desc.get(), &progress), FX_DONE);
    ASSERT_FALSE(reports.seen.empty());
    // The reports of a whole run are percentages, so the last one has to be 100 of 100 and, by the
    // loop below, no value may come twice.
    EXPECT_EQ(reports.seen.back(), std::make_pair(100u, 100u));
    for (size_t i = 1; i < reports.seen.size(); ++i)
      EXPECT_GT(reports.seen[i].first, reports.seen[i - 1].first);
    EXPECT_EQ(reports.elsewhere, 0);
    // A stop answer stops the threads too.
    Reports stop;
    stop.answer = 0;
    FxProgress stopping = Record(&stop, 20);
    EXPECT_EQ(FxRunWhole(dst->image(), src->image(), desc.get(), &stopping), FX_CANCELLED) << threads;
    EXPECT_EQ(stop.elsewhere, 0);
    // One report and no more, even with 8 threads: after the stop answer the callback is not asked
    // again.
    EXPECT_EQ(stop.seen.size(), 1u) << threads;
  }
}

// A run onto its own source reads the source as it was: the same bytes as a run into another
// image, whatever the thread count.
TEST_F(Runner, ARunOntoItselfReadsTheSourceAsItWas) {
  auto src = Grid(IMG_RGB24, 90, 70, 16, 16);
  FillRandom(src->image(), 8);
  auto expected = Grid(IMG_RGB24, 90, 70, 16, 16);
  DescPtr desc(FxMakeWindowMean(IMG_RGB24, 4, 100));
  ASSERT_EQ(FxRunWhole(expected->image(), src->image(), desc.get(), nullptr), 0);
  for (int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    // A one-strip source is normally read in place. Here it is also the destination, and a window
    // that reaches 4 pixels out would pick up rows already written unless the run keeps the old
    // ones.
    ImagePtr self = Strip(IMG_RGB24, 90, 70);
    WriteAll(self.get(), ReadAll(src->image()));
    ASSERT_EQ(FxRunWhole(self.get(), self.get(), desc.get(), nullptr), 0);
    EXPECT_EQ(ReadAll(self.get()), ReadAll(expected->image())) << threads;
  }
}

TEST(FxHelpers, LuminanceGreyAndColourBytes) {
  const uint8_t orange[3] = {0, 128, 255};  // B, G, R
  // The row formula tested below would give (6 * 128 + 3 * 255 + 0) / 10 = 153 for this pixel, so
  // the two helpers are not interchangeable to the last unit.
  EXPECT_EQ(FxPixelLuminance(orange, IMG_RGB24), 152);
  const uint8_t noInk[4] = {0, 0, 0, 0};
  EXPECT_EQ(FxPixelLuminance(noInk, IMG_CMYK32), 255);
  const uint8_t grey = 77;
  EXPECT_EQ(FxPixelLuminance(&grey, IMG_GRAY8), 77);
  int32_t out[2];
  const uint8_t row[6] = {10, 20, 30, 200, 100, 0};
  FxRowToGrey(row, 2, IMG_RGB24, out);
  // Green weighs 6, red 3 and blue 1 in tenths: (120 + 90 + 10) / 10 = 22 for the first pixel and
  // (600 + 0 + 200) / 10 = 80 for the second.
  EXPECT_EQ(out[0], (6 * 20 + 3 * 30 + 10) / 10);
  EXPECT_EQ(out[1], (6 * 100 + 3 * 0 + 200) / 10);
  const uint8_t cmyk[4] = {100, 50, 0, 10};  // red 145, green 195, blue 245 taken away
  FxRowToGrey(cmyk, 1, IMG_CMYK32, out);
  // Each ink is added to the black and taken from 255, so cyan 100 with black 10 leaves red 145.
  // The sum is (1170 + 435 + 245) / 10 = 185.
  EXPECT_EQ(out[0], (6 * 195 + 3 * 145 + 245) / 10);

  uint8_t bytes[4] = {};
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);  // stored B, G, R
  EXPECT_EQ(FxColorToPixelByType(red, bytes, IMG_RGB24), 3);
  EXPECT_EQ(bytes[2], 255);
  // The return value is the number of bytes written; a type the helper does not know gives 0.
  EXPECT_EQ(FxColorToPixelByType(red, bytes, 42), 0);
  FxColorToPixel(red, bytes, 3, 0);
  EXPECT_EQ(bytes[0], 255) << "form 0 is R, G, B";
  FxFree(nullptr);
}

TEST(FxHelpers, APaletteRoundTripsThroughARow) {
  PalettePtr palette(PalCreate(PAL_COLORS, 256));
  // The three channels differ in nearly every entry, so swapped channels would show. Entry 9 is 9,
  // 246, 63.
  for (int i = 0; i < 256; ++i) PalSetEntry(palette.get(), i, i, 255 - i, (i * 7) & 255);
  ImagePtr row(FxPaletteToImage(palette.get()));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->type, IMG_RGB24);
  EXPECT_EQ(row->width, 256);
  EXPECT_EQ(row->height, 1);
  const uint8_t* pixel = ImgPixelAddress(row.get(), 9, 0);
  // Entry i becomes pixel i of the single row, stored B, G, R like other RGB images, so red is
  // byte 2.
  EXPECT_EQ(pixel[2], 9);
  EXPECT_EQ(pixel[1], 255 - 9);
  PalettePtr back(PalCreate(PAL_COLORS, 256));
  FxImageToPalette(back.get(), row.get());
  EXPECT_EQ(std::memcmp(PalEntries(back.get()), PalEntries(palette.get()), 256 * 3), 0);
}

}  // namespace
