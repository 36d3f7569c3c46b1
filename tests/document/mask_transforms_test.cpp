// Mask transforms: moves inside and far outside the document, mirrors, the bounds of a quarter
// turn in pixel edges, and previews from a saved copy that leave no trace.
#include <gtest/gtest.h>

#include "document/doc_mask.h"
#include "document/mask_transforms.h"
#include "document/transform_steps.h"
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

TEST_F(MaskTransformTest, QuarterTurnBoundsInPixelEdges) {
  DocPtr record = MaskedRecord({30, 39, 39, 20});  // 10 x 20
  const RectL& b = record->maskBounds;
  ASSERT_EQ(DocRotateMask(record.get(), b.x0 + (b.x1 - b.x0) / 2, b.bottom + (b.top - b.bottom) / 2,
                          900, 0),
            1);
  EXPECT_EQ(record->maskBounds.x1 - record->maskBounds.x0, 20);
  EXPECT_EQ(record->maskBounds.top - record->maskBounds.bottom, 10);
  const RectL content = Bounds(record->mask);
  EXPECT_EQ(RectWidth(content), 20);
  EXPECT_EQ(RectHeight(content), 10);
  EXPECT_EQ(record->maskBounds.x0, content.x0);
  EXPECT_EQ(record->maskBounds.bottom, content.bottom);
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

}  // namespace
