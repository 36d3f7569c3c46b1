// The keyboard shortcuts page of the Customize sheet: the tree of the commands (those of the
// menus marked A, and the user commands), the keys of the selected command, its description
// and the key field for a new shortcut. Assigning checks the keys against the reserved keys and
// the other bindings of the group shown, and moves or keeps the clashing ones; the page also
// removes keys, switches between the two groups, returns to the default bindings, loads a
// shortcut file, saves under a new name and lists every shortcut. Edits change the database's
// bindings at once; OK writes them to the current file and makes them the active keys, Cancel
// reads the current file again. GUI thread only.
#pragma once
#include <vector>

#include "framework/wnd/controls.h"
#include "ui/controls/help_sheet.h"
#include "ui/menus/hotkey_edit.h"
#include "ui/menus/key_binding.h"
#include "ui/menus/menu_command_tree.h"

class CommandDatabase;
class UserCommandTable;

// The page's template, its controls and its messages.
inline constexpr UINT CUSTOMIZE_KEYS_TEMPLATE = 21788;
enum : int {
  KEYS_DESCRIPTION = 1000, KEYS_SHORTCUT_LIST = 1013, KEYS_TREE = 1014,
  KEYS_NEW_LABEL = 1015, KEYS_FIELD = 1016, KEYS_CONFLICT = 1018, KEYS_FOLLOW = 1019,
  KEYS_LIST_LABEL = 1020, KEYS_LIST = 1021, KEYS_FILE_NAME = 1022, KEYS_ASSIGN = 1023,
  KEYS_REMOVE = 1024, KEYS_RESET_ALL = 1025, KEYS_LOAD = 1026, KEYS_SAVE_AS = 1027,
  KEYS_GROUP = 1051, KEYS_GROUP_LABEL = 1052,
};
inline constexpr UINT KEYS_STR_FILTER = 21813;
inline constexpr UINT KEYS_STR_NO_KEY = 21815;
inline constexpr UINT KEYS_STR_DISCARD = 21816;
inline constexpr UINT KEYS_STR_BEGINS_LONGER = 21817;
inline constexpr UINT KEYS_STR_RESERVED = 21818;
inline constexpr UINT KEYS_STR_SHORTER_MOVED = 21819;
inline constexpr UINT KEYS_STR_NO_FOLDER = 21820;
inline constexpr UINT KEYS_STR_LONGER_QUESTION = 36000;  // ID_STR_KEYS_LONGER_QUESTION
inline constexpr UINT KEYS_STR_MAIN_GROUP = 21982;

// The commands of the menus marked A, cleaned of '&' and the tab part; every user command.
class CShortcutCommandTree : public CMenuCommandTree {
 public:
  bool AcceptItem(CString& groupText, CString& itemText, UINT commandId) override;
};

class CCustomizeCommandsPage : public CHelpPage {
  DECLARE_DYNAMIC(CCustomizeCommandsPage)
 public:
  // The command to select first: a menu command's id, or a user command by its names.
  explicit CCustomizeCommandsPage(UINT selectId = 0, const char* providerName = nullptr,
                                  const char* itemName = nullptr);
  ~CCustomizeCommandsPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  void OnCancel() override;
  // Keys for the key field go to it (CHotKeyEdit::TakesKey).
  BOOL PreTranslateMessage(MSG* msg) override;

  void ShowKeysOfSelection();
  void OnAssign();
  void OnRemove();
  void OnResetAll();
  void OnLoad();
  // 1 once saved, 2 when cancelled, 0 without an installation folder.
  int SaveAs();
  void OnShortcutList();
  // The database's command index, then the shortcut texts of the menus.
  static void RefreshMenuShortcuts();

  CShortcutCommandTree m_tree;
  CHotKeyEdit m_keyField;
  CListBox m_keyList;
  CommandDatabase* m_database = nullptr;
  UserCommandTable* m_userCommands = nullptr;
  int m_group = 0;
  int m_modified = 0;
  int m_reset = 0;

 protected:
  void OnTreeSelChanging(NMHDR*, LRESULT* result);
  void OnTreeSelChanged(NMHDR*, LRESULT* result);
  void OnKeyListChange();
  void OnGroupChange();
  void OnKeyFieldChange();
  void OnSaveAsClicked();
  DECLARE_MESSAGE_MAP()

 private:
  // The selected command: a menu command's id, or a user command's names.
  struct Selection {
    HTREEITEM item = nullptr;
    UINT id = 0;
    bool user = false;
    CString popup, name;
  };
  Selection Selected() const;
  bool IsOf(const Selection& selection, const KeyBinding& binding) const;
  void ScanConflicts();
  void AddBinding();
  void ReplaceConflict(bool follow);
  // Yes removes the longer shortcuts the new one begins, so that it can be given.
  bool AskLongerSequences(std::vector<int>* longer);
  bool AskDiscard();
  int SaveIfDefault();
  void Message(UINT id);
  void ShowFileName();
  void EnableCommandControls(BOOL enable);
  // The new binding (its keys read from the key field) takes the names and the command of
  // `from`: the selection, or the selected command's binding at `own`.
  void NameNewBinding(const Selection& selection);
  void NameNewBindingAs(const KeyBinding& from);
  // The new binding at `own` when that one has no keys, else right after it; false when there
  // is no `own`.
  bool PutNewBindingAtOwn();
  void RemoveBinding(int position);
  bool RunFileDialog(bool save);

  UINT m_selectId;
  CString m_providerName, m_itemName;
  int m_own = 0, m_clash = 0, m_extension = 0, m_conflict = 0, m_prefixOfNew = 0;
  KeyBinding m_new = {};
  CString m_conflictItem, m_conflictPopup;
  // The file the bindings came from when the page opened (Cancel reads it again), and the one
  // chosen last in a file dialog.
  CString m_currentPath, m_chosenPath;
  HMENU m_referenceMenu = 0;
};
