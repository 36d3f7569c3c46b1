/*
 * Runs the settings page on which keys are given to commands and taken away. The tree selects a
 * command, the key field collects a shortcut, and OnAssign checks it with ScanConflicts before it
 * changes the list. Edits go straight into the database's bindings, so each one has to keep
 * groupSplit and the references of user commands in step. m_modified tells that the list differs
 * from its file, and m_reset that it was just set back to the defaults. OnOK writes the list and
 * rebuilds the accelerator table, while OnCancel reads the earlier file again.
 */
#include "ui/menus/customize_commands_page.h"

#include <cstring>
#include <string>

#include "foundation/res_string.h"
#include "framework/doc/app.h"
#include "platform/comctl/treeview.h"
#include "platform/comdlg/commdlg.h"
#include "platform/controls/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/position.h"
#include "platform/user/window.h"
#include "ui/menus/command_database.h"
#include "ui/menus/menu_text.h"
#include "ui/menus/shortcut_list_dlg.h"
#include "ui/menus/ui_manager.h"
#include "ui/menus/ui_record.h"
#include "ui/menus/user_commands.h"

IMPLEMENT_DYNAMIC(CCustomizeCommandsPage, CHelpPage)

namespace {

constexpr char DEFAULT_EXTENSION[] = "shortcuts";
constexpr int LIST_CHAR_WIDTH = 6;

// Counts up to the first zero, so keys behind a gap are not seen.
int KeyCount(const KeyBinding& b) {
  int n = 0;
  while (n < 4 && b.keys[n]) ++n;
  return n;
}

// Modifiers alone count as keys here. A binding for which this is false merely names its command:
// the key list leaves it out, and PutNewBindingAtOwn reuses its place.
bool HasKeys(const KeyBinding& b) {
  return b.ctrl || b.alt || b.shift || b.keys[0] || b.keys[1] || b.keys[2] || b.keys[3];
}

bool SameModifiers(const KeyBinding& a, const KeyBinding& b) {
  return a.ctrl == b.ctrl && a.alt == b.alt && a.shift == b.shift;
}

bool SameFirstKeys(const KeyBinding& a, const KeyBinding& b, int n) {
  return std::memcmp(a.keys, b.keys, sizeof(uint16_t) * size_t(n)) == 0;
}

void CopyName(char* to, const char* from) {
  // strncpy writes no closing zero when the name fills the space, hence the line after it. Longer
  // names are cut, and null gives an empty name.
  std::strncpy(to, from ? from : "", KEY_BINDING_NAME_BYTES - 1);
  to[KEY_BINDING_NAME_BYTES - 1] = 0;
}

}  // namespace

bool CShortcutCommandTree::AcceptItem(CString& groupText, CString& itemText, UINT) {
  CString& text = itemText.IsEmpty() ? groupText : itemText;
  // The mode flags are read from the raw menu text, so the test comes before the cleaning. An
  // empty item text means that a group heading is being asked about.
  if (!(MenuTextModeFlags(text) & MENU_MODE_A)) return false;
  MenuTextClean(&text, MENU_CLEAN_MNEMONIC | MENU_CLEAN_TAB);
  return true;
}

BEGIN_MESSAGE_MAP(CCustomizeCommandsPage, CHelpPage)
  ON_NOTIFY(TVN_SELCHANGINGA, KEYS_TREE, &CCustomizeCommandsPage::OnTreeSelChanging)
  ON_NOTIFY(TVN_SELCHANGEDA, KEYS_TREE, &CCustomizeCommandsPage::OnTreeSelChanged)
  ON_LBN_SELCHANGE(KEYS_LIST, &CCustomizeCommandsPage::OnKeyListChange)
  ON_CBN_SELCHANGE(KEYS_GROUP, &CCustomizeCommandsPage::OnGroupChange)
  ON_EN_CHANGE(KEYS_FIELD, &CCustomizeCommandsPage::OnKeyFieldChange)
  ON_BN_CLICKED(KEYS_ASSIGN, &CCustomizeCommandsPage::OnAssign)
  ON_BN_CLICKED(KEYS_REMOVE, &CCustomizeCommandsPage::OnRemove)
  ON_BN_CLICKED(KEYS_RESET_ALL, &CCustomizeCommandsPage::OnResetAll)
  ON_BN_CLICKED(KEYS_LOAD, &CCustomizeCommandsPage::OnLoad)
  ON_BN_CLICKED(KEYS_SAVE_AS, &CCustomizeCommandsPage::OnSaveAsClicked)
  ON_BN_CLICKED(KEYS_SHORTCUT_LIST, &CCustomizeCommandsPage::OnShortcutList)
