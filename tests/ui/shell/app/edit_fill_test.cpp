// Edit, Fill on the main road: on a white photo with a mask, Alt+E, F with the fill sheet
// answered OK as it opens fills the masked area with the current fill and nothing else, Undo brings the white back, and the item is greyed on a
// busy document.
#include <array>

#include "automation/command_history.h"
#include "document/commands/command_strings.h"
#include "document/doc_hooks.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "raster/draw_context.h"
#include "raster/painting/paint_rect.h"
#include "raster/transfer.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tools/settings/fill_settings.h"
#include "ui/shell/accessors.h"

namespace {

std::array<uint8_t, 3> Pixel(DocRecord* record, int x, int y) {
  uint8_t bgr[4] = {};
  const ImgReadRequest request = {record->objects->bitmap, x, y, 1, 1, bgr};
  ImgReadRect(&request);
  return {bgr[0], bgr[1], bgr[2]};
}

TEST_F(MainRoad, EditFillFillsTheMaskedArea) {
  ASSERT_TRUE(Start(WritePhoto(64, 48)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  DrawContext* ctx = CtxCreate();
  const RectL all = {0, 47, 63, 0}, inside = {10, 30, 40, 12};
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0), open = ClrPlain(CLR_GRAY, 255, 0, 0, 0);
  ASSERT_EQ(ImgPaintRect(ctx, record->objects->bitmap, &all, &white), 1);
  ASSERT_EQ(ImgPaintRect(ctx, DocGetMask(record, 1, 0), &inside, &open), 1);
  CtxFree(ctx);
  DocRedrawMaskAnew(nullptr, record, 0);
  DocMaskChanged(record);
  const ColorRec red = ClrPlain(CLR_RGB, 0, 0, 255, 0);
  SetCurrentFillColor(&red);
  const std::array<uint8_t, 3> painted = {0, 0, 255};
  const std::array<uint8_t, 3> paper = {255, 255, 255};
  ASSERT_NE(painted, paper);
  const std::vector<uint8_t> before = BasePixels(record);

  // The fill runs as a background job: the messages are served until it is done.
  DocHooks hooks = DocHooksOf();
  hooks.runFillSheet = [](CImageDocument*, FillSheetBlock*) { return 1; };
  const DocHooks* sheet = DocSetHooks(&hooks);
  MenuItem('E', 'F');
  DocSetHooks(sheet);
  while (doc->IsBusy()) AppPumpMessage();
  Pump();
  EXPECT_EQ(doc->history->GetList().GetTail()->DispatchId(), 178);
  EXPECT_EQ(Pixel(record, 10, 12), painted);
  EXPECT_EQ(Pixel(record, 40, 30), painted);
  EXPECT_EQ(Pixel(record, 9, 20), paper);
  EXPECT_EQ(Pixel(record, 41, 20), paper);
  EXPECT_EQ(Pixel(record, 20, 31), paper);
  EXPECT_EQ(Pixel(record, 20, 11), paper);
  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), before);

  // Greyed while the document is busy.
  doc->busy = 1;
  MenuItem('E', 'F');
  EXPECT_EQ(BasePixels(record), before);
  doc->busy = 0;
}

}  // namespace
