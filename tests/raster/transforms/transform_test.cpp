// The affine image transform: argument checks, the axis-aligned path, exact quarter turns,
// backgrounds and boundaries of turned pictures, source rects, progress and cancelling,
// singular matrices, far source positions, thread counts and a small tile cache.
#include "raster/transforms/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "raster/cache/image_fill.h"
#include "raster/kernels/engine.h"
#include "raster/transfer.h"
#include "raster/transforms/rotate.h"
#include "tests/raster/transforms/xform_cache_test.h"
#include "tests/raster/masks/mask_test_util.h"
#include "tests/raster/transforms/xform_test_util.h"

namespace {

using namespace xform_test;
using mask_test::ThreadCount;

constexpr Kind kGray = {IMG_GRAY8, 8};
constexpr Kind kRgb = {IMG_RGB24, 24};

using XformTransform = XformTest;

int Transform(DrawContext* ctx, ImageHeader* src, ImageHeader* dst, const RectL* dstRect,
              const RectL* srcRect, const Matrix2D& m) {
  return ImgTransformCore(ctx, src, dst, dstRect, srcRect, m.m0, m.m1, m.m2, m.m3, m.m4, m.m5);
}

Matrix2D Turn(double degrees, double tx, double ty) {
  Matrix2D turn, shift;
  ImgMtxSetRotation(&turn, degrees * std::numbers::pi / 180);
  ImgMtxSetTranslation(&shift, tx, ty);
  ImgMtxMultiply(&turn, &turn, &shift);
  return turn;
}

TEST_F(XformTransform, RefusesBadArgumentsUntouched) {
  std::mt19937 rng(1);
  auto src = GridOf(kGray, 20, 20, 8, 8);
  auto dst = GridOf(kGray, 20, 20, 8, 8);
  auto rgb = GridOf(kRgb, 20, 20, 8, 8);
  FillRandom(src->image(), &rng);
  FillRandom(dst->image(), &rng);
  const Bytes before = Snapshot(dst->image());
  const Matrix2D turn = Turn(30, 5, 5);
  const RectL outside[] = {{-1, 19, 19, 0}, {0, 20, 19, 0}, {0, 19, 20, 0}, {0, 19, 19, -1}};
  for (const RectL& r : outside) {
    EXPECT_EQ(Transform(ctx_.get(), src->image(), dst->image(), &r, nullptr, turn), 0);
  }
  EXPECT_EQ(Transform(ctx_.get(), src->image(), rgb->image(), nullptr, nullptr, turn), 0);
  EXPECT_EQ(Transform(ctx_.get(), nullptr, dst->image(), nullptr, nullptr, turn), 0);
  // A singular matrix has no inverse; so has one whose determinant is below 1e-12.
  EXPECT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, {1, 2, 0, 2, 4, 0}),
            0);
  EXPECT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr,
                      {1e-7, 1e-7, 3, -1e-7, 1e-7, 3}),
            0);
  EXPECT_EQ(Snapshot(dst->image()), before);
}

TEST_F(XformTransform, MatricesWithoutTurnTakeTheAxisAlignedPath) {
  std::mt19937 rng(2);
  auto src = GridOf(kGray, 16, 12, 5, 5);
  FillRandom(src->image(), &rng);
  const Matrix2D cases[] = {{1, 0, 0, 0, 1, 0}, {1, -0.0, 0, -0.0, 1, 0}, {1, 0.0, 0, -0.0, 1, 0}};
  for (const Matrix2D& m : cases) {
    auto dst = GridOf(kGray, 16, 12, 7, 3);
    XformCounts before, after;
    ImgXformCountsRead(&before);
    EXPECT_NE(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, m), 0);
    ImgXformCountsRead(&after);
    EXPECT_EQ(after.spans, before.spans);
    EXPECT_EQ(Snapshot(dst->image()), Snapshot(src->image()));
  }
  // A turn does reach the kernels.
  auto dst = GridOf(kGray, 16, 12, 7, 3);
  XformCounts before, after;
  ImgXformCountsRead(&before);
  EXPECT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, Turn(1, 0, 0)), 1);
  ImgXformCountsRead(&after);
  EXPECT_GT(after.spans, before.spans);
}

