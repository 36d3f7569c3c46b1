// Tools > Customize > Keyboard Shortcuts on the main road: the sheet opens at the page its
// command names with the modal flag set, a second request while it is open shows nothing; the
// page assigns, moves, removes and resets keys in the program's own shortcut database, a key
// given on the page works once the sheet closes with OK, Cancel leaves the keys as they were;
// the shortcut list lists the keys and saves them in columns.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/wnd/fw_ids.h"
#include "platform/backend/headless/headless.h"
#include "platform/backend/keys.h"
#include "platform/comctl/property_sheet.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/control_text.h"
#include "tests/ui/shell/app/doc_window_fixture.h"
#include "tests/ui/shell/app/customize_fixture.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/menus/command_database.h"
#include "ui/menus/customize_commands_page.h"
#include "ui/menus/customize_sheet.h"
#include "ui/menus/shortcut_list_dlg.h"
#include "ui/menus/ui_record.h"
#include "ui/shell/customize_opener.h"
#include "ui/shell/main_frame.h"

namespace {

using Page = CCustomizeCommandsPage;

class Customize : public CustomizeRoad<Page> {
 protected:
  // Starts the program with its shortcuts in a file of the case's own (not the default file,
  // which OK would not overwrite without asking for a new name).
  void StartWithOwnFile() {
    ASSERT_TRUE(Start());
    db_ = UiGetCommandDatabase();
    ASSERT_NE(db_, nullptr);
    ASSERT_TRUE(db_->SaveAs((folder_ / "mine.shortcuts").string().c_str()));
  }
  // Runs the command; once the sheet is up `act` sees it with its shown page, then `button`
  // ends it.
  void Run(UINT command, const std::function<void(CCustomizeSheet&, Page&)>& act, int button) {
    RunSheet(command, act, button);
  }
  // Ctrl+K, B for Save As, in the main group.
  void AddSaveAsSequence() {
    KeyBinding sequence = {};
    std::strcpy(sequence.popupName, "File");
    std::strcpy(sequence.itemName, "Save As...");
    sequence.ctrl = 1;
    sequence.keys[0] = 'K';
    sequence.keys[1] = 'B';
    sequence.commandId = ID_FILE_SAVE_AS;
    db_->bindings.push_back(sequence);
  }
  static void Select(Page& page, UINT command) {
    const HTREEITEM item = page.m_tree.FindItemByData(command, nullptr);
    ASSERT_NE(item, nullptr) << command;
    page.m_tree.SelectItem(item);
  }
  static void Assign(Page& page, std::vector<UINT> keys) {
    page.m_keyField.Clear();
    for (UINT vk : keys) page.m_keyField.OnKeyDown(vk);
    page.OnAssign();
  }
  static std::vector<std::string> Listed(Page& page) {
    std::vector<std::string> out;
    for (int i = 0; i < page.m_keyList.GetCount(); ++i) {
      CString text;
      page.m_keyList.GetText(i, text);
      out.emplace_back(text);
    }
    return out;
  }
  // The commands the frame gets from the key pressed with the modifiers given.
  std::vector<WPARAM> CommandsOfKey(std::vector<UINT> modifiers, UINT vk) {
    FrameCommandNotes notes(app_->m_pMainWnd->m_hWnd, 0xFFFF);
    for (UINT m : modifiers) HeadlessKey(m, true);
    HeadlessPress(vk);
    for (UINT m : modifiers) HeadlessKey(m, false);
    Pump();
    return notes.commands;
  }
  static std::vector<uint8_t> Bytes(const std::vector<KeyBinding>& bindings) {
    std::vector<uint8_t> out(bindings.size() * KEY_BINDING_BYTES);
    for (size_t i = 0; i < bindings.size(); ++i) KeyBindingWrite(bindings[i], &out[i * KEY_BINDING_BYTES]);
    return out;
  }

