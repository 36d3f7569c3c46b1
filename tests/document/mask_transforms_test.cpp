// Mask transforms: moves inside and far outside the document, mirrors, the bounds of a quarter
// turn and turns that come back, previews from a saved copy that leave no trace, and mappings
// past 32-bit coordinates that fail leaving the mask.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "document/doc_mask.h"
#include "document/mask_transforms.h"
#include "document/transform_steps.h"
#include "foundation/report.h"
#include "raster/image_duplicate.h"
#include "raster/masks/mask_bounds.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

class MaskTransformTest : public DocTest {
 protected:
  // A 100 x 80 record whose mask is 255 over the rect, with those bounds.
  DocPtr MaskedRecord(const RectL& rect) {
    DocPtr record = NewRecord(100, 80);
    ImageHeader* mask = DocGetMask(record.get(), 1, 0);
    SetLevels(mask, rect, 255);
    record->maskBounds = rect;
    return record;
  }
  static RectL Bounds(ImageHeader* mask) {
    RectL found;
    ImgMaskBounds(&found, mask);
    return found;
  }
};

TEST_F(MaskTransformTest, NothingToDo) {
  DocPtr record = MaskedRecord({10, 30, 10, 20});  // one pixel wide
  const std::vector<uint8_t> before = BytesOf(record->mask);
  EXPECT_EQ(DocMoveMask(record.get(), 0, 0), 0);
  EXPECT_EQ(DocMirrorMask(record.get(), 1, 0), 0);
  EXPECT_EQ(DocMirrorMask(record.get(), 0, 1), 0);
  EXPECT_EQ(DocScaleMask(record.get(), 5, 5, 1, 1), 0);
  EXPECT_EQ(DocRotateMask(record.get(), 5, 5, 0, 0), 0);
  EXPECT_EQ(DocSkewMask(record.get(), 0, 0, 0), 0);
  EXPECT_EQ(BytesOf(record->mask), before);
  EXPECT_EQ(record->maskBounds, (RectL{10, 30, 10, 20}));
  DocPtr bare = NewRecord(10, 10);
  EXPECT_EQ(DocMoveMask(bare.get(), 1, 1), 0) << "no mask";
}

TEST_F(MaskTransformTest, MovesTakeTheBoundsAlong) {
  DocPtr record = MaskedRecord({10, 29, 19, 20});
  ASSERT_EQ(DocMoveMask(record.get(), 5, -3), 1);
  EXPECT_EQ(record->maskBounds, (RectL{15, 26, 24, 17}));
  EXPECT_EQ(Bounds(record->mask), (RectL{15, 26, 24, 17}));
  // Far outside: the bounds go along, the document keeps no pixel of the mask.
  ASSERT_EQ(DocMoveMask(record.get(), 500, 0), 1);
  EXPECT_EQ(record->maskBounds, (RectL{515, 26, 524, 17}));
  RectL found;
  EXPECT_EQ(ImgMaskBounds(&found, record->mask), 0);
}

TEST_F(MaskTransformTest, MirrorsKeepTheBounds) {
  DocPtr record = MaskedRecord({10, 29, 19, 20});
  SetLevels(record->mask, {10, 29, 11, 20}, 100);  // the left two columns lower
  ASSERT_EQ(DocMirrorMask(record.get(), 1, 0), 1);
  EXPECT_EQ(record->maskBounds, (RectL{10, 29, 19, 20}));
  EXPECT_EQ(LevelAt(record->mask, 19, 25), 100);
  EXPECT_EQ(LevelAt(record->mask, 10, 25), 255);
}

// The bounds are the pixels the turned area covers, not its box of pixel edges read as pixels,
// which would grow by one each way with every turn.
TEST_F(MaskTransformTest, AQuarterTurnsBoundsAreItsPixels) {
  DocPtr record = MaskedRecord({30, 39, 39, 20});  // 10 x 20
  const POINT c = RectTurnCentre(record->maskBounds);
  ASSERT_EQ(DocRotateMask(record.get(), c.x, c.y, 900, 0), 1);
  const RectL content = Bounds(record->mask);
  EXPECT_EQ(RectWidth(content), 20);
  EXPECT_EQ(RectHeight(content), 10);
  EXPECT_EQ(record->maskBounds, content);
}

