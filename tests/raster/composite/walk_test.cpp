// The region walker: runs through transparency records and mask images (with and without
// coverage runs, across tiles, placed by source rects and scaled), the callbacks' order and
// results, and the progress steps.
#include "raster/composite/region_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "raster/draw_context.h"
#include "raster/progress.h"
#include "raster/runs/coverage.h"
#include "raster/runs/mask_runs.h"
#include "tests/raster/composite/comp_test_util.h"
#include "tests/raster/grid_image.h"

namespace {

// What a walk delivered: the coverage of every pixel run over (the product of its rows, 255 for
// a run without rows) and the callbacks seen.
struct Recorder {
  std::map<std::pair<int, int>, int> covered;
  std::string calls;
  int stopAfter = -1;  // run calls allowed before a run answers 0
  int runs = 0;
  int maxRows = 0;
};

int RecordRun(void* c, int32_t x, int32_t y, int32_t count, const KernelCoverage* cov) {
  auto* r = static_cast<Recorder*>(c);
  r->calls += "r";
  if (r->stopAfter >= 0 && r->runs++ >= r->stopAfter) return 0;
  r->maxRows = std::max(r->maxRows, cov ? (cov->row0 != nullptr) + (cov->row1 != nullptr) : 0);
  for (int i = 0; i < count; ++i) {
    int v = 255;
    if (cov && cov->row0) v = v * cov->row0[i] / 255;
    if (cov && cov->row1) v = v * cov->row1[i] / 255;
    EXPECT_FALSE(r->covered.count({x + i, y})) << "pixel covered twice";
    r->covered[{x + i, y}] = v;
  }
  return 1;
}

RegionOps RecorderOps(Recorder* r) {
  return {r,
          [](void* c, const RectL*) {
            static_cast<Recorder*>(c)->calls += "b";
            return 1;
          },
          [](void* c) { static_cast<Recorder*>(c)->calls += "n"; },
          RecordRun,
          [](void* c) { static_cast<Recorder*>(c)->calls += "f"; }};
}

// The same, also taking runs of several rows (recorded as "R").
RegionOps RowsRecorderOps(Recorder* r) {
  RegionOps ops = RecorderOps(r);
  ops.runRows = [](void* c, int32_t x, int32_t y, int32_t count, int32_t rows,
                   const KernelCoverage* cov) {
    auto* r = static_cast<Recorder*>(c);
    r->calls += "R";
    for (int32_t k = 0; k < rows; ++k) {
      if (!RecordRun(c, x, y + k, count, cov)) return 0;
      r->calls.pop_back();
    }
    return 1;
  };
  return ops;
}

RectL Rect(int x0, int top, int x1, int bottom) { return {x0, top, x1, bottom}; }

TEST(RegionWalk, ZeroMaskGivesNoRunAndEndsWithFinish) {
  GridImage mask(ImgWrapBuffer(IMG_MASK8, 20, 6, 0, 0, nullptr), 8, 4);
  Recorder r;
  const RegionOps ops = RecorderOps(&r);
  const RectL rect = Rect(0, 5, 19, 0), at = Rect(0, 5, 19, 0);
  EXPECT_EQ(ImgWalkRegion(nullptr, &ops, &rect, nullptr, nullptr, nullptr, mask.image(), &at,
                          nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_TRUE(r.covered.empty());
  EXPECT_EQ(r.calls, "bnnnnnnf");

  // Without the skip-zero flag the zeros are walked as partial runs.
  DrawContext* ctx = CtxCreate();
  ctx->maskImageFlag = 0;
  Recorder all;
  const RegionOps allOps = RecorderOps(&all);
  EXPECT_EQ(ImgWalkRegion(ctx, &allOps, &rect, nullptr, nullptr, nullptr, mask.image(), &at,
                          nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(all.covered.size(), 120u);
  EXPECT_EQ(all.covered.at({3, 3}), 0);
  CtxFree(ctx);
}

TEST(RegionWalk, StoppingRunAndItemlessWalks) {
  GridImage mask(ImgWrapBuffer(IMG_MASK8, 10, 3, 0, 0, nullptr), 4, 4);
  FillImage(mask.image(), [](int, int, uint8_t* p) { *p = 255; });
  const RectL rect = Rect(0, 2, 9, 0);
  Recorder r;
  r.stopAfter = 1;
  const RegionOps ops = RecorderOps(&r);
  EXPECT_EQ(ImgWalkRegion(nullptr, &ops, &rect, nullptr, nullptr, nullptr, mask.image(), &rect,
                          nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(r.calls, "brrf");  // tiles 4 wide: the second run answers 0

  // No item and no next-row callback: one run with no coverage.
  Recorder once;
  RegionOps onceOps = RecorderOps(&once);
  onceOps.nextRow = nullptr;
  int32_t seen[3] = {-1, -1, -1};
  onceOps.context = seen;
  onceOps.begin = nullptr;
  onceOps.finish = nullptr;
  onceOps.run = [](void* c, int32_t x, int32_t y, int32_t count, const KernelCoverage* cov) {
    auto* s = static_cast<int32_t*>(c);
    EXPECT_EQ(cov, nullptr);
    s[0] = x, s[1] = y, s[2] = count;
    return 1;
  };
  const RectL far = Rect(5, 9, 11, 7);
  EXPECT_EQ(ImgWalkRegion(nullptr, &onceOps, &far, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 0);
  EXPECT_EQ(seen[2], 7);

  // Without items but with a next-row callback: one run a row over the whole width.
  Recorder rows;
  const RegionOps rowOps = RecorderOps(&rows);
  EXPECT_EQ(ImgWalkRegion(nullptr, &rowOps, &far, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr),
            1);
  EXPECT_EQ(rows.calls, "brnrnrnf");
  EXPECT_EQ(rows.covered.size(), 21u);
  EXPECT_TRUE(rows.covered.count({11, 9}));
}

// Random mask images across tiles (with and without coverage runs) and a transparency record,
// each placed at an offset, walked over a rect; every pixel's coverage must be the product of
// the items at that pixel.
TEST(RegionWalk, RunsMatchEveryItemPixelByPixel) {
  std::mt19937 rng(11);
  auto level = [&]() -> uint8_t {
    const int k = rng() % 6;
    return k < 2 ? 0 : k < 4 ? 255 : uint8_t(1 + rng() % 254);
  };
  for (int round = 0; round < 4; ++round) {
    const bool runs = round & 1;
    GridImage dstMask(ImgWrapBuffer(IMG_MASK8, 37, 15, 0, 0, nullptr), 9, 4);
    GridImage srcMask(ImgWrapBuffer(IMG_MASK8, 30, 20, 0, 0, nullptr), 7, 6);
    // Stretches of one level, so that runs and tile edges interleave.
    for (ImageHeader* m : {dstMask.image(), srcMask.image()}) {
      FillImage(m, [&, v = uint8_t(0)](int x, int, uint8_t* p) mutable {
        if (x == 0 || rng() % 4 == 0) v = level();
        *p = v;
      });
      if (runs) {
        ASSERT_EQ(ImgBuildCoverage(m), 1);
      }
    }
    GridImage bits(ImgWrapBuffer(IMG_BITS1, 40, 18, 0, 0, nullptr), 16, 5);
    for (int y = 0; y < 18; ++y) {
      for (int x = 0; x < 40; ++x) SetBit(bits.image(), x, y, (x / 3 + y) % 4 != 0);
    }
    RecordPtr record(MaskRecAlloc(40, 18));
    ASSERT_EQ(MaskRecFromBits(record.get(), bits.image(), nullptr), 1);

    // Destination items in destination coordinates; the source mask in source coordinates,
    // whose rect sits 6 left of and 2 below the destination rect.
    const RectL rect = Rect(2, 16, 35, 1), src = Rect(-4, 14, 29, -1);
    const RectL dstMaskAt = Rect(1, 16, 37, 2), recordAt = Rect(-3, 14, 36, -3);
    const RectL srcMaskAt = Rect(-2, 19, 27, 0);
    Recorder r;
    const RegionOps ops = RecorderOps(&r);
    ASSERT_EQ(ImgWalkRegion(nullptr, &ops, &rect, &src, record.get(), &recordAt, dstMask.image(),
                            &dstMaskAt, nullptr, nullptr, srcMask.image(), &srcMaskAt),
              1);
    EXPECT_EQ(r.maxRows, 2);
    for (int y = rect.bottom; y <= rect.top; ++y) {
      for (int x = rect.x0; x <= rect.x1; ++x) {
        auto in = [&](int ix, int iy, int w, int h) { return ix >= 0 && iy >= 0 && ix < w && iy < h; };
        const int rx = x - recordAt.x0, ry = y - recordAt.bottom;
        const int mx = x - dstMaskAt.x0, my = y - dstMaskAt.bottom;
        const int sx = x - 6 - srcMaskAt.x0, sy = y - 2 - srcMaskAt.bottom;
        const bool inside = in(rx, ry, 40, 18) && CovIsSet(record->runs, rx, ry) &&
                            in(mx, my, 37, 15) && *Px(dstMask.image(), mx, my) &&
                            in(sx, sy, 30, 20) && *Px(srcMask.image(), sx, sy);
        auto it = r.covered.find({x, y});
        ASSERT_EQ(it != r.covered.end(), inside) << x << "," << y << " round " << round;
        if (inside) {
          EXPECT_EQ(it->second, 255 * *Px(dstMask.image(), mx, my) / 255 *
                                    *Px(srcMask.image(), sx, sy) / 255);
        }
      }
    }
  }
}

// Mask tiles that each hold one level (0, 255 or two partial ones; one broken by a byte part way
// up) give their runs again for the rows above without being read: every pixel's coverage
// is still the product of the masks', each row is stepped, and with runRows the same pixels
// come in runs of several rows. Under a progress callback rows come one at a time, so that a
// cancel stops the walk where it would.
TEST(RegionWalk, RowsOverOneLevelTilesComeAgainAlike) {
  // The first is more tiles across than a walk holds at once.
  GridImage dstMask(ImgWrapBuffer(IMG_MASK8, 40, 30, 0, 0, nullptr), 4, 7);
  GridImage srcMask(ImgWrapBuffer(IMG_MASK8, 36, 33, 0, 0, nullptr), 12, 10);
  static constexpr uint8_t kLevels[4] = {0, 255, 90, 140};
  for (GridImage* m : {&dstMask, &srcMask}) {
    FillImage(m->image(), [&](int x, int y, uint8_t* p) {
      const int32_t w = m->image()->tileWidth, h = m->image()->tileHeight;
      const int32_t c = x / w, r = y / h;
      const bool broken = c == 2 && r == 0 && x % w == 1 && y % h == 4;
      *p = broken ? 200 : kLevels[(c * 3 + c / 8 + r) % 4];
    });
  }
  const RectL rect = Rect(3, 31, 41, 2), src = Rect(1, 30, 39, 1);
  const RectL dstMaskAt = Rect(2, 31, 41, 2), srcMaskAt = Rect(0, 32, 35, 0);
  std::map<std::pair<int, int>, int> seen[2];
  for (int rows = 0; rows < 2; ++rows) {
    Recorder r;
    const RegionOps ops = rows ? RowsRecorderOps(&r) : RecorderOps(&r);
    ASSERT_EQ(ImgWalkRegion(nullptr, &ops, &rect, &src, nullptr, nullptr, dstMask.image(),
                            &dstMaskAt, nullptr, nullptr, srcMask.image(), &srcMaskAt),
              1);
    for (int y = rect.bottom; y <= rect.top; ++y) {
      for (int x = rect.x0; x <= rect.x1; ++x) {
        const int mx = x - dstMaskAt.x0, my = y - dstMaskAt.bottom;
        const int sx = x - 2 - srcMaskAt.x0, sy = y - 1 - srcMaskAt.bottom;
        const bool within = mx >= 0 && my >= 0 && mx < 40 && my < 30 && sx < 36 && sy < 33;
        const int a = within ? *Px(dstMask.image(), mx, my) : 0;
        const int b = within ? *Px(srcMask.image(), sx, sy) : 0;
        auto it = r.covered.find({x, y});
        ASSERT_EQ(it != r.covered.end(), a && b) << x << "," << y << " rows " << rows;
        if (a && b) { EXPECT_EQ(it->second, 255 * a / 255 * b / 255) << x << "," << y; }
      }
    }
    seen[rows] = r.covered;
    const size_t steps = size_t(std::count(r.calls.begin(), r.calls.end(), 'n'));
    if (rows) {
      EXPECT_NE(r.calls.find('R'), std::string::npos);
      EXPECT_LT(steps, size_t(RectHeight(rect)));
    } else {
      EXPECT_EQ(steps, size_t(RectHeight(rect)));
    }
  }
  EXPECT_EQ(seen[0], seen[1]);

  DrawContext* ctx = CtxCreate();
  ctx->progress = [](uint32_t, uint32_t, void*) { return 0; };
  GridImage full(ImgWrapBuffer(IMG_MASK8, 4, 103, 0, 0, nullptr), 4, 60);
  FillImage(full.image(), [](int, int, uint8_t* p) { *p = 255; });
  Recorder cancelled;
  const RegionOps cancelOps = RowsRecorderOps(&cancelled);
  const RectL tall = Rect(0, 102, 3, 0);
  EXPECT_EQ(ImgWalkRegion(ctx, &cancelOps, &tall, nullptr, nullptr, nullptr, full.image(),
                          nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(cancelled.calls, "brnrnrnf");
  CtxFree(ctx);
}

TEST(RegionWalk, ScaledSourceItemsAreResampledOntoTheRect) {
  // A source record of 10 x 4 whose left half is set, stretched onto a rect twice as wide.
  auto record = RecordPtr(MaskRecCreate(10, 4));
  ImagePtr bits = MakeImage(IMG_BITS1, 10, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 10; ++x) SetBit(bits.get(), x, y, x < 5);
  }
  ASSERT_EQ(MaskRecFromBits(record.get(), bits.get(), nullptr), 1);
  const RectL rect = Rect(100, 3, 119, 0), src = Rect(0, 3, 9, 0), at = Rect(0, 3, 9, 0);
  Recorder r;
  const RegionOps ops = RecorderOps(&r);
  ASSERT_EQ(ImgWalkRegion(nullptr, &ops, &rect, &src, nullptr, nullptr, nullptr, nullptr,
                          record.get(), &at, nullptr, nullptr),
            1);
  EXPECT_EQ(r.covered.size(), 40u);
  EXPECT_TRUE(r.covered.count({109, 2}));
  EXPECT_FALSE(r.covered.count({110, 2}));
}

TEST(RegionWalk, ProgressComesInSteps) {
  DrawContext* ctx = CtxCreate();
  std::vector<uint32_t> reports;
  ctx->progressData = &reports;
  ctx->progress = [](uint32_t done, uint32_t total, void* data) {
    EXPECT_EQ(total, 103u);
    static_cast<std::vector<uint32_t>*>(data)->push_back(done);
    return 1;
  };
  Recorder r;
  const RegionOps ops = RecorderOps(&r);
  const RectL rect = Rect(0, 102, 3, 0);
  ASSERT_EQ(ImgWalkRegion(ctx, &ops, &rect, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr),
            1);
  ASSERT_EQ(reports.size(), 21u);
  EXPECT_EQ(reports[0], 3u);
  EXPECT_EQ(reports[1], 8u);
  EXPECT_EQ(reports.back(), 103u);

  // A callback that answers 0 cancels: the walk ends with 0 after its finish.
  ctx->progress = [](uint32_t, uint32_t, void*) { return 0; };
  Recorder cancelled;
  const RegionOps cancelOps = RecorderOps(&cancelled);
  EXPECT_EQ(ImgWalkRegion(ctx, &cancelOps, &rect, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(cancelled.calls, "brnrnrnf");
  CtxFree(ctx);
}

}  // namespace