  static std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  CommandDatabase* db_ = nullptr;
};

TEST_F(Customize, TheSheetOpensAtItsPageModalAndASecondRequestShowsNothing) {
  StartWithOwnFile();
  auto* frame = static_cast<CMainFrame*>(app_->m_pMainWnd);
  Run(ID_CUSTOMIZE_KEYS, [&](CCustomizeSheet& sheet, Page& page) {
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetPageCount(), 5);
    EXPECT_EQ(::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW), HWND(0)) << "no Apply button";
    EXPECT_EQ(frame->m_customizeSheet, &sheet);
    EXPECT_EQ(g_app->m_customising, 1);
    EXPECT_NE(page.m_tree.GetCount(), 0u);
    // Asked again while it is open: nothing new shows, the sheet stays what it was.
    frame->SendMessage(WM_COMMAND, ID_CUSTOMIZE_KEYS);
    EXPECT_EQ(frame->m_customizeSheet, &sheet);
    EXPECT_EQ(GetActiveWindow(), sheet.m_hWnd);
    EXPECT_EQ(g_app->m_customising, 1);
  }, IDCANCEL);
  EXPECT_EQ(frame->m_customizeSheet, nullptr);
  EXPECT_EQ(g_app->m_customising, 0);
  // The pages in the sheet's order.
  const std::pair<UINT, int> starts[] = {{ID_CUSTOMIZE_KEYS, 0},     {ID_CUSTOMIZE_MENUS, 1},
                                         {ID_CUSTOMIZE_TOOLBARS, 2}, {ID_CUSTOMIZE_ROLLUPS, 3},
                                         {ID_CUSTOMIZE_PALETTE_BAR, 4}, {0xE100u, 0}};
  for (const auto& [command, start] : starts) EXPECT_EQ(CustomizeStartPage(command), start) << command;
}

// The push buttons of the window whose text does not fit inside the focus rectangle (4 pixels in
// from each side), without the mnemonic marks.
std::vector<std::string> CutButtons(HWND window) {
  std::vector<std::string> cut;
  for (HWND item = GetWindow(window, GW_CHILD); item; item = GetWindow(item, GW_HWNDNEXT)) {
    const LONG type = GetWindowLongA(item, GWL_STYLE) & 0x0F;
    char kind[32] = {};
    GetClassNameA(item, kind, sizeof kind);
    if (std::strcmp(kind, "Button") != 0 || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON))
      continue;
    const std::string shown = ShownText(item);
    RECT client;
    GetClientRect(item, &client);
    if (ShownTextWidth(item, shown) > client.right - 8) cut.push_back(shown);
  }
  return cut;
}

TEST_F(Customize, EveryPageShowsTheWholeTextOfItsButtons) {
  StartWithOwnFile();
  Run(ID_CUSTOMIZE_KEYS, [&](CCustomizeSheet& sheet, Page&) {
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
      sheet.SetActivePage(i);
      EXPECT_EQ(CutButtons(sheet.GetPage(i)->m_hWnd), std::vector<std::string>{}) << i;
    }
    EXPECT_EQ(CutButtons(sheet.m_hWnd), std::vector<std::string>{});
  }, IDCANCEL);
}

TEST_F(Customize, AKeyGivenOnThePageWorksAfterOkAndCancelLeavesTheKeys) {
  StartWithOwnFile();
  const std::vector<uint8_t> before = Bytes(db_->bindings);
  const auto giveF7ToOpen = [](CCustomizeSheet&, Page& page) {
    Select(page, ID_FILE_OPEN);
    EXPECT_EQ(Listed(page), std::vector<std::string>{"Ctrl+O"});
    Assign(page, {VK_F7});
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Ctrl+O", "F7"}));
  };
  Run(ID_CUSTOMIZE_KEYS, giveF7ToOpen, IDCANCEL);
  EXPECT_EQ(Bytes(db_->bindings), before) << "Cancel read the file again";
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{});

  Run(ID_CUSTOMIZE_KEYS, giveF7ToOpen, IDOK);
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{ID_FILE_OPEN});
  EXPECT_EQ(CommandsOfKey({VK_CONTROL}, 'O'), std::vector<WPARAM>{ID_FILE_OPEN}) << "kept";
  // The current file holds the key too.
  db_->LoadFrom("");
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{ID_FILE_OPEN});
}

// The keys of the first group (those while the text tool takes text) stand before the group
// split and are not the main group's.
TEST_F(Customize, TheFirstGroupGetsKeysOfItsOwn) {
  StartWithOwnFile();
  const int split = db_->groupSplit;
  Run(ID_CUSTOMIZE_KEYS, [&](CCustomizeSheet&, Page& page) {
    const auto choose = [&page](int entry) {
      SendDlgItemMessageA(page.m_hWnd, KEYS_GROUP, CB_SETCURSEL, WPARAM(entry), 0);
      SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(KEYS_GROUP, CBN_SELCHANGE),
                   LPARAM(GetDlgItem(page.m_hWnd, KEYS_GROUP)));
    };
    Select(page, ID_FILE_OPEN);
    choose(1);
    EXPECT_EQ(Listed(page), std::vector<std::string>{});
    Assign(page, {VK_F7});
    EXPECT_EQ(Listed(page), std::vector<std::string>{"F7"});
    EXPECT_EQ(db_->groupSplit, split + 1);
    int first = 0, end = 0;
    db_->GetRange(SHORTCUT_RANGE_FIRST, &first, &end);
    EXPECT_EQ(db_->bindings[size_t(end - 1)].keys[0], VK_F7);
    choose(0);
    EXPECT_EQ(Listed(page), std::vector<std::string>{"Ctrl+O"});
  }, IDOK);
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{}) << "not a key of the main group";
}