END_MESSAGE_MAP()

CCustomizeCommandsPage::CCustomizeCommandsPage(UINT selectId, const char* providerName,
                                               const char* itemName)
    : CHelpPage(CUSTOMIZE_KEYS_TEMPLATE, 0, nullptr, 0, 0),
      m_selectId(selectId),
      m_providerName(providerName),
      m_itemName(itemName) {
  // The template's tree.
  TreeViewRegisterClass();
  // The database may be missing; then there is no reference menu either, and the handlers that
  // need the database return at once.
  m_database = UiGetCommandDatabase();
  m_userCommands = UiGetUserCommands();
  m_keyField.AttachDatabase(m_database);
  // The page edits one group at a time, so mode 1, which uses both groups at run time, opens it on
  // the first group.
  m_group = m_database && m_database->mode == SHORTCUT_RANGE_MAIN ? SHORTCUT_RANGE_MAIN
                                                                 : SHORTCUT_RANGE_FIRST;
  m_keyField.SetRange(m_group);
  if (m_database)
    m_referenceMenu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_database->GetMenuId()));
}

CCustomizeCommandsPage::~CCustomizeCommandsPage() {
  if (m_referenceMenu) DestroyMenu(m_referenceMenu);
}

BOOL CCustomizeCommandsPage::OnInitDialog() {
  CHelpPage::OnInitDialog();
  m_tree.SubclassDlgItem(KEYS_TREE, this);
  m_keyField.SubclassDlgItem(KEYS_FIELD, this);
  m_keyList.SubclassDlgItem(KEYS_LIST, this);
  ::EnableWindow(::GetDlgItem(m_hWnd, KEYS_REMOVE), FALSE);
  EnableCommandControls(FALSE);
  ShowFileName();
  m_keyList.ResetContent();
  if (!m_providerName.IsEmpty() && !m_itemName.IsEmpty())
    m_tree.FillAndSelectUserCommand(m_providerName, m_itemName);
  else
    m_tree.Fill(m_selectId);
  ::SetDlgItemTextA(m_hWnd, KEYS_CONFLICT, "");
  // Remembered before any edit, load or save, so that OnCancel can return to this file.
  if (m_database) m_currentPath = m_database->workingPath;
  const HWND combo = ::GetDlgItem(m_hWnd, KEYS_GROUP);
  // The main group has to be entry 0 and the first group entry 1, because OnGroupChange turns the
  // entry number back into a range. The first group's name is the string with the same id as its
  // accelerator resource.
  if (m_database && m_database->firstGroupAccelId) {
    ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(KEYS_STR_MAIN_GROUP)));
    ::SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(ResLoadString(m_database->firstGroupAccelId)));
    ::SendMessageA(combo, CB_SETCURSEL, m_group == SHORTCUT_RANGE_MAIN ? 0 : 1, 0);
  } else {
    // One group: the tree takes the combo's room.
    RECT treeRect, comboRect;
    ::GetWindowRect(::GetDlgItem(m_hWnd, KEYS_TREE), &treeRect);
    ::GetWindowRect(combo, &comboRect);
    ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&treeRect), 2);
    ::MapWindowPoints(0, m_hWnd, reinterpret_cast<POINT*>(&comboRect), 2);
    ::ShowWindow(combo, SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, KEYS_GROUP_LABEL), SW_HIDE);
    ::MoveWindow(::GetDlgItem(m_hWnd, KEYS_TREE), treeRect.left, treeRect.top,
                 treeRect.right - treeRect.left, comboRect.bottom - treeRect.top, TRUE);
  }
  ShowKeysOfSelection();
  return TRUE;
}

