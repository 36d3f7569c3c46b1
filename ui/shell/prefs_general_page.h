// The general page of the preferences: the measuring unit of the documents, the two arrow-key
// steps, the zoom of new windows, the start-up action, the cursors and the general switches.
// The page copies the values when it is made and applies them only on OK. GUI thread only.
#pragma once
#include "framework/wnd/data_exchange.h"
#include "ui/controls/unit_spin.h"
#include "ui/shell/app_sheet.h"

inline constexpr UINT PREFS_GENERAL_PAGE = 12220;

// The zoom of new windows as the zoom list shows it: "Fit to Window", "Actual Size" or the
// percentage with its unit text.
CString PrefsZoomText(int zoom);
// The zoom a text of the list stands for: -1 and -2 for the two names, else the number at its
// start (a trailing percent sign removed first).
int PrefsZoomOfText(const char* text);

class CPrefsGeneralPage : public CAppPropertyPage {
 public:
  CPrefsGeneralPage();

  static constexpr int ID_UNIT = 111, ID_STEP = 113, ID_STEP_TEXT = 117, ID_SHIFT_STEP = 116,
                       ID_ZOOM = 119, ID_STARTUP = 121, ID_CURSORS = 123, ID_OUTLINE = 124,
                       ID_BACKGROUND = 125, ID_MARKERS = 126, ID_TIPS = 127,
                       ID_WARN_READ_ONLY = 128;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  int m_unit;
  int m_step;
  int m_shiftStep;
  int m_zoom;
  UINT m_startupAction;  // string id 5000 to 5003
  int m_cursorKind;
  int m_outline;
  int m_background;
  int m_markers;
  int m_tips;
  int m_warnReadOnly;

 protected:
  void ShowStepText();
  void EnableOutline();
  void OnStepChange();
  void OnCursorsChange();
  DECLARE_MESSAGE_MAP()

  CUnitSpinField m_stepField;
  CUnitSpinField m_shiftStepField;
};
