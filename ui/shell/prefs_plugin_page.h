// The plug-ins page of the preferences: the folders the plug-in filters are looked for in,
// added and removed by the user, and whether the filters are loaded at start-up. A changed
// list is written and the filters loaded again on OK. GUI thread only.
#pragma once
#include <string>
#include <vector>

#include "ui/shell/app_sheet.h"

inline constexpr UINT PREFS_PLUGIN_PAGE = 12225;

// Writes the folders under the numbered keys of the plug-ins section and empties the keys
// after them that still hold text.
void PrefsWritePlugInFolders(const std::vector<std::string>& folders);

class CPrefsPlugInPage : public CAppPropertyPage {
 public:
  CPrefsPlugInPage();

  static constexpr int ID_FOLDERS = 191, ID_ADD = 192, ID_REMOVE = 193, ID_LOAD = 194;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  std::vector<std::string> m_folders;
  int m_load;
  bool m_changed = false;

 protected:
  void FillList();
  void OnAdd();
  void OnRemove();
  DECLARE_MESSAGE_MAP()
};