// Typed on the sheet, the keys reach the field through the dialog's own loop: a letter with Alt
// is no mnemonic of the page then, and Esc in the empty field still closes the sheet.
TEST_F(Customize, KeysTypedIntoTheFieldAreTheFields) {
  StartWithOwnFile();
  Page* page = nullptr;
  std::string typed;
  std::vector<std::string> listed;
  Steps({[&](HWND shown) {
           page = ShownPage(shown);
           ASSERT_NE(page, nullptr);
           Select(*page, ID_FILE_OPEN);
           page->m_keyField.SetFocus();
           HeadlessKey(VK_MENU, true);
           HeadlessPress('R');
           HeadlessKey(VK_MENU, false);
         },
         [&](HWND) {
           char text[64] = "";
           GetWindowTextA(page->m_keyField.m_hWnd, text, sizeof text);
           typed = text;
           listed = Listed(*page);
           page->m_keyField.Clear();
           HeadlessPress(VK_ESCAPE);
         }});
  app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_CUSTOMIZE_KEYS);
  EXPECT_EQ(typed, "Alt+R");
  EXPECT_EQ(listed, std::vector<std::string>{"Ctrl+O"}) << "Remove was not pressed";
  EXPECT_EQ(g_app->m_customising, 0) << "Esc closed the sheet";
}

TEST_F(Customize, AssigningRefusesMovesAndKeepsLongerShortcutsAsAsked) {
  StartWithOwnFile();
  AddSaveAsSequence();
  Run(ID_CUSTOMIZE_KEYS, [&](CCustomizeSheet&, Page& page) {
    const size_t count = db_->bindings.size();
    Select(page, ID_FILE_OPEN);
    g_boxes.clear();
    Assign(page, {VK_CONTROL});
    Assign(page, {VK_MENU, VK_TAB});
    EXPECT_EQ(g_boxes.size(), 2u) << "a modifier alone, then a key the program keeps";
    EXPECT_EQ(db_->bindings.size(), count);

    // Ctrl+K begins Ctrl+K, B: told so, then given to Open while the longer one stays.
    g_boxes.clear();
    Assign(page, {VK_CONTROL, 'K'});
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Ctrl+O", "Ctrl+K"}));
    EXPECT_EQ(db_->bindings.size(), count + 1);
    EXPECT_EQ(db_->bindings[0].ctrl, SHORTCUT_FILE_SIGNATURE) << "the header stays first";

    // New's Ctrl+N moves to Open.
    Assign(page, {VK_CONTROL, 'N'});
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Ctrl+O", "Ctrl+K", "Ctrl+N"}));
    Select(page, ID_FILE_NEW);
    EXPECT_EQ(Listed(page), std::vector<std::string>{});

    // With the box set, the command that had the key is shown instead.
    CheckDlgButton(page.m_hWnd, KEYS_FOLLOW, BST_CHECKED);
    Select(page, ID_FILE_SAVE);
    Assign(page, {VK_CONTROL, 'O'});
    EXPECT_EQ(page.m_tree.GetItemData(page.m_tree.GetSelectedItem()), DWORD_PTR(ID_FILE_OPEN));
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Ctrl+K", "Ctrl+N"}));
  }, IDOK);
  EXPECT_EQ(CommandsOfKey({VK_CONTROL}, 'N'), std::vector<WPARAM>{ID_FILE_OPEN});
  EXPECT_EQ(CommandsOfKey({VK_CONTROL}, 'O'), std::vector<WPARAM>{ID_FILE_SAVE});
}

