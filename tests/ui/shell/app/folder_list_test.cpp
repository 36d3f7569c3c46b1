// The open dialog's remembered folders: their menu, the editor adding (at most five), renaming
// and deleting them in the caller's slots, and the editor opened from the open dialog saving
// its changes for the next run, its menu going to a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/memory/memory.h"
#include "io/dialogs/folder_list_dialog.h"
#include "platform/backend/headless/headless.h"
#include "platform/comctl/listview.h"
#include "platform/gdi/surface.h"
#include "platform/profile/profile.h"
#include "platform/user/dialog.h"
#include "platform/user/menu.h"
#include "platform/user/paint.h"
#include "platform/user/position.h"
#include "platform/user/queue.h"
#include "tests/platform/user/golden.h"
#include "tests/platform/user/key_steps.h"
#include "tests/ui/shell/app/file_dialog_keys.h"
#include "tests/ui/shell/app/main_road_fixture.h"
#include "ui/shell/image_app.h"

namespace {

// Control ids in the folder editor's dialog: its list and its two buttons.
constexpr int ID_LIST = 267, ID_ADD = 268, ID_DELETE = 269;

// The folder slots a caller hands to the menu or the editor; a null slot is an empty one. At most
// FOLDER_SLOTS texts may be given. The object owns the strings, and the destructor frees whatever
// the slots hold by then, including folders the editor added.
struct Slots {
  char* slot[FOLDER_SLOTS] = {};
  explicit Slots(const std::vector<const char*>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) {
      // Each slot gets the full FOLDER_BYTES whatever its text's length; a longer text is cut to
      // fit by the next line.
      slot[i] = static_cast<char*>(MemCalloc(FOLDER_BYTES, 1));
      std::snprintf(slot[i], FOLDER_BYTES, "%s", texts[i]);
    }
  }
  ~Slots() { FoldersFree(slot); }
  // Gives one entry for each slot, with a null slot marked, so a comparison also shows where the
  // empty slots stand and tells them from an empty text.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (char* s : slot) out.push_back(s ? s : "<empty>");
    return out;
  }
};

// Reads the rows from the list control itself, so it shows what the user sees, independent of the
// slots behind it.
std::vector<std::string> ListTexts(HWND dialog) {
  HWND list = GetDlgItem(dialog, ID_LIST);
  std::vector<std::string> out;
  for (int i = 0; i < int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); ++i) {
    char text[FOLDER_BYTES] = {};
    LVITEMA item = {};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, WPARAM(i), LPARAM(&item));
    out.push_back(text);
  }
  return out;
}