BOOL CCustomizeCommandsPage::OnSetActive() {
  m_tree.RestoreSelection(this);
  return CHelpPage::OnSetActive();
}

BOOL CCustomizeCommandsPage::OnKillActive() {
  m_tree.SaveSelection(this, m_tree.GetSelectedItem());
  return CHelpPage::OnKillActive();
}

void CCustomizeCommandsPage::EnableCommandControls(BOOL enable) {
  for (int id : {KEYS_FIELD, KEYS_LIST, KEYS_NEW_LABEL})
    ::EnableWindow(::GetDlgItem(m_hWnd, id), enable);
}

void CCustomizeCommandsPage::ShowFileName() {
  ::SetDlgItemTextA(m_hWnd, KEYS_FILE_NAME, m_database ? m_database->GetCurrentFileName() : CString());
}

void CCustomizeCommandsPage::Message(UINT id) {
  AfxMessageBox(ResLoadString(id), MB_OK | MB_ICONEXCLAMATION);
}

// The item data of a menu command is its command id, while user commands share one marker value
// and are told apart by their own and their parent's text. Their id is therefore given as 0. With
// nothing selected, the item is null.
CCustomizeCommandsPage::Selection CCustomizeCommandsPage::Selected() const {
  Selection s;
  s.item = m_tree.GetSelectedItem();
  if (s.item == nullptr) return s;
  const HTREEITEM parent = m_tree.GetParentItem(s.item);
  const DWORD_PTR data = m_tree.GetItemData(s.item);
  s.name = m_tree.GetItemText(s.item);
  if (parent) s.popup = m_tree.GetItemText(parent);
  s.user = parent && data == MENU_TREE_USER_COMMAND;
  s.id = s.user ? 0 : UINT(data);
  return s;
}

// A menu command's bindings carry its id; a user command's its provider and item names.
bool CCustomizeCommandsPage::IsOf(const Selection& s, const KeyBinding& b) const {
  if (s.user) return s.popup == b.popupName && s.name == b.itemName;
  return s.id != 0 && b.commandId == s.id;
}

void CCustomizeCommandsPage::ShowKeysOfSelection() {
  // Tree notices lead here as well, so the list control may not be attached yet.
  if (m_database == nullptr || m_keyList.m_hWnd == 0) return;
  int first = 0, end = 0;
  m_database->GetRange(m_group, &first, &end);
  const Selection s = Selected();
  m_keyList.ResetContent();
  CString description;
  m_tree.GetItemDescription(&description, s.item);
  ::SetDlgItemTextA(m_hWnd, KEYS_DESCRIPTION, description);
  // An item without a parent is a group heading, which can have no keys.
  if (s.item == nullptr || m_tree.GetParentItem(s.item) == nullptr) {
    EnableCommandControls(FALSE);
    return;
  }
  EnableCommandControls(TRUE);
  int longest = 0;
  for (int p = first; p < end; ++p) {
    const KeyBinding& b = m_database->bindings[size_t(p)];
    // OnRemove counts through the same filter to find the binding behind a line, so the two have
    // to change together, and the list box has to keep the order in which lines are added.
    if (!IsOf(s, b) || !HasKeys(b)) continue;
    CString text;
    CommandDatabase::FormatKeyText(b, &text);
    m_keyList.AddString(text);
    if (text.GetLength() > longest) longest = text.GetLength();
  }
  // The width is an estimate of 6 pixels a character: "Ctrl+Shift+K" has 12 characters and gives
  // 72.
  m_keyList.SendMessage(LB_SETHORIZONTALEXTENT, WPARAM(LIST_CHAR_WIDTH * longest));
}