// A quarter turn from the rotation geometry, nearest, moves every pixel to exactly one place.
TEST_F(XformTransform, QuarterTurnIsAnExactPermutation) {
  std::mt19937 rng(3);
  for (const int32_t degrees : {90, 180, 270, -90}) {
    auto src = GridOf(kRgb, 37, 23, 9, 7);
    FillRandom(src->image(), &rng);
    int64_t w, h;
    Matrix2D m;
    ImgRotationGeometry(&w, &h, &m, 37, 23, degrees, 0);
    auto dst = GridOf(kRgb, int32_t(w), int32_t(h), 6, 11);
    EXPECT_EQ(Transform(nullptr, src->image(), dst->image(), nullptr, nullptr, m), 1);
    for (int32_t y = 0; y < 23; ++y) {
      for (int32_t x = 0; x < 37; ++x) {
        const POINT in = {x, y};
        POINT p;
        ImgMtxApplyPoint(&m, &p, &in);
        ASSERT_TRUE(p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) << degrees;
        ASSERT_EQ(0, memcmp(dst->at(p.x, p.y), src->at(x, y), 3))
            << degrees << " " << x << "," << y;
      }
    }
  }
}

// Turned by 30 degrees over a background: the corners keep it, and smoothing gives the
// boundary the source's colour, never a blend with the background.
TEST_F(XformTransform, TurnKeepsTheBackgroundAndSmoothsWithSourceColours) {
  auto src = GridOf(kGray, 40, 30, 16, 16);
  FillConstant(src->image(), 200);
  ctx_->resampleMode = CTX_RESAMPLE_SMOOTH;
  int64_t w, h;
  Matrix2D m;
  ImgRotationGeometry(&w, &h, &m, 40, 30, 30, 0);
  auto dst = GridOf(kGray, int32_t(w), int32_t(h), 16, 16);
  FillConstant(dst->image(), 9);
  ASSERT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, m), 1);
  const int32_t W = int32_t(w) - 1, H = int32_t(h) - 1;
  for (const POINT corner : {POINT{0, 0}, POINT{W, 0}, POINT{0, H}, POINT{W, H}}) {
    EXPECT_EQ(*dst->at(corner.x, corner.y), 9);
  }
  int written = 0;
  for (uint8_t b : Snapshot(dst->image())) {
    ASSERT_TRUE(b == 9 || b == 200) << int(b);
    written += b == 200;
  }
  EXPECT_NEAR(written, 40 * 30, 40 * 30 / 10);
}

TEST_F(XformTransform, MatrixMeasuresFromTheSourceRect) {
  std::mt19937 rng(4);
  auto src = GridOf(kGray, 40, 40, 16, 16);
  FillRandom(src->image(), &rng);
  auto dst = GridOf(kGray, 20, 20, 16, 16);
  const RectL from = {10, 19, 19, 10};
  ASSERT_EQ(Transform(nullptr, src->image(), dst->image(), nullptr, &from, Turn(3, 0, 0)), 1);
  EXPECT_EQ(*dst->at(0, 0), *src->at(10, 10));
}

