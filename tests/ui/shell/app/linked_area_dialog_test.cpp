// The area dialog of an image too large for memory: the preset of the wanted size shown with
// the memory it takes, a preset that sets the tiles' size, the custom entry that frees the
// area, and the chosen area written into the linked image on OK (nothing on Cancel).
#include <gtest/gtest.h>

#include <string>

#include "automation/auto_methods.h"
#include "automation/command_history.h"
#include "automation/recorded_file.h"
#include "automation/script_header.h"
#include "document/commands/linked_area_command.h"
#include "document/doc_info.h"
#include "document/doc_types.h"
#include "document/docclass/image_document.h"
#include "document/linked_image.h"
#include "document/object_node.h"
#include "document/temp_image.h"
#include "io/dialogs/linked_area_dialog.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "raster/image.h"
#include "raster/image_rec.h"
#include "raster/transfer.h"
#include "tests/platform/kernel/physical_memory.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "tests/ui/shell/app/shell_fixture.h"
#include "ui/shell/file_commands.h"
#include "ui/shell/image_app.h"

namespace {

constexpr char CAPTION[] = "Open Area of Large Image";

// The buffer starts zeroed, so a control without text gives an empty string, and a text of more
// than 127 characters comes back cut.
std::string Text(HWND dialog, int id) {
  char text[128] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Picks a preset as a user would. CB_SETCURSEL sends no notification of its own, so CBN_SELCHANGE
// is sent by hand; without it the dialog would not react to the choice. The list index is the
// distance from AREA_PRESET_HALF, so the list must keep the order of the preset constants.
void Preset(HWND dialog, UINT preset) {
  SendDlgItemMessageA(dialog, 103, CB_SETCURSEL, WPARAM(preset - AREA_PRESET_HALF), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, 103)));
}

// Gives each test a linked image record of 1000 by 300 RGB pixels, backed by a temporary image,
// whose wanted size is already that of the 1/3 preset.
class LinkedAreaDialog : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    ASSERT_TRUE(Start());
    linked_ = LinkedImageNew();
    ASSERT_EQ(TempImageWrite(&linked_->blockId, IMG_RGB24, nullptr, 1000, 300, 1), 1);
    linked_->fullWidth = 1000;
    linked_->fullHeight = 300;
    linked_->imageType = IMG_RGB24;
    // 1000 / 3 rounded up is 334, and 300 / 3 is 100; both must match for the dialog to start on
    // "1/3".
    linked_->wantWidth = 334;  // thirds
    linked_->wantHeight = 100;
  }
  void TearDown() override {
    // The record goes first, while the program that the base fixture started is still up.
    LinkedImageFree(&linked_);
    MainRoad::TearDown();
  }
  LinkedImage* linked_ = nullptr;
};

TEST_F(LinkedAreaDialog, PresetsSetTheTilesAndOkTakesTheArea) {
  std::string preset, memory, customPreset;
  UINT customChecked = 0;
  // Steps only queues this work; it runs while the dialog call below is open, so the locals it
  // captures by reference are filled by the time that call returns.
  Steps({WaitFor(CAPTION), [&](HWND d) {
    preset = Text(d, 103);
    memory = Text(d, 105);
    Preset(d, AREA_PRESET_CUSTOM);
    customPreset = Text(d, 103);
    customChecked = IsDlgButtonChecked(d, 102);
    Preset(d, AREA_PRESET_HALF);
    SendMessageA(d, WM_COMMAND, IDOK, 0);
  }});
  ASSERT_EQ(LinkedImageAreaDialog(linked_, "/pictures/large.tif", LINKED_AREA_BUDGET), 1);
  EXPECT_EQ(preset, "1/3");
  // 334 pixels of 3 bytes are 1002, padded to a multiple of 4 as 1004; times 100 rows that makes
  // 100,400.
  EXPECT_EQ(memory, "100,400 bytes") << "rows of 1004 bytes";
  EXPECT_EQ(customPreset, "Custom");
  EXPECT_EQ(customChecked, UINT(BST_CHECKED));
  EXPECT_EQ(linked_->wantWidth, 500);
  EXPECT_EQ(linked_->wantHeight, 150);
  EXPECT_EQ(linked_->areaLeft, 0);
  EXPECT_EQ(linked_->areaTop, 0);
  // The right and bottom edges are inclusive: 500 columns from 0 end at 499, and 150 rows end at
  // 149.
  EXPECT_EQ(linked_->areaRight, 499);
  EXPECT_EQ(linked_->areaBottom, 149);
  EXPECT_NE(linked_->thumbnail, nullptr) << "made from the whole image";
}

TEST_F(LinkedAreaDialog, CancelLeavesTheRecordAndASizeOfNoPresetIsCustom) {
  // The presets give widths of 500, 334, 250 and 125, so 300 matches none, although the height of
  // 100 is still that of a third.
  linked_->wantWidth = 300;
  std::string preset;
  Steps({WaitFor(CAPTION), [&](HWND d) {
    preset = Text(d, 103);
    Preset(d, AREA_PRESET_QUARTER);
    SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
  }});
  EXPECT_EQ(LinkedImageAreaDialog(linked_, "/pictures/large.tif", LINKED_AREA_BUDGET), 0);
  EXPECT_EQ(preset, "Custom");
  // The quarter picked before Cancel would have made this 250.
  EXPECT_EQ(linked_->wantWidth, 300);
  EXPECT_EQ(linked_->areaRight, 0);
}

