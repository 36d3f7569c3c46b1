// Keyboard shortcuts on the main road: the keys of the File and Edit commands (Print's too) reach them through
// the key translator, the File menu shows the shortcut database's keys, File New by its key
// shows the new-image dialog, and a shortcut file made current gives its keys after a restart.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/menus/command_database.h"
#include "ui/menus/ui_record.h"

namespace {

class Shortcuts : public MainRoad {};

std::string g_dialogTitle;
void NoteDialogThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(0, id);
  char title[64] = "";
  GetWindowTextA(GetActiveWindow(), title, sizeof title);
  g_dialogTitle = title;
  HeadlessPress(VK_ESCAPE);
}

std::string NewItemText(HWND frame) {
  char text[64] = "";
  GetMenuStringA(GetSubMenu(GetMenu(frame), 0), 0, text, sizeof text, MF_BYPOSITION);
  return text;
}

// A translated key's command comes with 0 in the high word, where an accelerator table puts 1.
TEST_F(Shortcuts, TheMainRoadsKeysGoThroughTheTranslator) {
  ASSERT_TRUE(Start(WritePhoto(320, 240)));
  std::vector<WPARAM> commands;
  {
    // Save is held back, the others go on.
    FrameCommandNotes notes(app_->m_pMainWnd->m_hWnd, ID_FILE_SAVE);
    for (UINT key : {'N', 'O', 'S', 'Z', 'Y'}) CtrlKey(key);
    CtrlKey('Z', true);
    commands = notes.commands;
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 33050,
                                            33068, 33068}));
  EXPECT_EQ(app_->commands, (std::vector<UINT>{ID_FILE_NEW, ID_FILE_OPEN}));
  {
    FrameCommandNotes notes(app_->m_pMainWnd->m_hWnd, ID_FILE_PRINT);
    CtrlKey('P');
    commands = notes.commands;
  }
  EXPECT_EQ(commands, (std::vector<WPARAM>{ID_FILE_PRINT}));
}

TEST_F(Shortcuts, TheFileMenuShowsTheDatabasesKeysAndCtrlNShowsTheNewImageDialog) {
  ASSERT_TRUE(Start());
  const HWND frame = app_->m_pMainWnd->m_hWnd;
  EXPECT_EQ(NewItemText(frame), "&New...\tCtrl+N");
  EXPECT_EQ(MenuScreen(frame, 'F', "file_menu_keys"), "");
  app_->runFileNew = true;
  g_dialogTitle = "no dialog";
  SetTimer(0, 0, 1, NoteDialogThenCancel);
  CtrlKey('N');
  EXPECT_EQ(g_dialogTitle, "New Image");
  EXPECT_EQ(DocumentCount(), 0) << "cancelled";
}

TEST_F(Shortcuts, AFileMadeCurrentGivesItsKeysAfterARestart) {
  ASSERT_TRUE(Start());
  CommandDatabase* db = UiGetCommandDatabase();
  ASSERT_NE(db, nullptr);
  bool rebound = false;
  for (KeyBinding& b : db->bindings)
    if (b.commandId == ID_FILE_NEW) rebound = (b.shift = 1);
  ASSERT_TRUE(rebound);
  const std::string mine = (folder_ / "mine.shortcuts").string();
  ASSERT_TRUE(db->SaveAs(mine.c_str()));
  db->SaveCurrentFileName();
  Stop();
  for (MSG msg; PeekMessageA(&msg, 0, 0, 0, PM_REMOVE);) {
  }
  app_.reset();
  app_ = std::make_unique<TestImageApp>();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(g_boxes.empty());
  const HWND frame = app_->m_pMainWnd->m_hWnd;
  EXPECT_EQ(NewItemText(frame), "&New...\tCtrl+Shift+N") << "the main window's own menu";
  app_->runFileNew = true;
  CtrlKey('N');
  EXPECT_TRUE(app_->commands.empty()) << "Ctrl+N is no key of New now";
  g_dialogTitle = "no dialog";
  SetTimer(0, 0, 1, NoteDialogThenCancel);
  CtrlKey('N', true);
  EXPECT_EQ(g_dialogTitle, "New Image");
  // A document's menu shows the key too.
  ASSERT_TRUE(app_->OpenDocumentFile(WritePhoto(320, 240).c_str()));
  Pump();
  EXPECT_EQ(NewItemText(frame), "&New...\tCtrl+Shift+N") << "the document menu";
}

}  // namespace
