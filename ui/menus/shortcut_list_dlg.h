// The shortcut list: a resizable dialog that lists every command of the built-in menus and
// every user command that has a shortcut (short name, keys, description), saves the list as a
// text file in aligned columns and prints it. CSizeGripDlg is the placed dialog that draws a
// size grip in its lower right corner. GUI thread only.
#pragma once
#include <cstdio>

#include "foundation/ui/ui_kit.h"
#include "framework/wnd/controls.h"
#include "ui/controls/placed_dlg.h"

inline constexpr UINT SHORTCUT_LIST_TEMPLATE = 21793;
inline constexpr UINT SIZE_GRIP_BITMAP = 21783;
enum : int { SHORTCUT_LIST = 1067, SHORTCUT_LIST_SAVE = 1068, SHORTCUT_LIST_PRINT = 1069 };
inline constexpr UINT SHORTCUT_LIST_STR_TITLE = 21998;  // the printed pages' header
inline constexpr UINT SHORTCUT_LIST_STR_FILE_TYPE = 22000;
inline constexpr UINT SHORTCUT_LIST_STR_FILE_PATTERN = 22001;
// The text file's columns: the name, then the keys, are padded to these widths.
inline constexpr int SHORTCUT_LIST_NAME_COLUMN = 35;
inline constexpr int SHORTCUT_LIST_KEYS_COLUMN = 20;

class CSizeGripDlg : public CPlacedDlg {
 public:
  CSizeGripDlg(UINT templateId, CWnd* parent);
  ~CSizeGripDlg() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UiKit* m_kit = nullptr;
  SIZE m_gripSize = {13, 13};
  RECT m_gripDrawn = {0, 0, 0, 0};  // empty until drawn
};

class CShortcutListDlg : public CSizeGripDlg {
 public:
  explicit CShortcutListDlg(CWnd* parent);

  BOOL OnInitDialog() override;
  // Writes every line of the list to the file; false (after telling so) when a write fails.
  bool WriteList(const char* path);

  CListBox m_list;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnSave();
  // Prints the list with the shortcut list's title as each page's header.
  void OnPrint();
  // The buttons in a row below `list` (client coordinates), right-aligned with it.
  void PlaceButtons(const RECT& list);
  DECLARE_MESSAGE_MAP()

  SIZE m_lastSize = {0, 0};  // the client size last seen; 0 until the dialog is up
  SIZE m_minSize = {0, 0};
  int m_rightMargin = 0;
};

// The list's lines: short name, tab, keys, tab, description, a command of the built-in menu
// once, each listed user command as often as its provider lists it.
void ShortcutListFill(CListBox* list);
void ShortcutListAddMenu(HMENU menu, CListBox* list);
// The line of the text file: the name and the keys padded to their columns.
CString ShortcutListTextLine(const char* line);
// Writes the text; false after a message box when the file takes it not.
bool WriteTextLine(FILE* file, const char* text);
