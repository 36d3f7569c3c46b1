// The channels panel over a document window: its rows by colour mode, the mask and the saved
// mask channels, the eye and the pencil of each, its buttons, its menu (a channel saved to a file
// and loaded from one) and the renaming of a channel.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/commands/mask_ids.h"
#include "document/doc_modes.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/mask_channel_list.h"
#include "document/doc_mask.h"
#include "document/mask_channels.h"
#include "foundation/app_handles.h"
#include "platform/resource/resource.h"
#include "platform/base/wsprintf.h"
#include "platform/user/menu.h"
#include "raster/cache/image_fill.h"
#include "raster/transfer.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/panel_fixture.h"
#include "tests/ui/shell/app/tool_road.h"
#include "ui/controls/item_list.h"
#include "ui/shell/channels_panel.h"
#include "ui/shell/view_paint.h"

namespace {

const ColorRec kWhite = ClrPlain(CLR_RGB, 255, 255, 255, 0);

class ChannelsPanel : public ToolRoad {
 protected:
  void OpenDocument() {
    Open(60, 40, kWhite);
    doc_ = app_->GetActiveDocument();
    ASSERT_NE(doc_, nullptr);
  }
  void MaskAll(int level = 255) {
    ImageHeader* mask = DocGetMask(doc_->record, 1, 0);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(ImgFillLevel(mask, level), 1);
    DocMaskChanged(doc_->record);
  }
  void SaveChannel() { ASSERT_NE(MaskChannelSaveMask(doc_->record), nullptr); }
  HWND OpenPanel() { return list_ = OpenPanelList(PANEL_CHANNELS, CHANNELS_LIST, &page_); }
  std::string Name(int row) const { return ItemListRowName(list_, row); }
  static std::string Text(UINT id) {
    char text[64] = "";
    LoadStringA(AppGetResourceModule(), id, text, sizeof text);
    return text;
  }
  int Rows() const { return (int)SendMessageA(list_, ILM_GETCOUNT, 0, 0); }
  LRESULT Cell(UINT key, int row) const { return SendMessageA(list_, ILM_GETCELL, key, row); }
  // A click on a row's cell as the list reports it.
  // The cells lie side by side with a separator after each: thumbnail, eye (22), pencil (22).
  void Click(UINT key, int row) {
    const int picture = (int)SendMessageA(list_, ILM_GETCOLUMNWIDTH, CHANNELS_COL_PICTURE, 0);
    const int left = key == CHANNELS_COL_PICTURE ? picture / 2
                     : key == CHANNELS_COL_EYE   ? picture + 12
                                                 : picture + 35;
    const int height = (int)SendMessageA(list_, ILM_GETROWHEIGHT, 0, 0);
    const int y = row * height + height / 2;
    SendMessageA(list_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left, y));
    SendMessageA(list_, WM_LBUTTONUP, 0, MAKELPARAM(left, y));
    Pump();
  }
  int Rename(int row, const std::string& name) {
    ItemListNotify n = {};
    n.hdr = {list_, CHANNELS_LIST, ILN_RENAME};
    n.row = row;
    n.allow = 1;
    n.text = name.c_str();
    SendMessageA(page_, WM_NOTIFY, CHANNELS_LIST, (LPARAM)&n);
    return n.allow;
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(page_, id)) != 0; }
  // Button 114's menu as it shows, answered by the steps (closed by default); a command chosen
  // runs once the menu is gone.
  HMENU OpenMenu(std::vector<KeyStep> steps = {Press(VK_ESCAPE)}) {
    shownMenu_ = 0;
    pageProc_ = WNDPROC(SetWindowLongPtrA(page_, GWL_WNDPROC, LONG_PTR(NoteMenu)));
    Steps(std::move(steps));
    SendMessageA(page_, WM_COMMAND, 114, 0);
    SetWindowLongPtrA(page_, GWL_WNDPROC, LONG_PTR(pageProc_));
    Pump();
    return shownMenu_;
  }
  static bool Greyed(HMENU menu, UINT id) {
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }
  static int Level(const MaskChannel* channel) {
    uint8_t level = 0;
    const ImgReadRequest read = {MaskChannelImage(channel), 0, 0, 1, 1, &level};
    return ImgReadRect(&read) ? level : -1;
  }

  CImageDocument* doc_ = nullptr;
  HWND page_ = 0, list_ = 0;

 private:
  static LRESULT NoteMenu(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP) shownMenu_ = HMENU(wParam);
    return CallWindowProcA(pageProc_, window, message, wParam, lParam);
  }
  static inline HMENU shownMenu_ = 0;
  static inline WNDPROC pageProc_ = nullptr;
};

