// The memory page of the preferences: the share of the physical memory the images may take,
// the two swap folders and the undo mode and depth. The folders are offered with the free
// space of their disks. GUI thread only.
#pragma once
#include <string>
#include <vector>

#include "ui/controls/unit_spin.h"
#include "ui/shell/app_sheet.h"

inline constexpr UINT PREFS_MEMORY_PAGE = 12222;

// The folder an entry of the swap-folder lists names: its text up to the free-space note; an
// empty folder for the "(none)" entry.
std::string PrefsSwapFolderOfText(const char* text);

class CPrefsMemoryPage : public CAppPropertyPage {
 public:
  CPrefsMemoryPage();

  static constexpr int ID_SHARE = 234, ID_PHYSICAL_TEXT = 239, ID_SHARE_TEXT = 240,
                       ID_SWAP_1 = 231, ID_SWAP_2 = 232, ID_UNDO_DATA = 212,
                       ID_UNDO_HISTORY = 214, ID_UNDO_DEPTH = 244;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  int m_share;
  std::string m_swap1, m_swap2;
  int m_undoData, m_undoHistory;
  int m_undoDepth;

 protected:
  void FillFolders();
  void ShowShareText();
  void OnShareChange();
  DECLARE_MESSAGE_MAP()

  CUnitSpinField m_shareField;
  CUnitSpinField m_depthField;
  unsigned long m_physicalKb = 0;
};
