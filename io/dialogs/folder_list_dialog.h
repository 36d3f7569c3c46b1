// The remembered folders of the open dialog: five slots in the settings file, and the editor in
// which the user adds, renames and deletes them (the slots in use come first).
#pragma once
#include "platform/base/types.h"
#include "platform/comctl/imagelist.h"
#include "platform/user/menu.h"

inline constexpr int FOLDER_SLOTS = 5;
inline constexpr size_t FOLDER_BYTES = 260;  // each slot's block, with its terminator

// The slots from the settings file (null where a key is missing or empty, those in use moved
// first); every block is the memory module's, freed by FoldersFree.
void FoldersLoad(const char* settingsPath, char* folders[FOLDER_SLOTS]);
// Writes every slot, an empty one as an empty value.
void FoldersSave(const char* settingsPath, char* const folders[FOLDER_SLOTS]);
void FoldersFree(char* folders[FOLDER_SLOTS]);

// The commands of the folders menu: one per slot in use, then the editor's.
inline constexpr UINT ID_FOLDER_FIRST = 10000, ID_FOLDERS_EDIT = 10005;
// The pop-up of the slots in use, each shortened to 25 characters, a separator when there is
// any, and the entry that opens the editor; the caller destroys it.
HMENU FoldersMenu(char* const folders[FOLDER_SLOTS]);

// Edits the caller's slots in place: the caller reads them afterwards, whatever the result.
class CFolderListDlg {
 public:
  CFolderListDlg(char** folders, HWND parent) : m_folders(folders), m_parent(parent) {}
  CFolderListDlg(const CFolderListDlg&) = delete;
  CFolderListDlg& operator=(const CFolderListDlg&) = delete;

  INT_PTR DoModal();

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND dialog);
  // A new folder named by the default text at the end, its label being edited; nothing when
  // all slots are in use.
  void OnAdd(HWND dialog);
  // The selected folders go; the later ones move up.
  void OnDelete(HWND dialog);
  // The list asks for an item's text, or tells of a label edit ended.
  LRESULT OnNotify(HWND dialog, const NMHDR* hdr);

  char** m_folders;
  HWND m_parent;
  HIMAGELIST m_images = 0;
};
