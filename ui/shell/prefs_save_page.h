// The save page of the preferences: automatic saving, the backup copies with their folder,
// where the settings live, and the keep-or-discard question. Leaving the page with a backup
// folder that does not exist offers to create it. GUI thread only.
#pragma once
#include <string>

#include "ui/controls/unit_spin.h"
#include "ui/shell/app_sheet.h"

inline constexpr UINT PREFS_SAVE_PAGE = 12221;

// The backup folder the settings name, without a trailing separator; the default one (string
// 5019 in the home folder) when they name none.
std::string PrefsBackupFolder();

class CPrefsSavePage : public CAppPropertyPage {
 public:
  CPrefsSavePage();

  static constexpr int ID_AUTO_SAVE = 203, ID_MINUTES = 204, ID_MINUTES_TEXT = 205,
                       ID_KIND_TEXT = 208, ID_KIND_CHECKPOINT = 209, ID_KIND_SAVE = 207,
                       ID_ASK = 210, ID_BACKUP = 202, ID_TO_FOLDER = 211, ID_FOLDER = 200,
                       ID_BROWSE = 201, ID_INSTALL_MODE = 216, ID_ASK_KEEP = 218;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // A backup folder in use must exist, or be created.
  BOOL OnKillActive() override;
  void OnOK() override;

  int m_autoSave;
  int m_minutes;
  int m_kind;
  int m_ask;
  int m_backup;
  int m_toFolder;
  CString m_folder;
  int m_installMode;
  int m_askKeep;

 protected:
  void Enable();
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

  CUnitSpinField m_minutesField;
};