void Command(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// Makes one row the whole selection, so that a Delete that follows acts on that row alone.
void SelectOnly(HWND dialog, int index) {
  HWND list = GetDlgItem(dialog, ID_LIST);
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED;
  // Index -1 addresses every row: the mask names the selected bit and the state is zero, so this
  // clears the selection before one row is set.
  SendMessageA(list, LVM_SETITEMSTATE, WPARAM(-1), LPARAM(&state));
  state.state = LVIS_SELECTED;
  SendMessageA(list, LVM_SETITEMSTATE, WPARAM(index), LPARAM(&state));
}

TEST_F(MainRoad, TheFoldersMenuNamesTheFoldersShortThenTheEditor) {
  ASSERT_TRUE(Start());  // the menu's last text is the program's
  // Without folders the menu holds the editor's entry alone. With folders, their ids count up from
  // ID_FOLDER_FIRST, a long path loses its middle (/one/two/three/four/pictures shows as
  // /one/.../four/pictures), and a separator, read as an empty text with id 0, stands before the
  // editor's entry.
  struct Case {
    std::vector<const char*> folders;
    std::vector<std::string> texts;
    std::vector<UINT> ids;
  } cases[] = {
      {{}, {"Edit Remembered Folders..."}, {ID_FOLDERS_EDIT}},
      {{"/img", "/one/two/three/four/pictures"},
       {"/img", "/one/.../four/pictures", "", "Edit Remembered Folders..."},
       {ID_FOLDER_FIRST, ID_FOLDER_FIRST + 1, 0, ID_FOLDERS_EDIT}},
  };
  for (const Case& c : cases) {
    Slots slots(c.folders);
    const HMENU menu = FoldersMenu(slots.slot);
    ASSERT_NE(menu, HMENU(0));
    std::vector<std::string> texts;
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[64] = {};
      // Read by position, because the separator has no id to be found by.
      GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
      texts.push_back(text);
      ids.push_back(GetMenuItemID(menu, i));
    }
    DestroyMenu(menu);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(MainRoad, TheFolderEditorAddsAtMostFiveAndDeletesInPlace) {
  ASSERT_TRUE(Start());
  // Four of the five slots are filled. The steps read the slots while the dialog is still open,
  // which shows that the editor changes them at once and not at its end.
  Slots four({"/a", "/b", "/c", "/d"});
  std::vector<std::string> shown, afterDelete, afterCancel, afterRename;
  std::string golden, cancelledEdit;
  // Starts as true, the failing value, so the check cannot pass if the step that sets it never
  // runs.
  bool editorAtFive = true;
  Steps({[&](HWND dialog) {
           shown = ListTexts(dialog);
           // Row 1 is /b; once it is deleted, /c and /d move up and leave no gap, and the last two
           // slots are empty.
           SelectOnly(dialog, 1);
           Command(dialog, ID_DELETE);
           afterDelete = four.Texts();
         },
         [&](HWND dialog) {
           // A new folder, its label edit cancelled: it keeps the default text.
           Command(dialog, ID_ADD);
           // Add opens the new row's label editor straight away. Escape goes to that edit control,
           // so it ends the label edit and not the dialog.
           HWND edit = HWND(SendDlgItemMessageA(dialog, ID_LIST, LVM_GETEDITCONTROL, 0, 0));
           char text[64] = {};
           GetWindowTextA(edit, text, sizeof text);
           cancelledEdit = text;
           SendMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
           afterCancel = four.Texts();
         },
         [&](HWND dialog) {
           Command(dialog, ID_ADD);
           HWND edit = HWND(SendDlgItemMessageA(dialog, ID_LIST, LVM_GETEDITCONTROL, 0, 0));
           SetWindowTextA(edit, "/photos/2026");
           // Return in the edit control commits the typed label, which must then stand in the
           // fifth slot.
           SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
           afterRename = four.Texts();
           Command(dialog, ID_ADD);
           // With all five slots full Add must do nothing, so the list has no edit control to
           // return.
           editorAtFive = SendDlgItemMessageA(dialog, ID_LIST, LVM_GETEDITCONTROL, 0, 0) != 0;
           SelectOnly(dialog, 4);
           // Paints what is still pending, so that the screenshot shows the selection just made.
           UpdateWindow(dialog);
           RECT r;
           GetWindowRect(dialog, &r);
           Surface screen;
           // An empty result means the picture matches; a missing screenshot gives a text as well
           // and so fails the check instead of being passed over.
           golden = HeadlessScreenshot(&screen)
                        ? CompareGolden(SurfaceCrop(screen, r), "io/dialogs", "folder_list")
                        : "no screenshot";
         },
         [](HWND dialog) { Command(dialog, IDCANCEL); }});
  CFolderListDlg(four.slot, 0).DoModal();
  EXPECT_EQ(shown, (std::vector<std::string>{"/a", "/b", "/c", "/d"}));
  EXPECT_EQ(afterDelete, (std::vector<std::string>{"/a", "/c", "/d", "<empty>", "<empty>"}));
  EXPECT_EQ(cancelledEdit, "New Folder");
  EXPECT_EQ(afterCancel, (std::vector<std::string>{"/a", "/c", "/d", "New Folder", "<empty>"}));
  EXPECT_EQ(afterRename,
            (std::vector<std::string>{"/a", "/c", "/d", "New Folder", "/photos/2026"}));
  EXPECT_FALSE(editorAtFive) << "no sixth folder";
  EXPECT_EQ(golden, "");
  // Cancel leaves what was edited: the caller reads the slots whatever the end.
  EXPECT_EQ(four.Texts()[4], "/photos/2026");
}

// One run of File > Open covers the whole path: the settings give the folders, the editor opened
// over the dialog deletes one and is closed with OK, the dialog's folders menu then leads to the
// one left, and the settings are read back at the end.
TEST_F(MainRoad, TheOpenDialogsFolderEditorSavesItsChangesAndTheMenuGoesToAFolder) {
  const std::string settings = Settings();
  const std::string sub = folder_.string() + "/sub";
  std::filesystem::create_directory(sub);
  WritePhoto(32, 24, "sub/inside.png");
  // The folders are written before the start, so that the application finds them as if an earlier
  // run had saved them.
  WritePrivateProfileStringA("RememberedFolders", "Folder1", "/kept/one", settings.c_str());
  WritePrivateProfileStringA("RememberedFolders", "Folder2", sub.c_str(), settings.c_str());
  ASSERT_TRUE(Start());
  std::vector<std::string> listed;
  int insideAt = -1;
  Steps({[](HWND shown) {
           // Posted, not sent: the editor is modal, and a send would hold this step until the
           // editor closed, while the following steps are the ones that close it.
           PostMessageA(OwnControls(shown), WM_COMMAND, MAKEWPARAM(ID_FOLDERS_EDIT, 0), 0);
         },
         WaitFor("Remembered Folders"),
         [&](HWND dialog) {
           listed = ListTexts(dialog);
           // Row 0 is /kept/one. Deleting it moves the real folder into the first slot, and so to
           // the top of the menu used below.
           SelectOnly(dialog, 0);
           Command(dialog, ID_DELETE);
         },
         [](HWND dialog) { Command(dialog, IDOK); },
         // The folders button's menu: the first entry is the folder left.
         [](HWND shown) {
           HWND own = OwnControls(shown);
           // Posted for the same reason as above: the menu runs its own loop, and the Down and
           // Return of the next steps must reach it to choose the first entry.
           PostMessageA(own, WM_COMMAND, MAKEWPARAM(60007, BN_CLICKED), LPARAM(GetDlgItem(own, 60007)));
         },
         Press(VK_DOWN), Press(VK_RETURN),
         [&](HWND shown) {
           // A search from -1 covers the list from its first row and gives the row's index, or
           // LB_ERR, which is negative, when the file is not listed.
           insideAt = int(SendDlgItemMessageA(shown, lst1, LB_FINDSTRINGEXACT, WPARAM(-1),
                                              LPARAM("inside.png")));
         },
         Press(VK_ESCAPE)});
  app_->FileOpenCommand();
  EXPECT_EQ(listed, (std::vector<std::string>{"/kept/one", sub}));
  std::vector<std::string> saved;
  for (const char* key : {"Folder1", "Folder2", "Folder3", "Folder4", "Folder5"}) {
    char value[FOLDER_BYTES] = {};
    // The default tells a missing key from an empty value: the empty texts expected below mean
    // that the unused slots were written too, so the old Folder2 does not linger.
    GetPrivateProfileStringA("RememberedFolders", key, "<none>", value, sizeof value,
                             settings.c_str());
    saved.push_back(value);
  }
  EXPECT_EQ(saved, (std::vector<std::string>{sub, "", "", "", ""}));
  EXPECT_GE(insideAt, 0) << "the dialog shows the remembered folder";
}

}  // namespace