// A scale and a quarter turn in one matrix, as the mask pick tool hands them over: the bounds
// take the scaled size, and the mask fills them, wherever the area lay.
TEST_F(MaskTransformTest, AScaledQuarterTurnFillsItsScaledBounds) {
  for (double scale : {1.5, 2.0}) {
    for (int32_t angle : {900, 2700}) {
      for (int32_t at : {10, 15}) {
        DocPtr record = MaskedRecord(RectOfBox(at, at, 20, 20));
        const Matrix2D m = ScaledTurn(scale, angle);
        DocMaskTransformBlock block = {record.get(), m, 40, 20, 0, nullptr, {}};
        ASSERT_EQ(DocTransformMask(&block), 1);
        const int32_t side = int32_t(20 * scale);
        const std::string what = std::to_string(scale) + " turned " + std::to_string(angle) +
                                 " at " + std::to_string(at);
        EXPECT_EQ(record->maskBounds, RectOfBox(40, 20, side, side)) << what;
        EXPECT_EQ(Bounds(record->mask), record->maskBounds) << what;
        int32_t full = 0;
        for (int32_t y = 20; y < 20 + side; ++y) {
          for (int32_t x = 40; x < 40 + side; ++x) full += LevelAt(record->mask, x, y) == 255;
        }
        EXPECT_EQ(full, side * side) << what;
      }
    }
  }
}

// Turns about the pixel the bounds turn round at each step come back for every size, smoothed
// too (its margin neither moves the mask nor stays in the bounds).
TEST_F(MaskTransformTest, QuarterTurnsAboutTheTurningPixelComeBack) {
  const std::vector<int32_t> runs[] = {
      {900, 900, 900, 900}, {2700, 2700, 2700, 2700}, {1800, 1800}, {900, 2700}, {2700, 900}};
  const POINT sizes[] = {{10, 20}, {11, 21}, {11, 20}, {10, 21}, {2, 2}, {1, 4}};
  // At some places the builders' roundings cut a row away: (16, 20) is one of them.
  const POINT corners[] = {{30, 20}, {16, 20}, {17, 21}};
  for (const POINT& size : sizes) {
    for (const POINT& corner : corners) {
      for (const std::vector<int32_t>& run : runs) {
        for (int smoothing : {0, 1}) {
          const RectL start = RectOfBox(corner.x, corner.y, size.x, size.y);
          DocPtr record = MaskedRecord(start);
          SetLevels(record->mask, RectOfBox(corner.x, corner.y, 1, 1), 100);  // which way
          const std::vector<uint8_t> before = BytesOf(record->mask);
          for (int32_t angle : run) {
            const POINT c = RectTurnCentre(record->maskBounds);
            ASSERT_EQ(DocRotateMask(record.get(), c.x, c.y, angle, smoothing), 1);
          }
          const std::string name =
              std::to_string(size.x) + "x" + std::to_string(size.y) + " at " +
              std::to_string(corner.x) + "," + std::to_string(corner.y) + ", " +
              std::to_string(run.size()) + " turns of " + std::to_string(run[0]) +
              (smoothing ? ", smoothed" : "");
          EXPECT_EQ(record->maskBounds, start) << name;
          EXPECT_EQ(BytesOf(record->mask), before) << name;
        }
      }
    }
  }
}

// A smoothed turn or skew by the least angle keeps the mask's levels where they were, within the
// kernels' truncation and the few hundredths of a pixel that it moves the edge.
TEST_F(MaskTransformTest, ASmoothedTenthOfADegreeKeepsTheMask) {
  constexpr int LEVEL_STEP = 30, EDGE_LEVELS = 12;  // a twentieth of a pixel's cover
  const RectL area = RectOfBox(30, 20, 8, 9);
  const struct {
    const char* what;
    std::function<int(DocRecord*)> run;
  } cases[] = {
      {"turned", [](DocRecord* d) { return DocRotateMask(d, 34, 24, 1, 1); }},
      {"turned back", [](DocRecord* d) { return DocRotateMask(d, 34, 24, -1, 1); }},
      {"skewed", [](DocRecord* d) { return DocSkewMask(d, 1, 0, 1); }},
  };
  for (const auto& c : cases) {
    DocPtr record = MaskedRecord(area);
    for (int32_t x = area.x0; x <= area.x1; ++x) {
      SetLevels(record->mask, {x, area.top, x, area.bottom}, 255 - LEVEL_STEP * (x - area.x0));
    }
    const std::vector<uint8_t> before = BytesOf(record->mask);
    ASSERT_EQ(c.run(record.get()), 1) << c.what;
    const std::vector<uint8_t> after = BytesOf(record->mask);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      moved += std::abs(after[i] - before[i]) > EDGE_LEVELS;
    }
    EXPECT_EQ(moved, 0) << c.what << ": levels blended with their neighbours";
  }
}

TEST_F(MaskTransformTest, DistortionsPutTheBoundsAtTheQuad) {
  for (int envelope : {1, 0}) {
    DocPtr record = MaskedRecord({30, 39, 39, 20});
    POINT quad[4] = {{50, 70}, {69, 70}, {79, 40}, {45, 40}};
    ASSERT_EQ(DocDistortMask(record.get(), quad, envelope, 0, nullptr, nullptr), 1) << envelope;
    EXPECT_EQ(record->maskBounds, (RectL{45, 70, 79, 40})) << envelope;
    EXPECT_EQ(quad[2].x, 79) << "the points come back";
    EXPECT_EQ(LevelAt(record->mask, 60, 55), 255) << envelope;
    EXPECT_EQ(LevelAt(record->mask, 35, 30), 0) << "the old area cleared, " << envelope;
    EXPECT_EQ(LevelAt(record->mask, 46, 69), 0) << "outside the quad, " << envelope;
  }
}