// 45 rows in 20 steps: the first report after 5 rows, then one every 2, each before its row.
TEST_F(XformTransform, ProgressAndCancel) {
  ThreadCount one(1);
  auto src = GridOf(kGray, 100, 100, 32, 32);
  FillConstant(src->image(), 255);
  auto dst = GridOf(kGray, 30, 45, 16, 16);
  struct Log {
    GridImage* dst;
    std::vector<uint32_t> done;
    bool rowsBeforeWritten = true;
    int answer = 1;
  } log{dst.get(), {}};
  ctx_->progress = [](uint32_t done, uint32_t total, void* data) {
    Log* l = static_cast<Log*>(data);
    l->done.push_back(done);
    EXPECT_EQ(total, 45u);
    // Row done - 1 is the next to go; the row before it is written.
    if (*l->dst->at(15, int32_t(done) - 1) != 0) l->rowsBeforeWritten = false;
    if (*l->dst->at(15, int32_t(done) - 2) != 255) l->rowsBeforeWritten = false;
    return l->answer;
  };
  ctx_->progressData = &log;
  const Matrix2D skew = {1, 0.01, -20, 0.01, 1, -20};
  ASSERT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, skew), 1);
  std::vector<uint32_t> expected;
  for (uint32_t d = 5; d <= 45; d += 2) expected.push_back(d);
  EXPECT_EQ(log.done, expected);
  EXPECT_TRUE(log.rowsBeforeWritten);

  // Cancelled at the first report: the 4 rows before it are written and the answer is 0.
  FillConstant(dst->image(), 0);
  log.done.clear();
  log.answer = 0;
  EXPECT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, skew), 0);
  EXPECT_EQ(log.done.size(), 1u);
  for (int32_t y = 0; y < 45; ++y) EXPECT_EQ(*dst->at(15, y), y < 4 ? 255 : 0) << y;
}

// A source rect far to the right of a wide source, turned: the samples fall where the mapping
// in double precision puts them.
TEST_F(XformTransform, FarSourcePositionsMapExactly) {
  const int32_t w = 400000, h = 4;
  ImagePtr src(ImgCreate(IMG_GRAY8, w, h, 0, 0, IMG_STORE_STRIP, nullptr, nullptr));
  ASSERT_TRUE(src);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) *Px(src.get(), x, y) = uint8_t((x * 7 + y * 101) % 251);
  const RectL from = {300000, 3, 300059, 0};
  const Matrix2D m = Turn(30, 10, 5);
  auto dst = GridOf(kGray, 70, 50, 16, 16);
  FillConstant(dst->image(), 255);
  ASSERT_EQ(Transform(nullptr, src.get(), dst->image(), nullptr, &from, m), 1);
  const double det = m.m0 * m.m4 - m.m1 * m.m3;
  int checked = 0;
  for (int32_t y = 0; y < 50; ++y) {
    for (int32_t x = 0; x < 70; ++x) {
      const double u = (m.m4 * (x - m.m2) - m.m1 * (y - m.m5)) / det + from.x0;
      const double v = (m.m0 * (y - m.m5) - m.m3 * (x - m.m2)) / det + from.bottom;
      const auto nearEdge = [](double t) { return std::fabs(t - std::round(t)) < 0.01; };
      // Well inside the mapped outline, away from pixel edges.
      if (nearEdge(u) || nearEdge(v)) continue;
      if (u < from.x0 + 1.5 || u > from.x1 - 1.5 || v < 0.5 || v > 2.5) continue;
      const int64_t ix = int64_t(std::trunc(u)), iy = int64_t(std::trunc(v));
      EXPECT_EQ(*dst->at(x, y), (ix * 7 + iy * 101) % 251) << x << "," << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 80);
}

// The bytes of a turn never depend on how many threads share it.
// A selection attached to a turned image: outside it every pixel takes a source colour or the
// background, along the source's tile edges too, on any number of threads.
TEST_F(XformTransform, MaskedTurnLeavesNoSeamAtSourceTileEdges) {
  auto src = GridOf(kRgb, 300, 200, 64, 32);
  FillConstant(src->image(), 200);
  auto mask = GridOf(kGray, 300, 200, 64, 32);
  FillConstant(mask->image(), 0);
  for (int32_t y = 60; y < 140; ++y)
    for (int32_t x = 100; x < 200; ++x) *mask->at(x, y) = 255;
  ImgSetMask(nullptr, nullptr, src->image(), mask->image(), nullptr);
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  ctx_->resampleMode = CTX_RESAMPLE_SMOOTH;
  int64_t w, h;
  ImgRotatedSize(&w, &h, 300, 200, 15, 0);
  for (const int32_t threads : {1, 8}) {
    ThreadCount count(threads);
    auto dst = GridOf(kRgb, int32_t(w), int32_t(h), 64, 32);
    ASSERT_EQ(ImgRotateInto(ctx_.get(), dst->image(), src->image(), 15, 0, &white), 1);
    const Bytes bytes = Snapshot(dst->image());
    const int64_t other =
        std::count_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 200 && b != 255; });
    EXPECT_EQ(other, 0) << threads << " threads";
  }
  ImgSetMask(nullptr, nullptr, src->image(), nullptr, nullptr);
}

