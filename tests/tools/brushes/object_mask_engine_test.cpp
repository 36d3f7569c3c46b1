// The object transparency engine on a free record with two objects whose masks are 200 but for
// a closed column: a dab lays its level over the selected object's mask, or multiplies it over
// the mask of the stroke's start, never where the mask was closed, never in the unselected
// object; Restore gives back the masks of before the first stroke however many followed.
#include "tools/brushes/object_mask_stroke_engine.h"

#include <gtest/gtest.h>

#include "document/doc_types.h"
#include "document/object_list.h"
#include "document/object_node.h"
#include "raster/image.h"
#include "raster/painting/pixel_paint.h"
#include "raster/pixel.h"
#include "tests/tools/brushes/engine_fixture.h"

namespace {

class ObjectMaskEngineTest : public StrokeEngineFixture {
 protected:
  void SetUp() override {
    StrokeEngineFixture::SetUp();
    UseHardNib(TOOL_OBJECT_BRUSH);
    state_.nib.brushType = BRUSH_TYPE_OBJECT_MASK;
    state_.transparencyStart = 50;
    // The objects lie over 10..29 and 0..9 in x, 5..24 in y; the first is selected.
    for (int i = 0; i < 2; ++i) {
      const ColorRec grey = ClrPlain(CLR_RGB, 90, 90, 90, 0);
      ObjectNode* node = NodeCreate(ImgCreate(IMG_RGB24, 20, 20, 0, 0, 2, &grey, nullptr));
      ASSERT_NE(node, nullptr);
      node->rect = node->box = RectOfBox(i == 0 ? 10 : 0, 5, 20, 20);
      node->nodeMask = ImgCreate(IMG_MASK8, 20, 20, 0, 0, 2, &kOpen, nullptr);
      for (int y = 0; y < 20; ++y) ImgPutPixel(node->nodeMask, 12, y, &kClosed, 255, 0);
      node->selected = i == 0;
      DocAppendObject(record_, node);
      nodes_[i] = node;
    }
    engine_.Setup(&state_);
  }
  void TearDown() override {
    engine_.Release();
    StrokeEngineFixture::TearDown();
  }
  // The mask level of object i at document pixel (x, y).
  int At(int i, int x, int y) const {
    ColorRec c;
    ImgGetPixel(&c, nodes_[i]->nodeMask, x - nodes_[i]->rect.x0, y - nodes_[i]->rect.bottom);
    return c.comp[0];
  }
  void Stroke(int x, int y) {
    engine_.BeginStroke(nullptr, record_, record_);
    Dab(&engine_, x, y);
    engine_.EndStroke();
  }

  const ColorRec kOpen = ClrPlain(CLR_GRAY, 200, 0, 0, 0);
  const ColorRec kClosed = ClrPlain(CLR_GRAY, 0, 0, 0, 0);
  CObjectMaskStrokeEngine engine_;
  ObjectNode* nodes_[2] = {};
};

TEST_F(ObjectMaskEngineTest, ADabLaysOrMultipliesTheLevelWhereTheMaskShowedSomething) {
  struct Case {
    int combine;
    int once, again;  // under the dab after one stroke, and after a second one there
  };
  // Multiplied over the stroke start's mask: 200 x 50 / 255, then 39 x 50 / 255.
  for (const Case& c : {Case{0, 50, 50}, Case{1, 39, 8}}) {
    engine_.DropSnapshot();
    for (int x = 0; x < 20; ++x)
      for (int y = 0; y < 20; ++y)
        ImgPutPixel(nodes_[0]->nodeMask, x, y, x == 12 ? &kClosed : &kOpen, 255, 0);
    state_.combineFlag = c.combine;
    engine_.Setup(&state_);
    engine_.BeginStroke(nullptr, record_, record_);
    Dab(&engine_, 21, 15);
    // Within one stroke a second dab over the first changes nothing more.
    Dab(&engine_, 21, 15);
    engine_.EndStroke();
    EXPECT_EQ(At(0, 21, 15), c.once) << c.combine;
    EXPECT_EQ(At(0, 22, 15), 0) << "closed at the stroke's start";
    EXPECT_EQ(At(0, 21, 19), 200) << "beyond the nib";
    EXPECT_EQ(At(1, 9, 15), 200) << "the object not selected";
    Stroke(21, 15);
    EXPECT_EQ(At(0, 21, 15), c.again) << c.combine;
  }
}

TEST_F(ObjectMaskEngineTest, RestoreGivesBackTheMasksOfBeforeTheFirstStroke) {
  Stroke(15, 15);
  Stroke(25, 15);
  Stroke(15, 10);
  ASSERT_NE(At(0, 15, 15), 200);
  ASSERT_NE(At(0, 25, 15), 200);
  // An object selected after the first stroke is kept as it was when it joined.
  nodes_[1]->selected = 1;
  Stroke(5, 15);
  ASSERT_NE(At(1, 5, 15), 200);
  // Not only the last stroke's start: every stroke is taken back.
  EXPECT_EQ(engine_.Restore(), 1);
  EXPECT_FALSE(engine_.HasSnapshot());
  for (int x = 0; x < 30; ++x)
    for (int y = 5; y < 25; ++y) {
      if (x >= 10) { EXPECT_EQ(At(0, x, y), x == 22 ? 0 : 200) << x << ", " << y; }
      if (x < 10) { EXPECT_EQ(At(1, x, y), 200) << x << ", " << y; }
    }
}

}  // namespace
