// The Edit menu's Undo and Redo on the main road: a command with a rectangle record on an open
// photo, its texts with their keys and states in the menu, the keys Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z, the menu by Alt+E, U, and the items greyed with nothing to do, on a busy document
// and while the view holds the mouse; Repeat names a command as Undo does, and is greyed for the
// commands it does not repeat.
#include <string>

#include "document/commands/command_strings.h"
#include "document/commands/convert_mode_command.h"
#include "document/commands/flip_commands.h"
#include "document/commands/new_document_command.h"
#include "document/doc_record.h"
#include "document/docclass/image_document.h"
#include "document/image_like.h"
#include "document/object_node.h"
#include "foundation/res_string.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "raster/transfer.h"
#include "tests/document/docclass/rect_paint_command.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"

namespace {

// What an item's update handler gives it.
struct ItemState : CCmdUI {
  int enabled = -1;
  std::string text;
  void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  void SetText(const char* value) override { text = value ? value : ""; }
};
ItemState Item(UINT id) {
  ItemState state;
  state.m_nID = id;
  state.DoUpdate(g_app->m_pMainWnd, FALSE);
  return state;
}

TEST_F(MainRoad, EditUndoAndRedo) {
  const std::string path = WritePhoto(320, 240);
  ASSERT_TRUE(Start(path));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  DocRecord* record = doc->record;
  const std::string undo = ResLoadString(CMD_STR_UNDO), redo = ResLoadString(CMD_STR_REDO);

  // Nothing to undo yet.
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 0);
  EXPECT_EQ(Item(CMD_ID_UNDO).text, undo);
  EXPECT_EQ(Item(CMD_ID_REDO).enabled, 0);

  const std::vector<uint8_t> before = BasePixels(record);
  auto* fill = new CRectPaintCommand(doc, {40, 200, 199, 60}, ClrPlain(CLR_RGB, 40, 30, 220, 0));
  ASSERT_EQ(fill->Run(RUN_COMMIT), 1);
  const std::vector<uint8_t> filled = BasePixels(record);
  ASSERT_NE(filled, before);
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 1);
  EXPECT_EQ(Item(CMD_ID_UNDO).text, undo + " Fill\tCtrl+Z");
  EXPECT_EQ(Item(CMD_ID_REDO).enabled, 0);
  EXPECT_EQ(Item(CMD_ID_REDO).text, redo);

  // The Edit menu open over the filled photo.
  EXPECT_EQ(MenuScreen(app_->m_pMainWnd->m_hWnd, 'E', "edit_menu_undo"), "");

  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), before);
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 0);
  EXPECT_EQ(Item(CMD_ID_UNDO).text, undo);
  EXPECT_EQ(Item(CMD_ID_REDO).enabled, 1);
  EXPECT_EQ(Item(CMD_ID_REDO).text, redo + " Fill\tCtrl+Y") << "the first of its keys";
  CtrlKey('Y');
  EXPECT_EQ(BasePixels(record), filled);
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 1);
  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), before);
  CtrlKey('Z', true);
  EXPECT_EQ(BasePixels(record), filled);
  // Alt+E, U works as Ctrl+Z does.
  MenuItem('E', 'U');
  EXPECT_EQ(BasePixels(record), before);
  MenuItem('E', 'R');
  EXPECT_EQ(BasePixels(record), filled);

  // Greyed on a busy document and while the view holds the mouse, whatever the lists hold.
  doc->busy = 1;
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 0);
  EXPECT_EQ(Item(CMD_ID_UNDO).text, undo + " Fill\tCtrl+Z");
  CtrlKey('Z');
  EXPECT_EQ(BasePixels(record), filled);
  doc->busy = 0;
  CImageView* view = ActiveImageView();
  ASSERT_NE(view, nullptr);
  SetCapture(view->m_hWnd);
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 0);
  ReleaseCapture();
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 1);
  // Nothing to do at all.
  doc->ClearUndo(0);
  EXPECT_EQ(Item(CMD_ID_UNDO).enabled, 0);
  EXPECT_EQ(Item(CMD_ID_REDO).enabled, 0);
}

// The Edit menu names the command it would repeat by the name the Undo item gives it, not by
// the method its recording calls.
TEST_F(MainRoad, EditRepeatNamesTheCommandAsUndoDoes) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  auto* mirror = new CFlipHorizontalCommand(doc);
  ASSERT_EQ(mirror->Run(RUN_COMMIT), 1);
  const std::string name = ResLoadString(5176);  // the horizontal flip's undo text
  EXPECT_EQ(Item(CMD_ID_UNDO).text, std::string(ResLoadString(CMD_STR_UNDO)) + " " + name +
                                        "\tCtrl+Z");
  const std::string repeat = Item(CMD_ID_REPEAT).text;
  EXPECT_EQ(repeat.substr(0, repeat.find('\t')),
            std::string(ResLoadString(CMD_STR_REPEAT)) + " " + name);
}

// An open and a mode conversion are not repeated; a new image between them is.
TEST_F(MainRoad, EditRepeatGreysTheCommandsItDoesNotRepeat) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  const std::string repeat = ResLoadString(CMD_STR_REPEAT);
  const std::string nothing = repeat + " " + ResLoadString(CMD_STR_REPEAT_NONE);
  const auto shown = [] {
    const ItemState item = Item(CMD_ID_REPEAT);
    return std::make_pair(item.enabled, item.text.substr(0, item.text.find('\t')));
  };
  EXPECT_EQ(shown(), std::make_pair(0, nothing)) << "the open of the photo";

  auto* made = new CNewDocumentCommand;
  made->spec.width = 40;
  made->spec.height = 30;
  made->spec.colorMode = DOC_MODE_RGB;
  made->spec.resolutionX = made->spec.resolutionY = 2834646;
  made->spec.paperColor = ClrPlain(CLR_RGB, 50, 100, 200, 0);
  ASSERT_EQ(made->Run(RUN_COMMIT), 1);
  Pump();
  EXPECT_EQ(shown().first, 1) << "a new image";
  EXPECT_NE(shown().second, nothing);

  CImageDocument* doc = app_->GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ((new CConvertModeCommand(doc, DOC_MODE_GRAY))->Run(RUN_COMMIT), 1);
  EXPECT_EQ(shown(), std::make_pair(0, nothing)) << "a conversion";
}

}  // namespace
