#include "ui/shell/prefs_memory_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/commands/undo_settings.h"
#include "foundation/res_string.h"
#include "framework/wnd/data_exchange.h"
#include "framework/wnd/wm_entries.h"
#include "platform/controls/controls.h"
#include "platform/user/input.h"
#include "platform/kernel/files.h"
#include "platform/kernel/memory.h"
#include "platform/profile/folders.h"
#include "raster/cache/tile_settings.h"
#include "ui/controls/combo_fit.h"
#include "ui/shell/prefs_fields.h"
#include "ui/shell/prefs_keys.h"

namespace {

constexpr UINT STR_PHYSICAL = 5016, STR_FOR_IMAGES = 5017, STR_NO_FOLDER = 5018,
               STR_FOLDER_ENTRY = 5020;
// What ends the folder in an entry of string 5020.
constexpr char FREE_NOTE[] = "  (";

// The free megabytes of the folder's disk; false when they cannot be read.
bool FreeMegabytes(const std::string& folder, unsigned long* megabytes) {
  DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
  if (folder.empty() || !GetDiskFreeSpaceA(folder.c_str(), &sectors, &bytes, &freeClusters, &total))
    return false;
  *megabytes = (unsigned long)(((uint64_t)sectors * bytes * freeClusters) >> 20);
  return true;
}

}  // namespace

std::string PrefsSwapFolderOfText(const char* text) {
  if (std::strcmp(text, ResLoadString(STR_NO_FOLDER)) == 0) return {};
  const char* note = std::strstr(text, FREE_NOTE);
  return note ? std::string(text, note) : std::string(text);
}

BEGIN_MESSAGE_MAP(CPrefsMemoryPage, CAppPropertyPage)
  ON_EN_CHANGE(CPrefsMemoryPage::ID_SHARE, &CPrefsMemoryPage::OnShareChange)
END_MESSAGE_MAP()

CPrefsMemoryPage::CPrefsMemoryPage() : CAppPropertyPage(PREFS_MEMORY_PAGE, 0) {
  // Without a stored share the page shows the one the tile cache takes, so that OK keeps it.
  m_share = PrefsGetInt(TILE_STR_MEMORY_PERCENT, TILE_DEFAULT_MEMORY_PERCENT);
  const TileCacheSettings tiles = TileCacheReadSettings();
  m_swap1 = tiles.swapFolder1;
  m_swap2 = tiles.swapFolder2;
  const int mode = GetUndoMode();
  m_undoData = (mode & UNDO_KEEPS_DATA) != 0;
  m_undoHistory = (mode & UNDO_KEEPS_HISTORY) != 0;
  m_undoDepth = g_undoDepth;
}

// Both lists offer the folders of the settings, the default ones and the temporary folder,
// each on a disk whose free space can be read. A list selects its own folder; one that is not
// offered stays as the list's text, so that OK keeps it, and a list without a folder says so.
// A list drops down as wide as its longest entry, so that the folders and their free space,
// longer than the field, can be read in full.
void CPrefsMemoryPage::FillFolders() {
  const HWND page = m_hWnd;
  const std::string cache = ProfileCacheFolder();
  char temp[MAX_PATH] = {};
  const DWORD tempLength = GetTempPathA(sizeof temp, temp);
  std::vector<std::string> folders = {m_swap1, m_swap2};
  if (!cache.empty()) folders.insert(folders.end(), {cache + "swap1/", cache + "swap2/"});
  if (tempLength > 0 && tempLength < sizeof temp) folders.emplace_back(temp);
  std::vector<std::string> offered;
  for (const std::string& folder : folders) {
    unsigned long megabytes = 0;
    if (folder.empty() || !FreeMegabytes(folder, &megabytes)) continue;
    if (std::find(offered.begin(), offered.end(), folder) != offered.end()) continue;
    offered.push_back(folder);
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, ResLoadString(STR_FOLDER_ENTRY), folder.c_str(), megabytes);
    for (int id : {ID_SWAP_1, ID_SWAP_2})
      ::SendDlgItemMessageA(page, id, CB_ADDSTRING, 0, (LPARAM)text);
  }
  for (int id : {ID_SWAP_1, ID_SWAP_2})
    if (CWnd* list = GetDlgItem(id)) ComboFitDroppedWidth(list);
  for (const auto& [id, folder] : {std::pair{ID_SWAP_1, &m_swap1}, std::pair{ID_SWAP_2, &m_swap2}}) {
    const auto it = std::find(offered.begin(), offered.end(), *folder);
    if (folder->empty()) ::SetDlgItemTextA(page, id, ResLoadString(STR_NO_FOLDER));
    else if (it == offered.end()) ::SetDlgItemTextA(page, id, folder->c_str());
    else ::SendDlgItemMessageA(page, id, CB_SETCURSEL, WPARAM(it - offered.begin()), 0);
  }
}

BOOL CPrefsMemoryPage::OnInitDialog() {
  const HWND page = m_hWnd;
  MEMORYSTATUS status = {};
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  m_physicalKb = (unsigned long)(status.dwTotalPhys >> 10);
  char text[128];
  std::snprintf(text, sizeof text, ResLoadString(STR_PHYSICAL), m_physicalKb);
  ::SetDlgItemTextA(page, ID_PHYSICAL_TEXT, text);
  FillFolders();
  PrefsAttachNumber(m_shareField, this, ID_SHARE, 0, 100, m_share);
  PrefsAttachNumber(m_depthField, this, ID_UNDO_DEPTH, 1, 30, m_undoDepth);
  return CAppPropertyPage::OnInitDialog();
}

void CPrefsMemoryPage::DoDataExchange(CDataExchange* pDX) {
  PrefsExchangeNumber(pDX, m_shareField, m_share);
  PrefsExchangeNumber(pDX, m_depthField, m_undoDepth);
  DDX_Check(pDX, ID_UNDO_DATA, m_undoData);
  DDX_Check(pDX, ID_UNDO_HISTORY, m_undoHistory);
  if (pDX->m_bSaveAndValidate) {
    char text[MAX_PATH + 64] = {};
    ::GetDlgItemTextA(m_hWnd, ID_SWAP_1, text, sizeof text);
    m_swap1 = PrefsSwapFolderOfText(text);
    ::GetDlgItemTextA(m_hWnd, ID_SWAP_2, text, sizeof text);
    m_swap2 = PrefsSwapFolderOfText(text);
  } else {
    ShowShareText();
  }
}

void CPrefsMemoryPage::ShowShareText() {
  const int share = m_shareField.m_hWnd ? PrefsTypedNumber(m_shareField) : m_share;
  char text[128];
  std::snprintf(text, sizeof text, ResLoadString(STR_FOR_IMAGES),
                (unsigned long)((uint64_t)m_physicalKb * (unsigned)share / 100));
  ::SetDlgItemTextA(m_hWnd, ID_SHARE_TEXT, text);
}

void CPrefsMemoryPage::OnShareChange() { ShowShareText(); }

// The folders and the share take effect at the next start; the undo settings at once.
void CPrefsMemoryPage::OnOK() {
  PrefsSetString(TILE_STR_SWAP_FOLDER_1, m_swap1.c_str());
  PrefsSetString(TILE_STR_SWAP_FOLDER_2, m_swap2.c_str());
  PrefsSetInt(TILE_STR_MEMORY_PERCENT, m_share);
  const int mode = (m_undoData ? UNDO_KEEPS_DATA : 0) | (m_undoHistory ? UNDO_KEEPS_HISTORY : 0);
  ChangeUndoMode(mode, 1);
  SetUndoDepth(m_undoDepth);
}
