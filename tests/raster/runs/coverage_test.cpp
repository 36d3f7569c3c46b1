// Coverage runs of 8-bit mask images: creation, fills by tile column, rebuilding from pixels
// across tiles, rect updates and run lookup.
#include "raster/runs/coverage.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "raster/cache/tile.h"
#include "raster/image.h"
#include "tests/raster/grid_image.h"

namespace {

using Runs = std::vector<std::pair<int, int>>;  // state, length

Runs RunsOf(const CovRow& row) {
  Runs out;
  for (int i = 0; i < row.count; ++i) out.push_back({row.runs[i].state, row.runs[i].length});
  return out;
}

// Checks a row of an image's runs against its pixels: lengths add up, states follow the
// levels, no run crosses a tile edge, and every run points at its own first pixel.
void ExpectRowMatches(GridImage& img, const CoverageRuns* runs, int y) {
  const CovRow& row = runs->row[y];
  int x = 0;
  for (int i = 0; i < row.count; ++i) {
    const CovRun& run = row.runs[i];
    ASSERT_GT(run.length, 0);
    TileRec* tile = ImgTileAt(img.image(), x, y);
    ASSERT_EQ(run.source, tile) << "row " << y << " x " << x;
    EXPECT_EQ(&run.source->data[run.offset], img.at(x, y));
    EXPECT_LE(x + run.length - 1, tile->rect.x1);
    for (int k = 0; k < run.length; ++k) {
      ASSERT_EQ(run.state, CovStateOf(*img.at(x + k, y), runs->threshold))
          << "row " << y << " x " << x + k;
    }
    x += run.length;
  }
  EXPECT_EQ(x, img.image()->width);
  EXPECT_EQ(row.total, img.image()->width);
}

TEST(Coverage, NewRunsAreSetPerTileColumn) {
  GridImage img(ImgWrapBuffer(IMG_MASK8, 300, 3, 0, 0, nullptr), 256, 256);
  ASSERT_EQ(ImgAllocCoverage(img.image()), 1);
  const CoverageRuns* runs = img.image()->coverage;
  EXPECT_EQ(runs->sourceKind, COV_FROM_BYTES);
  EXPECT_EQ(runs->threshold, 0);
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(RunsOf(runs->row[y]), (Runs{{COV_SET, 256}, {COV_SET, 44}}));
    EXPECT_EQ(runs->row[y].runs[0].source, &img.image()->tileRows[0][0]);
    EXPECT_EQ(runs->row[y].runs[1].source, &img.image()->tileRows[0][1]);
    EXPECT_EQ(runs->row[y].runs[1].offset, y * 256);
  }
  EXPECT_TRUE(CovIsSet(runs, 299, 2));
  EXPECT_FALSE(CovIsSet(runs, 300, 2));
  EXPECT_FALSE(CovIsSet(runs, 0, 3));
  EXPECT_FALSE(CovIsSet(nullptr, 0, 0));
  ImgFreeCoverage(img.image());
  EXPECT_EQ(img.image()->coverage, nullptr);
}