void CCustomizeCommandsPage::OnTreeSelChanging(NMHDR*, LRESULT* result) {
  ::SetDlgItemTextA(m_hWnd, KEYS_CONFLICT, "");
  // A half-entered shortcut belongs to the command being left, so it is dropped before the
  // selection moves.
  m_keyField.Clear();
  ::EnableWindow(::GetDlgItem(m_hWnd, KEYS_REMOVE), FALSE);
  *result = 0;
}

void CCustomizeCommandsPage::OnTreeSelChanged(NMHDR*, LRESULT* result) {
  ShowKeysOfSelection();
  *result = 0;
}

void CCustomizeCommandsPage::OnKeyListChange() {
  ::EnableWindow(::GetDlgItem(m_hWnd, KEYS_REMOVE), m_keyList.GetCount() > 0);
}

void CCustomizeCommandsPage::OnGroupChange() {
  const int entry = int(::SendMessageA(::GetDlgItem(m_hWnd, KEYS_GROUP), CB_GETCURSEL, 0, 0));
  m_group = entry == 1 ? SHORTCUT_RANGE_FIRST : SHORTCUT_RANGE_MAIN;
  m_keyField.SetRange(m_group);
  ShowKeysOfSelection();
}

void CCustomizeCommandsPage::OnKeyFieldChange() { m_keyField.ShowConflicts(); }

void CCustomizeCommandsPage::OnSaveAsClicked() { SaveAs(); }

