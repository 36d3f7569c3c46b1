// The saved mask channels and their commands: names and running numbers, the list's order,
// loading into the mask by the mask modes with undo (and none while the mask is edited as an
// image), replacing the channel being edited, and the show numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/commands/channel_commands.h"
#include "document/commands/channel_file_commands.h"
#include "document/commands/mask_ids.h"
#include "document/docclass/image_document.h"
#include "document/doc_mask.h"
#include "document/doc_record.h"
#include "document/edit_modes.h"
#include "document/floating.h"
#include "document/mask_channels.h"
#include "document/mask_edit.h"
#include "foundation/res_string.h"
#include "framework/core/fw_string.h"
#include "framework/wnd/cmd_ui.h"
#include "platform/user/menu.h"
#include "raster/draw_context.h"
#include "raster/image.h"
#include "raster/painting/paint_rect.h"
#include "tests/foundation/memory/memory_ceiling.h"
#include "tests/raster/rect_print.h"
#include "tests/document/docclass/menu_item.h"
#include "tests/document/docclass/pixel_fixture.h"

namespace cmd_test {
namespace {

class Channels : public PixelUndoTest {};

constexpr int W = 30, H = 20;

int RunCommand(CCommand* command) {
  const int result = command->Run(RUN_COMMIT);
  if (!result) delete command;
  return result;
}

std::string Numbered(int n) {
  char text[64];
  std::snprintf(text, sizeof text, ResLoadString(6460), n);
  return text;
}

TEST_F(Channels, NamesTakeTheRunningNumberAndARenameHoldsThirtyNine) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  const int first = MaskChannelNextNumber();
  ASSERT_EQ(RunCommand(new CMaskToChannelCommand(doc)), 1);
  ASSERT_EQ(RunCommand(new CMaskToChannelCommand(doc)), 1);
  EXPECT_EQ(std::string(MaskChannelAt(record, 0)->name), Numbered(first));
  EXPECT_EQ(std::string(MaskChannelAt(record, 1)->name), Numbered(first + 1));
  // A deleted channel's number is not given again.
  ASSERT_EQ(RunCommand(new CChannelDeleteCommand(doc, 1)), 1);
  ASSERT_EQ(RunCommand(new CMaskToChannelCommand(doc)), 1);
  EXPECT_EQ(std::string(MaskChannelAt(record, 1)->name), Numbered(first + 2));
  const std::string t39(39, 'n'), t40(40, 'm');
  EXPECT_EQ(RunCommand(new CChannelRenameCommand(doc, 0, t39.c_str())), 1);
  EXPECT_EQ(std::string(MaskChannelAt(record, 0)->name), t39);
  EXPECT_EQ(RunCommand(new CChannelRenameCommand(doc, 0, t40.c_str())), 0);
  EXPECT_EQ(std::string(MaskChannelAt(record, 0)->name), t39);
  // Past the end there is none; removing the head makes the second the head.
  EXPECT_EQ(MaskChannelAt(record, MaskChannelCount(record)), nullptr);
  MaskChannel* second = MaskChannelAt(record, 1);
  MaskChannelRemove(record, record->maskChannels);
  EXPECT_EQ(record->maskChannels, second);
  EXPECT_EQ(second->previous, nullptr);
}

// The mask's levels, rows from the bottom.
std::vector<uint8_t> Levels(DocRecord* record) {
  return record->mask ? AreaBytes(record->mask, {0, H - 1, W - 1, 0}) : std::vector<uint8_t>{};
}

TEST_F(Channels, LoadingIntoTheMaskUndoes) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  // Into another mask, added: undo gives the old mask back.
  MaskRect(record, {15, 10, 25, 2});
  const std::vector<uint8_t> before = Levels(record);
  ASSERT_EQ(RunCommand(new CChannelToMaskCommand(doc, 0, MASK_MODE_ADD)), 1);
  EXPECT_NE(Levels(record), before);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(Levels(record), before);
  // Into no mask: undo removes the mask the load made.
  DocParkMask(record);
  DocMaskChanged(record);
  ASSERT_EQ(RunCommand(new CChannelToMaskCommand(doc, 0, MASK_MODE_ADD)), 1);
  ASSERT_NE(record->mask, nullptr);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->mask, nullptr);
  // Taking away from no mask takes away from everything.
  ASSERT_EQ(RunCommand(new CChannelToMaskCommand(doc, 0, MASK_MODE_SUBTRACT)), 1);
  const std::vector<uint8_t> levels = Levels(record);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const bool channel = x >= 2 && x <= 12 && y >= 5 && y <= 15;
      ASSERT_EQ(levels[size_t(y * W + x)], channel ? 0 : 255) << x << "," << y;
    }
  }
  // A channel past the end loads nothing.
  EXPECT_EQ(RunCommand(new CChannelToMaskCommand(doc, 1, MASK_MODE_ADD)), 0);
}