TEST(Coverage, LevelsGiveThreeOrTwoStates) {
  ImageHeader* image = ImgCreate(IMG_MASK8, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  ASSERT_NE(image, nullptr);
  const uint8_t levels[4] = {0, 0, 128, 255};
  for (int x = 0; x < 4; ++x) *ImgPixelAddress(image, x, 0) = levels[x];
  ASSERT_EQ(ImgBuildCoverage(image), 1);
  const CovRow& row = image->coverage->row[0];
  EXPECT_EQ(RunsOf(row), (Runs{{COV_CLEAR, 2}, {COV_PARTIAL, 1}, {COV_SET, 1}}));
  EXPECT_EQ(row.runs[1].source, image->tileRows[0]);
  EXPECT_EQ(row.runs[1].offset, 2);  // the partial run's first pixel

  image->coverage->threshold = 128;
  ASSERT_EQ(ImgUpdateCoverageRect(image, nullptr), 1);
  EXPECT_EQ(RunsOf(image->coverage->row[0]), (Runs{{COV_CLEAR, 2}, {COV_SET, 2}}));
  ImgFree(image);
}

TEST(Coverage, FindRun) {
  ImageHeader* image = ImgCreate(IMG_MASK8, 4, 1, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  const uint8_t levels[4] = {0, 0, 128, 255};
  for (int x = 0; x < 4; ++x) *ImgPixelAddress(image, x, 0) = levels[x];
  ASSERT_EQ(ImgBuildCoverage(image), 1);
  const CovRow& row = image->coverage->row[0];
  struct Case {
    int x;
    int run;
    int remaining;
  };
  const Case cases[] = {{0, 0, 2}, {1, 0, 1}, {2, 1, 1}, {3, 2, 1}, {4, -1, 0}, {-1, -1, 0}};
  for (const auto& c : cases) {
    int32_t remaining = 0;
    const CovRun* run = CovRowFindRun(&row, c.x, &remaining);
    if (c.run < 0) {
      EXPECT_EQ(run, nullptr) << c.x;  // x at the total, or before the row
      continue;
    }
    EXPECT_EQ(run, &row.runs[c.run]) << c.x;
    EXPECT_EQ(remaining, c.remaining) << c.x;
  }
  ImgFree(image);
}

TEST(Coverage, RebuildsAcrossTilesAndUpdatesRects) {
  std::mt19937 rng(5);
  // 5 x 3 tiles, the last column and row cut short.
  GridImage img(ImgWrapBuffer(IMG_MASK8, 23, 9, 0, 0, nullptr), 5, 4);
  const uint8_t levels[] = {0, 0, 0, 255, 255, 255, 17, 128};
  auto scatter = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) *img.at(x, y) = levels[rng() % 8];
    }
  };
  scatter(0, 0, 22, 8);
  // Long uniform stretches, so that the word-wise skips and their ends are crossed.
  for (int x = 2; x < 21; ++x) *img.at(x, 3) = 255;
  for (int x = 0; x < 23; ++x) *img.at(x, 5) = 0;
  ASSERT_EQ(ImgBuildCoverage(img.image()), 1);
  for (int y = 0; y < 9; ++y) ExpectRowMatches(img, img.image()->coverage, y);

  // Only the rect's pixels change; the runs around it keep their sources and offsets.
  scatter(3, 2, 16, 6);
  const RectL rect = {3, 6, 16, 2};
  ASSERT_EQ(ImgUpdateCoverageRect(img.image(), &rect), 1);
  for (int y = 0; y < 9; ++y) ExpectRowMatches(img, img.image()->coverage, y);

  // A rect reaching past the image is clipped to it.
  scatter(20, 0, 22, 8);
  const RectL beyond = {20, 40, 40, -3};
  ASSERT_EQ(ImgUpdateCoverageRect(img.image(), &beyond), 1);
  for (int y = 0; y < 9; ++y) ExpectRowMatches(img, img.image()->coverage, y);
}

TEST(Coverage, RefusedRebuilds) {
  ImageHeader* rgb = ImgCreate(IMG_RGB24, 4, 4, 0, 0, IMG_STORE_STRIP, nullptr, nullptr);
  EXPECT_EQ(ImgBuildCoverage(rgb), 0);
  EXPECT_EQ(ImgUpdateCoverageRect(rgb, nullptr), 0);  // no runs
  ImgFree(rgb);

  CoverageRuns* runs = nullptr;
  EXPECT_EQ(CovCreate(&runs, -1, 4, nullptr, 128), 0);
  EXPECT_EQ(runs, nullptr);
  ASSERT_EQ(CovCreate(&runs, 4, 2, nullptr, 128), 1);
  ASSERT_EQ(CovCreate(&runs, 6, 1, nullptr, 128), 1);  // frees what it held
  EXPECT_EQ(runs->width, 6);
  EXPECT_EQ(RunsOf(runs->row[0]), (Runs{{COV_SET, 6}}));
  ASSERT_EQ(CovFill(runs, 40, nullptr), 1);
  EXPECT_EQ(RunsOf(runs->row[0]), (Runs{{COV_PARTIAL, 6}}));
  CovFree(runs);
}

}  // namespace
