// The image-stamp engine on a free document record: a sheet of two 4 x 4 cells, red and blue,
// laid in sequence, by direction and at random, scaled to the brush size unless too large,
// and through the sheet's own mask.
#include "tools/brushes/stamp_stroke_engine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/doc_record.h"
#include "document/doc_types.h"
#include "foundation/res_string.h"
#include "raster/cache/image_fill.h"
#include "raster/image.h"
#include "raster/nib_rec.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "raster/runs/mask_rec.h"
#include "tests/tools/brushes/engine_fixture.h"
#include "tools/brushes/nib_shapes.h"
#include "tools/tool_state.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);
const ColorRec kRed = ClrPlain(CLR_RGB, 0, 0, 200, 0);
const ColorRec kBlue = ClrPlain(CLR_RGB, 200, 0, 0, 0);

class StampEngineTest : public StrokeEngineFixture {
 protected:
  StampEngineTest() { width_ = 60, height_ = 40; }
  void SetUp() override {
    StrokeEngineFixture::SetUp();
    ImageHeader* sheet = ImgCreate(IMG_RGB24, 8, 4, 0, 0, 2, &kRed, nullptr);
    for (int y = 0; y < 4; ++y)
      for (int x = 4; x < 8; ++x) ImgPutPixel(sheet, x, y, &kBlue, 255, 0);
    sheetMask_ = NibMaskCreate(8, 4);
    ImgFill(sheetMask_, 255);
    ImgSetMask(nullptr, nullptr, sheet, sheetMask_, nullptr);
    state_.toolId = TOOL_IMAGE_STAMP;
    state_.image34531 = sheet;
    state_.stampColumns = 2;
    state_.stampRows = 1;
    state_.stampFirst = 1;
    state_.stampLast = 2;
    state_.stampMode = STAMP_SEQUENCE;
    state_.stampNoScaling = 1;
    state_.presetChanged = 1;
    state_.nib.size = 4;
    state_.nib.spacing = 25;
    state_.nib.bristles = 1;
    state_.nib.mergeModeId = MERGE_NAME_NORMAL;
  }
  void TearDown() override {
    engine_.Release();
    ImgFree(state_.image34531);
    ImgFree(ToolStateSetNibImage(&state_, nullptr));
    MaskRecFree(ToolStateSetNibMask(&state_, nullptr));
    StrokeEngineFixture::TearDown();
  }
  void Begin() {
    engine_.Setup(&state_);
    engine_.BeginStroke(nullptr, record_, record_);
  }
  void Dab(int x, int y) { StrokeEngineFixture::Dab(&engine_, x, y); }
  // How many pixels of the colour the block of 16 x 16 around (x, y) holds, and none else but
  // white.
  int Count(int x, int y, const ColorRec& colour) {
    int n = 0;
    for (int j = y - 8; j < y + 8; ++j)
      for (int i = x - 8; i < x + 8; ++i) {
        ColorRec c;
        ImgGetPixel(&c, record_->objects->bitmap, i, j);
        const bool same = c.comp[0] == colour.comp[0] && c.comp[2] == colour.comp[2];
        const bool white = c.comp[0] == 255 && c.comp[2] == 255;
        EXPECT_TRUE(same || white) << i << ", " << j;
        n += same;
      }
    return n;
  }

  ImageHeader* sheetMask_ = nullptr;  // the sheet's
  CImageStampStrokeEngine engine_;
};

TEST_F(StampEngineTest, FramesFollowInSequenceAsWholeCells) {
  Begin();
  EXPECT_EQ(state_.nib.nibShape, NIB_IMAGE);
  EXPECT_EQ(ToolStateGetSize(&state_), 4);
  Dab(10, 10);
  Dab(30, 10);
  Dab(50, 10);
  EXPECT_EQ(Count(10, 10, kRed), 16);
  EXPECT_EQ(Count(30, 10, kBlue), 16);
  EXPECT_EQ(Count(50, 10, kRed), 16) << "after the last frame the first";
}

TEST_F(StampEngineTest, TheDirectionChoosesTheFrameAfterAFirstPositionThatLaysNothing) {
  state_.stampMode = STAMP_DIRECTION;
  Begin();
  Dab(10, 10);
  EXPECT_EQ(Count(10, 10, kRed), 0);
  Dab(30, 10);  // to the right, 0 degrees: the first frame
  EXPECT_EQ(Count(30, 10, kRed), 16);
  Dab(10, 30);  // up and to the left, 135 degrees: 1 + R(0.375) is still the first
  EXPECT_EQ(Count(10, 30, kRed), 16);
  Dab(50, 30);  // to the right again
  EXPECT_EQ(Count(50, 30, kRed), 16);
  Dab(30, 30);  // to the left, 180 degrees: 1 + R(0.5), the second
  EXPECT_EQ(Count(30, 30, kBlue), 16);

  // With one frame every dab takes it.
  state_.stampFirst = state_.stampLast = 2;
  DocFree(&record_);
  record_ = DocFromBitmap(ImgCreate(IMG_RGB24, 60, 40, 0, 0, 2, &kWhite, nullptr));
  Begin();
  for (POINT p : {POINT{10, 10}, POINT{30, 10}, POINT{30, 30}}) Dab(p.x, p.y);
  EXPECT_EQ(Count(10, 10, kBlue), 0);
  EXPECT_EQ(Count(30, 10, kBlue), 16);
  EXPECT_EQ(Count(30, 30, kBlue), 16);
}

TEST_F(StampEngineTest, RandomFramesSpanFirstToLast) {
  state_.stampMode = STAMP_RANDOM;
  Begin();
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) seen.insert(engine_.ChooseFrame({0, 0}));
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(StampEngineTest, TheSheetIsScaledToTheSizeUnlessTooLarge) {
  state_.stampNoScaling = 0;
  state_.nib.size = 8;
  Begin();
  EXPECT_EQ(engine_.m_scaledCellWidth, 8);
  ASSERT_NE(engine_.m_scaledSheet, state_.image34531);
  Dab(20, 20);
  EXPECT_EQ(Count(20, 20, kRed), 64);
  EXPECT_TRUE(Warnings().empty());

  // Two cells of 2600 pixels make a sheet too wide: the cells keep their size.
  state_.nib.size = 2600;
  Begin();
  EXPECT_EQ(engine_.m_scaledSheet, state_.image34531);
  EXPECT_EQ(ToolStateGetSize(&state_), 4);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], ResLoadString(2080));
}

TEST_F(StampEngineTest, TheSheetsMaskCutsTheCell) {
  const ColorRec closed = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  for (int y = 0; y < 4; ++y) ImgPutPixel(sheetMask_, 0, y, &closed, 255, 0);
  Begin();
  Dab(10, 10);
  EXPECT_EQ(Count(10, 10, kRed), 12);
}

}  // namespace
