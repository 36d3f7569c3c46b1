// The Customize sheet: one modal property sheet with OK, Cancel and Help but no Apply button,
// whose pages the opener builds and adds. It keeps the tree selection its pages' command trees
// share, so that a command chosen on one page is chosen again on the next. GUI thread only.
#pragma once
#include <cstdint>

#include "framework/core/fw_string.h"
#include "ui/controls/help_sheet.h"

class CCustomizeSheet : public CHelpSheet {
  DECLARE_DYNAMIC(CCustomizeSheet)
 public:
  CCustomizeSheet(LPCSTR caption, CWnd* parent, int startPage);

  // The remembered item: its label and data (a command id, or the user-command marker); empty
  // and 0 while nothing is remembered.
  CString m_selectionText;
  uint32_t m_selectionData = 0;
};
