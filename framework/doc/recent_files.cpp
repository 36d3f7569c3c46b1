/*
 * Holds a fixed number of path slots, the unused ones empty, and carries them between memory, the
 * application's profile and a menu. Add and Remove change memory alone, so WriteList must follow
 * for a change to last. UpdateMenu rebuilds the menu entries from the slots at each update, taking
 * their text from GetDisplayName.
 */
#include "framework/doc/recent_files.h"

#include <unistd.h>

#include <string>

#include "framework/core/module_state.h"
#include "framework/doc/app.h"
#include "framework/wnd/cmd_ui.h"
#include "framework/wnd/fw_ids.h"
#include "framework/wnd/menu.h"
#include "platform/user/menu.h"

// A negative size gives no slots, and Add then does nothing.
CRecentFileList::CRecentFileList(const char* section, const char* entryFormat, int size)
    : m_strSection(section),
      m_strEntryFormat(entryFormat),
      m_names((size_t)(size > 0 ? size : 0)) {}

void CRecentFileList::Add(const char* path) {
  if (path == nullptr || *path == 0 || m_names.empty()) return;
  size_t at = m_names.size() - 1;  // the slot that goes: the entry itself, else the oldest
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i] == path) {
      at = i;
      break;
    }
  // Shifts down only the slots above `at`: with a, b, c, adding b gives b, a, c, while adding d
  // gives d, a, b.
  for (size_t i = at; i > 0; --i) m_names[i] = m_names[i - 1];
  m_names[0] = path;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  for (size_t i = (size_t)index; i + 1 < m_names.size(); ++i) m_names[i] = m_names[i + 1];
  // The slot count stays fixed, so the last slot is emptied, not erased.
  m_names.back().Empty();
}

CString CRecentFileList::EntryName(size_t index) const {
  CString entry;
  // Keys count from 1: index 0 with the format "File%d" gives "File1".
  entry.Format(m_strEntryFormat, (int)index + 1);
  return entry;
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (size_t i = 0; i < m_names.size(); ++i)
    m_names[i] = app->GetProfileString(m_strSection, EntryName(i), "");
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return;
  for (size_t i = 0; i < m_names.size(); ++i)
    app->WriteProfileString(m_strSection, EntryName(i),
                            m_names[i].IsEmpty() ? nullptr : m_names[i].GetString());
}

CString CRecentFileList::GetDisplayName(int index, const char* currentFolder, int maxLength) const {
  if (index < 0 || index >= GetSize() || m_names[(size_t)index].IsEmpty()) return CString();
  const std::string path = m_names[(size_t)index].GetString();
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string shown = path;
  std::string current = currentFolder ? currentFolder : "";
  while (current.size() > 1 && current.back() == '/') current.pop_back();
  // A path without a slash has no folder to show. Trailing slashes were cut from the current
  // folder above, since `folder` never ends in one.
  if (slash == std::string::npos || (!current.empty() && folder == current)) {
    shown = name;
  } else if ((int)path.size() > maxLength) {
    // The first folder, then "...", then the name; the name alone when even that is long.
    const size_t second = path.find('/', 1);
    const std::string head = second == std::string::npos ? "" : path.substr(0, second);
    shown = head + "/.../" + name;
    // "/home/work/projects/2020/draft.txt" has 34 characters, so at a limit of 30 it becomes
    // "/home/.../draft.txt". In "/home/name" the second slash is also the last, so no folder is
    // left out and the name stands alone.
    if ((int)shown.size() > maxLength || second >= slash) shown = name;
  }
  return CString(MenuLiteralText(shown.c_str()).c_str());
}

void CRecentFileList::UpdateMenu(CCmdUI* ui) {
  const bool any = !m_names.empty() && !m_names[0].IsEmpty();
  CMenu* menu = ui->m_pMenu;
  if (menu == nullptr || ui->m_pSubMenu != nullptr) {
    ui->Enable(any);
    return;
  }
  // Read once, before entries replace the item; a later read would pick up an entry's text.
  if (m_strOriginal.IsEmpty()) menu->GetMenuString(ui->m_nIndex, m_strOriginal, MF_BYPOSITION);
  // The entries of the last update after the item itself go.
  for (size_t i = 1; i < m_names.size(); ++i) menu->DeleteMenu(ui->m_nID + (UINT)i, MF_BYCOMMAND);
  ui->m_nIndexMax = (UINT)menu->GetMenuItemCount();
  if (!any) {
    if (!m_strOriginal.IsEmpty()) ui->SetText(m_strOriginal);
    ui->Enable(FALSE);
    return;
  }
  menu->DeleteMenu(ui->m_nIndex, MF_BYPOSITION);
  char folder[1024] = "";
  // When getcwd fails this is null, which GetDisplayName takes as no current folder.
  const char* current = getcwd(folder, sizeof folder);
  UINT at = ui->m_nIndex;
  for (size_t i = 0; i < m_names.size() && !m_names[i].IsEmpty(); ++i) {
    CString text;
    // Only 1 to 9 get a mnemonic, as "&10" would claim the key 1 again.
    if (i < 9)
      text.Format("&%d ", (int)i + 1);
    else
      text.Format("%d ", (int)i + 1);
    text += GetDisplayName((int)i, current);
    menu->InsertMenu(at++, MF_BYPOSITION | MF_STRING, ui->m_nID + (UINT)i, text);
  }
  // The walk goes on with the item after the entries.
  ui->m_nIndex = at - 1;
  ui->m_nIndexMax = (UINT)menu->GetMenuItemCount();
  // Enable is not called on this path, so the flag is set by hand.
  ui->m_bEnableChanged = TRUE;
}
