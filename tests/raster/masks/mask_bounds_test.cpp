// Mask bounds from coverage runs, from records and from a scan, and the coverage refresh.
#include "raster/masks/mask_bounds.h"

#include <gtest/gtest.h>

#include "raster/runs/coverage.h"
#include "raster/runs/mask_rec.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/masks/mask_test_util.h"
#include "tests/raster/rect_print.h"

namespace {

using namespace mask_test;

// Runs of one state per row given as lists of {state, length}.
struct RowSpec {
  std::vector<std::pair<int32_t, int32_t>> runs;
};

CoverageRuns* MakeRuns(int32_t width, const std::vector<RowSpec>& rows) {
  CoverageRuns* runs = nullptr;
  EXPECT_EQ(CovCreate(&runs, width, int32_t(rows.size()), nullptr, 128), 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    CovRow& row = runs->row[i];
    CovRowClear(&row);
    EXPECT_EQ(CovRowGrow(&row, int32_t(rows[i].runs.size()) + 1), 1);
    for (const auto& [state, length] : rows[i].runs) {
      row.runs[row.count++] = CovRun{state, length, nullptr, 0};
    }
  }
  return runs;
}

TEST(MaskBounds, CoverageRunBounds) {
  struct Case {
    const char* what;
    int32_t width;
    std::vector<RowSpec> rows;
    int found;
    RectL rect;
  };
  const Case cases[] = {
      {"a row without a covered pixel", 10, {{{{COV_CLEAR, 4}, {COV_CLEAR, 6}}}}, 0, {0, 0, -1, 0}},
      {"one clear run", 10, {{{{COV_CLEAR, 10}}}}, 0, {0, 0, -1, 0}},
      {"one covered pixel at (3, 1)",
       10,
       {{{{COV_CLEAR, 10}}}, {{{COV_CLEAR, 3}, {COV_SET, 1}, {COV_CLEAR, 6}}}, {{{COV_CLEAR, 10}}}},
       1,
       {3, 1, 3, 1}},
      {"a partial run counts",
       8,
       {{{{COV_CLEAR, 5}, {COV_PARTIAL, 2}, {COV_CLEAR, 1}}}},
       1,
       {5, 0, 6, 0}},
      {"one covered run spans the width whatever its length",
       10,
       {{{{COV_SET, 3}}}},
       1,
       {0, 0, 9, 0}},
      {"rows with no runs are skipped",
       6,
       {{{}}, {{{COV_SET, 2}, {COV_CLEAR, 4}}}, {{}}, {{{COV_CLEAR, 4}, {COV_SET, 2}}}},
       1,
       {0, 3, 5, 1}},
  };
  for (const Case& c : cases) {
    CoverageRuns* runs = MakeRuns(c.width, c.rows);
    RectL r = {7, 7, 7, 7};
    EXPECT_EQ(CovBounds(&r, runs), c.found) << c.what;
    EXPECT_EQ(r, c.rect);
    CovFree(runs);
  }
}

TEST(MaskBounds, RecordBoundsNeedRuns) {
  RectL r;
  EXPECT_EQ(MaskRecBounds(&r, nullptr), 0);
  RecordPtr bare(MaskRecAlloc(4, 4));
  EXPECT_EQ(MaskRecBounds(&r, bare.get()), 0);
  RecordPtr full(MaskRecCreate(4, 3));
  EXPECT_EQ(MaskRecBounds(&r, full.get()), 1);
  EXPECT_EQ(r, (RectL{0, 2, 3, 0}));
}

// The same mask found with and without its runs, over several tiles.
TEST(MaskBounds, MaskBoundsFromRunsAndFromPixels) {
  ScratchTileCache cache;
  ASSERT_TRUE(cache.Start("mask-bounds"));
  ImagePtr mask = Mask(600, 400);
  ASSERT_EQ(mask->storage, IMG_STORE_TILES);
  RectL r;
  EXPECT_EQ(ImgMaskBounds(&r, mask.get()), 0) << "an empty mask without runs";
  EXPECT_EQ(r, (RectL{0, 0, -1, 0}));

  SetLevels(mask.get(), [](int32_t x, int32_t y) {
    return (x == 270 && y == 300) || (x == 40 && y == 17) ? 3 : 0;
  });
  EXPECT_NE(ImgMaskBounds(&r, mask.get()), 0);
  EXPECT_EQ(r, (RectL{40, 300, 270, 17}));

  // The refresh makes the runs; the bounds then come from them and agree.
  EXPECT_EQ(ImgRefreshCoverage(mask.get(), nullptr), 1);
  ASSERT_NE(mask->coverage, nullptr);
  EXPECT_EQ(ImgMaskBounds(&r, mask.get()), 1);
  EXPECT_EQ(r, (RectL{40, 300, 270, 17}));

  // A refresh over a rect follows a change there only.
  SetLevels(mask.get(), [](int32_t x, int32_t y) { return x == 599 && y == 0 ? 255 : 0; });
  const RectL corner = {590, 5, 599, 0};
  EXPECT_EQ(ImgRefreshCoverage(mask.get(), &corner), 1);
  EXPECT_EQ(ImgMaskBounds(&r, mask.get()), 1);
  EXPECT_EQ(r, (RectL{40, 300, 599, 0}));  // rows outside the rect keep their old runs
  EXPECT_EQ(ImgRefreshCoverage(nullptr, nullptr), 0);
}

}  // namespace