TEST_F(Channels, ShowNumbers) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, W, H);
  DocRecord* record = doc->record;
  // On grey, -1 only switches to editing the image.
  ASSERT_EQ(RunCommand(new CChannelShowCommand(doc, -1)), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_IMAGE);
  // One colour channel, the mask and one saved channel: 0, 1 and 2; 3 and -2 fail.
  MaskRect(record, {2, 15, 12, 5});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  EXPECT_EQ(RunCommand(new CChannelShowCommand(doc, 3)), 0);
  EXPECT_EQ(RunCommand(new CChannelShowCommand(doc, -2)), 0);
  ASSERT_EQ(RunCommand(new CChannelShowCommand(doc, 1)), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_MASK);
  ASSERT_EQ(RunCommand(new CChannelShowCommand(doc, 2)), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_CHANNEL);
  EXPECT_EQ(MaskChannelShownImage(record), MaskChannelImage(MaskChannelAt(record, 0)));
  EXPECT_EQ(record->objects->bitmap, MaskChannelImage(MaskChannelAt(record, 0)))
      << "the channel is edited as the image";
  EXPECT_EQ(RunCommand(new CChannelDeleteCommand(doc, 0)), 0) << "the edited channel stays";
  ASSERT_EQ(RunCommand(new CChannelShowCommand(doc, 0)), 1);
  EXPECT_EQ(record->editMode, DOC_EDIT_IMAGE);
  EXPECT_EQ(record->objects, record->ownList);
  // Hiding every channel.
  MaskChannelShow(record, -1);
  EXPECT_EQ(MaskChannelShownImage(record), nullptr);
}

TEST_F(Channels, ARecordFreedWhileAChannelIsEditedFreesItOnce) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  MaskChannelShow(record, 0);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_CHANNEL), 1);
  Close(doc);
}

// A channel saved when its picture's record cannot be made for want of memory is written
// nowhere: the channel keeps its image and nothing is left behind.
TEST_F(Channels, ASaveWithoutMemoryForItsRecordKeepsTheChannelsImage) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, 8, 6);
  DocRecord* record = doc->record;
  MaskRect(record, {1, 4, 5, 2});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  const uint64_t channel = ImageHash(MaskChannelImage(MaskChannelAt(record, 0)));
  auto* save = new CChannelSaveCommand(doc, 0);
  const char* tmp = std::getenv("TEST_TMPDIR");
  std::snprintf(save->path, sizeof save->path, "%s/unwritten.png", tmp ? tmp : "/tmp");
  MemArena* arena = MemDefaultArena();
  const int64_t blocks = MemArenaBlockCount(arena);
  int written;
  {
    // Room for the picture's header and node, none for its record.
    MemoryCeiling ceiling;
    ceiling.Take({4096, 1024, 512});
    written = save->Do();
  }
  EXPECT_EQ(written, 0);
  EXPECT_EQ(MemArenaBlockCount(arena), blocks);
  delete save;
  EXPECT_EQ(ImageHash(MaskChannelImage(MaskChannelAt(record, 0))), channel);
}

TEST_F(Channels, AChannelLeftAfterEditingKeepsNoneOfTheRecordsMask) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  MaskChannel* channel = MaskChannelSaveMask(record);
  ASSERT_NE(channel, nullptr);
  MaskChannelShow(record, 0);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_CHANNEL), 1);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_IMAGE), 1);
  EXPECT_EQ(ImgGetMask(MaskChannelImage(channel)), nullptr);
  // Deleting the channel leaves the record's mask whole.
  ASSERT_EQ(RunCommand(new CChannelDeleteCommand(doc, 0)), 1);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(AreaBytes(record->mask, {2, 15, 12, 5}), std::vector<uint8_t>(11 * 11, 255));
}

// The items of a channel list as its placeholder's update leaves them: "name" or "-name" for
// a disabled one, with the item's id after a colon.
std::string ChannelItems(CImageDocument* doc, UINT placeholder) {
  ItemMenu items(placeholder, "placeholder");
  CMenu& menu = items.menu;
  CCmdUI& ui = items.ui;
  doc->OnUpdateMaskCommand(&ui);
  // The items after the placeholder are updated as the menu's walk reaches them.
  std::string out;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    ui.m_nIndex = UINT(i);
    ui.m_nID = menu.GetMenuItemID(i);
    if (i > 0) doc->OnUpdateMaskCommand(&ui);
    CString text;
    menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
    const bool off = menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED;
    out += std::string(i ? " " : "") + (off ? "-" : "") + text.GetString() + ":" +
           std::to_string(ui.m_nID);
  }
  return out;
}