// With the box set, a new shortcut that begins longer ones asks first; Yes takes the longer
// ones away and gives the new one.
TEST_F(Customize, YesToTheQuestionAboutLongerShortcutsRemovesThemAndAssigns) {
  StartWithOwnFile();
  AddSaveAsSequence();
  const size_t count = db_->bindings.size();
  std::vector<std::string> listed;
  Steps({[&](HWND shown) {
           auto* page = ShownPage(shown);
           ASSERT_NE(page, nullptr);
           Select(*page, ID_FILE_OPEN);
           CheckDlgButton(page->m_hWnd, KEYS_FOLLOW, BST_CHECKED);
           g_realBoxes = true;
           Assign(*page, {VK_CONTROL, 'K'});  // the question's box runs the next step
           g_realBoxes = false;
           listed = Listed(*page);
           SendMessageA(shown, WM_COMMAND, IDOK, 0);
         },
         Press(VK_RETURN)});
  app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_CUSTOMIZE_KEYS);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].rfind("The new shortcut begins these longer shortcuts.", 0), 0u)
      << g_boxes[0];
  EXPECT_NE(g_boxes[0].find("File: Save As..."), std::string::npos) << g_boxes[0];
  EXPECT_EQ(listed, (std::vector<std::string>{"Ctrl+O", "Ctrl+K"}));
  EXPECT_EQ(db_->bindings.size(), count) << "one binding went, one came";
  for (const KeyBinding& b : db_->bindings)
    EXPECT_FALSE(b.commandId == ID_FILE_SAVE_AS && b.keys[1] == 'B') << "Ctrl+K, B is gone";
}

// Edits of the default file are saved under a new name, which then is the current file; the
// default file keeps the default keys.
TEST_F(Customize, EditsOfTheDefaultFileGoToANewFileOnOk) {
  ASSERT_TRUE(Start());
  db_ = UiGetCommandDatabase();
  ASSERT_NE(db_, nullptr);
  ASSERT_EQ(db_->GetCurrentFileName(), db_->GetDefaultFileName());
  const std::string defaults = std::string(db_->defaultFile);
  const std::vector<uint8_t> before = ReadBytes(defaults);
  ASSERT_FALSE(before.empty());
  const std::string mine = (folder_ / "mine.shortcuts").string();
  Steps({[&](HWND shown) {
           auto* page = ShownPage(shown);
           ASSERT_NE(page, nullptr);
           Select(*page, ID_FILE_OPEN);
           Assign(*page, {VK_F7});
           SendMessageA(shown, WM_COMMAND, IDOK, 0);  // the save dialog runs the next step
         },
         [&](HWND files) {
           SetDlgItemTextA(files, edt1, mine.c_str());
           PostMessageA(files, WM_COMMAND, IDOK, 0);
         }});
  app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_CUSTOMIZE_KEYS);
  EXPECT_EQ(ReadBytes(defaults), before);
  EXPECT_EQ(std::string(db_->GetCurrentFileName()), "mine.shortcuts");
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{ID_FILE_OPEN});
  db_->LoadFrom(defaults.c_str());
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{}) << "not in the default file";
  db_->LoadFrom(mine.c_str());
  EXPECT_EQ(CommandsOfKey({}, VK_F7), std::vector<WPARAM>{ID_FILE_OPEN});
}

// A file loaded on the page gives its keys on OK; Cancel goes back to the file there was.
TEST_F(Customize, LoadTakesTheKeysOfTheFileChosenUntilCancel) {
  StartWithOwnFile();
  const std::string mine = (folder_ / "mine.shortcuts").string();
  const std::string other = (folder_ / "other.shortcuts").string();
  for (KeyBinding& b : db_->bindings)
    if (b.commandId == ID_FILE_OPEN) b.keys[0] = VK_F9;
  ASSERT_TRUE(db_->SaveAs(other.c_str()));
  db_->LoadFrom(mine.c_str());
  const struct {
    int button;
    const char* file;
    UINT key;
  } cases[] = {{IDCANCEL, "mine.shortcuts", 'O'}, {IDOK, "other.shortcuts", VK_F9}};
  for (const auto& c : cases) {
    std::vector<std::string> listed;
    std::string shownName;
    Steps({[&](HWND shown) {
             auto* page = ShownPage(shown);
             ASSERT_NE(page, nullptr);
             Select(*page, ID_FILE_OPEN);
             page->OnLoad();  // the open dialog runs the next step
             listed = Listed(*page);
             char name[64] = "";
             GetDlgItemTextA(page->m_hWnd, KEYS_FILE_NAME, name, sizeof name);
             shownName = name;
             SendMessageA(shown, WM_COMMAND, WPARAM(c.button), 0);
           },
           [&](HWND files) {
             SetDlgItemTextA(files, edt1, other.c_str());
             PostMessageA(files, WM_COMMAND, IDOK, 0);
           }});
    app_->m_pMainWnd->SendMessage(WM_COMMAND, ID_CUSTOMIZE_KEYS);
    EXPECT_EQ(listed, std::vector<std::string>{"Ctrl+F9"});
    EXPECT_EQ(shownName, "other.shortcuts");
    EXPECT_EQ(std::string(db_->GetCurrentFileName()), c.file);
    EXPECT_EQ(CommandsOfKey({VK_CONTROL}, c.key), std::vector<WPARAM>{ID_FILE_OPEN}) << c.file;
  }
}