TEST_F(ChannelsPanel, TheColourRowsFollowTheColourModeAndRgbRowsCountTheChannelsBackwards) {
  struct Case {
    int mode;
    std::vector<UINT> texts;
  } cases[] = {
      {DOC_MODE_RGB, {5260, 5261, 5262, 5263}},
      {DOC_MODE_CMYK, {5264, 5265, 5266, 5267, 5268}},
      {DOC_MODE_LAB, {5271, 5272, 5273, 5274}},
      {DOC_MODE_GRAY, {5269}},
      {DOC_MODE_BITS, {5269}},
      {DOC_MODE_PALETTED, {5270}},
      {DOC_MODE_INKS, {5270}},
  };
  for (const Case& c : cases) {
    UINT texts[5] = {};
    const int n = ChannelsColourRowTexts(c.mode, texts);
    EXPECT_EQ(std::vector<UINT>(texts, texts + n), c.texts) << c.mode;
  }
  DocRecord rgb = {}, grey = {};
  rgb.colorMode = DOC_MODE_RGB;
  grey.colorMode = DOC_MODE_GRAY;
  const int rgbNumbers[] = {-1, 2, 1, 0, 3, 4};  // composite, red, green, blue, mask, a channel
  for (int row = 0; row < 6; ++row) EXPECT_EQ(ChannelsNumberOfRow(&rgb, row), rgbNumbers[row]) << row;
  EXPECT_EQ(ChannelsNumberOfRow(&grey, 0), 0);
  EXPECT_EQ(ChannelsNumberOfRow(&grey, 1), 1);
  const struct {
    int mode, row, tint;
  } tints[] = {{DOC_MODE_RGB, 1, 3}, {DOC_MODE_RGB, 3, 1}, {DOC_MODE_RGB, 0, 0},
               {DOC_MODE_CMYK, 1, 4}, {DOC_MODE_CMYK, 3, 6}, {DOC_MODE_CMYK, 4, 0},
               {DOC_MODE_LAB, 1, 0}, {DOC_MODE_LAB, 2, 7}, {DOC_MODE_LAB, 3, 8}};
  for (const auto& t : tints) EXPECT_EQ(ChannelsThumbnailTint(t.mode, t.row), t.tint) << t.mode << t.row;
}

TEST_F(ChannelsPanel, WithoutADocumentTheListIsEmptyAndEveryButtonOff) {
  OpenPanel();
  EXPECT_EQ(Rows(), 0);
  for (int id : {109, 110, 111, 112}) EXPECT_FALSE(Enabled(id)) << id;
  const HMENU menu = OpenMenu();
  ASSERT_NE(menu, HMENU(0));
  EXPECT_TRUE(Greyed(menu, 120));
  EXPECT_TRUE(Greyed(menu, 121));
  EXPECT_FALSE(Greyed(menu, 122));
}

TEST_F(ChannelsPanel, TheMenuGreysSaveWithoutChannelsAndLoadAndSaveOnABusyDocument) {
  OpenDocument();
  OpenPanel();
  HMENU menu = OpenMenu();
  ASSERT_NE(menu, HMENU(0));
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  const struct {
    UINT id, text;
  } items[] = {{120, 6461}, {121, 6462}, {0, 0}, {122, 6481}};
  for (int i = 0; i < 4; ++i) {
    char text[64] = "";
    GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
    if (items[i].id == 0) {
      EXPECT_TRUE(GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_SEPARATOR);
      continue;
    }
    EXPECT_EQ(GetMenuItemID(menu, i), items[i].id) << i;
    EXPECT_EQ(text, Text(items[i].text)) << i;
    EXPECT_NE(Text(items[i].text), "") << i;
  }
  EXPECT_FALSE(Greyed(menu, 120));
  EXPECT_TRUE(Greyed(menu, 121));

  MaskAll();
  SaveChannel();
  SendMessageA(page_, PANEL_MASK_CHANGED, 0, 0);
  EXPECT_FALSE(Greyed(menu, 121));
  doc_->busy = 1;
  menu = OpenMenu();
  EXPECT_TRUE(Greyed(menu, 120));
  EXPECT_TRUE(Greyed(menu, 121));
  doc_->busy = 0;
  EXPECT_FALSE(Greyed(OpenMenu(), 121));
}

