// The preferences sheet of Tools > Preferences: its pages copy their values when the sheet is
// made and each applies its own on OK; Cancel changes nothing. GUI thread only.
#pragma once
#include "ui/shell/app_sheet.h"
#include "ui/shell/prefs_display_page.h"
#include "ui/shell/prefs_general_page.h"
#include "ui/shell/prefs_marquee_page.h"
#include "ui/shell/prefs_memory_page.h"
#include "ui/shell/prefs_plugin_page.h"
#include "ui/shell/prefs_save_page.h"

inline constexpr UINT PREFS_STR_CAPTION = 5008;

class CPrefsSheet : public CAppPropertySheet {
 public:
  CPrefsSheet();

  // Without an Apply button: Cancel takes its place and OK that of Cancel.
  BOOL OnInitDialog() override;

  CPrefsGeneralPage m_generalPage;
  CPrefsSavePage m_savePage;
  CPrefsMemoryPage m_memoryPage;
  CPrefsDisplayPage m_displayPage;
  CPrefsMarqueePage m_marqueePage;
  CPrefsPlugInPage m_plugInPage;
};

// Runs the sheet modally.
void RunPreferences();
