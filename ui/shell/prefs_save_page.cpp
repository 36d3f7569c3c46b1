/*
 * Works on a copy of the save settings: the constructor reads them, DoDataExchange moves them
 * between members and controls, and OnOK stores them and restarts the frame's auto-save timer.
 * Enable greys the controls whose check box is off, reading the live boxes because the members
 * change only at an exchange. OnKillActive keeps the user on the page while a chosen backup folder
 * is missing.
 */
#include "ui/shell/prefs_save_page.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/install.h"
#include "foundation/res_string.h"
#include "foundation/shell_services.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/user/timer.h"
#include "platform/profile/folders.h"
#include "ui/options/combo_ids.h"
#include "ui/shell/accessors.h"
#include "ui/shell/auto_save.h"
#include "ui/shell/message_boxes.h"
#include "ui/shell/path_text.h"
#include "ui/shell/prefs_fields.h"
#include "ui/shell/prefs_keys.h"

namespace {

constexpr UINT KEY_AUTO_SAVE = 2627, KEY_MINUTES = 2628, KEY_KIND = 2629, KEY_ASK = 2630,
               KEY_BACKUP = 2631, KEY_FOLDER = 2632, KEY_TO_FOLDER = 2633, KEY_ASK_KEEP = 7189;
constexpr UINT STR_DEFAULT_FOLDER = 5019, STR_BROWSE_TITLE = 5009,
               STR_CREATE_FOLDER = 1359, STR_CANNOT_CREATE = 2086;
constexpr UINT STR_MODE_FIRST = 27461, STR_MODE_LAST = 27463;

// Takes off one separator at most, and a lone "/" stays: "/a/b/" becomes "/a/b".
std::string WithoutTrailingSeparator(std::string folder) {
  if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

std::string PrefsBackupFolder() {
  const std::string home = ProfileHomeFolder();
  // Nothing is put between the two parts, so one of them has to bring the separator. With no home
  // folder the default is empty rather than a relative path.
  const std::string def = home.empty() ? home : home + ResLoadString(STR_DEFAULT_FOLDER);
  return WithoutTrailingSeparator(PrefsGetString(KEY_FOLDER, def.c_str()));
}

BEGIN_MESSAGE_MAP(CPrefsSavePage, CAppPropertyPage)
  ON_BN_CLICKED(CPrefsSavePage::ID_AUTO_SAVE, &CPrefsSavePage::Enable)
  ON_BN_CLICKED(CPrefsSavePage::ID_BACKUP, &CPrefsSavePage::Enable)
  ON_BN_CLICKED(CPrefsSavePage::ID_TO_FOLDER, &CPrefsSavePage::Enable)
  ON_BN_CLICKED(CPrefsSavePage::ID_BROWSE, &CPrefsSavePage::OnBrowse)
END_MESSAGE_MAP()

CPrefsSavePage::CPrefsSavePage() : CAppPropertyPage(PREFS_SAVE_PAGE, 0) {
  m_autoSave = PrefsGetInt(KEY_AUTO_SAVE, 0);
  m_minutes = PrefsGetInt(KEY_MINUTES, 10);
  m_kind = PrefsGetInt(KEY_KIND, 1);
  m_ask = PrefsGetInt(KEY_ASK, 1);
  m_backup = PrefsGetInt(KEY_BACKUP, 0);
  m_toFolder = PrefsGetInt(KEY_TO_FOLDER, 0);
  m_folder = PrefsBackupFolder().c_str();
  m_installMode = InstGetModeSetting();
  m_askKeep = PrefsGetInt(KEY_ASK_KEEP, 1);
}

BOOL CPrefsSavePage::OnInitDialog() {
  // The combo's zero-based position is used as the mode number, so the strings must stay in mode
  // order, and the entries must be there before the first exchange selects one.
  ComboFillIds(m_hWnd, ID_INSTALL_MODE, STR_MODE_FIRST, STR_MODE_LAST, 0);
  ::SendDlgItemMessageA(m_hWnd, ID_FOLDER, EM_LIMITTEXT, MAX_PATH, 0);
  PrefsAttachNumber(m_minutesField, this, ID_MINUTES, 1, 99, m_minutes);
  const BOOL result = CAppPropertyPage::OnInitDialog();
  // Has to follow the exchange that ticks the boxes, since it reads them.
  Enable();
  return result;
}

void CPrefsSavePage::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, ID_AUTO_SAVE, m_autoSave);
  PrefsExchangeNumber(pDX, m_minutesField, m_minutes);
  // The value is the position within the radio group, 0 for ID_KIND_CHECKPOINT, which must
  // therefore be the group's first button.
  DDX_Radio(pDX, ID_KIND_CHECKPOINT, m_kind);
  DDX_Check(pDX, ID_ASK, m_ask);
  DDX_Check(pDX, ID_BACKUP, m_backup);
  DDX_Check(pDX, ID_TO_FOLDER, m_toFolder);
  DDX_Text(pDX, ID_FOLDER, m_folder);
  DDX_Check(pDX, ID_ASK_KEEP, m_askKeep);
  const HWND page = m_hWnd;
  if (!pDX->m_bSaveAndValidate) {
    ::SendDlgItemMessageA(page, ID_INSTALL_MODE, CB_SETCURSEL, (WPARAM)m_installMode, 0);
  } else {
    const LRESULT mode = ::SendDlgItemMessageA(page, ID_INSTALL_MODE, CB_GETCURSEL, 0, 0);
    // CB_ERR is negative, so with nothing selected the earlier mode stays.
    if (mode >= 0) m_installMode = (int)mode;
  }
}