TEST_F(ChannelsPanel, SaveWritesTheSelectedChannelAndLoadAddsTheFileAsANewChannel) {
  OpenDocument();
  MaskAll(255);
  SaveChannel();
  MaskAll(77);
  SaveChannel();
  OpenPanel();
  ASSERT_EQ(Rows(), 7);  // four colour rows, the mask, the two channels
  Click(CHANNELS_COL_PICTURE, 6);
  const DocRecord* record = doc_->record;
  const int selected = Level(MaskChannelAt(record, 1));
  ASSERT_NE(selected, Level(MaskChannelAt(record, 0)));

  const std::string path = (folder_ / "channel.png").string();
  OpenMenu({Press('S'), NameAndType(path, 0x322), Press(VK_RETURN)});
  ASSERT_TRUE(std::filesystem::exists(path));
  OpenMenu({Press('L'), Type(path.c_str()), Press(VK_RETURN)});
  ASSERT_EQ(MaskChannelCount(record), 3);
  EXPECT_EQ(Level(MaskChannelAt(record, 2)), selected);
  EXPECT_EQ(Rows(), 8);
}

TEST_F(ChannelsPanel, TheMaskRowComesWithAMaskAndChannelsWithoutOneLeaveReplaceOff) {
  OpenDocument();
  OpenPanel();
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Name(0), Text(5260));
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 0), 1);  // the composite is edited
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Cell(CHANNELS_COL_EYE, row), 1) << row;
  EXPECT_FALSE(Enabled(111));

  MaskAll();
  SaveChannel();
  SendMessageA(page_, PANEL_MASK_CHANGED, 0, 0);
  ASSERT_EQ(Rows(), 6);
  EXPECT_EQ(Name(4), Text(5275));
  EXPECT_EQ(Name(5), MaskChannelAt(doc_->record, 0)->name);
  EXPECT_EQ(Cell(CHANNELS_COL_PICTURE, 5), 1);  // the one channel is the selected one
  for (int id : {109, 110, 111, 112}) EXPECT_TRUE(Enabled(id)) << id;

  DocParkMask(doc_->record);
  SendMessageA(page_, PANEL_MASK_CHANGED, 0, 0);
  ASSERT_EQ(Rows(), 5);
  EXPECT_EQ(Name(4), MaskChannelAt(doc_->record, 0)->name);
  EXPECT_FALSE(Enabled(110));
  EXPECT_TRUE(Enabled(109));
}

TEST_F(ChannelsPanel, TheMaskMenusCommandsAndTheirUndoRefreshTheRowsAndButtons) {
  OpenDocument();
  MaskAll();
  SaveChannel();
  OpenPanel();
  ASSERT_EQ(Rows(), 6);
  doc_->OnMaskCommand(ID_CMD_MASK_REMOVE);
  Pump();
  EXPECT_EQ(Rows(), 5) << "no mask, no mask row";
  EXPECT_FALSE(Enabled(111));
  EXPECT_FALSE(Enabled(110));
  // The channel loaded into no mask makes one; its undo takes it away again.
  doc_->OnMaskCommand(ID_CHANNEL_TO_MASK_FIRST);
  Pump();
  ASSERT_NE(doc_->record->mask, nullptr);
  EXPECT_EQ(Rows(), 6);
  EXPECT_TRUE(Enabled(111));
  ASSERT_EQ(doc_->Undo(), 1);
  Pump();
  EXPECT_EQ(Rows(), 5);
  ASSERT_EQ(doc_->Redo(), 1);
  Pump();
  EXPECT_EQ(Rows(), 6);
  // The mask edited as an image: its row has the pencil, and no channel loads into it.
  doc_->OnMaskCommand(ID_CMD_MASK_EDIT);
  Pump();
  ASSERT_EQ(doc_->record->editMode, DOC_EDIT_MASK);
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 4), 1);
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 0), 0);
  EXPECT_FALSE(Enabled(109));
}

TEST_F(ChannelsPanel, DeletingTheChannelShownOverTheImageRedrawsTheView) {
  OpenDocument();
  MaskAll();
  SaveChannel();
  SaveChannel();
  OpenPanel();
  Click(CHANNELS_COL_EYE, 6);  // the second channel shown over the image
  ASSERT_NE(MaskChannelShownImage(doc_->record), nullptr);
  const auto deleted = [&](int row) {
    Click(CHANNELS_COL_PICTURE, row);
    UpdateWindow(view_->m_hWnd);
    SendMessageA(page_, WM_COMMAND, 112, 0);
    return GetUpdateRect(view_->m_hWnd, nullptr, FALSE) != 0;
  };
  EXPECT_FALSE(deleted(5)) << "a channel not shown leaves the view as it is";
  ASSERT_EQ(MaskChannelCount(doc_->record), 1);
  Pump();
  EXPECT_TRUE(deleted(5)) << "the shown one's overlay goes";
  EXPECT_EQ(MaskChannelCount(doc_->record), 0);
}

