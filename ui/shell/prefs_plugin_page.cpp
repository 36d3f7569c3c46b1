/*
 * Keeps the user's plug-in folders in a list box and stores them as numbered keys in the settings.
 * The constructor copies the current folders and the load flag, OnAdd and OnRemove change only
 * that copy, and OnOK writes it back. FillList rebuilds the list box after a change. A list
 * position doubles as an index into m_folders, so the list box must keep the order of insertion
 * and not sort.
 */
#include "ui/shell/prefs_plugin_page.h"

#include <algorithm>
#include <cstdio>

#include "foundation/res_string.h"
#include "foundation/settings.h"
#include "foundation/ui/wait_cursor.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "io/plugins/plugins.h"
#include "platform/controls/controls.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "ui/shell/accessors.h"
#include "ui/shell/path_text.h"
#include "ui/shell/preferences.h"

namespace {

constexpr UINT STR_ADD_TITLE = 5004;

// Copies both texts into its own buffers, cut at 63 characters. Key appends the number directly: a
// prefix "Dir" and 2 give "Dir2".
struct Names {
  Names() {
    std::snprintf(section, sizeof section, "%s", ResLoadString(PLUGIN_STR_SECTION));
    std::snprintf(prefix, sizeof prefix, "%s", ResLoadString(PLUGIN_STR_FOLDER_KEY));
  }
  std::string Key(size_t n) const { return prefix + std::to_string(n); }
  char section[64];
  char prefix[64];
};

}  // namespace

void PrefsWritePlugInFolders(const std::vector<std::string>& folders) {
  const Names names;
  // Numbering starts at 1, and the loop leaves n one past the last folder written. If five keys
  // were in use and three folders remain, keys 4 and 5 are emptied and the empty key 6 ends the
  // sweep.
  size_t n = 1;
  for (const std::string& folder : folders)
    IniSetString(names.section, names.Key(n++).c_str(), folder.c_str());
  // The keys after them that still hold a folder are emptied, up to the first empty one.
  for (;; ++n) {
    char text[MAX_PATH] = {};
    IniGetString(names.section, names.Key(n).c_str(), "", text, sizeof text);
    if (text[0] == 0) break;
    IniSetString(names.section, names.Key(n).c_str(), "");
  }
}

BEGIN_MESSAGE_MAP(CPrefsPlugInPage, CAppPropertyPage)
  ON_BN_CLICKED(CPrefsPlugInPage::ID_ADD, &CPrefsPlugInPage::OnAdd)
  ON_BN_CLICKED(CPrefsPlugInPage::ID_REMOVE, &CPrefsPlugInPage::OnRemove)
END_MESSAGE_MAP()

CPrefsPlugInPage::CPrefsPlugInPage() : CAppPropertyPage(PREFS_PLUGIN_PAGE, 0) {
  char** folders = nullptr;
  char** patterns = nullptr;
  PlugInReadFolders(&folders, &patterns);
  // The strings are copied before the lists are freed; the patterns are not used here but still
  // have to be released.
  for (char** f = folders; f && *f; ++f) m_folders.emplace_back(*f);
  StrListFree(folders);
  StrListFree(patterns);
  m_load = GetPreferences()->m_pluginFilters;
}

BOOL CPrefsPlugInPage::OnInitDialog() {
  const BOOL result = CAppPropertyPage::OnInitDialog();
  FillList();
  return result;
}

void CPrefsPlugInPage::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, ID_LOAD, m_load); }

// The list shows the folders, scrolling as far as the widest needs.
void CPrefsPlugInPage::FillList() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FOLDERS);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const HDC dc = ::GetDC(list);
  // The widths must be measured in the list's own font, not the DC's default one; the old font
  // goes back before the DC is released.
  const HGDIOBJ font = ::SelectObject(dc, (HGDIOBJ)::SendMessageA(list, WM_GETFONT, 0, 0));
  int widest = 0;
  for (const std::string& folder : m_folders) {
    ::SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)folder.c_str());
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, folder.c_str(), (int)folder.size(), &size);
    widest = std::max(widest, (int)size.cx);
  }
  ::SelectObject(dc, font);
  ::ReleaseDC(list, dc);
  ::SendMessageA(list, LB_SETHORIZONTALEXTENT, (WPARAM)(widest + 2), 0);
}

void CPrefsPlugInPage::OnAdd() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FOLDERS);
  const LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
  char folder[MAX_PATH] = {};
  if (selected >= 0 && selected < (LRESULT)m_folders.size())
    std::snprintf(folder, sizeof folder, "%s", m_folders[size_t(selected)].c_str());
  char title[128];
  std::snprintf(title, sizeof title, "%s", ResLoadString(STR_ADD_TITLE));
  if (!BrowseForFolder(m_hWnd, title, folder, folder, sizeof folder)) return;
  // The texts are compared exactly; a folder already listed leaves m_changed as it was.
  if (std::find(m_folders.begin(), m_folders.end(), folder) != m_folders.end()) return;
  m_folders.emplace_back(folder);
  m_changed = true;
  FillList();
  ::SendMessageA(list, LB_SETCURSEL, (WPARAM)(m_folders.size() - 1), 0);
}

// The entry now at the removed one's place is selected, the last when the last went.
void CPrefsPlugInPage::OnRemove() {
  const HWND list = ::GetDlgItem(m_hWnd, ID_FOLDERS);
  const LRESULT selected = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (selected < 0 || selected >= (LRESULT)m_folders.size()) return;
  m_folders.erase(m_folders.begin() + selected);
  m_changed = true;
  FillList();
  // An empty list must stop here, since size() - 1 would wrap round. After removing index 2 of
  // three entries, min(2, 1) selects 1.
  if (m_folders.empty()) return;
  const size_t next = std::min((size_t)selected, m_folders.size() - 1);
  ::SendMessageA(list, LB_SETCURSEL, (WPARAM)next, 0);
}

void CPrefsPlugInPage::OnOK() {
  PrefsWritePlugInFolders(m_folders);
  // A change of the load flag alone does not reload the filters.
  if (m_changed) {
    WaitCursorBegin();
    PlugInSaveFolders();
    PlugInLoadFilters();
    WaitCursorEnd();
  }
  GetPreferences()->m_pluginFilters = m_load;
}