TEST_F(Channels, TheMenuListsTheChannelsAndLoadsTheChosenOne) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, W, H);
  DocRecord* record = doc->record;
  const std::string none = ResLoadString(280);
  EXPECT_EQ(ChannelItems(doc, 33750), "-" + none + ":33750");
  MaskRect(record, {2, 15, 12, 5});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  MaskRect(record, {20, 15, 25, 5});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  ASSERT_EQ(RunCommand(new CChannelRenameCommand(doc, 1, "Second")), 1);
  const std::string first = MaskChannelAt(record, 0)->name;
  EXPECT_EQ(ChannelItems(doc, 33750), first + ":33750 Second:33751");
  EXPECT_EQ(ChannelItems(doc, 33770), first + ":33770 Second:33771");
  // Without a mask no channel can take it.
  DocParkMask(record);
  DocMaskChanged(record);
  EXPECT_EQ(ChannelItems(doc, 33770), "-" + first + ":33770 -Second:33771");
  // The second item loads the second channel into the mask, undoably.
  doc->OnMaskCommand(33751);
  ASSERT_NE(record->mask, nullptr);
  EXPECT_EQ(record->maskBounds, (RectL{20, 15, 25, 5}));
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(record->mask, nullptr);
}

// Outside a menu (a key, a button) an item of a channel list is greyed while there is no channel
// at its place; and a load of none, which fails after the floating object was merged, takes the
// merge back: the document is as it was and the float before it still undoes.
TEST_F(Channels, NoChannelToLoadIsGreyedAndItsFailedLoadLeavesTheFloatUndoable) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  const auto enabled = [doc](UINT id) {
    CEnabledCmdUI ui(id, TRUE);
    doc->OnUpdateMaskCommand(&ui);
    return ui.m_bEnabled != FALSE;
  };
  EXPECT_FALSE(enabled(33750));
  EXPECT_FALSE(enabled(33770));
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  EXPECT_TRUE(enabled(33750));
  EXPECT_TRUE(enabled(33770));
  EXPECT_FALSE(enabled(33751)) << "one channel: the second item has none";
  EXPECT_FALSE(enabled(33771));

  const std::string unfloated = DocumentLook(record);
  doc->OnMaskCommand(ID_CMD_MASK_FLOAT_MERGE);
  ASSERT_NE(record->floating, nullptr);
  ASSERT_EQ(DocMoveFloating(record, 16, 2), 1);
  const std::string floated = DocumentLook(record);
  CCommand* floatEntry = doc->GetUndoTop();
  ASSERT_NE(floatEntry, nullptr);
  const INT_PTR entries = doc->history->GetList().GetCount();
  Shell().warnings.clear();
  EXPECT_EQ(RunCommand(new CChannelToMaskCommand(doc, 1, MASK_MODE_NEW)), 0);
  EXPECT_EQ(DocumentLook(record), floated) << "the merge is taken back";
  EXPECT_EQ(doc->GetUndoTop(), floatEntry);
  EXPECT_EQ(doc->history->GetList().GetCount(), entries);
  ASSERT_EQ(doc->Undo(), 1);
  EXPECT_EQ(DocumentLook(record), unfloated);
  EXPECT_TRUE(Shell().warnings.empty()) << Shell().warnings.front();
}

TEST_F(Channels, ReplacingTheEditedChannelCopiesTheWholeMask) {
  CImageDocument* doc = NewImageDocument(IMG_RGB24, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  MaskChannel* channel = MaskChannelSaveMask(record);
  ASSERT_NE(channel, nullptr);
  MaskChannelShow(record, 0);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_CHANNEL), 1);
  // The edited channel carries the new mask, which must not clip its own copy.
  MaskRect(record, {8, 18, 25, 3});
  ASSERT_EQ(RunCommand(new CChannelReplaceCommand(doc, 0)), 1);
  const RectL all = {0, H - 1, W - 1, 0};
  EXPECT_EQ(AreaBytes(MaskChannelImage(channel), all), AreaBytes(record->mask, all));
}

TEST_F(Channels, NoChannelLoadsWhileTheMaskIsEditedAsAnImage) {
  CImageDocument* doc = NewImageDocument(IMG_GRAY8, W, H);
  DocRecord* record = doc->record;
  MaskRect(record, {2, 15, 12, 5});
  ASSERT_NE(MaskChannelSaveMask(record), nullptr);
  MaskRect(record, {15, 10, 25, 2});
  const std::vector<uint8_t> before = Levels(record);
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_MASK), 1);
  EXPECT_EQ(RunCommand(new CChannelToMaskCommand(doc, 0, MASK_MODE_NEW)), 0);
  EXPECT_EQ(record->mask, nullptr) << "no second mask beside the edited one";
  EXPECT_EQ(ChannelItems(doc, 33750), "-" + std::string(MaskChannelAt(record, 0)->name) + ":33750");
  ASSERT_EQ(DocSetEditMode(record, DOC_EDIT_IMAGE), 1);
  EXPECT_EQ(Levels(record), before);
  EXPECT_EQ(ChannelItems(doc, 33750), std::string(MaskChannelAt(record, 0)->name) + ":33750");
}

}  // namespace
}  // namespace cmd_test
