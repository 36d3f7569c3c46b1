// The resampling of the object and mask transforms in pixel edges: for turns, scales, skews and
// half turns, each destination pixel takes what lies under its centre's place in the source,
// the nearest pixel or, smoothed, the blend about the source's pixel centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/transform_steps.h"
#include "raster/composite/composite.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class TransformStepsTest : public DocTest {};

constexpr int32_t W = 16, H = 12;
constexpr int RED_STEP = 12, GREEN_STEP = 15;  // per source column and row

// A ramp: red grows with the column, green with the row, blue 0.
ImageHeader* Ramp() {
  ImageHeader* image = SolidImage(W, H, 0, 0, 0);
  std::vector<uint8_t> row(size_t(W) * 3);
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      row[size_t(x) * 3 + 0] = 0;
      row[size_t(x) * 3 + 1] = uint8_t(y * GREEN_STEP);
      row[size_t(x) * 3 + 2] = uint8_t(x * RED_STEP);
    }
    EXPECT_EQ(ImgWriteRect(image, 0, y, W, 1, W * 3, row.data(), COMP_PLAIN), 1);
  }
  return image;
}

struct MappingCase {
  const char* what;
  Matrix2D m;  // the linear part; the offset puts the mapped source a pixel in from the corner
};

// Each destination pixel's centre mapped back into the source's pixel edges.
struct Back {
  double x, y;
};

TEST_F(TransformStepsTest, EachPixelTakesWhatLiesUnderItsCentre) {
  const MappingCase cases[] = {
      {"a turn by a tenth of a degree", ScaledTurn(1, 1)},
      {"a turn by 30 degrees", ScaledTurn(1, 300)},
      {"a double scale turned by 30 degrees", ScaledTurn(2, 300)},
      {"a three-quarter scale turned by 45 degrees", ScaledTurn(0.75, 450)},
      {"a turn by 89.9 degrees", ScaledTurn(1, 899)},
      {"a scale by 1.5 turned by 180.1 degrees", ScaledTurn(1.5, 1801)},
      {"a skew", {1, 0.2, 0, 0, 1, 0}},
      {"a half turn scaled by 1.5", {-1.5, 0, 0, 0, -1.5, 0}},
  };
  for (const MappingCase& c : cases) {
    const Matrix2D& m = c.m;
    // The box of the mapped source edges, with a pixel of room round it.
    double lowX = 0, lowY = 0, highX = 0, highY = 0;
    for (const auto [x, y] : {Back{0, 0}, Back{0, H}, Back{W, H}, Back{W, 0}}) {
      const double mx = m.m0 * x + m.m1 * y, my = m.m3 * x + m.m4 * y;
      lowX = std::min(lowX, mx), highX = std::max(highX, mx);
      lowY = std::min(lowY, my), highY = std::max(highY, my);
    }
    const double tx = 1 - lowX, ty = 1 - lowY;
    const int32_t dw = int32_t(std::ceil(highX - lowX)) + 2;
    const int32_t dh = int32_t(std::ceil(highY - lowY)) + 2;
    const double det = m.m0 * m.m4 - m.m1 * m.m3;
    const auto back = [&](int32_t i, int32_t j) {
      const double x = i + 0.5 - tx, y = j + 0.5 - ty;
      return Back{(m.m4 * x - m.m1 * y) / det, (m.m0 * y - m.m3 * x) / det};
    };
    for (int smoothing : {0, 1}) {
      const std::string what = std::string(c.what) + (smoothing ? ", smoothed" : ", nearest");
      ImageHeader* source = Ramp();
      ImageHeader* out = SolidImage(dw, dh, 0, 0, 255);  // blue marks what is not written
      DrawContext* ctx = CtxCreate();
      CtxSetResampleMode(ctx, smoothing ? CTX_RESAMPLE_SMOOTH : CTX_RESAMPLE_POINT);
      ASSERT_EQ(ImgTransformEdges(ctx, source, out, m, tx, ty), 1) << what;
      int lost = 0, wrong = 0;
      for (int32_t j = 0; j < dh; ++j) {
        for (int32_t i = 0; i < dw; ++i) {
          const Back e = back(i, j);
          const Rgb got = PixelAt(out, i, j);
          constexpr double NEAR = 1e-3;  // the fixed point's rounding stays well inside
          const bool inside = e.x > NEAR && e.x < W - NEAR && e.y > NEAR && e.y < H - NEAR;
          lost += inside && got.b != 0;
          if (smoothing) {
            // Between the outer pixel centres the blend of a ramp is the ramp, less what the
            // kernels' truncations take.
            const double cx = e.x - 0.5, cy = e.y - 0.5;
            if (cx < 0 || cx > W - 1 || cy < 0 || cy > H - 1) continue;
            wrong +=
                std::fabs(got.r - RED_STEP * cx) >= 2 || std::fabs(got.g - GREEN_STEP * cy) >= 2;
            continue;
          }
          const double fx = e.x - std::floor(e.x), fy = e.y - std::floor(e.y);
          if (!inside || std::min({fx, 1 - fx, fy, 1 - fy}) < NEAR) continue;  // on an edge
          const Rgb under = {RED_STEP * int(std::floor(e.x)), GREEN_STEP * int(std::floor(e.y)), 0};
          wrong += got != under;
        }
      }
      EXPECT_EQ(lost, 0) << what << ": pixels whose centres lie in the source, not written";
      EXPECT_EQ(wrong, 0) << what << ": pixels that do not take the source under their centres";
      CtxFree(ctx);
      ImgFree(out);
      ImgFree(source);
    }
  }
}

}  // namespace