TEST_F(XformTransform, ThreadCountsGiveTheSameBytes) {
  std::mt19937 rng(6);
  auto src = GridOf(kRgb, 300, 200, 64, 32);
  FillRandom(src->image(), &rng);
  int64_t w, h;
  Matrix2D m;
  ImgRotationGeometry(&w, &h, &m, 300, 200, 30, 0);
  for (const int mode : {CTX_RESAMPLE_POINT, CTX_RESAMPLE_SMOOTH}) {
    ctx_->resampleMode = mode;
    Bytes first;
    for (const int32_t threads : {1, 3, 8}) {
      ThreadCount count(threads);
      auto dst = GridOf(kRgb, int32_t(w), int32_t(h), 64, 32);
      ASSERT_EQ(Transform(ctx_.get(), src->image(), dst->image(), nullptr, nullptr, m), 1);
      const Bytes bytes = Snapshot(dst->image());
      if (first.empty()) {
        first = bytes;
      } else {
        EXPECT_TRUE(bytes == first) << "mode " << mode << ", " << threads << " threads";
      }
    }
  }
}

// A 4096 x 3072 RGB turn, smoothed and nearest, with a cache budget of a quarter of the image
// gives the bytes of the same turn with every tile in memory, and leaves no tile locked.
TEST_F(XformUnderSmallCache, TurnEqualsTheTurnInMemory) {
  const int32_t w = 4096, h = 3072;
  const int64_t bytes = int64_t{w} * h * 3;
  ThreadCount threads(8);
  CtxPtr ctx(CtxCreate());
  const int32_t stride = int32_t(ImgRowBytesFor(w, 24));
  const Bytes pixels = BlockColours(w, h, stride);
  // Both turns of the image under a cache of `budget` bytes.
  const auto turns = [&](int64_t budget) {
    std::vector<Bytes> out;
    EXPECT_TRUE(Start(budget));
    ImagePtr tiled(ImgCreate(IMG_RGB24, w, h, 72, 72, IMG_STORE_TILES, nullptr, nullptr));
    EXPECT_TRUE(tiled && ImgIsTiled(tiled.get()));
    EXPECT_EQ(ImgWriteRect(tiled.get(), 0, 0, w, h, stride, pixels.data(), COMP_PLAIN), 1);
    for (const int mode : {CTX_RESAMPLE_SMOOTH, CTX_RESAMPLE_POINT}) {
      ctx->resampleMode = mode;
      ImagePtr turned(ImgRotate(ctx.get(), tiled.get(), 30, 0));
      EXPECT_TRUE(turned && ImgIsTiled(turned.get()));
      if (!turned) break;
      ExpectNoTileLocked(tiled.get());
      ExpectNoTileLocked(turned.get());
      out.push_back(ReadRgb(turned.get()));
    }
    tiled.reset();
    TileCacheStop();
    return out;
  };
  const std::vector<Bytes> inMemory = turns(bytes * 4);
  const std::vector<Bytes> small = turns(bytes / 4);
  ASSERT_EQ(inMemory.size(), 2u);
  ASSERT_EQ(small.size(), 2u);
  EXPECT_TRUE(small[0] == inMemory[0]) << "smoothed";
  EXPECT_TRUE(small[1] == inMemory[1]) << "nearest";
  ASSERT_TRUE(Start(bytes));  // stopped by the fixture
}

}  // namespace
