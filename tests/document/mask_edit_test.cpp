// The mask-edit helpers: tiny drags, the mask mode's colour and merge mode for a new shape, the
// mask made for a first shape, and the polygon fill that subtracts.
#include <gtest/gtest.h>

#include "document/doc_mask.h"
#include "document/mask_edit.h"
#include "raster/draw_context.h"
#include "raster/kernels/merge_codes.h"
#include "tests/document/doc_fixture.h"

namespace {

using namespace doc_test;

// The mode that the maskMode hook reports. It keeps its value from one test to the next, and
// PrepareByMode leaves it at 0, so a test that depends on the mode sets it first.
int g_maskMode = MASK_MODE_NEW;

DocHooks ModeHooks() {
  DocHooks h = {};
  h.maskMode = [] { return g_maskMode; };
  return h;
}
// Lives at namespace scope because DocSetHooks is given its address, which has to stay valid while
// the tests run.
const DocHooks g_modeHooks = ModeHooks();

class MaskEditTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    DocSetHooks(&g_modeHooks);
  }
};

TEST_F(MaskEditTest, TinyRectsAndModes) {
  // A RectL is x0, top, x1, bottom with both ends included, so {0, 5, 3, 0} is 4 wide and 6 high.
  // One side of four is enough to be tiny, five by five is not, and swapped ends make no
  // difference.
  const RectL fourBySix = {0, 5, 3, 0}, fiveByFive = {10, 14, 14, 10}, turned = {3, 0, 0, 5};
  EXPECT_TRUE(RectIsTiny(&fourBySix));
  EXPECT_TRUE(RectIsTiny(&turned));
  EXPECT_FALSE(RectIsTiny(&fiveByFive));
  EXPECT_TRUE(RectIsTiny(nullptr));
  EXPECT_FALSE(IsTinyDrag(nullptr, &fiveByFive));
  EXPECT_EQ(MaskCommandToMode(33277), 2);
  EXPECT_EQ(MaskCommandToMode(33278), 3);
  EXPECT_EQ(MaskCommandToMode(33275), 1);
  EXPECT_EQ(MaskCommandToMode(33276), 1);
}

TEST_F(MaskEditTest, PrepareByMode) {
  struct Case {
    int mode;
    int value;  // of the colour, model 8
    int merge;
  };
  // Subtracting is the one mode that draws with 0; the other three draw with 1 and differ in the
  // merge mode.
  const Case cases[] = {{MASK_MODE_NEW, 1, MERGE_NORMAL},
                        {MASK_MODE_ADD, 1, MERGE_ADD},
                        {MASK_MODE_SUBTRACT, 0, MERGE_SUBTRACT_RAW},
                        {MASK_MODE_EXCLUSIVE, 1, MERGE_XOR}};
  for (const Case& c : cases) {
    g_maskMode = c.mode;
    // A new record for each mode, so that every case starts without a mask and goes through the
    // making of one.
    DocPtr record = NewRecord(300, 300);
    ColorRec color = {};
    // No case expects -1, so a call that left merge unwritten would show.
    int merge = -1;
    RectL rect;
    ASSERT_EQ(DocPrepareMaskRect(record.get(), &color, &merge, &rect), 1) << c.mode;
    EXPECT_EQ(color.model, CLR_BW) << c.mode;
    EXPECT_EQ(color.comp[0], c.value) << c.mode;
    EXPECT_EQ(merge, c.merge) << c.mode;
    ASSERT_NE(record->mask, nullptr);
    // The starting level decides what the first shape can do: over 0 there would be nothing to
    // subtract. The rect reports the area that was filled, all of 300 x 300 here, and is empty
    // when the mask starts at 0.
    if (c.mode == MASK_MODE_SUBTRACT) {
      // From no mask a subtracting shape takes from everything.
      EXPECT_EQ(LevelAt(record->mask, 150, 150), 255);
      EXPECT_EQ(rect, (RectL{0, 299, 299, 0}));
    } else {
      EXPECT_EQ(LevelAt(record->mask, 150, 150), 0);
      EXPECT_TRUE(RectIsEmpty(&rect));
    }
  }
  g_maskMode = 0;
  DocPtr record = NewRecord(10, 10);
  ColorRec color;
  int merge;
  RectL rect;
  EXPECT_EQ(DocPrepareMaskRect(record.get(), &color, &merge, &rect), 0) << "no mask mode";
}

TEST_F(MaskEditTest, ANewMaskClearsTheOldBoundsTiles) {
  g_maskMode = MASK_MODE_NEW;
  DocPtr record = NewRecord(600, 300);
  ImageHeader* mask = DocGetMask(record.get(), 1, 0);
  SetLevels(mask, {10, 19, 19, 10}, 200);
  // The clearing goes by maskBounds and not by a scan, so the 90 out here survives. Code that
  // draws in the mask has to keep maskBounds around what it drew, or old levels stay behind in a
  // new mask.
  SetLevels(mask, {500, 250, 510, 240}, 90);  // outside the bounds' tiles
  record->maskBounds = {10, 19, 19, 10};
  ColorRec color;
  int merge;
  RectL rect;
  ASSERT_EQ(DocPrepareMaskRect(record.get(), &color, &merge, &rect), 1);
  EXPECT_EQ(rect, (RectL{10, 19, 19, 10}));
  EXPECT_EQ(LevelAt(mask, 15, 15), 0);
  EXPECT_EQ(LevelAt(mask, 505, 245), 90);
}

TEST_F(MaskEditTest, SubtractingAntialiasedPolygonFillsGrey255InMode23) {
  g_maskMode = MASK_MODE_SUBTRACT;
  DocPtr record = NewRecord(40, 40);
  ImageHeader* mask = DocGetMask(record.get(), 1, 255);
  DrawContext* ctx = CtxCreate();
  ctx->qualityMode = 2;
  // A mode set beforehand and compared after the fill, to show that MaskFillPolygon puts the
  // context's own mode back.
  CtxSetMergeMode(ctx, MERGE_MULTIPLY);
  const POINT square[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  // The value 0 is the one DocPrepareMaskRect gives for the subtracting mode.
  const ColorRec clear = ClrPlain(CLR_BW, 0, 0, 0, 0);
  ASSERT_EQ(MaskFillPolygon(ctx, mask, square, 4, &clear), 1);
  // (20, 20) lies inside the square from 10 to 30 and drops from 255 to 0; (5, 5) lies outside and
  // keeps its 255.
  EXPECT_EQ(LevelAt(mask, 20, 20), 0) << "255 taken away";
  EXPECT_EQ(LevelAt(mask, 5, 5), 255);
  EXPECT_EQ(CtxGetMergeMode(ctx), MERGE_MULTIPLY) << "the merge mode comes back";
  CtxFree(ctx);
}

}  // namespace
