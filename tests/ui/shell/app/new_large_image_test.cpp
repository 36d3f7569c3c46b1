// File New of a large image kept in a file: the window holds the chosen area of the whole image
// in the paper colour; another area loaded keeps the first one's changes; Save As writes the
// whole image; and a replay of the recorded New takes its area, without asking.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/script_header.h"
#include "automation/script_run.h"
#include "document/commands/linked_area_command.h"
#include "document/commands/save_command.h"
#include "document/doc_hooks.h"
#include "document/doc_info.h"
#include "document/docclass/image_document.h"
#include "document/linked_image.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "io/dialogs/linked_area_dialog.h"
#include "io/filter/filter_api.h"
#include "io/filter/filter_manager.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "raster/image.h"
#include "raster/transfer.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"

namespace {

constexpr int W = 400, H = 300;

// A W x H image of the paper colour with the rect (inclusive, from the top left) in another.
std::vector<uint8_t> Painted(const std::vector<uint8_t>& paper, int left, int top, int right,
                             int bottom, const std::vector<uint8_t>& colour) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool in = x >= left && x <= right && y >= top && y <= bottom;
      rgb.insert(rgb.end(), (in ? colour : paper).begin(), (in ? colour : paper).end());
    }
  return rgb;
}

TEST_F(MainRoad, ANewLargeImageHoldsItsAreaSavesWholeAndReplaysWithItsArea) {
  ASSERT_TRUE(Start());
  const std::string section = ResLoadString(2604);
  const UINT keys[] = {2605, 2606, 2610};
  const int32_t values[] = {W, H, 703};
  for (int i = 0; i < 3; ++i) IniSetNumber(section.c_str(), ResLoadString(keys[i]), values[i]);
  const ColorRec paper = ClrPlain(CLR_RGB, 50, 100, 200, 0);  // blue, green, red
  DocHooksOf().selectCurrentColor(0, &paper);
  const std::vector<uint8_t> paperRgb = {200, 100, 50}, red = {255, 0, 0};

  // The large-image box ticked, the top left quarter chosen.
  Steps({WaitFor("New Image"), Alt('G'), Press(VK_RETURN), WaitFor("Open Area of Large Image"), [](HWND d) {
           SendDlgItemMessageA(d, 103, CB_SETCURSEL, WPARAM(AREA_PRESET_QUARTER - AREA_PRESET_HALF), 0);
           SendMessageA(d, WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), LPARAM(GetDlgItem(d, 103)));
           SendMessageA(d, WM_COMMAND, IDOK, 0);
         }});
  app_->FileNewCommand();
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->record->linkedImage, nullptr);
  EXPECT_EQ(doc->record->linkedImage->fullWidth, W);
  EXPECT_EQ(doc->record->linkedImage->fullHeight, H);
  ASSERT_EQ(doc->record->width, W / 4);
  ASSERT_EQ(doc->record->height, H / 4);
  EXPECT_EQ(std::string(doc->GetTitle()).rfind("Untitled", 0), 0u);
  std::vector<uint8_t> area;  // as the base bitmap holds it: blue, green, red
  for (int i = 0; i < (W / 4) * (H / 4); ++i) area.insert(area.end(), {50, 100, 200});
  EXPECT_EQ(BasePixels(doc->record), area);
  // The New is recorded with its area.
  ASSERT_GE(doc->history->GetCount(), 1);
  CHistoryEntry* made = doc->history->EntryAt(doc->history->GetCount() - 1);
  ASSERT_EQ(made->DispatchId(), 39);
  CCommandHistory script(AutoMethodTypeInfo(), SCRIPT_NAME);
  script.GetList().AddTail(new CHistoryEntry(*made));

  // The area painted red, then another area loaded: the first one's red stays in the image.
  ImageHeader* image = doc->record->objects->bitmap;
  const int32_t stride = (image->width * 3 + 3) / 4 * 4;
  std::vector<uint8_t> bgr(size_t(stride) * image->height, 0);
  for (int32_t y = 0; y < image->height; ++y)
    for (int32_t x = 0; x < image->width; ++x) bgr[size_t(y) * stride + size_t(x) * 3 + 2] = 255;
  ASSERT_EQ(ImgWriteRect(image, 0, 0, image->width, image->height, stride, bgr.data(), 0), 1);
  DocSetModified(doc->record, 1);
  auto* other = new CLinkedAreaCommand(doc);
  other->area = {200, 150, 299, 224};
  ASSERT_EQ(other->Run(RUN_COMMIT), 1);
  ASSERT_EQ(doc->record->width, 100);
  EXPECT_EQ(doc->record->linkedImage->areaLeft, 200);

  // Save As writes the whole image.
  const std::string saved = (folder_ / "large.png").string();
  auto* save = new CSaveCommand(doc, SAVE_KIND_SAVE_AS);
  std::snprintf(save->path, sizeof save->path, "%s", saved.c_str());
  save->formatId = FltGetManager()->FormatFromExtension(saved.c_str());
  ASSERT_EQ(save->Run(RUN_COMMIT), 1);
  EXPECT_EQ(SavedRgb(saved), Painted(paperRgb, 0, 0, W / 4 - 1, H / 4 - 1, red));
  EXPECT_FALSE(DocIsModified(doc->record));

  // The program's player replays the New on the document, taking the recorded area and paper
  // colour without asking.
  const ColorRec white = ClrPlain(CLR_RGB, 255, 255, 255, 0);
  DocHooksOf().selectCurrentColor(0, &white);
  ReplayFailure failure;
  ASSERT_TRUE(AutoPlayList(script, doc, DocHooksOf().activeView(doc), AUTO_REPLAY_STOP_AT_FAILURE, &failure))
      << AutoReplayFailureText(failure).GetString();
  const LinkedImage* replayed = doc->record->linkedImage;
  ASSERT_NE(replayed, nullptr);
  EXPECT_EQ(replayed->fullWidth, W);
  EXPECT_EQ((std::vector<int32_t>{replayed->areaLeft, replayed->areaTop, replayed->areaRight, replayed->areaBottom}),
            (std::vector<int32_t>{0, 0, W / 4 - 1, H / 4 - 1}));
  EXPECT_EQ(BasePixels(doc->record), area);
}

}  // namespace