// Keys for the field are caught before the dialog can use them for moving the focus, its buttons
// or mnemonics. Combinations with Alt arrive as WM_SYSKEYDOWN. Returning TRUE ends the handling,
// so the key produces no character in the field.
BOOL CCustomizeCommandsPage::PreTranslateMessage(MSG* msg) {
  if ((msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && m_keyField.m_hWnd &&
      ::GetFocus() == m_keyField.m_hWnd && m_keyField.TakesKey(UINT(msg->wParam))) {
    m_keyField.OnKeyDown(UINT(msg->wParam));
    return TRUE;
  }
  return CHelpPage::PreTranslateMessage(msg);
}

// Reads the shortcut into m_new, refuses it or looks for conflicts, and then adds it. With
// KEYS_FOLLOW checked, a replaced shortcut moves the selection on to the command that lost it, so
// that it can be given another one. The order matters: ScanConflicts reads m_new, and the steps
// after it rely on the positions it leaves in m_own and m_clash.
void CCustomizeCommandsPage::OnAssign() {
  if (m_database == nullptr) return;
  const bool follow = ::IsDlgButtonChecked(m_hWnd, KEYS_FOLLOW) == BST_CHECKED;
  ::SetDlgItemTextA(m_hWnd, KEYS_CONFLICT, "");
  if (m_keyField.GetWindowTextLength() == 0) return m_keyField.Clear();
  m_new = {};
  m_keyField.GetKeys(&m_new.ctrl, &m_new.shift, &m_new.alt, m_new.keys);
  const auto refuse = [this](UINT id) {
    Message(id);
    m_keyField.Clear();
    m_keyField.SetFocus();
  };
  // Modifiers without a key make no shortcut.
  if ((m_new.ctrl || m_new.shift || m_new.alt) && m_new.keys[0] == 0)
    return refuse(KEYS_STR_NO_KEY);
  if (m_database->IsReservedKey(m_new)) return refuse(KEYS_STR_RESERVED);
  ScanConflicts();
  if (!m_conflict) {
    m_modified = 1;
    m_reset = 0;
    AddBinding();
  } else if (follow) {
    m_modified = 1;
    m_reset = 0;
    std::vector<int> longer;
    if (m_extension == 0) {
      ReplaceConflict(true);
    } else if (AskLongerSequences(&longer)) {
      // The longer shortcuts go, from the last, then the new one is given as without them.
      for (auto p = longer.rbegin(); p != longer.rend(); ++p) RemoveBinding(*p);
      const KeyBinding keys = m_new;
      ScanConflicts();
      m_new = keys;
      if (m_conflict) ReplaceConflict(true);
      else AddBinding();
    }
  } else {
    if (m_extension) refuse(KEYS_STR_BEGINS_LONGER);
    else if (m_prefixOfNew) refuse(KEYS_STR_SHORTER_MOVED);
    m_modified = 1;
    m_reset = 0;
    ReplaceConflict(false);
  }
  m_keyField.Clear();
}

// Compares m_new with each binding of the group and leaves the result in members, where 0 means
// none because position 0 is the header. If the new shortcut is Ctrl+K, S, then an existing
// Ctrl+K, S is a clash, Ctrl+K sets m_clash and m_prefixOfNew, and Ctrl+K, S, T sets m_extension.
// Of several matches the last position stays. The positions hold only until the list next changes.
void CCustomizeCommandsPage::ScanConflicts() {
  m_own = m_clash = m_extension = m_conflict = m_prefixOfNew = 0;
  m_conflictPopup.Empty();
  m_conflictItem.Empty();
  const bool follow = ::IsDlgButtonChecked(m_hWnd, KEYS_FOLLOW) == BST_CHECKED;
  const Selection s = Selected();
  int first = 0, end = 0;
  m_database->GetRange(m_group, &first, &end);
  const int n = KeyCount(m_new);
  const auto remember = [this](const KeyBinding& b) {
    m_conflictItem = b.itemName;
    m_conflictPopup = b.popupName;
  };
  for (int p = first; p < end; ++p) {
    const KeyBinding& b = m_database->bindings[size_t(p)];
    // Ends at the command's last binding in the group; the new one is put behind it, which keeps a
    // command's shortcuts together.
    if (IsOf(s, b)) m_own = p;
    if (!SameModifiers(b, m_new)) continue;
    const int bn = KeyCount(b);
    if (bn == n && SameFirstKeys(b, m_new, 4)) {
      m_conflict = 1;
      m_clash = p;
      // An exact match replaces a name remembered earlier, while the two cases below keep the
      // first one found.
      remember(b);
      if (!follow) {
        m_keyField.ShowInfo(b.itemName);
        m_keyField.SetFocus();
      }
    } else if (n >= 1 && n < bn && SameFirstKeys(b, m_new, n)) {
      if (!m_conflict) remember(b);
      m_extension = p;
      m_conflict = 1;
    } else if (bn >= 1 && bn < n && SameFirstKeys(b, m_new, bn)) {
      if (!m_conflict) remember(b);
      m_conflict = 1;
      m_prefixOfNew = 1;
      m_clash = p;
    }
  }
}

// Fills in everything but the keys from the tree selection. A user command has no id there, so the
// user-command table supplies one by provider and item name.
void CCustomizeCommandsPage::NameNewBinding(const Selection& s) {
  CopyName(m_new.popupName, s.popup);
  CopyName(m_new.itemName, s.name);
  m_new.commandId = uint16_t(s.id);
  if (m_new.commandId == 0 && m_userCommands && m_userCommands->HasProvider(m_new.popupName))
    m_new.commandId = uint16_t(m_userCommands->GetCommandId(m_new.popupName, m_new.itemName));
  m_new.containerKey = 0;
  char raw[COMMAND_TREE_TEXT_MAX + 1] = "", clean[KEY_BINDING_NAME_BYTES] = "";
  // The flag comes from the menu resource's own text, as the tree shows the text cleaned. It stays
  // 0 for user commands and for commands that are not in that menu.
  if (s.id && m_referenceMenu &&
      GetMenuStringA(m_referenceMenu, s.id, raw, sizeof raw, MF_BYCOMMAND) > 0)
    m_new.containerKey = CommandDatabase::ParseMenuText(raw, clean);
}

// Takes the names from a binding the command already has. The id of a user command is asked for
// again instead of copied, so the new binding has a reference of its own and stays valid when
// RemoveBinding releases the old one's.
void CCustomizeCommandsPage::NameNewBindingAs(const KeyBinding& from) {
  std::memcpy(m_new.popupName, from.popupName, sizeof m_new.popupName);
  std::memcpy(m_new.itemName, from.itemName, sizeof m_new.itemName);
  m_new.containerKey = from.containerKey;
  m_new.commandId = from.commandId;
  if (m_userCommands && m_userCommands->IsUserCommand(from.commandId)) {
    m_new.commandId = uint16_t(m_userCommands->GetCommandId(m_new.popupName, m_new.itemName));
  } else if (m_new.commandId == 0 && m_userCommands &&
             m_userCommands->HasProvider(m_new.popupName)) {
    m_new.commandId = uint16_t(m_userCommands->GetCommandId(m_new.popupName, m_new.itemName));
  }
}

// Returns false, with nothing changed, when the command has no binding in this group; AddBinding
// then chooses the place.
bool CCustomizeCommandsPage::PutNewBindingAtOwn() {
  if (m_own == 0) return false;
  auto& list = m_database->bindings;
  KeyBinding& at = list[size_t(m_own)];
  if (!HasKeys(at)) {
    // The keyless binding gives way; a user command's reference goes with it.
    if (m_userCommands && m_userCommands->IsUserCommand(at.commandId))
      m_userCommands->Release(at.commandId);
    at = m_new;
    return true;
  }
  // The insertion may move the list's storage, so `at` must not be used after it.
  list.insert(list.begin() + m_own + 1, m_new);
  // The new entry belongs to the group of the one before it. With a split of 4 and m_own 3 it
  // lands at 4, and the split becomes 5. A clash further down moves along by one, which keeps
  // m_clash right for ReplaceConflict.
  if (m_own < m_database->groupSplit) ++m_database->groupSplit;
  if (m_own < m_clash) ++m_clash;
  return true;
}

// Without a binding to stand behind, the new one goes to the end of its group: the end of the list
// for the main group, the split for the first. With a split of 4 it is put at 4 and the split
// becomes 5, so the binding that was at 4 still begins the main group.
void CCustomizeCommandsPage::AddBinding() {
  NameNewBinding(Selected());
  if (!PutNewBindingAtOwn()) {
    auto& list = m_database->bindings;
    if (m_group == SHORTCUT_RANGE_MAIN) {
      list.push_back(m_new);
    } else {
      const int split = m_database->groupSplit;
      list.insert(split < int(list.size()) ? list.begin() + split : list.end(), m_new);
      ++m_database->groupSplit;
    }
  }
  ShowKeysOfSelection();
  m_tree.SetFocus();
}

// Position 0, the header, and positions beyond the list are ignored. The user command's reference
// is released before the entry goes, since its id is gone afterwards. Later positions move down by
// one, so a caller that removes several has to begin with the last.
void CCustomizeCommandsPage::RemoveBinding(int position) {
  auto& list = m_database->bindings;
  if (position <= 0 || position >= int(list.size())) return;
  const UINT id = list[size_t(position)].commandId;
  if (m_userCommands && m_userCommands->IsUserCommand(id)) m_userCommands->Release(id);
  list.erase(list.begin() + position);
  if (position < m_database->groupSplit) --m_database->groupSplit;
}

// Adds the new binding first and removes the clash second, with m_clash corrected on the way. With
// own 5 and clash 8, the new one goes to 6 and the clash, now at 9, is removed. If the command
// already has these very keys, both may be 5: the new one goes to 6, the old one is removed, and
// one copy is left.
void CCustomizeCommandsPage::ReplaceConflict(bool follow) {
  if (m_own == 0) {
    // AddBinding inserts behind all bindings of the group, so a clash found in it keeps its
    // position.
    AddBinding();
  } else {
    NameNewBindingAs(m_database->bindings[size_t(m_own)]);
    PutNewBindingAtOwn();
  }
  m_keyField.Clear();
  // Position 0 is the file's header: a clash there means only a longer shortcut was found.
  if (m_clash != 0) RemoveBinding(m_clash);
  if (follow) {
    // The group is looked up first, because items of different groups can have the same text.
    const HTREEITEM group = m_tree.FindItemByText(m_conflictPopup, nullptr);
    if (HTREEITEM item = group ? m_tree.FindItemByText(m_conflictItem, group) : nullptr)
      m_tree.SelectItem(item);
    m_keyField.SetFocus();
  } else {
    ShowKeysOfSelection();
    m_tree.SetFocus();
  }
}

// Collects the positions in rising order, which OnAssign needs for removing them from the back. A
// full sequence of four keys cannot be continued, so nothing is searched for it. False means that
// nothing was found or that the user declined; the list is not changed here.
bool CCustomizeCommandsPage::AskLongerSequences(std::vector<int>* longer) {
  const int n = KeyCount(m_new);
  int first = 0, end = 0;
  m_database->GetRange(m_group, &first, &end);
  CString lines;
  for (int p = first; n < 4 && p < end; ++p) {
    const KeyBinding& b = m_database->bindings[size_t(p)];
    if (KeyCount(b) > n && SameFirstKeys(b, m_new, n)) {
      longer->push_back(p);
      CString line;
      line.Format("%s: %s\n", b.popupName, b.itemName);
      lines += line;
    }
  }
  if (longer->empty()) return false;
  CString question = ResLoadString(KEYS_STR_LONGER_QUESTION);
  question += "\n\n";
  question += lines;
  return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CCustomizeCommandsPage::OnRemove() {
  const int sel = m_keyList.GetCurSel();
  if (sel < 0 || m_database == nullptr) return;
  // The sel-th of the command's bindings with keys, as the list shows them.
  const Selection s = Selected();
  int first = 0, end = 0, seen = 0;
  m_database->GetRange(m_group, &first, &end);
  for (int p = first; p < end; ++p) {
    const KeyBinding& b = m_database->bindings[size_t(p)];
    if (!IsOf(s, b) || !HasKeys(b)) continue;
    if (seen++ == sel) {
      RemoveBinding(p);
      // `b` and `end` no longer fit the list after the removal, so the loop has to stop here.
      break;
    }
  }
  m_keyList.DeleteString(UINT(sel));
  const int left = m_keyList.GetCount();
  // The line that moves up is selected, or the new last one: of three lines, removing the third
  // selects the second.
  if (left > 0) m_keyList.SetCurSel(sel < left ? sel : left - 1);
  else ::EnableWindow(::GetDlgItem(m_hWnd, KEYS_REMOVE), FALSE);
  ::SetDlgItemTextA(m_hWnd, KEYS_CONFLICT, "");
  m_keyList.SetFocus();
  m_modified = 1;
  m_reset = 0;
}

bool CCustomizeCommandsPage::AskDiscard() {
  return AfxMessageBox(ResLoadString(KEYS_STR_DISCARD), MB_YESNO | MB_ICONQUESTION) != IDNO;
}

void CCustomizeCommandsPage::OnResetAll() {
  if (m_database == nullptr) return;
  if (m_modified) {
    if (!AskDiscard()) return;
    m_modified = 0;
    ShowKeysOfSelection();
  }
  m_database->RevertToDefault();
  // Later edits clear this again, as the list then no longer equals the defaults.
  m_reset = 1;
  ShowFileName();
  ShowKeysOfSelection();
  RefreshMenuShortcuts();
}

bool CCustomizeCommandsPage::RunFileDialog(bool save) {
  CString filter = ResLoadString(KEYS_STR_FILTER);
  // The dialog wants its filter as strings each ended by a zero, with an empty one at the close,
  // while the resource separates them with '|'. "Keys|*.k" becomes "Keys", zero, "*.k" and the
  // closing zeros. `pairs` has to live until the dialog returns.
  std::string pairs(filter.GetString());
  for (char& c : pairs)
    if (c == '|') c = '\0';
  pairs += std::string(2, '\0');
  char file[MAX_PATH] = "";
  CopyName(file, m_database->GetDefaultFileName());
  const CString folder = m_database->GetCurrentFileFolder();
  OPENFILENAMEA block = {};
  block.lStructSize = sizeof block;
  block.hwndOwner = m_hWnd;
  block.hInstance = AfxGetResourceHandle();
  block.lpstrFilter = pairs.c_str();
  block.lpstrFile = file;
  block.nMaxFile = sizeof file;
  block.lpstrInitialDir = folder;
  block.lpstrDefExt = DEFAULT_EXTENSION;
  block.Flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameA(&block) : GetOpenFileNameA(&block);
  // A cancelled dialog leaves the earlier path alone.
  if (chosen) m_chosenPath = file;
  return chosen != FALSE;
}

void CCustomizeCommandsPage::OnLoad() {
  if (m_database == nullptr) return;
  if (m_modified) {
    if (!AskDiscard()) return;
    m_modified = 0;
    m_database->LoadFrom("");
    ShowKeysOfSelection();
  }
  if (*m_database->GetInstallFolder() == 0) return Message(KEYS_STR_NO_FOLDER);
  if (RunFileDialog(false)) {
    m_database->LoadFrom(m_chosenPath);
    RefreshMenuShortcuts();
  }
  ShowKeysOfSelection();
  ShowFileName();
}

// Has three results: IDOK when written, IDCANCEL when the dialog was left or writing failed, and 0
// when saving is not possible at all. SaveIfDefault asks again only after IDCANCEL.
int CCustomizeCommandsPage::SaveAs() {
  if (m_database == nullptr) return 0;
  if (*m_database->GetInstallFolder() == 0) {
    Message(KEYS_STR_NO_FOLDER);
    return 0;
  }
  if (!RunFileDialog(true)) return IDCANCEL;
  // A file that could not be written counts as not saved (the database told why).
  if (!m_database->SaveAs(m_chosenPath)) return IDCANCEL;
  ShowFileName();
  m_modified = 0;
  return IDOK;
}

// Asks for a file while the current one has the default file's name. It returns 1 once the list is
// saved, and 0 when OnOK is to go on with the current file. Leaving the dialog leads to the
// question whether to discard the changes, and answering no opens the dialog again.
int CCustomizeCommandsPage::SaveIfDefault() {
  if (m_database->GetCurrentFileName() != m_database->GetDefaultFileName() || m_reset) return 0;
  for (;;) {
    const int saved = SaveAs();
    if (saved == IDOK) return 1;
    if (saved == 0) return 0;
    if (AfxMessageBox(ResLoadString(KEYS_STR_DISCARD), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      OnCancel();
      return 0;
    }
  }
}

void CCustomizeCommandsPage::OnOK() {
  if (m_database == nullptr) return;
  if (m_modified) {
    if (!SaveIfDefault()) m_database->SaveAs(nullptr);
    // The page edits the bindings directly, so until this call the accelerator table and the key
    // index still hold the shortcuts from before the edits.
    m_database->RebuildAcceleratorTable();
    RefreshMenuShortcuts();
  }
  // Done without edits too, because OnLoad or OnResetAll may have changed the current file.
  m_database->SaveCurrentFileName();
}

void CCustomizeCommandsPage::OnCancel() {
  if (m_database == nullptr) return;
  m_modified = 0;
  // Reading the file again undoes edits, loads and resets together. Files written through SaveAs
  // in the meantime stay on disk.
  m_database->LoadFrom(m_currentPath);
  RefreshMenuShortcuts();
}

void CCustomizeCommandsPage::RefreshMenuShortcuts() {
  CUIManager* manager = GetUIManager();
  if (manager == nullptr) return;
  // The refresh runs inside a batch, so each UiBeginBatch needs its UiEndBatch; a return between
  // them would leave the batch open.
  manager->UiBeginBatch();
  manager->UiRefreshMenuShortcuts();
  manager->UiEndBatch();
}

void CCustomizeCommandsPage::OnShortcutList() {
  CShortcutListDlg dialog(AfxGetMainWnd());
  dialog.DoModal();
}