TEST_F(ChannelsPanel, ThePencilShowsTheChannelAndTheEditedRowKeepsItsPencilAndEye) {
  OpenDocument();
  OpenPanel();
  Click(CHANNELS_COL_PENCIL, 1);  // red
  EXPECT_EQ(doc_->record->editMode, DOC_EDIT_IMAGE);
  EXPECT_EQ(doc_->record->shownChannel, 2);
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 1), 1);
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 0), 0);
  EXPECT_TRUE(ChannelsIsRowEdited(1));
  Click(CHANNELS_COL_PENCIL, 1);
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 1), 1);
  Click(CHANNELS_COL_EYE, 1);
  EXPECT_EQ(Cell(CHANNELS_COL_EYE, 1), 1);
  EXPECT_EQ(doc_->record->shownChannel, 2);
  Click(CHANNELS_COL_PENCIL, 0);
  EXPECT_EQ(doc_->record->shownChannel, -1);
}

// The cell menu's Set All would set an eye or a pencil on every row: the panel refuses it, so
// that the rows keep telling what the document shows and edits; Toggle is the cell's click.
TEST_F(ChannelsPanel, TheCellMenuSetsNoColumnOnEveryRowAndItsToggleIsAClick) {
  OpenDocument();
  MaskAll();
  SaveChannel();
  OpenPanel();
  ASSERT_EQ(Rows(), 6);
  const DocRecord* record = doc_->record;
  auto cells = [&] {
    std::vector<LRESULT> all;
    for (int row = 0; row < Rows(); ++row)
      for (UINT key : {CHANNELS_COL_EYE, CHANNELS_COL_PENCIL}) all.push_back(Cell(key, row));
    return all;
  };
  auto menuOn = [&](UINT key, int row, UINT choice) {
    const int picture = (int)SendMessageA(list_, ILM_GETCOLUMNWIDTH, CHANNELS_COL_PICTURE, 0);
    const int height = (int)SendMessageA(list_, ILM_GETROWHEIGHT, 0, 0);
    POINT at = {picture + (key == CHANNELS_COL_EYE ? 12 : 35), row * height + height / 2};
    ClientToScreen(list_, &at);
    Steps({Press(choice)});
    SendMessageA(list_, WM_CONTEXTMENU, (WPARAM)list_, MAKELPARAM(at.x, at.y));
    Pump();
  };
  const std::vector<LRESULT> before = cells();
  const int edit = record->editMode, display = record->displayMode, shown = record->shownChannel;
  for (UINT key : {CHANNELS_COL_EYE, CHANNELS_COL_PENCIL})
    for (int row : {1, 4, 5}) {
      SCOPED_TRACE(std::to_string(key) + " " + std::to_string(row));
      menuOn(key, row, 'A');
      EXPECT_EQ(cells(), before);
      EXPECT_EQ(record->editMode, edit);
      EXPECT_EQ(record->displayMode, display);
      EXPECT_EQ(record->shownChannel, shown);
    }
  menuOn(CHANNELS_COL_EYE, 4, 'T');  // the mask shown over the image, as a click on its eye
  EXPECT_EQ(record->displayMode, display | DOC_SHOW_MASK_OVER_IMAGE);
  EXPECT_EQ(Cell(CHANNELS_COL_EYE, 4), 1);
}