TEST_F(LinkedAreaDialog, AnAreaOpenedEditedAndSavedChangesOnlyThatAreaOfTheFile) {
  constexpr int PW = 64, PH = 48;
  const std::string path = WritePhoto(PW, PH);
  std::vector<uint8_t> expected = PhotoPixels(PW, PH);
  CImageDocument* doc = nullptr;
  {
    // 6000 bytes free and no tile cache to page images: the photo (9216) does not fit, its
    // top left quarter chosen does.
    PhysicalMemory little(4000);
    // The setting is put back right after the open, and the block ends the memory limit too, so
    // the edit and the save run without either restriction.
    const int tiles = app_->m_virtualMemoryOn;
    app_->m_virtualMemoryOn = 0;
    Steps({WaitFor(CAPTION), [](HWND d) {
      Preset(d, AREA_PRESET_QUARTER);
      SendMessageA(d, WM_COMMAND, IDOK, 0);
    }});
    doc = static_cast<CImageDocument*>(RunOpenFileCommand(path.c_str(), 0));
    app_->m_virtualMemoryOn = tiles;
  }
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  ASSERT_NE(record->linkedImage, nullptr);
  ASSERT_EQ(record->width, PW / 4);
  ASSERT_EQ(record->height, PH / 4);
  // The area turned white, in the file too; nothing else changes.
  ImageHeader* area = record->objects->bitmap;
  // Rows are padded to 4 bytes; the 16 pixels here take 48, which needs no padding.
  const int32_t stride = (area->width * 3 + 3) / 4 * 4;
  const std::vector<uint8_t> white(size_t(stride) * area->height, 0xff);
  ASSERT_EQ(ImgWriteRect(area, 0, 0, area->width, area->height, stride, white.data(), 0), 1);
  // The expected pixels are packed without row padding, so the pixel at x 2, y 1 starts at (64 +
  // 2) * 3 = 198. An area wholly white reads the same in any row or channel order.
  for (int y = 0; y < PH / 4; ++y)
    for (int x = 0; x < PW / 4; ++x)
      for (int c = 0; c < 3; ++c) expected[(size_t(y) * PW + x) * 3 + c] = 0xff;
  // The pixels were written directly and not by a command, so the document is marked modified by
  // hand.
  DocSetModified(record, 1);
  ASSERT_TRUE(doc->DoSave(path.c_str()));
  EXPECT_EQ(SavedRgb(path), expected);
  EXPECT_FALSE(DocIsModified(doc->record));
}

TEST_F(LinkedAreaDialog, ABatchTakesTheAreaItsScriptChoosesAndSavesTheWholeImage) {
  constexpr int PW = 64, PH = 48;
  PhysicalMemory little(4000);
  const int tiles = app_->m_virtualMemoryOn;
  app_->m_virtualMemoryOn = 0;
  Steps({WaitFor(CAPTION), [](HWND d) { SendMessageA(d, WM_COMMAND, IDOK, 0); }});
  auto* doc = static_cast<CImageDocument*>(RunOpenFileCommand(WritePhoto(PW, PH).c_str(), 0));
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->record->linkedImage, nullptr);
  auto* command = new CLinkedAreaCommand(doc);
  command->area = {16, 12, 31, 23};
  ASSERT_EQ(command->Run(RUN_COMMIT), 1);
  CHistoryEntry* entry = doc->history->EntryAt(doc->history->GetCount() - 1);
  ASSERT_EQ(entry->DispatchId(), 147);
  CCommandHistory saved(AutoMethodTypeInfo(), SCRIPT_NAME);
  // A copy goes into the script's list, leaving the document's own history with its entry.
  saved.GetList().AddTail(new CHistoryEntry(*entry));
  const std::string script = (folder_ / "area.lrec").string();
  ASSERT_EQ(RecordedFileWrite(&saved, script.c_str()), RECFILE_OK);
  // Opened without a dialog at its planned area, the script's area read, the whole image saved.
  const std::string out = (folder_ / "batch").string();
  // The batch gets a second file with the same pixels under another name, and still runs with
  // little memory and no tile cache, as the setting is restored only afterwards.
  EXPECT_EQ(RunBatch(script, WritePhoto(PW, PH, "batched.png"), out), 0);
  app_->m_virtualMemoryOn = tiles;
  // Reading an area changes no pixels, so the output must equal the full 64 by 48 photo; an output
  // of the area alone would fail here.
  EXPECT_EQ(SavedRgb(out + "/batched.png"), PhotoPixels(PW, PH));
}

// Checks both directions: a preset gives a size, and that size gives the preset back. Rounding up
// shows in 1000 / 3 = 334 and 300 / 8 = 38.
TEST(LinkedAreaPresets, EachDivisorRoundsUp) {
  LinkedImage linked = {};
  linked.fullWidth = 1000;
  linked.fullHeight = 300;
  const struct {
    UINT preset;
    int32_t w, h;
  } cases[] = {{AREA_PRESET_HALF, 500, 150}, {AREA_PRESET_THIRD, 334, 100}, {AREA_PRESET_QUARTER, 250, 75},
               {AREA_PRESET_EIGHTH, 125, 38}, {AREA_PRESET_CUSTOM, 0, 0}};
  for (const auto& c : cases) {
    // Starting from -1 shows that the custom preset really writes its 0 by 0.
    int32_t w = -1, h = -1;
    AreaDlgPresetSize(&linked, c.preset, &w, &h);
    EXPECT_EQ(w, c.w) << c.preset;
    EXPECT_EQ(h, c.h) << c.preset;
    // AreaDlgPresetOf takes only the record, so the size must be stored there first; 0 by 0 has to
    // come back as custom.
    linked.wantWidth = w;
    linked.wantHeight = h;
    EXPECT_EQ(AreaDlgPresetOf(&linked), c.preset);
  }
}

}  // namespace