void CPrefsSavePage::Enable() {
  const HWND page = m_hWnd;
  const bool autoSave = IsDlgButtonChecked(page, ID_AUTO_SAVE) != 0;
  for (int id : {ID_MINUTES, ID_MINUTES_TEXT, ID_KIND_TEXT, ID_KIND_CHECKPOINT, ID_KIND_SAVE, ID_ASK})
    ::EnableWindow(::GetDlgItem(page, id), autoSave);
  const bool backup = IsDlgButtonChecked(page, ID_BACKUP) != 0;
  ::EnableWindow(::GetDlgItem(page, ID_TO_FOLDER), backup);
  // Both boxes count: with ID_BACKUP off, a ticked ID_TO_FOLDER is greyed and the folder controls
  // with it.
  const bool folder = backup && IsDlgButtonChecked(page, ID_TO_FOLDER) != 0;
  ::EnableWindow(::GetDlgItem(page, ID_FOLDER), folder);
  ::EnableWindow(::GetDlgItem(page, ID_BROWSE), folder);
}

void CPrefsSavePage::OnBrowse() {
  char current[MAX_PATH] = {};
  ::GetDlgItemTextA(m_hWnd, ID_FOLDER, current, sizeof current);
  char title[128];
  std::snprintf(title, sizeof title, "%s", ResLoadString(STR_BROWSE_TITLE));
  char chosen[MAX_PATH] = {};
  std::snprintf(chosen, sizeof chosen, "%s", current);
  // Only the edit changes; m_folder follows at the next exchange.
  if (BrowseForFolder(m_hWnd, title, current, chosen, sizeof chosen))
    ::SetDlgItemTextA(m_hWnd, ID_FOLDER, chosen);
}

BOOL CPrefsSavePage::OnKillActive() {
  if (!CAppPropertyPage::OnKillActive()) return FALSE;
  if (!m_toFolder) return TRUE;
  const std::string folder = WithoutTrailingSeparator((const char*)m_folder);
  m_folder = folder.c_str();
  ::SetDlgItemTextA(m_hWnd, ID_FOLDER, m_folder);
  std::error_code error;
  // The error_code form does not throw: a path that is missing, unreadable or a plain file counts
  // as no folder and leads to the question.
  if (!folder.empty() && std::filesystem::is_directory(folder, error)) return TRUE;
  char question[MAX_PATH + 256];
  std::snprintf(question, sizeof question, ResLoadString(STR_CREATE_FOLDER), folder.c_str());
  if (MsgYesNo(question) != IDYES) {
    ::SetFocus(::GetDlgItem(m_hWnd, ID_FOLDER));
    return FALSE;
  }
  // An empty name gets the question too, but a Yes then ends in the error message and the page
  // stays.
  if (folder.empty() || !ProfileMakeFolders(folder)) {
    FrameError(ResLoadString(STR_CANNOT_CREATE));
    return FALSE;
  }
  return TRUE;
}

void CPrefsSavePage::OnOK() {
  // The old timer is stopped first, so switching auto-save off takes effect at once. Ten minutes
  // give 10 * 60000 = 600000 ms, and the field's upper limit of 99 still fits a UINT.
  if (CWnd* frame = GetActiveFrame()) {
    ::KillTimer(frame->m_hWnd, AUTO_SAVE_TIMER);
    if (m_autoSave)
      ::SetTimer(frame->m_hWnd, AUTO_SAVE_TIMER, UINT(m_minutes) * 60000u, nullptr);
  }
  PrefsSetInt(KEY_AUTO_SAVE, m_autoSave);
  PrefsSetInt(KEY_MINUTES, m_minutes);
  PrefsSetInt(KEY_ASK, m_ask);
  PrefsSetInt(KEY_BACKUP, m_backup);
  PrefsSetInt(KEY_TO_FOLDER, m_toFolder);
  PrefsSetString(KEY_FOLDER, m_folder);
  PrefsSetInt(KEY_KIND, m_kind);
  InstSetModeSetting(m_installMode);
  PrefsSetInt(KEY_ASK_KEEP, m_askKeep);
}