// Open's second key stands at the end of the list, away from its first: the key removed is
// the one chosen in the list, not the binding that follows Open's first.
TEST_F(Customize, RemovingTakesTheKeyChosenAndResetAllBringsTheDefaultsBack) {
  StartWithOwnFile();
  const std::vector<uint8_t> without = Bytes(db_->bindings);
  KeyBinding second = {};
  std::strcpy(second.popupName, "File");
  std::strcpy(second.itemName, "Open...");
  second.keys[0] = VK_F8;
  second.commandId = ID_FILE_OPEN;
  db_->bindings.push_back(second);
  Run(ID_CUSTOMIZE_KEYS, [&](CCustomizeSheet&, Page& page) {
    Select(page, ID_FILE_OPEN);
    EXPECT_EQ(Listed(page), (std::vector<std::string>{"Ctrl+O", "F8"}));
    page.m_keyList.SetCurSel(1);
    page.OnRemove();
    EXPECT_EQ(Listed(page), std::vector<std::string>{"Ctrl+O"});
    EXPECT_EQ(Bytes(db_->bindings), without);
    page.m_keyList.SetCurSel(0);
    page.OnRemove();
    EXPECT_EQ(Listed(page), std::vector<std::string>{});
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page.m_hWnd, KEYS_REMOVE)));
    page.OnResetAll();
    EXPECT_EQ(Listed(page), std::vector<std::string>{"Ctrl+O"});
  }, IDOK);
  EXPECT_EQ(CommandsOfKey({VK_CONTROL}, 'O'), std::vector<WPARAM>{ID_FILE_OPEN});
}

TEST_F(Customize, TheShortcutListHoldsEachCommandOnceAndSavesItInColumns) {
  ASSERT_TRUE(Start());
  CShortcutListDlg* shown = nullptr;
  std::vector<std::string> lines;
  const std::string path = (folder_ / "keys.txt").string();
  int movedBy = 0, widenedBy = 0;
  Steps({[&](HWND window) {
    shown = dynamic_cast<CShortcutListDlg*>(CWnd::FromHandlePermanent(window));
    ASSERT_NE(shown, nullptr);
    for (int i = 0; i < shown->m_list.GetCount(); ++i) {
      CString text;
      shown->m_list.GetText(i, text);
      lines.emplace_back(text);
    }
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, SHORTCUT_LIST_PRINT)));
    // Save As: the file dialog runs the next step.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(SHORTCUT_LIST_SAVE, BN_CLICKED),
                 LPARAM(GetDlgItem(window, SHORTCUT_LIST_SAVE)));
    // 30 pixels wider: the list widens and the buttons move by as much.
    RECT before, list, after, listAfter;
    GetWindowRect(GetDlgItem(window, IDOK), &before);
    GetWindowRect(GetDlgItem(window, SHORTCUT_LIST), &list);
    RECT frame;
    GetWindowRect(window, &frame);
    MoveWindow(window, frame.left, frame.top, frame.right - frame.left + 30,
               frame.bottom - frame.top, TRUE);
    GetWindowRect(GetDlgItem(window, IDOK), &after);
    GetWindowRect(GetDlgItem(window, SHORTCUT_LIST), &listAfter);
    movedBy = after.left - before.left;
    widenedBy = (listAfter.right - listAfter.left) - (list.right - list.left);
    SendMessageA(window, WM_COMMAND, IDOK, 0);
  },
  [&](HWND files) {
    SetDlgItemTextA(files, edt1, path.c_str());
    PostMessageA(files, WM_COMMAND, IDOK, 0);
  }});
  CShortcutListDlg dialog(app_->m_pMainWnd);
  dialog.DoModal();
  EXPECT_EQ(movedBy, 30);
  EXPECT_EQ(widenedBy, 30);
  const auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("\tCtrl+N\t") != std::string::npos;
  });
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), *it), 1);
  // The file: the name padded to 35, the keys to 20.
  std::ifstream file(path);
  std::string first;
  ASSERT_TRUE(std::getline(file, first));
  EXPECT_EQ(first, std::string(ShortcutListTextLine(lines[0].c_str())));
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"New\tCtrl+N\tMakes an image.", "New                                Ctrl+N              Makes an image."},
      {"A name of exactly forty characters long.\tF7\tx",
       "A name of exactly forty characters long.F7                  x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(ShortcutListTextLine(c.line), c.text) << c.line;
}

}  // namespace