TEST_F(ChannelsPanel, TheEyesShowTheMaskChannelsAndColourChannelsByTheEditMode) {
  OpenDocument();
  MaskAll();
  SaveChannel();
  OpenPanel();
  ASSERT_EQ(Rows(), 6);  // composite, red, green, blue, the mask, the channel
  const DocRecord* record = doc_->record;
  EXPECT_TRUE(Enabled(110));
  EXPECT_TRUE(Enabled(112));
  // Each click and the edit mode, display bits and shown channel after it.
  const struct {
    UINT key;
    int row, edit, display, shown;
  } steps[] = {
      {CHANNELS_COL_EYE, 1, DOC_EDIT_IMAGE, 2, -1},  // the image edited: a colour eye does nothing
      {CHANNELS_COL_EYE, 4, DOC_EDIT_IMAGE, 3, -1},  // the mask shown over the image
      {CHANNELS_COL_EYE, 4, DOC_EDIT_IMAGE, 2, -1},
      {CHANNELS_COL_EYE, 5, DOC_EDIT_IMAGE, 6, -1},  // the channel shown over the image
      {CHANNELS_COL_EYE, 5, DOC_EDIT_IMAGE, 2, -1},
      {CHANNELS_COL_PENCIL, 4, DOC_EDIT_MASK, 3, -1},  // the mask edited over the image
      {CHANNELS_COL_EYE, 4, DOC_EDIT_MASK, 3, -1},     // the edited row's eye stays on
      {CHANNELS_COL_EYE, 1, DOC_EDIT_MASK, 3, 2},      // red alone under the mask
      {CHANNELS_COL_EYE, 2, DOC_EDIT_MASK, 3, 1},      // green in its place
      {CHANNELS_COL_EYE, 2, DOC_EDIT_MASK, 1, 1},      // and off
      {CHANNELS_COL_EYE, 1, DOC_EDIT_MASK, 3, 2},      // red alone again
  };
  for (const auto& step : steps) {
    Click(step.key, step.row);
    const std::string at = (step.key == CHANNELS_COL_EYE ? "eye " : "pencil ") + std::to_string(step.row);
    EXPECT_EQ(record->editMode, step.edit) << at;
    EXPECT_EQ(record->displayMode, step.display) << at;
    EXPECT_EQ(record->shownChannel, step.shown) << at;
  }
  EXPECT_EQ(Cell(CHANNELS_COL_EYE, 4), 1);

  // The selected channel edited, hidden before: it shows while edited, and cannot be replaced
  // or deleted.
  ASSERT_EQ(Cell(CHANNELS_COL_EYE, 5), 0);
  Click(CHANNELS_COL_PENCIL, 5);
  EXPECT_EQ(record->editMode, DOC_EDIT_CHANNEL);
  EXPECT_EQ(record->displayMode, DOC_SHOW_MASK_OVER_IMAGE | DOC_SHOW_CHANNEL);
  EXPECT_EQ(Cell(CHANNELS_COL_PENCIL, 5), 1);
  EXPECT_EQ(Cell(CHANNELS_COL_EYE, 5), 1);
  EXPECT_FALSE(Enabled(110));
  EXPECT_FALSE(Enabled(112));
  EXPECT_TRUE(Enabled(109));
  EXPECT_TRUE(Enabled(111)) << "the mask is there";
}

TEST_F(ChannelsPanel, ANewChannelIsNamedByNumberAndANameOfFortyCharactersIsRefused) {
  OpenDocument();
  MaskAll();
  OpenPanel();
  const int number = MaskChannelNextNumber();
  SendMessageA(page_, WM_COMMAND, 111, 0);
  SendMessageA(page_, PANEL_MASK_CHANGED, 0, 0);
  ASSERT_EQ(MaskChannelCount(doc_->record), 1);
  char expected[64];
  wsprintfA(expected, Text(6460).c_str(), number);
  EXPECT_EQ(std::string(MaskChannelAt(doc_->record, 0)->name), expected);
  ASSERT_EQ(Rows(), 6);
  EXPECT_EQ(Rename(5, std::string(40, 'r')), 0);
  EXPECT_EQ(std::string(MaskChannelAt(doc_->record, 0)->name), expected);
  const std::string kept(39, 'k');
  EXPECT_EQ(Rename(5, kept), 1);
  EXPECT_EQ(std::string(MaskChannelAt(doc_->record, 0)->name), kept);
  EXPECT_EQ(Rename(4, "mask"), 0);  // the mask row keeps its text

  // Without a mask nothing can be saved: the frame warns.
  DocParkMask(doc_->record);
  g_boxes.clear();
  SendMessageA(page_, WM_COMMAND, 111, 0);
  Pump();
  EXPECT_EQ(MaskChannelCount(doc_->record), 1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], Text(2062));
}

TEST_F(ChannelsPanel, GoldenAnRgbDocumentWithAMaskAndTwoChannels) {
  OpenDocument();
  MaskAll();
  SaveChannel();
  SaveChannel();
  // Named apart from the running number, which earlier cases move on.
  std::strcpy(MaskChannelAt(doc_->record, 0)->name, "Shadows");
  std::strcpy(MaskChannelAt(doc_->record, 1)->name, "Sky");
  OpenPanel();
  const HWND window = GetParent(page_);
  UpdateWindow(window);
  EXPECT_EQ(CompareWindowGolden(window, "ui/shell", "channels_panel_rgb"), "");
}

TEST_F(ChannelsPanel, GoldenWithTheChannelTintEachColourRowShowsInItsOwnColour) {
  OpenDocument();
  SetChannelTint(1);
  OpenPanel();
  const HWND window = GetParent(page_);
  UpdateWindow(window);
  SetChannelTint(0);
  // The white image: its red, green and blue rows in pure red, green and blue.
  EXPECT_EQ(CompareWindowGolden(window, "ui/shell", "channels_panel_tinted"), "");
}

}  // namespace
