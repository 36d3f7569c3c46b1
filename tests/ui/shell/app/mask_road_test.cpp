// The Mask menu on the main road, by keys: everything masked and its outline, an invert that
// leaves no mask, undone and redone, a rectangle mask grown through the distance dialog, and the
// Delete key clearing the masked area to the paper, undone byte for byte.
#include <string>
#include <vector>

#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/interaction/marquee.h"
#include "platform/backend/headless/headless.h"
#include "platform/user/input.h"
#include "raster/painting/paint_rect.h"
#include "tests/raster/rect_print.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/accessors.h"

namespace {

// The marquee runs on the virtual clock: each screen is taken one cycle of ticks after the change, so the
// outline's dashes stand where they stood when the goldens were made.
class MaskRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    HeadlessClockStart(1000);
  }
  void TearDown() override {
    HeadlessClockStop();
    MainRoad::TearDown();
  }
  std::string Outlined(const char* golden) {
    // One tick for each kind of outline: the mask's is drawn in the second.
    for (int kind = 0; kind < MARQUEE_KINDS; ++kind) {
      HeadlessClockAdvance(MARQUEE_TICK_MS);
      Pump();
    }
    return Screen(golden);
  }
};

// The Mask menu by Alt+M and the item's letter, with the keys a dialog then takes behind.
void MaskMenu(UINT item, const std::vector<UINT>& dialogKeys = {}) {
  HeadlessKey(VK_MENU, true);
  HeadlessPress('M');
  HeadlessKey(VK_MENU, false);
  HeadlessPress(item);
  for (UINT key : dialogKeys) HeadlessPress(key);
  // The shaping commands may run as background jobs.
  Pump();
  while (CImageDocument* doc = g_app->GetActiveDocument()) {
    if (!doc->IsBusy()) break;
    AppPumpMessage();
  }
  Pump();
}

TEST_F(MaskRoad, AllInvertUndoRedo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  MaskMenu('A');
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(record->maskBounds, (RectL{0, 239, 319, 0}));
  ASSERT_NE(record->maskOutline, nullptr);
  // Inverting everything leaves nothing masked: the mask goes with its outline.
  MaskMenu('I');
  EXPECT_EQ(record->mask, nullptr);
  EXPECT_EQ(record->maskOutline, nullptr) << "no outline is left";
  MenuItem('E', 'U');
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(record->maskBounds, (RectL{0, 239, 319, 0}));
  EXPECT_NE(record->maskOutline, nullptr) << "the outline is back";
  MenuItem('E', 'R');
  EXPECT_EQ(record->mask, nullptr);
}

TEST_F(MaskRoad, GrowThenDeleteAndUndo) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const std::vector<uint8_t> photo = BasePixels(record);
  const RectL area = {100, 160, 199, 80};
  const ColorRec open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ImgPaintRectSolid(nullptr, DocGetMask(record, 1, 0), &area, &open);
  DocRedrawMaskAnew(ActiveImageView(), record, 0);
  DocMaskChanged(record);
  Pump();
  // Grow by the distance its dialog offers first, 10.
  MaskMenu('G', {VK_RETURN});
  EXPECT_EQ(record->maskBounds, (RectL{90, 170, 209, 70}));
  EXPECT_EQ(Outlined("mask_grow"), "");
  // Delete paints the masked area with the paper.
  Press(VK_DELETE);
  EXPECT_NE(BasePixels(record), photo);
  EXPECT_EQ(Outlined("mask_clear"), "");
  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), photo);
}

}  // namespace