TEST_F(MaskTransformTest, PreviewsFromASavedCopyLeaveNoTrace) {
  DocPtr record = MaskedRecord({30, 39, 39, 20});
  ImageHeader* saved = ImgDuplicate(record->mask);
  const RectL savedRect = record->maskBounds;
  // Three previews, each from the untransformed copy; only the last one shows.
  for (int32_t dx : {5, 17, 40}) {
    DocMaskTransformBlock block = {record.get(), {}, 30 + dx, 20, 0, saved, savedRect};
    MakeScaleMatrix(&block.matrix, 2, 1, 30, 20);
    ASSERT_EQ(DocTransformMask(&block), 1) << dx;
  }
  const RectL content = Bounds(record->mask);
  EXPECT_EQ(content, (RectL{70, 39, 89, 20}));
  EXPECT_EQ(record->maskBounds.x0, 70);
  ImgFree(saved);
}

// A mapping that would take the mask or its bounds past 32-bit coordinates fails as memory does
// (reported), the mask and its bounds as they were.
TEST_F(MaskTransformTest, MappingsPast32BitsFailLeavingTheMask) {
  constexpr int32_t kFar = INT32_MAX - 100;
  const RectL inside = {10, 29, 19, 20};
  // Bounds whose right pixel edge is the last one 32 bits hold, and a mirror about x = 0.
  const RectL atTheEnd = {INT32_MAX - 10, 29, INT32_MAX - 1, 20};
  const Matrix2D kMirror = {-1, 0, 0, 0, 1, 0};
  const auto transform = [](DocRecord* d, const Matrix2D& m, int32_t x, int smoothing) {
    DocMaskTransformBlock block = {d, m, x, d->maskBounds.bottom, smoothing, nullptr, {}};
    return DocTransformMask(&block);
  };
  struct Case {
    const char* what;
    RectL bounds;
    std::function<int(DocRecord*)> run;
  };
  const Case cases[] = {
      {"a half turn about a far centre", inside,
       [](DocRecord* d) { return DocRotateMask(d, kFar, 50, 1800, 0); }},
      {"a skew by a right angle", inside,
       [](DocRecord* d) { return DocSkewMask(d, 900, 0, 0); }},
      {"a doubling of far bounds about the origin", {1 << 30, 29, (1 << 30) + 9, 20},
       [](DocRecord* d) { return DocScaleMask(d, 0, 0, 2, 2); }},
      {"a half turn placed far out", inside,
       [&](DocRecord* d) {
         Matrix2D m;
         MakeRotateMatrix(&m, 1800, 0, 0);
         return transform(d, m, INT32_MAX, 0);
       }},
      {"a move past the end", inside,
       [](DocRecord* d) { return DocMoveMask(d, INT32_MAX - 15, 0); }},
      {"a move past the start", {10, INT32_MIN + 29, 19, INT32_MIN + 20},
       [](DocRecord* d) { return DocMoveMask(d, 0, -30); }},
      {"a smoothed mirror whose margin passes the end", atTheEnd,
       [&](DocRecord* d) { return transform(d, kMirror, atTheEnd.x0, 1); }},
      {"a preview from a copy placed past the end", inside,
       [](DocRecord* d) {
         DocMaskTransformBlock block = {d, {}, INT32_MAX - 5, 20, 0, d->mask, d->maskBounds};
         MakeScaleMatrix(&block.matrix, 2, 1, 10, 20);
         return DocTransformMask(&block);
       }},
  };
  for (const Case& c : cases) {
    DocPtr record = MaskedRecord(inside);
    record->maskBounds = c.bounds;
    const std::vector<uint8_t> before = BytesOf(record->mask);
    const unsigned reports = ReportErrorCount();
    EXPECT_EQ(c.run(record.get()), 0) << c.what;
    EXPECT_EQ(ReportErrorCount(), reports + 1) << c.what;
    EXPECT_EQ(record->maskBounds, c.bounds) << c.what;
    EXPECT_EQ(BytesOf(record->mask), before) << c.what;
  }
  // Unsmoothed, the mirror of the bounds at the end stays inside the range and goes through.
  DocPtr record = MaskedRecord(inside);
  record->maskBounds = atTheEnd;
  EXPECT_EQ(transform(record.get(), kMirror, atTheEnd.x0, 0), 1);
  EXPECT_EQ(record->maskBounds, atTheEnd);
}

}  // namespace
